#pragma once
// The face both class pickers share: the search line on top, the list below
// it taking the room, OK (the default button) and Cancel at the bottom right.
class QPushButton;
class QWidget;

namespace kx {

void LayOutPicker(QWidget* form, QWidget* search, QWidget* body, QPushButton* ok, QPushButton* cancel);

}  // namespace kx
