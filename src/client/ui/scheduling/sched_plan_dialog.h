#pragma once
// TfrmSchedPlanDlg: the plan editor in a modal dialog, as user scripts open
// it through DoSchedulePlan.
#include <QDialog>
#include <QPoint>

#include <string>

#include "common/text/date_time.h"

class QPushButton;

namespace kx {

class TfrmSchedPlan;

class TfrmSchedPlanDlg : public QDialog {
    Q_OBJECT
public:
    explicit TfrmSchedPlanDlg(QWidget* parent = nullptr);

    TfrmSchedPlan* Plan;
    QPushButton *btnOk, *btnCancel;
};

// The client's date and time display formats joined by a blank.
std::string SchedNearDateFormat();

// Shows the dialog at leftTop (centred for (0, 0)) with the plan code, one
// default item when empty; true on OK with the joined code and description.
// False on cancel or any error.
bool DoSchedulePlan(std::string& planCode, std::string& planDescription, const std::string& dlgTitle,
                    QPoint leftTop, TDateTime refDateTime);

}  // namespace kx
