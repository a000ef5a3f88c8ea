#pragma once
// A small reader of BER/DER data: bytes become a tree of nodes, so that the
// signed message reader can walk a PKCS #7 signed message. It reads only.
// Input comes from outside: nesting stops at depth 64, and a length past
// the data or a tag or length over 31 bits raises EASN1Error.
#include <cstdint>
#include <memory>
#include <string>
#include <string_view>
#include <vector>

#include "common/logging/errors.h"

namespace mailvault {

class EASN1Error : public kx::EKxError {
public:
    using EKxError::EKxError;
};

inline constexpr int kMaxASN1Depth = 64;

class TASN1Object {
public:
    uint32_t Class = 0;        // identifier octet AND 0xC0
    uint32_t Constructed = 0;  // identifier octet AND 0x20
    uint32_t TagNumber = 0;
    int32_t Length = 0;  // -1 for the indefinite form
    std::string Content;  // of a primitive node
    std::vector<std::unique_ptr<TASN1Object>> Children;

    size_t ChildCount() const { return Children.size(); }
    // None past the last child.
    const TASN1Object* GetChild(size_t index) const;
    bool IsConstructed() const { return Constructed != 0; }
    bool IsEndOfContents() const { return Class == 0 && Constructed == 0 && TagNumber == 0 && Length == 0; }

    // The content as a signed big-endian integer (32-bit), in decimal.
    std::string AsIntegerText() const;
    // The content as a dotted object identifier.
    std::string AsOIDText() const;
    // INTEGER and OBJECT IDENTIFIER of the universal class; else empty.
    std::string AsText() const;
    // The content octets, those of a constructed node's children joined.
    void WriteContent(std::string& out) const;

    // Reads one node (and its children) at pos.
    void LoadFromStream(std::string_view bytes, size_t& pos, int depth = 0);
};

std::unique_ptr<TASN1Object> ParseASN1(std::string_view bytes);

}  // namespace mailvault
