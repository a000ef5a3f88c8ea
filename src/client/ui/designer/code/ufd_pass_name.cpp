/*
 * Filters typing in a name edit: the key check lets Backspace, Escape and keys without text
 * through and hands a single character to the character check, which knows only ASCII.
 */
#include "client/ui/designer/code/ufd_pass_name.h"

namespace kx {

bool AcceptsPassNameChar(QChar c, int position) {
    const char16_t u = c.unicode();
    const bool letter = (u >= 'A' && u <= 'Z') || (u >= 'a' && u <= 'z') || u == '_';
    return letter || (position > 0 && u >= '0' && u <= '9');
}

bool AcceptsPassNameKey(const QKeyEvent& event, int position) {
    if (event.key() == Qt::Key_Backspace || event.key() == Qt::Key_Escape) return true;
    const QString text = event.text();
    if (text.isEmpty()) return true;  // caret movement and the like type nothing
    return text.size() == 1 && AcceptsPassNameChar(text.front(), position);
}

}  // namespace kx
