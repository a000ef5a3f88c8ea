// A warm pass after a cold one: the database file is back in the page
// cache whole, not only the pages the cold pass happened to read.
#include <fcntl.h>
#include <sys/mman.h>
#include <unistd.h>

#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "office.h"

namespace kx::bench::workload {
namespace {

namespace fs = std::filesystem;

// Pages of the file that the page cache holds, and of how many.
std::pair<size_t, size_t> ResidentPages(const std::string& path) {
    const int fd = ::open(path.c_str(), O_RDONLY | O_CLOEXEC);
    const size_t size = fs::file_size(path);
    void* map = ::mmap(nullptr, size, PROT_READ, MAP_SHARED, fd, 0);
    const size_t page = static_cast<size_t>(::sysconf(_SC_PAGESIZE));
    std::vector<unsigned char> in((size + page - 1) / page);
    ::mincore(map, size, in.data());
    ::munmap(map, size);
    ::close(fd);
    size_t resident = 0;
    for (unsigned char c : in) resident += c & 1;
    return {resident, in.size()};
}

TEST(WorkloadPageCache, AWarmPassAfterAColdOneFindsTheWholeFileCached) {
    // In the build tree, on the disk: a temporary folder in memory would
    // hold its files whatever is asked.
    const fs::path path = fs::current_path() / "page-cache-probe.bin";
    {
        std::ofstream out(path, std::ios::binary);
        const std::string block(1 << 20, 'k');
        for (int i = 0; i < 16; ++i) out << block;
    }
    DropFromPageCache(path.string());
    KeepInPageCache(path.string());
    const auto [resident, pages] = ResidentPages(path.string());
    EXPECT_EQ(resident, pages);
    fs::remove(path);
}

}  // namespace
}  // namespace kx::bench::workload
