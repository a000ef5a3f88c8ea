/*
 * Converts between flat packed records and XML elements by walking tables that give each field's
 * element name, kind and byte offset. Reading runs from ReadRecord to ReadField, which finds the
 * element or attribute and hands its text to ReadValue, or goes back into ReadRecord for nested
 * records and array entries. Writing mirrors this through WriteRecord and WriteField, down to
 * AppendElement or an attribute. The context passed along selects the namespace and the wire or
 * store form, and supplies the allocator and string holder for values handed to the caller. The
 * tables and their definitions are constant, so a call leaves nothing behind here for the next
 * one.
 */
#include "vx/vx_fields.h"

#include <libxml/tree.h>

#include <charconv>
#include <cstring>

#include "common/text/base64.h"
#include "vx/vx_dates.h"

namespace vx {
namespace {

constexpr const char* kXsiNs = "http://www.w3.org/2001/XMLSchema-instance";

// The position in this array is the number kept in the record, for reading and writing alike: "FO"
// is 0, "PO" is 5, "OVM" is 8. Inserting a name in the middle would renumber those after it, so
// the order is part of the record format.
const char* const kDbTypeNames[] = {"FO",  "PFO",     "PFO_ADVOK", "PFO_DANPOR", "PFO_INSSPR", "PO",
                                    "PO_ZAK", "PO_REQ", "OVM",       "OVM_NOTAR",  "OVM_EXEKUT", "OVM_REQ"};
// Position is value here too, from 0 for "main" to 3 for "meta". ReadValue repeats the upper bound
// 3 as a literal, so a longer list needs a change there as well.
const char* const kMetaTypeNames[] = {"main", "enclosure", "signature", "meta"};

const xmlChar* X(const char* s) { return reinterpret_cast<const xmlChar*>(s); }

// Cuts every byte up to the space character from both ends, so tabs and line breaks go too. The
// unsigned cast keeps UTF-8 bytes above 0x7F from comparing as negative numbers where char is
// signed. The result points into the argument and must not outlive it.
std::string_view Trimmed(std::string_view s) {
    while (!s.empty() && static_cast<unsigned char>(s.front()) <= ' ')
        s.remove_prefix(1);
    while (!s.empty() && static_cast<unsigned char>(s.back()) <= ' ')
        s.remove_suffix(1);
    return s;
}

// Accepts a decimal number only if it fills the whole trimmed text: " +42 " gives 42, while "42x",
// an empty text or a number beyond 64 bits returns false. On false, out keeps its old value.
bool ParseInt64(std::string_view text, int64_t& out) {
    text = Trimmed(text);
    // std::from_chars takes a minus sign but no plus sign, so the plus has to go first.
    if (!text.empty() && text.front() == '+')
        text.remove_prefix(1);
    int64_t v = 0;
    auto [p, ec] = std::from_chars(text.data(), text.data() + text.size(), v);
    if (text.empty() || ec != std::errc() || p != text.data() + text.size())
        return false;
    out = v;
    return true;
}

// Folds only A to Z, so the result does not depend on the locale; bytes of non-ASCII characters
// must match exactly.
bool EqualsNoCase(std::string_view a, std::string_view b) {
    if (a.size() != b.size())
        return false;
    for (size_t i = 0; i < a.size(); ++i) {
        char x = a[i], y = b[i];
        if (x >= 'A' && x <= 'Z')
            x = static_cast<char>(x - 'A' + 'a');
        if (y >= 'A' && y <= 'Z')
            y = static_cast<char>(y - 'A' + 'a');
        if (x != y)
            return false;
    }
    return true;
}

// Tries the words first, then any integer: "TRUE" and "-1" are true, "0" is false. An empty text
// is neither and throws, and the exception ends the whole record's reading with the earlier fields
// already stored.
bool ReadBoolean(std::string_view text, const char* name) {
    std::string_view t = Trimmed(text);
    if (EqualsNoCase(t, "true"))
        return true;
    if (EqualsNoCase(t, "false"))
        return false;
    int64_t n = 0;
    if (ParseInt64(t, n))
        return n != 0;
    throw EVXError("'" + std::string(text) + "' is not a valid Boolean value (" + name + ").");
}

// Does not throw on bad text, unlike ReadBoolean: an empty, malformed or too large number reads as
// 0, or as 1 when the field has kFieldBadIsOne.
int64_t ReadNumber(std::string_view text, uint8_t flags) {
    int64_t n = 0;
    if (ParseInt64(text, n))
        return n;
    return (flags & kFieldBadIsOne) ? 1 : 0;
}

// The bytes of a Base64 text in a block from the allocator.
void ReadBytes(std::string_view text, void* record, size_t offset, bool wide, const TReadContext& ctx) {
    std::string bytes = kx::DecodeBase64(text);
    // 65535 bytes is the most a 16-bit count can express; 65536 would be stored as 0. The check
    // comes before the allocation and before any store, so a refused value leaves the field
    // unchanged.
    if (!wide && bytes.size() > 0xFFFF)
        throw EVXError("A binary value of " + std::to_string(bytes.size()) + " bytes is longer than its field can carry.");
    void* block = nullptr;
    if (!bytes.empty()) {
        // The field may be unaligned: allocate into a local, then store it.
        ctx.out.Allocate(&block, bytes.size(), 1);
        std::memcpy(block, bytes.data(), bytes.size());
    }
    // The count lies directly behind the pointer with no padding, so with 8-byte pointers a field
    // at offset 16 has its count at 24. Empty data stores a null pointer and a count of 0.
    PutField<void*>(record, offset, block);
    if (wide)
        PutField<int32_t>(record, offset + sizeof(void*), static_cast<int32_t>(bytes.size()));
    else
        PutField<uint16_t>(record, offset + sizeof(void*), static_cast<uint16_t>(bytes.size()));
}

void ReadValue(std::string_view text, const TFieldDef& f, void* record, const TReadContext& ctx) {
    switch (f.kind) {
    case TFieldKind::Text:
        // The record gets what the string holder returns, not a block from the allocator, so the
        // text depends on that holder.
        PutField<TVXWideStr>(record, f.offset, ctx.out.strings->Hold(text));
        break;
    case TFieldKind::Int32:
        PutField<int32_t>(record, f.offset, static_cast<int32_t>(ReadNumber(text, f.flags)));
        break;
    case TFieldKind::Int64:
        PutField<int64_t>(record, f.offset, ReadNumber(text, f.flags));
        break;
    case TFieldKind::Bool:
        PutField<TVXBoolean>(record, f.offset, ReadBoolean(text, f.name) ? 1 : 0);
        break;
    case TFieldKind::DateTime:
    case TFieldKind::Date: {
        // Date and DateTime are parsed alike; they differ only in how WriteField formats them.
        kx::TDateTime v = 0;
        // Text that is no date leaves the field as the caller set it.
        if (ParseIsoDateTime(text, v))
            PutField<double>(record, f.offset, v);
        break;
    }
    case TFieldKind::DbType: {
        // The match is case-sensitive, and an unknown name leaves the field as it was. "OVM"
        // stores 8.
        std::string_view t = Trimmed(text);
        for (size_t i = 0; i < std::size(kDbTypeNames); ++i)
            if (t == kDbTypeNames[i])
                PutField<TVXDbType>(record, f.offset, static_cast<TVXDbType>(i));
        break;
    }
    case TFieldKind::MetaType: {
        std::string_view t = Trimmed(text);
        // Starting from 0 makes any unknown text read as "main", where DbType would keep the old
        // value. Numbers are accepted besides names: "2" and "signature" both store 2, while "7"
        // is out of range and stores 0.
        TVXFileMetaType v = 0;
        int64_t n = 0;
        if (ParseInt64(t, n) && n >= 0 && n <= 3)
            v = static_cast<TVXFileMetaType>(n);
        for (size_t i = 0; i < std::size(kMetaTypeNames); ++i)
            if (t == kMetaTypeNames[i])
                v = static_cast<TVXFileMetaType>(i);
        PutField<TVXFileMetaType>(record, f.offset, v);
        break;
    }
    case TFieldKind::Bytes16:
    case TFieldKind::OwnBytes16:
        ReadBytes(text, record, f.offset, false, ctx);
        break;
    case TFieldKind::Bytes32:
        ReadBytes(text, record, f.offset, true, ctx);
        break;
    // Record, Inline and Array16 do not arrive here, because ReadField handles them before it
    // calls ReadValue.
    default:
        break;
    }
}

// Gives the namespace URI, not the prefix. An element without a namespace gives an empty string,
// which equals the empty ctx.ns used for the store.
std::string NodeNs(_xmlNode* node) {
    return node->ns != nullptr && node->ns->href != nullptr ? reinterpret_cast<const char*>(node->ns->href) : "";
}

// Takes the entries by position and does not compare their names with f.entryName, which only
// writing uses.
void ReadArray(const kx::XmlNode& list, const TFieldDef& f, void* record, const TReadContext& ctx) {
    std::vector<kx::XmlNode> entries = list.children();
    void* block = nullptr;
    if (!entries.empty()) {
        ctx.out.AllocateList(&block, entries.size(), f.sub->size);
        // The block is the caller's from here on: store it before reading
        // entries, so a failing entry does not lose it.
        PutField<void*>(record, f.offset, block);
        PutField<uint16_t>(record, f.offset + sizeof(void*), static_cast<uint16_t>(entries.size()));
        // Entry i starts at i times the sub-record's size: with a size of 40, the third entry
        // starts at byte 80. That size must therefore equal the stride of the caller's array.
        for (size_t i = 0; i < entries.size(); ++i)
            ReadRecord(entries[i], *f.sub, static_cast<char*>(block) + i * f.sub->size, ctx);
        return;
    }
    // A list element that is present but empty clears the pointer and the count, whereas a missing
    // or nil one leaves both alone in ReadField.
    PutField<void*>(record, f.offset, nullptr);
    PutField<uint16_t>(record, f.offset + sizeof(void*), 0);
}

// Reuses a declaration of the URI found on the node or its ancestors, whatever its prefix, and
// otherwise declares it on the node itself. A declaration made that way is not in scope for the
// node's siblings, so each nil sibling may carry its own.
_xmlNs* XsiNs(_xmlNode* node) {
    xmlNsPtr ns = xmlSearchNsByHref(node->doc, node, X(kXsiNs));
    if (ns == nullptr)
        ns = xmlNewNs(node, X(kXsiNs), X("xsi"));
    return ns;
}

// An element that says "no value" on the wire; nothing in the store.
void AppendNil(const kx::XmlNode& element, const char* name, const TWriteContext& ctx) {
    // Leaving the element out loses nothing on reading, since ReadField treats a nil element and
    // an absent one alike.
    if (!ctx.soap)
        return;
    kx::XmlNode e = AppendElement(element, name, nullptr, ctx);
    xmlSetNsProp(e.raw(), XsiNs(e.raw()), X("nil"), X("true"));
}

void WriteText(const kx::XmlNode& element, const TFieldDef& f, const std::string& text, const TWriteContext& ctx) {
    // In the store even kFieldAttr fields become child elements. ReadField looks for a child first
    // and an attribute second, so it reads both forms.
    if ((f.flags & kFieldAttr) && ctx.soap) {
        if (xmlSetProp(element.raw(), X(f.name), X(text.c_str())) == nullptr)
            throw EVXError(std::string("Cannot set the attribute ") + f.name + ".");
        return;
    }
    AppendElement(element, f.name, &text, ctx);
}

void WriteBytes(const kx::XmlNode& element, const TFieldDef& f, const void* record, size_t count,
                const TWriteContext& ctx) {
    // With a count of 0 no element is written at all, and the pointer is not read.
    if (count == 0)
        return;
    auto* p = GetField<const char*>(record, f.offset);
    std::string_view bytes(p, count);
    std::string text = ctx.soap ? kx::EncodeBase64(bytes) : kx::EncodeBase64Lines(bytes);
    // OwnBytes16 has no element name, so its text goes straight into the current element. Base64
    // uses no character that XML needs escaped.
    if (f.kind == TFieldKind::OwnBytes16)
        xmlNodeAddContent(element.raw(), X(text.c_str()));
    else
        AppendElement(element, f.name, &text, ctx);
}

void WriteField(const kx::XmlNode& element, const TFieldDef& f, const void* record, const TWriteContext& ctx) {
    const char* base = static_cast<const char*>(record);
    switch (f.kind) {
    case TFieldKind::Text:
        WriteText(element, f, FromWide(GetField<const char16_t*>(record, f.offset)), ctx);
        break;
    case TFieldKind::Int32:
        WriteText(element, f, std::to_string(GetField<int32_t>(record, f.offset)), ctx);
        break;
    case TFieldKind::Int64: {
        int64_t v = GetField<int64_t>(record, f.offset);
        // The test sees the full 64-bit value, before narrowing. A value of 4294967295 is thus not
        // nil, though narrowing then turns it into -1 and writes "-1".
        if ((f.flags & kFieldNilIfMinus1) && v == -1)
            return AppendNil(element, f.name, ctx);
        // Keeps the low 32 bits as a signed number: 4294967301 is sent as 5. The store keeps the
        // full value.
        if ((f.flags & kFieldNarrow) && ctx.soap)
            v = static_cast<int32_t>(static_cast<uint32_t>(static_cast<uint64_t>(v)));
        WriteText(element, f, std::to_string(v), ctx);
        break;
    }
    case TFieldKind::Bool: {
        bool v = GetField<TVXBoolean>(record, f.offset) != 0;
        // The two forms differ only in case, which ReadBoolean ignores.
        WriteText(element, f, ctx.soap ? (v ? "true" : "false") : (v ? "True" : "False"), ctx);
        break;
    }
    case TFieldKind::DateTime:
    case TFieldKind::Date: {
        double v = GetField<double>(record, f.offset);
        // 0 stands for "no date": nil on the wire, no element in the store.
        if (v == 0)
            return AppendNil(element, f.name, ctx);
        WriteText(element, f, f.kind == TFieldKind::Date ? FormatIsoDate(v) : FormatIsoDateTime(v), ctx);
        break;
    }
    case TFieldKind::DbType: {
        const char* name = DbTypeName(GetField<TVXDbType>(record, f.offset));
        if (name == nullptr)
            return AppendNil(element, f.name, ctx);
        WriteText(element, f, name, ctx);
        break;
    }
    case TFieldKind::MetaType: {
        const char* name = MetaTypeName(GetField<TVXFileMetaType>(record, f.offset));
        // An unknown value is left out entirely, on the wire too, whereas an unknown DbType is
        // written there as nil.
        if (name != nullptr)
            WriteText(element, f, name, ctx);
        break;
    }
    case TFieldKind::Bytes16:
    case TFieldKind::OwnBytes16:
        WriteBytes(element, f, record, GetField<uint16_t>(record, f.offset + sizeof(void*)), ctx);
        break;
    case TFieldKind::Bytes32: {
        int32_t n = GetField<int32_t>(record, f.offset + sizeof(void*));
        // A negative count is taken as 0; converted directly to size_t it would become a huge
        // length.
        WriteBytes(element, f, record, n > 0 ? static_cast<size_t>(n) : 0, ctx);
        break;
    }
    case TFieldKind::Record:
        // The sub-record lies inside the parent record at f.offset, not behind a pointer. Inline
        // below uses the same memory layout but adds no element of its own.
        WriteRecord(AppendElement(element, f.name, nullptr, ctx), *f.sub, base + f.offset, ctx);
        break;
    case TFieldKind::Inline:
        WriteRecord(element, *f.sub, base + f.offset, ctx);
        break;
    case TFieldKind::Array16: {
        // The list element is written even for no entries, so reading it back resets the array
        // instead of keeping old contents.
        kx::XmlNode list = AppendElement(element, f.name, nullptr, ctx);
        auto* items = GetField<const char*>(record, f.offset);
        uint16_t n = GetField<uint16_t>(record, f.offset + sizeof(void*));
        // A null pointer ends the loop at once, whatever the count says.
        for (uint16_t i = 0; i < n && items != nullptr; ++i)
            WriteRecord(AppendElement(list, f.entryName, nullptr, ctx), *f.sub, items + size_t(i) * f.sub->size, ctx);
        break;
    }
    }
}

}  // namespace

// A value past the end, such as 12, gives null, so callers must test the result before using it as
// text.
const char* DbTypeName(TVXDbType type) { return type < std::size(kDbTypeNames) ? kDbTypeNames[type] : nullptr; }
const char* MetaTypeName(TVXFileMetaType type) {
    return type < std::size(kMetaTypeNames) ? kMetaTypeNames[type] : nullptr;
}

kx::XmlNode FindChild(const kx::XmlNode& element, const char* name, const std::string& ns) {
    for (_xmlNode* c = element.raw()->children; c != nullptr; c = c->next) {
        // The node type has to be tested too: libxml2 gives text nodes the name "text", so a name
        // comparison alone could match one. Among duplicates the first in document order wins.
        if (c->type == XML_ELEMENT_NODE && std::strcmp(reinterpret_cast<const char*>(c->name), name) == 0 &&
            NodeNs(c) == ns)
            return kx::XmlNode(c);
    }
    return {};
}

bool IsNil(const kx::XmlNode& element) {
    // The lookup goes by namespace URI, so the prefix in the document does not matter. The
    // returned string is a copy that must be released with xmlFree, and "1" counts as true as
    // well.
    xmlChar* v = xmlGetNsProp(element.raw(), X("nil"), X(kXsiNs));
    bool nil = v != nullptr && (std::strcmp(reinterpret_cast<const char*>(v), "true") == 0 ||
                                std::strcmp(reinterpret_cast<const char*>(v), "1") == 0);
    xmlFree(v);
    return nil;
}

void ReadField(const kx::XmlNode& element, const TFieldDef& f, void* record, const TReadContext& ctx) {
    char* base = static_cast<char*>(record);
    // Inline and OwnBytes16 come first because they have no child element to look for; their table
    // names are empty.
    if (f.kind == TFieldKind::Inline)
        return ReadRecord(element, *f.sub, base + f.offset, ctx);
    if (f.kind == TFieldKind::OwnBytes16) {
        // The trimmed view is copied within the same expression, so it cannot outlast the text it
        // points into. Blank content leaves the pointer and count untouched.
        std::string text(Trimmed(element.text()));
        if (!text.empty())
            ReadValue(text, f, record, ctx);
        return;
    }
    kx::XmlNode child = FindChild(element, f.name, ctx.ns);
    if (child) {
        // A nil child ends the search: the field keeps its value and an attribute of the same name
        // is not tried.
        if (IsNil(child))
            return;
        if (f.kind == TFieldKind::Record)
            return ReadRecord(child, *f.sub, base + f.offset, ctx);
        if (f.kind == TFieldKind::Array16)
            return ReadArray(child, f, record, ctx);
        // An empty element that is not nil still counts as a value: a number field reads 0 or 1 by
        // its flag, and a Boolean field throws.
        return ReadValue(child.text(), f, record, ctx);
    }
    // Nested records and arrays have no attribute form. For the other kinds the attribute is tried
    // whether or not the field has kFieldAttr.
    if (f.kind == TFieldKind::Record || f.kind == TFieldKind::Array16)
        return;
    // The wire carries some fields as attributes.
    if (std::optional<std::string> a = element.findAttr(f.name))
        ReadValue(*a, f, record, ctx);
}

void ReadRecord(const kx::XmlNode& element, const TRecordDef& def, void* record, const TReadContext& ctx) {
    for (size_t i = 0; i < def.count; ++i)
        ReadField(element, def.fields[i], record, ctx);
}

// Table order is the order of the written elements, so moving a table row changes the output.
// Reading finds fields by name and does not depend on it.
void WriteRecord(const kx::XmlNode& element, const TRecordDef& def, const void* record, const TWriteContext& ctx) {
    for (size_t i = 0; i < def.count; ++i) {
        const TFieldDef& f = def.fields[i];
        // kFieldNoWrite suppresses a field in both forms, kFieldSoapOnly only in the store: dmOVM
        // is written when ctx.soap is true and skipped otherwise.
        if (!(f.flags & kFieldNoWrite) && (ctx.soap || !(f.flags & kFieldSoapOnly)))
            WriteField(element, f, record, ctx);
    }
}

kx::XmlNode AppendElement(const kx::XmlNode& element, const char* name, const std::string* text,
                          const TWriteContext& ctx) {
    // xmlNewTextChild escapes the text, so "A & B" can be passed as it is. With a null namespace
    // libxml2 gives the child its parent's, so an element has none only below a parent without
    // one.
    _xmlNode* e = xmlNewTextChild(element.raw(), ctx.ns, X(name), text != nullptr ? X(text->c_str()) : nullptr);
    if (e == nullptr)
        throw EVXError(std::string("Cannot write the element ") + name + ".");
    return kx::XmlNode(e);
}

// ---- Tables ----

#define VX_F(rec, member, wire, kind, ...) TFieldDef{wire, TFieldKind::kind, offsetof(rec, member), __VA_ARGS__}

namespace {

// The arguments after the kind fill flags, sub and entryName in that order; those left out keep
// their defaults. The kind must match the member's width, since PutField copies the full size of
// the kind's type and would otherwise overwrite the neighbouring member. Names are matched with
// exact case, as with "dbID" for the member dbId.
const TFieldDef kOwnerInfoFields[] = {
    VX_F(TVXOwnerInfo, dbId, "dbID", Text),
    VX_F(TVXOwnerInfo, dbType, "dbType", DbType),
    VX_F(TVXOwnerInfo, ic, "ic", Text),
    VX_F(TVXOwnerInfo, pnFirstName, "pnFirstName", Text),
    VX_F(TVXOwnerInfo, pnMiddleName, "pnMiddleName", Text),
    VX_F(TVXOwnerInfo, pnLastName, "pnLastName", Text),
    VX_F(TVXOwnerInfo, pnLastNameAtBirth, "pnLastNameAtBirth", Text),
    VX_F(TVXOwnerInfo, firmName, "firmName", Text),
    VX_F(TVXOwnerInfo, biDate, "biDate", Date),
    VX_F(TVXOwnerInfo, biCity, "biCity", Text),
    VX_F(TVXOwnerInfo, biCounty, "biCounty", Text),
    VX_F(TVXOwnerInfo, biState, "biState", Text),
    VX_F(TVXOwnerInfo, adCity, "adCity", Text),
    VX_F(TVXOwnerInfo, adStreet, "adStreet", Text),
    VX_F(TVXOwnerInfo, adNumberInStreet, "adNumberInStreet", Text),
    VX_F(TVXOwnerInfo, adNumberInMunicipality, "adNumberInMunicipality", Text),
    VX_F(TVXOwnerInfo, adZipCode, "adZipCode", Text),
    VX_F(TVXOwnerInfo, adState, "adState", Text),
    VX_F(TVXOwnerInfo, nationality, "nationality", Text),
    VX_F(TVXOwnerInfo, email, "email", Text),
    VX_F(TVXOwnerInfo, telNumber, "telNumber", Text),
    VX_F(TVXOwnerInfo, identifier, "identifier", Text),
    VX_F(TVXOwnerInfo, registryCode, "registryCode", Text),
    VX_F(TVXOwnerInfo, dbState, "dbState", Int32),
    VX_F(TVXOwnerInfo, dbEffectiveOVM, "dbEffectiveOVM", Bool),
    VX_F(TVXOwnerInfo, dbOpenAddressing, "dbOpenAddressing", Bool),
};

const TFieldDef kDbStatusFields[] = {
    VX_F(TVXDbStatus, dbStatusCode, "dbStatusCode", Text),
    VX_F(TVXDbStatus, dbStatusMessage, "dbStatusMessage", Text),
    VX_F(TVXDbStatus, dbStatusRefNumber, "dbStatusRefNumber", Text),
};

const TFieldDef kStatusFields[] = {
    VX_F(TVXStatus, dmStatusCode, "dmStatusCode", Text),
    VX_F(TVXStatus, dmStatusMessage, "dmStatusMessage", Text),
};

// kRecordFields and kDmMessageFields both embed this table inline, so a row changed here changes
// those records' XML as well.
const TFieldDef kEnvelopeFields[] = {
    VX_F(TVXDmEnvelope, dmId, "dmID", Text),
    VX_F(TVXDmEnvelope, dbIDSender, "dbIDSender", Text),
    VX_F(TVXDmEnvelope, dmSender, "dmSender", Text),
    VX_F(TVXDmEnvelope, dmSenderAddress, "dmSenderAddress", Text),
    VX_F(TVXDmEnvelope, dmSenderType, "dmSenderType", Int64),
    VX_F(TVXDmEnvelope, dmRecipient, "dmRecipient", Text),
    VX_F(TVXDmEnvelope, dmRecipientAddress, "dmRecipientAddress", Text),
    VX_F(TVXDmEnvelope, dmAmbiguousRecipient, "dmAmbiguousRecipient", Bool),
    VX_F(TVXDmEnvelope, dmSenderOrgUnit, "dmSenderOrgUnit", Text),
    VX_F(TVXDmEnvelope, dmSenderOrgUnitNum, "dmSenderOrgUnitNum", Int32),
    VX_F(TVXDmEnvelope, dbIDRecipient, "dbIDRecipient", Text),
    VX_F(TVXDmEnvelope, dmRecipientOrgUnit, "dmRecipientOrgUnit", Text),
    VX_F(TVXDmEnvelope, dmRecipientOrgUnitNum, "dmRecipientOrgUnitNum", Int32),
    VX_F(TVXDmEnvelope, dmToHands, "dmToHands", Text),
    VX_F(TVXDmEnvelope, dmAnnotation, "dmAnnotation", Text),
    VX_F(TVXDmEnvelope, dmRecipientRefNumber, "dmRecipientRefNumber", Text),
    VX_F(TVXDmEnvelope, dmSenderRefNumber, "dmSenderRefNumber", Text),
    VX_F(TVXDmEnvelope, dmRecipientIdent, "dmRecipientIdent", Text),
    VX_F(TVXDmEnvelope, dmSenderIdent, "dmSenderIdent", Text),
    VX_F(TVXDmEnvelope, dmLegalTitleLaw, "dmLegalTitleLaw", Int32),
    VX_F(TVXDmEnvelope, dmLegalTitleYear, "dmLegalTitleYear", Int32),
    VX_F(TVXDmEnvelope, dmLegalTitleSect, "dmLegalTitleSect", Text),
    VX_F(TVXDmEnvelope, dmLegalTitlePar, "dmLegalTitlePar", Text),
    VX_F(TVXDmEnvelope, dmLegalTitlePoint, "dmLegalTitlePoint", Text),
    VX_F(TVXDmEnvelope, dmPersonalDelivery, "dmPersonalDelivery", Bool),
    VX_F(TVXDmEnvelope, dmAllowSubstDelivery, "dmAllowSubstDelivery", Bool),
};

// On the wire the algorithm is an attribute and the Base64 hash is the element's own text, hence
// the empty name in the second row.
const TFieldDef kHashFields[] = {
    VX_F(TVXHash, algorithm, "algorithm", Text, kFieldAttr),
    VX_F(TVXHash, text, "", OwnBytes16),
};

const TFieldDef kEventFields[] = {
    VX_F(TVXEvent, dmEventTime, "dmEventTime", DateTime),
    VX_F(TVXEvent, dmEventDescr, "dmEventDescr", Text),
};

// The two contents are child elements with 32-bit counts, so they may exceed 65535 bytes. The
// descriptive fields are attributes on the wire and child elements in the store.
const TFieldDef kFileFields[] = {
    VX_F(TVXFile, dmXMLContent, "dmXMLContent", Bytes32),
    VX_F(TVXFile, dmEncodedContent, "dmEncodedContent", Bytes32),
    VX_F(TVXFile, dmMimeType, "dmMimeType", Text, kFieldAttr),
    VX_F(TVXFile, dmFileMetaType, "dmFileMetaType", MetaType, kFieldAttr),
    VX_F(TVXFile, dmFileGuid, "dmFileGuid", Text, kFieldAttr),
    VX_F(TVXFile, dmUpFileGuid, "dmUpFileGuid", Text, kFieldAttr),
    VX_F(TVXFile, dmFileDescr, "dmFileDescr", Text, kFieldAttr),
    VX_F(TVXFile, dmFormat, "dmFormat", Text, kFieldAttr),
};

}  // namespace

// These stand outside the unnamed namespace because the header declares them extern for other
// sources. The field count is deduced from the array; the sizeof must name the same struct as the
// table's rows, as it is the stride for arrays.
const TRecordDef kOwnerInfoDef = MakeRecordDef(kOwnerInfoFields, sizeof(TVXOwnerInfo));
const TRecordDef kDbStatusDef = MakeRecordDef(kDbStatusFields, sizeof(TVXDbStatus));
const TRecordDef kStatusDef = MakeRecordDef(kStatusFields, sizeof(TVXStatus));
const TRecordDef kEnvelopeDef = MakeRecordDef(kEnvelopeFields, sizeof(TVXDmEnvelope));
const TRecordDef kHashDef = MakeRecordDef(kHashFields, sizeof(TVXHash));
const TRecordDef kEventDef = MakeRecordDef(kEventFields, sizeof(TVXEvent));
const TRecordDef kFileDef = MakeRecordDef(kFileFields, sizeof(TVXFile));

namespace {

// The Inline row adds the envelope's offsets to that of dmId, so an envelope member at offset 16
// is found 16 bytes after dmId. From dmId on, TVXRecord must therefore be laid out exactly like
// TVXDmEnvelope.
const TFieldDef kRecordFields[] = {
    VX_F(TVXRecord, dmOrdinal, "dmOrdinal", Int64),
    VX_F(TVXRecord, dmId, "", Inline, 0, &kEnvelopeDef),
    VX_F(TVXRecord, dmMessageStatus, "dmMessageStatus", Int64),
    VX_F(TVXRecord, dmAttachmentSize, "dmAttachmentSize", Int64),
    VX_F(TVXRecord, dmDeliveryTime, "dmDeliveryTime", DateTime),
    VX_F(TVXRecord, dmAcceptanceTime, "dmAcceptanceTime", DateTime),
    VX_F(TVXRecord, dmType, "dmType", Text, kFieldAttr),
};

// The unit number is a 32-bit member here but a 64-bit one in VX_SUB_RECIPIENT_FIELDS, so the rows
// cannot be shared between the two.
const TFieldDef kRecipientFields[] = {
    VX_F(TVXRecipient, dbIDRecipient, "dbIDRecipient", Text),
    VX_F(TVXRecipient, dmRecipientOrgUnit, "dmRecipientOrgUnit", Text),
    VX_F(TVXRecipient, dmRecipientOrgUnitNum, "dmRecipientOrgUnitNum", Int32),
    VX_F(TVXRecipient, dmToHands, "dmToHands", Text),
};

// dmStatus becomes a child element with its own fields inside, read into the status record
// embedded at that offset.
const TFieldDef kMultipleStatusFields[] = {
    VX_F(TVXMultipleStatus, dmID, "dmID", Text),
    VX_F(TVXMultipleStatus, dmStatus, "dmStatus", Record, 0, &kStatusDef),
};

// Fields of a new message; dmOVM goes to the service only.
#define VX_SUB_FIELDS(rec)                                                          \
    VX_F(rec, dmSenderOrgUnit, "dmSenderOrgUnit", Text),                            \
    VX_F(rec, dmSenderOrgUnitNum, "dmSenderOrgUnitNum", Int64, kFieldNarrow)
// Kept apart from the other rows because only the single-recipient envelope includes them, between
// the sender and the tail rows.
#define VX_SUB_RECIPIENT_FIELDS(rec)                                                \
    VX_F(rec, dbIDRecipient, "dbIDRecipient", Text),                                \
    VX_F(rec, dmRecipientOrgUnit, "dmRecipientOrgUnit", Text),                      \
    VX_F(rec, dmRecipientOrgUnitNum, "dmRecipientOrgUnitNum", Int64, kFieldNarrow), \
    VX_F(rec, dmToHands, "dmToHands", Text)
// The Int64 rows with kFieldNarrow are cut to 32 bits on the wire only.
#define VX_SUB_TAIL_FIELDS(rec)                                                     \
    VX_F(rec, dmAnnotation, "dmAnnotation", Text),                                  \
    VX_F(rec, dmRecipientRefNumber, "dmRecipientRefNumber", Text),                  \
    VX_F(rec, dmSenderRefNumber, "dmSenderRefNumber", Text),                        \
    VX_F(rec, dmRecipientIdent, "dmRecipientIdent", Text),                          \
    VX_F(rec, dmSenderIdent, "dmSenderIdent", Text),                                \
    VX_F(rec, dmLegalTitleLaw, "dmLegalTitleLaw", Int64, kFieldNarrow),             \
    VX_F(rec, dmLegalTitleYear, "dmLegalTitleYear", Int64, kFieldNarrow),           \
    VX_F(rec, dmLegalTitleSect, "dmLegalTitleSect", Text),                          \
    VX_F(rec, dmLegalTitlePar, "dmLegalTitlePar", Text),                            \
    VX_F(rec, dmLegalTitlePoint, "dmLegalTitlePoint", Text),                        \
    VX_F(rec, dmPersonalDelivery, "dmPersonalDelivery", Bool),                      \
    VX_F(rec, dmAllowSubstDelivery, "dmAllowSubstDelivery", Bool),                  \
    VX_F(rec, dmOVM, "dmOVM", Bool, kFieldSoapOnly)

const TFieldDef kMessageEnvelopeSubFields[] = {
    VX_SUB_FIELDS(TVXMessageEnvelopeSub),
    VX_SUB_RECIPIENT_FIELDS(TVXMessageEnvelopeSub),
    VX_SUB_TAIL_FIELDS(TVXMessageEnvelopeSub),
};

// Has no recipient rows, so WriteRecord with this table writes no recipient elements.
const TFieldDef kMultipleEnvelopeSubFields[] = {
    VX_SUB_FIELDS(TVXMultipleMessageEnvelopeSub),
    VX_SUB_TAIL_FIELDS(TVXMultipleMessageEnvelopeSub),
};

// Writes one "dmFiles" element with a "dmFile" inside it per file, beside the envelope's own
// fields. The count behind the pointer has 16 bits.
const TFieldDef kDmMessageFields[] = {
    VX_F(TVXDmMessage, dmId, "", Inline, 0, &kEnvelopeDef),
    VX_F(TVXDmMessage, dmFiles, "dmFiles", Array16, 0, &kFileDef, "dmFile"),
};

}  // namespace

const TRecordDef kRecordDef = MakeRecordDef(kRecordFields, sizeof(TVXRecord));
const TRecordDef kRecipientDef = MakeRecordDef(kRecipientFields, sizeof(TVXRecipient));
const TRecordDef kMultipleStatusDef = MakeRecordDef(kMultipleStatusFields, sizeof(TVXMultipleStatus));
const TRecordDef kMessageEnvelopeSubDef = MakeRecordDef(kMessageEnvelopeSubFields, sizeof(TVXMessageEnvelopeSub));
const TRecordDef kMultipleEnvelopeSubDef =
    MakeRecordDef(kMultipleEnvelopeSubFields, sizeof(TVXMultipleMessageEnvelopeSub));
const TRecordDef kDmMessageDef = MakeRecordDef(kDmMessageFields, sizeof(TVXDmMessage));

#undef VX_F

}  // namespace vx
