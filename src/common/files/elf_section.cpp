/*
 * Finds a section by name with positioned reads, so only the headers, the two tables and the
 * wanted bytes enter memory. ReadElfSection picks a field layout and byte order from the
 * identification bytes, loads the section table, then the name table, and compares names entry by
 * entry. TElfFile::Read keeps each access inside the file, and Fail turns each refusal into a
 * reason plus false. Each step relies on the checks before it, so their order matters.
 */
#include "common/files/elf_section.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cstdint>
#include <cstring>

namespace kx {

namespace {

constexpr uint32_t kShtNobits = 8;
constexpr uint16_t kShnXindex = 0xFFFF;
// Upper limit of 64 MiB for the section table and for the name table, tested before memory is
// reserved for them.
constexpr uint64_t kMaxHeaderTable = 64u << 20;

class TElfFile {
public:
    explicit TElfFile(const std::string& name) : fd_(::open(name.c_str(), O_RDONLY | O_CLOEXEC)) {
        // The size stays 0 for anything but a regular file, so a directory or pipe fails at the
        // first Read.
        struct stat st {};
        if (fd_ >= 0 && ::fstat(fd_, &st) == 0 && S_ISREG(st.st_mode)) size_ = static_cast<uint64_t>(st.st_size);
    }
    ~TElfFile() {
        if (fd_ >= 0) ::close(fd_);
    }
    TElfFile(const TElfFile&) = delete;
    TElfFile& operator=(const TElfFile&) = delete;

    bool IsOpen() const { return fd_ >= 0; }
    uint64_t Size() const { return size_; }

    // Exactly count bytes at offset, all inside the file.
    bool Read(uint64_t offset, uint64_t count, std::string& out) const {
        // Compares by subtraction because offset + count could wrap around for huge values taken
        // from a damaged header.
        if (offset > size_ || count > size_ - offset) return false;
        out.resize(count);
        size_t done = 0;
        while (done < count) {
            ssize_t n = ::pread(fd_, out.data() + done, count - done, static_cast<off_t>(offset + done));
            if (n <= 0) return false;
            done += static_cast<size_t>(n);
        }
        return true;
    }

private:
    int fd_;
    uint64_t size_ = 0;
};

// Field access in the file's byte order; callers check the bounds.
struct TByteOrder {
    bool little = true;
    // The bytes 34 12 give 0x1234 in little-endian order and 0x3412 in big-endian order.
    uint64_t Get(const std::string& b, size_t at, size_t width) const {
        uint64_t v = 0;
        for (size_t i = 0; i < width; ++i) {
            uint64_t byte = static_cast<unsigned char>(b[at + i]);
            v |= little ? byte << (8 * i) : byte << (8 * (width - 1 - i));
        }
        return v;
    }
};

// Offsets and widths of the fields used, for 32- and 64-bit files.
struct TLayout {
    size_t headerSize, shoff, shoffWidth, shentsize, shnum, shstrndx;
    size_t entrySize, name, type, offset, size, wordWidth, link;
};
constexpr TLayout kElf32{52, 0x20, 4, 0x2E, 0x30, 0x32, 40, 0, 4, 16, 20, 4, 24};
constexpr TLayout kElf64{64, 0x28, 8, 0x3A, 0x3C, 0x3E, 64, 0, 4, 24, 32, 8, 40};

struct TSection {
    uint32_t name, type, link;
    uint64_t offset, size;
};

bool Fail(std::string* error, const char* reason) {
    if (error) *error = reason;
    return false;
}

}  // namespace

bool ReadElfSection(const std::string& fileName, std::string_view name, std::string& bytes, std::string* error,
                    size_t maxSize) {
    bytes.clear();
    TElfFile file(fileName);
    if (!file.IsOpen()) return Fail(error, "cannot open the file");
    std::string ident;
    // The literal is split because E is a hex digit and would otherwise be taken into the \x7F
    // escape.
    if (!file.Read(0, 16, ident) || std::memcmp(ident.data(), "\x7F" "ELF", 4) != 0) {
        return Fail(error, "not an ELF file");
    }
    if ((ident[4] != 1 && ident[4] != 2) || (ident[5] != 1 && ident[5] != 2)) {
        return Fail(error, "unknown ELF class or byte order");
    }
    const TLayout& L = ident[4] == 1 ? kElf32 : kElf64;
    const TByteOrder order{ident[5] == 1};
    std::string header;
    if (!file.Read(0, L.headerSize, header)) return Fail(error, "truncated ELF header");

    const uint64_t shoff = order.Get(header, L.shoff, L.shoffWidth);
    const uint64_t entsize = order.Get(header, L.shentsize, 2);
    uint64_t shnum = order.Get(header, L.shnum, 2);
    uint64_t shstrndx = order.Get(header, L.shstrndx, 2);
    if (shoff == 0) return Fail(error, "no section table");
    // Larger entries are accepted, since entsize is the stride between them; smaller ones would
    // let readEntry reach past the end of the table.
    if (entsize < L.entrySize) return Fail(error, "bad section entry size");

    auto readEntry = [&](const std::string& table, uint64_t index) {
        const size_t at = static_cast<size_t>(index * entsize);
        return TSection{static_cast<uint32_t>(order.Get(table, at + L.name, 4)),
                        static_cast<uint32_t>(order.Get(table, at + L.type, 4)),
                        static_cast<uint32_t>(order.Get(table, at + L.link, 4)),
                        order.Get(table, at + L.offset, L.wordWidth), order.Get(table, at + L.size, L.wordWidth)};
    };
    if (shnum == 0 || shstrndx == kShnXindex) {
        // Extended numbering: the counts live in the first section entry.
        std::string first;
        if (!file.Read(shoff, entsize, first)) return Fail(error, "truncated section table");
        const TSection zero = readEntry(first, 0);
        // Each value is replaced only when its own header field holds the escape value, 0 for the
        // count and 0xFFFF for the index.
        if (shnum == 0) shnum = zero.size;
        if (shstrndx == kShnXindex) shstrndx = zero.link;
    }
    // Dividing keeps shnum * entsize below from overflowing: with 64-byte entries at most 1048576
    // sections pass.
    if (shnum == 0 || shnum > kMaxHeaderTable / entsize) return Fail(error, "bad section count");
    std::string table;
    if (!file.Read(shoff, shnum * entsize, table)) return Fail(error, "truncated section table");
    if (shstrndx >= shnum) return Fail(error, "bad section name table index");

    const TSection names = readEntry(table, shstrndx);
    std::string nameTable;
    if (names.type == kShtNobits || names.size > kMaxHeaderTable || !file.Read(names.offset, names.size, nameTable)) {
        return Fail(error, "bad section name table");
    }
    for (uint64_t i = 0; i < shnum; ++i) {
        const TSection s = readEntry(table, i);
        // An entry whose name starts outside the table or has no terminator is passed over, so one
        // bad name does not hide the other sections.
        if (s.name >= nameTable.size()) continue;
        const size_t end = nameTable.find('\0', s.name);
        if (end == std::string::npos) continue;
        if (std::string_view(nameTable).substr(s.name, end - s.name) != name) continue;
        // The first entry with the name decides; a refusal from here on does not go on to a later
        // one of the same name.
        if (s.type == kShtNobits) return Fail(error, "the section holds no data");
        if (s.size > maxSize) return Fail(error, "the section is too large");
        if (!file.Read(s.offset, s.size, bytes)) {
            // Read may have resized bytes before failing, and a failed call has to leave them
            // empty.
            bytes.clear();
            return Fail(error, "the section lies outside the file");
        }
        return true;
    }
    return Fail(error, "no such section");
}

}  // namespace kx
