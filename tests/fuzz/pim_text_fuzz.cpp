// Fuzzes the reader of vCard and iCalendar files. It never raises anything
// but its format error, and what it read writes to content lines that read
// back to the same text; the value helpers take every property.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>

#include "client/core/pim/pim_text_file.h"

namespace {

void Touch(const kx::TPimComponent& component) {
    for (const kx::TPimProperty& prop : component.Props) {
        (void)prop.Param("TYPE");
        (void)kx::PimSplitFields(prop.Value);
        const std::string text = kx::PimUnescape(prop.Value);
        if (kx::PimSplitFields(kx::PimEscape(text)).size() != 1) std::abort();
    }
    for (const kx::TPimComponent& child : component.Children) Touch(child);
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    std::vector<kx::TPimComponent> file;
    try {
        file = kx::ReadPimText(bytes);
    } catch (const kx::EPimFormatError&) {
        return 0;
    }
    for (const kx::TPimComponent& component : file) Touch(component);
    const std::string written = kx::WritePimText(file);
    std::vector<kx::TPimComponent> back;
    try {
        back = kx::ReadPimText(written);
    } catch (const kx::EPimFormatError&) {
        std::abort();
    }
    if (kx::WritePimText(back) != written) std::abort();
    return 0;
}
