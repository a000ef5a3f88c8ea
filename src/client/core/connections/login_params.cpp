/*
 * Builds the texts sent for login and checkVersions, and the masked copies of login lines that may
 * be shown. A login collects its items in BuildLoginParams, and BuildCommandLine puts the
 * requester id and command in front. LoginLineFault looks at the same values for characters that
 * would break the line, falling back to the alias just as BuildLoginParams does. MaskCommandLine
 * finds the parameter part of a finished line and leaves the item work to MaskLoginParams. The
 * functions share no state.
 */
#include "client/core/connections/login_params.h"

#include <utility>

#include "client/core/connections/connection_defs.h"
#include "client/core/connections/connection_rec.h"
#include "common/text/param_list.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/text/utf8_iter.h"

namespace kx {
namespace {

// Control characters count as blank, and so does an empty text.
bool IsBlank(std::string_view text) {
    for (char c : text)
        if (static_cast<unsigned char>(c) > ' ') return false;
    return true;
}

// The limit counts characters while resize needs bytes; the prefix length is converted first so
// that a multi-byte character is not split.
std::string CutChars(std::string text, size_t chars) {
    text.resize(Utf8PrefixBytes(text, chars));
    return text;
}

// Blanks are kept because the values go between quotes: 1.2,"x y" becomes 1.2x y.
std::string ItemValue(std::string_view text) {
    std::string out;
    for (char c : text)
        if (c != '"' && c != ',' && static_cast<unsigned char>(c) >= ' ') out += c;
    return out;
}

}  // namespace

std::string BuildLoginParams(const TConnectionRec& rec, std::string_view user, std::string_view scrambledPassword,
                             std::string_view role) {
    StringList items;
    // "database=" takes 9 of the 59 characters, which leaves 50 for the alias; below, "charset="
    // takes 8 of 58 and leaves 50 as well.
    if (!rec.DatabaseName.empty())
        items.push_back("database=" + rec.DatabaseName.str());
    else
        items.push_back(CutChars("database=" + rec.Alias.str(), 59));
    items.push_back("username=" + std::string(user));
    items.push_back("password=" + std::string(scrambledPassword));
    if (rec.Platform != 0) items.push_back("platform=" + std::string(PlatformName(rec.Platform)));
    if (!IsBlank(role)) items.push_back("role=" + std::string(role));
    if (!IsBlank(rec.Charset.str())) items.push_back(CutChars("charset=" + rec.Charset.str(), 58));
    if (rec.IsCommon) items.push_back("iscommon=1");
    items.push_back("logParams=1");
    items.push_back("UFD=3");
    return JoinCommaQuoted(items);
}

std::string BuildCheckVersionsParams(std::string_view lastCheck, std::string_view fileVersion,
                                     std::string_view fileDate) {
    return "\"sml_lu=" + ItemValue(lastCheck) + "\",cli_ver=\"" + ItemValue(TrimControlsView(fileVersion)) +
           "\",cli_dt=\"" + ItemValue(fileDate) + "\"";
}

std::string MaskLoginParams(std::string_view params) {
    StringList items = ParseParamsText(params);
    bool masked = false;
    for (std::string& item : items) {
        const size_t eq = item.find('=');
        if (eq != std::string::npos &&
            SameTextAscii(TrimControlsView(std::string_view(item).substr(0, eq)), "password")) {
            // The item's name is kept as written and everything after its first "=" is replaced,
            // so a value that itself holds "=" is masked whole.
            item = item.substr(0, eq + 1) + std::string(kPasswordMask);
            masked = true;
        }
    }
    // Without a password item the text is shown as it is; with one, the
    // re-joined items (quoted as needed) never hold the value.
    return masked ? JoinCommaQuoted(items) : std::string(params);
}

std::string MaskCommandLine(std::string_view command, std::string_view line) {
    if (!SameTextAscii(command, "login")) return std::string(line);
    // The line is [id ]login[ params]: mask what follows the command.
    const size_t at = AsciiLowerCase(line).find("login");
    if (at == std::string::npos) return std::string(line);
    // For "12 login a=b" the command is found at 3 and paramsStart is 8; the copy keeps 9
    // characters, up to and including the blank, and masks the rest. A line that ends with the
    // command has nothing to mask.
    const size_t paramsStart = at + 5;
    if (paramsStart >= line.size()) return std::string(line);
    return std::string(line.substr(0, paramsStart + 1)) + MaskLoginParams(line.substr(paramsStart + 1));
}

std::string BuildCommandLine(std::string_view requesterId, std::string_view command, std::string_view params) {
    std::string line;
    if (!requesterId.empty()) {
        line += requesterId;
        line += ' ';
    }
    line += command;
    if (!params.empty()) {
        line += ' ';
        line += params;
    }
    return line;
}

bool IsSafeLinePart(std::string_view text, bool allowBlanks) {
    for (char ch : text) {
        const auto c = static_cast<unsigned char>(ch);
        // These three are refused even where blanks are allowed; without allowBlanks every other
        // control character and the blank are refused too.
        if (c == '\r' || c == '\n' || c == 0) return false;
        if (!allowBlanks && c <= ' ') return false;
    }
    return true;
}

std::string LoginLineFault(const TConnectionRec& rec, std::string_view user, std::string_view role) {
    const std::pair<std::string_view, std::string> values[] = {
        {"database name", rec.DatabaseName.empty() ? rec.Alias.str() : rec.DatabaseName.str()},
        {"user name", std::string(user)},
        {"role", std::string(role)},
        {"character set", rec.Charset.str()},
    };
    for (const auto& [name, value] : values)
        if (!IsSafeLinePart(value, true))
            return "The login was not sent: the " + std::string(name) + " holds a line break.";
    return {};
}

}  // namespace kx
