// Action panel entries of the navigation pages.
#include "client/ui/main/actions/action_panel_items.h"

#include "client/core/net/oms_request.h"
#include "client/core/session/ex_info_list.h"

namespace kx {

TPanelItemProperties ExInfoItemProperties(const TKX_ExInfo* entry) {
    TPanelItemProperties p;
    if (!entry) return p;
    p.Order = entry->Order;
    p.Caption = entry->Name;
    if (entry->IsTemplate()) p.Location = entry->Location;
    p.Hint = entry->Description;
    // A visible entry is enabled. A hidden one is disabled, unless its kind is eikSML or eikPLG,
    // which gives 0.
    p.State = entry->Visible ? 1 : (entry->Kind != eikSML && entry->Kind != eikPLG ? 2 : 0);
    return p;
}

TPanelItemProperties ActionItemProperties(const std::string& caption, const std::string& hint) {
    TPanelItemProperties p;
    p.Order = -1;
    p.Caption = caption;
    p.Hint = hint;
    return p;
}

std::unique_ptr<TOMS_Request> UserFormActionRequest(const TKX_ExInfo& entry) {
    // The caller owns the returned request and still has to send it; this function just fills in
    // the parameters.
    auto request = std::make_unique<TOMS_Request>("showUserForm");
    request->SetParam("tmplLangid", entry.LangId);
    request->SetParam("tmplLocation", entry.Location);
    request->SetParam("editable", "1");
    return request;
}

std::unique_ptr<TOMS_Request> NewObjectRequest(const TKX_ExInfo& entry, const TRPL_KEY* parent,
                                               const std::string& locationCondition, const std::string& newName) {
    auto request = std::make_unique<TOMS_Request>("newObject");
    // Keys travel as database and object number joined by a comma: 5 and 120 give "5,120".
    const auto key = [](int64_t db, int64_t id) { return std::to_string(db) + "," + std::to_string(id); };
    request->SetParam("ckey", key(entry.SolId2, entry.ClassId));
    request->SetParam("newName", newName);
    // ukey and selunder exclude each other: with a parent the place is fixed, without one the user
    // is asked for it. locationCondition is ignored when a parent is given or CnCount is not above
    // 0.
    if (parent) {
        request->SetParam("ukey", key(parent->DbID, parent->ID));
        request->SetParam("asFirst", "0");
    } else {
        request->SetParam("selunder", "Vyberte umístění");
        if (entry.CnCount > 0) request->SetParam("locationSelect", locationCondition);
    }
    request->SetParam("location", entry.Location);
    return request;
}

std::unique_ptr<TOMS_Request> TemplateShowRequest(const TKX_ExInfo& entry, const std::string& command) {
    auto request = std::make_unique<TOMS_Request>(command);
    // The template is named by its location alone; unlike UserFormActionRequest, this sends no
    // language.
    request->SetParam("tmplLocation", entry.Location);
    request->SetParam("show", "simple");
    return request;
}

}  // namespace kx
