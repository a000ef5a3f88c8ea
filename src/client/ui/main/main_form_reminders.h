#pragma once
// The main window's part in the reminders: the reminders manager as the
// window of "system.showReminders".

namespace kx {

class TfrmMain;

void InstallReminderWindows(TfrmMain& main);

}  // namespace kx
