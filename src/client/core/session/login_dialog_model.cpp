/*
 * Turns stored connection data and server messages into the texts the login dialogs show, and the
 * SOCKS choice into its stored form. The functions share no state and do not call each other;
 * LoginCaptionLine takes a connection name such as LoginConnectionName builds.
 */
#include "client/core/session/login_dialog_model.h"

#include "client/core/connections/connection_rec.h"
#include "common/text/format_text.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"

namespace kx {

int SecureGroupOfRole(std::string_view role) { return SecureGroupFromStr(role); }

std::string LoginConnectionName(const TConnectionRec& rec, std::string_view localName) {
    // Case does not matter: "LOCALHOST" with localName "PC1" and alias "main" gives "PC1\main".
    const std::string server =
        SameTextAscii(rec.Server.str(), "localhost") ? std::string(localName) : rec.Server.str();
    return rec.Alias.empty() ? rec.DatabaseName.str() : server + "\\" + rec.Alias.str();
}

std::string LoginCaptionLine(std::string_view caption, std::string_view message, std::string_view connectionName) {
    if (!caption.empty()) {
        if (caption.find("%s") == std::string_view::npos) return std::string(caption);
        try {
            return FormatText(caption, {std::string(connectionName)});
        } catch (const std::exception&) {
            // A caption that FormatText rejects is shown unformatted, so it cannot stop the login
            // dialog.
            return std::string(caption);
        }
    }
    if (!message.empty()) return LangConst("STR_LOGIN_ERROR", "Chyba přihlášení k databázi");
    return LangFormat("STR_LOGIN", {std::string(connectionName)}, "Přihlášení k %s");
}

std::string LoginMessageText(std::string_view message) {
    std::string out;
    for (size_t i = 0; i < message.size(); ++i) {
        // A lone backslash at the end has no partner and is copied as it is.
        if (message[i] == '\\' && i + 1 < message.size() && message[i + 1] == 'n') {
            out += "\r\n";
            ++i;
        } else {
            out += message[i];
        }
    }
    return out;
}

std::string SocksLevelFromDialog(bool socks5, bool authenticate) {
    if (socks5) return "5";
    return authenticate ? "4A" : "4";
}

}  // namespace kx
