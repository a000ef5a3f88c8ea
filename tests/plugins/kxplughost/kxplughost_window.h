#pragma once
// The host's main window: a TfrmMain (as the plug-ins recognise the
// client's) whose MainMenu has four menus and an image per menu of its own.
#include <QWidget>

namespace kx::plughost {

class TfrmMain : public QWidget {
    Q_OBJECT
public:
    TfrmMain();
};

}  // namespace kx::plughost
