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
#include "common/templates/template_header.h"

class QAction;
class QCheckBox;
class QComboBox;
class QLabel;
class QLineEdit;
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

    TfrmTemplTree* TemplateTree = nullptr;
    TfrmSchedPlan* Plan = nullptr;
    std::vector<TSchedUserInfo> Users;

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
    QToolBar* tbMain;
    QStatusBar* StatusBar;
    QAction *acPost, *acCancel, *acTest, *acTestTemplate, *acSchedulerLog, *acSrcDB;
    QTimer *TimerWait, *TimerMsg;
    int TimerWaitTag = 0;

    // Boxes, replaceable where no one can answer them: kind 0 error,
    // 1 warning, 3 information.
    std::function<void(int kind, const std::string& text, const std::string& detail)> ShowMessage;
    std::function<int(const std::string& text)> AskSave;  // IDYES, IDNO or IDCANCEL
    std::function<void(TConnectionRec*)> OpenSchedulerLog;

protected:
    void DoClose(TCloseAction& action) override;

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
    void LoadUsers();
    void PickTemplate(int kinds, QLineEdit* edit, QLabel* location, QLabel* user);
    std::string FreeLocation(const std::string& name) const;
    void SaveMailList(TScheduledTaskTemplate& task);
    void LoadMailList(TScheduledTaskTemplate& task);
    void DescribeCondition();

    TTemplateStorage storage_;
    bool editing_ = false;
    bool modified_ = false;
    int loading_ = 0;
    int msgKind_ = smkText;
    int msgKindBox_ = 0;
    bool usersRequested_ = false;  // the users' select is on its way
    std::string msgText_, msgDetail_;
};

// Registers the window class for the main window, and DoSchedulePlan for
// its scripts.
class TfrmMain;
void InstallSchedTasksWindow(TfrmMain& main);

}  // namespace kx
