#pragma once
// One template of a list the server sends (root TEMPLATE_HEADERS): an
// element named after the root element of the template's kind (REPORT,
// QUERY, ..., FORM) whose attributes carry the header (name, cathegory,
// for, special, icon, langid, description) and where the template is
// stored (location, user, attr, sol, id).
#include <cstdint>
#include <string>
#include <string_view>

#include "common/records/rpl_key.h"

namespace kx {

class XmlNode;

// The root element of user form templates.
inline constexpr std::string_view kFormTemplateRoot = "FORM";

struct TListedTemplate {
    std::string RootElement;  // names the kind
    std::string Name, Cathegory, For, Special, Description, LangID;
    int64_t IconId = 0;
    std::string Location, User;
    int64_t Attr = 0;
    TRPL_KEY Key;  // sol, id
};

// Numbers that are not numbers read as 0.
TListedTemplate ReadListedTemplate(const XmlNode& element);

}  // namespace kx
