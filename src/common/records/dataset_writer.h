#pragma once
// The one writer of DATASET documents, for the server (query results,
// dictionary replies) and the client (parameter documents) alike.
//
// A DATASET document: declaration, root element (normally DATASET), one R
// element per row, in each row one element per column with the attributes
// type and, for NULL, isNull="1". text and binary values go in one CDATA
// section, binary Base64-encoded. Input texts are UTF-8; the output is in the
// declared encoding (windows-1250 unless asked otherwise).
//
// Readers must concatenate adjacent CDATA sections: a value holding "]]>" is
// split over two of them, as nothing else can carry that sequence.
#include <cstdint>
#include <iosfwd>
#include <span>
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/logging/errors.h"

namespace kx {

class EDataSetError : public EKxError {
public:
    using EKxError::EKxError;
};

// Column types by index; the index is part of the format (both sides use it).
enum class TDataSetFieldType : int {
    String = 0,
    Text = 1,
    Integer = 2,
    Float = 3,
    Date = 4,
    Time = 5,
    DateTime = 6,
    Binary = 7,
    Unknown = 8,
};

// "string", "text", ... "unknown".
std::string_view DataSetTypeName(TDataSetFieldType type);
// A name outside the table, or no name, reads as String.
TDataSetFieldType DataSetTypeFromName(std::string_view name);
// An index outside 0..8 reads as String.
TDataSetFieldType DataSetTypeFromIndex(int index);

// Booleans travel as "true" and "false".
std::string_view DataSetBoolText(bool value);
// Reads "1"/"true"/"yes" and "0"/"false"/"no" (ASCII case ignored, blanks
// trimmed); anything else gives def.
bool ParseDataSetBool(std::string_view text, bool def);

inline constexpr std::string_view kDataSetRoot = "DATASET";
inline constexpr std::string_view kDataSetRow = "R";
inline constexpr std::string_view kDataSetEncoding = "windows-1250";

// The setting XMLIndent (section Misc) as the program read it at start-up:
// documents are then written indented. Off until set.
void SetXmlIndent(bool on);
bool XmlIndent();

// Whitespace between the tags; readers ignore it.
enum class TDataSetLayout {
    Compact,   // none
    Indented,  // one element per line, two blanks per level (setting XMLIndent)
    Plain,     // the line breaks of the server's plain-text select reply
};

struct TDataSetWriterOptions {
    TDataSetLayout layout = TDataSetLayout::Compact;
    // "windows-1250" or "UTF-8" (any letter case).
    std::string encoding = std::string(kDataSetEncoding);
    // Float and date values are read as wire texts and written back in the
    // wire form ("1234.50" as "1234.5", a date-time without time as
    // "yyyy-mm-dd"), as the client's documents have them.
    bool normalizeValues = false;
};

// The options of the documents the client writes: indented when the setting
// XMLIndent is on, the encoding of XmlEncoding() (xml_utils.h), values
// normalized.
TDataSetWriterOptions ClientDataSetOptions();

using TXmlAttributes = std::vector<std::pair<std::string, std::string>>;

// One column value. For Binary with base64 on, value holds the raw bytes;
// otherwise value is UTF-8 text already in its wire form (floats with ".",
// dates "yyyy-mm-dd hh:nn:ss").
struct TDataSetField {
    std::string_view name;
    TDataSetFieldType type = TDataSetFieldType::String;
    std::string_view value;
    bool isNull = false;
};

// Streaming writer. Texts are escaped as XML needs; characters XML cannot
// carry (controls other than tab, line feed and carriage return) are dropped;
// characters the output code page cannot hold become character references
// in element text and attributes, and "?" inside CDATA. Element names that
// are not XML names (a column named "0", "A B") are made into names by
// replacing the offending characters with "_" (and "_" before a leading digit).
class TDataSetWriter {
public:
    // Writes into out, flushing in blocks and at EndDocument.
    explicit TDataSetWriter(std::ostream& out, TDataSetWriterOptions options = {});
    // Appends to out.
    explicit TDataSetWriter(std::string& out, TDataSetWriterOptions options = {});
    // Flushes what is buffered; open elements stay open (a failed document
    // stays visibly incomplete).
    ~TDataSetWriter();
    TDataSetWriter(const TDataSetWriter&) = delete;
    TDataSetWriter& operator=(const TDataSetWriter&) = delete;

    // Declaration and the opened root element.
    void BeginDocument(std::string_view root = kDataSetRoot, const TXmlAttributes& attributes = {});
    // Closes every open element, root included, and flushes.
    void EndDocument();

    void BeginElement(std::string_view name, const TXmlAttributes& attributes = {});
    // Closes the innermost open element.
    void EndElement();
    // Closes the innermost open element, which must be the named one.
    void EndElement(std::string_view name);

    void BeginRow(std::string_view name = kDataSetRow, const TXmlAttributes& attributes = {}) {
        BeginElement(name, attributes);
    }
    void EndRow() { EndElement(); }

    // A CDATA section in the open element (the SQL text or comment that a
    // parameter document carries under its root).
    void WriteCData(std::string_view text);

    // One column element. Without withType it carries no attributes at all.
    // An empty name writes nothing (the client's row writer skips such fields).
    void WriteField(const TDataSetField& field, bool withType = true, bool base64 = true);
    // type "integer", never NULL.
    void WriteIntegerField(std::string_view name, int64_t value);
    // type "string", NULL when text is empty.
    void WriteStringField(std::string_view name, std::string_view text);
    // type "string", "true" or "false".
    void WriteBooleanField(std::string_view name, bool value);

    // An R element with the fields; closes it when closeRow is set.
    void WriteRow(std::span<const TDataSetField> fields, bool closeRow = true, bool base64 = true);

    // Hands the buffered text to the output stream.
    void Flush();
    // Open elements, root included.
    size_t Depth() const { return open_.size(); }

private:
    void SetEncoding(const std::string& name);
    void AppendName(std::string_view name);
    void AppendText(std::string_view utf8, bool attribute);
    void AppendCData(std::string_view utf8);
    void BeginChild();
    void AppendIndent(size_t level);
    void AfterWrite();

    std::ostream* stream_ = nullptr;
    std::string* target_ = nullptr;
    std::string buffer_;
    std::string& out_;  // buffer_ or *target_
    TDataSetLayout layout_;
    bool utf8_;
    bool normalize_ = false;
    std::string encoding_;
    struct TOpenElement {
        std::string name;
        bool hasChildren = false;  // closing tag then goes on its own line
    };
    std::vector<TOpenElement> open_;
};

// A whole document of one row (the client's parameter documents): declaration,
// root DATASET, the comment in CDATA when not empty, one R with all fields.
void WriteDataSetSingleRow(std::ostream& out, std::span<const TDataSetField> fields, bool base64,
                           std::string_view comment, TDataSetWriterOptions options = {});

}  // namespace kx
