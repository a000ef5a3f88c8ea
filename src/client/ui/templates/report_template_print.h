#pragma once
// Printing a list of records: the user picks a report template for lists
// and the main window opens the reports window with "showReport" over the
// records' keys.
#include <QRect>

#include <functional>
#include <vector>

#include "common/records/rpl_key.h"
#include "common/templates/template_header.h"

class QWidget;

namespace kx {

struct TConnectionRec;
class TQVC_Form;

// Picks a template: true when one was chosen, whose storage and header are
// given back.
using TSelectReportTemplate =
    std::function<bool(TConnectionRec*, const QRect& rect, TTemplateStorage&, TTemplateHeader&)>;

// The template picker for report templates that take lists ("MULTI").
bool SelectListReportTemplate(TConnectionRec* connection, const QRect& rect, TTemplateStorage& storage,
                              TTemplateHeader& header);
// Where the picker opens: below origin, else at the mouse cursor.
QRect ReportTemplatePickerRect(const QWidget* origin);
// Picks a template for keys and hands form's main window "showReport" with
// "enum_obj", "tmplLocation" and, when set, "tmplUserName"; false when
// nothing was handed (no connection, no keys, no picker or no choice).
bool PrintRecordsWithTemplate(TQVC_Form& form, TConnectionRec* connection, const std::vector<TRPL_KEY>& keys,
                              const QRect& rect, const TSelectReportTemplate& select);

}  // namespace kx
