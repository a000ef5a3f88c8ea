#pragma once
// TfrmInputLine: asks the user for one line of text.
#include <string>

class QWidget;

namespace kx {

// True on OK, when value takes the edited text; Cancel leaves it unchanged.
// An empty window caption keeps the translated one.
bool InputLineDialog(const std::string& title, const std::string& description, std::string& value,
                     const std::string& caption = {}, QWidget* parent = nullptr);

}  // namespace kx
