// Fuzzes the readers of the code-list (.rld) and property-value (.pvd) cache
// files. The first byte chooses the reader. A reader never raises, never
// allocates beyond its input (libFuzzer's memory limit), and what it read
// writes and reads back to the same bytes.
#include <cstdint>
#include <cstdlib>
#include <string>
#include <string_view>
#include <vector>

#include "client/core/records/prop_value_cache.h"
#include "client/core/records/reg_lists.h"

namespace {

void CodeLists(std::string_view bytes) {
    kx::TRegLists lists;
    lists.LoadFromBytes(bytes);
    std::vector<std::string> lines;
    for (int i = 0; i < lists.Count(); ++i) lists.Items(i)->AssignToStrings(lines);
    const std::string saved = lists.SaveToBytes();
    kx::TRegLists back;
    back.LoadFromBytes(saved);
    if (back.Count() != lists.Count() || back.SaveToBytes() != saved) std::abort();
}

void PropertyValues(std::string_view bytes, int format) {
    kx::TPropertiesValues cache;
    if (!cache.LoadFromBytes(bytes, format)) {
        if (cache.Count() != 0) std::abort();
        return;
    }
    const std::string saved = cache.SaveToBytes();
    kx::TPropertiesValues back;
    if (!back.LoadFromBytes(saved, format) || back.SaveToBytes() != saved) std::abort();
}

}  // namespace

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size == 0) return 0;
    const std::string_view bytes(reinterpret_cast<const char*>(data) + 1, size - 1);
    switch (data[0] % 3) {
        case 0: CodeLists(bytes); break;
        case 1: PropertyValues(bytes, 1); break;
        default: PropertyValues(bytes, 2); break;
    }
    return 0;
}
