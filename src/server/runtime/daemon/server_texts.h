#pragma once
// The server's own texts, looked up in the language files by identifier;
// the default is the text of the default language.
#include <span>
#include <string>
#include <string_view>

#include "common/text/format_text.h"

namespace kx {

struct TServerText {
    std::string_view Id;
    std::string_view Default;
};

namespace srv_text {
inline constexpr TServerText ServerStarted{"STR_SERVERSTARTED", "Server spuštěn"};
inline constexpr TServerText ServerShutdown{"STR_SERVERSHUTDOWN", "Ukončení serveru"};
inline constexpr TServerText ServerException{"STR_SERVEREXCEPTION", "Chyba serveru: "};
inline constexpr TServerText ClientException{"STR_CLIENTEXCEPTION", "Chyba klienta: "};
inline constexpr TServerText LoginRequest{"STR_LOGINREQUEST", "Nejprve je nutné se přihlásit."};
inline constexpr TServerText ConnectionDuration{"STR_CONNECTIONDURATION", "doba připojení"};
inline constexpr TServerText Yes{"STR_YES", "Ano"};
inline constexpr TServerText No{"STR_NO", "Ne"};
inline constexpr TServerText LineTooLong{"STR_LINETOOLONG", "Příkazový řádek je příliš dlouhý (nejvýše %d bajtů)."};
inline constexpr TServerText StreamTooLarge{"STR_STREAMTOOLARGE",
                                            "Datový proud je příliš velký: %d bajtů (nejvýše %d bajtů)."};
}  // namespace srv_text

// The text of the current language. The language manager notes the
// identifiers it lacks as it is asked; the server asks from many threads,
// so its lookups go through one lock here.
std::string ServerText(const TServerText& text);
// The text used as a format with the arguments.
std::string ServerFormat(const TServerText& text, std::span<const FormatArg> args);

// The "Yes" and "No" texts with which Boolean values are rendered (filter
// results, reports): "Ano" and "Ne" until the daemon starts and takes the
// language's texts.
const std::string& BooleanYesText();
const std::string& BooleanNoText();
void SetBooleanTexts(std::string yes, std::string no);

}  // namespace kx
