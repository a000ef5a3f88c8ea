#pragma once
// DBF sources of the universal import: row 0 the field names, one row per
// record; text fields read in the chosen code page whatever the header
// says; memo and other binary fields are blob columns.
#include <filesystem>

#include "client/core/import/import_table.h"

namespace kx {

// codePage: a number of the code-page list (0 ANSI, 1 OEM, 2 MAC, ...).
// Raises EDbfError when the table cannot be read.
TImportSourceTable ReadImportDbf(const std::filesystem::path& file, unsigned codePage);

}  // namespace kx
