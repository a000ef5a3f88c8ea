#include "client/ui/documents/html/doc_html_rules.h"

#include <Qt>

namespace kx {

int HtmlFontSizeForPoints(int points) {
    if (points < kHtmlFontPoints[0]) return 1;
    for (int i = kHtmlFontSizeCount - 1; i >= 0; --i)
        if (points >= kHtmlFontPoints[i]) return i + 1;
    return 1;
}

int PointsForHtmlFontSize(int size) {
    return size >= 1 && size <= kHtmlFontSizeCount ? kHtmlFontPoints[size - 1] : 8;
}

std::string HtmlSaveTarget(std::string_view ext, bool hasParts, bool autoConvert) {
    if (ext == "htm" && !autoConvert) hasParts = false;
    if (!hasParts) return "htm";
    return ext == "eml" ? "eml" : "mht";
}

bool KeyChangesPage(int qtKey, int modifiers) {
    if (modifiers & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier)) return false;
    switch (qtKey) {
        case Qt::Key_Backspace:
        case Qt::Key_Return:
        case Qt::Key_Enter:
        case Qt::Key_Delete: return true;
        default: return qtKey >= 0x20 && qtKey <= 0xff;
    }
}

}  // namespace kx
