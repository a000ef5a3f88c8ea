#pragma once
// Compiled help files (.chm), read with chmlib. The pages of one folder of a
// help file are written out as plain files, so that a browser shows them
// with their pictures and style sheets.
#include <filesystem>
#include <string>
#include <string_view>

namespace kx {

// Writes every file under folder (a path inside the archive ending in "/",
// such as "/KARTEX/CZ/") below target, keeping the paths below folder. A
// path that would leave target is skipped. False, with the reason in error,
// when the archive cannot be opened or a file cannot be written.
bool ExtractChmFolder(const std::string& chmFile, std::string_view folder, const std::filesystem::path& target,
                      std::string& error);

// Reads the file at path inside the archive ("/KARTEX/CZ/KxHome.htm"; case
// ignored). False, with the reason in error, when the archive cannot be
// opened or holds no such file.
bool ReadChmFile(const std::string& chmFile, const std::string& path, std::string& content, std::string& error);

}  // namespace kx
