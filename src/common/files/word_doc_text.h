#pragma once
// The text of a Word 97-2003 document (doc) through antiword, a program of
// the system: UTF-8, without line wrapping. Shared by the server's text
// extraction and the client's document frames.
#include <string>

namespace kx {

// antiword writes into outFile (created for the owner only, removed after).
// False with antiword's message, or the reason it could not run.
bool WordDocToText(const std::string& fileName, const std::string& outFile, std::string& text, std::string& error);

}  // namespace kx
