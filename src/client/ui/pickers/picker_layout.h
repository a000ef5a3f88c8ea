#pragma once
// The face both class pickers share: the search line on top, the list below
// it taking the room, OK (the default button) and Cancel at the bottom right,
// anything else of the bottom row at its left.
#include <initializer_list>
#include <string>

class QTreeView;
class QProgressBar;
class QPushButton;
class QWidget;

namespace kx {

void LayOutPicker(QWidget* form, QWidget* search, QWidget* body, QPushButton* ok, QPushButton* cancel,
                  std::initializer_list<QWidget*> bottomLeft = {});
// The small indicator that runs, without a figure, while a picker waits for
// the server; hidden at first.
QProgressBar* NewPickerProgress(QWidget* parent);
// The client's hot-tracking option on the pickers' lists: the row under the
// mouse is painted as hot while it is on.
void SetPickerHotTrack(std::initializer_list<QWidget*> lists);
// The text a list without shown rows paints in its middle (loading, empty,
// no database); an empty text shows nothing. Rows shown hide it.
void ShowEmptyListText(QTreeView* list, const std::string& text);
// The empty-list text of a picker's list: loading while requests for it are
// out, else empty with a database, else no database.
std::string EmptyListText(bool loading, bool connected, const char* emptyKey = "LS_EMPTY");

// Cuts the signals of a picker's lists to the window before its children
// die, so that none reaches the half-destroyed window.
void DetachPickerLists(QWidget* form, std::initializer_list<QWidget*> lists);

}  // namespace kx
