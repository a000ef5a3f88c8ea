/*
 * Builds the section names under which a time sheet is remembered and moves parameter values
 * between the parameter list and the desktop file's document. StoreTimeSheetParams and
 * RestoreTimeSheetParams mirror each other, so a change to the key names or to the text encoding
 * has to be made on both sides. The caller loads and saves the file; the functions here keep no
 * state.
 */
#include "client/ui/timesheet/timesheet_param_store.h"

#include "common/files/ini_file.h"
#include "common/text/str_utils.h"
#include "common/text/url_encoding.h"

namespace kx {

std::string TimeSheetLastUsedSection(std::string_view server, std::string_view alias, int solId) {
    // The prefix takes 19 characters, which leaves 50 for the server. The solution number is added
    // after both cuts and so is kept whole: "srv", "main" and 3 give
    // "Special.LastTSUsed.srv_main_3".
    std::string section = ("Special.LastTSUsed." + std::string(server)).substr(0, 69);
    section = (section + "_" + std::string(alias)).substr(0, 120);
    return section + "_" + std::to_string(solId);
}

std::string TimeSheetParamsSection(std::string_view location, std::string_view server, std::string_view alias,
                                   int solId) {
    return "Special.LastTSpRC.Params." + std::string(location) + "." + std::string(server) + "_" + std::string(alias) +
           "_" + std::to_string(solId);
}

std::string EncodeTimeSheetParamText(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const char c = text[i];
        // The "\r" of a pair is dropped and its "\n" writes the "/n"; otherwise one line break
        // would become two. A lone "\r" or "\n" also gives "/n", so decoding returns each of them
        // as "\r\n".
        if (c == '\r' && i + 1 < text.size() && text[i + 1] == '\n') continue;
        if (c == '\r' || c == '\n') {
            out += "/n";
        } else if (c == '/' && i + 1 < text.size() && (text[i + 1] == 'n' || text[i + 1] == '\\')) {
            out += "/\\";
        } else {
            out += c;
        }
    }
    return out;
}

std::string DecodeTimeSheetParamText(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const bool pair = text[i] == '/' && i + 1 < text.size();
        if (pair && text[i + 1] == 'n') {
            out += "\r\n";
            ++i;
        } else if (pair && text[i + 1] == '\\') {
            // The index skips the backslash, so the character after it is read as plain text: a
            // typed "/n" is stored as "/\n", and here gives "/" and then "n", not a line break.
            out += '/';
            ++i;
        } else {
            out += text[i];
        }
    }
    return out;
}

namespace {

bool IsSpecialTimeSheetParam(const TQueryParam& param) { return !param.Special.empty(); }

// The alias of a command: "%" escapes read as UTF-8 bytes.
std::string StartAliasText(const std::string& text) {
    const std::string trimmed = TrimWhiteSpace(text);
    return trimmed.find('%') == std::string::npos ? trimmed : URLDecode(trimmed);
}

void SetTimeSheetParamValue(TQueryParam& param, std::string value) {
    if (param.Type == qptText) value = DecodeTimeSheetParamText(value);
    try {
        SetQueryParamText(param, value);
    } catch (const std::exception&) {
        // A value the parameter does not take leaves the template's.
    }
}

}  // namespace

void RestoreTimeSheetParams(TQueryParamList& params, const StringList& startParams, const TIniDocument& ini,
                            std::string_view section) {
    for (TQueryParam& param : params) {
        const std::string aliasName = param.Name + "_Alias";
        if (IsSpecialTimeSheetParam(param)) {
            if (HasParam(startParams, param.Name)) {
                // Value and alias are both taken from the command, so a remembered alias is not
                // shown beside a new value. A list such as "4;7" is kept as "4,7".
                param.Value = ReplaceAll(ParamValue(startParams, param.Name), ";", ",");
                param.ValueAlias = StartAliasText(ParamValue(startParams, aliasName));
            } else {
                param.Value = ini.ReadString(section, param.Name, param.Value);
                param.ValueAlias = ini.ReadString(section, aliasName, param.ValueAlias);
            }
        } else if (HasParam(startParams, param.Name)) {
            SetTimeSheetParamValue(param, TrimWhiteSpace(ParamValue(startParams, param.Name)));
        } else if (const auto stored = ini.Find(section, param.Name)) {
            SetTimeSheetParamValue(param, *stored);
        }
    }
}

void StoreTimeSheetParams(TIniDocument& ini, std::string_view section, const TQueryParamList& params) {
    // Clears out the keys of parameters the template no longer has.
    ini.EraseSection(section);
    for (const TQueryParam& param : params) {
        if (IsSpecialTimeSheetParam(param)) {
            ini.WriteString(section, param.Name, param.Value);
            ini.WriteString(section, param.Name + "_Alias", param.ValueAlias);
        } else {
            ini.WriteString(section, param.Name,
                            param.Type == qptText ? EncodeTimeSheetParamText(param.Value) : param.Value);
        }
    }
}

}  // namespace kx
