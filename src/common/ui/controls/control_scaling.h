#pragma once
// Scaling of controls by a ratio m/d (a form shown at another resolution
// than it was designed at, a user's font scaling): sizes and font sizes in
// integer arithmetic, rounded to the nearest.
class QFont;
class QWidget;

namespace kx {

// value * m / d rounded half away from zero; value when d is 0.
int MulDiv(int value, int m, int d);
// The font's size times m/d, in the unit it was given in (points or pixels).
void ScaleFontSize(QFont& font, int m, int d);
// Scales a control's size and, when it has a font of its own rather than
// its parent's, that font; its child controls are scaled in size, position
// and font likewise. The control itself keeps its place.
void ScaleControl(QWidget& control, int m, int d);

}  // namespace kx
