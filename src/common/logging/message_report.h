#pragma once
// The texts behind the message and information dialogs: message texts with
// their escapes, the report that the dialogs save, mail and copy, and the
// mail link that carries it.
#include <cstddef>
#include <string>
#include <string_view>

namespace kx {

// "&#13;&#10;" and a backslash followed by "n" become line breaks, "&#9;" a
// tab; CR LF becomes LF (the line end of the text on this system).
std::string PrepareMessageText(std::string_view text);

// "Zpráva ze <now>, <product> <file version>, <file date>" of the running
// program.
std::string MessageReportHeader();
// header, 60 minus signs, the text; with a non-empty detail: an empty line,
// 60 minus signs, an empty line and the detail. Lines end with LF.
std::string BuildMessageReport(std::string_view header, std::string_view text, std::string_view detail);

// Every byte except A-Z, a-z, 0-9 and "-_.~" as %XX.
std::string PercentEncode(std::string_view text);
// The longest mail link a desktop mail handler is handed; longer bodies are
// cut (at a character boundary, never inside an escape) and end in "...".
inline constexpr size_t kMailLinkMax = 2000;
// "mailto:?subject=" + encoded subject + "&body=" + encoded body.
std::string BuildMailLink(std::string_view subject, std::string_view body, size_t maxLength = kMailLinkMax);
// Whether a message dialog offers mailing: message and details together
// shorter than 1748 characters.
bool MailLinkEnabled(std::string_view text, std::string_view detail);

}  // namespace kx
