#pragma once
// The format text of a barcode report parameter: upper-cased, blank-separated
// positions, each optional from the end:
//   type [rotation [PLAIN [REDUCE [height% [font% [font name]]]]]]
// e.g. "CODE39 90 PLAIN" or "EAN_8 0 TEXT NOREDUCE 50 120 Arial".
#include <string>
#include <string_view>

namespace kx {

enum class TBarcodeType {
    Ean13,  // any word not below
    Ean8,
    UpcA,
    UpcE,
    Code39,
    Code25Interleaved,
    Code25InterleavedCheck,
    Code128A,
    Code128B,
    Code128C,
    MsiPlessey,
    Codabar,
    Postnet,
    PostnetFim,
};

struct TBarcodeFormat {
    TBarcodeType Type = TBarcodeType::Ean13;
    int Rotation = 0;  // 0, 90, 180 or 270
    bool ShowText = true;
    bool Reduce = false;
    int HeightPercent = 100;
    int FontPercent = 100;
    std::string FontName;
};

TBarcodeFormat ParseBarcodeFormat(std::string_view formatted);

// A barcode parameter's value: the code before the first "-", the add-on
// after it (empty without "-").
struct TBarcodeValue {
    std::string Code;
    std::string AddOn;
};
TBarcodeValue SplitBarcodeValue(std::string_view value);

}  // namespace kx
