/*
 * Turns integers, doubles and strings into the cache file's byte layout and back. The writer
 * appends to one growing string; the reader moves a position through a view of bytes it does not
 * own, so the underlying data must outlive it. Every typed read goes through Take, which does the
 * bounds check. The format has no field tags, so reads must follow the order of the writes.
 */
#include "client/core/records/cache_file_stream.h"

#include <bit>
#include <cstring>

#include "common/text/code_pages.h"

namespace kx {

namespace {

// On either kind of host the file gets the lowest byte first: the int32_t 258 becomes the bytes 2,
// 1, 0, 0.
template <class T>
void AppendLittleEndian(std::string& out, T value) {
    char bytes[sizeof(T)];
    std::memcpy(bytes, &value, sizeof(T));
    if constexpr (std::endian::native == std::endian::big)
        for (size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(bytes[i], bytes[sizeof(T) - 1 - i]);
    out.append(bytes, sizeof(T));
}

template <class T>
T FromLittleEndian(std::string_view bytes) {
    // Copied through memcpy because the view may start at an address not aligned for T.
    char copy[sizeof(T)];
    std::memcpy(copy, bytes.data(), sizeof(T));
    if constexpr (std::endian::native == std::endian::big)
        for (size_t i = 0; i < sizeof(T) / 2; ++i) std::swap(copy[i], copy[sizeof(T) - 1 - i]);
    T value;
    std::memcpy(&value, copy, sizeof(T));
    return value;
}

}  // namespace

void TCacheFileWriter::Int32(int32_t value) { AppendLittleEndian(out_, value); }

void TCacheFileWriter::DateTime(TDateTime value) { AppendLittleEndian(out_, value); }

void TCacheFileWriter::String(std::string_view utf8) {
    const std::string bytes = Utf8ToCp1250Lenient(utf8);
    // The length is counted after conversion: "č" takes two bytes in UTF-8 but one in
    // windows-1250, so the prefix is 1.
    Int32(static_cast<int32_t>(bytes.size()));
    out_.append(bytes);
}

std::string_view TCacheFileReader::Take(size_t n) {
    // Checked before the position moves, so a refused read leaves pos_ where it was and pos_ never
    // passes the end.
    if (n > Left()) throw ECacheFileFormat("cache file ends inside a record");
    const std::string_view bytes = data_.substr(pos_, n);
    pos_ += n;
    return bytes;
}

bool TCacheFileReader::Skip(std::string_view expected) {
    // substr is cut at the end of the data, so a remainder shorter than expected compares unequal
    // and nothing is consumed.
    if (data_.substr(pos_, expected.size()) != expected) return false;
    pos_ += expected.size();
    return true;
}

int32_t TCacheFileReader::Int32() { return FromLittleEndian<int32_t>(Take(4)); }

uint8_t TCacheFileReader::Byte() { return static_cast<uint8_t>(Take(1)[0]); }

TDateTime TCacheFileReader::DateTime() { return FromLittleEndian<double>(Take(8)); }

std::string TCacheFileReader::String() {
    const int32_t length = Int32();
    // Tested before the cast, which would turn -1 into a huge size_t.
    if (length < 0) throw ECacheFileFormat("negative string length in cache file");
    return Cp1250ToUtf8(Take(static_cast<size_t>(length)));
}

int32_t TCacheFileReader::Count(size_t minRecordBytes) {
    const int32_t count = Int32();
    if (count < 0) throw ECacheFileFormat("negative count in cache file");
    // Dividing avoids the overflow that count * minRecordBytes could have. With 100 bytes left and
    // records of at least 12, 100 / 12 gives 8, so a count of 9 is refused. A minimum of 0 turns
    // this test off.
    if (minRecordBytes > 0 && static_cast<size_t>(count) > Left() / minRecordBytes)
        throw ECacheFileFormat("count beyond the end of the cache file");
    return count;
}

}  // namespace kx
