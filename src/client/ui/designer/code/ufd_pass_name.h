#pragma once
// The name of a PASS script item is an identifier: a letter or "_" first,
// then also digits. Backspace and Escape always pass.
#include <QChar>
#include <QKeyEvent>

namespace kx {

bool AcceptsPassNameChar(QChar c, int position);
// For a key press in the name edit at the caret position.
bool AcceptsPassNameKey(const QKeyEvent& event, int position);

}  // namespace kx
