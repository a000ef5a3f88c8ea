/*
 * Keeps the plug-in's own file-format descriptions, copied from the constant table on first use
 * and then overwritten in place for the current language.
 */
#include "plugins/stockpad/stockpad_file_formats.h"

#include "common/language/file_format_texts.h"
#include "common/language/language_manager.h"
#include "plugins/support/plugin_language.h"

namespace kx {

std::array<std::string, kFileFormatCount>& StockpadFileFormatTexts() {
    static std::array<std::string, kFileFormatCount> texts = [] {
        std::array<std::string, kFileFormatCount> builtIn;
        for (int i = 0; i < kFileFormatCount; ++i) builtIn[static_cast<size_t>(i)] = FileFormatInfo(i).Description;
        return builtIn;
    }();
    return texts;
}

void LoadFileFormatTexts() {
    TLanguageManager& manager = LanguageManager();
    // The file is added to the language now selected, so select first; translating before loading
    // would miss its texts.
    manager.LoadExtraFile(GetHostRootFolder() + "Langs/FileFormats." + manager.GetLangID());
    TranslateFileFormatDescriptions(manager, StockpadFileFormatTexts());
}

}  // namespace kx
