#include "vx/vx_text.h"

#include <cstdint>
#include <cstdlib>

#include "common/text/code_pages.h"

namespace vx {

std::string FromWide(const char16_t* text) {
    if (text == nullptr)
        return {};
    return kx::WideStringToString(std::u16string_view(text), kx::kCodePageUtf8);
}

TVXWideStr TStringHolder::Hold(std::string_view utf8) {
    texts_.push_back(kx::UTF8ToWide(utf8));
    return texts_.back().data();
}

void* TOutputContext::AllocateList(void** field, size_t count, int32_t size) const {
    if (count > kMaxListEntries)
        throw EVXError("The answer holds " + std::to_string(count) + " entries, more than a list can carry (" +
                       std::to_string(kMaxListEntries) + ").");
    return Allocate(field, count, size);
}

void* TOutputContext::Allocate(void** field, size_t count, int32_t size) const {
    if (count > static_cast<size_t>(INT32_MAX))
        throw EVXError("A binary value of " + std::to_string(count) + " bytes is longer than its field can carry.");
    if (allocator == nullptr)
        throw EVXError("No allocator was handed to LoadDM.");
    *field = nullptr;
    allocator(field, 0, static_cast<int32_t>(count), size);
    if (count != 0 && *field == nullptr)
        throw EVXError("The allocator gave no block.");
    if (taken != nullptr && *field != nullptr) {
        try {
            taken->push_back(*field);
        } catch (...) {
            std::free(*field);
            *field = nullptr;
            throw;
        }
    }
    return *field;
}

void ReleaseBlocks(std::vector<void*>& blocks) {
    for (void* block : blocks)
        std::free(block);
    blocks.clear();
}

}  // namespace vx
