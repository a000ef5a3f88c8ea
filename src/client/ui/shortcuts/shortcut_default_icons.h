#pragma once
// The pictures new shortcuts start with: an image of one of the data
// module's lists as an icon file, and the default images of a command.
#include <string>
#include <utility>

namespace kx {

class TImageList;

// The image as an icon file of the list's size; a grey square when the list
// holds no such image.
std::string ImageListIcon(const TImageList& list, int index);
// The 16 and 32 pixel default images of a command of the system command
// table: those at command index + 2 of the default shortcut images.
std::pair<std::string, std::string> DefaultShortCutIcons(int commandIndex);
// The 16 and 32 pixel images a shortcut made in the shortcuts window starts with.
std::pair<std::string, std::string> NewShortCutIcons();

}  // namespace kx
