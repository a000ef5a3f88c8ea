#pragma once
// TfrmSchedTasks: the scheduled tasks of a database. The left side lists the
// task templates (kind 9); the right side edits one task: name, owner and
// enabled flag, its plan, what it runs (a filter or database setup template,
// or nothing), the message it sends to whom and under which condition. The
// task is stored through the template tree; the server's scheduler can be
// asked to check the tasks at once.
#include <functional>
#include <string>
#include <vector>

#include "client/ui/framework/qvc_form.h"
#include "client/ui/scheduling/sched_condition.h"
#include "common/templates/template_header.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
class QMenu;
class QMimeData;
class QPlainTextEdit;
class QStackedWidget;
class QStatusBar;
class QTabWidget;
class QTableWidget;
class QTimer;
class QToolBar;

namespace kx {

class TfrmSchedPlan;
class TfrmTemplTree;
class TScheduledTaskTemplate;

// The action and message kinds as the window's combo boxes list them.
enum TSchedExecKind : int { sekFilter = 0, sekDBSetup = 1, sekMessageOnly = 2 };
enum TSchedMsgKind : int { smkNone = 0, smkText = 1, smkFilter = 2, smkReport = 3, smkUpdates = 4, smkForward = 5 };

// Whether the message kind goes with the action.
bool SchedMessageKindAllowed(int messageKind, int execKind);
// The addresses split at "," and ";", trimmed, as comma text.
std::string SchedRecipientsText(const std::string& typed);
// The box of a schedForceFailed answer: 1 warning, 3 information, 0 error,
// with its text.
int SchedForceFailedBox(const std::string& reply, std::string& text);
// The template kinds a picker takes by drop from a list of that tag (112
// filters, 119 database setups, 114 reports), 0 for any other.
int SchedPickerKindsOfTag(int tag);

// A caption of the window's controls in the user's language.
std::string SchedTaskText(const char* component, const char* def);

struct TSchedUserInfo {
    std::string UserName, Name, Email;
};

class TfrmSchedTasks : public TQVC_Form {
    Q_OBJECT
public:
    explicit TfrmSchedTasks(QWidget* parent = nullptr);
    ~TfrmSchedTasks() override;

    std::string ClassName() const override { return "TfrmSchedTasks"; }
    int GetSecHideIndex() const override { return 17; }
    int GetOpenSecurityLevel() const override { return 1; }
    int GetEditSecurityLevel() const override { return 1; }
    void ApplySecurityLevel(int level) override;
    std::string GetWindowHint() const override;
    void SetConnection(TConnectionRec* connection) override;
    void ProcessCommand(TPrcResponse& r) override;
    void ProcessStream(TPrcResponse& r) override;
    void AfterLanguageChange() override;
    void GetDesktopProperties(StringList& paths, bool& isVisible) override;

    void NewTask();
    void LoadTask(const std::string& stream);
    void SaveTask(bool test);
    void ClearTask();
    void CancelTask();
    void TestTemplate();
    void Test();
    bool Modified() const { return modified_; }
    bool Editing() const { return editing_; }
    const TTemplateStorage& Storage() const { return storage_; }

    // The condition's menu: the variables, and with all its operators,
    // functions and constant; choosing an item writes it into target (a line
    // or text edit). The menu is the caller's.
    QMenu* BuildConditionMenu(bool all, QWidget* target);
    // The user list: a row of mail type 1 to edit; the selected rows away
    // (asked when more than one); the rows in the order of their user names.
    void InsertUserRow();
    void DeleteUserRows();
    void SortUserRows();
    // Asks and appends the sample select of the users' list.
    void InsertSampleSql();
    // A drop of a node on the pickers or the owner: whether it is taken, and
    // with drop, what it does.
    bool TakeDrop(QWidget* target, const QMimeData* data, QObject* source, bool drop);

    TfrmTemplTree* TemplateTree = nullptr;
    TfrmSchedPlan* Plan = nullptr;
    std::vector<TSchedUserInfo> Users;
    TSchedConditionVariables Variables;

    QWidget *pTemplates, *pEdit;
    QLabel *lbHeader, *lbCathegory;
    QTabWidget* pcTask;
    QLineEdit *edName, *edCathegory, *edSecurity, *edFilter, *edDBS, *edReport, *edRecepients, *ed_M4_RemindTo,
        *edCondition;
    QPlainTextEdit *mDescr, *mMsgText, *mFwdSQL;
    QCheckBox *cbPrivate, *cbEnabled, *chbRepeatForUsersList;
    QLabel *lbForApp, *lbLangID, *lbFilterLocation, *lbFilterUser, *lbDBSLocation, *lbDBSUser, *lbReportLocation,
        *lbReportUser, *lbCondDescr;
    QComboBox *cbExecKind, *cbMsgKind;
    QStackedWidget *pcAction, *pcMessage, *pcRecipients;
    QTableWidget* vstFwdList;
    QTabWidget* pcUsersList;  // the fixed list and the SQL list
    QLabel* Label1;
    QToolBar* tbMain;
    QStatusBar* StatusBar;
    QAction *acPost, *acCancel, *acTest, *acTestTemplate, *acSchedulerLog, *acSrcDB, *acInsertUser, *acDeleteUser;
    QTimer *TimerWait, *TimerMsg;
    int TimerWaitTag = 0;

    // Boxes, replaceable where no one can answer them: kind 0 error,
    // 1 warning, 3 information.
    std::function<void(int kind, const std::string& text, const std::string& detail)> ShowMessage;
    std::function<int(const std::string& text)> AskSave;  // IDYES, IDNO or IDCANCEL
    std::function<bool(const std::string& text)> AskYesNo;
    // The template picker: true when a template of the kinds was chosen.
    std::function<bool(int kinds, TTemplateStorage& storage, TTemplateHeader& header)> ChooseTemplate;
    std::function<void(TConnectionRec*)> OpenSchedulerLog;

protected:
    void DoClose(TCloseAction& action) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void CreateLayout();
    QWidget* CreateGeneralPage();
    QWidget* CreateActionPage();
    QWidget* CreateMessagePage();
    QWidget* CreateConditionPage();
    void CreateActions();
    void BindTree();
    void TranslateTexts();
    void UpdateCaption();
    void UpdateActions();
    void SetModified();
    void TaskDownloaded(const std::string& stream);
    void UploadDone(const TTemplateStorage& storage, const std::string& text, bool ok);
    void ExecKindChanged();
    void MsgKindChosen(int index);
    void ShowMessagePages();
    void WaitDone();
    // The users are asked by a requester of their own whose failure is not
    // logged: a user whose rights do not read them gets an empty list.
    void LoadUsers();
    void UsersAnswer(TPrcResponse& r);
    void UsersRows(TPrcResponse& r);
    void ReleaseUsersRequester();
    void PickTemplate(int kinds, QLineEdit* edit, QLabel* location, QLabel* user);
    std::string FreeLocation(const std::string& name) const;
    void SaveMailList(TScheduledTaskTemplate& task);
    void LoadMailList(TScheduledTaskTemplate& task);
    void DescribeCondition();
    QWidget* CreateRecipientsList();
    void AddUserRow(const std::string& user, const std::string& emails, int mailType);
    void BindDrops();
    void RequestConditionVariables();
    void TakeConditionVariables(const std::string& document);
    void InsertConditionItem(QWidget* target, const std::string& text, bool function);
    void FollowOwner();

    TTemplateStorage storage_;
    bool editing_ = false;
    bool modified_ = false;
    int loading_ = 0;
    int msgKind_ = smkText;
    int msgKindBox_ = 0;
    TConnectionRec* usersConnection_ = nullptr;
    std::string usersRequesterId_;
    int variablesKind_ = -1;       // the action whose template's variables are on their way
    std::string msgText_, msgDetail_;
};

// Registers the window class for the main window, and DoSchedulePlan for
// its scripts.
class TfrmMain;
void InstallSchedTasksWindow(TfrmMain& main);

}  // namespace kx
