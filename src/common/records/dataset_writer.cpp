#include "common/records/dataset_writer.h"

#include <array>
#include <atomic>
#include <ostream>

#include "common/text/base64.h"
#include "common/text/code_pages.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/text/time_utils.h"
#include "common/xml/xml_utils.h"

namespace kx {
namespace {

constexpr std::array<std::string_view, 9> kTypeNames = {
    "string", "text", "integer", "float", "date", "time", "datetime", "binary", "unknown",
};

constexpr size_t kFlushSize = 64 * 1024;

std::atomic<bool> gXmlIndent{false};

// Characters XML 1.0 cannot carry at all.
bool IsXmlChar(char32_t cp) {
    if (cp < 0x20) return cp == 0x09 || cp == 0x0A || cp == 0x0D;
    if (cp >= 0xD800 && cp <= 0xDFFF) return false;
    return cp != 0xFFFE && cp != 0xFFFF && cp <= 0x10FFFF;
}

bool IsAsciiNameStart(unsigned char c) {
    return (c >= 'A' && c <= 'Z') || (c >= 'a' && c <= 'z') || c == '_';
}
bool IsAsciiNameChar(unsigned char c) {
    return IsAsciiNameStart(c) || (c >= '0' && c <= '9') || c == '-' || c == '.';
}

// XML 1.0 (fifth edition) name characters above ASCII.
bool IsWideNameStart(char32_t c) {
    return (c >= 0xC0 && c <= 0xD6) || (c >= 0xD8 && c <= 0xF6) || (c >= 0xF8 && c <= 0x2FF) ||
           (c >= 0x370 && c <= 0x37D) || (c >= 0x37F && c <= 0x1FFF) || (c >= 0x200C && c <= 0x200D) ||
           (c >= 0x2070 && c <= 0x218F) || (c >= 0x2C00 && c <= 0x2FEF) || (c >= 0x3001 && c <= 0xD7FF) ||
           (c >= 0xF900 && c <= 0xFDCF) || (c >= 0xFDF0 && c <= 0xFFFD) || (c >= 0x10000 && c <= 0xEFFFF);
}
bool IsWideNameChar(char32_t c) {
    return IsWideNameStart(c) || c == 0xB7 || (c >= 0x300 && c <= 0x36F) || (c >= 0x203F && c <= 0x2040);
}

bool IsPlainAsciiName(std::string_view name) {
    if (name.empty() || !IsAsciiNameStart(static_cast<unsigned char>(name[0]))) return false;
    for (char ch : name)
        if (!IsAsciiNameChar(static_cast<unsigned char>(ch))) return false;
    return true;
}

// Bytes that go out unchanged in element text (attr false) or attributes.
constexpr std::array<bool, 256> MakePlainTable(bool attribute) {
    std::array<bool, 256> t{};
    for (int c = 0x20; c < 0x80; ++c) t[c] = true;
    t['&'] = t['<'] = t['>'] = false;
    if (attribute) {
        t['"'] = false;
    } else {
        t['\t'] = t['\n'] = t['\r'] = true;
    }
    return t;
}
constexpr auto kPlainText = MakePlainTable(false);
constexpr auto kPlainAttribute = MakePlainTable(true);

constexpr std::array<bool, 256> MakeCDataTable() {
    std::array<bool, 256> t{};
    for (int c = 0x20; c < 0x80; ++c) t[c] = true;
    t[']'] = false;
    t['\t'] = t['\n'] = t['\r'] = true;
    return t;
}
constexpr auto kPlainCData = MakeCDataTable();

// Appends name made into an XML name in the output encoding.
void AppendXmlName(std::string& out, std::string_view name, bool utf8) {
    if (IsPlainAsciiName(name)) {
        out += name;
        return;
    }
    const size_t start = out.size();
    for (size_t pos = 0; pos < name.size();) {
        const bool first = out.size() == start;
        const auto b = static_cast<unsigned char>(name[pos]);
        if (b < 0x80) {
            ++pos;
            if (first && b >= '0' && b <= '9') out += '_';
            const bool ok = first ? IsAsciiNameStart(b) || (b >= '0' && b <= '9') : IsAsciiNameChar(b);
            out += ok ? static_cast<char>(b) : '_';
            continue;
        }
        const char32_t cp = DecodeUtf8Lenient(name, pos);
        char byte;
        const bool valid = first ? IsWideNameStart(cp) : IsWideNameChar(cp);
        if (!valid) {
            out += '_';
        } else if (utf8) {
            AppendUtf8(out, cp);
        } else if (CodePointToCp1250(cp, byte)) {
            out += byte;
        } else {
            out += '_';  // names cannot hold character references
        }
    }
    if (out.size() == start) out += '_';
}

}  // namespace

std::string_view DataSetTypeName(TDataSetFieldType type) {
    const int i = static_cast<int>(type);
    return i >= 0 && i < static_cast<int>(kTypeNames.size()) ? kTypeNames[i] : kTypeNames[0];
}

TDataSetFieldType DataSetTypeFromName(std::string_view name) {
    for (size_t i = 0; i < kTypeNames.size(); ++i)
        if (kTypeNames[i] == name) return static_cast<TDataSetFieldType>(i);
    return TDataSetFieldType::String;
}

TDataSetFieldType DataSetTypeFromIndex(int index) {
    return index >= 0 && index < static_cast<int>(kTypeNames.size()) ? static_cast<TDataSetFieldType>(index)
                                                                      : TDataSetFieldType::String;
}

void SetXmlIndent(bool on) { gXmlIndent = on; }

TDataSetWriterOptions ClientDataSetOptions() {
    TDataSetWriterOptions options;
    options.layout = XmlIndent() ? TDataSetLayout::Indented : TDataSetLayout::Compact;
    options.encoding = XmlEncoding();
    options.normalizeValues = true;
    return options;
}
bool XmlIndent() { return gXmlIndent; }

std::string_view DataSetBoolText(bool value) { return value ? "true" : "false"; }

bool ParseDataSetBool(std::string_view text, bool def) {
    text = TrimControlsView(text);
    for (std::string_view yes : {"1", "true", "yes"})
        if (SameTextAscii(text, yes)) return true;
    for (std::string_view no : {"0", "false", "no"})
        if (SameTextAscii(text, no)) return false;
    return def;
}

// ---------------------------------------------------------------------------

TDataSetWriter::TDataSetWriter(std::ostream& out, TDataSetWriterOptions options)
    : stream_(&out), out_(buffer_), layout_(options.layout), normalize_(options.normalizeValues) {
    buffer_.reserve(kFlushSize + 4096);
    SetEncoding(options.encoding);
}

TDataSetWriter::TDataSetWriter(std::string& out, TDataSetWriterOptions options)
    : target_(&out), out_(out), layout_(options.layout), normalize_(options.normalizeValues) {
    SetEncoding(options.encoding);
}

void TDataSetWriter::SetEncoding(const std::string& name) {
    utf8_ = SameTextAscii(name, "UTF-8") || SameTextAscii(name, "UTF8");
    if (!utf8_ && !SameTextAscii(name, kDataSetEncoding))
        throw EDataSetError("Unsupported DATASET encoding: " + name);
    encoding_ = utf8_ ? "UTF-8" : std::string(kDataSetEncoding);
}

TDataSetWriter::~TDataSetWriter() {
    try {
        Flush();
    } catch (...) {
        // A failing stream was reported by the write that failed.
    }
}

void TDataSetWriter::Flush() {
    if (!stream_ || buffer_.empty()) return;
    stream_->write(buffer_.data(), static_cast<std::streamsize>(buffer_.size()));
    buffer_.clear();
    if (!*stream_) throw EDataSetError("Writing the DATASET document failed");
}

void TDataSetWriter::AfterWrite() {
    if (stream_ && buffer_.size() >= kFlushSize) Flush();
}

void TDataSetWriter::AppendIndent(size_t level) {
    out_ += '\n';
    out_.append(level * 2, ' ');
}

void TDataSetWriter::BeginChild() {
    if (open_.empty()) return;
    open_.back().hasChildren = true;
    if (layout_ == TDataSetLayout::Indented) AppendIndent(open_.size());
}

void TDataSetWriter::BeginDocument(std::string_view root, const TXmlAttributes& attributes) {
    if (!open_.empty()) throw EDataSetError("DATASET document already begun");
    out_ += "<?xml version=\"1.0\" encoding=\"";
    out_ += encoding_;
    out_ += "\"?>";
    if (layout_ != TDataSetLayout::Plain) out_ += '\n';
    BeginElement(root, attributes);
}

void TDataSetWriter::EndDocument() {
    while (!open_.empty()) EndElement();
    if (layout_ != TDataSetLayout::Plain) out_ += '\n';
    Flush();
}

void TDataSetWriter::BeginElement(std::string_view name, const TXmlAttributes& attributes) {
    BeginChild();
    out_ += '<';
    const size_t nameStart = out_.size();
    AppendName(name);
    open_.push_back({out_.substr(nameStart), false});
    for (const auto& [attrName, value] : attributes) {
        out_ += ' ';
        AppendName(attrName);
        out_ += "=\"";
        AppendText(value, true);
        out_ += '"';
    }
    out_ += '>';
    if (layout_ == TDataSetLayout::Plain && open_.size() == 1) out_ += "\r\n";
    AfterWrite();
}

void TDataSetWriter::EndElement() {
    if (open_.empty()) throw EDataSetError("No open element to close");
    const TOpenElement element = std::move(open_.back());
    open_.pop_back();
    if (layout_ == TDataSetLayout::Indented && element.hasChildren) AppendIndent(open_.size());
    out_ += "</";
    out_ += element.name;
    out_ += '>';
    if (layout_ == TDataSetLayout::Plain && open_.size() == 1) out_ += "\r\n";
    AfterWrite();
}

void TDataSetWriter::EndElement(std::string_view name) {
    if (open_.empty()) throw EDataSetError("No open element to close");
    std::string expected;
    AppendXmlName(expected, name, utf8_);
    if (expected != open_.back().name)
        throw EDataSetError("Closing element " + std::string(name) + " while " + open_.back().name + " is open");
    EndElement();
}

void TDataSetWriter::WriteCData(std::string_view text) {
    if (open_.empty()) throw EDataSetError("CDATA outside the root element");
    open_.back().hasChildren = true;
    if (layout_ == TDataSetLayout::Indented) AppendIndent(open_.size());
    AppendCData(text);
    AfterWrite();
}

void TDataSetWriter::WriteField(const TDataSetField& field, bool withType, bool base64) {
    if (field.name.empty()) return;
    BeginChild();
    out_ += '<';
    const size_t nameStart = out_.size();
    AppendName(field.name);
    const size_t nameLength = out_.size() - nameStart;
    if (withType) {
        out_ += " type=\"";
        out_ += DataSetTypeName(field.type);
        out_ += '"';
        if (field.isNull) out_ += " isNull=\"1\"";
    }
    if (field.isNull) {
        out_ += layout_ == TDataSetLayout::Plain ? " />" : "/>";
        AfterWrite();
        return;
    }
    out_ += '>';
    switch (field.type) {
    case TDataSetFieldType::Text:
        AppendCData(field.value);
        break;
    case TDataSetFieldType::Binary:
        if (base64) {
            out_ += "<![CDATA[";
            AppendBase64(out_, field.value);
            out_ += "]]>";
        } else {
            AppendCData(field.value);
        }
        break;
    case TDataSetFieldType::Float:
        if (normalize_) {
            AppendText(FloatToDotStr(DotStrToFloat(field.value)), false);
            break;
        }
        AppendText(field.value, false);
        break;
    case TDataSetFieldType::Date:
    case TDataSetFieldType::Time:
    case TDataSetFieldType::DateTime:
        if (normalize_) {
            AppendText(DateTimeToIsoStr(kDefDateTimeFormat, IsoStrToDateTime(field.value)), false);
            break;
        }
        AppendText(field.value, false);
        break;
    default:
        AppendText(field.value, false);
        break;
    }
    out_ += "</";
    out_.append(out_, nameStart, nameLength);
    out_ += '>';
    if (layout_ == TDataSetLayout::Plain && field.type != TDataSetFieldType::Binary) out_ += "\r\n";
    AfterWrite();
}

void TDataSetWriter::WriteIntegerField(std::string_view name, int64_t value) {
    const std::string text = std::to_string(value);
    WriteField({name, TDataSetFieldType::Integer, text, false});
}

void TDataSetWriter::WriteStringField(std::string_view name, std::string_view text) {
    WriteField({name, TDataSetFieldType::String, text, text.empty()});
}

void TDataSetWriter::WriteBooleanField(std::string_view name, bool value) {
    WriteField({name, TDataSetFieldType::String, DataSetBoolText(value), false});
}

void TDataSetWriter::WriteRow(std::span<const TDataSetField> fields, bool closeRow, bool base64) {
    BeginRow();
    for (const auto& field : fields) WriteField(field, true, base64);
    if (closeRow) EndRow();
}

// ---------------------------------------------------------------------------

void TDataSetWriter::AppendName(std::string_view name) { AppendXmlName(out_, name, utf8_); }

void TDataSetWriter::AppendText(std::string_view s, bool attribute) {
    const auto& plain = attribute ? kPlainAttribute : kPlainText;
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        const size_t start = i;
        while (i < n && plain[static_cast<unsigned char>(s[i])]) ++i;
        out_.append(s.data() + start, i - start);
        if (i >= n) break;
        const auto c = static_cast<unsigned char>(s[i]);
        if (c < 0x80) {
            ++i;
            switch (c) {
            case '&': out_ += "&amp;"; break;
            case '<': out_ += "&lt;"; break;
            case '>': out_ += "&gt;"; break;
            case '"': out_ += "&quot;"; break;
            // In attributes these would be normalised to blanks by readers.
            case '\t': out_ += "&#9;"; break;
            case '\n': out_ += "&#10;"; break;
            case '\r': out_ += "&#13;"; break;
            default: break;  // other controls: not allowed in XML
            }
            continue;
        }
        const char32_t cp = DecodeUtf8Lenient(s, i);
        if (!IsXmlChar(cp)) continue;
        char byte;
        if (utf8_) {
            AppendUtf8(out_, cp);
        } else if (CodePointToCp1250(cp, byte)) {
            out_ += byte;
        } else {
            out_ += "&#";
            out_ += std::to_string(static_cast<uint32_t>(cp));
            out_ += ';';
        }
    }
}

void TDataSetWriter::AppendCData(std::string_view s) {
    out_ += "<![CDATA[";
    size_t i = 0;
    const size_t n = s.size();
    while (i < n) {
        const size_t start = i;
        while (i < n && kPlainCData[static_cast<unsigned char>(s[i])]) ++i;
        out_.append(s.data() + start, i - start);
        if (i >= n) break;
        const auto c = static_cast<unsigned char>(s[i]);
        if (c == ']') {
            if (s.substr(i, 3) == "]]>") {
                out_ += "]]]]><![CDATA[>";  // the one sequence CDATA cannot hold
                i += 3;
            } else {
                out_ += ']';
                ++i;
            }
            continue;
        }
        if (c < 0x80) {  // a control character XML cannot carry
            ++i;
            continue;
        }
        const char32_t cp = DecodeUtf8Lenient(s, i);
        if (!IsXmlChar(cp)) continue;
        char byte;
        if (utf8_) {
            AppendUtf8(out_, cp);
        } else {
            out_ += CodePointToCp1250(cp, byte) ? byte : '?';
        }
    }
    out_ += "]]>";
}

// ---------------------------------------------------------------------------

void WriteDataSetSingleRow(std::ostream& out, std::span<const TDataSetField> fields, bool base64,
                           std::string_view comment, TDataSetWriterOptions options) {
    TDataSetWriter writer(out, std::move(options));
    writer.BeginDocument();
    if (!comment.empty()) writer.WriteCData(comment);
    writer.WriteRow(fields, true, base64);
    writer.EndDocument();
}

}  // namespace kx
