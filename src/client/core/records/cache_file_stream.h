#pragma once
// The little-endian records of the client's binary cache files: 32-bit
// integers, bytes, date-times as 8-byte doubles and strings as a 32-bit
// length followed by windows-1250 bytes. The reader checks every count and
// length against the bytes left, so a damaged file ends in ECacheFileFormat
// and never in an allocation beyond the file.
#include <cstdint>
#include <string>
#include <string_view>

#include "common/logging/errors.h"
#include "common/text/date_time.h"

namespace kx {

class ECacheFileFormat : public EKxError {
public:
    using EKxError::EKxError;
};

class TCacheFileWriter {
public:
    void Bytes(std::string_view bytes) { out_.append(bytes); }
    void Int32(int32_t value);
    void Byte(uint8_t value) { out_.push_back(static_cast<char>(value)); }
    void DateTime(TDateTime value);
    // UTF-8 in memory, windows-1250 in the file.
    void String(std::string_view utf8);
    const std::string& Data() const { return out_; }

private:
    std::string out_;
};

class TCacheFileReader {
public:
    explicit TCacheFileReader(std::string_view data) : data_(data) {}

    size_t Position() const { return pos_; }
    size_t Left() const { return data_.size() - pos_; }
    bool AtEnd() const { return pos_ >= data_.size(); }
    // True (and moved past it) when the data continues with these bytes.
    bool Skip(std::string_view expected);
    int32_t Int32();
    uint8_t Byte();
    TDateTime DateTime();
    std::string String();
    // A count of records that each take at least minRecordBytes: one the
    // bytes left cannot hold is refused before anything is reserved.
    int32_t Count(size_t minRecordBytes);

private:
    std::string_view Take(size_t n);

    std::string_view data_;
    size_t pos_ = 0;
};

}  // namespace kx
