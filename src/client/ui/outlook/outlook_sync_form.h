#pragma once
// TfrmOutlookSync: the modal wizard that synchronises the objects of one
// database with the contacts, tasks, appointments and mail folders of the
// mail client. It asks the server for the setting, the range and the current
// user, one request at a time, each next one sent from the event loop.
#include <functional>
#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "client/core/outlook/outlook_compare.h"
#include "client/core/outlook/outlook_current_user.h"
#include "client/core/outlook/outlook_setting.h"
#include "client/core/pim/pim_store.h"
#include "client/ui/connections/image_list.h"
#include "client/ui/framework/qvc_form.h"

class QLabel;
class QPlainTextEdit;
class QProgressBar;
class QPushButton;
class QStackedWidget;

namespace kx {

class TOutlookClean;
class TOutlookOLEApplication;
class TOutlookRecordsPage;
class TOutlookRunView;
class TOutlookRangesPage;
class TOutlookSettingsPage;
class TVirtualStringTree;

// Request states the window answers by.
inline constexpr int kOutlSyncStateSetting = 11;
inline constexpr int kOutlSyncStateRangeLoad = 12;
inline constexpr int kOutlSyncStateDetail = 14;
inline constexpr int kOutlSyncStateSaveSetting = 22;
inline constexpr int kOutlSyncStateSaveRange = 23;
inline constexpr int kOutlSyncStateFailed = 34;

class TfrmOutlookSync : public TQVC_Form {
    Q_OBJECT
public:
    // Without a store the mail client's default store is used.
    explicit TfrmOutlookSync(QWidget* parent = nullptr, std::unique_ptr<IPimStore> store = nullptr);
    ~TfrmOutlookSync() override;

    std::string ClassName() const override { return "TfrmOutlookSync"; }
    // Every user may synchronise; the setting and the range are open to all.
    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }
    std::string GetWindowHint() const override;
    void SetConnection(TConnectionRec* connection) override;
    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse& response) override;

    // Given objects (same length as their classes) or, without them, the range.
    void AddGivenObjects(const std::vector<TRPL_KEY>& objects, const std::vector<TRPL_KEY>& classes);
    // Starts the request sequence; ShowModal runs it from the show event.
    void Start();

    int RequestState() const { return requestState_; }
    bool RangeMode() const { return rangeMode_; }
    const TOutlookCurrentUser& CurrentUser() const { return user_; }
    TOutlookSyncCompare* Compare() const { return compare_.get(); }
    QWidget* ActivePage() const;
    TOutlookRecordsPage* RecordsPage() const { return records_.get(); }
    TOutlookRunView* RunView() const { return run_.get(); }

    // The warning boxes; tests answer them.
    std::function<int(const std::string& text, const std::string& caption, int flags)> MessageBox;

    QStackedWidget* pcPages = nullptr;
    QWidget *tsRange = nullptr, *tsRecords = nullptr, *tsProgress = nullptr, *tsFinish = nullptr;
    QLabel *lbPage = nullptr, *lbPageHint = nullptr, *lbStatus = nullptr, *lbStatus2 = nullptr;
    QProgressBar* pbProgress = nullptr;
    QPlainTextEdit* reReport = nullptr;
    TVirtualStringTree *vstDatabase = nullptr, *vstOutlook = nullptr;
    QPushButton *sbBack = nullptr, *sbNext = nullptr, *sbCancel = nullptr, *sbOptions = nullptr;
    TOutlookSettingsPage* tsSettings = nullptr;
    TOutlookRangesPage* rangesPage = nullptr;  // tsRange
    QPushButton* sbBreak = nullptr;
    // The kinds and the settings tree's marks (both pages use it), and the
    // records lists' actions.
    TImageList ilOutlook, ilSyncActions;

protected:
    void showEvent(QShowEvent* event) override;

private:
    void BuildPages();
    void ShowPage(QWidget* page);
    // The header's caption and hint of a page.
    std::pair<std::string, std::string> PageTexts(const QWidget* page) const;
    // Continues a sequence from the event loop: (kind, state).
    void PostContinue(int kind, int state);
    void Continue(int kind, int state);
    // common: the setting shared by all solutions.
    void RequestSyncSetting(bool common = false);
    // The settings and ranges pages and the cleaning run.
    void BuildSettingPages();
    void OptionsClick();
    void SaveSyncSetting();
    void SettingsBack();
    void acCleanExecute();
    void RequestSyncRange();
    void RequestCurrentUser();
    void AfterUserCheck();
    void SaveSyncRange();
    void StartLoadRange();
    void AfterLoading();
    void FillRecordLists();
    void StartSynchronisation();
    void Fail(const std::string& text);
    void NextClick();
    void BackClick();
    TOutlSyncSetting& Setting();

    std::unique_ptr<TOutlookOLEApplication> outlook_;
    TOutlSyncSetting ownSetting_;  // until a session gives its own
    TOutlSyncSetting* setting_ = &ownSetting_;
    TOutlSyncRange range_;
    std::unique_ptr<TOutlookSyncCompare> compare_;
    std::unique_ptr<TOutlookRecordsPage> records_;
    std::unique_ptr<TOutlookRunView> run_;
    std::unique_ptr<TOutlookClean> clean_;
    std::vector<std::pair<TRPL_KEY, TRPL_KEY>> given_;
    TOutlookCurrentUser user_;
    int requestState_ = 0;
    bool rangeMode_ = true;
    bool busy_ = false;
    bool started_ = false;
};

// Opens the wizard modally; True after at least one successful action.
bool ShowOutlookSyncWindow(TConnectionRec* connection, const std::vector<TRPL_KEY>& objects,
                           const std::vector<TRPL_KEY>& classes, const QRect& bounds);
// Makes ShowOutlookSync open this window.
void InstallOutlookSyncWindow();

}  // namespace kx
