#pragma once
// The pictures of the HTML frame's buttons: the desktop theme's icon where
// the theme has one, else a small picture drawn here.
#include <QIcon>

namespace kx {

// The picture of an action of the frame by its name; a null icon for an
// action without one.
QIcon HtmlActionIcon(const char* actionName);

}  // namespace kx
