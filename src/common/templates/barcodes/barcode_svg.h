#pragma once
// Barcode pictures as SVG text, drawn from libzint's vector output by our own
// SVG writer (no GUI, safe in worker threads).
#include <optional>
#include <string>
#include <string_view>

#include "common/templates/barcodes/barcode_format.h"

namespace kx {

// The picture of a barcode parameter's value (see SplitBarcodeValue); nullopt
// when the value cannot be written in the format's type.
std::optional<std::string> BarcodeToSvg(const TBarcodeFormat& format, std::string_view value);

// "barcode_<n>.svg": the name of the n-th barcode picture of a report.
std::string BarcodeFileName(int n);

}  // namespace kx
