#include "client/ui/connections/empty_text_tree.h"

#include <QPainter>

#include "common/language/language_manager.h"
#include "common/ui/controls/colour_drawing.h"

namespace kx {

QString EmptyListText() { return QString::fromStdString(LangConst("LS_EMPTY", "Žádné položky")); }

void PaintEmptyText(QAbstractItemView* view, const QString& text) {
    if (text.isEmpty()) return;
    QPainter painter(view->viewport());
    painter.setPen(view->palette().color(QPalette::Text));
    DrawTextCentered(&painter, text.toStdString(), view->viewport()->rect(), true);
}

TEmptyTextTree::TEmptyTextTree(QWidget* parent) : QTreeWidget(parent) { LanguageChanged(); }

void TEmptyTextTree::LanguageChanged() {
    EmptyText = EmptyListText();
    viewport()->update();
}

void TEmptyTextTree::paintEvent(QPaintEvent* event) {
    QTreeWidget::paintEvent(event);
    if (topLevelItemCount() == 0) PaintEmptyText(this, EmptyText);
}

TEmptyTextVTree::TEmptyTextVTree(QWidget* parent) : TVirtualStringTree(parent) { LanguageChanged(); }

void TEmptyTextVTree::LanguageChanged() {
    EmptyText = EmptyListText();
    viewport()->update();
}

void TEmptyTextVTree::paintEvent(QPaintEvent* event) {
    TVirtualStringTree::paintEvent(event);
    if (TotalCount() == 0) PaintEmptyText(this, EmptyText);
}

}  // namespace kx
