#include "common/templates/barcodes/barcode_format.h"

#include <array>
#include <charconv>
#include <utility>
#include <vector>

#include "common/text/text_case.h"

namespace kx {

namespace {

TBarcodeType TypeOfWord(std::string_view word) {
    static const std::array<std::pair<std::string_view, TBarcodeType>, 18> kWords = {{
        {"EAN_8", TBarcodeType::Ean8},
        {"UPC_A", TBarcodeType::UpcA},
        {"UPC_E", TBarcodeType::UpcE},
        {"CODE39", TBarcodeType::Code39},
        {"CODE25I", TBarcodeType::Code25Interleaved},
        {"CODE25IP", TBarcodeType::Code25InterleavedCheck},
        {"CODE128_A", TBarcodeType::Code128A},
        {"CODE128A", TBarcodeType::Code128A},
        {"CODE128_B", TBarcodeType::Code128B},
        {"CODE128B", TBarcodeType::Code128B},
        {"CODE128_C", TBarcodeType::Code128C},
        {"CODE128C", TBarcodeType::Code128C},
        {"MSI_PLESSEY", TBarcodeType::MsiPlessey},
        {"MSI_PLY", TBarcodeType::MsiPlessey},
        {"CODABAR", TBarcodeType::Codabar},
        {"POSTNET", TBarcodeType::Postnet},
        {"POSTNET_FIM", TBarcodeType::PostnetFim},
        {"POSTNETF", TBarcodeType::PostnetFim},
    }};
    for (const auto& [name, type] : kWords)
        if (word == name) return type;
    return TBarcodeType::Ean13;
}

int PercentOf(std::string_view word) {
    int value = 0;
    auto [end, ec] = std::from_chars(word.data(), word.data() + word.size(), value);
    if (ec != std::errc() || end != word.data() + word.size()) return 100;
    return value;
}

int RotationOf(std::string_view word) {
    if (word == "90") return 90;
    if (word == "180") return 180;
    if (word == "270") return 270;
    return 0;
}

std::vector<std::string> Words(const std::string& text) {
    std::vector<std::string> words;
    std::string word;
    for (char c : text) {
        if (c == ' ') {
            if (!word.empty()) words.push_back(std::move(word));
            word.clear();
        } else {
            word += c;
        }
    }
    if (!word.empty()) words.push_back(std::move(word));
    return words;
}

}  // namespace

TBarcodeFormat ParseBarcodeFormat(std::string_view formatted) {
    const std::vector<std::string> words = Words(AsciiUpperCase(formatted));
    auto at = [&](size_t i) -> std::string_view { return i < words.size() ? words[i] : std::string_view{}; };
    TBarcodeFormat format;
    format.Type = TypeOfWord(at(0));
    format.Rotation = RotationOf(at(1));
    format.ShowText = at(2) != "PLAIN";
    format.Reduce = at(3) == "REDUCE";
    format.HeightPercent = PercentOf(at(4));
    format.FontPercent = PercentOf(at(5));
    // The font name is the rest of the text: names may hold blanks.
    for (size_t i = 6; i < words.size(); ++i) format.FontName += (i > 6 ? " " : "") + words[i];
    return format;
}

TBarcodeValue SplitBarcodeValue(std::string_view value) {
    const size_t dash = value.find('-');
    if (dash == std::string_view::npos) return {std::string(value), {}};
    return {std::string(value.substr(0, dash)), std::string(value.substr(dash + 1))};
}

}  // namespace kx
