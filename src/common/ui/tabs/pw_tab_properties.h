#pragma once
// The tab control's published properties by name, their values as
// component text writes them ("tsRectangle", "True", "-3", "clBtnFace").
#include <string>

namespace kx {

class TPwTabControl;

// EPwTabControlError for an unknown property or a value that does not fit.
void SetTabControlProperty(TPwTabControl& control, const std::string& name, const std::string& value);

}  // namespace kx
