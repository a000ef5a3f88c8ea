/*
 * Holds the program's single set of filter extension lists and its single set of engine hooks,
 * both built on first use and shared by reference.
 */
#include "server/platform/engine_hooks.h"

#include "common/templates/filters/filter_extensions.h"

namespace kx {

TFilterExtensionLists& FilterExtensionLists() {
    static TFilterExtensionLists lists;
    return lists;
}

bool LoadFilterExtensionLists(const std::string& folder, std::string& error) {
    TFilterExtensionLists& s = FilterExtensionLists();
    error.clear();
    LoadFilterExtensions(s.Conditions, s.Columns, s.Captions, error, folder, s.Extra, s.Depends);
    // Success is judged by the error text alone.
    return error.empty();
}

TEngineHooks& EngineHooks() {
    static TEngineHooks hooks;
    return hooks;
}

}  // namespace kx
