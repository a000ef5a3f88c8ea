#pragma once
// What the two windows share: the header with its caption and hint, the
// screen's scale, scaled trees, centring, and reading an entered number.
#include <QLabel>
#include <QWidget>

#include <optional>
#include <string>

#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx::stockpad {

// A panel with a bold caption over a hint; the labels come back through
// caption and hint, further pictures go into its layout.
QWidget* MakeHeader(QWidget* parent, QLabel*& caption, QLabel*& hint);
// The screen's pixels per inch / 96.
double ScreenScale(const QWidget* widget);
// Header font size and the widths of the columns before the last (the
// auto-size one), to the nearest whole pixel.
void ScaleTree(TVirtualStringTree& tree, double scale);
void CentreOnScreen(QWidget& window);
// A typed number: by the locale, else with "." as the decimal point.
std::optional<long double> ParseEnteredNumber(const std::string& text);

}  // namespace kx::stockpad
