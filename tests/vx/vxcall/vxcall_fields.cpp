#include "vx/vxcall/vxcall_fields.h"

#include <cstdlib>
#include <cstring>

#include "common/text/base64.h"
#include "common/text/code_pages.h"
#include "vx/vx_dates.h"

namespace vxcall {
namespace {

using vx::TFieldDef;
using vx::TFieldKind;
using vx::TRecordDef;

// Printed and accepted names follow the record fields: the box and message
// ids are dbId and dmId there.
std::string FieldName(const TFieldDef& f) {
    std::string n = f.name;
    if (n == "dbID")
        return "dbId";
    if (n == "dmID")
        return "dmId";
    if (n.empty() && f.kind == TFieldKind::OwnBytes16)
        return "text";
    return n;
}

// The field of that name, looking through inline parts; base gets the
// offset of the record that holds it.
const TFieldDef* Find(const TRecordDef& def, std::string_view name, size_t& base) {
    for (size_t i = 0; i < def.count; ++i) {
        const TFieldDef& f = def.fields[i];
        if (f.kind == TFieldKind::Inline) {
            size_t inner = 0;
            if (const TFieldDef* hit = Find(*f.sub, name, inner)) {
                base += f.offset + inner;
                return hit;
            }
        } else if (FieldName(f) == name) {
            return &f;
        }
    }
    return nullptr;
}

int64_t Number(std::string_view text) {
    std::string s(text);
    char* end = nullptr;
    long long v = std::strtoll(s.c_str(), &end, 10);
    if (s.empty() || *end != '\0')
        throw vx::EVXError("'" + s + "' is no number.");
    return v;
}

}  // namespace

TInputBuilder::~TInputBuilder() {
    for (void* b : blocks_)
        std::free(b);
}

char16_t* TInputBuilder::Text(std::string_view utf8) {
    texts_.push_back(kx::UTF8ToWide(utf8));
    return texts_.back().data();
}

void TInputBuilder::Set(const TRecordDef& def, void* record, std::string_view assignment) {
    size_t eq = assignment.find('=');
    if (eq == std::string_view::npos)
        throw vx::EVXError("'" + std::string(assignment) + "' is no path=value.");
    std::string_view path = assignment.substr(0, eq), value = assignment.substr(eq + 1);
    size_t dot = path.find('.');
    std::string_view head = path.substr(0, dot);
    size_t index = 0;
    bool indexed = false;
    size_t bracket = head.find('[');
    if (bracket != std::string_view::npos) {
        index = static_cast<size_t>(Number(head.substr(bracket + 1, head.find(']') - bracket - 1)));
        head = head.substr(0, bracket);
        indexed = true;
    }
    size_t base = 0;
    const TFieldDef* f = Find(def, head, base);
    if (f == nullptr)
        throw vx::EVXError("Unknown field '" + std::string(head) + "'.");
    char* at = static_cast<char*>(record) + base;
    std::string rest = dot == std::string_view::npos ? std::string() : std::string(path.substr(dot + 1)) + "=" +
                                                                           std::string(value);
    switch (f->kind) {
    case TFieldKind::Record:
        return Set(*f->sub, at + f->offset, rest);
    case TFieldKind::Array16: {
        if (!indexed)
            throw vx::EVXError("'" + std::string(head) + "' needs an index.");
        auto* items = vx::GetField<char*>(at, f->offset);
        uint16_t count = vx::GetField<uint16_t>(at, f->offset + sizeof(void*));
        if (index >= count) {
            char* grown = static_cast<char*>(std::calloc(index + 1, f->sub->size));
            if (items != nullptr)
                std::memcpy(grown, items, size_t(count) * f->sub->size);
            blocks_.push_back(grown);
            items = grown;
            vx::PutField<char*>(at, f->offset, items);
            vx::PutField<uint16_t>(at, f->offset + sizeof(void*), static_cast<uint16_t>(index + 1));
        }
        return Set(*f->sub, items + index * f->sub->size, rest);
    }
    case TFieldKind::Text:
        return vx::PutField<char16_t*>(at, f->offset, Text(value));
    case TFieldKind::Int32:
        return vx::PutField<int32_t>(at, f->offset, static_cast<int32_t>(Number(value)));
    case TFieldKind::Int64:
        return vx::PutField<int64_t>(at, f->offset, Number(value));
    case TFieldKind::Bool:
        return vx::PutField<uint8_t>(at, f->offset, value == "1" || value == "true" || value == "True");
    case TFieldKind::DateTime:
    case TFieldKind::Date: {
        double d = 0;
        if (!vx::ParseIsoDateTime(value, d))
            throw vx::EVXError("'" + std::string(value) + "' is no date.");
        return vx::PutField<double>(at, f->offset, d);
    }
    case TFieldKind::DbType:
        for (uint8_t t = 0; vx::DbTypeName(t) != nullptr; ++t)
            if (value == vx::DbTypeName(t))
                return vx::PutField<uint8_t>(at, f->offset, t);
        throw vx::EVXError("'" + std::string(value) + "' is no data box type.");
    case TFieldKind::MetaType:
        for (uint8_t t = 0; vx::MetaTypeName(t) != nullptr; ++t)
            if (value == vx::MetaTypeName(t))
                return vx::PutField<uint8_t>(at, f->offset, t);
        throw vx::EVXError("'" + std::string(value) + "' is no file meta type.");
    case TFieldKind::Bytes16:
    case TFieldKind::OwnBytes16:
    case TFieldKind::Bytes32: {
        std::string bytes = kx::DecodeBase64(value);
        void* block = std::calloc(bytes.size() + 1, 1);
        std::memcpy(block, bytes.data(), bytes.size());
        blocks_.push_back(block);
        vx::PutField<void*>(at, f->offset, block);
        if (f->kind == TFieldKind::Bytes32)
            vx::PutField<int32_t>(at, f->offset + sizeof(void*), static_cast<int32_t>(bytes.size()));
        else
            vx::PutField<uint16_t>(at, f->offset + sizeof(void*), static_cast<uint16_t>(bytes.size()));
        return;
    }
    case TFieldKind::Inline:
        break;
    }
    throw vx::EVXError("Cannot set '" + std::string(path) + "'.");
}

void Print(std::ostream& out, const TRecordDef& def, const void* record, const std::string& prefix) {
    const char* base = static_cast<const char*>(record);
    for (size_t i = 0; i < def.count; ++i) {
        const TFieldDef& f = def.fields[i];
        std::string name = prefix + FieldName(f);
        switch (f.kind) {
        case TFieldKind::Inline:
            Print(out, *f.sub, base + f.offset, prefix);
            break;
        case TFieldKind::Record:
            Print(out, *f.sub, base + f.offset, name + ".");
            break;
        case TFieldKind::Array16: {
            auto* items = vx::GetField<const char*>(record, f.offset);
            uint16_t n = vx::GetField<uint16_t>(record, f.offset + sizeof(void*));
            out << name << "Len=" << n << "\n";
            for (uint16_t k = 0; k < n && items != nullptr; ++k)
                Print(out, *f.sub, items + size_t(k) * f.sub->size, name + "[" + std::to_string(k) + "].");
            break;
        }
        case TFieldKind::Text:
            if (const char16_t* t = vx::GetField<const char16_t*>(record, f.offset))
                out << name << "=" << vx::FromWide(t) << "\n";
            break;
        case TFieldKind::Int32:
            out << name << "=" << vx::GetField<int32_t>(record, f.offset) << "\n";
            break;
        case TFieldKind::Int64:
            out << name << "=" << vx::GetField<int64_t>(record, f.offset) << "\n";
            break;
        case TFieldKind::Bool:
            out << name << "=" << int(vx::GetField<uint8_t>(record, f.offset)) << "\n";
            break;
        case TFieldKind::DateTime:
        case TFieldKind::Date: {
            double d = vx::GetField<double>(record, f.offset);
            out << name << "=" << (d == 0 ? std::string("0") : vx::FormatIsoDateTime(d)) << "\n";
            break;
        }
        case TFieldKind::DbType: {
            const char* t = vx::DbTypeName(vx::GetField<uint8_t>(record, f.offset));
            out << name << "=" << (t != nullptr ? t : "?") << "\n";
            break;
        }
        case TFieldKind::MetaType: {
            const char* t = vx::MetaTypeName(vx::GetField<uint8_t>(record, f.offset));
            out << name << "=" << (t != nullptr ? t : "?") << "\n";
            break;
        }
        case TFieldKind::Bytes16:
        case TFieldKind::OwnBytes16:
        case TFieldKind::Bytes32: {
            auto* p = vx::GetField<const char*>(record, f.offset);
            size_t n = f.kind == TFieldKind::Bytes32 ? size_t(vx::GetField<int32_t>(record, f.offset + sizeof(void*)))
                                                      : vx::GetField<uint16_t>(record, f.offset + sizeof(void*));
            if (p != nullptr && n > 0)
                out << name << "=" << kx::EncodeBase64(std::string_view(p, n)) << "\n";
            break;
        }
        }
    }
}

void FreeArrays(const TRecordDef& def, void* record) {
    char* base = static_cast<char*>(record);
    for (size_t i = 0; i < def.count; ++i) {
        const TFieldDef& f = def.fields[i];
        switch (f.kind) {
        case TFieldKind::Inline:
        case TFieldKind::Record:
            FreeArrays(*f.sub, base + f.offset);
            break;
        case TFieldKind::Array16: {
            auto* items = vx::GetField<char*>(record, f.offset);
            uint16_t n = vx::GetField<uint16_t>(record, f.offset + sizeof(void*));
            for (uint16_t k = 0; k < n && items != nullptr; ++k)
                FreeArrays(*f.sub, items + size_t(k) * f.sub->size);
            std::free(items);
            vx::PutField<void*>(record, f.offset, nullptr);
            break;
        }
        case TFieldKind::Bytes16:
        case TFieldKind::OwnBytes16:
        case TFieldKind::Bytes32:
            std::free(vx::GetField<void*>(record, f.offset));
            vx::PutField<void*>(record, f.offset, nullptr);
            break;
        default:
            break;
        }
    }
}

}  // namespace vxcall
