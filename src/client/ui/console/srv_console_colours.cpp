#include "client/ui/console/srv_console_colours.h"

#include <QApplication>
#include <QPalette>

#include <algorithm>

#include "client/core/options/kartex_conf.h"
#include "common/ui/controls/colour_drawing.h"

namespace kx {

namespace {

QColor SideBarLightness(const QColor& base, double lightness) {
    float h = 0, s = 0, l = 0;
    base.getHslF(&h, &s, &l);
    return QColor::fromHslF(h, s, static_cast<float>(std::clamp(lightness, 0.0, 1.0)));
}

double SideBarLightnessOf(const QColor& c) { return c.lightnessF(); }

}  // namespace

TSrvConsoleBarColours SrvConsoleBarColours(const QColor& base, int barStyle) {
    TSrvConsoleBarColours c;
    c.Base = base;
    const double l = SideBarLightnessOf(base);
    c.Gradient = SideBarLightness(base, l + (1 - l) / (barStyle == 1 || barStyle == 3 ? 3.0 : 2.0));
    c.Body = SideBarLightness(base, l + (1 - l) / 1.75);
    c.Hot = SideBarLightness(base, l / 4);
    if (base.rgb() == QColor(Qt::white).rgb()) {
        c.BodyBorder = c.Border = QApplication::palette().color(QPalette::Button);
    } else {
        c.BodyBorder = c.Body.lighter(110);
        c.Border = c.BodyBorder.lighter(110);
    }
    return c;
}

QString SrvConsoleBarStyleSheet(const TSrvConsoleBarColours& c, bool selected) {
    const QPalette palette = QApplication::palette();
    const QString from = selected ? ToQColor(clAppWorkSpace).name() : palette.color(QPalette::Light).name();
    const QString to = selected ? palette.color(QPalette::Highlight).name() : c.Gradient.name();
    const QString text = selected ? palette.color(QPalette::HighlightedText).name() : c.Hot.name();
    return QString("QToolButton#header { border: 1px solid %1; color: %2; text-align: left;"
                   " background: qlineargradient(x1:0, y1:0, x2:1, y2:0, stop:0 %3, stop:1 %4); }"
                   " QWidget#body { background: %5; border: 1px solid %6; }"
                   " QWidget#body QToolButton:hover { color: %7; }")
        .arg(c.Border.name(), text, from, to, c.Body.name(), c.BodyBorder.name(), c.Hot.name());
}

}  // namespace kx
