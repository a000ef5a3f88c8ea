#pragma once
// dBase tables with memo files, written and read by our own code: level IV
// layout (version byte 0x8B) with a ".dbt" beside the table whose blocks
// carry their own length, so binary memos survive whatever bytes they hold.
// Character and memo texts are stored in the OEM code page (852).
#include <cstdint>
#include <filesystem>
#include <optional>
#include <string>
#include <vector>

#include "common/logging/errors.h"

namespace kx {

class EDbfError : public EKxError {
public:
    using EKxError::EKxError;
};

enum class TDbfFieldType : char {
    Character = 'C',
    Integer = 'N',   // numeric without decimals
    Float = 'F',     // numeric with decimals
    Date = 'D',
    Memo = 'M',
    Blob = 'B',
};

struct TDbfField {
    std::string name;  // at most 10 characters
    TDbfFieldType type = TDbfFieldType::Character;
    int size = 10;
    int decimals = 0;
};

// One value per field, UTF-8 text for character and text memo fields, raw
// bytes for blobs, "yyyymmdd" for dates, digits for numbers; nullopt: empty.
using TDbfRecord = std::vector<std::optional<std::string>>;

// Writes a new table (and its memo file when a field needs one). Values are
// checked against the field sizes: a longer character value is cut.
class TDbfWriter {
public:
    TDbfWriter(const std::filesystem::path& file, std::vector<TDbfField> fields);
    ~TDbfWriter();
    TDbfWriter(const TDbfWriter&) = delete;
    TDbfWriter& operator=(const TDbfWriter&) = delete;

    const std::vector<TDbfField>& fields() const { return fields_; }
    void append(const TDbfRecord& record);
    // Writes the header and the end mark; the table is complete after it.
    void close();

private:
    std::string memoBlock(const std::string& bytes);
    std::string encodeField(const TDbfField& field, const std::optional<std::string>& value);

    std::filesystem::path file_;
    std::vector<TDbfField> fields_;
    std::string records_;
    uint32_t recordCount_ = 0;
    std::string memo_;
    bool hasMemo_ = false;
    bool closed_ = false;
};

struct TDbfTable {
    std::vector<TDbfField> fields;
    std::vector<TDbfRecord> records;  // deleted records left out
};

// How the memo fields point into their file: dBase III and IV ".dbt"
// blocks, or FoxPro ".fpt" blocks (typed, with their length, big-endian).
enum class TDbfMemoFormat { Dbt3, Dbt4, Fpt };

struct TDbfReadOptions {
    // Code page of character fields and text memos (Windows number).
    unsigned codePage = 852;
    // Empty: by the table's version byte.
    std::optional<TDbfMemoFormat> memoFormat;
};

// Reads a table from its bytes (and its memo file's bytes, empty when there is
// none). Every offset and length is checked: malformed input raises
// EDbfError, never reads outside the data. Other readers than ours give
// binary fields (FoxPro integers, doubles, currency, date-times), which
// read as text.
TDbfTable ReadDbfTable(const std::string& table, const std::string& memo, const TDbfReadOptions& options = {});
// The memo file is the ".dbt" or ".fpt" beside the table, as its version
// byte says; a table whose version names no memo file but whose fields
// need one takes whichever of the two exists.
TDbfTable ReadDbfFile(const std::filesystem::path& file, const TDbfReadOptions& options = {});

// The memo file beside a table: same name, extension ".dbt".
std::filesystem::path DbfMemoPath(const std::filesystem::path& table);

}  // namespace kx
