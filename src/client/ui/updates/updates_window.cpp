/*
 * Offers a list of updates and downloads them one after another, driven by two one-shot timers and
 * the server's answers. LoadUpdateList fills the rows, showing the window starts TimerDownload,
 * and TimerWait then sends one request at a time for the row at CurrentIndex. A saved setup is
 * followed by a second request for its signature before Advance moves on; signatureNext_ and
 * signatureSent_ tell which of the two is due or outstanding. When no checked row is left, the OK
 * button appears and the caller reads DownloadedItems.
 */
#include "client/ui/updates/updates_window.h"

#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QPushButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <filesystem>
#include <utility>

#include "client/core/net/prc_response.h"
#include "client/core/updates/refused_updates.h"
#include "client/core/updates/update_list.h"
#include "common/files/file_utils.h"
#include "common/files/folders.h"
#include "common/files/signed_file.h"
#include "common/files/version_info.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"

namespace kx {
namespace {

// All roles are stored in column 0. The state is -1 for a row that is not ready to install and 1
// for a saved one; a setup falls back to -1 if its signature is refused.
constexpr int kUpdImageRole = Qt::UserRole;
constexpr int kUpdCheckedRole = Qt::UserRole + 1;
constexpr int kUpdStateRole = Qt::UserRole + 2;
constexpr int kUpdVersionRole = Qt::UserRole + 3;

QString UpdText(const std::string& text) { return QString::fromStdString(text); }

std::string InstallCaption() { return LangConst("STR_INSTALL", "Instalovat"); }

}  // namespace

// UpdatesDir and RunningVersion get defaults that a caller may replace, but only before
// LoadUpdateList, which reads both.
TfrmUpdates::TfrmUpdates(QWidget* parent) : TQVC_Form(parent) {
    setObjectName("frmUpdates");
    BuildForm();
    UpdatesDir = ClientUpdatesDir();
    RunningVersion = ProgramVersionInfo().GetFileVersion();
    // Both timers fire once per start: TimerDownload gives the shown window a second before the
    // first request, TimerWait puts 100 ms before each request.
    TimerWait.setSingleShot(true);
    TimerWait.setInterval(100);
    TimerDownload.setSingleShot(true);
    TimerDownload.setInterval(1000);
    connect(&TimerWait, &QTimer::timeout, this, [this] { TimerWaitTimer(); });
    connect(&TimerDownload, &QTimer::timeout, this, [this] { TimerDownloadTimer(); });
}

TfrmUpdates::~TfrmUpdates() = default;

void TfrmUpdates::BuildForm() {
    setWindowTitle(UpdText(LangConst("STR_UPD_CAPTION", "Aktualizace")));
    auto* pTop = new QWidget(this);
    pTop->setObjectName("pTop");
    pTop->setAutoFillBackground(true);
    pTop->setStyleSheet("#pTop { background: white; }");
    lbPage = new QLabel(UpdText(LangConst("STR_UPD_PAGE", "Aktualizace aplikace")), pTop);
    lbPage->setObjectName("lbPage");
    // The tooltip also stores the original caption: TimerDownloadTimer overwrites the label and
    // Advance restores it from here. lbPageHint works the same way.
    lbPage->setToolTip(lbPage->text());
    QFont bold = lbPage->font();
    bold.setBold(true);
    lbPage->setFont(bold);
    lbPageHint = new QLabel(UpdText(LangConst("STR_UPD_PAGEHINT", "Aplikační server nabízí nové verze programu nebo zástupců.")), pTop);
    lbPageHint->setObjectName("lbPageHint");
    lbPageHint->setToolTip(lbPageHint->text());
    lbPageHint->setWordWrap(true);
    auto* top = new QVBoxLayout(pTop);
    top->addWidget(lbPage);
    top->addWidget(lbPageHint);
    lvList = new QTreeWidget(this);
    lvList->setObjectName("lvList");
    lvList->setAccessibleName(UpdText(LangConst("STR_UPD_LIST", "Aktualizace ke stažení")));
    // Doubles as the caption shown in lbPage while downloads run.
    lvList->setToolTip(UpdText(LangConst("STR_UPD_DOWNLOADING", "Stahování aktualizací ze serveru ...")));
    lvList->setRootIsDecorated(false);
    lvList->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvList->setEditTriggers(QAbstractItemView::NoEditTriggers);
    lvList->setHeaderLabels({UpdText(LangConst("STR_UPD_COLNAME", "Název")), UpdText(LangConst("STR_UPD_COLSTATE", "Stav")),
                             UpdText(LangConst("STR_UPD_COLFILE", "Soubor")),
                             UpdText(LangConst("STR_UPD_COLVERSION", "verze a datum"))});
    lvList->header()->hide();
    sbOK = new QPushButton(UpdText(LangConst("STR_UPD_OK", "OK")), this);
    sbOK->setObjectName("sbOK");
    sbOK->setDefault(true);
    // The click closes the window only after TimerDownloadTimer has set the property; before that
    // it has no effect.
    connect(sbOK, &QPushButton::clicked, this, [this] {
        if (sbOK->property("kxModalResult").toInt() == mrOk) SetModalResult(mrOk);
    });
    sbCancel = new QPushButton(UpdText(LangConst("STR_UPD_CANCEL", "Storno")), this);
    sbCancel->setObjectName("sbCancel");
    connect(sbCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(sbOK);
    buttons->addWidget(sbCancel);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 6);
    layout->addWidget(pTop);
    layout->addWidget(lvList, 1);
    layout->addLayout(buttons);
    resize(787, 314);
}

void TfrmUpdates::SetConnection(TConnectionRec* connection) {
    // Setting the connection it already has is skipped, so the base class does not process it
    // again.
    if (connection != GetConnection()) TQVC_Form::SetConnection(connection);
}

// Returns true only if at least one row is offered, so a folder that cannot be made, an empty list
// and a list of refused setups alone all give false.
bool TfrmUpdates::LoadUpdateList(const std::string& stream) {
    std::error_code error;
    std::filesystem::create_directories(UpdatesDir, error);
    // This test decides, not the error of the call above, so a folder that exists already is fine.
    if (!std::filesystem::is_directory(UpdatesDir, error)) {
        ShowError(LangConst("STR_UPD_NODIR", "Neexistuje a nelze vytvořit adresář pro uložení aktualizací.") + "\r\n" +
                  UpdatesDir);
        return false;
    }
    lvList->setUpdatesEnabled(false);
    for (const TUpdateListEntry& entry : ReadUpdateList(stream, RunningVersion, LanguageManager().GetLangID())) {
        // told once already: a refused setup does not come again
        if (entry.ImageIndex == uiSetup && IsRefusedUpdate(UpdatesDir, entry.File, entry.Version)) continue;
        auto* item = new QTreeWidgetItem(lvList, {UpdText(entry.Caption), UpdText(entry.Status), UpdText(entry.File),
                                                  UpdText(entry.Third)});
        item->setData(0, kUpdImageRole, entry.ImageIndex);
        item->setData(0, kUpdCheckedRole, true);
        // Not downloaded yet; SaveDownload sets 1.
        item->setData(0, kUpdStateRole, -1);
        // The bare version is kept apart from the text in the version column, since the refusal
        // record and the installer's items use it.
        item->setData(0, kUpdVersionRole, UpdText(entry.Version));
    }
    FitColumns();
    lvList->setUpdatesEnabled(true);
    const bool offered = ItemCount() > 0;
    // Stays disabled until TimerDownloadTimer has found a row to download.
    if (offered) sbOK->setEnabled(false);
    return offered;
}

void TfrmUpdates::FitColumns() {
    for (int column = 0; column < lvList->columnCount(); ++column) lvList->resizeColumnToContents(column);
}

// Gives null outside 0 to ItemCount() - 1, and the accessors below build on it: a bad index yields
// -1, false or an empty string.
QTreeWidgetItem* TfrmUpdates::Item(int index) const {
    return index >= 0 && index < ItemCount() ? lvList->topLevelItem(index) : nullptr;
}

int TfrmUpdates::ItemCount() const { return lvList->topLevelItemCount(); }
int TfrmUpdates::ItemImage(int index) const { return Item(index) ? Item(index)->data(0, kUpdImageRole).toInt() : -1; }
bool TfrmUpdates::ItemChecked(int index) const { return Item(index) && Item(index)->data(0, kUpdCheckedRole).toBool(); }
bool TfrmUpdates::ItemDownloaded(int index) const {
    return Item(index) && Item(index)->data(0, kUpdStateRole).toInt() == 1;
}
std::string TfrmUpdates::ItemText(int index, int column) const {
    return Item(index) ? Item(index)->text(column).toStdString() : std::string();
}

// Returns every row, not just the finished ones; the flag in each item is true only if the row is
// checked and its state is 1. A refused setup is therefore included with false.
std::vector<TClientUpdateItem> TfrmUpdates::DownloadedItems() const {
    std::vector<TClientUpdateItem> items;
    for (int i = 0; i < ItemCount(); ++i)
        items.push_back({ItemImage(i) == uiShortcuts ? cukShortcuts : cukClient, ItemText(i, colFile),
                         ItemText(i, colVersion), ItemChecked(i) && ItemDownloaded(i),
                         Item(i)->data(0, kUpdVersionRole).toString().toStdString()});
    return items;
}

// Leaves -1 in index when nothing is checked. TimerDownloadTimer passes CurrentIndex itself, so
// that also means no row is current.
bool TfrmUpdates::FindFirstChecked(int& index) const {
    for (index = 0; index < ItemCount(); ++index)
        if (ItemChecked(index)) return true;
    index = -1;
    return false;
}

void TfrmUpdates::ShowError(const std::string& text) {
    if (OnErrorLine) OnErrorLine(GetCaption() + ": " + text);
}

void TfrmUpdates::showEvent(QShowEvent* event) {
    TQVC_Form::showEvent(event);
    // CurrentIndex below 0 means that no download has begun, so showing the window again during or
    // after the downloads does not start them over.
    if (ItemCount() > 0 && CurrentIndex < 0) TimerDownload.start();
}

// Prepares the button for the end of the downloads but hides it, so the user can only cancel while
// they run; Advance shows it again.
void TfrmUpdates::TimerDownloadTimer() {
    TimerDownload.stop();
    if (!FindFirstChecked(CurrentIndex)) return;
    sbOK->setEnabled(true);
    sbOK->setProperty("kxModalResult", mrOk);
    sbOK->hide();
    sbOK->setText(UpdText(InstallCaption()));
    lbPage->setText(lvList->toolTip());
    lbPageHint->clear();
    TimerWait.start();
}

void TfrmUpdates::TimerWaitTimer() {
    TimerWait.stop();
    if (!Item(CurrentIndex)) return;
    // Moves the mark from due to outstanding, so the answer is read as a signature only if one was
    // asked for. A setup "a.exe" is first requested as "a.exe", then as "a.exe.p7s".
    signatureSent_ = std::exchange(signatureNext_, false);
    SendCommand("downloadUpdate", ItemText(CurrentIndex, colFile) + (signatureSent_ ? ".p7s" : ""));
}

void TfrmUpdates::SetStatus(const std::string& text) {
    if (QTreeWidgetItem* item = Item(CurrentIndex)) item->setText(colStatus, UpdText(text));
}

void TfrmUpdates::ProcessStream(TPrcResponse& response) {
    const std::string& text = response.StreamName;
    // The stream name carries the file after a blank: "updateDownloaded a.exe" splits at 16 into
    // the name and "a.exe". Without a blank the whole text is the name and the argument is empty.
    const size_t blank = text.find(' ');
    const std::string name = text.substr(0, blank);
    if (!SameTextAscii(name, "updateDownloaded")) return;
    const std::string argument = blank == std::string::npos ? std::string() : text.substr(blank + 1);
    if (signatureSent_) {
        // The signature of a saved setup: saved beside it, the row stays as it is.
        const std::string target = UpdateFileInFolder(UpdatesDir, argument);
        if (target.empty() || !SaveStreamToFile(response.Stream, target))
            ShowError(LangConst("STR_UPD_NOTSAVED", "Nelze uložit staženou aktualizaci. ") + "\r\n" + UpdatesDir + argument);
        // Runs even if the signature could not be saved, so the check still decides whether the
        // setup remains ready.
        CheckSignature();
        Advance();
        return;
    }
    SaveDownload(argument, response.Stream);
    // Only a setup that was really saved needs a signature; shortcut bundles and failed downloads
    // go on to the next row.
    signatureNext_ = ItemDownloaded(CurrentIndex) && ItemImage(CurrentIndex) == uiSetup;
    if (signatureNext_)
        TimerWait.start();
    else
        Advance();
}

void TfrmUpdates::SaveDownload(const std::string& argument, const std::string& bytes) {
    QTreeWidgetItem* item = Item(CurrentIndex);
    if (!item) return;
    const std::string target = UpdateFileInFolder(UpdatesDir, argument);
    // Set in advance; a failure below overwrites it.
    SetStatus(LangConst("STR_INSTALl_READY", "Připraveno k instalaci"));
    std::error_code error;
    // From here each step runs only while error is clear, so the first failure is the one
    // reported.
    if (target.empty()) error = std::make_error_code(std::errc::invalid_argument);
    // A signature left from an earlier download never vouches for this one.
    if (!error) std::filesystem::remove(target + ".p7s", error);
    // Removing a file that does not exist is no error, so a first download passes both removals.
    if (!error) std::filesystem::remove(target, error);
    if (!error && !SaveStreamToFile(bytes, target)) error = std::make_error_code(std::errc::io_error);
    if (!error) {
        item->setData(0, kUpdStateRole, 1);
        return;
    }
    const std::string status =
        LangConst("STR_UPD_NOTSAVED", "Nelze uložit staženou aktualizaci. ") + error.message();
    SetStatus(status);
    ShowError(status + "\r\n" + UpdatesDir + argument + "\r\n" + "std::error_code> " + error.message());
}

// Other events are ignored. A failure of either request still ends in Advance, so one bad file
// does not hold up the rest.
void TfrmUpdates::ProcessCommand(TPrcResponse& response) {
    if (!SameTextAscii(response.Event, "commandFail") && !SameTextAscii(response.Event, "commandWarning")) return;
    // A setup without its signature is refused as one with a wrong one.
    if (signatureSent_)
        CheckSignature();
    else
        SetStatus(response.Params);
    Advance();
}

void TfrmUpdates::CheckSignature() {
    QTreeWidgetItem* item = Item(CurrentIndex);
    // Only a row in state 1 is judged, which leaves the status of a failed download as it is.
    if (!item || !ItemDownloaded(CurrentIndex)) return;
    const std::string file = UpdateFileInFolder(UpdatesDir, ItemText(CurrentIndex, colFile));
    const std::string cert = PublisherCertificate.empty() ? PublisherCertificateFile() : PublisherCertificate;
    std::string why;
    // A valid signature changes nothing: the row is already in state 1.
    if (!file.empty() && VerifyDetachedSignature(file, cert, why)) return;
    // Takes the setup out of what DownloadedItems reports as ready.
    item->setData(0, kUpdStateRole, -1);
    SetStatus(LangConst("STR_UPD_REFUSED", "Nenainstalováno: nemá platný podpis vydavatele"));
    // Recorded by file and version, so LoadUpdateList leaves out this version but still offers a
    // newer one.
    RefuseUpdate(UpdatesDir, ItemText(CurrentIndex, colFile), item->data(0, kUpdVersionRole).toString().toStdString());
    // Told here, where the user looks: the errors list would open over this modal window.
    refusedNote_ += (refusedNote_.empty() ? "" : "\n") + RefusedSetupText(ItemText(CurrentIndex, colCaption), true);
    // The user gets the short note, the log the exact reason.
    if (OnLogLine) OnLogLine(ItemText(CurrentIndex, colFile) + ": " + why);
}

void TfrmUpdates::Advance() {
    // Cleared first, since the next request is for a file again and its answer must go to
    // SaveDownload.
    signatureSent_ = false;
    // Unchecked rows are passed over: with rows 0 and 2 checked, the step after 0 is 2.
    for (int next = CurrentIndex + 1; next < ItemCount(); ++next) {
        if (!ItemChecked(next)) continue;
        CurrentIndex = next;
        TimerWait.start();
        return;
    }
    // Reached when no checked row is left. The captions come back from the tooltips, but collected
    // refusals take the place of the hint, in red.
    FitColumns();
    lbPage->setText(lbPage->toolTip());
    lbPageHint->setText(refusedNote_.empty() ? lbPageHint->toolTip() : UpdText(refusedNote_));
    lbPageHint->setStyleSheet(refusedNote_.empty() ? QString() : QString("color: red"));
    sbOK->setText(UpdText(InstallCaption()));
    // Shown whatever the results were; the items' flags tell the caller what can be installed.
    sbOK->show();
}

}  // namespace kx
