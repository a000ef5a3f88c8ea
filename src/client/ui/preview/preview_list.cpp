// The previews list of the preview frame: the templates that may show the
// object, the user's default one per class and language, uploads and saving
// a template to a file.
#include <QFile>
#include <QFontMetrics>
#include <QListWidget>
#include <QToolBar>

#include <filesystem>

#include "client/core/caches/user_record_lists.h"
#include "client/core/options/kartex_conf.h"
#include "client/ui/browser/kx_web_browser.h"
#include "client/ui/connections/file_dialog.h"
#include "client/ui/preview/preview_frame.h"
#include "client/ui/templates/template_file_upload.h"
#include "common/files/atomic_file.h"
#include "common/language/language_manager.h"
#include "common/templates/template_kinds.h"
#include "common/templates/template_parser.h"
#include "common/text/quoted_pair.h"
#include "common/xml/xml_document.h"

namespace kx {
namespace {

// A text cut to at most count characters.
std::string CutChars(const std::string& text, int count) {
    // The count is in QString characters, not bytes: "šablona" cut to 3 gives "šab", which is four
    // bytes of UTF-8. A shorter text comes back whole.
    return QString::fromStdString(text).left(count).toStdString();
}

// With the error code a missing or unreadable folder answers false instead of throwing.
bool FolderExists(const std::string& dir) {
    std::error_code ec;
    return !dir.empty() && std::filesystem::is_directory(dir, ec);
}

}  // namespace

// One dialog serves all frames and lives until the program ends, so what a caller sets on it is
// still there for the next one.
TFileDialog& TfrmPreviewFrame::OpenDialog() {
    static TFileDialog dialog(TFileDialog::fdOpen);
    return dialog;
}

TFileDialog& TfrmPreviewFrame::SaveDialog() {
    static TFileDialog dialog(TFileDialog::fdSave, {}, true);
    return dialog;
}

std::string TfrmPreviewFrame::GetPreviewLocation(int index) const {
    if (index < 0 || index >= GetPreviewCount()) return {};
    return Previews[static_cast<size_t>(index)].Item.Storage.Location;
}

// The wish is kept in listTag_ (0 shown, 1 hidden) and ArrangePreviewList applies it, so it also
// holds when the list is filled again. A list with nothing to choose from stays hidden either way.
void TfrmPreviewFrame::SetLocationListVisible(bool visible) {
    if (visible == GetLocationListVisible()) return;
    pPreviewList->show();
    listTag_ = visible ? 0 : 1;
    ArrangePreviewList();
    update();
}

// isHidden looks at the bar's own flag, so the bar counts as visible even while the frame around
// it is not on screen yet.
bool TfrmPreviewFrame::GetToolBarVisible() const { return !tlbPreviewsBar->isHidden(); }

void TfrmPreviewFrame::SetToolBarVisible(bool visible) {
    if (visible == GetToolBarVisible()) return;
    tlbPreviewsBar->setVisible(visible);
    ArrangePreviewList();
    update();
}

// The current row can stay set after its selection is cleared, so both are checked; -1 means
// nothing is selected.
int TfrmPreviewFrame::SelectedPreview() const {
    const int row = vstPreviews->currentRow();
    return row >= 0 && row < GetPreviewCount() && vstPreviews->item(row)->isSelected() ? row : -1;
}

// Stopping first makes the timer fire once per start, so each start asks the server for the list
// at most once.
void TfrmPreviewFrame::TimerPreviewsTick() {
    TimerPreviews.stop();
    if (!Connection || Current.Key.IsEmpty() || Current.Kind != 1) return;
    SendCommand("getAllObjectPreviews", QuotedPair("langid=" + LanguageManager().GetLangID()) + "," +
                                            QuotedPair("OBJECTS_DB=" + std::to_string(Current.Key.DbID)) + "," +
                                            QuotedPair("OBJECTS_ID=" + std::to_string(Current.Key.ID)));
}

// Takes the server's list, keeps only the report templates and then settles what the frame shows.
// The old list goes first, so a stream that cannot be read leaves it empty or with the entries
// read so far.
void TfrmPreviewFrame::FillPreviewList(const std::string& stream) {
    Previews.clear();
    std::optional<TTemplateItem> first;
    try {
        const XmlDocument doc = XmlDocument::LoadMemory(stream, "objectPreviews");
        if (doc.root() && doc.root().name() == "TEMPLATE_HEADERS")
            for (XmlNode element : doc.root().children()) {
                TTemplateParser parser = TTemplateParser::ForElement(element);
                TPreviewEntry entry;
                entry.Item.Header = parser.GetHeader();
                if (entry.Item.Header.Kind != tkReport) continue;
                entry.Item.Storage = parser.GetStorage();
                // Remembered before sorting: the fallback below is the first report in the
                // server's order, not in the alphabet.
                if (!first) first = entry.Item;
                Previews.push_back(std::move(entry));
            }
    } catch (const std::exception&) {
        // What was read before the error stays.
    }
    // Names compare by the rules of the user's locale; entries of the same name keep the server's
    // order.
    std::stable_sort(Previews.begin(), Previews.end(), [](const TPreviewEntry& a, const TPreviewEntry& b) {
        return QString::fromStdString(a.Item.Header.Name).localeAwareCompare(QString::fromStdString(b.Item.Header.Name)) <
               0;
    });
    // A page that loaded is only marked in the list. After a failure the first template is shown
    // instead, and the message page comes only when there is none and a particular template was
    // asked for.
    if (!PreviewFailed) MarkShownPreview();
    else if (first)
        ShowPreviewTemplate(*first, first->Header.Name);
    else if (!Current.Location.empty())  // the template asked for is gone and there is no other
        ShowMessagePage(mkNoTemplate, {});
    // Comes after the marking, because the rows take their bold font from the Shown flags, and
    // before the arranging, which measures a row.
    RebuildListWidget();
    ArrangePreviewList();
}

// Row i of the widget must stand for Previews[i], as selecting, choosing and marking all go by the
// index. Signals are blocked so that clearing and refilling do not look like a choice by the user.
void TfrmPreviewFrame::RebuildListWidget() {
    const QSignalBlocker block(vstPreviews);
    vstPreviews->clear();
    for (const TPreviewEntry& entry : Previews) {
        auto* item = new QListWidgetItem(QString::fromStdString(entry.Item.Header.Name), vstPreviews);
        item->setForeground(Qt::blue);
        item->setToolTip(QString::fromStdString(entry.Item.Header.Description));
        QFont font = item->font();
        font.setBold(entry.Shown);
        item->setFont(font);
        item->setData(Qt::UserRole, entry.Shown);
    }
    UpdateActions();
}

// The shown template is recognised by the page title, which has to equal its name or its location.
// A message page or an "about:" title marks nothing and leaves Current as it was.
void TfrmPreviewFrame::MarkShownPreview() {
    std::string title = wbPreview->title().toStdString();
    if (title.starts_with("about:") || MessageShown) title.clear();
    wbPreview->setToolTip(QString::fromStdString(title));
    for (TPreviewEntry& entry : Previews) {
        entry.Shown = !title.empty() && (entry.Item.Header.Name == title || entry.Item.Storage.Location == title);
        if (entry.Shown) {
            Current.Location = entry.Item.Storage.Location;
            Current.User = entry.Item.Storage.User;
        }
    }
    // Both counts limit the loop because FillPreviewList calls this while the widget still holds
    // the rows of the previous list.
    for (int i = 0; i < vstPreviews->count() && i < GetPreviewCount(); ++i) {
        QFont font = vstPreviews->item(i)->font();
        font.setBold(Previews[static_cast<size_t>(i)].Shown);
        vstPreviews->item(i)->setFont(font);
        vstPreviews->item(i)->setData(Qt::UserRole, Previews[static_cast<size_t>(i)].Shown);
    }
    ArrangePreviewList();
}

void TfrmPreviewFrame::ArrangePreviewList() {
    const int count = GetPreviewCount();
    // A single preview offers no choice, so its list appears only beside a message page.
    if (count == 0 || (count == 1 && !MessageShown)) {
        pPreviewList->hide();
        return;
    }
    const int rowHeight = std::max(14, vstPreviews->sizeHintForRow(0));
    // The rows get what they need up to a third of the frame. With a height of 300 and rows of 18,
    // four rows take 4 * 18 + 12 = 84, while ten would take 192 and are held to 100.
    pPreviewList->setFixedHeight(std::max(20, std::min(std::max(height(), 90) / 3, count * rowHeight + 12)));
    pPreviewList->setVisible(listTag_ == 0);
}

void TfrmPreviewFrame::ChoosePreview(int index, bool show) {
    if (index < 0 || index >= GetPreviewCount()) return;
    // A copy, so the item stays valid even if Previews is refilled while the template is being
    // shown.
    const TTemplateItem item = Previews[static_cast<size_t>(index)].Item;
    if (vstPreviews->currentRow() != index) {
        const QSignalBlocker block(vstPreviews);
        vstPreviews->setCurrentRow(index);
    }
    SetDefaultPreview(item);
    if (show) ShowPreviewTemplate(item, item.Header.Name);
}

// Keeps one default per language and class: an entry that is found is overwritten, otherwise a new
// one is added at the end.
void TfrmPreviewFrame::SetDefaultPreview(const TTemplateItem& item) {
    TUserObjectPreviews& table = UserObjectPreviews();
    const std::string lang = LanguageManager().GetLangID();
    int i = IndexOfUserObjectPreview(table, lang, Current.ClassKey);
    if (i < 0) {
        table.emplace_back();
        i = static_cast<int>(table.size()) - 1;
    }
    // The reference is taken only after the table has grown, since growing may move the entries.
    TUserObjectPreview& entry = table[static_cast<size_t>(i)];
    entry.LangId = CutChars(lang, 5);
    entry.ClassKey = Current.ClassKey;
    entry.Location = CutChars(item.Storage.Location, 60);
    entry.User = CutChars(item.Storage.User, 31);
}

// The entry is emptied, not erased, so the other entries keep their indexes.
void TfrmPreviewFrame::UnsetDefaultPreview() {
    TUserObjectPreviews& table = UserObjectPreviews();
    const int i = IndexOfUserObjectPreview(table, LanguageManager().GetLangID(), Current.ClassKey);
    if (i < 0) return;
    TUserObjectPreview& entry = table[static_cast<size_t>(i)];
    entry.LangId.clear();
    entry.Location.clear();
    entry.User.clear();
}

// ------------------------------------------------------------------ uploads

void TfrmPreviewFrame::LoadPreviewFromFile() {
    TFileDialog& dialog = OpenDialog();
    dialog.Filter = TemplateUploadFilter();
    dialog.MultiSelect = true;
    if (FolderExists(KartexConf().DefaultOpenDir)) dialog.InitialDir = KartexConf().DefaultOpenDir;
    const bool chosen = dialog.Execute(this);
    // Reset whether or not files were chosen, because the dialog is shared.
    dialog.MultiSelect = false;
    if (chosen) UploadTemplateFiles(dialog.Files);
}

// Starts a new queue in place of the old one. Files go one at a time, the one being sent at the
// front.
void TfrmPreviewFrame::UploadTemplateFiles(const std::vector<std::string>& files) {
    UploadQueue = files;
    if (!UploadQueue.empty()) UploadNextTemplate();
}

// Needs a queue that is not empty. A file that throws is passed over through MoveUploadQueue,
// which calls back here for the next one.
void TfrmPreviewFrame::UploadNextTemplate() {
    try {
        UploadTemplateFile(UploadQueue.front());
    } catch (const std::exception&) {
        // A file that is no template, or cannot be read, is skipped.
        MoveUploadQueue();
    }
}

// Sending does not advance the queue; the file stays at the front until MoveUploadQueue is called.
void TfrmPreviewFrame::UploadTemplateFile(const std::string& file) {
    const TTemplateUpload upload = ReadTemplateUpload(file);
    std::string sol;
    FrameAddSolIdParam(*this, 0, sol);
    SendStream(upload.Bytes, "uploadTemplate", upload.Params + sol);
}

// Drops the front file and sends the next. With a, b and c queued, the first call sends b, the
// second c, and the third clears the queue and starts the timer, so the list is asked for once per
// batch.
void TfrmPreviewFrame::MoveUploadQueue() {
    if (UploadQueue.size() < 2) {
        UploadQueue.clear();
        TimerPreviews.start();
        return;
    }
    UploadQueue.erase(UploadQueue.begin());
    UploadNextTemplate();
}

// Only asks for the template: the chosen name waits in saveFileName_ and nothing is written here.
void TfrmPreviewFrame::SavePreviewToFile(int index) {
    if (index < 0 || index >= GetPreviewCount()) return;
    const TTemplateItem& item = Previews[static_cast<size_t>(index)].Item;
    const std::string ext(TemplateKindDescs(item.Header.Kind).extension);
    TFileDialog& dialog = SaveDialog();
    const std::string previousExt = dialog.DefaultExt;
    dialog.DefaultExt = ext;
    dialog.FileName = item.Storage.Location + "." + ext;
    dialog.Filter = LangConst("FF_ALL_SUPPORTED", "Všechny podporované soubory") + " (*.rpt)|*.rpt|" +
                    LangConst("FF_ALL_FILES", "Všechny soubory (*.*)|*");
    if (FolderExists(KartexConf().DefaultSaveDir)) dialog.InitialDir = KartexConf().DefaultSaveDir;
    const bool chosen = dialog.Execute(this);
    // Put back before the cancel check, so a cancelled save does not leave this extension on the
    // shared dialog.
    dialog.DefaultExt = previousExt;
    if (!chosen) return;
    saveFileName_ = dialog.FileName;
    std::string sol = "," + QuotedPair("SOL_ID=" + std::to_string(SolId));
    SendCommand("getTemplate", BuildTemplateParamsEx(item.Storage.Location, item.Storage.User, item.Header.Kind, -1) + sol);
}

}  // namespace kx
