/*
 * Draws a caption header with a gradient over a column of flat buttons, and works out the colours
 * from one base colour. The setters only store the caption or colours and ask for a repaint;
 * paintEvent reads them when it runs. Buttons are made from actions and stack in the layout below
 * the header. Focus on a button and a mouse press on the bar both end in the OnEnter callback,
 * which may be unset.
 */
#include "common/ui/controls/xp_bar.h"

#include <QAction>
#include <QEvent>
#include <QPainter>
#include <QToolButton>
#include <QVBoxLayout>

#include "common/ui/controls/colour_drawing.h"
#include "common/ui/controls/gdi_drawing.h"
#include "common/ui/tabs/pw_tab_colours.h"

namespace kx {
namespace {
constexpr int kXPBarHlsMax = 240;  // the top of the lightness scale
}  // namespace

TXPBarColours SideBarColours(TColor base, int gradientStyle) {
    int hue = 0, lightness = 0, saturation = 0;
    pwtab::ColorToHLS(base, hue, lightness, saturation);
    // With a lightness of 120, 120 is left: HeaderTo rises to 160 for styles 1 and 3 and to 180
    // otherwise, Body to 188, and HeaderText falls to 30.
    const int rest = kXPBarHlsMax - lightness;
    const bool third = gradientStyle == 1 || gradientStyle == 3;
    TXPBarColours colours;
    colours.HeaderFrom = ColorToRGB(base);
    colours.HeaderTo = pwtab::HLSToColor(hue, lightness + (third ? rest / 3 : rest / 2), saturation);
    colours.Body = pwtab::HLSToColor(hue, lightness + static_cast<int>(rest / 1.75), saturation);
    colours.HeaderText = pwtab::HLSToColor(hue, lightness / 4, saturation);
    return colours;
}

TXPBar::TXPBar(QWidget* parent) : QWidget(parent), body_(new QVBoxLayout(this)) {
    // The top margin keeps the buttons clear of the header, which is painted on this same widget.
    body_->setContentsMargins(4, kHeaderHeight + 4, 4, 4);
    body_->setSpacing(1);
    colours_ = SideBarColours(RGBColor(128, 128, 128), 1);
}

void TXPBar::SetCaption(const QString& caption) {
    caption_ = caption;
    update();
}

void TXPBar::AddActions(const QList<QAction*>& actions) {
    for (QAction* action : actions) {
        auto* button = new QToolButton(this);
        button->setDefaultAction(action);
        button->setAutoRaise(true);
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        button->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
        // Focus goes to the button, not to the bar, so the bar has to watch each button for it.
        button->installEventFilter(this);
        body_->addWidget(button);
    }
}

void TXPBar::SetColours(const TXPBarColours& colours) {
    colours_ = colours;
    update();
}

void TXPBar::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.fillRect(rect(), ToQColor(colours_.Body));
    const QRect header = HeaderRect();
    FillGradientRect(&painter, header, colours_.HeaderFrom, kGradientHorizontal, colours_.HeaderTo);
    QFont font = painter.font();
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(ToQColor(colours_.HeaderText));
    painter.drawText(header.adjusted(8, 0, -4, 0), Qt::AlignVCenter | Qt::AlignLeft | Qt::TextSingleLine, caption_);
}

void TXPBar::mousePressEvent(QMouseEvent* event) {
    if (OnEnter) OnEnter();
    QWidget::mousePressEvent(event);
}

bool TXPBar::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn && OnEnter) OnEnter();
    // The event is passed on, so the button still handles its own focus.
    return QWidget::eventFilter(watched, event);
}

}  // namespace kx
