#include "client/core/import/import_scheme.h"

#include <algorithm>
#include <charconv>
#include <system_error>

#include "client/core/import/import_code_page.h"
#include "client/core/import/import_source.h"
#include "common/files/file_formats.h"
#include "common/files/folders.h"
#include "common/text/base64.h"
#include "common/text/str_utils.h"

namespace kx {

namespace import_scheme {

constexpr int kMaxScriptLines = 9999;
constexpr const char* kOptions = "Options";
constexpr const char* kTxt = "Txt";
constexpr const char* kRecords = "Records";
constexpr const char* kXls = "Xls";
constexpr const char* kDbf = "Dbf";
constexpr const char* kXml = "Xml";
constexpr const char* kMapping = "Mapping";
constexpr const char* kDbs = "DBS";

std::string ItemSection(size_t index) { return "MapCol_" + std::to_string(index + 1); }

std::string LineKey(int number) {
    std::string digits = std::to_string(number);
    return "L" + std::string(4 - std::min<size_t>(4, digits.size()), '0') + digits;
}

bool ParseInt64(std::string_view text, int64_t& value) {
    text = TrimWhiteSpaceView(text);
    auto done = std::from_chars(text.data(), text.data() + text.size(), value);
    return !text.empty() && done.ec == std::errc() && done.ptr == text.data() + text.size();
}

// "db,id"; a text without a comma is an id of database 0; anything else the
// empty key.
TRPL_KEY KeyFromText(std::string_view text) {
    TRPL_KEY key;
    size_t comma = text.find(',');
    if (comma == std::string_view::npos) {
        if (!ParseInt64(text, key.ID)) key = TRPL_KEY();
        return key;
    }
    if (!ParseInt64(text.substr(0, comma), key.DbID) || !ParseInt64(text.substr(comma + 1), key.ID)) key = TRPL_KEY();
    return key;
}

std::string KeyToText(const TRPL_KEY& key) { return std::to_string(key.DbID) + "," + std::to_string(key.ID); }

uint8_t ReadByte(const TIniDocument& ini, const std::string& section, const char* key) {
    return uint8_t(std::clamp(ini.ReadInteger(section, key, 0), 0, 255));
}

std::vector<int> ParseWidths(std::string_view text) {
    std::vector<int> widths;
    if (TrimWhiteSpaceView(text).empty()) return widths;
    size_t start = 0;
    while (true) {
        size_t comma = text.find(',', start);
        std::string_view item = text.substr(start, comma == std::string_view::npos ? std::string_view::npos : comma - start);
        int64_t width = 0;
        widths.push_back(ParseInt64(item, width) && width >= 0 && width <= 100000 ? int(width) : 10);
        if (comma == std::string_view::npos) break;
        start = comma + 1;
    }
    return widths;
}

std::string JoinWidths(const std::vector<int>& widths) {
    std::string text;
    for (size_t i = 0; i < widths.size(); ++i) text += (i ? "," : "") + std::to_string(widths[i]);
    return text;
}

void ReadRecords(const TIniDocument& ini, TImportScheme& scheme) {
    scheme.firstRec = std::max(1, ini.ReadInteger(kRecords, "FirstRec", 1));
    scheme.headerRow = std::max(0, ini.ReadInteger(kRecords, "HeaderRow", 0));
}

void ReadText(const TIniDocument& ini, TImportScheme& scheme) {
    scheme.fixed = ini.ReadBool(kTxt, "Fixed", scheme.fixed);
    scheme.separator = ini.ReadString(kTxt, "Separator", scheme.separator);
    scheme.quote = ini.ReadString(kTxt, "Quote", scheme.quote);
    ReadRecords(ini, scheme);
    scheme.textCodePage = ImportListedCodePage(unsigned(std::max(0, ini.ReadInteger(kTxt, "CodePage", 0))));
    if (scheme.fixed) scheme.fixedCols = ParseWidths(ini.ReadString(kTxt, "FixedCols", ""));
}

void ReadXml(const TIniDocument& ini, TImportScheme& scheme) {
    scheme.xpath = ini.ReadString(kXml, "XPath", "");
    scheme.valChildAttr = ini.ReadString(kXml, "ValChildAttr", "");
    scheme.cdataB64 = ini.ReadBool(kXml, "CDataB64", scheme.cdataB64);
    scheme.trim = ini.ReadBool(kXml, "Trim", scheme.trim);
    scheme.valIsChild = ini.ReadBool(kXml, "ValIsChild", true);
}

TImportColumn ReadItem(const TIniDocument& ini, const std::string& section) {
    TImportColumn item;
    item.Name = ini.ReadString(section, "Name", "");
    item.Kind = ReadByte(ini, section, "Kind");
    item.Option = ReadByte(ini, section, "Option");
    item.AddOpt = ReadByte(ini, section, "AddOpt");
    item.UpdOpt = ReadByte(ini, section, "UpdOpt");
    item.RelOpt = ReadByte(ini, section, "RelOpt");
    item.OptKey = KeyFromText(ini.ReadString(section, "OptKey", ""));
    item.OptValue = ini.ReadString(section, "OptValue", "");
    item.OptPropKind = int16_t(ini.ReadInteger(section, "OptPropKind", 0));
    item.ConstKey = KeyFromText(ini.ReadString(section, "ConstKey", ""));
    item.ConstVal = ini.ReadString(section, "ConstVal", "");
    item.Ident = ReadByte(ini, section, "Ident");
    return item;
}

void WriteItem(TIniDocument& ini, const std::string& section, const TImportColumn& item) {
    ini.WriteString(section, "Name", item.Name);
    ini.WriteInteger(section, "Kind", item.Kind);
    ini.WriteInteger(section, "Option", item.Option);
    ini.WriteInteger(section, "AddOpt", item.AddOpt);
    ini.WriteInteger(section, "UpdOpt", item.UpdOpt);
    ini.WriteInteger(section, "RelOpt", item.RelOpt);
    ini.WriteString(section, "OptKey", KeyToText(item.OptKey));
    ini.WriteString(section, "OptValue", item.OptValue);
    ini.WriteInteger(section, "OptPropKind", item.OptPropKind);
    ini.WriteString(section, "ConstKey", KeyToText(item.ConstKey));
    ini.WriteString(section, "ConstVal", item.ConstVal);
    ini.WriteInteger(section, "Ident", item.Ident);
}

void WriteRecords(TIniDocument& ini, const TImportScheme& scheme) {
    ini.WriteInteger(kRecords, "FirstRec", scheme.firstRec);
    ini.WriteInteger(kRecords, "HeaderRow", scheme.headerRow);
}

void WriteOptions(TIniDocument& ini, TImportSourceClass sourceClass, const TImportScheme& scheme) {
    switch (sourceClass) {
    case TImportSourceClass::Xml:
        ini.WriteString(kXml, "XPath", scheme.xpath);
        ini.WriteString(kXml, "ValChildAttr", scheme.valChildAttr);
        ini.WriteBool(kXml, "CDataB64", scheme.cdataB64);
        ini.WriteBool(kXml, "Trim", scheme.trim);
        ini.WriteBool(kXml, "ValIsChild", scheme.valIsChild);
        break;
    case TImportSourceClass::Text:
        ini.WriteBool(kTxt, "Fixed", scheme.fixed);
        ini.WriteString(kTxt, "Separator", scheme.separator);
        ini.WriteString(kTxt, "Quote", scheme.quote);
        ini.WriteInteger(kTxt, "CodePage", int(ImportListedCodePage(scheme.textCodePage)));
        WriteRecords(ini, scheme);
        if (scheme.fixed) ini.WriteString(kTxt, "FixedCols", JoinWidths(scheme.fixedCols));
        break;
    case TImportSourceClass::Sheet:
        WriteRecords(ini, scheme);
        ini.WriteInteger(kXls, "Sheet", int(int16_t(scheme.sheet)));
        break;
    case TImportSourceClass::Dbf:
        ini.WriteInteger(kDbf, "CodePage", int(ImportListedCodePage(scheme.dbfCodePage)));
        break;
    case TImportSourceClass::None: break;
    }
}

}  // namespace import_scheme

std::string ImportSchemeName(const std::string& listText) {
    if (!listText.empty() && listText[0] == '<' && listText.find('>') == listText.size() - 1) return "Default";
    return listText;
}

std::filesystem::path ImportSchemeFile(const std::filesystem::path& folder, const std::string& name) {
    if (TrimWhiteSpace(name).empty()) throw EImportSchemeError("The scheme has no name.");
    if (name.find_first_of("/\\") != std::string::npos || name.find("..") != std::string::npos)
        throw EImportSchemeError("The scheme name \"" + name + "\" may not hold \"/\", \"\\\" or \"..\".");
    return folder / (name + "." + kImportSchemeExt);
}

std::vector<std::string> ImportSchemeNames(const std::filesystem::path& folder) {
    std::vector<std::string> names;
    std::error_code error;
    for (const auto& entry : std::filesystem::directory_iterator(folder, error)) {
        if (!entry.is_regular_file(error) || entry.path().extension() != std::string(".") + kImportSchemeExt) continue;
        names.push_back(entry.path().stem().string());
    }
    return names;
}

std::vector<std::string> EncodeImportScript(const std::string& script) {
    std::vector<std::string> lines;
    std::string encoded = EncodeBase64Lines(script);
    size_t start = 0;
    while (start < encoded.size()) {
        size_t end = encoded.find("\r\n", start);
        if (end == std::string::npos) end = encoded.size();
        if (end > start) lines.push_back(encoded.substr(start, end - start));
        start = end + 2;
    }
    if (lines.size() > size_t(import_scheme::kMaxScriptLines))
        throw EImportSchemeError("The script is too long to be stored with the scheme (" + std::to_string(lines.size()) +
                                 " lines of 9999).");
    return lines;
}

std::string DecodeImportScript(const std::vector<std::string>& lines) {
    std::string joined;
    for (const std::string& line : lines) joined += line + "\r\n";
    std::string script;
    return TryDecodeBase64(joined, script) ? script : std::string();
}

std::string ReadImportSchemeSource(const TIniDocument& ini) {
    return ini.ReadString(import_scheme::kOptions, "Source", "");
}

void ReadImportScheme(const TIniDocument& ini, int kind, int generation, TImportScheme& scheme) {
    using namespace import_scheme;
    scheme.fixedCols.clear();
    switch (ImportSourceClass(kind, generation)) {
    case TImportSourceClass::Xml: ReadXml(ini, scheme); break;
    case TImportSourceClass::Text: ReadText(ini, scheme); break;
    case TImportSourceClass::Sheet:
        ReadRecords(ini, scheme);
        scheme.sheet = std::clamp(ini.ReadInteger(kXls, "Sheet", 1), 1, 10000);
        break;
    case TImportSourceClass::Dbf:
        scheme.dbfCodePage = ImportListedCodePage(unsigned(std::max(0, ini.ReadInteger(kDbf, "CodePage", 1))));
        break;
    case TImportSourceClass::None: break;
    }
    std::vector<std::string> lines;
    for (auto& [key, value] : ini.ReadSectionValues(kDbs)) lines.push_back(value);
    scheme.dbsText = DecodeImportScript(lines);
    scheme.dbs = ini.ReadBool(kMapping, "dbs", false);
    scheme.columns.clear();
    int count = std::clamp(ini.ReadInteger(kMapping, "Columns", 0), 0, 100000);
    for (int n = 0; n < count; ++n) scheme.columns.push_back(ReadItem(ini, ItemSection(size_t(n))));
    int rowKind = ini.ReadInteger(kMapping, "RowKind", 0);
    scheme.rowKind = rowKind >= 0 && rowKind < kImportRowKindCount ? rowKind : rkObjects;
}

void WriteImportScheme(TIniDocument& ini, int kind, int generation, const TImportScheme& scheme) {
    using namespace import_scheme;
    std::vector<std::string> script;
    if (!TrimWhiteSpace(scheme.dbsText).empty()) script = EncodeImportScript(scheme.dbsText);
    TImportSourceClass sourceClass = ImportSourceClass(kind, generation);
    ini.WriteString(kOptions, "FileFormat", sourceClass == TImportSourceClass::None ? "" : GetFileFormatExt(kind));
    ini.WriteString(kOptions, "Source", scheme.source);
    WriteOptions(ini, sourceClass, scheme);
    ini.WriteInteger(kMapping, "RowKind", scheme.rowKind);
    ini.WriteInteger(kMapping, "Columns", int(scheme.columns.size()));
    ini.WriteBool(kMapping, "dbs", scheme.dbs);
    ini.EraseSection(kDbs);
    for (size_t i = 0; i < script.size(); ++i) ini.WriteString(kDbs, LineKey(int(i) + 1), script[i]);
    for (size_t i = 0; i < scheme.columns.size(); ++i) WriteItem(ini, ItemSection(i), scheme.columns[i]);
}

void SaveImportSchemeFile(const std::filesystem::path& folder, const std::string& name, int kind, int generation,
                          const TImportScheme& scheme) {
    std::filesystem::path file = ImportSchemeFile(folder, name);
    if (!TrimWhiteSpace(scheme.dbsText).empty()) EncodeImportScript(scheme.dbsText);  // refuse before the folder is made
    ForceFolder(folder.string());
    IniUpdate(file.string(), [&](TIniDocument& ini) { WriteImportScheme(ini, kind, generation, scheme); });
}

TImportReadOptions ImportReadOptionsOf(const TImportScheme& scheme) {
    TImportReadOptions read;
    read.fixed = scheme.fixed;
    read.separated.separator = scheme.separator;
    read.separated.quote = scheme.quote;
    read.fixedCols = scheme.fixedCols;
    read.sheet = scheme.sheet;
    read.xml.path = scheme.xpath;
    read.xml.attribute = scheme.valChildAttr;
    read.xml.mode = !scheme.valIsChild                          ? TXmlValueMode::Attributes
                    : TrimWhiteSpace(scheme.valChildAttr).empty() ? TXmlValueMode::ChildText
                                                                : TXmlValueMode::ChildAttribute;
    read.xml.trim = scheme.trim;
    read.xml.base64 = scheme.cdataB64;
    return read;
}

TImportPrivateSettings ReadImportPrivateSettings(const std::filesystem::path& folder) {
    std::string file = (folder / kImportPrivateSettings).string();
    return {IniReadString(file, "Options", "LastScheme", ""), IniReadString(file, "Options", "LastSource", "")};
}

void SaveImportPrivateSettings(const std::filesystem::path& folder, const TImportPrivateSettings& settings) {
    ForceFolder(folder.string());
    IniUpdate((folder / kImportPrivateSettings).string(), [&](TIniDocument& ini) {
        ini.WriteString("Options", "LastScheme", settings.lastScheme);
        ini.WriteString("Options", "LastSource", settings.lastSource);
    });
}

}  // namespace kx
