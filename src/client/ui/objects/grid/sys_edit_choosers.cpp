// The file and folder choosers of link-label and file-link values: the
// open dialog filtered by the value's own extension, the folder picker, and
// the chosen path stored into the value.
#include <QAction>
#include <QCursor>

#include <filesystem>

#include "client/core/options/kartex_conf.h"
#include "client/ui/connections/file_dialog.h"
#include "client/ui/objects/objects_window.h"
#include "common/files/file_formats.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/shell_dialogs.h"

namespace kx {

// The filter is a row of label|pattern pairs with the value's own type first. "notes.xyz" of an
// unknown format gives, with the default texts, "Soubory Xyz (*.xyz)|*.xyz|Všechny soubory
// (*.*)|*"; a value without an extension gives the last pair alone.
std::string SysEditFileFilter(const std::string& data) {
    std::string ext = std::filesystem::path(data).extension().string();
    if (!ext.empty() && ext.front() == '.') ext.erase(0, 1);
    std::string filter;
    // A name ending in a dot has the extension ".", which the erase above leaves empty; without
    // this test front() would run on an empty string.
    if (!ext.empty()) {
        if (const uint8_t format = FindFileFormat(ext)) {
            TFileFormatSet one;
            one.set(format);
            filter = GetFileFormatsFilterOfSet(one, false, {}, false);
        } else {
            std::string name = ext;
            name.front() = static_cast<char>(std::toupper(static_cast<unsigned char>(name.front())));
            filter = LangFormat("FF_FILESOFTYPE", {name, "*." + ext, "*." + ext}, "Soubory %s (%s)|%s");
        }
        filter += "|";
    }
    return filter + LangConst("FF_ALL_FILES", "Všechny soubory (*.*)|*");
}

void TfrmObjects4::StoreSysEditChosenPath(PVirtualNode node, const std::string& path) {
    TSysEditRow* row = SysEditRow(node);
    // Choosing the path already stored leaves the row unmarked and the preview as it is.
    if (!row || !row->Property || path.empty() || path == row->Property->Data) return;
    row->Property->Data = path;
    MarkSysEditRowChanged(node);
    vstSysEdit->setFocus();
    DocPreviewRefresh = true;
    TimerDocPreview.start();
}

void TfrmObjects4::acSelectFileExecute() {
    // The edit ends before the row is read, so that text still in the editor can count as the
    // current path.
    vstSysEdit->EndEditNode();
    PVirtualNode node = vstSysEdit->FocusedNode();
    const TSysEditRow* row = SysEditRow(node);
    if (!row || !row->Property) return;
    const std::string data = row->Property->Data;
    TFileDialog dialog(TFileDialog::fdOpen);
    dialog.Filter = SysEditFileFilter(data);
    dialog.FilterIndex = 1;
    // With an error code, a path that cannot be examined counts as not found instead of throwing.
    std::error_code ec;
    const std::filesystem::path current(data);
    // The start folder falls from the value's existing file to its existing folder, then to the
    // default one. A bare "a.txt" that does not exist has an empty parent path, so it ends at the
    // default.
    if (!data.empty() && std::filesystem::is_regular_file(current, ec)) {
        dialog.FileName = data;
        dialog.InitialDir = current.parent_path().string();
    } else if (!data.empty() && std::filesystem::is_directory(current.parent_path(), ec)) {
        dialog.InitialDir = current.parent_path().string();
    } else if (std::filesystem::is_directory(KartexConf().DefaultOpenDir, ec)) {
        dialog.InitialDir = KartexConf().DefaultOpenDir;
    }
    if (dialog.Execute(this)) StoreSysEditChosenPath(node, dialog.FileName);
}

void TfrmObjects4::acSelectFolderExecute() {
    vstSysEdit->EndEditNode();
    PVirtualNode node = vstSysEdit->FocusedNode();
    const TSysEditRow* row = SysEditRow(node);
    if (!row || !row->Property) return;
    std::string start = row->Property->Data;
    std::error_code ec;
    // An existing file "/docs/a.txt" starts the folder picker at "/docs".
    if (std::filesystem::is_regular_file(start, ec)) start = std::filesystem::path(start).parent_path().string();
    std::string folder;
    if (BrowseForFolderEx(this, row->Property->Name, start, folder, QCursor::pos(), 0x40))
        StoreSysEditChosenPath(node, folder);
}

}  // namespace kx
