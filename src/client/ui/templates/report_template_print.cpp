/*
 * Turns a list of record keys and a chosen template into one showReport request.
 * PrintRecordsWithTemplate runs the select callback first and builds the request from the storage
 * it fills in. SelectListReportTemplate has the signature of that callback, and
 * ReportTemplatePickerRect yields a rectangle that can be passed along with it.
 */
#include "client/ui/templates/report_template_print.h"

#include <QCursor>
#include <QWidget>

#include <memory>
#include <string>

#include "client/core/net/oms_request.h"
#include "client/ui/framework/qvc_form.h"
#include "client/ui/templates/template_popup.h"
#include "common/text/param_list.h"

namespace kx {
namespace {

constexpr int kReportPickerWidth = 250;
constexpr int kReportPickerHeight = 300;

}  // namespace

bool SelectListReportTemplate(TConnectionRec* connection, const QRect& rect, TTemplateStorage& storage,
                              TTemplateHeader& header) {
    return SelectTemplateFromPopup(connection, rect, TemplateKindBit(tkReport), "MULTI", "", storage, header, false);
}

QRect ReportTemplatePickerRect(const QWidget* origin) {
    // The point (0, height) lies just under the widget's bottom left corner.
    const QPoint at = origin ? origin->mapToGlobal(QPoint(0, origin->height())) : QCursor::pos();
    return {at, QSize(kReportPickerWidth, kReportPickerHeight)};
}

bool PrintRecordsWithTemplate(TQVC_Form& form, TConnectionRec* connection, const std::vector<TRPL_KEY>& keys,
                              const QRect& rect, const TSelectReportTemplate& select) {
    // Calling an empty std::function throws, so a missing picker is caught here together with the
    // other missing inputs.
    if (!connection || keys.empty() || !select) return false;
    TTemplateStorage storage;
    TTemplateHeader header;
    if (!select(connection, rect, storage, header)) return false;
    StringList items;
    // DbID 3 and ID 57 give the item "3,57". The comma is part of the item, which is why the list
    // is joined by a quoting function below.
    for (const TRPL_KEY& key : keys) items.push_back(std::to_string(key.DbID) + "," + std::to_string(key.ID));
    auto request = std::make_unique<TOMS_Request>("showReport");
    request->Params.push_back("enum_obj=" + JoinCommaQuoted(items));
    request->Params.push_back("tmplLocation=" + storage.Location);
    if (!storage.User.empty()) request->Params.push_back("tmplUserName=" + storage.User);
    form.ExecuteRequest(request);
    return true;
}

}  // namespace kx
