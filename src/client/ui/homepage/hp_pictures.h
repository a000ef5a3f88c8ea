#pragma once
// The pictures of home page buttons, read by the image formats Qt knows,
// chosen by the file extension.
#include <QPixmap>
#include <string>

namespace kx {

class THEButton;

// The icon of the button; null when it has no bytes, no format of its
// extension, or the bytes do not load.
QPixmap HomeButtonPicture(THEButton& button);
// True when the file's extension names an image format Qt reads.
bool IsSupportedPictureFile(const std::string& fileName);

}  // namespace kx
