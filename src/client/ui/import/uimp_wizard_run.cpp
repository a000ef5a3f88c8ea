// The run of the rows from the wizard: started on the ready page, ended on
// the commit page; the replies addressed to the window go to the run.
#include <QLabel>
#include <QPlainTextEdit>

#include <Qsci/qsciscintilla.h>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QStackedWidget>
#include <QTabWidget>

#include "client/ui/import/uimp_wizard.h"

#include "client/core/connections/connection_rec.h"
#include "client/core/net/prc_response.h"
#include "common/language/language_manager.h"

namespace kx {

// Hands the mapped rows to run_ and turns what the run reports back into pages of the wizard.
// PerformImport packs the table, mapping and options into a setup and starts the run, RunReported
// shows the report and the commit choice, Finish passes that choice on, and RunClosed ends the
// window. In the other direction, the run's commands go out through SendRunCommand and
// SendRunStream, and replies come back through ProcessCommand and ProcessStream.
void TfrmUImpWiz::PerformImport() {
    const TImportScheme scheme = ControlsToScheme();
    TImportRunSetup setup;
    setup.table = table_;
    setup.items = items_;
    setup.rowKind = scheme.rowKind;
    setup.generation = Generation();
    setup.sol = GetSolId();
    setup.firstRec = scheme.firstRec;
    setup.dbsMode = pcMapping->currentWidget() == tsRecDBS;
    setup.script = seDBS->text().toStdString();
    ShowPage(tsProgress);
    lbStatus2->clear();
    // With 100 rows and firstRec 1 the maximum is 99. The lower limit of 1 matters when no rows
    // remain, because QProgressBar shows a range of 0 to 0 as a busy bar without end.
    pbProgress->setRange(0, std::max(1, int(table_.rows.size()) - scheme.firstRec));
    pbProgress->setValue(0);
    run_.PerformImport(std::move(setup));
}

void TfrmUImpWiz::RunReported(bool commit) {
    // The run closed up the identification levels of the mapping.
    items_ = run_.Setup().items;
    (commit ? rbCommit : rbRollback)->setChecked(true);
    reReport->setPlainText(QString::fromStdString(run_.ReportText));
    ShowPage(tsCommit);
    sbBack->setEnabled(true);
    sbNext->setEnabled(true);
    if (AutoMode) TimerAuto.start();
}

void TfrmUImpWiz::Finish() {
    const bool commit = rbCommit->isChecked();
    lbStatus->setText(QString::fromStdString(commit ? LangConst("UIMP_PG_COMMITING") : LangConst("UIMP_PG_ROLLBACKING")));
    lbStatus2->clear();
    ShowPage(tsProgress);
    run_.Finish(commit);
}

void TfrmUImpWiz::RunClosed(int result) {
    if (result == 2 && pcUImp->currentWidget() == tsMapping) return;  // Back on the commit page
    End(result == 0 ? mrOk : mrCancel, run_.ReportText);
    if (result != 0) ReportText = run_.ReportText;
}

void TfrmUImpWiz::SendRunCommand(const std::string& command, const std::string& params) {
    // A refused command will bring no reply, so the run is told at once through the same entry
    // that replies use. SendRunStream does likewise.
    if (SendCommand(command, params) == srRefused) run_.ProcessText("commandFail", command);
}

void TfrmUImpWiz::SendRunStream(const std::string& stream, const std::string& command, const std::string& params) {
    if (SendStream(stream, command, params) == srRefused) run_.ProcessText("commandFail", command);
}

void TfrmUImpWiz::ProcessCommand(TPrcResponse& response) { run_.ProcessText(response.Event, response.Params); }

void TfrmUImpWiz::ProcessStream(TPrcResponse& response) { run_.ProcessData(response.Stream); }

}  // namespace kx
