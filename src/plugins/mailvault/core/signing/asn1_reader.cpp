#include "plugins/mailvault/core/signing/asn1_reader.h"

namespace mailvault {
namespace {

[[noreturn]] void FailAsn1(const char* what) { throw EASN1Error(what); }

uint8_t ReadOctet(std::string_view bytes, size_t& pos) {
    if (pos >= bytes.size()) FailAsn1("Stream read error");
    return static_cast<uint8_t>(bytes[pos++]);
}

void ReadTag(std::string_view bytes, size_t& pos, uint32_t& cls, uint32_t& constructed, uint32_t& tag) {
    const uint8_t octet = ReadOctet(bytes, pos);
    cls = octet & 0xC0;
    constructed = octet & 0x20;
    tag = octet & 0x1F;
    if (tag != 0x1F) return;
    tag = 0;
    uint8_t next = 0;
    do {
        next = ReadOctet(bytes, pos);
        if (tag > (0x7FFFFFFFu >> 7)) FailAsn1("Integer overflow");
        tag = (tag << 7) | (next & 0x7F);
    } while (next & 0x80);
}

int32_t ReadLength(std::string_view bytes, size_t& pos) {
    const uint8_t octet = ReadOctet(bytes, pos);
    if (octet == 0x80) return -1;
    if (octet < 0x80) return octet;
    uint32_t length = 0;
    for (int n = octet & 0x7F; n > 0; --n) {
        if (length > (0x7FFFFFFFu >> 8)) FailAsn1("Integer overflow");
        length = (length << 8) | ReadOctet(bytes, pos);
    }
    return static_cast<int32_t>(length);
}

// The offset from pos, two bytes at a time, of the first pair that holds a zero.
size_t ScanEndOfContents(std::string_view bytes, size_t pos) {
    for (size_t at = pos; at < bytes.size(); at += 2)
        if (bytes[at] == 0 || (at + 1 < bytes.size() && bytes[at + 1] == 0)) return at - pos;
    FailAsn1("Stream read error");
}

}  // namespace

const TASN1Object* TASN1Object::GetChild(size_t index) const {
    return index < Children.size() ? Children[index].get() : nullptr;
}

void TASN1Object::LoadFromStream(std::string_view bytes, size_t& pos, int depth) {
    if (depth >= kMaxASN1Depth) FailAsn1("ASN.1 nesting too deep");
    ReadTag(bytes, pos, Class, Constructed, TagNumber);
    Length = ReadLength(bytes, pos);
    if (Length == 0) return;
    if (!Constructed) {
        size_t count = static_cast<size_t>(Length);
        if (Length < 0) count = ScanEndOfContents(bytes, pos);
        if (count > bytes.size() - pos) FailAsn1("Stream read error");
        Content.assign(bytes.substr(pos, count));
        pos += count;
        if (Length < 0) {
            if (bytes.size() - pos < 2) FailAsn1("Stream read error");
            pos += 2;
        }
        return;
    }
    if (Length < 0) {
        for (;;) {
            auto child = std::make_unique<TASN1Object>();
            child->LoadFromStream(bytes, pos, depth + 1);
            if (child->IsEndOfContents()) break;
            Children.push_back(std::move(child));
        }
        return;
    }
    if (static_cast<size_t>(Length) > bytes.size() - pos) FailAsn1("Stream read error");
    const size_t end = pos + static_cast<size_t>(Length);
    while (pos < end) {
        auto child = std::make_unique<TASN1Object>();
        child->LoadFromStream(bytes, pos, depth + 1);
        Children.push_back(std::move(child));
    }
}

std::string TASN1Object::AsIntegerText() const {
    uint32_t v = !Content.empty() && (static_cast<uint8_t>(Content[0]) & 0x80) ? 0xFFFFFFFFu : 0;
    for (char c : Content) v = (v << 8) | static_cast<uint8_t>(c);
    return std::to_string(static_cast<int32_t>(v));
}

std::string TASN1Object::AsOIDText() const {
    if (Content.empty()) return {};
    const uint8_t first = static_cast<uint8_t>(Content[0]);
    std::string text = std::to_string(first / 40) + "." + std::to_string(first % 40);
    uint32_t arc = 0;
    for (size_t i = 1; i < Content.size(); ++i) {
        const uint8_t octet = static_cast<uint8_t>(Content[i]);
        arc = (arc << 7) | (octet & 0x7F);
        if (!(octet & 0x80)) {
            text += "." + std::to_string(arc);
            arc = 0;
        }
    }
    return text;
}

std::string TASN1Object::AsText() const {
    if (Constructed || Class != 0) return {};
    if (TagNumber == 2) return AsIntegerText();
    if (TagNumber == 6) return AsOIDText();
    return {};
}

void TASN1Object::WriteContent(std::string& out) const {
    if (!Constructed) {
        out += Content;
        return;
    }
    for (const auto& child : Children) child->WriteContent(out);
}

std::unique_ptr<TASN1Object> ParseASN1(std::string_view bytes) {
    auto root = std::make_unique<TASN1Object>();
    size_t pos = 0;
    root->LoadFromStream(bytes, pos);
    return root;
}

}  // namespace mailvault
