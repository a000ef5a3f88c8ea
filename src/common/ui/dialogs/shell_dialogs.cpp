/*
 * Wraps the desktop opener and several modal pickers behind functions that return plain results.
 * Opening calls rest on the shell-style convention that a code above 32 means success; lower codes
 * are turned into a reason by ShellExecErrorText and shown through MsgBox. The pickers build a Qt
 * dialog on the stack, run it and write their output argument only after the user accepts. Those
 * that take a screen position move the dialog from a zero-delay timer, because exec blocks until
 * the dialog closes.
 */
#include "common/ui/dialogs/shell_dialogs.h"

#include <QApplication>
#include <QFileDialog>
#include <QFileInfo>
#include <QGuiApplication>
#include <QInputDialog>
#include <QMenu>
#include <QScreen>
#include <QTimer>

#include <filesystem>

#include "common/language/language_manager.h"
#include "common/files/process_utils.h"
#include "common/ui/model/component_model.h"
#include "common/ui/gui_hooks.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

namespace {

// One failure code with the language key of its message and the English text handed to LangConst
// as the default.
struct ShellError {
    int code;
    const char* id;
    const char* text;
};

// Searched linearly, so gaps are allowed: a code without an entry, such as 4, gets the generic
// message with its number. Entries above 32 would never be reached, since those codes count as
// success.
constexpr ShellError kShellErrors[] = {
    {0, "OUT_OF_MEMORY", "The operating system is out of memory or resources."},
    {2, "ERROR_FILE_NOT_FOUND", "The specified file was not found."},
    {3, "ERROR_PATH_NOT_FOUND", "The specified path was not found."},
    {5, "SE_ERR_ACCESSDENIED", "The operating system denied access to the specified file."},
    {8, "SE_ERR_OOM", "There was not enough memory to complete the operation."},
    {11, "ERROR_BAD_FORMAT", "The .exe file is invalid (non-Microsoft Win32 .exe or error in .exe image)."},
    {26, "SE_ERR_SHARE", "A sharing violation occurred."},
    {27, "SE_ERR_ASSOCINCOMPLETE", "The file name association is incomplete or invalid."},
    {28, "SE_ERR_DDETIMEOUT", "The DDE transaction could not be completed because the request timed out."},
    {29, "SE_ERR_DDEFAIL", "The DDE transaction failed."},
    {30, "SE_ERR_DDEBUSY",
     "The Dynamic Data Exchange (DDE) transaction could not be completed because other DDE transactions were being "
     "processed."},
    {31, "SE_ERR_NOASSOC",
     "There is no application associated with the given file name extension. This error will also be returned if "
     "you attempt to print a file that is not printable."},
    {32, "SE_ERR_DLLNOTFOUND", "The specified DLL was not found."},
};

// Accepts both separators, so "C:\docs/a.txt" gives "a.txt". A name without a separator is
// returned whole, and one ending in a separator gives an empty string.
std::string FileNamePart(std::string_view fileName) {
    const size_t slash = fileName.find_last_of("/\\");
    return std::string(slash == std::string_view::npos ? fileName : fileName.substr(slash + 1));
}

std::string OpenErrorText(std::string_view fileName) {
    return LangFormat("MC_SHELLEXECERROR", {FileNamePart(fileName)});
}

// Moves a top-level dialog to position, kept inside the screen.
void PlaceOnScreen(QWidget* dialog, QPoint position, bool keepOnScreen) {
    QPoint p = position;
    if (keepOnScreen) {
        const QScreen* screen = QGuiApplication::primaryScreen();
        const QSize s = screen ? screen->geometry().size() : QSize(1024, 768);
        // The frame size is widened to the size hint, so a dialog that is still smaller than it
        // wants to be is placed by the larger size.
        const QSize d = dialog->frameGeometry().size().expandedTo(dialog->sizeHint());
        // On a screen 1920 wide, a dialog 600 wide asked for x = 1500 lands at min(1500, 1320) =
        // 1320. The outer max comes last so that a dialog larger than the screen keeps its
        // top-left corner visible instead of getting a negative position.
        p.setX(std::max(0, std::min(p.x(), s.width() - d.width())));
        p.setY(std::max(0, std::min(p.y(), s.height() - d.height())));
    }
    dialog->move(p);
}

}  // namespace

// The text is cleared first, so nothing from an earlier call survives on success. The boundary is
// exact: 32 is still a failure with its own entry, 33 is success.
bool ShellExecErrorText(int code, std::string& text) {
    text.clear();
    if (code > 32) return true;
    for (const ShellError& e : kShellErrors)
        if (e.code == code) {
            text = LangConst(e.id, e.text);
            return false;
        }
    text = LangConst("SE_WINDOWS_ERROR", "ShellExec Windows error #") + std::to_string(code);
    return false;
}

// The box is modal, so on failure the code is returned only after the user has closed it. The main
// message names just the last part of fileName; the reason goes into the details.
int ShellExecuteMsg(QWidget*, std::string_view operation, std::string_view fileName, std::string_view params,
                    std::string_view directory, int) {
    const int result = ShellExecute(operation, fileName, params, directory);
    if (result <= 32) {
        std::string reason;
        ShellExecErrorText(result, reason);
        MsgBox(OpenErrorText(fileName), LangConst("MT_ERROR"), MB_ICONERROR, reason);
    }
    return result;
}

// The reason forms the first line, followed by a line for each argument that is not empty. Code 2
// with only the file "a.txt" gives the not-found reason and then "Soubor: a.txt".
std::string ShellExecDlgDetail(int code, std::string_view fileName, std::string_view parameters,
                               std::string_view verb) {
    std::string detail;
    ShellExecErrorText(code, detail);
    detail += "\n";
    if (!fileName.empty()) detail += "Soubor: " + std::string(fileName) + "\n";
    if (!parameters.empty()) detail += "Parametry: " + std::string(parameters) + "\n";
    if (!verb.empty()) detail += "Operace otev5en9: " + std::string(verb) + "\n";
    return detail;
}

bool ShellExecDlg(std::string_view fileName, std::string_view parameters, std::string_view verb, int) {
    const int result = ShellExecute(verb, fileName, parameters);
    if (result > 32) return true;
    MsgBox(OpenErrorText(fileName), LangConst("MT_ERROR"), MB_ICONERROR,
           ShellExecDlgDetail(result, fileName, parameters, verb));
    return false;
}

// directory is both input and output: a value in it is the starting folder and takes precedence
// over root. Cancelling leaves it unchanged.
bool SelectFolder(std::string_view caption, std::string_view root, std::string& directory, QWidget* parent,
                  bool allowNewFolder) {
    QFileDialog dialog(parent, ToQString(caption));
    dialog.setObjectName("SelectFolderDialog");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    // Read-only mode is what keeps the user from creating folders in the dialog.
    dialog.setOption(QFileDialog::ReadOnly, !allowNewFolder);
    const std::string start = !directory.empty() ? directory : std::string(root);
    if (!start.empty()) dialog.setDirectory(ToQString(start));
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    directory = FromQString(dialog.selectedFiles().first());
    return !directory.empty();
}

bool BrowseForFolderEx(QWidget* owner, std::string_view title, std::string_view initialFolder,
                       std::string& folder, QPoint position, int flags) {
    QFileDialog dialog(owner, ToQString(title));
    dialog.setObjectName("BrowseForFolderDialog");
    dialog.setOption(QFileDialog::DontUseNativeDialog);
    dialog.setFileMode(QFileDialog::Directory);
    dialog.setOption(QFileDialog::ShowDirsOnly);
    dialog.setOption(QFileDialog::ReadOnly, !(flags & 0x40));
    std::error_code ec;
    // The error_code overload returns false for an unreadable path instead of throwing, and the
    // dialog then opens in its default folder.
    if (!initialFolder.empty() && std::filesystem::is_directory(std::string(initialFolder), ec))
        dialog.setDirectory(ToQString(initialFolder));
    // Queued before exec but run by its event loop, once the dialog is being shown and has a size
    // to clamp with. Passing the dialog as context drops the call if the dialog is gone first.
    QTimer::singleShot(0, &dialog, [&dialog, position] { PlaceOnScreen(&dialog, position, true); });
    if (dialog.exec() != QDialog::Accepted || dialog.selectedFiles().isEmpty()) return false;
    folder = FromQString(dialog.selectedFiles().first());
    return !folder.empty();
}

bool BrowseForFolder(std::string_view title, std::string_view initialDirectory, std::string& selectedDirectory,
                     QPoint position) {
    return BrowseForFolderEx(nullptr, title, initialDirectory, selectedDirectory, position, 0x40);
}

// Cancelling leaves name as it was, but accepting a blank entry sets it to empty and still returns
// false. Callers should therefore use name only when the result is true.
bool BrowseForComputer(QWidget* owner, std::string_view title, std::string_view initialName, std::string& name,
                       QPoint position) {
    QInputDialog dialog(owner);
    dialog.setObjectName("BrowseForComputerDialog");
    dialog.setWindowTitle(ToQString(title));
    dialog.setLabelText(ToQString(title));
    dialog.setTextValue(ToQString(initialName));
    // Unlike the folder picker, this one takes the position as given, without clamping it to the
    // screen.
    QTimer::singleShot(0, &dialog, [&dialog, position] { PlaceOnScreen(&dialog, position, false); });
    if (dialog.exec() != QDialog::Accepted) return false;
    name = FromQString(dialog.textValue().trimmed());
    return !name.empty();
}

// Returns false for an empty file name, a dismissed menu and a failed command alike. Failures show
// no error box here, because ShellExecute is called directly.
bool ShowFileContextMenu(QWidget* wnd, std::string_view fileName, QPoint position) {
    if (fileName.empty()) return false;
    QMenu menu(wnd);
    menu.setObjectName("FileContextMenu");
    QAction* open = menu.addAction(ToQString(LangConst("MC_OPEN", "Otevřít")));
    QAction* folder = menu.addAction(ToQString(LangConst("MC_OPENFOLDER", "Otevřít složku")));
    // Without a widget, position is already taken as a screen point.
    const QPoint global = wnd ? wnd->mapToGlobal(position) : position;
    QAction* chosen = menu.exec(global);
    if (chosen == open) return ShellExecute("open", fileName, {}) > 32;
    if (chosen == folder) {
        // The path is made absolute first, so a relative name still yields a folder;
        // "/data/in/a.txt" gives "/data/in".
        const std::string dir = FromQString(QFileInfo(ToQString(fileName)).absolutePath());
        return ShellExecute("open", dir, {}) > 32;
    }
    return false;
}

void GetDesktopWorkArea(QRect& r) {
    const QScreen* screen = QGuiApplication::primaryScreen();
    r = screen ? screen->availableGeometry() : QRect();
}

bool IsPrimaryMouseButtonDown() { return QGuiApplication::mouseButtons() & Qt::RightButton; }

// Queries the system's present key state, not the one recorded with the last input event. Shift
// and Ctrl held together give 1 | 4 = 5.
int GetKeyboardShiftState() {
    const Qt::KeyboardModifiers m = QGuiApplication::queryKeyboardModifiers();
    return (m & Qt::ShiftModifier ? 1 : 0) | (m & Qt::AltModifier ? 2 : 0) | (m & Qt::ControlModifier ? 4 : 0);
}

}  // namespace kx
