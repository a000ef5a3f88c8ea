#pragma once
// Reads one named section of an ELF file (program or shared library) from
// the file itself, without loading it: the section header table and its name
// table are parsed with every offset and size checked against the file.
#include <cstddef>
#include <string>
#include <string_view>

namespace kx {

// The bytes of the first section called name. False (with the reason in
// error when given) for files that are not ELF, are damaged, lack the
// section, or hold a section larger than maxSize.
bool ReadElfSection(const std::string& fileName, std::string_view name, std::string& bytes,
                    std::string* error = nullptr, size_t maxSize = 1 << 20);

}  // namespace kx
