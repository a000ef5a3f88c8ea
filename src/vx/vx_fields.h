#pragma once
// The one mapping between the flat records and XML elements, shared by the
// SOAP messages and the offline store: each record is a table of its fields
// (element name, kind, offset), read from and written to the element's
// children named like the fields.
#include <cstddef>
#include <cstdint>
#include <cstring>
#include <string>

#include "common/xml/xml_document.h"
#include "vx/vx_text.h"

struct _xmlNs;

namespace vx {

enum class TFieldKind : uint8_t {
    Text,
    Int32,
    Int64,
    Bool,
    DateTime,
    Date,
    DbType,
    MetaType,
    Bytes16,      // pointer, then a 16-bit count
    Bytes32,      // pointer, then a 32-bit count
    OwnBytes16,   // as Bytes16, in the element's own text (the hash)
    Record,       // a child element holding the sub-record's fields
    Inline,       // the sub-record's fields among this element's children
    Array16,      // a child element, one entry element per array element
};

enum TFieldFlags : uint8_t {
    kFieldAttr = 1,         // on the wire an attribute of the element
    kFieldNilIfZero = 2,    // written nil when 0 (dates)
    kFieldNilIfMinus1 = 4,  // written nil when -1 (unit numbers of list inputs)
    kFieldNarrow = 8,       // 64-bit field sent as the low 32 bits
    kFieldBadIsOne = 16,    // a number field whose text is no number reads 1
    kFieldNoWrite = 32,     // read only
    kFieldSoapOnly = 64,    // sent to the service, never kept in the store
};

struct TRecordDef;

struct TFieldDef {
    const char* name;
    TFieldKind kind;
    size_t offset;
    uint8_t flags = 0;
    const TRecordDef* sub = nullptr;  // Record, Inline, Array16
    const char* entryName = nullptr;  // Array16: name of written entries
};

struct TRecordDef {
    const TFieldDef* fields;
    size_t count;
    int32_t size;  // element size of arrays of this record
};

template <size_t N>
constexpr TRecordDef MakeRecordDef(const TFieldDef (&fields)[N], int32_t size) {
    return TRecordDef{fields, N, size};
}

// Unaligned access to packed fields.
template <typename T>
T GetField(const void* record, size_t offset) {
    T v;
    std::memcpy(&v, static_cast<const char*>(record) + offset, sizeof v);
    return v;
}
template <typename T>
void PutField(void* record, size_t offset, T v) {
    std::memcpy(static_cast<char*>(record) + offset, &v, sizeof v);
}

struct TReadContext {
    TOutputContext out;
    // Namespace URI the elements must carry; empty: no namespace (the store).
    std::string ns;
};

struct TWriteContext {
    _xmlNs* ns = nullptr;  // namespace of written elements (null: none)
    bool soap = false;     // wire forms: attributes, narrowed numbers, lower-case booleans
};

// The first child element of that local name and namespace, or null.
kx::XmlNode FindChild(const kx::XmlNode& element, const char* name, const std::string& ns);
// The element carries xsi:nil="true".
bool IsNil(const kx::XmlNode& element);

// Fields whose element (or attribute) is present are set; the others keep
// the caller's value. A Boolean text that is no Boolean raises EVXError.
void ReadRecord(const kx::XmlNode& element, const TRecordDef& def, void* record, const TReadContext& ctx);
void ReadField(const kx::XmlNode& element, const TFieldDef& field, void* record, const TReadContext& ctx);
// Appends one child per field (attributes where the wire wants them).
void WriteRecord(const kx::XmlNode& element, const TRecordDef& def, const void* record, const TWriteContext& ctx);
// A child element of element with text (null text: an empty element).
kx::XmlNode AppendElement(const kx::XmlNode& element, const char* name, const std::string* text,
                          const TWriteContext& ctx);

// The tables of the records.
extern const TRecordDef kOwnerInfoDef;
extern const TRecordDef kDbStatusDef;
extern const TRecordDef kStatusDef;
extern const TRecordDef kEnvelopeDef;
extern const TRecordDef kHashDef;
extern const TRecordDef kEventDef;
extern const TRecordDef kFileDef;
extern const TRecordDef kRecordDef;
extern const TRecordDef kRecipientDef;
extern const TRecordDef kMultipleStatusDef;
extern const TRecordDef kMessageEnvelopeSubDef;
extern const TRecordDef kMultipleEnvelopeSubDef;
extern const TRecordDef kDmMessageDef;

// Wire names of the enumerations.
const char* DbTypeName(TVXDbType type);  // null for an unknown value
const char* MetaTypeName(TVXFileMetaType type);

}  // namespace vx
