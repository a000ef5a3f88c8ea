// The wizard's settings page: Options, saving and discarding the setting,
// the names of the mappings, and the cleaning run with its break.
#include <QApplication>
#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QStackedWidget>
#include <QTimer>

#include "client/core/outlook/outlook_clean.h"
#include "client/core/pim/outlook_ole_application.h"
#include "client/core/records/client_records.h"
#include "client/core/records/record_keys.h"
#include "client/core/session/open_databases.h"
#include "client/ui/picture_icons.h"
#include "client/ui/outlook/outlook_ranges_page.h"
#include "client/ui/outlook/outlook_settings_page.h"
#include "client/ui/outlook/outlook_sync_form.h"
#include "client/ui/pickers/class_popup.h"
#include "client/ui/pickers/object_popup.h"
#include "client/ui/pickers/prop_popup.h"
#include "common/language/language_manager.h"
#include "common/records/object_records.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

namespace {

// The mail client's default folders of the inbox and of the sent mail.
constexpr int kOutlSyncInboxFolder = 6;
constexpr int kOutlSyncSentFolder = 5;

}  // namespace

// Connects the settings page to the form through callbacks, so the page can send queries and show
// messages without knowing the form. The host is moved into the page and must be filled completely
// before that; the pickers are set on the finished page.
void TfrmOutlookSync::BuildSettingPages() {
    TOutlookSettingsPage::THost host;
    host.Setting = [this]() -> TOutlSyncSetting& { return Setting(); };
    host.Range = [this]() -> const TOutlSyncRange& { return range_; };
    // The state is set before sending so that ProcessStream hands the unnamed answer to
    // ReceiveDetail. PostNextDetail then asks for the following one through the event loop.
    host.SendSelect = [this](const std::string& command, const std::string& params) {
        requestState_ = kOutlSyncStateDetail;
        SendCommand(command, params);
    };
    host.PostNextDetail = [this] { PostContinue(1, kOutlSyncStateDetail); };
    host.MessageBox = [this](const std::string& text, const std::string& caption, int flags) {
        return MessageBox(text, caption, flags);
    };
    host.Default = [this] {
        RequestSyncSetting(true);
        ShowPage(tsRange);
    };
    host.Clean = [this] { acCleanExecute(); };
    host.ClassIcon = [this](int iconId) {
        if (!OpenDatabase || !GetConnection()) return QIcon();
        // The id is turned into a key of the current connection before the lookup. Without a
        // session or a connection, or with a negative index, the class gets an empty icon.
        const int index = OpenDatabase->Icons.GetImageIndex(RplConnKeyFromRec({0, iconId}, *GetConnection()));
        return index < 0 ? QIcon() : PictureIcon(OpenDatabase->GetSmallImages(), index);
    };
    tsSettings = new TOutlookSettingsPage(pcPages, std::move(host));
    tsSettings->Pickers.Class = [this](QPoint at, TClassData& data) {
        return SelectClass(GetConnection(), at, data, "");
    };
    tsSettings->Pickers.Property = [this](QPoint at, TPropertyData& data) {
        return SelectProperty(GetConnection(), at, data, "", nullptr, "");
    };
    rangesPage->PickObject = [this](QPoint at, TObjectData& data) {
        return SelectObjectKeyAt(GetConnection(), at, data, "", "", "");
    };
    rangesPage->OnDateError = [this](const std::string& message) {
        MessageBox(message, LangConst("MT_ERROR"), MB_ICONERROR);
    };
    pcPages->addWidget(tsSettings);

    // The folder trees are read once; without the mail client they stay
    // empty, and a store without one of the trees still lists the other.
    std::vector<std::string> inbox, sent;
    const auto list = [this](int folder, std::vector<std::string>& lines) {
        try {
            outlook_->ListFolders(folder, lines);
        } catch (const std::exception&) {
            // Lines collected before the exception are discarded as well, so a half-read tree is
            // not offered for selection.
            lines.clear();
        }
    };
    if (outlook_->Connect()) {
        list(kOutlSyncInboxFolder, inbox);
        list(kOutlSyncSentFolder, sent);
    }
    outlook_->Disconnect();
    tsSettings->BuildRows(inbox, sent);
}

void TfrmOutlookSync::OptionsClick() {
    if (ActivePage() != tsRange) return;
    // Remembers the page to return to once the server confirms the save; ProcessCommand reads it
    // back. As the guard admits only the range page, the value is 0.
    sbOptions->setProperty("tag", pcPages->currentIndex());
    ShowPage(tsSettings);
    tsSettings->FillSettingTree();
    tsSettings->miShowSelected->setChecked(true);
    tsSettings->ApplyGroupFilter(tsSettings->miShowSelected);
}

// The open edit is ended and the folder selection stored before the setting is serialised, because
// the stream is built from Setting() alone. The page stays open until the confirmation arrives.
void TfrmOutlookSync::SaveSyncSetting() {
    tsSettings->vstSettings->EndEditNode();
    tsSettings->StoreFolderSelection();
    std::string stream;
    if (!Setting().SaveToStream(stream)) return Fail(LangConst("MT_COMMONERROR"));
    requestState_ = kOutlSyncStateSaveSetting;
    SendStream(stream, "setConfSection", OutlSyncSetConfParams(GetSolId(), kOutlSyncSettingSection));
}

// The rows are cleared before the setting they display. The request then repeats the whole opening
// chain, so the range page shown here gives way to the progress page while the user is looked up.
void TfrmOutlookSync::SettingsBack() {
    // The changes are dropped: the setting is read again from the server.
    tsSettings->ClearSettingRows();
    Setting().Clear();
    RequestSyncSetting();
    ShowPage(tsRange);
}

// The cleaning runs synchronously inside this call, while AfterItem keeps handling events. A
// second call could therefore arrive in the middle of it, which the test of clean_ and busy_ turns
// away.
void TfrmOutlookSync::acCleanExecute() {
    if (clean_ || busy_) return;
    if (MessageBox(LangConst("MT_OSYNC_CLEAN"), LangConst("MT_QUESTION"), MB_ICONQUESTION | MB_YESNO) != IDYES) return;
    lbStatus->hide();
    lbStatus2->clear();
    pbProgress->setValue(0);
    pbProgress->show();
    busy_ = true;
    ShowPage(tsProgress);
    sbBreak->show();
    reReport->clear();
    clean_ = std::make_unique<TOutlookClean>(*outlook_, range_);
    clean_->OnItem = [this](const std::string& text, int position, int maximum) {
        lbStatus2->setText(QString::fromStdString(text));
        // Qt shows a bar with minimum and maximum both 0 as a busy indicator, so the maximum is at
        // least 1. The position is capped to it: item 5 of 3 shows as 3, and item 1 of 0 as 1.
        pbProgress->setMaximum(std::max(maximum, 1));
        pbProgress->setValue(std::min(position, std::max(maximum, 1)));
    };
    // The user may press Break between two items.
    clean_->AfterItem = [] { QApplication::processEvents(); };
    // The connection lasts for one run only; left in place, each further cleaning would add
    // another handler to the button. RequestBreak just asks, and Run returns by itself.
    auto breakClick = connect(sbBreak, &QPushButton::clicked, this, [this] {
        if (clean_) clean_->RequestBreak();
    });
    const bool ok = clean_->Run();
    disconnect(breakClick);
    std::string report = LangConst("STR_HTML_DONE") + "\n\n" +
                         LangFormat("OSYNC_CLEAN_RESULT", {clean_->Cleaned, clean_->Failed});
    // A failed run replaces the counts with the error text. Both are read from clean_, so it is
    // released only after the report has been built.
    if (!ok) report = LangConst("MT_COMMONERROR") + " " + clean_->Error;
    reReport->setPlainText(QString::fromStdString(report));
    clean_.reset();
    lbStatus->show();
    sbBreak->hide();
    busy_ = false;
    ShowPage(tsFinish);
}

}  // namespace kx
