/*
 * Makes the reminders manager available as a window class of the main window and ties the command
 * "system.showReminders", compared without regard to ASCII case, to that class; both registrations
 * must use the same class name.
 */
#include "client/ui/main/main_form_reminders.h"

#include "client/ui/command_form_classes.h"
#include "client/ui/main/main_form.h"
#include "client/ui/reminders/reminders_manager.h"
#include "common/text/text_case.h"

namespace kx {

void InstallReminderWindows(TfrmMain& main) {
    main.FormClasses.Register("TfrmReminders4",
                              [](QWidget* owner, const std::string&) { return new TfrmReminders4(owner); });
    RegisterCommandFormClass(
        {"TfrmReminders4", [](std::string_view name) { return SameTextAscii(name, "system.showReminders"); }});
}

}  // namespace kx
