#pragma once
// TfrmSecurityMng: security groups, database users and their membership on
// a 3.x database, and per group the windows hidden from its members and its
// home and information pages. Every change goes to the server at once; the
// answer brings the changed rows, which the lists merge.
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/core/records/client_records.h"
#include "client/core/session/session_info.h"
#include "client/ui/admin/security/security_dialogs3.h"
#include "client/ui/framework/qvc_form.h"
#include "common/records/rpl_key.h"
#include "common/text/date_time.h"

class QAction;
class QLabel;
class QLineEdit;
class QTabWidget;
class QTimer;
class QToolBar;
class QTreeWidget;
class QTreeWidgetItem;
class QPushButton;

namespace kx {

class XmlNode;
class TXPBar;

// A group as the manager keeps it: its row, and the hidden windows and the
// home and information pages of its extra options.
struct TSecurityGroupEntry : TSecurityGroupData {
    TSecHideItems HiddenWindows;
    std::string HomeTitle, HomeLocation, HomeUser, InfoTitle, InfoLocation, InfoUser;
};

// The group extra options: the hidden windows' lines and the home page
// keys, CR LF between lines; and back into a group.
std::string SecurityExtraOptionsText(const TSecurityGroupEntry& group);
void ReadSecurityExtraOptions(const std::string& text, TSecurityGroupEntry& group);
// What setExtraOptions sends: the scrambled text, "*" for none.
std::string SecurityExtraOptionsStream(const std::string& text);

// One template chosen for a home page: the stand-in until the template
// picker is built; the home page buttons stay disabled while it is empty.
struct TTemplateChoice {
    std::string Location, User, Name, Category;
};
using TSelectTemplateFromPopup =
    std::function<bool(QWidget* owner, const std::string& specialFilter, TTemplateChoice& choice)>;
TSelectTemplateFromPopup& SelectTemplateFromPopupHook();

class TfrmSecurityMng : public TQVC_Form {
    Q_OBJECT
public:
    explicit TfrmSecurityMng(QWidget* parent = nullptr);
    ~TfrmSecurityMng() override;

    std::string ClassName() const override { return "TfrmSecurityMng"; }
    int GetSecHideIndex() const override { return 18; }
    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }
    void GetDesktopProperties(StringList& paths, bool& isVisible) override;
    void SetConnection(TConnectionRec* connection) override;
    void ProcessCommand(TPrcResponse& r) override;
    void ProcessStream(TPrcResponse& r) override;
    // The side bar in the shortcut-panel colours; the bar of the shown page
    // in a gradient from the work-space to the highlight colour.
    void AfterLanguageChange() override;
    void AfterOptionsChange() override;
    void PaintSideBars();

    void FullReload();
    bool IsAdmin() const;
    // The commands; each sets the load phase to 1.
    void AddGroup();
    void EditGroup();
    void DeleteGroups();
    void AssignUsers();
    void AddUser();
    void EditUser();
    void DeleteUsers();
    void AssignGroups();
    void RemoveUsers();
    void RemoveGroups();
    void PostHidden();
    void CancelHidden();
    // Dropping users on a group: only those not yet members are sent; gives
    // the number of rows sent.
    int DropUsersOnGroup(const std::vector<std::string>& users, const TSecurityGroupEntry& group);
    int DropGroupsOnUser(const std::vector<const TSecurityGroupEntry*>& groups, const std::string& user);
    void ChooseHomePage(bool info, bool any);
    void DefaultHomePage(bool info);
    // sbLoadTemplate: template files chosen in the open dialog are stored on
    // the server one after another, each after the answer to the previous.
    void LoadTemplates();
    void UploadTemplateFiles(const std::vector<std::string>& files);
    // The chosen files not yet sent.
    std::vector<std::string> PendingTemplates;

    TSecurityGroupEntry* FocusedGroup() const;
    TSecurityGroupEntry* RowGroup(const QTreeWidgetItem* row) const;
    std::string FocusedUser() const;
    // Focus a node and show its details at once.
    void FocusGroup(const TRPL_KEY& key);
    void FocusUser(const std::string& name);
    bool IsMember(const TSecurityGroupEntry& group, const std::string& user) const;
    void ShowGroupDetails();
    void ShowUserDetails();
    // The answers.
    void ReadSecurityGroups(const std::string& bytes);
    void ReadUsers(const std::string& bytes);
    void ReadRemovedGroups(const std::string& bytes);
    void ReadDeletedUsers(const std::string& bytes);

    std::vector<std::unique_ptr<TSecurityGroupEntry>> Groups;
    std::vector<TSecurityMemberData> Members;
    std::vector<std::string> UserNames;
    int LoadPhase = 0;

    // Message boxes (MsgDlg by default): the button pressed.
    std::function<int(uint8_t type, const std::string& text, const std::string& detail)> ShowMessage;
    TRunDialog3 RunDialog;

    // Runs the edit of a clicked node once the click is over: tag 1 the
    // group's, 2 the user's (each only while its action is enabled); tag 0
    // asks for the users once the groups are read.
    static constexpr int kWaitAskUsers = 0, kWaitEditGroup = 1, kWaitEditUser = 2;
    QTimer* TimerWait;
    int TimerWaitTag = 0;
    // The members of the focused group and the groups of the focused user
    // are shown once the focus has settled.
    QTimer* TimerGroup;
    QTimer* TimerUser;
    // A request under way: the page stays and nothing else is sent.
    bool ConnectionIsBusy() const;
    // A command that sends: while a request is under way it does nothing,
    // not even its dialog, so that no second change overtakes the first.
    std::function<void()> WhenIdle(std::function<void()> command);

    QAction *acAddGroup, *acEditGroup, *acDelGroup, *acAssignUsers, *acAddUser, *acEditUser, *acDelUser,
        *acAssignGroups, *acRemoveUsers, *acRemoveGroups, *acPostHidden, *acCancelHidden, *acRefresh, *acSrcDB;
    QTabWidget *tsSecurity, *tsGroups;
    QTreeWidget *vstGroups = nullptr, *vstGUsers = nullptr, *vstHidden = nullptr, *vstUsers = nullptr,
                *vstUGroups = nullptr;
    QToolBar* tlbHidden;
    QWidget* sbWinXP;
    TXPBar *xpbGroups, *xpbUsers, *xpbCommon;
    QLineEdit *edHomePage, *edInfoPage;
    QPushButton *btnHomePage, *btnHomeAny, *btnInfoPage, *btnInfoAny, *btnHomeDefault, *btnInfoDefault;
    QLabel* lbLoadTemplate;
    QPushButton* sbLoadTemplate;

protected:
    void DoClose(TCloseAction& action) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void SendUserDialog(std::string name, bool editing, const char* command);
    void BuildActions();
    void BuildPages();
    void UpdateActions();
    int Message(uint8_t type, const std::string& text, const std::string& detail = {});
    bool Send(const std::string& command, const std::string& params, const std::string* stream);
    std::string GroupKeyParam(const TSecurityGroupEntry& group) const;
    std::string UserParam(const std::string& user) const;
    QTreeWidgetItem* GroupRow(const TSecurityGroupEntry* group) const;
    TSecurityGroupEntry* GroupByKey(const TRPL_KEY& key) const;
    std::vector<TSecurityGroupEntry*> SelectedGroups() const;
    void ReadGroupRow(const XmlNode& row, TSecurityGroupEntry& group);
    void SortGroups();
    void RebuildGroupList();
    void RebuildUserList();
    std::string AskDeleteText(const std::string& tabCaption, const std::vector<std::string>& names) const;
    void UploadNextTemplate();
    void SideBarCaptions();
    void StartWaitTimer(int tag);
    void ShowSecurityPage(int page);
    void WaitTimerFired();
    void SecurityPageChanged(int page);
    // Shows the details of the focused group and user at once when a focus
    // change still waits for its timer, so that nothing acts on the lists
    // of the node focused before.
    void SettleDetails();
    int shownPage_ = 0;
    bool uploadingTemplate_ = false;  // an uploadTemplate awaits its answer
    bool changingHidden_ = false;
    bool switchingPage_ = false;  // a bar is switching the page
    bool hiddenChanged_ = false;  // the hidden windows were changed and not saved
    TRPL_KEY focusedGroupKey_;
    std::string focusedUser_;
};

}  // namespace kx
