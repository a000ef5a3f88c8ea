/*
 * Wraps the plan editor in a modal dialog and runs it for one plan code. DoSchedulePlan() prepares
 * the editor, loads the code, and only then starts listening for changes. After OK it reads the
 * code and its description back into the caller's strings.
 */
#include "client/ui/scheduling/sched_plan_dialog.h"

#include <QApplication>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QPushButton>
#include <QScreen>
#include <QVBoxLayout>

#include "client/core/options/kartex_conf.h"
#include "client/ui/scheduling/sched_plan_frame.h"
#include "common/language/language_manager.h"
#include "common/text/format_settings.h"

namespace kx {

// The dialog owns the editor and both buttons through Qt parenting, so they go when it does.
TfrmSchedPlanDlg::TfrmSchedPlanDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("frmSchedPlanDlg");
    auto* layout = new QVBoxLayout(this);
    Plan = new TfrmSchedPlan(this);
    layout->addWidget(Plan);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    btnOk = new QPushButton(QString::fromStdString(LangConst("BTN_OK")), this);
    btnOk->setObjectName("btnOk");
    btnOk->setDefault(true);
    btnCancel = new QPushButton(QString::fromStdString(LangConst("BTN_CANCEL")), this);
    btnCancel->setObjectName("btnCancel");
    buttons->addWidget(btnOk);
    buttons->addWidget(btnCancel);
    layout->addLayout(buttons);
    connect(btnOk, &QPushButton::clicked, this, &QDialog::accept);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    resize(640, 360);
}

std::string SchedNearDateFormat() {
    const FormatSettings& fs = *RegionalSettings();
    // Date and time fall back to the regional settings separately, so one may be configured
    // without the other.
    const std::string date = KartexConf().DateFormat.empty() ? fs.shortDateFormat : KartexConf().DateFormat;
    const std::string time = KartexConf().TimeFormat.empty() ? fs.shortTimeFormat : KartexConf().TimeFormat;
    return date + " " + time;
}

bool DoSchedulePlan(std::string& planCode, std::string& planDescription, const std::string& dlgTitle,
                    QPoint leftTop, TDateTime refDateTime) {
    try {
        TfrmSchedPlanDlg dialog(QApplication::activeWindow());
        dialog.setWindowTitle(QString::fromStdString(dlgTitle));
        dialog.Plan->Retranslate();
        dialog.Plan->SetNearDateFormat(SchedNearDateFormat());
        dialog.Plan->SetRefDateTime(refDateTime);
        if (planCode.empty()) dialog.Plan->AddPlan();
        else dialog.Plan->SetPlanCode(planCode);
        // Follows the loading on purpose: filling the editor must not count as a change, so OK
        // wakes only on a later edit.
        dialog.btnOk->setEnabled(false);
        dialog.Plan->OnPlanModified = [&dialog] { dialog.btnOk->setEnabled(true); };
        if (leftTop.isNull()) {
            if (QScreen* screen = QGuiApplication::primaryScreen())
                dialog.move(screen->availableGeometry().center() - QPoint(dialog.width() / 2, dialog.height() / 2));
        } else {
            dialog.move(leftTop);
        }
        if (dialog.exec() != QDialog::Accepted) return false;
        // On cancel this point is not reached and both strings keep their old values.
        planCode = dialog.Plan->GetPlanCode();
        planDescription = dialog.Plan->DescribePlan();
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace kx
