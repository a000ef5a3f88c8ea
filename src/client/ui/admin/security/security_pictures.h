#pragma once
// The pictures of the security dialogs (the administrators' group, an
// ordinary group, security) from the data module's images, with their text
// as the tooltip.
#include <string>

class QLabel;
class QWidget;

namespace kx {

enum class TSecurityPicture { Admin, Group, Security };

QLabel* SecurityPictureLabel(TSecurityPicture picture, const std::string& text, const char* name, QWidget* parent);

}  // namespace kx
