#include "client/core/plugins/script_cache_kinds.h"

#include <array>

#include "common/logging/errors.h"
#include "common/text/code_pages.h"
#include "common/text/text_case.h"

namespace kx {
namespace {

struct TKindInfo {
    const char* extension;
    const char* language;
    const char* commentMark;
};

constexpr std::array<TKindInfo, 4> kScriptKinds{{
    {"", "SimpleScript", "// "},
    {".pas", "PascalScript", "// "},
    {".js", "JavaScript", "// "},
    {".vbs", "VBScript", "' "},
}};

const TKindInfo& Info(TScriptKind kind) { return kScriptKinds[kind < kScriptKinds.size() ? kind : 0]; }

// The extension of the last name part, with its point; empty without one.
std::string_view ExtensionOf(std::string_view fileName) {
    const size_t slash = fileName.find_last_of("/\\");
    const size_t dot = fileName.rfind('.');
    if (dot == std::string_view::npos || (slash != std::string_view::npos && dot < slash)) return {};
    return fileName.substr(dot);
}

constexpr std::string_view kCrLf = "\r\n";

void AppendLines(std::string& out, std::initializer_list<std::string_view> lines) {
    for (std::string_view line : lines) out.append(line).append(kCrLf);
}

}  // namespace

TScriptKind ScriptKindFromExtension(std::string_view fileName) {
    const std::string ext = AsciiLowerCase(ExtensionOf(fileName));
    for (size_t k = 1; k < kScriptKinds.size(); ++k) {
        if (ext == kScriptKinds[k].extension) return static_cast<TScriptKind>(k);
    }
    return 0;
}

TScriptKind ScriptKindFromLanguage(std::string_view language) {
    for (size_t k = 1; k < kScriptKinds.size(); ++k) {
        if (SameTextAscii(language, kScriptKinds[k].language)) return static_cast<TScriptKind>(k);
    }
    return 0;
}

std::string ScriptLanguageName(TScriptKind kind) { return Info(kind).language; }

std::string ScriptKindExtension(TScriptKind kind) { return Info(kind).extension; }

bool SplitLanguagePrefix(std::string& text, TScriptKind& kind) {
    const size_t colon = text.find(':');
    // Positions counted from 1, as the stored form was written.
    if (colon == std::string::npos || colon + 1 < 2 || colon + 1 > 13) return false;
    const TScriptKind found = ScriptKindFromLanguage(std::string_view(text).substr(0, colon));
    if (found == 0) return false;
    kind = found;
    text.erase(0, colon + 1);
    return true;
}

std::string NewScriptText(TScriptKind kind, std::string_view langId, std::string_view name,
                          std::string_view cathegory) {
    const std::string p = Info(kind).commentMark;
    std::string out;
    AppendLines(out, {p + "Name=" + std::string(name.empty() ? "?" : name), p + "SOL_ID=",
                      p + "Cathegory=" + std::string(cathegory), p + "Description=",
                      p + "LangID=" + std::string(langId), p + "Version=", p, ""});
    if (kind == 1) {
        AppendLines(out, {"// Main", "procedure Main;", "begin", "", "end;", "", "begin", "  Main;", "end."});
    } else if (kind == 3) {
        AppendLines(out, {"' Main", "Sub Main", "", "End Sub"});
    } else {
        AppendLines(out, {"// Main", "function Main()", "{", "", "}"});
    }
    return out;
}

std::string SafeScriptFileName(std::string_view name) {
    constexpr std::string_view kRemoved = "\\/:*?\"<>|;,";
    std::string out;
    size_t pos = 0;
    while (pos < name.size()) {
        const size_t start = pos;
        char32_t cp = U'?';
        try {
            cp = DecodeUtf8(name, pos);
        } catch (const EConvertError&) {
            pos = start + 1;  // a broken byte counts as one character
        }
        if (cp < 0x80 && kRemoved.find(static_cast<char>(cp)) != std::string_view::npos) continue;
        const bool alnum = (cp >= U'0' && cp <= U'9') || (cp >= U'a' && cp <= U'z') || (cp >= U'A' && cp <= U'Z');
        out += alnum ? static_cast<char>(cp) : '_';
    }
    return out;
}

}  // namespace kx
