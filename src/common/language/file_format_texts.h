#pragma once
// The descriptions of the file-format table in the current language: the
// texts "FF_DESC_" + the upper-cased extension (the installation's
// FileFormats.<language id> holds them).
#include <span>
#include <string>

#include "common/files/file_formats.h"
#include "common/language/language_manager.h"

namespace kx {

// Replaces descriptions[i] of every row from 1 by its text; a row without a
// text, or with an empty one, keeps the description it has.
void TranslateFileFormatDescriptions(TLanguageManager& manager,
                                     std::span<std::string, kFileFormatCount> descriptions);

}  // namespace kx
