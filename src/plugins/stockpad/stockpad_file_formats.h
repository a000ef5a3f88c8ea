#pragma once
// The plug-in's file-format table descriptions, in its language. The table
// itself is constant; the plug-in keeps its own descriptions, which start as
// the table's and follow each language change.
#include <array>
#include <string>

#include "common/files/file_formats.h"

namespace kx {

// The descriptions by table index.
std::array<std::string, kFileFormatCount>& StockpadFileFormatTexts();
// Adds the installation's "Langs/FileFormats." + language id to the current
// language (nothing when it is missing), then takes the descriptions it has.
void LoadFileFormatTexts();

}  // namespace kx
