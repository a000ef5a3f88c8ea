#pragma once
// TfrmMailvault: the data box window. The user logs in to a data box
// account and then runs, page by page like a wizard, one of the jobs that
// keep the records system and the data box in step. A run is a chain of
// steps of a state machine; each step is one queued call, so the window
// repaints and stays responsive between items. While a run works the
// working page animates and the window cannot be closed.
#include <QCheckBox>
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QTreeView>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/ui/kx_form_base.h"
#include "plugins/mailvault/core/mailvault_records.h"
#include "plugins/mailvault/core/vx_binding.h"
#include "plugins/mailvault/ui/mailvault_working_bar.h"

namespace mailvault {

// The pages, in the order of the page control.
enum TMailvaultPage : int {
    tsConnect, tsSelection, tsContact, tsSearch, tsNewContact, tsContactSearch,
    tsMessage, tsOutbox, tsSettings, tsWorking, tsFinish, kMailvaultPageCount
};

// What Next and Back do (WizardStep).
enum TWizardStep : uint8_t {
    wsContactList = 0, wsSearchAssign = 1, wsNewContacts = 2, wsMessages = 3, wsOutbox = 4,
    wsSettings = 5, wsFinished = 6, wsLogView = 7, wsContactSearch = 8
};

class TfrmMailvault : public kx::TKxFormBase {
    Q_OBJECT
public:
    explicit TfrmMailvault(QWidget* parent = nullptr);
    ~TfrmMailvault() override;

    // Opens the window modally in a mode (0 settings, 1 all jobs, 2 contact
    // jobs, 3 message jobs); a hint is shown once, in red, on the first page.
    void Execute(uint8_t mode, const std::string& hint);
    // What Execute does before its modal loop (the tests show the window
    // without one).
    void Prepare(uint8_t mode, const std::string& hint);

    uint8_t OpenMode = 1;
    uint8_t WizardStep = wsContactList;
    int ContactState = 0;
    int MessageState = 0;
    bool Connected = false;
    std::vector<TDBMailvault> Accounts;
    // The account selected when the log-in succeeded; -1 for none.
    int ChosenAccount = -1;
    std::string DisplayName;

    int Page() const { return PageControl1->currentIndex(); }
    void ShowPage(int page);
    // The window log's lines.
    std::vector<std::string> LogLines() const;
    void AddLog(const std::string& line);
    // The header line of a run (its constant with user, display name, time, "OK").
    void AddRunHeader(const char* constant, const char* def);

    // Handlers of the form.
    void ConnectClick();
    void cmbMailvaultChange();
    void NextClick();
    void BackClick();
    void CloseFormClick();
    void SyncContactClick();
    void ContactSearchClick();
    void SyncMessageClick();
    void CheckOutboxClick();
    void LoggerClick();
    // Finishes a run on the log page; used by every end of a run, also an
    // early one, so that the window stays closable.
    void FinishRun(const std::string& line);

    // The working page.
    void BeginWorking(const std::string& text);
    void BeginWorkingCount(const std::string& text, int total);
    void StepWorking();
    void EndWorking();
    bool Working() const { return pbProcess->Timer.isActive(); }

    // Server commands of the window still waiting for their reply.
    int PendingCount = 0;

    // Components.
    QLabel* lbPage;
    QLabel* lbPageHint;
    QLabel* imgLogo;
    QStackedWidget* PageControl1;
    QWidget* pnButtons;
    QPushButton* sbBack;
    QPushButton* sbNext;
    // tsConnect
    QComboBox* cmbMailvault;
    QLineEdit* edtUserName;
    QLineEdit* edtPassword;
    QCheckBox* chkSavePassword;
    QPushButton* sbConnect;
    // tsSelection
    QWidget* Panel14;
    QPushButton* sbContact;
    QPushButton* sbContactSearch;
    QPushButton* sbMessage;
    QPushButton* sbOutbox;
    QPushButton* sbLogger;
    QPushButton* sbClose;
    // job pages (their lists)
    QTreeView* vstContact;
    QTreeView* vstContactDetail;
    QTreeView* vstSearch;
    QTreeView* vstNewContact;
    QTreeView* vstContactSearch;
    QTreeView* vstMessageIn;
    QTreeView* vstMessageOut;
    QTreeView* vstOutbox;
    std::array<QCheckBox*, 6> FilterBoxes;
    QPlainTextEdit* meSettings;
    // tsWorking
    QLabel* lblProcess;
    TWorkingBar* pbProcess;
    QLabel* lblWorkingInfo;
    // tsFinish
    QPlainTextEdit* meFinish;

protected:
    void DoClose(kx::TCloseAction& action) override;

private:
    void BuildFrame();
    QWidget* BuildConnectPage();
    QWidget* BuildSelectionPage();
    QWidget* BuildListPage(std::vector<std::pair<QTreeView**, const char*>> lists);
    QWidget* BuildMessagePage();
    QWidget* BuildOutboxPage();
    QWidget* BuildSettingsPage();
    QWidget* BuildWorkingPage();
    QWidget* BuildFinishPage();
    QWidget* AddPage(const char* name, QWidget* page);

    void FormShow();
    void TabSheetShow(int page);
    void ShowButtonPanel(bool shown);
    void SetNext(const char* constant, const char* def);
    void LayoutSelection();
    void PlaceSelectionButton(QPushButton* button, int left, int top);
    void LoadUserName();
    void LoadAccounts();
    void LoadSettings();
    void SettingsLoaded(bool ok, const std::string& errorText);
    void SavePassword(const std::string& userName, const std::string& password);
    void SaveLastLogin(const std::string& userName);
    bool SetConf(const std::string& params);
    void BackToSelection();
    void LoadWindowState();
    void SaveWindowState();
    void AppendSessionLog();
    void SetLogLines(const std::vector<std::string>& lines);
    // Queued steps of the two state machines.
    void PostContactStep();
    void PostMessageStep();
    void CheckContactList();
    void CheckMessageList();

    TVXBinding binding_;
    bool vxReady_ = false;
    int pageLock_ = 0;
    std::string oneShotHint_;
    int returnPage_ = -1;
    double scale_ = 1.0;
    bool closed_ = false;
};

// The texts of the data box window's language constants, Czech when the
// plug-in's language file lacks one.
std::string MvText(const char* constant, const char* def);
std::string PageCaption(int page);
std::string PageHint(int page);

}  // namespace mailvault
