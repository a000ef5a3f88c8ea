#pragma once
// The TEMPLATE_HEADERS document both generations answer getTemplateHeaders
// with, and the choice of headers the request's parameters make: for (a
// list, any letter case), special (empty: only templates without one; "any":
// all; else a list, any letter case), name (exact) and langid (exact, an
// empty side matches).
#include <optional>
#include <ostream>
#include <string>
#include <string_view>
#include <vector>

#include "common/records/dataset_writer.h"
#include "common/text/param_list.h"
#include "common/templates/template_parser.h"

namespace kx {

// The items of a comma-list value ("rpt,qry" or "\"a b\",c").
std::vector<std::string> ParamListItems(const StringList& params, std::string_view name);

class TTemplateHeaderFilter {
public:
    explicit TTemplateHeaderFilter(const StringList& params);
    bool Keeps(const TTemplateHeader& header) const;

private:
    std::vector<std::string> for_, special_;
    std::string name_, langID_;
};

// Where the template is stored, as the header element carries it.
struct TTemplateStorageAttrs {
    std::string Location;
    std::optional<std::string> User;
    std::optional<std::string> Attr;
    std::optional<std::string> Icon;  // overrides the header's icon pair (4.x: the icon id)
    std::optional<std::string> Sol, Id;
};

// One header element: named by the kind's root, with the attributes that are
// not empty (name, cathegory, for, special, icon, langid, description,
// location, user, attr, sol, id).
void WriteTemplateHeaderElement(TDataSetWriter& writer, const TTemplateHeader& header,
                                const TTemplateStorageAttrs& storage);

class TTemplateHeadersWriter {
public:
    explicit TTemplateHeadersWriter(std::ostream& out);
    // An empty element named by the kind's root with the attributes that are
    // not empty: name, cathegory, for, special, icon, langid, description,
    // location, user, attr, sol, id.
    void Write(const TTemplateHeader& header, const TTemplateStorageAttrs& storage);
    void Finish();

private:
    std::string text_;
    std::ostream& out_;
    TDataSetWriter writer_;
};

}  // namespace kx
