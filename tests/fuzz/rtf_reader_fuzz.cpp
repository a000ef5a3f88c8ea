// The text extraction's RTF reader and the RTF text of stored values over
// arbitrary bytes: no crash, no hang, bounded nesting.
#include <cstddef>
#include <cstdint>
#include <string>
#include <string_view>

#include "common/text/rtf_html_text.h"
#include "server/runtime/textextract/rtf_element_text.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view input(reinterpret_cast<const char*>(data), size);
    std::string out;
    kx::RtfToText(input, out, true);
    kx::RtfToText(std::string("{\\rtf1\\ansi\\pard ") + std::string(input), false);
    kx::HtmlToText(input, true);
    return 0;
}
