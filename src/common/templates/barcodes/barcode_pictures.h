#pragma once
// The barcode pictures of a report: one per barcode parameter, numbered
// 1, 2, ... in parameter order. A parameter whose format or value cannot be
// drawn is skipped and does not use up a number.
#include <string>
#include <vector>

namespace kx {

struct TBarcodeRequest {
    std::string Formatted;  // the parameter's format text
    std::string Value;
};

struct TBarcodePicture {
    size_t Request = 0;    // index into the requests
    std::string FileName;  // "barcode_<n>.svg"
    std::string Svg;
};

std::vector<TBarcodePicture> DrawBarcodePictures(const std::vector<TBarcodeRequest>& requests);

}  // namespace kx
