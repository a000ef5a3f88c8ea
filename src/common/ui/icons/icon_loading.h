#pragma once
// Icons made from picture files for the icon library: ".bmp" and ".gif"
// pictures stretched to the icon size with the bottom-left pixel's colour
// see-through, ".ico" files by their image of that size. Program files
// (".exe", ".cpl") carry Windows resources that are not read here: they give
// no icon. The icons travel as icon files of one 24-bit image with its mask.
#include <QImage>

#include <string>

namespace kx {

// True when a 32 x 32 icon was made: for an icon file its first 32-pixel
// image, else its first 16-pixel one, else its largest redrawn.
bool LoadLargeIconFromFile(const std::string& fileName, QImage& icon);
// True when a 16 x 16 icon was made: for an icon file its first 16-pixel
// image, else its largest redrawn.
bool LoadSmallIconFromFile(const std::string& fileName, QImage& icon);
// An icon file of one image: 24-bit colour and the mask of the pixels that
// are less than half opaque. Empty for a null picture.
std::string IconToIcoFile(const QImage& icon);
// Base64 (MIME lines) of IconToIcoFile.
std::string IconToBase64(const QImage& icon);

}  // namespace kx
