#pragma once
// Texts and arrays handed out in output records: the library keeps the
// UTF-16 copies of the current call's texts until the next export is called,
// and takes arrays from the caller's allocator.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>

#include "common/logging/errors.h"
#include "vx/vx_types.h"

namespace vx {

class EVXError : public kx::EKxError {
public:
    using kx::EKxError::EKxError;
};

// UTF-8 of a caller's text (null: empty).
std::string FromWide(const char16_t* text);

class TStringHolder {
public:
    // A pointer to a UTF-16 copy of text, valid until Clear().
    TVXWideStr Hold(std::string_view utf8);
    void Clear() { texts_.clear(); }

private:
    std::deque<std::u16string> texts_;
};

// What an answer needs to fill an output record.
struct TOutputContext {
    TVXAllocator allocator = nullptr;
    TStringHolder* strings = nullptr;

    // count elements of size bytes from the allocator into *field (null for
    // none). The 16-bit count fields of the records cannot take more than
    // 65,535 entries: a longer list raises instead of wrapping.
    void* Allocate(void** field, size_t count, int32_t size) const;
};

// The largest list a 16-bit count field can carry.
inline constexpr size_t kMaxListEntries = 65535;

}  // namespace vx
