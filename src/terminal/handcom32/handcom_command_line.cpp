/*
 * Sorts the words of the command line into a start number, a restore letter, a settings file and
 * an action file by their form alone. When two words have the same form, the later one wins.
 */
#include "terminal/handcom32/handcom_command_line.h"

namespace kx::handcom {

namespace {

// The leading decimal number of a token, read as far as it goes; -1 for none.
long LeadingNumber(std::string_view token) {
    long n = 0;
    size_t i = 0;
    for (; i < token.size() && token[i] >= '0' && token[i] <= '9'; ++i) {
        n = n * 10 + (token[i] - '0');
        // The cap prevents overflow on long digit runs and still lies above 9999, so such a token
        // is not taken for an identity.
        if (n > 99999) n = 99999;
    }
    return i == 0 ? -1 : n;
}

}  // namespace

std::string DecodeBlanks(std::string_view path) {
    std::string out;
    for (size_t i = 0; i < path.size(); ++i) {
        // "a__b_c" becomes "a_b c".
        if (path[i] != '_') out.push_back(path[i]);
        else if (i + 1 < path.size() && path[i + 1] == '_') {
            out.push_back('_');
            ++i;
        } else out.push_back(' ');
    }
    return out;
}

THandcomCommandLine ParseCommandLine(std::string_view line) {
    THandcomCommandLine cmd;
    size_t from = 0;
    while (from < line.size()) {
        size_t blank = line.find(' ', from);
        std::string_view token = line.substr(from, blank == std::string_view::npos ? line.npos : blank - from);
        if (token.empty()) break;
        long number = LeadingNumber(token);
        // Only the leading digits count: "12abc" starts action 12, while "10000" is out of range
        // and becomes the action file.
        if (number >= 1 && number <= 9999) cmd.DirectStart = int32_t(number);
        else if (token.size() == 1) {
            if (token == "r" || token == "m") cmd.Restore = token[0];
        } else if (token[0] == '#') cmd.SettingsFile = DecodeBlanks(token.substr(1));
        else cmd.ActionFile = DecodeBlanks(token);
        if (blank == std::string_view::npos) break;
        from = blank + 1;
    }
    return cmd;
}

}  // namespace kx::handcom
