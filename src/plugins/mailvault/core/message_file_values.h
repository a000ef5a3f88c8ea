#pragma once
// The value encodings of message files, one write and one read per form.
// Reads never raise: they answer false when the data ends before the value
// does (fixed-size values past the end also read as zero), and a length or
// count beyond the data fails the read instead of reading past it.
#include <cstdint>
#include <string>
#include <string_view>

namespace mailvault {

class TValueReader {
public:
    explicit TValueReader(std::string_view bytes, size_t pos = 0) : bytes_(bytes), pos_(pos) {}

    bool ReadByte(uint8_t& value);
    bool ReadShortStr(std::string& value);  // as stored (ASCII names)
    bool ReadStr16(std::string& utf8);      // windows-1250 in the file
    bool ReadInt32(int32_t& value);
    bool ReadInt64(int64_t& value);
    bool ReadExt80(double& value);
    bool ReadWStr(std::u16string& value);
    bool ReadBytes(std::string& value);

    size_t Pos() const { return pos_; }
    size_t Left() const { return bytes_.size() - pos_; }
    std::string_view Rest() const { return bytes_.substr(pos_); }

private:
    bool Take(size_t count, std::string_view& piece);
    template <typename T>
    bool ReadLittle(T& value);

    std::string_view bytes_;
    size_t pos_;
};

void WriteByte(std::string& out, uint8_t value);
void WriteShortStr(std::string& out, std::string_view value);  // at most 255 bytes
// Raises a range error for a text over 65,535 bytes in windows-1250.
void WriteStr16(std::string& out, std::string_view utf8);
void WriteInt32(std::string& out, int32_t value);
void WriteInt64(std::string& out, int64_t value);
void WriteExt80(std::string& out, double value);
// Up to the first zero unit.
void WriteWStr(std::string& out, std::u16string_view value);
void WriteBytes(std::string& out, std::string_view value);

}  // namespace mailvault
