// Fuzzes the reader of data box message files (both forms, the values,
// the attachment entries and the merge of attachments into a record).
#include <cstdint>
#include <cstdlib>
#include <cstring>
#include <string_view>

#include "plugins/mailvault/core/message_file.h"
#include "plugins/mailvault/core/vx_binding.h"

// The message records' allocator of exported arrays, which the reader never
// uses: the harness leaves libVX's binding out.
namespace mailvault {
void AllocResultArray(void** field, int32_t, int32_t count, int32_t size) {
    *field = std::calloc(static_cast<size_t>(count > 0 ? count : 1), static_cast<size_t>(size > 0 ? size : 1));
}
void FreeResultArray(void* block) { std::free(block); }
}  // namespace mailvault

extern "C" int LLVMFuzzerTestOneInput(const std::uint8_t* data, size_t size) {
    const std::string_view in(reinterpret_cast<const char*>(data), size);
    for (bool merge : {false, true}) {
        mailvault::TVXMessage message;
        if (merge) {
            mailvault::TVXFileData own;
            own.FileDescr = u"A";
            message.Files.push_back(own);
        }
        try {
            message.LoadFromFileFormat(in, merge);
            std::string again;
            mailvault::WriteMessageFormat(message, again, 0);
        } catch (const std::exception&) {
        }
    }
    return 0;
}
