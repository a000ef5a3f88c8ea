#include "plugins/mailvault/core/message_file_values.h"

#include <bit>
#include <cmath>
#include <cstring>
#include <limits>

#include "common/logging/errors.h"
#include "common/text/code_pages.h"

namespace mailvault {

bool TValueReader::Take(size_t count, std::string_view& piece) {
    if (count > Left()) {
        pos_ = bytes_.size();
        return false;
    }
    piece = bytes_.substr(pos_, count);
    pos_ += count;
    return true;
}

template <typename T>
bool TValueReader::ReadLittle(T& value) {
    std::string_view piece;
    using U = std::make_unsigned_t<T>;
    U v = 0;
    const bool whole = Take(sizeof(T), piece);
    for (size_t i = 0; i < piece.size(); ++i) v |= static_cast<U>(static_cast<uint8_t>(piece[i])) << (8 * i);
    value = static_cast<T>(v);
    return whole;
}

bool TValueReader::ReadByte(uint8_t& value) { return ReadLittle(value); }
bool TValueReader::ReadInt32(int32_t& value) { return ReadLittle(value); }
bool TValueReader::ReadInt64(int64_t& value) { return ReadLittle(value); }

bool TValueReader::ReadShortStr(std::string& value) {
    uint8_t n = 0;
    std::string_view piece;
    value.clear();
    if (!ReadByte(n) || !Take(n, piece)) return false;
    value.assign(piece);
    return true;
}

bool TValueReader::ReadStr16(std::string& utf8) {
    uint16_t n = 0;
    std::string_view piece;
    utf8.clear();
    if (!ReadLittle(n) || !Take(n, piece)) return false;
    utf8 = kx::Cp1250ToUtf8(piece);
    return true;
}

bool TValueReader::ReadExt80(double& value) {
    uint64_t mantissa = 0;
    uint16_t top = 0;
    value = 0;
    if (!ReadLittle(mantissa) || !ReadLittle(top)) return false;
    const int exponent = top & 0x7FFF;
    const bool negative = (top & 0x8000) != 0;
    if (exponent == 0x7FFF)
        value = (mantissa << 1) == 0 ? std::numeric_limits<double>::infinity()
                                     : std::numeric_limits<double>::quiet_NaN();
    else if (mantissa != 0)
        value = std::ldexp(static_cast<double>(mantissa), exponent - 16383 - 63);
    if (negative) value = -value;
    return true;
}

bool TValueReader::ReadWStr(std::u16string& value) {
    int32_t n = 0;
    std::string_view piece;
    value.clear();
    if (!ReadInt32(n) || n < 0 || static_cast<size_t>(n) > Left() / 2 || !Take(static_cast<size_t>(n) * 2, piece))
        return false;
    value.resize(static_cast<size_t>(n));
    for (size_t i = 0; i < value.size(); ++i)
        value[i] = static_cast<char16_t>(static_cast<uint8_t>(piece[2 * i]) |
                                         (static_cast<uint8_t>(piece[2 * i + 1]) << 8));
    return true;
}

bool TValueReader::ReadBytes(std::string& value) {
    int32_t n = 0;
    std::string_view piece;
    value.clear();
    if (!ReadInt32(n) || n < 0 || !Take(static_cast<size_t>(n), piece)) return false;
    value.assign(piece);
    return true;
}

namespace {

template <typename T>
void WriteLittle(std::string& out, T value) {
    using U = std::make_unsigned_t<T>;
    const U v = static_cast<U>(value);
    for (size_t i = 0; i < sizeof(T); ++i) out += static_cast<char>((v >> (8 * i)) & 0xFF);
}

}  // namespace

void WriteByte(std::string& out, uint8_t value) { out += static_cast<char>(value); }
void WriteInt32(std::string& out, int32_t value) { WriteLittle(out, value); }
void WriteInt64(std::string& out, int64_t value) { WriteLittle(out, value); }

void WriteShortStr(std::string& out, std::string_view value) {
    const size_t n = std::min<size_t>(value.size(), 255);
    WriteByte(out, static_cast<uint8_t>(n));
    out.append(value.substr(0, n));
}

void WriteStr16(std::string& out, std::string_view utf8) {
    const std::string bytes = kx::Utf8ToCp1250Lenient(utf8);
    if (bytes.size() > 0xFFFF)
        throw kx::EKxError("Range check error: a text of " + std::to_string(bytes.size()) +
                           " bytes does not fit a message file");
    WriteLittle(out, static_cast<uint16_t>(bytes.size()));
    out += bytes;
}

void WriteExt80(std::string& out, double value) {
    const uint64_t bits = std::bit_cast<uint64_t>(value);
    const uint16_t sign = (bits >> 63) ? 0x8000 : 0;
    const int exponent = static_cast<int>((bits >> 52) & 0x7FF);
    const uint64_t fraction = bits & ((uint64_t{1} << 52) - 1);
    uint64_t mantissa = 0;
    int top = 0;
    if (exponent == 0x7FF) {
        top = 0x7FFF;
        mantissa = (uint64_t{1} << 63) | (fraction << 11);
    } else if (exponent != 0) {
        top = exponent - 1023 + 16383;
        mantissa = (uint64_t{1} << 63) | (fraction << 11);
    } else if (fraction != 0) {  // a subnormal double is a normal extended value
        const int msb = 63 - std::countl_zero(fraction);
        mantissa = fraction << (63 - msb);
        top = msb - 1074 + 16383;
    }
    WriteLittle(out, mantissa);
    WriteLittle(out, static_cast<uint16_t>(sign | top));
}

void WriteWStr(std::string& out, std::u16string_view value) {
    const size_t end = value.find(u'\0');
    const std::u16string_view text = value.substr(0, end);
    WriteInt32(out, static_cast<int32_t>(text.size()));
    for (char16_t c : text) WriteLittle(out, static_cast<uint16_t>(c));
}

void WriteBytes(std::string& out, std::string_view value) {
    WriteInt32(out, static_cast<int32_t>(value.size()));
    out.append(value);
}

}  // namespace mailvault
