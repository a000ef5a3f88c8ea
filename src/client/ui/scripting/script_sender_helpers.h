#pragma once
// What the scripts' host functions do with a Sender: run the component it
// stands for, and the point where a picker opened for it appears.
#include <QPoint>

class QObject;

namespace kx {

// An action, menu item or button runs when enabled and visible; a dialog is
// shown and answers with its result; anything else (nil included) is false.
bool ScriptCommonExecute(QObject* sender);
// The bottom-right corner of a control in screen coordinates, else the mouse.
QPoint ScriptPickerPoint(QObject* sender);

}  // namespace kx
