#include "common/templates/barcodes/barcode_pictures.h"

#include "common/templates/barcodes/barcode_svg.h"

namespace kx {

std::vector<TBarcodePicture> DrawBarcodePictures(const std::vector<TBarcodeRequest>& requests) {
    std::vector<TBarcodePicture> pictures;
    for (size_t i = 0; i < requests.size(); ++i) {
        std::optional<std::string> svg = BarcodeToSvg(ParseBarcodeFormat(requests[i].Formatted), requests[i].Value);
        if (!svg) continue;
        const int number = static_cast<int>(pictures.size()) + 1;
        pictures.push_back({i, BarcodeFileName(number), std::move(*svg)});
    }
    return pictures;
}

}  // namespace kx
