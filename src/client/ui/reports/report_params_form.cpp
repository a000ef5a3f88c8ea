/*
 * Shows a report's own parameters as text inputs and stores the entered texts in the caller's list
 * and the ini document. The constructor overlays remembered values and creates Inputs in list
 * order; TakeValues depends on that order to pair them again. The dialog's OK does not take the
 * values by itself: ShowReportParamsForm calls TakeValues after exec returns Accepted.
 */
#include "client/ui/reports/report_params_form.h"

#include <QLineEdit>
#include <QPlainTextEdit>

#include "client/core/plugins/plugin_cache.h"
#include "common/files/ini_file.h"
#include "common/language/language_manager.h"
#include "common/ui/model/component_model.h"

namespace kx {

namespace {

constexpr int kReportParamMaxLength = 4000;

// Inputs may hold only memos and line edits, because the second cast is used without a null test.
std::string InputText(QWidget* input) {
    if (auto* memo = qobject_cast<QPlainTextEdit*>(input)) return memo->toPlainText().replace('\n', "\r\n").toStdString();
    return qobject_cast<QLineEdit*>(input)->text().toStdString();
}

}  // namespace

TfrmKxdRptPrm::TfrmKxdRptPrm(TConnectionRec* connection, TReportParamList& list, const TTemplateStorage& storage,
                             const std::string& desktopFile, QWidget* parent)
    : TParamsFormBase(ReportParamsSection(storage.Location, connection), desktopFile, parent), list_(list) {
    setObjectName("frmKxdRptPrm");
    setWindowTitle(ToQString(LangConst("RPT_PARAMS_CAPTION", "Parametry sestavy")));
    lbPage->setText(windowTitle());
    RestorePlacement();
    for (TReportParam& param : list_) {
        const std::string remembered = Remembered(param.Name);
        // An empty remembered text leaves the template's default. The replacement is written into
        // the caller's list at once and stays there after a cancel.
        if (!remembered.empty()) param.Value = param.Kind == rpkText ? DecodeParamLines(remembered) : remembered;
        QWidget* input;
        if (param.Kind == rpkText) {
            auto* memo = new QPlainTextEdit;
            memo->setLineWrapMode(QPlainTextEdit::NoWrap);
            memo->setTabChangesFocus(true);
            memo->setPlainText(ToQString(param.Value).replace("\r\n", "\n"));
            memo->setFixedHeight(85);
            input = memo;
        } else {
            auto* edit = new QLineEdit;
            edit->setMaxLength(kReportParamMaxLength);
            edit->setText(ToQString(param.Value));
            edit->setFixedHeight(21);
            input = edit;
        }
        input->setObjectName(ToQString(param.Name));
        Inputs.push_back(input);
        AddRow(param.Description, param.Alias.empty() ? param.Name : param.Alias, input, true);
    }
    Arrange();
    if (!Inputs.empty()) Inputs.front()->setFocus();
}

void TfrmKxdRptPrm::TakeValues() {
    TIniDocument ini = LoadIni();
    for (size_t i = 0; i < list_.size(); ++i) {
        std::string text = InputText(Inputs[i]);
        // Line edits already limit their input, but a memo has no limit of its own, so the cap is
        // applied here, with each line break counted as two characters.
        if (text.size() > kReportParamMaxLength) text.resize(kReportParamMaxLength);
        list_[i].Value = text;
        // The shortened text is what gets remembered, so the next run starts with exactly the
        // value used now.
        Remember(ini, list_[i].Name, list_[i].Kind == rpkText ? EncodeParamLines(text) : text);
    }
    SavePlacement(ini);
    SaveIni(ini);
}

bool ShowReportParamsForm(TConnectionRec* connection, TReportParamList& list, const TTemplateStorage& storage) {
    TfrmKxdRptPrm form(connection, list, storage);
    // The cache may be null, and the form then runs without plug-ins. Otherwise they are set up
    // before exec and released in reverse order after it, on OK and on cancel alike, while the
    // form still exists.
    TPlugInCache* plugIns = PlugInCache();
    if (plugIns) {
        plugIns->InitForm(&form, {});
        plugIns->SetupConnections(&form, false);
    }
    const bool ok = form.exec() == QDialog::Accepted;
    if (plugIns) {
        plugIns->SetupConnections(&form, true);
        plugIns->DeInitForm(&form);
    }
    if (!ok) return false;
    form.TakeValues();
    return true;
}

}  // namespace kx
