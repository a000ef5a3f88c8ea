#pragma once
// The main window's part in the reminders: the reminders manager as the
// window of "system.showReminders", and the reminders window that a
// session's new reminders show.

namespace kx {

class TfrmMain;
class TKartexOpenDatabase;

void InstallReminderWindows(TfrmMain& main);
// The session's reminders changed: the next one goes to the status bar and,
// when there is one to show, the reminders window shows them; otherwise
// the window of the active or only connection empties.
void SessionRemindersChanged(TfrmMain& main, TKartexOpenDatabase& session, bool hasReminder);

}  // namespace kx
