#pragma once
// The colours of the server console's side bar, made from one base colour:
// a lighter gradient end, a lighter body and a dark hot-track colour of the
// same hue and saturation.
#include <QColor>
#include <QString>

namespace kx {

struct TSrvConsoleBarColours {
    QColor Base, Gradient, Body, Hot, BodyBorder, Border;
};

// barStyle 1 or 3 takes a lighter gradient end.
TSrvConsoleBarColours SrvConsoleBarColours(const QColor& base, int barStyle);
// A bar's style sheet; a selected bar has a highlighted header.
QString SrvConsoleBarStyleSheet(const TSrvConsoleBarColours& colours, bool selected);

}  // namespace kx
