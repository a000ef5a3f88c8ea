// The scheduling windows as the main window knows them: the tasks window's
// class and the plan dialog behind the scripts' DoSchedulePlan.
#include "client/ui/main/main_form.h"
#include "client/ui/scheduling/sched_plan_dialog.h"
#include "client/ui/scheduling/sched_tasks_window.h"
#include "client/ui/scripting/script_host_functions.h"

namespace kx {

void InstallSchedTasksWindow(TfrmMain& main) {
    main.FormClasses.Register("TfrmSchedTasks", [](QWidget* owner, const std::string&) { return new TfrmSchedTasks(owner); });
    SchedulePlanDialog() = [](std::string& code, std::string& description, const std::string& title, QPoint leftTop,
                              double refDateTime) { return DoSchedulePlan(code, description, title, leftTop, refDateTime); };
}

}  // namespace kx
