#pragma once
// Opening files and links with an error box that explains a failure, folder
// and computer pickers that open at a given screen point, a small context
// menu for a file, and the state of the desktop, the mouse and the keyboard.
// Documents and links go to the desktop's opener (common/process_utils.h).
#include <QPoint>
#include <QRect>

#include <string>
#include <string_view>

class QWidget;

namespace kx {

// True (and text empty) when code is above 32; else false and the
// translated reason of the shell-style result code.
bool ShellExecErrorText(int code, std::string& text);
// ShellExecute with an error box on failure; returns the shell-style result.
int ShellExecuteMsg(QWidget* wnd, std::string_view operation, std::string_view fileName, std::string_view params,
                    std::string_view directory, int showCmd);
// Opens a file, link or program; on failure an error box that lists the
// file, parameters and verb, and false.
bool ShellExecDlg(std::string_view fileName, std::string_view parameters = {}, std::string_view verb = {},
                  int cmdShow = 1);
// The details ShellExecDlg shows under the error text.
std::string ShellExecDlgDetail(int code, std::string_view fileName, std::string_view parameters,
                               std::string_view verb);

// Folder picker in the new style; root empty means the whole file system.
bool SelectFolder(std::string_view caption, std::string_view root, std::string& directory, QWidget* parent,
                  bool allowNewFolder);
// Folder picker opened with its top-left corner at position (kept on the
// screen), showing initialFolder when that exists. flags 0x40: new style
// (a button for a new folder).
bool BrowseForFolderEx(QWidget* owner, std::string_view title, std::string_view initialFolder,
                       std::string& folder, QPoint position, int flags);
bool BrowseForFolder(std::string_view title, std::string_view initialDirectory, std::string& selectedDirectory,
                     QPoint position);
// Asks for a computer's name (there is no network neighbourhood to browse
// here); true when one was given.
bool BrowseForComputer(QWidget* owner, std::string_view title, std::string_view initialName, std::string& name,
                       QPoint position);
// A context menu for a file at position (wnd's coordinates): open it, open
// its folder. True when a chosen command succeeded.
bool ShowFileContextMenu(QWidget* wnd, std::string_view fileName, QPoint position);

// The work area of the primary screen; empty when there is no screen.
void GetDesktopWorkArea(QRect& r);
// True while the context (non-primary) mouse button is held.
bool IsPrimaryMouseButtonDown();
// The modifier keys held now: Shift bit 0, Alt bit 1, Ctrl bit 2.
int GetKeyboardShiftState();

}  // namespace kx
