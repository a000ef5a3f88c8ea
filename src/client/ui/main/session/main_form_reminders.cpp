/*
 * Connects the reminders to the main window. Installing registers the reminders manager as a form
 * class and as the form of its command, and sets the hook that closes a connection's reminder
 * windows. Afterwards a session's changes reach the status bar and the reminders window.
 */
#include "client/ui/main/session/main_form_reminders.h"

#include "client/core/session/open_databases.h"
#include "client/ui/command_form_classes.h"
#include "client/ui/main/main_form.h"
#include "client/ui/reminders/reminders_manager.h"
#include "client/ui/reminders/reminders_window.h"
#include "common/text/text_case.h"

namespace kx {

void InstallReminderWindows(TfrmMain& main) {
    main.FormClasses.Register("TfrmReminders4",
                              [](QWidget* owner, const std::string&) { return new TfrmReminders4(owner); });
    RegisterCommandFormClass(
        {"TfrmReminders4", [](std::string_view name) { return SameTextAscii(name, "system.showReminders"); }});
    main.Hooks.CloseReminderWindows = [](TConnectionRec* connection) { CloseReminderWindows(connection); };
}

void SessionRemindersChanged(TfrmMain& main, TKartexOpenDatabase& session, bool hasReminder) {
    // Not while closing: sessions clear their reminders as they go.
    if (main.Stopping() || main.Destroying()) return;
    // The status bar takes the subject from whichever session reported last, before the active
    // connection is looked at.
    main.UpdateStatusBar(2, session.NextReminder.Subject);
    TConnectionRec* connection = session.Connection;
    if (hasReminder) {
        // The callback keeps a reference to main, so main must outlive the window's use of it.
        ShowRemindersWindow(
            connection, false,
            [&main](TConnectionRec* c, const TRPL_KEY& key, int) { main.ShowObject(c, key, false); }, &main);
        return;
    }
    // With A active, a change in B that leaves no reminder does not touch the window; with no
    // active connection it does.
    const TConnectionRec* active = main.GetActiveConnection();
    if (!active || active == connection) RefreshRemindersWindow(connection);
}

}  // namespace kx
