#include "server/runtime/read_only_commands.h"

#include <algorithm>
#include <array>

namespace kx {
namespace {

// Each of these reads through the platform and writes nothing (no history,
// no counters, no log rows); checked against its handler and operations.
// Reads of other databases (history) run on connections of their own and
// are not affected.
constexpr std::array<std::string_view, 18> kReadOnly = {
    // client selects
    "sqlSelect",
    "sqlSelectAsTXT",
    "sqlSelectParams",
    // objects and their values
    "getObject",
    "getObjectFullName",
    "getObjectSysEdit",
    "getObjectPropertiesByThemes",
    "getObjectRelationsByThemes",
    "getObjectChildrenByThemes",
    "getObjectProperty",
    "getObjectPropertyHist",
    "getRelationProperty",
    "getRelationPropertyHist",
    "getObjPropBinary",
    "getObjPropBinaryHist",
    "getRelPropBinary",
    "getRelPropBinaryHist",
    "getDataBinaryCrc",
};

}  // namespace

bool IsReadOnlyCommand(std::string_view command) {
    return std::find(kReadOnly.begin(), kReadOnly.end(), command) != kReadOnly.end();
}

bool IsReadOnlyRefusal(std::string_view errorText) {
    return errorText.find("read-only transaction") != std::string_view::npos;
}

}  // namespace kx
