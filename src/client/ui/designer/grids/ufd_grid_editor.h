#pragma once
// What the value editor of a row of the designer's grids is: a list (its
// entries and the current one), an editable list, a text or a button.
#include <string>
#include <vector>

namespace kx {

struct TGridRowEditor {
    enum Kind { Text, List, EditableList, Button } kind = Text;
    std::vector<std::string> entries;
    int current = -1;
    std::string text;
};

}  // namespace kx
