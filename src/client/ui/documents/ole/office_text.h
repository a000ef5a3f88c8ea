#pragma once
// Word and Excel documents as the text a person reads, for the read-only
// document frame: docx by our reader, doc by antiword, xls and xlsx sheet by
// sheet (cells of a row joined by tabs).
#include <string>

namespace kx {

// False with the reason when the file is no such document.
bool WordFileToText(const std::string& fileName, std::string& text, std::string& error);
bool ExcelFileToText(const std::string& fileName, std::string& text, std::string& error);

}  // namespace kx
