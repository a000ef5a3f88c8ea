#pragma once
// Helpers of the signature library: byte buffers, hexadecimal texts written
// from the last byte to the first (how thumbprints and serial numbers are
// remembered), the keys of distinguished-name attributes and the display
// name of a name.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

namespace mailvault {

// A byte buffer that owns its bytes or wraps someone else's.
class TSizedBuf {
public:
    explicit TSizedBuf(size_t size = 0) : owned_(size), size_(size), data_(owned_.data()) {}
    static TSizedBuf CreateRef(const uint8_t* data, size_t size);
    // Owned buffers only (a wrapped one raises); keeps the first bytes.
    void SetSize(size_t size);
    size_t Size() const { return size_; }
    const uint8_t* Data() const { return data_; }
    uint8_t* Data() { return external_ ? nullptr : owned_.data(); }
    bool External() const { return external_; }
    // BytesToHexReversed of the used bytes, at least twice the size in digits.
    std::string ToHex() const;

private:
    std::vector<uint8_t> owned_;
    bool external_ = false;
    size_t size_ = 0;
    const uint8_t* data_ = nullptr;
};

// Hexadecimal digits ("0"-"9", "A"-"F") of count bytes read from the last to
// the first, at least minDigits of them (zeros on the left).
std::string BytesToHexReversed(const uint8_t* bytes, size_t count, size_t minDigits);

// An attribute of a distinguished name: its kind (0 unknown, 1 CN ... 13 DC),
// the form its key was written in (0 short key, 1 bare OID, 2 "OID." + OID,
// 3-5 long keys) and, for unknown kinds, the key text.
struct TX500FieldInfo {
    uint8_t Kind = 0;
    uint8_t Form = 0;
    std::string Value;
};
TX500FieldInfo ParseX500FieldName(std::string_view text);
std::string X500FieldName(const TX500FieldInfo& info);
// The key a certificate name shows: known attributes by their short key,
// unknown ones as "OID." and the dotted identifier.
std::string NormalizeX500Field(std::string_view key, std::string_view def, uint8_t keepForm, uint8_t targetForm);

// A decoded name: keys and values of equal length, in the same order.
struct TCertNameItemFields {
    std::vector<std::string> Keys, Values;
    // The value of the first such key; empty when none.
    std::string Find(std::string_view key) const;
    // The first CN, else O, else OU, else all values as comma text.
    std::string DisplayName() const;
};

// Days since 1899-12-30 of a UTC calendar time (the time of day as the fraction).
double CalendarToDateTime(int year, int month, int day, int hour, int minute, int second);

}  // namespace mailvault
