// Printing the shown planner on one page, fitted to the printer's page.
#include <QAction>
#include <QPainter>
#include <QPrintDialog>
#include <QPrinter>
#include <QTimer>

#include "client/ui/timesheet/timesheet_window.h"
#include "common/language/language_manager.h"
#include "common/ui/planners/sp_base_planner.h"
#include "common/ui/planners/year/sp_year_planner.h"

namespace kx {

namespace {

bool TimeSheetPrintDialog(QPrinter& printer, QWidget* parent) {
    QPrintDialog dialog(&printer, parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace

// The sheet and Gantt pages have no planner: nothing to print there.
void TfrmTimeSheet::acPrint2Update() { acPrint2->setEnabled(CanRefresh() && CurrentPlanner() != nullptr); }

void TfrmTimeSheet::acPrint2Execute() {
    // The enabled state is worked out anew, since the page may have changed after the last update.
    acPrint2Update();
    if (!acPrint2->isEnabled()) return;
    TSPBasePlanner* planner = nullptr;
    // The planner to print is the first one, from tpDay to tpTimeLine, that is attached to
    // plSource.
    for (int page = tpDay; page <= tpTimeLine && !planner; ++page)
        if (PlannerOfPage(page)->Source() == &plSource) planner = PlannerOfPage(page);
    if (!planner) return;
    QPrinter printer(QPrinter::HighResolution);
    if (!(ChoosePrinter ? ChoosePrinter(printer) : TimeSheetPrintDialog(printer, this))) return;
    printer.setDocName(windowTitle());
    QPainter painter;
    if (!painter.begin(&printer)) {
        ShowError(printer.printerName().toStdString());
        return;
    }
    painter.setFont(planner->PrintFont);
    // The margin is one text line of the print font, so the font must be set before it is
    // measured. With a height of 100, a 5000 by 7000 window leaves 4800 by 6800 starting at (100,
    // 100).
    const int inset = painter.fontMetrics().height();
    const QRect page = painter.window().adjusted(inset, inset, -inset, -inset);
    try {
        planner->Print(&painter, page, 0xFFFFFF, 0xC0C0C0, 0, 0, 1, planner == plYear, true);
    } catch (const std::exception& e) {
        // Ends the painting before the message appears, so the printer is not held open while the
        // error is shown.
        painter.end();
        ShowError(e.what());
        return;
    }
    painter.end();
}

}  // namespace kx
