#include "common/files/registry_store.h"

#include <algorithm>
#include <optional>

#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/text/whole_number.h"

namespace kx {

namespace {

constexpr std::string_view kTextTag = "s:";
constexpr std::string_view kNumberTag = "d:";

// %XX for '%', control characters, the given reserved characters (anywhere,
// or at the start only), and blanks at either end (the INI form drops those).
std::string Escape(std::string_view text, std::string_view reserved, std::string_view leadingReserved = "") {
    static const char* hex = "0123456789ABCDEF";
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        const unsigned char c = static_cast<unsigned char>(text[i]);
        const bool edgeBlank = (c == ' ' || c == '\t') && (i == 0 || i + 1 == text.size());
        const bool leading = i == 0 && leadingReserved.find(static_cast<char>(c)) != std::string_view::npos;
        if (c == '%' || c < 0x20 || c == 0x7F || edgeBlank || leading ||
            reserved.find(static_cast<char>(c)) != std::string_view::npos) {
            out += '%';
            out += hex[c >> 4];
            out += hex[c & 15];
        } else {
            out += static_cast<char>(c);
        }
    }
    return out;
}

std::string Unescape(std::string_view text) {
    std::string out;
    for (size_t i = 0; i < text.size(); ++i) {
        if (text[i] == '%' && i + 2 < text.size() && HexDigitValue(text[i + 1]) >= 0 &&
            HexDigitValue(text[i + 2]) >= 0) {
            out += static_cast<char>(HexDigitValue(text[i + 1]) * 16 + HexDigitValue(text[i + 2]));
            i += 2;
        } else {
            out += text[i];
        }
    }
    return out;
}

// Value names; the unnamed default value of a key is stored as "@".
std::string EscapeName(std::string_view name) { return name.empty() ? "@" : Escape(name, "=", ";[@"); }

std::string UnescapeName(std::string_view stored) { return stored == "@" ? std::string() : Unescape(stored); }

// A key path without its one leading and trailing backslash; nothing for a
// path with an empty part ("a\\b").
std::optional<std::string> NormalKey(std::string_view key) {
    if (!key.empty() && key.front() == '\\') key.remove_prefix(1);
    if (!key.empty() && key.back() == '\\') key.remove_suffix(1);
    std::string path(key);
    if (path.find("\\\\") != std::string::npos || (!path.empty() && path.front() == '\\')) return std::nullopt;
    return path;
}

std::string EscapedSection(const std::string& path) { return Escape(path, "[]"); }

TIniDocument LoadRoot(TRegRoot root) { return TIniDocument::Load(RegistryFileName(root)); }

// The key paths of the store, unescaped.
std::vector<std::string> KeyPaths(const TIniDocument& doc) {
    std::vector<std::string> paths;
    for (const std::string& section : doc.ReadSections()) paths.push_back(Unescape(section));
    return paths;
}

bool IsBelow(const std::string& path, const std::string& key) {
    if (key.empty()) return true;
    return path.size() > key.size() && path[key.size()] == '\\' && SameTextAscii(path.substr(0, key.size()), key);
}

std::optional<std::string> ReadTagged(TRegRoot root, std::string_view key, std::string_view name,
                                      std::string_view tag) {
    try {
        auto path = NormalKey(key);
        if (!path || path->empty()) return std::nullopt;
        auto stored = LoadRoot(root).Find(EscapedSection(*path), EscapeName(name));
        if (!stored || stored->compare(0, tag.size(), tag) != 0) return std::nullopt;
        return Unescape(std::string_view(*stored).substr(tag.size()));
    } catch (const std::exception&) {
        return std::nullopt;
    }
}

bool WriteTagged(TRegRoot root, std::string_view key, std::string_view name, std::string_view tag,
                 std::string_view value) {
    try {
        auto path = NormalKey(key);
        if (!path || path->empty()) return false;
        const std::string file = RegistryFileName(root);
        if (file.empty()) return false;
        IniUpdate(
            file,
            [&](TIniDocument& doc) {
                doc.WriteString(EscapedSection(*path), EscapeName(name), std::string(tag) + Escape(value, ""));
            },
            root == TRegRoot::CurrentUser ? TFileAccess::Private : TFileAccess::Shared);
        return true;
    } catch (const std::exception&) {
        return false;
    }
}

}  // namespace

std::string RegistryFileName(TRegRoot root) {
    const std::string folder = GetUserDataFolder(root == TRegRoot::CurrentUser ? TSpecialFolder::AppData
                                                                               : TSpecialFolder::CommonAppData);
    return folder.empty() ? folder : folder + "Registry.ini";
}

bool IsWindowsNT() { return true; }

std::string RegReadStringEx(TRegRoot root, std::string_view key, std::string_view name, std::string_view def) {
    auto value = ReadTagged(root, key, name, kTextTag);
    return value ? *value : std::string(def);
}

int32_t RegReadIntegerEx(TRegRoot root, std::string_view key, std::string_view name, int32_t def) {
    auto value = ReadTagged(root, key, name, kNumberTag);
    return value ? WholeNumberOr(*value, def) : def;
}

bool RegWriteStringEx(TRegRoot root, std::string_view key, std::string_view name, std::string_view value) {
    return WriteTagged(root, key, name, kTextTag, value);
}

bool RegWriteIntegerEx(TRegRoot root, std::string_view key, std::string_view name, int32_t value) {
    return WriteTagged(root, key, name, kNumberTag, std::to_string(value));
}

bool RegDeleteValueEx(TRegRoot root, std::string_view key, std::string_view name) {
    try {
        auto path = NormalKey(key);
        const std::string file = RegistryFileName(root);
        if (!path || path->empty() || file.empty()) return false;
        bool deleted = false;
        IniUpdate(
            file, [&](TIniDocument& doc) { deleted = doc.DeleteKey(EscapedSection(*path), EscapeName(name)); },
            root == TRegRoot::CurrentUser ? TFileAccess::Private : TFileAccess::Shared);
        return deleted;
    } catch (const std::exception&) {
        return false;
    }
}

bool RegKeyExistsEx(TRegRoot root, std::string_view key) {
    try {
        auto path = NormalKey(key);
        if (!path) return false;
        if (path->empty()) return true;  // the root itself
        for (const std::string& p : KeyPaths(LoadRoot(root))) {
            if (SameTextAscii(p, *path) || IsBelow(p, *path)) return true;
        }
        return false;
    } catch (const std::exception&) {
        return false;
    }
}

void RegGetKeyNames(TRegRoot root, std::string_view key, std::vector<std::string>& list) {
    try {
        auto path = NormalKey(key);
        if (!path || !RegKeyExistsEx(root, *path)) return;
        std::vector<std::string> names;
        for (const std::string& p : KeyPaths(LoadRoot(root))) {
            if (!IsBelow(p, *path)) continue;
            std::string rest = path->empty() ? p : p.substr(path->size() + 1);
            std::string name = rest.substr(0, rest.find('\\'));
            bool seen = std::any_of(names.begin(), names.end(), [&](const std::string& n) { return SameTextAscii(n, name); });
            if (!seen) names.push_back(name);
        }
        std::sort(names.begin(), names.end(),
                  [](const std::string& a, const std::string& b) { return CompareTextAscii(a, b) < 0; });
        list.insert(list.end(), names.begin(), names.end());
    } catch (const std::exception&) {
    }
}

void RegGetValueNames(TRegRoot root, std::string_view key, std::vector<std::string>& list) {
    try {
        auto path = NormalKey(key);
        if (!path || path->empty() || !RegKeyExistsEx(root, *path)) return;
        for (const auto& [name, value] : LoadRoot(root).ReadSectionValues(EscapedSection(*path))) {
            list.push_back(UnescapeName(name));
        }
    } catch (const std::exception&) {
    }
}

std::string GetRegisteredOwner() {
    return RegReadStringEx(TRegRoot::LocalMachine, "Software\\Microsoft\\Windows NT\\CurrentVersion", "RegisteredOwner",
                           "");
}

std::string GetRegisteredOrganization() {
    return RegReadStringEx(TRegRoot::LocalMachine, "Software\\Microsoft\\Windows NT\\CurrentVersion",
                           "RegisteredOrganization", "");
}

}  // namespace kx
