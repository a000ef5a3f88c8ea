#include "client/core/exports/dbf_table.h"

#include <algorithm>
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
constexpr size_t kDbtBlockSize = 512;

void PutU16(std::string& out, size_t at, uint32_t value) {
    out[at] = char(value & 0xFF);
    out[at + 1] = char((value >> 8) & 0xFF);
}

void PutU32(std::string& out, size_t at, uint32_t value) {
    PutU16(out, at, value & 0xFFFF);
    PutU16(out, at + 2, value >> 16);
}

uint32_t GetU16(const std::string& in, size_t at) {
    return uint32_t(uint8_t(in[at])) | (uint32_t(uint8_t(in[at + 1])) << 8);
}

uint32_t GetU32(const std::string& in, size_t at) { return GetU16(in, at) | (GetU16(in, at + 2) << 16); }

bool NeedsMemo(const TDbfField& field) {
    return field.type == TDbfFieldType::Memo || field.type == TDbfFieldType::Blob;
}

std::string RightAligned(const std::string& text, int size, const std::string& fieldName) {
    if (int(text.size()) > size)
        throw EDbfError("The value " + text + " does not fit the field " + fieldName + ".");
    return std::string(size_t(size) - text.size(), ' ') + text;
}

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

std::string ReadMemo(const std::string& memo, uint8_t version, uint32_t block, bool binary) {
    if (memo.size() < kDbfHeaderSize) throw EDbfError("The memo file is missing or too short.");
    size_t blockSize = kDbtBlockSize;
    if (version == kDbfVersionMemoIV) {
        size_t declared = GetU16(memo, 20);
        if (declared != 0) blockSize = declared;
    }
    if (blockSize < 8) throw EDbfError("The memo file has a bad block size.");
    uint64_t start = uint64_t(block) * blockSize;
    if (block == 0 || start >= memo.size()) throw EDbfError("A memo points outside its file.");
    std::string text;
    if (version == kDbfVersionMemoIV && start + 8 <= memo.size() && uint8_t(memo[start]) == 0xFF &&
        uint8_t(memo[start + 1]) == 0xFF) {
        uint32_t length = GetU32(memo, size_t(start) + 4);
        if (length < 8 || start + length > memo.size()) throw EDbfError("A memo runs past its file.");
        text = memo.substr(size_t(start) + 8, length - 8);
    } else {
        size_t end = memo.find("\x1A\x1A", size_t(start));
        if (end == std::string::npos) end = memo.size();
        text = memo.substr(size_t(start), end - size_t(start));
    }
    return binary ? text : ConvertCodePage(text, kCodePageCp852, kCodePageUtf8);
}

}  // namespace

std::filesystem::path DbfMemoPath(const std::filesystem::path& table) {
    std::filesystem::path memo = table;
    memo.replace_extension(".dbt");
    return memo;
}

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
        memo_.assign(kDbtBlockSize, '\0');
        PutU16(memo_, 20, kDbtBlockSize);
    }
}

TDbfWriter::~TDbfWriter() = default;

std::string TDbfWriter::memoBlock(const std::string& bytes) {
    uint32_t block = uint32_t(memo_.size() / kDbtBlockSize);
    std::string head(8, '\0');
    head[0] = char(0xFF);
    head[1] = char(0xFF);
    head[2] = 0x08;
    PutU32(head, 4, uint32_t(bytes.size() + 8));
    memo_ += head;
    memo_ += bytes;
    memo_.append((kDbtBlockSize - memo_.size() % kDbtBlockSize) % kDbtBlockSize, '\0');
    return std::to_string(block);
}

std::string TDbfWriter::encodeField(const TDbfField& field, const std::optional<std::string>& value) {
    if (!value) return std::string(size_t(field.size), ' ');
    switch (field.type) {
    case TDbfFieldType::Character: {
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

void TDbfWriter::append(const TDbfRecord& record) {
    if (closed_) throw EDbfError("The table is closed.");
    records_ += ' ';
    for (size_t i = 0; i < fields_.size(); ++i)
        records_ += encodeField(fields_[i], i < record.size() ? record[i] : std::nullopt);
    ++recordCount_;
}

void TDbfWriter::close() {
    if (closed_) return;
    closed_ = true;
    size_t headerSize = kDbfHeaderSize + kDbfFieldSize * fields_.size() + 1;
    size_t recordSize = 1;
    for (const TDbfField& field : fields_) recordSize += size_t(field.size);
    std::string header(headerSize, '\0');
    header[0] = char(hasMemo_ ? kDbfVersionMemoIV : kDbfVersionPlain);
    std::time_t now = std::time(nullptr);
    std::tm local{};
    localtime_r(&now, &local);
    header[1] = char(local.tm_year % 256);
    header[2] = char(local.tm_mon + 1);
    header[3] = char(local.tm_mday);
    PutU32(header, 4, recordCount_);
    PutU16(header, 8, uint32_t(headerSize));
    PutU16(header, 10, uint32_t(recordSize));
    header[29] = char(kDbfLanguageCp852);
    for (size_t i = 0; i < fields_.size(); ++i) {
        size_t at = kDbfHeaderSize + kDbfFieldSize * i;
        std::copy(fields_[i].name.begin(), fields_[i].name.end(), header.begin() + long(at));
        header[at + 11] = char(fields_[i].type);
        header[at + 16] = char(fields_[i].size);
        header[at + 17] = char(fields_[i].decimals);
    }
    header[headerSize - 1] = 0x0D;
    WriteBytes(file_, header + records_ + "\x1A");
    if (hasMemo_) {
        PutU32(memo_, 0, uint32_t(memo_.size() / kDbtBlockSize));
        WriteBytes(DbfMemoPath(file_), memo_);
    }
}

TDbfTable ReadDbfTable(const std::string& table, const std::string& memo) {
    if (table.size() < kDbfHeaderSize + 1) throw EDbfError("The table is too short.");
    uint8_t version = uint8_t(table[0]);
    uint32_t recordCount = GetU32(table, 4);
    size_t headerSize = GetU16(table, 8);
    size_t recordSize = GetU16(table, 10);
    if (headerSize > table.size() || headerSize < kDbfHeaderSize + 1)
        throw EDbfError("The table header has a bad size.");
    TDbfTable result;
    size_t usedSize = 1;
    for (size_t at = kDbfHeaderSize; at < headerSize && table[at] != 0x0D; at += kDbfFieldSize) {
        if (at + kDbfFieldSize > headerSize) throw EDbfError("A field definition runs past the header.");
        TDbfField field;
        field.name = std::string(table.data() + at, 11);
        field.name.resize(std::min(field.name.find('\0'), size_t(10)));
        field.type = TDbfFieldType(table[at + 11]);
        field.size = uint8_t(table[at + 16]);
        field.decimals = uint8_t(table[at + 17]);
        usedSize += size_t(field.size);
        result.fields.push_back(field);
    }
    if (result.fields.empty() || usedSize != recordSize)
        throw EDbfError("The record size does not match the fields.");
    if (uint64_t(recordCount) * recordSize > table.size() - headerSize)
        throw EDbfError("The records run past the end of the table.");
    for (uint32_t r = 0; r < recordCount; ++r) {
        size_t at = headerSize + size_t(r) * recordSize;
        if (table[at] == '*') continue;
        ++at;
        TDbfRecord record;
        for (const TDbfField& field : result.fields) {
            std::string raw = table.substr(at, size_t(field.size));
            at += size_t(field.size);
            std::string trimmed = TrimSpaces(raw);
            if (trimmed.empty()) {
                record.emplace_back(std::nullopt);
                continue;
            }
            switch (field.type) {
            case TDbfFieldType::Character: {
                size_t end = raw.find_last_not_of(' ');
                record.emplace_back(ConvertCodePage(raw.substr(0, end + 1), kCodePageCp852, kCodePageUtf8));
                break;
            }
            case TDbfFieldType::Memo:
            case TDbfFieldType::Blob: {
                if (trimmed.find_first_not_of("0123456789") != std::string::npos || trimmed.size() > 9)
                    throw EDbfError("A memo field holds no block number.");
                record.emplace_back(ReadMemo(memo, version, uint32_t(std::stoul(trimmed)),
                                             field.type == TDbfFieldType::Blob));
                break;
            }
            default:
                record.emplace_back(trimmed);
            }
        }
        result.records.push_back(std::move(record));
    }
    return result;
}

TDbfTable ReadDbfFile(const std::filesystem::path& file) {
    std::string table = ReadBytes(file);
    uint8_t version = table.empty() ? 0 : uint8_t(table[0]);
    std::string memo;
    if (version == kDbfVersionMemoIV || version == kDbfVersionMemoIII) memo = ReadBytes(DbfMemoPath(file));
    return ReadDbfTable(table, memo);
}

}  // namespace kx
