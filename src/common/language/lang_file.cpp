#include "common/language/lang_file.h"

#include <array>
#include <filesystem>

#include "common/text/code_pages.h"
#include "common/text/text_case.h"

namespace kx {
namespace {

constexpr std::array<TLangDefExt, 2> kLangDefs = {{
    {"CZ", "czech.xml", "_CZ.LNB", ".CZ"},
    {"EN", "english.xml", "_EN.LNB", ".EN"},
}};

bool EndsWith(std::string_view s, std::string_view suffix) {
    return s.size() >= suffix.size() && s.substr(s.size() - suffix.size()) == suffix;
}

std::string JoinLines(const std::vector<std::string>& lines) {
    std::string out;
    for (const std::string& line : lines) out += line + "\r\n";
    return out;
}

std::vector<std::string> SplitLines(std::string_view text) {
    std::vector<std::string> lines;
    while (!text.empty()) {
        const size_t end = text.find("\r\n");
        lines.emplace_back(text.substr(0, end));
        if (end == std::string_view::npos) break;
        text.remove_prefix(end + 2);
    }
    return lines;
}

}  // namespace

// ---- LnbReader ------------------------------------------------------------

std::string_view LnbReader::take(size_t n) {
    if (n > bytes_.size() - pos_) throw ELangFileError("compiled language file is truncated");
    std::string_view s = bytes_.substr(pos_, n);
    pos_ += n;
    return s;
}

void LnbReader::readHeader() {
    if (bytes_.size() < kLnbHeader.size() || bytes_.substr(0, kLnbHeader.size()) != kLnbHeader)
        throw ELangFileError(std::string(kLnbHeaderMismatch));
    pos_ = kLnbHeader.size();
}

uint8_t LnbReader::readType() { return static_cast<uint8_t>(take(1)[0]); }

std::string LnbReader::readShort() { return Cp1250ToUtf8(take(readType())); }

std::string LnbReader::readLong() {
    const std::string_view n = take(2);
    const size_t len = static_cast<uint8_t>(n[0]) | (static_cast<size_t>(static_cast<uint8_t>(n[1])) << 8);
    return Cp1250ToUtf8(take(len));
}

int32_t LnbReader::readInt32() {
    const std::string_view b = take(4);
    uint32_t v = 0;
    for (int i = 3; i >= 0; --i) v = (v << 8) | static_cast<uint8_t>(b[static_cast<size_t>(i)]);
    return static_cast<int32_t>(v);
}

TLT_LANGUAGE LnbReader::readLanguage() {
    TLT_LANGUAGE t;
    t.Name = readShort();
    t.LangID = readShort();
    t.ProductID = readShort();
    t.SourceFiles = SplitLines(readLong());
    return t;
}

TLT_CONST LnbReader::readConst() {
    TLT_CONST t;
    t.Name = readShort();
    t.Value = readLong();
    return t;
}

TLT_PROPERTY LnbReader::readProperty() {
    TLT_PROPERTY t;
    t.Form = readShort();
    t.Component = readShort();
    t.Name = readShort();
    t.Value = readLong();
    return t;
}

TLT_PROJECT LnbReader::readProject() {
    TLT_PROJECT t;
    t.Name = readShort();
    t.First = readInt32();
    t.Second = readInt32();
    return t;
}

// ---- LnbWriter ------------------------------------------------------------

LnbWriter::LnbWriter() : out_(kLnbHeader) {}

bool LnbWriter::FitsShort(std::string_view utf8) { return Utf8ToCp1250(utf8).size() <= kShortTextMax; }
bool LnbWriter::FitsLong(std::string_view utf8) { return Utf8ToCp1250(utf8).size() <= kLongTextMax; }

void LnbWriter::shortText(std::string_view utf8, bool cut) {
    std::string b = Utf8ToCp1250(utf8);
    if (b.size() > kShortTextMax) {
        if (!cut) throw ELangFileError("text longer than 255 bytes: " + std::string(utf8.substr(0, 40)));
        b.resize(kShortTextMax);
    }
    out_ += static_cast<char>(b.size());
    out_ += b;
}

void LnbWriter::longText(std::string_view utf8) {
    const std::string b = Utf8ToCp1250(utf8);
    if (b.size() > kLongTextMax)
        throw ELangFileError("text longer than 65535 bytes: " + std::string(utf8.substr(0, 40)));
    out_ += static_cast<char>(b.size() & 0xFF);
    out_ += static_cast<char>(b.size() >> 8);
    out_ += b;
}

void LnbWriter::int32(int32_t v) {
    const auto u = static_cast<uint32_t>(v);
    for (int i = 0; i < 4; ++i) out_ += static_cast<char>((u >> (8 * i)) & 0xFF);
}

void LnbWriter::writeLanguage(const TLT_LANGUAGE& t) {
    type(TLT_LANGUAGE::kType);
    shortText(t.Name, true);
    shortText(t.LangID, true);
    shortText(t.ProductID, true);
    longText(JoinLines(t.SourceFiles));
}

void LnbWriter::writeProject(const TLT_PROJECT& t) {
    type(TLT_PROJECT::kType);
    shortText(t.Name, true);
    int32(t.First);
    int32(t.Second);
}

void LnbWriter::writeConst(std::string_view name, std::string_view value) {
    // Check both fields first so a refused entry leaves nothing behind.
    if (!FitsShort(name) || !FitsLong(value)) throw ELangFileError("constant too long: " + std::string(name.substr(0, 40)));
    type(TLT_CONST::kType);
    shortText(name);
    longText(value);
}

void LnbWriter::writeForm(std::string_view name) {
    if (!FitsShort(name)) throw ELangFileError("form name too long");
    type(kTokenForm);
    shortText(name);
}

void LnbWriter::writeComp(std::string_view path) {
    if (!FitsShort(path)) throw ELangFileError("component path too long");
    type(kTokenComp);
    shortText(path);
}

void LnbWriter::writeProp(std::string_view name, std::string_view value) {
    if (!FitsShort(name) || !FitsLong(value)) throw ELangFileError("property too long");
    type(kTokenProp);
    shortText(name);
    longText(value);
}

// ---- names ----------------------------------------------------------------

const TLangDefExt& LangDefExt(std::string_view langID) {
    return langID == "EN" ? kLangDefs[1] : kLangDefs[0];
}

std::string GetBinaryFileName(std::string_view projectName, std::string_view fileName) {
    const std::string name = AsciiUpperCase(std::filesystem::path(std::string(fileName)).filename().string());
    if (EndsWith(name, ".LNB") && name.find('_') != std::string::npos &&
        name.find('_') < name.size() - 4)
        return std::string(fileName);
    const std::string project = AsciiUpperCase(projectName);
    for (const TLangDefExt& d : kLangDefs) {
        if (name == AsciiUpperCase(d.MainSource)) return project + std::string(d.CompiledSuffix);
        if (EndsWith(name, d.ExtraExtension))
            return name.substr(0, name.size() - d.ExtraExtension.size()) + std::string(d.CompiledSuffix);
    }
    return {};
}

}  // namespace kx
