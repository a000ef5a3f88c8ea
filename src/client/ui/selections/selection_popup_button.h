#pragma once
// The main window's tool bar button of the selections popup: the user picks
// a stored selection of the active database and sees its full name and
// caption in a message.

class QToolButton;
class QWidget;

namespace kx {

class TfrmMain;

QToolButton* CreateSelectionPopupButton(TfrmMain& main, QWidget* parent);

}  // namespace kx
