#include "common/templates/barcodes/barcode_svg.h"

#include <zint.h>

#include <algorithm>
#include <memory>

#include "common/templates/graphs/graph_svg_writer.h"

namespace kx {

namespace {

struct SymbolDeleter {
    void operator()(zint_symbol* symbol) const { ZBarcode_Delete(symbol); }
};
using SymbolPtr = std::unique_ptr<zint_symbol, SymbolDeleter>;

bool AllDigits(std::string_view text) {
    return !text.empty() && std::all_of(text.begin(), text.end(), [](char c) { return c >= '0' && c <= '9'; });
}

bool IsEanFamily(TBarcodeType type) {
    return type == TBarcodeType::Ean13 || type == TBarcodeType::Ean8 || type == TBarcodeType::UpcA ||
           type == TBarcodeType::UpcE;
}

// The zint symbology and the data for it; false when the code does not fit
// the type (lengths that zint would quietly turn into another symbol).
bool ZintInput(TBarcodeType type, const TBarcodeValue& value, int& symbology, int& option2, std::string& data) {
    option2 = 0;
    data = value.Code;
    switch (type) {
        case TBarcodeType::Ean13:
        case TBarcodeType::Ean8: {
            const size_t plain = type == TBarcodeType::Ean13 ? 12 : 7;
            if (!AllDigits(value.Code) || value.Code.size() < plain || value.Code.size() > plain + 1) return false;
            symbology = value.Code.size() == plain ? BARCODE_EANX : BARCODE_EANX_CHK;
            break;
        }
        case TBarcodeType::UpcA: symbology = BARCODE_UPCA; break;
        case TBarcodeType::UpcE: symbology = BARCODE_UPCE; break;
        case TBarcodeType::Code39: symbology = BARCODE_CODE39; break;
        case TBarcodeType::Code25Interleaved: symbology = BARCODE_C25INTER; break;
        case TBarcodeType::Code25InterleavedCheck:
            symbology = BARCODE_C25INTER;
            option2 = 1;  // add the check digit
            break;
        case TBarcodeType::Code128A: symbology = BARCODE_CODE128; break;
        case TBarcodeType::Code128B: symbology = BARCODE_CODE128B; break;
        case TBarcodeType::Code128C:
            if (!AllDigits(value.Code) || value.Code.size() % 2 != 0) return false;
            symbology = BARCODE_CODE128;
            break;
        case TBarcodeType::MsiPlessey: symbology = BARCODE_MSI_PLESSEY; break;
        case TBarcodeType::Codabar: symbology = BARCODE_CODABAR; break;
        case TBarcodeType::Postnet: symbology = BARCODE_POSTNET; break;
        case TBarcodeType::PostnetFim: symbology = BARCODE_FIM; break;
    }
    if (!value.AddOn.empty() && IsEanFamily(type)) data += "+" + value.AddOn;
    return !data.empty();
}

SymbolPtr Encode(const TBarcodeFormat& format, const TBarcodeValue& value) {
    int symbology = 0;
    int option2 = 0;
    std::string data;
    if (!ZintInput(format.Type, value, symbology, option2, data)) return nullptr;
    SymbolPtr symbol(ZBarcode_Create());
    if (!symbol) return nullptr;
    auto encode = [&](float height) {
        ZBarcode_Clear(symbol.get());
        symbol->symbology = symbology;
        symbol->option_2 = option2;
        symbol->show_hrt = format.ShowText ? 1 : 0;
        symbol->height = height;
        const int rc = ZBarcode_Encode(symbol.get(), reinterpret_cast<const unsigned char*>(data.data()),
                                       static_cast<int>(data.size()));
        return rc < ZINT_ERROR;
    };
    if (!encode(0)) return nullptr;
    if (format.HeightPercent != 100 && format.HeightPercent > 0) {
        const float height = symbol->height * static_cast<float>(format.HeightPercent) / 100.0f;
        if (!encode(height)) return nullptr;
    }
    if (ZBarcode_Buffer_Vector(symbol.get(), format.Rotation) >= ZINT_ERROR || !symbol->vector) return nullptr;
    return symbol;
}

std::string Draw(const zint_vector& vector, const TBarcodeFormat& format) {
    TSvgWriter svg(vector.width, vector.height);
    svg.Tag("background").Rect(0, 0, vector.width, vector.height, Filled("#FFFFFF"));
    svg.BeginGroup();
    for (const zint_vector_rect* r = vector.rectangles; r; r = r->next)
        svg.Tag({}, "bar").Rect(r->x, r->y, r->width, r->height, Filled(r->colour == 8 ? "#FFFFFF" : "#000000"));
    for (const zint_vector_circle* c = vector.circles; c; c = c->next)
        svg.Circle({c->x, c->y}, c->diameter / 2, Filled(c->colour ? "#FFFFFF" : "#000000"));
    TSvgText text;
    text.family = format.FontName.empty() ? "Helvetica, sans-serif" : format.FontName;
    for (const zint_vector_string* s = vector.strings; s; s = s->next) {
        text.size = s->fsize * static_cast<double>(format.FontPercent > 0 ? format.FontPercent : 100) / 100.0;
        text.anchor = s->halign == 1 ? "start" : s->halign == 2 ? "end" : "middle";
        text.rotation = s->rotation;
        svg.Text({s->x, s->y}, std::string_view(reinterpret_cast<const char*>(s->text), s->length), text);
    }
    svg.EndGroup();
    return svg.Finish();
}

}  // namespace

std::optional<std::string> BarcodeToSvg(const TBarcodeFormat& format, std::string_view value) {
    SymbolPtr symbol = Encode(format, SplitBarcodeValue(value));
    if (!symbol) return std::nullopt;
    return Draw(*symbol->vector, format);
}

std::string BarcodeFileName(int n) { return "barcode_" + std::to_string(n) + ".svg"; }

}  // namespace kx
