#pragma once
// Texts and arrays handed out in output records: the library keeps the
// UTF-16 copies of the current call's texts until the next export is called,
// and takes arrays from the caller's allocator.
#include <cstdint>
#include <deque>
#include <string>
#include <string_view>
#include <vector>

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
    // When set, every block Allocate takes is noted here, so that an answer
    // that fails to read can give its arrays back (ReleaseBlocks).
    std::vector<void*>* taken = nullptr;

    // count elements of size bytes from the allocator into *field (null for
    // none). The allocator takes a 32-bit count: more raises. Byte arrays
    // (contents, signatures) have 32-bit count fields and come this way.
    void* Allocate(void** field, size_t count, int32_t size) const;
    // As Allocate for a list of records, whose 16-bit count field cannot
    // take more than 65,535 entries: a longer list raises instead of wrapping.
    void* AllocateList(void** field, size_t count, int32_t size) const;
};

// Gives back blocks taken from the caller's allocator that never reached
// the caller. The allocator takes them from the process heap the library
// shares with its caller (see TVXAllocator), so free() is their release.
void ReleaseBlocks(std::vector<void*>& blocks);

// The largest list a 16-bit count field can carry.
inline constexpr size_t kMaxListEntries = 65535;

}  // namespace vx
