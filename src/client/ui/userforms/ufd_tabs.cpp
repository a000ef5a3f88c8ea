/*
 * Paints the tabs of a tab widget through a proxy style: first the background in the colour of the
 * bar's parent, then the text, shifted by the tab's side and state. OwnerDrawTabs puts the style
 * on the tab bar and HasOwnerDrawnTabs recognises it there by its type. The style handles just the
 * tab elements and passes the rest to the base style. RecomputeTabRows works apart from this and
 * forces a new layout through a brief change of size.
 */
#include "client/ui/userforms/ufd_tabs.h"

#include <QPainter>
#include <QStyleOptionTab>
#include <QTabBar>
#include <QTabWidget>

namespace kx {
namespace {

bool IsSideTabShape(QTabBar::Shape shape) {
    return shape == QTabBar::RoundedWest || shape == QTabBar::TriangularWest || shape == QTabBar::RoundedEast ||
           shape == QTabBar::TriangularEast;
}
bool IsLeftTabShape(QTabBar::Shape shape) {
    return shape == QTabBar::RoundedWest || shape == QTabBar::TriangularWest;
}
bool IsBottomTabShape(QTabBar::Shape shape) {
    return shape == QTabBar::RoundedSouth || shape == QTabBar::TriangularSouth;
}

}  // namespace

// The left shapes are tested first because IsSideTabShape accepts them too; what reaches the
// second test is a right tab, whose text stays put. An unselected left tab grows by 5 above and 3
// below, which moves its centre up by about 1. With its top at 100, a bottom tab's text goes to
// 101 when selected and 98 when not, a top tab's to 99 or 102.
QRect TUfdTabStyle::TextRect(QRect tab, QTabBar::Shape shape, bool selected) {
    if (IsLeftTabShape(shape)) return selected ? tab.translated(0, -9) : tab.adjusted(0, -5, 0, 3);
    if (IsSideTabShape(shape)) return tab;
    if (IsBottomTabShape(shape)) return tab.translated(0, selected ? 1 : -2);
    return tab.translated(0, selected ? -1 : 2);
}

void TUfdTabStyle::drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                               const QWidget* widget) const {
    const auto* tab = qstyleoption_cast<const QStyleOptionTab*>(option);
    // The cast gives null for an option that is not a tab option, so such calls also go to the
    // base style.
    if (!tab || (element != CE_TabBarTab && element != CE_TabBarTabShape && element != CE_TabBarTabLabel))
        return QProxyStyle::drawControl(element, option, painter, widget);
    // The tab takes the page control's brush.
    const QWidget* pages = widget && widget->parentWidget() ? widget->parentWidget() : widget;
    // CE_TabBarTab asks for background and text together, the shape element for the background
    // only and the label element for the text only.
    if (element != CE_TabBarTabLabel)
        painter->fillRect(tab->rect, pages ? pages->palette().brush(QPalette::Window) : tab->palette.window());
    if (element == CE_TabBarTabShape) return;
    const bool selected = tab->state & State_Selected;
    const QRect text = TextRect(tab->rect, tab->shape, selected);
    // Pen, translation and rotation are undone by the restore below; otherwise they would carry
    // over to whatever is drawn next with this painter.
    painter->save();
    painter->setPen(tab->palette.color(QPalette::WindowText));
    if (IsSideTabShape(tab->shape)) {
        // Left and right tabs read turned by 90 degrees.
        painter->translate(text.center());
        painter->rotate(IsLeftTabShape(tab->shape) ? -90 : 90);
        // The origin now lies at the text's centre, so the rectangle is laid round zero with its
        // sides swapped: a tab 20 wide and 80 high gives (-40, -10, 80, 20).
        const QRect turned(-text.height() / 2, -text.width() / 2, text.height(), text.width());
        painter->drawText(turned, Qt::AlignCenter | Qt::TextSingleLine, tab->text);
    } else {
        painter->drawText(text, Qt::AlignCenter | Qt::TextSingleLine, tab->text);
    }
    painter->restore();
}

void OwnerDrawTabs(QTabWidget& tabs) {
    if (tabs.tabPosition() == QTabWidget::East || HasOwnerDrawnTabs(tabs)) return;
    auto* style = new TUfdTabStyle;
    // The tab bar owns its style.
    style->setParent(tabs.tabBar());
    // QWidget::setStyle takes no ownership, so without the parent set above nothing would delete
    // the style along with the bar.
    tabs.tabBar()->setStyle(style);
}

bool HasOwnerDrawnTabs(const QTabWidget& tabs) {
    return dynamic_cast<const TUfdTabStyle*>(tabs.tabBar()->style()) != nullptr;
}

void RecomputeTabRows(QTabWidget& tabs) {
    const QSize size = tabs.size();
    // Resizing to the present size would have no effect, hence the step to one pixel less and
    // back. The bound keeps a width of 0 from becoming -1.
    tabs.resize(std::max(0, size.width() - 1), size.height());
    tabs.resize(size);
    tabs.tabBar()->updateGeometry();
}

}  // namespace kx
