#pragma once
// Tabs of the page controls of a coloured user form: drawn by the form
// itself, in the page control's own colour, so that they do not stand out
// in the style's button colour. Tabs on the right keep the style's look.
#include <QProxyStyle>
#include <QTabBar>

class QTabWidget;

namespace kx {

class TUfdTabStyle : public QProxyStyle {
public:
    // The offsets of a tab's text from its rectangle by tab position and state.
    static QRect TextRect(QRect tab, QTabBar::Shape shape, bool selected);

    void drawControl(ControlElement element, const QStyleOption* option, QPainter* painter,
                     const QWidget* widget = nullptr) const override;
};

// Makes the page control's tabs owner-drawn (once); none for tabs on the right.
void OwnerDrawTabs(QTabWidget& tabs);
bool HasOwnerDrawnTabs(const QTabWidget& tabs);
// The page control lays out its tabs again, as after a change of its width.
void RecomputeTabRows(QTabWidget& tabs);

}  // namespace kx
