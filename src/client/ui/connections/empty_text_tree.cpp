#include "client/ui/connections/empty_text_tree.h"

#include <QPainter>

#include "common/language/language_manager.h"
#include "common/ui/colour_drawing.h"

namespace kx {

TEmptyTextTree::TEmptyTextTree(QWidget* parent) : QTreeWidget(parent) { LanguageChanged(); }

void TEmptyTextTree::LanguageChanged() {
    EmptyText = QString::fromStdString(LangConst("LS_EMPTY", "Žádné položky"));
    viewport()->update();
}

void TEmptyTextTree::paintEvent(QPaintEvent* event) {
    QTreeWidget::paintEvent(event);
    if (topLevelItemCount() > 0 || EmptyText.isEmpty()) return;
    QPainter painter(viewport());
    painter.setPen(palette().color(QPalette::Text));
    DrawTextCentered(&painter, EmptyText.toStdString(), viewport()->rect(), true);
}

}  // namespace kx
