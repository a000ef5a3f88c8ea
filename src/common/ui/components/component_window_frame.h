#pragma once
// The frame and first placement of a window read from a stored text, as
// its BorderStyle, BorderIcons and Position give them.
#include <QWidget>

#include "common/files/component_text.h"

namespace kx {

// The value of a stored BorderStyle, BorderIcons or Position; raise
// EConvertError for a value that is none of the stored names.
int BorderStyleOf(const TComponentValue& v);
void CheckBorderIcons(const TComponentValue& v);
int PositionOf(const TComponentValue& v);

// Window flags and fixed size from the kept BorderStyle/BorderIcons, and
// the placement from Position when the window is first shown. A root that
// is not a window of its own (a frame inside another) is left alone.
void ApplyWindowFrame(QWidget* root);

// Resizes window; a window of fixed size (the user may not resize it) takes
// the new size as its fixed one, as code may still resize such a window.
void ResizeWindow(QWidget* window, QSize size);

}  // namespace kx
