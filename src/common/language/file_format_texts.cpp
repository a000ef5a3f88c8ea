#include "common/language/file_format_texts.h"

#include "common/text/text_case.h"

namespace kx {

void TranslateFileFormatDescriptions(TLanguageManager& manager,
                                     std::span<std::string, kFileFormatCount> descriptions) {
    for (int i = 1; i < kFileFormatCount; ++i) {
        auto text = manager.FindConst("FF_DESC_" + AsciiUpperCase(FileFormatInfo(i).Ext));
        if (text && !text->empty()) descriptions[static_cast<size_t>(i)] = std::move(*text);
    }
}

}  // namespace kx
