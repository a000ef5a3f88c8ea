#pragma once
// File helpers of the language manager beyond file_utils.h. Windows rules
// apply to language file names: names compare without regard to ASCII case
// ("CZECH.XML" is "czech.xml").
#include <cstdint>
#include <exception>
#include <string>
#include <string_view>
#include <vector>

namespace kx::lang_detail {

// Full paths of the regular files of folder matching mask, sorted ignoring
// case. A missing folder gives none.
std::vector<std::string> ListFiles(const std::string& folder, std::string_view mask);
void SortIgnoringCase(std::vector<std::string>& list);
// folder + name when it exists, else the first entry of folder whose name
// equals name ignoring case, else folder + name.
std::string ResolveIgnoringCase(const std::string& folder, std::string_view name);
// A regular file (not a folder) exists at path; no wildcards.
bool FileExists(const std::string& path);
// At most maxBytes from the start of the file; raises EFileError.
std::string ReadFilePrefix(const std::string& path, size_t maxBytes);
std::string WithSlash(std::string_view folder);
std::string FileNameOf(std::string_view path);
// "ClassName message" of an exception, for the error texts.
std::string ExceptionText(const std::exception& e);

}  // namespace kx::lang_detail
