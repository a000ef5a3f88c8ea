#include "common/files/ini_file.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/text/code_pages.h"

namespace kx {

namespace {

constexpr std::string_view kBom = "\xEF\xBB\xBF";

// Blanks and tabs around names and values do not count.
std::string_view TrimIniBlanks(std::string_view s) { return TrimCharsView(s, " \t"); }

// The name of a "[Section]" line, or nothing for other lines.
std::optional<std::string_view> SectionOf(std::string_view line) {
    std::string_view t = TrimIniBlanks(line);
    if (t.empty() || t[0] != '[') return std::nullopt;
    t.remove_prefix(1);
    size_t close = t.find(']');
    return TrimIniBlanks(close == std::string_view::npos ? t : t.substr(0, close));
}

// The key and value of a "key=value" line, or nothing for other lines.
std::optional<std::pair<std::string_view, std::string_view>> EntryOf(std::string_view line) {
    std::string_view t = TrimIniBlanks(line);
    if (t.empty() || t[0] == ';' || t[0] == '[') return std::nullopt;
    size_t eq = t.find('=');
    if (eq == std::string_view::npos) return std::nullopt;
    std::string_view key = TrimIniBlanks(t.substr(0, eq));
    if (key.empty()) return std::nullopt;
    return std::make_pair(key, TrimIniBlanks(t.substr(eq + 1)));
}

// A value holding a NUL byte could never be written back: it reads as empty,
// so the next save of the key writes a clean file.
std::string_view StoredValue(std::string_view value) {
    return value.find('\0') == std::string_view::npos ? value : std::string_view();
}

bool HasLineBreak(std::string_view s) { return s.find_first_of(std::string_view("\r\n\0", 3)) != std::string_view::npos; }

void CheckSection(std::string_view section) {
    if (TrimIniBlanks(section).empty() || HasLineBreak(section) || section.find(']') != std::string_view::npos ||
        !IsValidUtf8(section)) {
        throw EIniError("Invalid INI section name \"" + std::string(section) + "\"");
    }
}

void CheckIdent(std::string_view ident) {
    std::string_view t = TrimIniBlanks(ident);
    if (t.empty() || HasLineBreak(ident) || ident.find('=') != std::string_view::npos || t[0] == ';' ||
        t[0] == '[' || !IsValidUtf8(ident)) {
        throw EIniError("Invalid INI key name \"" + std::string(ident) + "\"");
    }
}

void CheckValue(std::string_view ident, std::string_view value) {
    if (HasLineBreak(value) || !IsValidUtf8(value)) {
        throw EIniError("Invalid INI value for key \"" + std::string(ident) + "\": line breaks or broken UTF-8");
    }
}

bool ParseIniInteger(std::string_view text, int32_t& value) {
    std::string_view t = TrimIniBlanks(text);
    bool negative = false;
    if (!t.empty() && (t[0] == '-' || t[0] == '+')) {
        negative = t[0] == '-';
        t.remove_prefix(1);
    }
    int base = 10;
    if (t.size() > 2 && t[0] == '0' && (t[1] == 'x' || t[1] == 'X')) {
        base = 16;
        t.remove_prefix(2);
    } else if (t.size() > 1 && t[0] == '$') {
        base = 16;
        t.remove_prefix(1);
    }
    if (t.empty()) return false;
    uint64_t n = 0;
    for (char c : t) {
        int digit;
        if (c >= '0' && c <= '9') digit = c - '0';
        else if (base == 16 && c >= 'a' && c <= 'f') digit = c - 'a' + 10;
        else if (base == 16 && c >= 'A' && c <= 'F') digit = c - 'A' + 10;
        else return false;
        n = n * base + digit;
        if (n > 0xFFFFFFFFull) return false;
    }
    if (base == 10) {
        if (n > (negative ? 2147483648ull : 2147483647ull)) return false;
        value = static_cast<int32_t>(negative ? -static_cast<int64_t>(n) : static_cast<int64_t>(n));
    } else {
        // Hexadecimal covers all 32 bits, as the Windows reader takes it.
        uint32_t bits = static_cast<uint32_t>(n);
        value = static_cast<int32_t>(negative ? 0u - bits : bits);
    }
    return true;
}

}  // namespace

TIniDocument TIniDocument::FromText(std::string_view bytes) {
    TIniDocument doc;
    if (bytes.substr(0, kBom.size()) == kBom) {
        doc.bom_ = true;
        bytes.remove_prefix(kBom.size());
    }
    std::string text;
    if (IsValidUtf8(bytes)) {
        text.assign(bytes);
    } else {
        doc.cp1250_ = true;
        text = Cp1250ToUtf8(bytes);
    }
    size_t firstBreak = text.find('\n');
    doc.crlf_ = firstBreak != std::string::npos && firstBreak > 0 && text[firstBreak - 1] == '\r';
    size_t pos = 0;
    while (pos < text.size()) {
        size_t nl = text.find('\n', pos);
        std::string line = text.substr(pos, nl == std::string::npos ? std::string::npos : nl - pos);
        if (!line.empty() && line.back() == '\r') line.pop_back();
        doc.lines_.push_back(std::move(line));
        if (nl == std::string::npos) break;
        pos = nl + 1;
    }
    return doc;
}

TIniDocument TIniDocument::Load(const std::string& fileName) {
    int fd = ::open(fileName.c_str(), O_RDONLY | O_CLOEXEC);
    if (fd < 0) {
        if (errno == ENOENT) return {};
        throw EIniError("Cannot read " + fileName + ": " + std::strerror(errno));
    }
    std::string bytes;
    char buf[65536];
    for (;;) {
        ssize_t n = ::read(fd, buf, sizeof buf);
        if (n == 0) break;
        if (n < 0) {
            if (errno == EINTR) continue;
            int err = errno;
            ::close(fd);
            throw EIniError("Cannot read " + fileName + ": " + std::strerror(err));
        }
        bytes.append(buf, static_cast<size_t>(n));
    }
    ::close(fd);
    return FromText(bytes);
}

std::string TIniDocument::ToText() const {
    std::string text;
    const char* eol = crlf_ ? "\r\n" : "\n";
    for (const std::string& line : lines_) {
        text += line;
        text += eol;
    }
    if (cp1250_) {
        std::string narrow = Utf8ToCp1250(text);
        if (Cp1250ToUtf8(narrow) == text) return narrow;
        // A text the code page cannot hold: the file becomes UTF-8 rather
        // than lose characters.
    }
    return bom_ ? std::string(kBom) + text : text;
}

void TIniDocument::Save(const std::string& fileName, TFileAccess access) const {
    try {
        WriteFileAtomic(fileName, ToText(), access);
    } catch (const EFileError& e) {
        throw EIniError(e.what());
    }
}

std::optional<TIniDocument::TLocation> TIniDocument::Locate(std::string_view section) const {
    const std::string_view name = TrimIniBlanks(section);
    for (size_t i = 0; i < lines_.size(); ++i) {
        auto s = SectionOf(lines_[i]);
        if (!s || !SameTextAscii(*s, name)) continue;
        TLocation where{i, i + 1, i + 1};
        while (where.end < lines_.size() && !SectionOf(lines_[where.end])) {
            if (EntryOf(lines_[where.end])) where.lastKey = where.end + 1;
            ++where.end;
        }
        return where;
    }
    return std::nullopt;
}

std::optional<size_t> TIniDocument::KeyLine(const TLocation& where, std::string_view ident) const {
    const std::string_view name = TrimIniBlanks(ident);
    for (size_t i = where.header + 1; i < where.end; ++i) {
        auto entry = EntryOf(lines_[i]);
        if (entry && SameTextAscii(entry->first, name)) return i;
    }
    return std::nullopt;
}

bool TIniDocument::SectionExists(std::string_view section) const { return Locate(section).has_value(); }

bool TIniDocument::ValueExists(std::string_view section, std::string_view ident) const {
    return Find(section, ident).has_value();
}

std::optional<std::string> TIniDocument::Find(std::string_view section, std::string_view ident) const {
    auto where = Locate(section);
    if (!where) return std::nullopt;
    auto line = KeyLine(*where, ident);
    if (!line) return std::nullopt;
    return std::string(StoredValue(EntryOf(lines_[*line])->second));
}

std::string TIniDocument::ReadString(std::string_view section, std::string_view ident, std::string_view def) const {
    auto value = Find(section, ident);
    return value ? *value : std::string(def);
}

int32_t TIniDocument::ReadInteger(std::string_view section, std::string_view ident, int32_t def) const {
    auto text = Find(section, ident);
    int32_t value = 0;
    return (text && ParseIniInteger(*text, value)) ? value : def;
}

bool TIniDocument::ReadBool(std::string_view section, std::string_view ident, bool def) const {
    auto text = Find(section, ident);
    if (text && SameTextAscii(*text, "true")) return true;
    if (text && SameTextAscii(*text, "false")) return false;
    return ReadInteger(section, ident, def ? 1 : 0) != 0;
}

std::vector<std::string> TIniDocument::ReadSections() const {
    std::vector<std::string> names;
    for (const std::string& line : lines_) {
        auto s = SectionOf(line);
        if (!s) continue;
        bool seen = false;
        for (const std::string& n : names) seen = seen || SameTextAscii(n, *s);
        if (!seen) names.emplace_back(*s);
    }
    return names;
}

std::vector<std::pair<std::string, std::string>> TIniDocument::ReadSectionValues(std::string_view section) const {
    std::vector<std::pair<std::string, std::string>> values;
    auto where = Locate(section);
    if (!where) return values;
    for (size_t i = where->header + 1; i < where->end; ++i) {
        auto entry = EntryOf(lines_[i]);
        if (!entry) continue;
        bool seen = false;
        for (const auto& v : values) seen = seen || SameTextAscii(v.first, entry->first);
        if (!seen) values.emplace_back(entry->first, StoredValue(entry->second));
    }
    return values;
}

void TIniDocument::WriteString(std::string_view section, std::string_view ident, std::string_view value) {
    CheckSection(section);
    CheckIdent(ident);
    CheckValue(ident, value);
    auto where = Locate(section);
    if (!where) {
        lines_.push_back("[" + std::string(TrimIniBlanks(section)) + "]");
        lines_.push_back(std::string(TrimIniBlanks(ident)) + "=" + std::string(value));
        return;
    }
    if (auto line = KeyLine(*where, ident)) {
        // Keep the key's spelling as the file has it.
        lines_[*line] = std::string(EntryOf(lines_[*line])->first) + "=" + std::string(value);
        return;
    }
    lines_.insert(lines_.begin() + static_cast<std::ptrdiff_t>(where->lastKey),
                  std::string(TrimIniBlanks(ident)) + "=" + std::string(value));
}

void TIniDocument::WriteInteger(std::string_view section, std::string_view ident, int32_t value) {
    WriteString(section, ident, std::to_string(value));
}

void TIniDocument::WriteBool(std::string_view section, std::string_view ident, bool value) {
    WriteString(section, ident, value ? "1" : "0");
}

bool TIniDocument::DeleteKey(std::string_view section, std::string_view ident) {
    auto where = Locate(section);
    if (!where) return false;
    auto line = KeyLine(*where, ident);
    if (!line) return false;
    lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(*line));
    return true;
}

bool TIniDocument::EraseSection(std::string_view section) {
    bool erased = false;
    while (auto where = Locate(section)) {
        lines_.erase(lines_.begin() + static_cast<std::ptrdiff_t>(where->header),
                     lines_.begin() + static_cast<std::ptrdiff_t>(where->end));
        erased = true;
    }
    return erased;
}

namespace {

template <class T, class Read>
T ReadOne(const std::string& fileName, Read read, T def) {
    try {
        return read(TIniDocument::Load(fileName));
    } catch (const EKxError&) {
        return def;
    }
}

}  // namespace

std::string IniReadString(const std::string& fileName, std::string_view section, std::string_view ident,
                          std::string_view def) {
    return ReadOne<std::string>(
        fileName, [&](const TIniDocument& doc) { return doc.ReadString(section, ident, def); }, std::string(def));
}

int32_t IniReadInteger(const std::string& fileName, std::string_view section, std::string_view ident, int32_t def) {
    return ReadOne<int32_t>(
        fileName, [&](const TIniDocument& doc) { return doc.ReadInteger(section, ident, def); }, def);
}

bool IniReadBool(const std::string& fileName, std::string_view section, std::string_view ident, bool def) {
    return ReadOne<bool>(
        fileName, [&](const TIniDocument& doc) { return doc.ReadBool(section, ident, def); }, def);
}

void IniUpdate(const std::string& fileName, const std::function<void(TIniDocument&)>& edit, TFileAccess access) {
    TFolderLock lock(fileName);
    TIniDocument doc = TIniDocument::Load(fileName);
    const std::string before = doc.ToText();
    edit(doc);
    if (doc.ToText() != before) doc.Save(fileName, access);
}

bool IniWriteString(const std::string& fileName, std::string_view section, std::string_view ident,
                    std::string_view value, TFileAccess access) {
    IniUpdate(fileName, [&](TIniDocument& doc) { doc.WriteString(section, ident, value); }, access);
    return true;
}

bool IniWriteInteger(const std::string& fileName, std::string_view section, std::string_view ident, int32_t value,
                     TFileAccess access) {
    IniUpdate(fileName, [&](TIniDocument& doc) { doc.WriteInteger(section, ident, value); }, access);
    return true;
}

bool IniWriteBool(const std::string& fileName, std::string_view section, std::string_view ident, bool value,
                  TFileAccess access) {
    IniUpdate(fileName, [&](TIniDocument& doc) { doc.WriteBool(section, ident, value); }, access);
    return true;
}

}  // namespace kx
