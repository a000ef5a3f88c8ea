#pragma once
// A stored rich text value into a document: RTF when it begins with
// "{\rtf", else plain text (UTF-8 after a byte-order mark, else
// windows-1250).
#include <string>
#include <string_view>

#include "common/ui/richtext/rtf_read_result.h"

class QTextDocument;

namespace kx {

bool IsRtf(std::string_view bytes);
TRtfReadResult LoadRichText(std::string_view bytes, QTextDocument& document);
// The text a person reads, UTF-8, paragraphs on lines of their own.
std::string RichTextToPlain(std::string_view bytes);
std::string DocumentToPlain(const QTextDocument& document);

}  // namespace kx
