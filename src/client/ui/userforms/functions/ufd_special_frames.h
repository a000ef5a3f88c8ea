#pragma once
// Files shown on a user form in a frame of their format: a container panel
// makes room for the frame (it is renamed "_" and its name, the frame takes
// that name and fills it), and a frame of another format gives way to one of
// the file's format in the same place and under the same name.
#include <QString>

#include <string>

class QObject;
class QWidget;

namespace kx {

// The per-format frame a control of the form is, or nullptr.
QWidget* UfdKindFrameOf(QObject* control);

// Where a new frame for control goes: a frame is removed and its parent is
// the place; a container panel is renamed and is the place itself. No place
// for other controls.
struct TUfdFramePlace {
    QWidget* Place = nullptr;
    QString Name;
};
TUfdFramePlace TakeUfdFramePlace(QObject* control);
// A frame of the existing file's format in place, named name, filling it
// and showing the file read-only; nullptr when no frame shows that format.
QWidget* PlaceUfdFileFrame(const TUfdFramePlace& place, const std::string& fileName);

// The script function UpdateSpecialFrame on the control.
void UpdateSpecialFrame(QObject* control, const std::string& fileName);

}  // namespace kx
