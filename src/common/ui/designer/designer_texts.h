#pragma once
// The messages of the design surface and the property inspector, in Czech
// unless the language file says otherwise.
#include <string>
#include <vector>

namespace kx {

enum TDesignTextId {
    kDtUnknownClass,      // %s: class
    kDtNotAContainer,     // %s: control, %s: class
    kDtCannotHold,        // %s: control, %s: class
    kDtBadPaste,          // %s: reason
    kDtPasteUnknownClass, // %s: class
    kDtBadValue,          // %s: value, %s: property
    kDtNoProperty,        // %s: property
    kDtNameTaken,         // %s: name
    kDtBadName,           // %s: name
};

std::string DesignText(TDesignTextId id, const std::vector<std::string>& args = {});

}  // namespace kx
