#pragma once
// TfrmMailvault: the data box window. The user logs in to a data box
// account and then runs, page by page like a wizard, one of the jobs that
// keep the records system and the data box in step. A run is a chain of
// steps of a state machine; each step is one queued call, so the window
// repaints and stays responsive between items. While a run works the
// working page animates and the window cannot be closed.
#include <QCheckBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QComboBox>
#include <QLabel>
#include <QMenu>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStackedWidget>
#include <QStandardItem>
#include <QTreeView>

#include <array>
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "common/ui/controls/date_time_picker_ex.h"
#include "common/ui/kx_form_base.h"
#include "plugins/mailvault/core/mailvault_records.h"
#include "plugins/mailvault/core/vx_binding.h"
#include "plugins/mailvault/ui/mailvault_contact_rows.h"
#include "plugins/mailvault/ui/mailvault_search.h"
#include "plugins/mailvault/ui/mailvault_working_bar.h"
#include "plugins/mailvault/ui/settings/settings_pages.h"

namespace kx {
struct TTCPCommand;
}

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
    void AddRunHeader(const std::string& format);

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
    // The search page: one search with the form's values; the form
    // laid out for the chosen box type; the page emptied.
    void SearchClick();
    void DbTypeClick();
    void ClearSearchPage();
    TSearchForm SearchFormValues() const;
    // An information box with a service's status message.
    void ShowServiceError(const std::string& statusMessage);
    std::vector<TVXContact> SearchResults;

    // Finishes a run on the log page; used by every end of a run, also an
    // early one, so that the window stays closable.
    void FinishRun(const std::string& line);
    // Ends a run that cannot go on: the working page stops, the log says why.
    void BreakRun(const std::string& reason);
    // The error box of a failed data box call or step, in the user's words
    // with the technical text as its details; the window log keeps both
    // (breaksRun: the run ends with them).
    void ReportCallFailure(const std::exception& e, bool breaksRun);

    // ---- The runs' lists and counters ----
    std::vector<std::unique_ptr<TVXMessage>> ReceivedList, OutgoingList, SentList;
    std::vector<TContactRow> ContactRows;
    std::vector<std::unique_ptr<TVXContact>> ContactList, NewContactList;
    std::vector<TNewContactRow> NewContactRows;
    std::vector<TContactSearchRow> ContactSearchRows;
    int ListIndex = 0;
    int FoundCount = 0;
    int SavedCount = 0;
    int FailedCount = 0;
    bool MarkPending = false;
    bool HeaderWritten = false;
    // The current row while the new-contact and contact-search rows are walked.
    int CurrentRow = -1;

    // The message run (message state machine and its operations).
    void LoadReceivedList();
    void LoadSentList();
    void LoadMessageList(bool received, std::vector<std::unique_ptr<TVXMessage>>& list);
    void LoadOutgoingList();
    void LoadMessage(TVXMessage& message);
    bool FindMessageObject(TVXMessage& message);
    void LoadStoredMessage(TVXMessage& message);
    bool ConfirmMessageDelivery(TVXMessage& message);
    bool DownloadMessage(TVXMessage& message);
    bool SendMessage(TVXMessage& message);
    bool MarkDownloaded(TVXMessage& message);
    bool LoadSignedSentMessage(TVXMessage& message);
    bool LoadDeliveryInfo(TVXMessage& message);
    void SaveMessage(TVXMessage& message, bool withContents);
    // The message's file from the message folder (attachments only for a
    // message without id); a file that does not read is logged.
    void LoadMessageFile(TVXMessage& message);
    const TDBMailvault* ChosenAccountObject() const;
    // The message's file in the message folder, when the settings keep one.
    void WriteMessageFile(const TVXMessage& message);
    // The message lists' rows and their display rules.
    void FillMessageList(QTreeView* list, const std::vector<std::unique_ptr<TVXMessage>>& messages);
    void ShowMessageReceiveClick();
    void ShowMessageOutboxClick();
    bool MessageRowShown(QTreeView* list, const TVXMessage& message) const;
    void MessageChecked(QTreeView* list, int row, bool checked);
    void SelectAllRows(QTreeView* list, int how);  // 1 all, 0 none, -1 invert
    const std::vector<std::unique_ptr<TVXMessage>>& MessagesOf(const QTreeView* list) const;
    void ConnectMessageLists();
    // The message of a list's row in the message view window.
    void ShowMessageView(QTreeView* list, int row);
    void ConnectContactLists();
    int CheckedRows(QTreeView* list, bool checked) const;

    // The contact run.
    void LoadContactList();
    void LoadContact(TVXContact& contact);
    void SearchContact(TContactRow& row);
    bool LookUpNewContact(TVXContact& contact);
    void LoadNewContactKey(TVXContact& contact);
    void SaveContact(TVXContact& contact);
    // The selected search result into a row's data box contact, its box id
    // and the contact; false when no result is selected.
    bool AssignSearchResult(std::unique_ptr<TVXContact>& box, std::string& boxID, TVXContact& target);
    // Searches the directory; the number of boxes found (-1 after a service
    // error), single filled when exactly one was.
    int FindBoxes(const TVXContact& query, TVXContact* single);
    // Every box the directory finds for query, in its order (-1 after a service error).
    int FindOwners(const TVXContact& query, std::vector<TVXContact>& found);
    // The page hint a run shows while it waits.
    void ShowRunHint(const std::string& hint);
    void FillContactList();
    void FillNewContactList();
    void FillContactSearchList();
    void ShowContactDetail(QTreeView* detail, const TVXContact* contact, const TVXContact* box);
    void vstContactClicked(const QModelIndex& index);
    void vstNewContactNewText(int row, int column, int item);
    void ContactSelClick(int row);
    void vstContactSearchNewText(int row, int item);
    void actAddContact();
    void actDelContact();
    void ContactDetailClicked(QTreeView* detail, const QModelIndex& index);

    // The search page's default button and date.
    void EnterSearch(QWidget* control);
    void ExitSearch();
    void acClearDate();

    // The working page.
    void BeginWorking(const std::string& text);
    void BeginWorkingCount(const std::string& text, int total);
    void StepWorking();
    void EndWorking();
    bool Working() const { return pbProcess->Timer.isActive(); }

    // Server commands of the window still waiting for their reply.
    int PendingCount = 0;
    // Steps posted and not run yet.
    int PostedSteps = 0;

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
    QGroupBox* grpSearch;
    QComboBox* cmbDbType;
    QLineEdit* edtDbID;
    QLineEdit* edtIC;
    QLineEdit* edtFirmName;
    QLineEdit* edtFirstName;
    QLineEdit* edtLastName;
    kx::TDateTimePickerEx* dtpDateOfBirth;
    QLineEdit* edtCity;
    QLineEdit* edtStreet;
    QLineEdit* edtNumberInMunicipality;
    QLineEdit* edtNumberInStreet;
    QPushButton* sbSearch;
    QTreeView* vstNewContact;
    QTreeView* vstNewContactDetail;
    QTreeView* vstContactSearch;
    QTreeView* vstContactSearchDetail;
    QPushButton* sbAddContact;
    QPushButton* sbDelContact;
    QLabel* lbSearchHint;
    QMenu* pumClear;
    QTreeView* vstMessageIn;
    QTreeView* vstMessageOut;
    QTreeView* vstOutbox;
    std::array<QCheckBox*, 6> FilterBoxes;
    TMailvaultSettingsPages* SettingsPages;
    // tsWorking
    QLabel* lblProcess;
    TWorkingBar* pbProcess;
    QLabel* lblWorkingInfo;
    // tsFinish
    QPlainTextEdit* meFinish;

protected:
    void DoClose(kx::TCloseAction& action) override;
    void keyPressEvent(QKeyEvent* e) override;

private:
    void BuildFrame();
    QWidget* BuildConnectPage();
    QWidget* BuildSelectionPage();
    QWidget* BuildListPage(std::vector<std::pair<QTreeView**, const char*>> lists);
    QWidget* BuildSearchPage();
    QWidget* BuildContactSearchPage();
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
    // ok: the settings loaded (they are then checked).
    void SettingsLoaded(bool ok);
    // Next on the settings page: the pages' lists into the settings, which are saved.
    void SaveSettings();
    // The box of a settings load (loading) or save that failed.
    void ShowSettingError(const std::string& errorText, bool loading);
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
    // Runs one step; an error raised in it ends the run.
    void RunStep(const std::function<void()>& step);
    // Data box calls run beside the window with a wait dialog.
    void WaitForDataBoxCalls();
    void MessageStep();
    void ContactStep();
    void StartMessageSync();
    void LoadNextOutgoing();
    void ReceiveNext();
    void SendNext();
    void StartOutboxCheck();
    void TakeSentMessages();
    void DeliveryNext();
    void StartContactSync();
    void LoadNextContact();
    void SearchCheckedContacts();
    void SaveNextContact();
    void StartManualSearch();
    void AssignManualSearch();
    void StartNewContacts();
    void LoadNextNewContactKey();
    void NewContactsLoaded();
    void SaveNextNewContact();
    void SaveNextSearchedContact();
    void StartAddedContactSearch();
    void AssignAddedContact();
    // Sends a command whose reply comes to done; counted as pending.
    void Send(const std::string& name, const std::string& params, const std::string& stream,
              std::function<void(kx::TTCPCommand&)> done);
    bool eventFilter(QObject* watched, QEvent* event) override;

    TVXBinding binding_;
    bool vxReady_ = false;
    int pageLock_ = 0;
    std::string oneShotHint_;
    int returnPage_ = -1;
    double scale_ = 1.0;
    bool closed_ = false;
    QFormLayout* searchForm_ = nullptr;
};

// A synchronous select's DATASET; empty when it failed.
std::string SelectStream(const std::string& sql);
// A cell of a list that is not edited in place.
QStandardItem* ReadOnlyCell(const std::string& text);

// The loaded settings of the runs (a run starts only after they loaded).
const TKX_SettingMailvault& SyncSettings();

// The texts of the data box window's language constants, Czech when the
// plug-in's language file lacks one.
std::string MvText(const char* constant, const char* def);
std::string PageCaption(int page);
std::string PageHint(int page);

}  // namespace mailvault
