#pragma once
// The program's language files (data/lang/*.xml) copied into a test's own
// Langs folder, as the install step puts them beside the programs.
#include <filesystem>

namespace kx::test {

void CopyLanguageFiles(const std::filesystem::path& langs);

}  // namespace kx::test
