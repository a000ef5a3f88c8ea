#pragma once
// What a record window offers to the main window's command macros: its
// focused object row, its focused class and the key of its focused list row.
// A window that shows none of these keeps the defaults (nothing focused).
#include <optional>
#include <string>

#include "common/records/rpl_key.h"

namespace kx {

// The focused object row of a list, tree or view.
struct TFocusedObjectRow {
    TRPL_KEY Key, ParentKey, ClassKey, IconKey;
    std::string ClassName, Name;
    // A row of a view may carry its class name in a second field only.
    std::string ClassName2;
};

struct TFocusedClass {
    TRPL_KEY Key, ParentKey, IconKey;
    std::string Name;
};

class ISelectionSource {
public:
    virtual ~ISelectionSource() = default;
    virtual std::optional<TFocusedObjectRow> FocusedObjectRow() const { return std::nullopt; }
    virtual std::optional<TFocusedClass> FocusedClass() const { return std::nullopt; }
    // The key of the focused row of a property, relation, bookmark or search list.
    virtual std::optional<TRPL_KEY> FocusedRowKey() const { return std::nullopt; }
};

}  // namespace kx
