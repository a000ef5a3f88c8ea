#pragma once
// Enter in a shown web document goes to it as Ctrl+M, so that the page gets
// a line break instead of the window pressing its default button.
class QWidget;

namespace kx {

// Posts a Ctrl+M press and release to widget.
void SendEnterAsCtrlM(QWidget* widget);

}  // namespace kx
