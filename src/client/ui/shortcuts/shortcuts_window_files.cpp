// The shortcuts window's import and export of shortcut files, and its
// registration with the main window.
#include <QFileDialog>

#include <algorithm>
#include <filesystem>

#include "client/core/options/kartex_conf.h"
#include "client/ui/command_form_classes.h"
#include "client/ui/main/main_form.h"
#include "client/ui/shortcuts/shortcut_list_files.h"
#include "client/ui/shortcuts/shortcuts_window.h"
#include "client/ui/framework/desktop_manager.h"
#include "common/files/file_utils.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

namespace fs = std::filesystem;

namespace {

const char* const kImportFilter = "Shortcut files (*.sml)";

// A copy of the group's caption, hint, colour and visibility, without shortcuts.
TKX_ShortCutGroup& ExportGroupLike(TKX_ShortCutList& list, const TKX_ShortCutGroup& like) {
    // Looking up by caption gathers shortcuts of one source group under one exported group: the
    // first shortcut creates it and the next ones find it. The list owns the group behind the
    // returned reference.
    if (const int at = list.IndexOfGroup(like.Caption); at >= 0) return *list.GetGroup(at);
    TKX_ShortCutGroup& group = *list.AddGroup(false);
    group.SetCaption(like.Caption);
    group.SetHint(like.Hint);
    group.SetColor(like.Color);
    group.SetVisible(like.Visible);
    return group;
}

}  // namespace

std::string TfrmShortcuts4::ExportFolder(bool forOpening) const {
    const TKartexConf& conf = KartexConf();
    const std::string& folder = forOpening ? conf.DefaultOpenDir : conf.DefaultSaveDir;
    std::error_code ec;
    // The error_code overload makes an unreadable or missing path count as no folder instead of
    // throwing.
    return !folder.empty() && fs::is_directory(folder, ec) ? folder : std::string();
}

void TfrmShortcuts4::ImportFiles() {
    if (!CommitDetail()) return;
    // Without a chooser, or when it returns no files, the working copy stays untouched.
    const std::vector<std::string> files = AskImportFiles ? AskImportFiles(ExportFolder(true)) : std::vector<std::string>{};
    if (files.empty()) return;
    bool all = true;
    for (const std::string& file : files) {
        std::string error;
        // A failing file does not stop the rest. If the second of three fails, its error is shown,
        // the third is still loaded, and the closing success message is left out.
        if (WorkingCopy.LoadFromFile(file, error)) continue;
        all = false;
        Box(LangFormat("STR_IMPORTERROR2", {file}, "Chyba importu souboru %s."), LangConst("MT_ERROR", "Chyba"),
            MB_ICONERROR, error);
    }
    SetModified(true);
    // The loaded entries have no nodes yet, so the tree is built anew, with nothing selected.
    RebuildTree({});
    if (all) Box(LangConst("STR_IMPORTDONE", "Import byl úspěšně dokončen."), LangConst("MT_INFORMATION", "Informace"),
                 MB_ICONINFORMATION, {});
}

void TfrmShortcuts4::ExportSelection() {
    const std::vector<TKX_ShortCutBase*> selected = SelectedEntries();
    if (selected.empty() || !CommitDetail()) return;
    // The selection is copied into a temporary list, so exporting part of the entries does not
    // rearrange the working copy.
    TKX_ShortCutList list;
    list.LangId = WorkingCopy.LangId;
    for (TKX_ShortCutBase* entry : selected) {
        // A shortcut is skipped when its group is selected too, so that it is not written twice.
        // With group G, its shortcut g1 and shortcut h1 of an unselected group H selected, G is
        // copied whole, g1 is skipped and h1 goes under a bare copy of H.
        if (auto* group = dynamic_cast<TKX_ShortCutGroup*>(entry)) group->AssignTo(*list.AddGroup(false));
        else if (auto* shortCut = dynamic_cast<TKX_ShortCut*>(entry);
                 shortCut && std::find(selected.begin(), selected.end(), shortCut->Group) == selected.end())
            shortCut->AssignTo(*ExportGroupLike(list, *shortCut->Group).AddShortCut(false));
    }
    // The proposed name comes from the first selected entry, stripped of characters that a file
    // name cannot hold.
    SaveExport(list, RemoveInvalidFileNameChars(selected.front()->GetCaption()) + ".sml");
}

void TfrmShortcuts4::ExportAll() {
    if (!CommitDetail()) return;
    SaveExport(WorkingCopy, {});
}

void TfrmShortcuts4::SaveExport(TKX_ShortCutList& list, const std::string& proposed) {
    if (!AskExportFile) return;
    std::string file = AskExportFile(ExportFolder(false), proposed);
    if (file.empty()) {
        const std::string folder = frmMain() && frmMain()->DesktopManager() ? frmMain()->DesktopManager()->Directory()
                                                                           : ClientFolders().DesktopsFolder;
        file = ShortCutsFileName(folder, LanguageManager().GetLangID());
    }
    try {
        // The list is taken by reference, so for ExportAll this flag is set on the working copy
        // itself.
        list.Modified = true;
        SaveShortCuts(list, file);
    } catch (const std::exception& e) {
        ShowExceptionDlg(e, this, LangConst("MT_COMMONERROR", "Chyba"));
    }
}

namespace {

// A cancelled dialog gives an empty vector, which ImportFiles takes as nothing to do.
std::vector<std::string> ChooseImportFiles(QWidget* parent, const std::string& folder) {
    std::vector<std::string> files;
    for (const QString& file : QFileDialog::getOpenFileNames(parent, {}, QString::fromStdString(folder), kImportFilter))
        files.push_back(file.toStdString());
    return files;
}

std::string ChooseExportFile(QWidget* parent, const std::string& folder, const std::string& proposed) {
    const QString start = QString::fromStdString((fs::path(folder) / proposed).string());
    QString file = QFileDialog::getSaveFileName(parent, {}, start, QString::fromUtf8("Zástupci (*.sml)"));
    // The ending is added only when missing in either case: "bar" becomes "bar.sml", "bar.SML"
    // stays. An empty answer is left empty so that it does not turn into a file named ".sml".
    if (!file.isEmpty() && !file.endsWith(".sml", Qt::CaseInsensitive)) file += ".sml";
    return file.toStdString();
}

}  // namespace

void RegisterShortcutsWindow(TfrmMain& main) {
    main.FormClasses.Register("TfrmShortcuts4", [](QWidget* owner, const std::string&) {
        auto* window = new TfrmShortcuts4(owner);
        // The file dialogs are attached here, and import and export do nothing while these
        // callbacks are unset. Each captures the bare window pointer, which holds because the
        // window itself stores the callback.
        window->AskImportFiles = [window](const std::string& folder) { return ChooseImportFiles(window, folder); };
        window->AskExportFile = [window](const std::string& folder, const std::string& proposed) {
            return ChooseExportFile(window, folder, proposed);
        };
        return window;
    });
    // The command leads to the form by class name, so this name must equal the one registered
    // above.
    RegisterCommandFormClass(
        {"TfrmShortcuts4", [](std::string_view command) { return command == TfrmShortcuts4::kCommand; }});
}

}  // namespace kx
