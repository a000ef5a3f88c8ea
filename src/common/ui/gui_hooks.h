#pragma once
// What a GUI program sets up once, after creating its QApplication, so that
// the plain foundation routines behave as its windows expect: waiting for a
// started process keeps the event loop running, and system colours resolve
// to the application palette.
class QWidget;

namespace kx {

void InstallGuiHooks();

// The program's main window: message dialogs centre on it and size their
// texts by it. Null until the program sets one (then the screen stands in).
void SetMainForm(QWidget* form);
QWidget* MainForm();

}  // namespace kx
