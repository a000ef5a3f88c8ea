#pragma once
// A barcode as a picture for the screen and the printer: the SVG of the
// report pictures drawn with QPainter (its rectangles, dots and texts).
#include <QImage>

#include <string>
#include <string_view>

namespace kx {

// Null for a value the type cannot write.
QImage BarcodeImage(std::string_view codeType, int rotation, const std::string& value, double scale = 1);
// The picture of an SVG text of the barcode writer.
QImage DrawBarcodeSvg(std::string_view svg, double scale);

}  // namespace kx
