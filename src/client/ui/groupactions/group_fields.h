#pragma once
// The pieces the wizard's parameter pages share: a field that opens a
// picker or chooser (panel, picture, "..." button, read-only text; a click
// on the button or Alt+Down in the text opens it), the red warning label
// and the named check box.
#include <QPoint>

#include <functional>

#include "client/ui/groupactions/group_actions.h"

class QCheckBox;
class QLabel;
class QWidget;

namespace kx {

TGroupChooserField NewGroupChooserField(QWidget* page, const char* name, const std::function<void()>& open);
// No choice: empty text, the action image of a target.
void ResetGroupField(TGroupChooserField& field);
void SetGroupFieldText(TGroupChooserField& field, const std::string& text, const QPixmap& picture);
QLabel* NewGroupWarning(const char* name);
QCheckBox* NewGroupCheck(const char* name);
// The screen point of a widget's bottom right corner.
QPoint GroupBottomRight(const QWidget* widget);

inline constexpr int kGroupTargetImage = 49;

}  // namespace kx
