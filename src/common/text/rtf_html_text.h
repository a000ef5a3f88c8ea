#pragma once
// The readable text of stored RTF and HTML values, and plain text escaped
// for HTML. Results are UTF-8. RTF escapes are bytes in the code page of
// their font (\fcharset of the font table; windows-1250 when the font has
// none); \uN characters are taken as they are.
#include <iosfwd>
#include <string>
#include <string_view>

namespace kx {

// The text of an RTF document; a text that is not RTF ("{\rtf" at its
// start) is returned as it is. Malformed input ends the text early; an
// escape "\'" without two hexadecimal digits is skipped. asHtml: through
// TextToHtml.
std::string RtfToText(std::string_view text, bool asHtml);

// Line breaks as "<BR>", runs of blanks and tabs as "&nbsp;", the HTML
// special characters and a few symbols as entities.
std::string TextToHtml(std::string_view text);

// The text of an HTML document: tags dropped (BR, P, BLOCKQUOTE and LI as
// line breaks), TITLE, STYLE and SCRIPT contents dropped, white space
// collapsed, the common entities replaced, the ends trimmed. Bytes that
// begin with FF FE are UTF-16LE; otherwise UTF-8, or windows-1250 when
// they are not valid UTF-8.
std::string HtmlToText(std::string_view html, bool asHtml);
std::string HtmlStreamToText(std::istream& stream, bool asHtml);

}  // namespace kx
