#pragma once
// TfrmKxdRptPrm: the report template's own parameters before a run, one
// edit per parameter (a memo for text parameters), the last values
// remembered per template and database.
#include "client/ui/reports/params_form_base.h"
#include "common/templates/reports/report_template.h"
#include "common/templates/template_header.h"

namespace kx {

class TfrmKxdRptPrm : public TParamsFormBase {
    Q_OBJECT
public:
    TfrmKxdRptPrm(TConnectionRec* connection, TReportParamList& list, const TTemplateStorage& storage,
                  const std::string& desktopFile = {}, QWidget* parent = nullptr);
    // Every input's text into its parameter and the desktop file.
    void TakeValues();
    std::vector<QWidget*> Inputs;

private:
    TReportParamList& list_;
};

// True on OK, with the values taken.
bool ShowReportParamsForm(TConnectionRec* connection, TReportParamList& list, const TTemplateStorage& storage);

}  // namespace kx
