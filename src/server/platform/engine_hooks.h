#pragma once
// What the data platform needs from the engines above it (filter sheets,
// object search): hooks that the program sets once at start-up, before any
// session exists, and the filter extension lists the server reads at start.
#include <functional>
#include <iosfwd>
#include <string>

#include "common/text/param_list.h"

namespace kx {

class TPlatform;

struct TFilterExtensionLists {
    StringList Conditions;  // name=sql, name.isnull=..., ...
    StringList Columns;     // name=detail sql
    StringList Captions;    // name=caption
    StringList Extra;
    StringList Depends;     // name.cond=..., name.col=...
};

// Filled at start-up, only read afterwards.
TFilterExtensionLists& FilterExtensionLists();
// Reads every "*.fle" of the folder; false with the error text.
bool LoadFilterExtensionLists(const std::string& folder, std::string& error);

struct TEngineHooks {
    // The objects sheet of a filter template; warning: the lines of a row
    // that ended the sheet early.
    std::function<bool(TPlatform&, const std::string& templateStream, const std::string& params, std::string& name,
                       std::string& fields, std::ostream& out, std::string& error, std::string& warning)>
        ObjectsSheet;
    // The tree grid of a filter template; fields: the first row, the sums
    // and the row count as quoted pairs; warning as for the objects sheet.
    std::function<bool(TPlatform&, const std::string& templateStream, const std::string& params,
                       const std::string& anchor, const std::string& subtitle, std::string& name, std::string& fields,
                       std::ostream& out, std::string& error, std::string& warning)>
        InlineObjectsSheet;
    std::function<bool(TPlatform&, const std::string& params, std::ostream& out, std::string& error)> Search;
    std::function<bool(TPlatform&, std::ostream& out, std::string& error)> FilterAvailableColumns;
};

TEngineHooks& EngineHooks();

}  // namespace kx
