#pragma once
// The text of a Word document in the Office Open XML form (docx): the runs
// of word/document.xml in order, a line (CR LF) per paragraph and break, a
// tab per tab. Shared by the server's text extraction and the client's
// document frames.
#include <string>
#include <string_view>

namespace kx {

// UTF-8 text; false with the reason when the bytes are no docx document.
bool DocxToText(std::string_view bytes, std::string& text, std::string& error);

}  // namespace kx
