// Fuzzes the reading of icon library files (.ILB): whatever the bytes, the
// reader never reads or allocates beyond them, and what it read writes back
// into a file that reads whole with the same entries.
#include <cstdint>
#include <cstdlib>
#include <string_view>

#include "client/core/caches/icon_library_file.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    const std::string_view bytes(reinterpret_cast<const char*>(data), size);
    kx::TIlbFile file;
    if (!kx::ReadIlbFile(bytes, file)) return 0;
    if (file.Entries.size() > size) std::abort();
    kx::TIlbFile again;
    bool damaged = true;
    if (!kx::ReadIlbFile(kx::WriteIlbFile(file), again, &damaged) || damaged) std::abort();
    if (again.Entries.size() != file.Entries.size() || again.Lump != file.Lump) std::abort();
    for (size_t i = 0; i < file.Entries.size(); ++i)
        if (again.Entries[i].ID != file.Entries[i].ID || again.Entries[i].Name != file.Entries[i].Name) std::abort();
    return 0;
}
