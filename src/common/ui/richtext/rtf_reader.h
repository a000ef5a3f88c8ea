#pragma once
// Stored RTF (the Rich Edit form and the Word form) into a Qt text
// document: fonts and code pages, character and paragraph formats, lists,
// links, pictures; objects and metafiles as items that keep their RTF.
#include <string_view>

#include "common/ui/richtext/rtf_read_result.h"

class QTextDocument;

namespace kx {

// The document is cleared first. Never trusts a length or a depth the text
// gives; a document cut short loads as far as it goes, with a warning.
TRtfReadResult ReadRtf(std::string_view bytes, QTextDocument& document);

}  // namespace kx
