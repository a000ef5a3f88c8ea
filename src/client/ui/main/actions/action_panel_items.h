#pragma once
// What the navigation pages' action panels show of an extended-information
// entry, and the request a new-object entry sends.
#include <memory>
#include <string>

#include "common/records/rpl_key.h"

namespace kx {

struct TKX_ExInfo;
class TOMS_Request;

struct TPanelItemProperties {
    int Order = 0;
    std::string Caption, Location, Hint;
    int State = 1;  // 1 enabled, 2 disabled, 0 neither
};

// An entry's order, caption, template location (templates only), hint and
// state; a missing entry has order 0 and state 1.
TPanelItemProperties ExInfoItemProperties(const TKX_ExInfo* entry);

// An action of the main window: order -1, its caption and hint, state 1.
TPanelItemProperties ActionItemProperties(const std::string& caption, const std::string& hint);

// The "showUserForm" request of a user-form action entry: its template,
// language and an editable form.
std::unique_ptr<TOMS_Request> UserFormActionRequest(const TKX_ExInfo& entry);

// The "newObject" request of a user-form entry: under parent when given,
// else the picker asks for the place ("Vyberte umístění"), limited by
// locationCondition when the entry limits the place.
std::unique_ptr<TOMS_Request> NewObjectRequest(const TKX_ExInfo& entry, const TRPL_KEY* parent,
                                               const std::string& locationCondition, const std::string& newName);

// The "showFilter" or "showReport" request of a filter or report entry: the
// entry's template shown in the simple form.
std::unique_ptr<TOMS_Request> TemplateShowRequest(const TKX_ExInfo& entry, const std::string& command);

}  // namespace kx
