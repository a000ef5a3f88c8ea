/*
 * Drives the wizard as a state machine: a request goes out while requestState_ names it,
 * ProcessCommand and ProcessStream choose the handler by that value, and PostContinue queues the
 * step that Continue starts. The opening chain reads the setting, the range and the user, then
 * leads to the range page or straight to the given objects. Loading fills compare_, the records
 * page lists its rows, and a run view carries out the synchronisation. ShowPage derives the button
 * states from busy_, so busy_ has to be right before a page is shown.
 */
#include "client/ui/outlook/outlook_sync_form.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QScreen>
#include <QStackedWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "client/core/connections/connection_rec.h"
#include "client/core/net/prc_response.h"
#include "client/core/outlook/outlook_sync_script.h"
#include "client/core/outlook/outlook_clean.h"
#include "client/core/outlook/outlook_display_texts.h"
#include "client/core/pim/outlook_ole_application.h"
#include "client/core/session/open_databases.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/import/outlook_sync.h"
#include "client/ui/outlook/outlook_images.h"
#include "client/ui/outlook/outlook_records_page.h"
#include "client/ui/outlook/outlook_run_view.h"
#include "client/ui/picture_icons.h"
#include "client/ui/outlook/outlook_ranges_page.h"
#include "client/ui/outlook/outlook_settings_page.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx {

namespace {

bool IsOutlSyncFailure(const std::string& event) {
    return event == "commandfail" || event == "commandwarning";
}

std::string LowerAscii(std::string text) {
    for (char& c : text)
        if (c >= 'A' && c <= 'Z') c = char(c - 'A' + 'a');
    return text;
}

}  // namespace

// The progress page has no branch of its own and gets the last pair, as does any page not listed
// here.
std::pair<std::string, std::string> TfrmOutlookSync::PageTexts(const QWidget* page) const {
    if (page == tsRange) return {LangConst("OSYNC_PAGE_RANGE"), LangConst("OSYNC_HINT_RANGE")};
    if (page == tsRecords) return {LangConst("OSYNC_PAGE_RECORDS"), LangConst("OSYNC_HINT_RECORDS")};
    if (page == tsFinish) return {LangConst("OSYNC_PAGE_FINISH"), LangConst("OSYNC_HINT_FINISH")};
    if (page == tsSettings) return {LangConst("OSYNC_PAGE_SETTINGS"), LangConst("OSYNC_HINT_SETTINGS")};
    return {LangConst("OSYNC_PAGE_PROGRESS"), LangConst("OSYNC_HINT_PROGRESS")};
}

// BuildPages has to come before BuildSettingPages, which hooks callbacks into rangesPage and adds
// its page to pcPages. The key handler reads both trees, but only when a key arrives, after both
// pages exist.
TfrmOutlookSync::TfrmOutlookSync(QWidget* parent, std::unique_ptr<IPimStore> store)
    : TQVC_Form(parent),
      outlook_(store ? std::make_unique<TOutlookOLEApplication>(std::move(store))
                     : std::make_unique<TOutlookOLEApplication>()) {
    setObjectName("frmOutlookSync");
    setMinimumSize(512, 372);
    MessageBox = [](const std::string& text, const std::string& caption, int flags) {
        return MsgBox(text, caption, flags);
    };
    FillOutlookDisplayTexts([](const std::string& id) { return LangConst(id); });
    FillOutlookImages(ilOutlook, frmDM().ilActions);
    FillSyncActionImages(ilSyncActions);
    BuildPages();
    BuildSettingPages();
    // Escape is Back, unless it ends an edit in one of the trees.
    KeyPreview = true;
    // Each early return leaves key unchanged, so Escape is not consumed while Back is disabled or
    // hidden, as on the range and progress pages, or while a tree is being edited.
    OnKeyDown = [this](QObject*, int& key, Qt::KeyboardModifiers) {
        if (key != Qt::Key_Escape || !sbBack->isEnabled() || !sbBack->isVisible()) return;
        for (const TVirtualStringTree* tree : {tsSettings->vstSettings, rangesPage->vstRanges})
            if (tree && tree->IsEditing()) return;
        key = 0;
        sbBack->click();
    };
    // This first comparison works on ownSetting_, because setting_ is not redirected until
    // SetConnection finds an open database.
    compare_ = std::make_unique<TOutlookSyncCompare>(Setting(), *outlook_);
    compare_->SendSelect = [this](const std::string& sql) {
        // Sent from the event loop, never from inside the answer.
        QTimer::singleShot(0, this, [this, sql] { SendCommand("sqlSelect", sql); });
    };
}

TfrmOutlookSync::~TfrmOutlookSync() {
    // The pages go before the members their lists read (the images, the
    // comparison, the records page); closing the window lays them out again.
    delete pcPages;
    pcPages = nullptr;
    tsRange = rangesPage = nullptr;
    tsSettings = nullptr;
    tsRecords = tsProgress = tsFinish = nullptr;
}

std::string TfrmOutlookSync::GetWindowHint() const { return LangConst("STR_OSYNC_CAPTION"); }

TOutlSyncSetting& TfrmOutlookSync::Setting() { return *setting_; }

void TfrmOutlookSync::BuildPages() {
    auto* layout = new QVBoxLayout(this);
    lbPage = new QLabel(this);
    QFont bold = lbPage->font();
    bold.setBold(true);
    lbPage->setFont(bold);
    lbPageHint = new QLabel(this);
    lbPageHint->setWordWrap(true);
    for (QLabel* label : {lbPage, lbPageHint}) {
        label->setObjectName(label == lbPage ? "lbPage" : "lbPageHint");
        label->setTextFormat(Qt::PlainText);
        layout->addWidget(label);
    }
    pcPages = new QStackedWidget(this);
    layout->addWidget(pcPages, 1);

    // One page under two names: tsRange serves the page comparisons, rangesPage gives access to
    // the members of its class. Both must be cleared together.
    tsRange = rangesPage = new TOutlookRangesPage(pcPages);
    tsRecords = new QWidget(pcPages);
    tsRecords->setObjectName("tsRecords");
    // The lambdas read compare_ and setting_ at the moment of use, because SetConnection may
    // replace both; a pointer taken here would go stale.
    records_ = std::make_unique<TOutlookRecordsPage>(
        tsRecords, [this] { return compare_.get(); }, [this] { return setting_; });
    records_->OutlookImages = &ilOutlook;
    records_->ActionImages = &ilSyncActions;
    vstDatabase = records_->vstDatabase;
    vstOutlook = records_->vstOutlook;
    tsProgress = new QWidget(pcPages);
    tsProgress->setObjectName("tsProgress");
    auto* progress = new QVBoxLayout(tsProgress);
    lbStatus = new QLabel(tsProgress);
    lbStatus2 = new QLabel(tsProgress);
    lbStatus->setTextFormat(Qt::PlainText);
    lbStatus2->setTextFormat(Qt::PlainText);
    pbProgress = new QProgressBar(tsProgress);
    progress->addWidget(lbStatus);
    progress->addWidget(lbStatus2);
    progress->addWidget(pbProgress);
    sbBreak = new QPushButton(QString::fromStdString(LangConst("OSYNC_BREAK")), tsProgress);
    sbBreak->setToolTip(QString::fromStdString(LangConst("OSYNC_CLEAN_RESULT")));
    sbBreak->hide();
    progress->addWidget(sbBreak, 0, Qt::AlignLeft);
    progress->addStretch(1);
    tsFinish = new QWidget(pcPages);
    tsFinish->setObjectName("tsFinish");
    reReport = new QPlainTextEdit(tsFinish);
    reReport->setReadOnly(true);
    (new QVBoxLayout(tsFinish))->addWidget(reReport);
    // The adding order fixes the stack indexes: 0 range, 1 records, 2 progress, 3 finish, then 4
    // for the settings page that BuildSettingPages adds. OptionsClick remembers such an index, so
    // pages must not be reordered while one is stored.
    for (QWidget* page : {tsRange, tsRecords, tsProgress, tsFinish}) pcPages->addWidget(page);

    auto* buttons = new QHBoxLayout;
    sbOptions = new QPushButton(QString::fromStdString(LangConst("STR_OSYNC_OPTIONS")), this);
    sbBack = new QPushButton(QString::fromStdString(LangConst("MB_BPRIOR")), this);
    sbNext = new QPushButton(QString::fromStdString(LangConst("MB_BNEXT")), this);
    sbCancel = new QPushButton(QString::fromStdString(LangConst("MB_BCANCEL")), this);
    sbNext->setDefault(true);
    sbNext->setToolTip(sbNext->text());  // restored after the finish page
    buttons->addWidget(sbOptions);
    buttons->addStretch(1);
    for (QPushButton* b : {sbBack, sbNext, sbCancel}) buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(sbNext, &QPushButton::clicked, this, [this] { NextClick(); });
    connect(sbBack, &QPushButton::clicked, this, [this] { BackClick(); });
    connect(sbCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(sbOptions, &QPushButton::clicked, this, [this] { OptionsClick(); });
    // tsSettings does not exist yet at this point, which is why ShowPage tests it for null.
    ShowPage(tsProgress);
}

QWidget* TfrmOutlookSync::ActivePage() const { return pcPages->currentWidget(); }

void TfrmOutlookSync::ShowPage(QWidget* page) {
    pcPages->setCurrentWidget(page);
    const auto [caption, hint] = PageTexts(page);
    lbPage->setText(QString::fromStdString(caption));
    lbPageHint->setText(QString::fromStdString(hint));
    // On the progress page Next, Back and Cancel are all off. On other pages busy_ turns off Next
    // and Back but not Cancel, and the range page, having no page before it, keeps Back off even
    // when idle.
    sbNext->setEnabled(!busy_ && page != tsProgress);
    sbBack->setEnabled(sbNext->isEnabled() && page != tsRange);
    // The tooltip doubles as the store of the normal caption, so changing it also changes the text
    // Next shows on every page but the last.
    sbNext->setText(page == tsFinish ? QString::fromStdString(LangConst("MB_BFINISH")) : sbNext->toolTip());
    sbCancel->setEnabled(page != tsProgress);
    sbOptions->setVisible(page == tsRange);
    if (tsSettings && page != tsSettings) tsSettings->UpdateItemActions(nullptr);
}

// A null connection stops after the base call and leaves the setting and the comparison as they
// were. With an open database the session's shared setting takes the place of ownSetting_, and a
// fresh comparison is built on it. That drops objects added earlier, so AddGivenObjects has to
// follow this call.
void TfrmOutlookSync::SetConnection(TConnectionRec* connection) {
    TQVC_Form::SetConnection(connection);
    if (!connection) return;
    if (OpenDatabase) {
        // The wizard reads the setting from the server itself.
        if (!OpenDatabase->OutlookSetting) OpenDatabase->OutlookSetting = std::make_unique<TOutlSyncSetting>();
        if (OpenDatabase->OutlookSetting) setting_ = OpenDatabase->OutlookSetting.get();
        compare_ = std::make_unique<TOutlookSyncCompare>(Setting(), *outlook_);
        compare_->SendSelect = [this](const std::string& sql) {
            QTimer::singleShot(0, this, [this, sql] { SendCommand("sqlSelect", sql); });
        };
    }
    if (OpenDatabase) {
        TKartexOpenDatabase* session = OpenDatabase;
        records_->DatabaseIcon = [session](const TSyncRow& row) {
            // The row's own image index wins, zero included; only a negative one leads to a lookup
            // by the row's icon key.
            const int index = row.ImageIndex >= 0 ? row.ImageIndex
                                                  : session->Icons.GetImageIndex({row.IconKey.DbID, row.IconKey.ID});
            return PictureIcon(session->GetSmallImages(), index);
        };
    }
    setWindowTitle(QString::fromStdString(GetWindowHint() + ConnectionCaptionSuffix(connection)));
}

// Empty lists or lists of unequal length, such as three objects with two classes, select range
// mode. Otherwise classes without a kind and those of the inbox or sent mail are skipped, and
// rangeMode_ stays false even if no object is left.
void TfrmOutlookSync::AddGivenObjects(const std::vector<TRPL_KEY>& objects, const std::vector<TRPL_KEY>& classes) {
    rangeMode_ = objects.empty() || objects.size() != classes.size();
    if (rangeMode_) return;
    for (size_t i = 0; i < objects.size(); ++i) {
        const int kind = Setting().SyncKindOfClass(classes[i]);
        if (kind == oskNone || kind == oskInbox || kind == oskSentMail) continue;
        compare_->AddGivenObject(objects[i], classes[i], kind);
    }
}

void TfrmOutlookSync::showEvent(QShowEvent* event) {
    TQVC_Form::showEvent(event);
    // A window can be shown again after being hidden; started_ keeps that from restarting the
    // requests in the middle of the wizard.
    if (!started_) Start();
}

void TfrmOutlookSync::Start() {
    started_ = true;
    busy_ = false;
    RequestSyncSetting();
}

// The zero timer lets the running answer handler return before the next request is sent. As the
// form is the timer's context, Qt drops the call if the form is destroyed first.
void TfrmOutlookSync::PostContinue(int kind, int state) {
    QTimer::singleShot(0, this, [this, kind, state] { Continue(kind, state); });
}

// Kind 1 covers the reading steps, 2 the saved range, 3 the run and failures; a pair without a
// branch does nothing. For example, (1, 11) after the setting has arrived requests the range, and
// (1, 12) after the range requests the user.
void TfrmOutlookSync::Continue(int kind, int state) {
    if (kind == 1 && state == kOutlSyncStateSetting) RequestSyncRange();
    else if (kind == 1 && state == kOutlSyncStateRangeLoad) RequestCurrentUser();
    else if (kind == 1 && state == kOutlSyncStateUser) AfterUserCheck();
    else if (kind == 1 && state == kOutlSyncStateDetail) tsSettings->RequestNextDetail();
    else if (kind == 2 && state == kOutlSyncStateSaveRange) StartLoadRange();
    else if (kind == 3 && state == kOutlSyncStateRun && run_) run_->Step();
    else if (kind == 3 && state == kOutlSyncStateFailed) {
        busy_ = false;
        reReport->setPlainText(QString::fromStdString(compare_->Report));
        ShowPage(tsFinish);
    }
}

// Solution id 0 addresses the shared setting. The answer is treated as at the start, so a call
// from the settings page also reads the range and the user again and ends in AfterUserCheck.
void TfrmOutlookSync::RequestSyncSetting(bool common) {
    requestState_ = kOutlSyncStateSetting;
    SendCommand("getConf", OutlSyncGetConfParams(common ? 0 : GetSolId(), kOutlSyncSettingSection));
}

void TfrmOutlookSync::RequestSyncRange() {
    requestState_ = kOutlSyncStateRangeLoad;
    SendCommand("getConf", OutlSyncGetConfParams(GetSolId(), kOutlSyncRangeSection));
}

void TfrmOutlookSync::RequestCurrentUser() {
    lbStatus->clear();
    lbStatus2->clear();
    pbProgress->setValue(0);
    pbProgress->hide();
    ShowPage(tsProgress);
    requestState_ = kOutlSyncStateUser;
    // The chain can run more than once; clearing the user here keeps an earlier match from
    // standing in for the new answer.
    user_ = {};
    SendCommand("sqlSelect", CurrentUserSelect(GetSolId()));
}

void TfrmOutlookSync::AfterUserCheck() {
    // No match and several matches both close the wizard, since the comparison needs the key of
    // exactly one user.
    if (user_.Several() || !user_.Found()) {
        MessageBox(user_.Several() ? LangConst("MT_OSYNC_MOREUSERS") : LangConst("MT_OSYNC_NOUSER"),
                   LangConst("MT_WARNING"), MB_ICONWARNING);
        SetModalResult(mrCancel);
        return;
    }
    setWindowTitle(QString::fromStdString(GetWindowHint() + " - " + user_.Name + " [" +
                                          ConnectionDisplayName(GetConnection()) + "]"));
    compare_->SolId = GetSolId();
    compare_->CurrentUserKey = user_.Key;
    if (rangeMode_) {
        ShowPage(tsRange);
        return;
    }
    busy_ = true;
    ShowPage(tsProgress);
    // The objects' answers belong to the loading, not to the user query.
    requestState_ = kOutlSyncStateGiven;
    compare_->StartLoadGivenObjects();
    // If the comparison is not waiting for anything after the start, no stream will come to
    // trigger AfterLoading from ProcessStream, so it is called directly.
    if (!compare_->Busy) AfterLoading();
}

// Loading does not start here but after the server's confirmation, which reaches StartLoadRange
// through ProcessCommand and Continue. If the stream cannot be built, nothing is sent and the
// failure ends on the finish page.
void TfrmOutlookSync::SaveSyncRange() {
    std::string stream;
    if (!range_.SaveToStream(stream)) return Fail(LangConst("MT_COMMONERROR"));
    requestState_ = kOutlSyncStateSaveRange;
    SendStream(stream, "setConfSection", OutlSyncSetConfParams(GetSolId(), kOutlSyncRangeSection));
}

void TfrmOutlookSync::StartLoadRange() {
    busy_ = true;
    ShowPage(tsProgress);
    lbStatus->setText(QString::fromStdString(LangConst("OSYNC_PG_LOADDBDATA")));
    compare_->Range = range_;
    compare_->RangeMode = true;
    compare_->SolId = GetSolId();
    compare_->CurrentUserKey = user_.Key;
    requestState_ = kOutlSyncStateRange;
    compare_->StartLoadRange();
    if (!compare_->Busy) AfterLoading();
}

// busy_ is cleared first, or ShowPage would leave Next and Back disabled. The lists are filled
// even without rows, because BackClick uses the count in vstDatabase to choose between the records
// and the range.
void TfrmOutlookSync::AfterLoading() {
    busy_ = false;
    FillRecordLists();
    if (compare_->DatabaseRows.empty()) {
        reReport->setPlainText(QString::fromStdString(compare_->Report + "\n" + LangConst("OSYNC_RES_NONE")));
        ShowPage(tsFinish);
    } else {
        ShowPage(tsRecords);
    }
}

void TfrmOutlookSync::FillRecordLists() { records_->Fill(); }

// The callbacks are set before Start, since the run view sends its scripts, queues its next Step
// and returns to a page through them. ShowFinish and ShowConflict clear busy_ before ShowPage so
// that the buttons work again.
void TfrmOutlookSync::StartSynchronisation() {
    run_ = std::make_unique<TOutlookRunView>(*compare_, Setting(), *outlook_,
                                             TOutlookRunWidgets{lbStatus, lbStatus2, pbProgress, reReport});
    run_->SendScript = [this](const std::string& script, const std::string& params) {
        SendStream(script, std::string(kSyncWritesCommand), params);
    };
    run_->PostContinue = [this] { PostContinue(3, kOutlSyncStateRun); };
    run_->ShowFinish = [this] {
        busy_ = false;
        requestState_ = run_->RequestState();
        records_->Fill();
        ShowPage(tsFinish);
    };
    run_->ShowConflict = [this](int row) {
        busy_ = false;
        records_->Fill();
        ShowPage(tsRecords);
        records_->FocusPair(row, false);
    };
    busy_ = true;
    ShowPage(tsProgress);
    requestState_ = kOutlSyncStateRun;
    run_->Start();
}

// The finish page is shown by Continue in a later pass of the event loop, so the calling handler
// can return first. The text is appended, which keeps what the report already holds.
void TfrmOutlookSync::Fail(const std::string& text) {
    requestState_ = kOutlSyncStateFailed;
    compare_->Report += "\n" + LangConst("MT_COMMONERROR") + " " + text;
    PostContinue(3, kOutlSyncStateFailed);
}

void TfrmOutlookSync::ProcessCommand(TPrcResponse& response) {
    const std::string event = LowerAscii(response.Event);
    // During a run both results and failures belong to the run view, which gets the event in its
    // original spelling. This test has to stay ahead of the general failure branch, which would
    // break off to the finish page.
    if (requestState_ == kOutlSyncStateRun && run_ &&
        (event == "objectswritten" || IsOutlSyncFailure(event))) {
        run_->Reply(response.Event, response.Params);
        return;
    }
    if (event == "confupdated") {
        if (requestState_ == kOutlSyncStateSaveRange) PostContinue(2, kOutlSyncStateSaveRange);
        else if (requestState_ == kOutlSyncStateSaveSetting) ShowPage(pcPages->widget(sbOptions->property("tag").toInt()));
    } else if (IsOutlSyncFailure(event)) {
        if (requestState_ == kOutlSyncStateUser) {
            user_ = {};  // a failed user query counts as no match
            PostContinue(1, kOutlSyncStateUser);
        } else {
            busy_ = false;
            Fail(response.Params);
        }
    }
}

// Only the first word of the stream name counts, in lower case: "GetConfRes 1" becomes
// "getconfres". Without a space, find returns npos and substr keeps the whole name. An empty name
// is taken as a query's answer and routed by requestState_; other names are ignored.
void TfrmOutlookSync::ProcessStream(TPrcResponse& response) {
    const std::string name = LowerAscii(response.StreamName.substr(0, response.StreamName.find(' ')));
    if (name == "getconfres") {
        if (requestState_ == kOutlSyncStateSetting) {
            Setting().LoadFromStream(response.Stream);
            PostContinue(1, kOutlSyncStateSetting);
        } else if (requestState_ == kOutlSyncStateRangeLoad) {
            range_.LoadFromStream(response.Stream);
            rangesPage->FillRangeTree(range_);
            PostContinue(1, kOutlSyncStateRangeLoad);
        }
        return;
    }
    if (!name.empty()) return;
    if (requestState_ == kOutlSyncStateDetail) return tsSettings->ReceiveDetail(response.Stream);
    if (requestState_ == kOutlSyncStateUser) {
        user_ = ReadCurrentUser(response.Stream, GetSolId());
        PostContinue(1, kOutlSyncStateUser);
        return;
    }
    if (requestState_ != kOutlSyncStateRange && requestState_ != kOutlSyncStateGiven) return;
    compare_->ReceiveStream(response.Stream);
    // One answer need not be the last: the wizard stays on the progress page until the comparison
    // is no longer busy.
    if (!compare_->Busy) AfterLoading();
}

void TfrmOutlookSync::NextClick() {
    QWidget* page = ActivePage();
    if (page == tsRange) SaveSyncRange();
    else if (page == tsSettings) SaveSyncSetting();
    else if (page == tsRecords) StartSynchronisation();
    else if (page == tsFinish) SetModalResult(run_ && run_->SuccessCount() > 0 ? mrOk : mrCancel);
}

// From the finish page Back returns to the records as long as the list has rows. Otherwise it goes
// to the range page with emptied lists, or closes the wizard when objects were given, as there is
// no range to choose then.
void TfrmOutlookSync::BackClick() {
    QWidget* page = ActivePage();
    if (page == tsSettings) return SettingsBack();
    if (page == tsFinish && vstDatabase->TotalCount() > 0) return ShowPage(tsRecords);
    if (page == tsRecords || page == tsFinish) {
        if (!rangeMode_) return SetModalResult(mrCancel);
        records_->Clear();
        ShowPage(tsRange);
    }
}

bool ShowOutlookSyncWindow(TConnectionRec* connection, const std::vector<TRPL_KEY>& objects,
                           const std::vector<TRPL_KEY>& classes, const QRect& bounds) {
    TfrmOutlookSync form;
    if (bounds.isEmpty()) {
        const QRect screen = QApplication::primaryScreen() ? QApplication::primaryScreen()->geometry() : QRect();
        // Centres the form: a 512 by 372 form on a 1920 by 1080 screen gets x = 960 - 256 = 704
        // and y = 540 - 186 = 354.
        form.move(screen.width() / 2 - form.width() / 2, screen.height() / 2 - form.height() / 2);
    } else {
        form.setGeometry(bounds);
    }
    form.SetConnection(connection);
    form.AddGivenObjects(objects, classes);
    const bool ok = form.ShowModal() == mrOk;
    form.SetConnection(nullptr);
    return ok;
}

void InstallOutlookSyncWindow() { OutlookSyncWizard() = ShowOutlookSyncWindow; }

}  // namespace kx
