// Fuzzes the reading of dBase tables with memo files: the first two bytes
// give the table's length, the rest after it is the memo file, read as a
// dBase and as a FoxPro memo file. Whatever the bytes, the reader raises or
// gives records that match its fields.
#include <cstdint>
#include <cstdlib>
#include <string>

#include "client/core/exports/dbf_table.h"

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size) {
    if (size < 2) return 0;
    size_t tableSize = std::min<size_t>(size - 2, size_t(data[0]) | (size_t(data[1]) << 8));
    const char* bytes = reinterpret_cast<const char*>(data) + 2;
    std::string table(bytes, tableSize);
    std::string memo(bytes + tableSize, size - 2 - tableSize);
    for (auto format : {kx::TDbfMemoFormat::Dbt4, kx::TDbfMemoFormat::Fpt}) {
        try {
            kx::TDbfTable read = kx::ReadDbfTable(table, memo, {.codePage = 852, .memoFormat = format});
            for (const kx::TDbfRecord& record : read.records)
                if (record.size() != read.fields.size()) std::abort();
        } catch (const kx::EDbfError&) {
        }
    }
    return 0;
}
