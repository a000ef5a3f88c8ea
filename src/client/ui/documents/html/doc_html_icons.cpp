#include "client/ui/documents/html/doc_html_icons.h"

#include <QPainter>
#include <QPixmap>

#include <cstring>

namespace kx {

namespace {

// How a picture is drawn when the theme has none: a short text in a style,
// or four lines aligned like a paragraph.
enum class TDrawn { Text, Lines };

struct TIconDef {
    const char *action, *theme;
    TDrawn drawn;
    const char* text;  // the text, or "l", "c", "r", "j" for the lines
    bool bold, italic, underline;
    const char* colour;  // of the text; a second colour under it for back colours
    const char* under;
};

const TIconDef kIcons[] = {
    {"acBold", "format-text-bold", TDrawn::Text, "B", true, false, false, "#000000", nullptr},
    {"acItalic", "format-text-italic", TDrawn::Text, "I", false, true, false, "#000000", nullptr},
    {"acUnderline", "format-text-underline", TDrawn::Text, "U", false, false, true, "#000000", nullptr},
    {"acJustifyLeft", "format-justify-left", TDrawn::Lines, "l", false, false, false, "#202020", nullptr},
    {"acJustifyCenter", "format-justify-center", TDrawn::Lines, "c", false, false, false, "#202020", nullptr},
    {"acJustifyRight", "format-justify-right", TDrawn::Lines, "r", false, false, false, "#202020", nullptr},
    {"acJustifyBlock", "format-justify-fill", TDrawn::Lines, "j", false, false, false, "#202020", nullptr},
    {"acIndent", "format-indent-more", TDrawn::Text, "\u21e5", true, false, false, "#202020", nullptr},
    {"acOutdent", "format-indent-less", TDrawn::Text, "\u21e4", true, false, false, "#202020", nullptr},
    {"acOrderedList", "format-list-ordered", TDrawn::Text, "1.", true, false, false, "#202020", nullptr},
    {"acUnorderedList", "format-list-unordered", TDrawn::Text, "\u2022", true, false, false, "#202020", nullptr},
    {"acSuperScript", "format-text-superscript", TDrawn::Text, "x\u00b2", false, false, false, "#000000", nullptr},
    {"acSubscript", "format-text-subscript", TDrawn::Text, "x\u2082", false, false, false, "#000000", nullptr},
    {"acFontGrow", "format-font-size-more", TDrawn::Text, "A+", true, false, false, "#000000", nullptr},
    {"acFontUngrow", "format-font-size-less", TDrawn::Text, "a-", true, false, false, "#000000", nullptr},
    {"acFont", "preferences-desktop-font", TDrawn::Text, "F", true, false, false, "#000000", nullptr},
    {"acFontColor", "format-text-color", TDrawn::Text, "A", true, false, false, "#c00000", nullptr},
    {"acBackColor", "format-fill-color", TDrawn::Text, "A", true, false, false, "#000000", "#ffff00"},
    {"acBackGround", "color-fill", TDrawn::Text, "\u25a7", true, false, false, "#3060c0", nullptr},
    {"acCreateLink", "insert-link", TDrawn::Text, "@", true, false, true, "#0000c0", nullptr},
    {"acCreateBookmark", "bookmark-new", TDrawn::Text, "\u2691", true, false, false, "#c06000", nullptr},
    {"acInsertImage", "insert-image", TDrawn::Text, "\u25a3", true, false, false, "#208020", nullptr},
    {"acInsertTable", "insert-table", TDrawn::Text, "\u25a6", true, false, false, "#202020", nullptr},
    {"acInsertDateTime", "x-office-calendar", TDrawn::Text, "31", true, false, false, "#c00000", nullptr},
    {"acInsertSeparator", "insert-horizontal-rule", TDrawn::Text, "\u2015", true, false, false, "#202020",
     nullptr},
    {"acFindNext", "go-down", TDrawn::Text, "?\u203a", true, false, false, "#202020", nullptr},
    {"acFind", "edit-find", TDrawn::Text, "?", true, false, false, "#202020", nullptr},
    {"acUndo", "edit-undo", TDrawn::Text, "\u21b6", true, false, false, "#202020", nullptr},
    {"acRedo", "edit-redo", TDrawn::Text, "\u21b7", true, false, false, "#202020", nullptr},
    {"acCut", "edit-cut", TDrawn::Text, "\u2702", false, false, false, "#202020", nullptr},
    {"acCopy", "edit-copy", TDrawn::Text, "\u2750", false, false, false, "#202020", nullptr},
    {"acPaste", "edit-paste", TDrawn::Text, "\u2398", false, false, false, "#202020", nullptr},
    {"acShowSpecial", "format-show-special", TDrawn::Text, "\u00b6", true, false, false, "#202020", nullptr},
    {"acLoadFromFile", "document-open", TDrawn::Text, "\u21a5", true, false, false, "#806000", nullptr},
    {"acSaveToFile", "document-save-as", TDrawn::Text, "\u21a7", true, false, false, "#806000", nullptr},
    {"acClear", "edit-clear", TDrawn::Text, "\u2717", true, false, false, "#c00000", nullptr},
    {"acBorderAll", "format-border-set-all", TDrawn::Text, "\u229e", false, false, false, "#202020", nullptr},
    {"acInsertRow", "edit-table-insert-row-below", TDrawn::Text, "\u229f", false, false, false, "#202020",
     nullptr},
};

void DrawLines(QPainter& p, char align) {
    const int widths[] = {12, 8, 12, 6};
    for (int i = 0; i < 4; ++i) {
        const int w = align == 'j' ? 12 : widths[i];
        const int x = align == 'l' || align == 'j' ? 2 : align == 'r' ? 14 - w : (16 - w) / 2;
        p.drawLine(x, 3 + i * 3, x + w - 1, 3 + i * 3);
    }
}

QPixmap Drawn(const TIconDef& def) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::TextAntialiasing);
    if (def.under) p.fillRect(QRect(1, 11, 14, 4), QColor(def.under));
    p.setPen(QColor(def.colour));
    if (def.drawn == TDrawn::Lines) {
        DrawLines(p, def.text[0]);
        return pixmap;
    }
    QFont font = p.font();
    font.setPixelSize(std::strlen(def.text) > 2 ? 11 : 13);
    font.setBold(def.bold);
    font.setItalic(def.italic);
    font.setUnderline(def.underline);
    p.setFont(font);
    p.drawText(pixmap.rect(), Qt::AlignCenter, QString::fromUtf8(def.text));
    return pixmap;
}

}  // namespace

QIcon HtmlActionIcon(const char* actionName) {
    for (const TIconDef& def : kIcons)
        if (std::strcmp(def.action, actionName) == 0) {
            const QIcon themed = QIcon::fromTheme(QString::fromLatin1(def.theme));
            return themed.isNull() ? QIcon(Drawn(def)) : themed;
        }
    return {};
}

}  // namespace kx
