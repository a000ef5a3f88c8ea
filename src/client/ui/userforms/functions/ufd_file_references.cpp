// File references of a user form: an edit that names a file on disk, which
// the user chooses in the open dialog, opens with the desktop's program for
// it, and shows in the other controls of the same binding.
#include <QVariant>

#include <unistd.h>

#include <array>
#include <filesystem>
#include <fstream>
#include <vector>

#include "client/ui/connections/file_dialog.h"
#include "client/ui/userforms/functions/ufd_file_dialogs.h"
#include "client/ui/userforms/functions/ufd_link_targets.h"
#include "client/ui/userforms/functions/ufd_special_frames.h"
#include "client/ui/userforms/ufd_controls.h"
#include "client/ui/userforms/ufd_form.h"
#include "common/files/file_formats.h"
#include "common/files/process_utils.h"
#include "common/language/language_manager.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/ui/dialogs/shell_dialogs.h"

namespace kx {

namespace {

namespace fs = std::filesystem;

// The edit whose popup menu sent the action, or null when that control is not a TEDIT; the three
// methods below start from it.
QObject* FileEditOf(QObject* sender) {
    QObject* control = UfdPopupComponentOf(sender);
    return control && ControlClass(control) == "TEDIT" ? control : nullptr;
}

// A script or program by its name or its first bytes: such a file is run,
// not shown, by whatever opens it.
bool IsRunnableFile(const fs::path& file) {
    static const std::array<const char*, 16> kRunnable = {".sh",  ".bash", ".py",  ".pl",     ".rb",  ".php",
                                                           ".exe", ".bat",  ".cmd", ".com",    ".js",  ".vbs",
                                                           ".jar", ".desktop", ".run", ".appimage"};
    // Lower-cased first, so "RUN.SH" matches ".sh" as well.
    const std::string ext = AsciiLowerCase(file.extension().string());
    for (const char* runnable : kRunnable)
        if (ext == runnable) return true;
    // The execute permission alone is enough, whatever the extension says.
    if (access(file.c_str(), X_OK) == 0) return true;
    char head[2] = {};
    std::ifstream in(file, std::ios::binary);
    // A file shorter than two bytes fails the read and does not count as a script.
    return in.read(head, 2) && head[0] == '#' && head[1] == '!';
}

// The filter of the current file's kind: the format table's line, else "<Ext> files".
std::string FileReferenceFilter(const std::string& current) {
    const std::string ext = TrimWhiteSpace(fs::path(current).extension().string());
    // No extension, or a lone dot, gives no filter of its own. The check also guarantees the
    // character that title[0] needs below.
    if (ext.size() < 2) return {};
    // Zero means that the table has no such format.
    if (const uint8_t format = FindFileFormat(ext)) {
        TFileFormatSet set;
        set.set(format);
        return GetFileFormatsFilterOfSet(set, false, {}, false);
    }
    std::string bare = ext.substr(1);
    std::string title = bare;
    title[0] = static_cast<char>(std::toupper(static_cast<unsigned char>(title[0])));
    // With the default text, "plan.xyz" gives "Soubory Xyz (*.xyz)|*.xyz".
    return LangFormat("FF_FILESOFTYPE", {title, "*." + bare, "*." + bare}, "Soubory %s (%s)|%s");
}

}  // namespace

void TfrmUFDForm::SelectAFileReference(QObject* sender) {
    QObject* edit = FileEditOf(sender);
    if (!edit) return;
    const std::string current = ControlText(edit);
    TFileDialog& dialog = UfdOpenDialog();
    ResetUfdFileDialog(dialog, FileReferenceFilter(current), current, false);
    // Cancelling or choosing the same name ends here, so the form is not marked modified and the
    // other controls are not reloaded.
    if (!ExecuteFileDialog(dialog) || dialog.FileName == current) return;
    // The text must be set before RefreshFileReferences, which reads the name back from the edit.
    SetControlText(edit, dialog.FileName);
    ExtraCheckModified(edit);
    RefreshFileReferences(edit);
}

void TfrmUFDForm::ShellExecAFileReference(QObject* sender) {
    QObject* edit = FileEditOf(sender);
    if (!edit) return;
    const std::string name = TrimWhiteSpace(ControlText(edit));
    std::error_code ec;
    // A relative name is resolved against the program's current directory. An empty one stays an
    // empty path and ends in the last branch below.
    const fs::path file = name.empty() ? fs::path() : fs::absolute(name, ec);
    std::string detail;
    // Three outcomes: a regular file that is not runnable is opened, a runnable one is refused
    // with its own text, and anything else, such as a folder or a missing file, is reported as an
    // error.
    if (!file.empty() && fs::is_regular_file(file, ec) && !IsRunnableFile(file)) {
        const int result = ShellExecute("Open", file.string(), {});
        // True ends the action without a box; otherwise detail now holds the reason that AskUser
        // shows.
        if (ShellExecErrorText(result, detail)) return;
    } else if (!file.empty() && fs::is_regular_file(file, ec)) {
        detail = LangConst("MC_SHELLEXECREFUSED", "Programy a skripty se z formuláře nespouštějí.");
    } else {
        ShellExecErrorText(2, detail);
    }
    const std::string shown = name.find(' ') != std::string::npos ? "\"" + name + "\"" : name;
    AskUser(LangFormat("MC_SHELLEXECERROR", {shown}, "Soubor \"%s\" nelze otevřít."), LangConst("MT_ERROR", "Chyba"), 16,
            detail);
}

void TfrmUFDForm::RefreshFileReferences(QObject* sender) {
    QObject* edit = FileEditOf(sender);
    const std::string name = edit ? ControlText(edit) : std::string();
    TUserFormMapping own;
    // Without an edit the name is empty, so the first test already returns and ValidMappingOf is
    // not called with null.
    if (fs::path(name).extension().empty() || !ValidMappingOf(edit, own)) return;
    for (const TUserFormMapping& other : BindingOf(own)) {
        // Mappings of the edit's own element are passed over, and so is the edit itself if another
        // mapping leads back to it.
        QObject* control = other.Element == own.Element ? nullptr : FindControl(other.Tag);
        if (!control || control == edit) continue;
        if (ControlClass(control) == "TEDIT") {
            SetControlText(control, name);
        } else if (ControlClass(control) == "TWEBBROWSER") {
            if (BrowserNavigator()) BrowserNavigator()(control, name);
        } else {
            // A control of another class gives up its place, and a frame for the named file is put
            // there.
            PlaceUfdFileFrame(TakeUfdFramePlace(control), name);
        }
    }
}

}  // namespace kx
