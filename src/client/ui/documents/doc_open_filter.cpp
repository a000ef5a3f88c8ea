#include "client/ui/documents/doc_open_filter.h"
#include <array>
#include <bit>
#include <cstdint>
#include "common/files/file_formats.h"
#include "common/language/language_manager.h"

namespace kx {

namespace {
constexpr std::array<uint32_t, 7> kDocumentGroups{fk::Pdf,  fk::Word, fk::Excel,  fk::Rtf,
                                                  fk::Html, fk::Text, fk::Picture};
}  // namespace

std::string DocumentOpenFilter() {
    std::string filter = LangConst("FF_ALL_FILES", "*|*");
    for (const uint32_t mask : kDocumentGroups) {
        const std::string_view key = GetFileKindKey(std::countr_zero(mask));
        filter += "|" + LangConst(key, key) + "|" + GetFileFormatsFilter(mask, true, 0, true);
    }
    return filter;
}

int FilterIndexOf(std::string_view filter, std::string_view mask) {
    int pair = 0;
    size_t start = 0;
    while (start <= filter.size()) {
        const size_t bar = filter.find('|', start);
        if (bar == std::string_view::npos) break;
        size_t end = filter.find('|', bar + 1);
        if (end == std::string_view::npos) end = filter.size();
        ++pair;
        if (filter.substr(bar + 1, end - bar - 1).find(mask) != std::string_view::npos) return pair;
        start = end + 1;
    }
    return pair;
}

}  // namespace kx
