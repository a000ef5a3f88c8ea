// The time sheet window as the main window knows it: its class by name and
// the command requests it takes.
#include "client/ui/command_form_classes.h"
#include "client/ui/main/main_form.h"
#include "client/ui/timesheet/timesheet_window.h"

namespace kx {

bool AcceptsTimeSheetCommand(std::string_view commandName) {
    return !commandName.empty() &&
           std::string_view(",system.showTimeSheet,").find("," + std::string(commandName) + ",") != std::string::npos;
}

void InstallTimeSheetWindow(TfrmMain& main) {
    main.FormClasses.Register("TfrmTimeSheet", [](QWidget* owner, const std::string&) { return new TfrmTimeSheet(owner); });
    RegisterCommandFormClass({"TfrmTimeSheet", AcceptsTimeSheetCommand});
}

}  // namespace kx
