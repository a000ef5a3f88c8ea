/*
 * Writes and reads DBF tables together with their memo files. The writer collects encoded records
 * and memo blocks in two strings, and close() puts the header in front and writes the files, so
 * nothing reaches the disk before it and append is refused afterwards. For reading, ReadDbfFile
 * loads both files whole and picks the memo format, then ReadDbfTable checks the header, collects
 * the fields and decodes the records. Text is UTF-8 on the caller's side and is converted to or
 * from the table's code page. Bad input and failed file access are reported as EDbfError.
 */
#include "client/core/exports/dbf_table.h"

#include <algorithm>
#include <charconv>
#include <cstring>
#include <cstdio>
#include <ctime>
#include <fstream>
#include <iterator>

#include "common/text/code_pages.h"

namespace kx {

namespace {

constexpr uint8_t kDbfVersionPlain = 0x03;
constexpr uint8_t kDbfVersionMemoIV = 0x8B;
constexpr uint8_t kDbfVersionMemoIII = 0x83;
constexpr uint8_t kDbfLanguageCp852 = 0x64;
constexpr size_t kDbfHeaderSize = 32;
constexpr size_t kDbfFieldSize = 32;
// Memo block numbers count in units of this size: always when writing, and when reading DBT files
// unless the memo header declares another size.
constexpr size_t kDbtBlockSize = 512;

// Stores the low 16 bits with the low byte first, so 0x1234 becomes 34 12. The string must already
// reach past at + 1.
void PutU16(std::string& out, size_t at, uint32_t value) {
    out[at] = char(value & 0xFF);
    out[at + 1] = char((value >> 8) & 0xFF);
}

void PutU32(std::string& out, size_t at, uint32_t value) {
    PutU16(out, at, value & 0xFFFF);
    PutU16(out, at + 2, value >> 16);
}

// Each byte goes through uint8_t first; a signed char of 0xFF would otherwise widen to a negative
// number and spoil the upper bits.
uint32_t GetU16(const std::string& in, size_t at) {
    return uint32_t(uint8_t(in[at])) | (uint32_t(uint8_t(in[at + 1])) << 8);
}

uint32_t GetU32(const std::string& in, size_t at) { return GetU16(in, at) | (GetU16(in, at + 2) << 16); }

bool NeedsMemo(const TDbfField& field) {
    return field.type == TDbfFieldType::Memo || field.type == TDbfFieldType::Blob;
}

// Pads on the left, so "42" in a field of 5 gets three leading blanks. Text that is too long
// throws, because cutting digits would silently change the number.
std::string RightAligned(const std::string& text, int size, const std::string& fieldName) {
    if (int(text.size()) > size)
        throw EDbfError("The value " + text + " does not fit the field " + fieldName + ".");
    return std::string(size_t(size) - text.size(), ' ') + text;
}

// The stream is checked after close, since buffered bytes may not be written until then and a full
// disk would show up no earlier.
void WriteBytes(const std::filesystem::path& file, const std::string& bytes) {
    std::ofstream out(file, std::ios::binary | std::ios::trunc);
    out.write(bytes.data(), std::streamsize(bytes.size()));
    out.close();
    if (!out) throw EDbfError("Cannot write the file " + file.string() + ".");
}

std::string ReadBytes(const std::filesystem::path& file) {
    std::ifstream in(file, std::ios::binary);
    if (!in) throw EDbfError("Cannot read the file " + file.string() + ".");
    return std::string(std::istreambuf_iterator<char>(in), std::istreambuf_iterator<char>());
}

std::string TrimSpaces(std::string_view text) {
    size_t begin = text.find_first_not_of(' ');
    if (begin == std::string_view::npos) return {};
    size_t end = text.find_last_not_of(' ');
    return std::string(text.substr(begin, end - begin + 1));
}

uint32_t GetU32Be(const std::string& in, size_t at) {
    return (uint32_t(uint8_t(in[at])) << 24) | (uint32_t(uint8_t(in[at + 1])) << 16) |
           (uint32_t(uint8_t(in[at + 2])) << 8) | uint32_t(uint8_t(in[at + 3]));
}

bool IsFoxProVersion(uint8_t version) {
    return version == 0x30 || version == 0x31 || version == 0x32 || version == 0xF5 || version == 0xFB;
}

// A version that is neither FoxPro nor kDbfVersionMemoIV is read as the older DBT layout.
TDbfMemoFormat MemoFormatOf(uint8_t version) {
    if (IsFoxProVersion(version)) return TDbfMemoFormat::Fpt;
    return version == kDbfVersionMemoIV ? TDbfMemoFormat::Dbt4 : TDbfMemoFormat::Dbt3;
}

// FoxPro: a 512-byte header with the block size at 6 (big-endian); each memo
// starts a block with its type (0 binary, 1 text) and length.
std::string ReadFptMemo(const std::string& memo, uint32_t block, bool& text) {
    if (memo.size() < 512) throw EDbfError("The memo file is missing or too short.");
    size_t blockSize = (size_t(uint8_t(memo[6])) << 8) | uint8_t(memo[7]);
    if (blockSize == 0) throw EDbfError("The memo file has a bad block size.");
    // The product is formed in 64 bits, so a large block number cannot wrap around and pass the
    // bounds checks.
    uint64_t start = uint64_t(block) * blockSize;
    // The eight bytes of type and length must lie inside the file before they are read.
    if (start + 8 > memo.size()) throw EDbfError("A memo points outside its file.");
    text = GetU32Be(memo, size_t(start)) == 1;
    uint64_t length = GetU32Be(memo, size_t(start) + 4);
    if (start + 8 + length > memo.size()) throw EDbfError("A memo runs past its file.");
    return memo.substr(size_t(start) + 8, size_t(length));
}

// Reads either of two block layouts. A Dbt4 block marked FF FF carries its length; any other block
// runs up to a double 1A or the end of the file.
std::string ReadDbtMemo(const std::string& memo, TDbfMemoFormat format, uint32_t block) {
    if (memo.size() < kDbfHeaderSize) throw EDbfError("The memo file is missing or too short.");
    size_t blockSize = kDbtBlockSize;
    if (format == TDbfMemoFormat::Dbt4) {
        // A declared size of zero keeps the default of 512.
        size_t declared = GetU16(memo, 20);
        if (declared != 0) blockSize = declared;
    }
    if (blockSize < 8) throw EDbfError("The memo file has a bad block size.");
    uint64_t start = uint64_t(block) * blockSize;
    // Block 0 is the memo file's own header and never holds a memo.
    if (block == 0 || start >= memo.size()) throw EDbfError("A memo points outside its file.");
    if (format == TDbfMemoFormat::Dbt4 && start + 8 <= memo.size() && uint8_t(memo[start]) == 0xFF &&
        uint8_t(memo[start + 1]) == 0xFF) {
        // The stored length includes the 8 bytes of the block's head, so 13 means 5 bytes of data.
        // A value below 8 would make the subtraction wrap.
        uint32_t length = GetU32(memo, size_t(start) + 4);
        if (length < 8 || start + length > memo.size()) throw EDbfError("A memo runs past its file.");
        return memo.substr(size_t(start) + 8, length - 8);
    }
    size_t end = memo.find("\x1A\x1A", size_t(start));
    if (end == std::string::npos) end = memo.size();
    return memo.substr(size_t(start), end - size_t(start));
}

// Converts to UTF-8 only if the field is textual and, for FPT, the block is also marked as text.
// DBT blocks have no such mark here, so the field alone decides.
std::string ReadMemo(const std::string& memo, TDbfMemoFormat format, uint32_t block, bool binary, unsigned codePage) {
    bool text = !binary;
    std::string bytes = format == TDbfMemoFormat::Fpt ? ReadFptMemo(memo, block, text) : ReadDbtMemo(memo, format, block);
    return binary || !text ? bytes : ConvertCodePage(bytes, codePage, kCodePageUtf8);
}

// The memo block a memo field holds: digits, or (FoxPro tables) a 4-byte
// little-endian number; 0 for none.
uint32_t MemoBlock(const std::string& raw, bool foxPro) {
    if (foxPro && raw.size() == 4) return GetU32(raw, 0);
    std::string trimmed = TrimSpaces(raw);
    if (trimmed.empty()) return 0;
    // Nine digits give at most 999999999, which fits 32 bits, so the conversion below cannot
    // overflow.
    if (trimmed.find_first_not_of("0123456789") != std::string::npos || trimmed.size() > 9)
        throw EDbfError("A memo field holds no block number.");
    return uint32_t(std::stoul(trimmed));
}

// Valid for 0 to 99 only.
std::string TwoDigits(int value) { return std::string(1, char('0' + value / 10)) + char('0' + value % 10); }

// A Julian day number as "yyyy-mm-dd".
std::string JulianDayText(int64_t julian) {
    // Integer calendar arithmetic with years that begin in March, which puts the leap day at the
    // end. For 2451545 it gives b = 67, c = 36465, d = 99, e = 306 and m = 10, hence day 1, month
    // 1 and year 2000. The m / 10 terms move January and February into the following year.
    int64_t a = julian + 32044, b = (4 * a + 3) / 146097, c = a - 146097 * b / 4;
    int64_t d = (4 * c + 3) / 1461, e = c - 1461 * d / 4, m = (5 * e + 2) / 153;
    int64_t day = e - (153 * m + 2) / 5 + 1, month = m + 3 - 12 * (m / 10), year = 100 * b + d - 4800 + m / 10;
    return std::to_string(year) + "-" + TwoDigits(int(month)) + "-" + TwoDigits(int(day));
}

// The binary fields of FoxPro tables as text; nullopt for other fields.
std::optional<std::string> BinaryFieldText(const std::string& raw, char type) {
    // The cast to int32_t restores the sign: four FF bytes give "-1".
    if ((type == 'I' || type == '+') && raw.size() == 4) return std::to_string(int32_t(GetU32(raw, 0)));
    if ((type == 'O' || (type == 'B')) && raw.size() == 8) {
        uint64_t bits = uint64_t(GetU32(raw, 0)) | (uint64_t(GetU32(raw, 4)) << 32);
        double value;
        // Copies the bit pattern into the double; to_chars then writes the shortest text that
        // reads back as the same value, independent of the locale.
        std::memcpy(&value, &bits, sizeof value);
        char buffer[32];
        auto done = std::to_chars(buffer, buffer + sizeof buffer, value);
        return std::string(buffer, done.ptr);
    }
    if (type == 'Y' && raw.size() == 8) {
        // The integer counts ten-thousandths: 12345 becomes "1.2345". Padding to five digits keeps
        // one before the point, so 5 becomes "00005" and then "0.0005".
        int64_t value = int64_t(uint64_t(GetU32(raw, 0)) | (uint64_t(GetU32(raw, 4)) << 32));
        std::string digits = std::to_string(value < 0 ? -value : value);
        if (digits.size() < 5) digits.insert(0, 5 - digits.size(), '0');
        digits.insert(digits.size() - 4, ".");
        return (value < 0 ? "-" : "") + digits;
    }
    if ((type == 'T' || type == '@') && raw.size() == 8) {
        // The first half is the Julian day and the second the milliseconds of that day: 45296000
        // gives 12:34:56. Day 0 yields an empty string, which the caller turns into null, whereas
        // nullopt means that the field is not of a binary type.
        uint32_t day = GetU32(raw, 0), ms = GetU32(raw, 4);
        if (day == 0) return std::string();
        uint32_t seconds = ms / 1000;
        return JulianDayText(day) + " " + TwoDigits(int(seconds / 3600 % 24)) + ":" + TwoDigits(int(seconds / 60 % 60)) +
               ":" + TwoDigits(int(seconds % 60));
    }
    return std::nullopt;
}

}  // namespace

std::filesystem::path DbfMemoPath(const std::filesystem::path& table) {
    std::filesystem::path memo = table;
    memo.replace_extension(".dbt");
    return memo;
}

// Checks the field list up front, as close() stores it without further tests. Names end at 10
// characters so that their 11-byte slot keeps a closing zero, and sizes end at 255 because the
// header gives them one byte.
TDbfWriter::TDbfWriter(const std::filesystem::path& file, std::vector<TDbfField> fields)
    : file_(file), fields_(std::move(fields)) {
    if (fields_.empty()) throw EDbfError("A table needs at least one field.");
    if (fields_.size() > 255) throw EDbfError("A table holds at most 255 fields.");
    for (const TDbfField& field : fields_) {
        if (field.name.empty() || field.name.size() > 10)
            throw EDbfError("The field name " + field.name + " is not 1 to 10 characters long.");
        if (field.size < 1 || field.size > 255)
            throw EDbfError("The field " + field.name + " has a bad size.");
        hasMemo_ = hasMemo_ || NeedsMemo(field);
    }
    if (hasMemo_) {
        // The header takes up block 0, so the first memo gets number 1 and 0 can stand for no
        // memo.
        memo_.assign(kDbtBlockSize, '\0');
        PutU16(memo_, 20, kDbtBlockSize);
    }
}

TDbfWriter::~TDbfWriter() = default;

// Appends one memo and returns its block number as text. With just the header present, 600 bytes
// go to block 1: with the 8-byte head they take 608 bytes, padded to 1024, so the next memo gets
// block 3. The division is exact because memo_ always ends on a block boundary.
std::string TDbfWriter::memoBlock(const std::string& bytes) {
    uint32_t block = uint32_t(memo_.size() / kDbtBlockSize);
    std::string head(8, '\0');
    head[0] = char(0xFF);
    head[1] = char(0xFF);
    head[2] = 0x08;
    PutU32(head, 4, uint32_t(bytes.size() + 8));
    memo_ += head;
    memo_ += bytes;
    // The outer remainder avoids a whole extra block when the data already ends on a boundary.
    memo_.append((kDbtBlockSize - memo_.size() % kDbtBlockSize) % kDbtBlockSize, '\0');
    return std::to_string(block);
}

std::string TDbfWriter::encodeField(const TDbfField& field, const std::optional<std::string>& value) {
    // Null is stored as blanks, which ReadDbfTable returns as null again. An empty text is stored
    // the same way and also comes back as null.
    if (!value) return std::string(size_t(field.size), ' ');
    switch (field.type) {
    case TDbfFieldType::Character: {
        // Converted before it is sized, because the field's size counts bytes of the target code
        // page: "ž" takes two bytes in UTF-8 but one here. Longer text is cut without an error,
        // unlike numbers.
        std::string bytes = ConvertCodePage(*value, kCodePageUtf8, kCodePageCp852);
        bytes.resize(size_t(field.size), ' ');
        return bytes;
    }
    case TDbfFieldType::Memo:
        return RightAligned(memoBlock(ConvertCodePage(*value, kCodePageUtf8, kCodePageCp852)), field.size,
                            field.name);
    case TDbfFieldType::Blob:
        return RightAligned(memoBlock(*value), field.size, field.name);
    case TDbfFieldType::Date: {
        std::string date = *value;
        date.resize(8, ' ');
        return date;
    }
    case TDbfFieldType::Integer:
    case TDbfFieldType::Float:
        return RightAligned(*value, field.size, field.name);
    }
    return std::string(size_t(field.size), ' ');
}

// The leading blank marks the record as not deleted. A record shorter than the field list is
// filled up with nulls, and surplus values are ignored.
void TDbfWriter::append(const TDbfRecord& record) {
    if (closed_) throw EDbfError("The table is closed.");
    records_ += ' ';
    for (size_t i = 0; i < fields_.size(); ++i)
        records_ += encodeField(fields_[i], i < record.size() ? record[i] : std::nullopt);
    ++recordCount_;
}

// Builds the header last, as the record count is known only now. Further calls do nothing, because
// closed_ is set before any work.
void TDbfWriter::close() {
    if (closed_) return;
    closed_ = true;
    // The extra byte is the 0D that ends the field list: two fields give 32 + 64 + 1 = 97.
    size_t headerSize = kDbfHeaderSize + kDbfFieldSize * fields_.size() + 1;
    // Starts at 1 for the deletion mark in front of each record.
    size_t recordSize = 1;
    for (const TDbfField& field : fields_) recordSize += size_t(field.size);
    std::string header(headerSize, '\0');
    header[0] = char(hasMemo_ ? kDbfVersionMemoIV : kDbfVersionPlain);
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    // tm_year counts from 1900 and is reduced to fit one byte, so 2025 is stored as 125.
    header[1] = char(local.tm_year % 256);
    header[2] = char(local.tm_mon + 1);
    header[3] = char(local.tm_mday);
    PutU32(header, 4, recordCount_);
    PutU16(header, 8, uint32_t(headerSize));
    PutU16(header, 10, uint32_t(recordSize));
    header[29] = char(kDbfLanguageCp852);
    for (size_t i = 0; i < fields_.size(); ++i) {
        size_t at = kDbfHeaderSize + kDbfFieldSize * i;
        // The header was filled with zeros, so a shorter name is already terminated.
        std::copy(fields_[i].name.begin(), fields_[i].name.end(), header.begin() + long(at));
        header[at + 11] = char(fields_[i].type);
        header[at + 16] = char(fields_[i].size);
        header[at + 17] = char(fields_[i].decimals);
    }
    header[headerSize - 1] = 0x0D;
    WriteBytes(file_, header + records_ + "\x1A");
    if (hasMemo_) {
        // The number of the next free block, which is final only after the last append.
        PutU32(memo_, 0, uint32_t(memo_.size() / kDbtBlockSize));
        WriteBytes(DbfMemoPath(file_), memo_);
    }
}

// Works on bytes already in memory. The memo string may be empty as long as no live record refers
// to a memo block.
TDbfTable ReadDbfTable(const std::string& table, const std::string& memo, const TDbfReadOptions& options) {
    if (table.size() < kDbfHeaderSize + 1) throw EDbfError("The table is too short.");
    uint8_t version = uint8_t(table[0]);
    uint32_t recordCount = GetU32(table, 4);
    size_t headerSize = GetU16(table, 8);
    size_t recordSize = GetU16(table, 10);
    if (headerSize > table.size() || headerSize < kDbfHeaderSize + 1)
        throw EDbfError("The table header has a bad size.");
    // A format given by the caller takes precedence over the one derived from the version byte.
    TDbfMemoFormat memoFormat = options.memoFormat.value_or(MemoFormatOf(version));
    bool foxPro = IsFoxProVersion(version);
    TDbfTable result;
    size_t usedSize = 1;
    // The list ends at a 0D byte or at the end of the header, whichever comes first.
    for (size_t at = kDbfHeaderSize; at < headerSize && table[at] != 0x0D; at += kDbfFieldSize) {
        if (at + kDbfFieldSize > headerSize) throw EDbfError("A field definition runs past the header.");
        TDbfField field;
        field.name = std::string(table.data() + at, 11);
        // Cuts the name at its first zero. If there is none, find returns npos and the minimum
        // limits the name to 10 characters.
        field.name.resize(std::min(field.name.find('\0'), size_t(10)));
        field.type = TDbfFieldType(table[at + 11]);
        field.size = uint8_t(table[at + 16]);
        field.decimals = uint8_t(table[at + 17]);
        usedSize += size_t(field.size);
        result.fields.push_back(field);
    }
    // Records are split by adding up field sizes, so the sum has to match the declared record size
    // or the values would shift from record to record.
    if (result.fields.empty() || usedSize != recordSize)
        throw EDbfError("The record size does not match the fields.");
    // With this check passed, the record loop can index the table without testing bounds again.
    if (uint64_t(recordCount) * recordSize > table.size() - headerSize)
        throw EDbfError("The records run past the end of the table.");
    for (uint32_t r = 0; r < recordCount; ++r) {
        size_t at = headerSize + size_t(r) * recordSize;
        // Deleted records are left out, so the result may hold fewer than recordCount.
        if (table[at] == '*') continue;
        ++at;
        TDbfRecord record;
        for (const TDbfField& field : result.fields) {
            std::string raw = table.substr(at, size_t(field.size));
            at += size_t(field.size);
            char type = char(field.type);
            // Type B is ambiguous: in a FoxPro table an 8-byte B field holds a double and is left
            // to BinaryFieldText; otherwise it refers to a memo.
            if (type == 'M' || type == 'G' || type == 'P' || (type == 'B' && !(foxPro && raw.size() == 8))) {
                uint32_t block = MemoBlock(raw, foxPro);
                if (block == 0)
                    record.emplace_back(std::nullopt);
                else
                    record.emplace_back(ReadMemo(memo, memoFormat, block, type != 'M', options.codePage));
                continue;
            }
            if (std::optional<std::string> binary = foxPro ? BinaryFieldText(raw, type) : std::nullopt) {
                record.emplace_back(binary->empty() ? std::nullopt : binary);
                continue;
            }
            std::string trimmed = TrimSpaces(raw);
            if (trimmed.empty()) {
                record.emplace_back(std::nullopt);
                continue;
            }
            // Text keeps its leading blanks and loses the trailing padding, so "  ab  " becomes "
            // ab". Other types are trimmed on both sides. The search for the last non-blank cannot
            // fail, since all-blank fields were handled above.
            if (type == 'C' || type == 'V') {
                size_t end = raw.find_last_not_of(' ');
                record.emplace_back(ConvertCodePage(raw.substr(0, end + 1), options.codePage, kCodePageUtf8));
            } else {
                record.emplace_back(trimmed);
            }
        }
        result.records.push_back(std::move(record));
    }
    return result;
}

// Settles the memo format before reading, since it also decides which companion file is opened.
// The caller's choice wins, then the version byte.
TDbfTable ReadDbfFile(const std::filesystem::path& file, const TDbfReadOptions& options) {
    std::string table = ReadBytes(file);
    uint8_t version = table.empty() ? 0 : uint8_t(table[0]);
    TDbfReadOptions read = options;
    std::filesystem::path fpt = file;
    fpt.replace_extension(".fpt");
    if (!read.memoFormat) {
        // A plain version byte with an .fpt file beside the table also selects FPT. ReadDbfTable
        // still goes by the version for the fields themselves, so such a table's block numbers are
        // read as digits.
        if (IsFoxProVersion(version) || (version == kDbfVersionPlain && std::filesystem::exists(fpt)))
            read.memoFormat = TDbfMemoFormat::Fpt;
        else
            read.memoFormat = MemoFormatOf(version);
    }
    std::filesystem::path memoFile = *read.memoFormat == TDbfMemoFormat::Fpt ? fpt : DbfMemoPath(file);
    std::string memo;
    // A missing memo file is no error yet; reading fails later, and only if a record points to a
    // memo.
    if (std::filesystem::exists(memoFile)) memo = ReadBytes(memoFile);
    return ReadDbfTable(table, memo, read);
}

}  // namespace kx
