#pragma once
// Query results as a fixed-width text table: the reply form for clients that
// are not GUI clients (and the free SQL command's text reply).
//
//   ID              NAME
//   ---------------------------------
//   1               první
//   ---------------------------------
#include <cstdint>
#include <functional>
#include <iosfwd>
#include <string>
#include <string_view>
#include <vector>

namespace kx {

class TIBSQL;

struct TTextTableColumn {
    std::string name;
    int width = 0;  // in characters
};

inline constexpr int kTextTableMaxWidth = 64;

// Width of a column by its field kind (provider data type code), its name and
// its data size: small integers and words max(name, 5); integers and floats
// max(name, 15); dates, times and date-times max(name, the length of their
// texts); others max(name, data size); never above 64.
int TextTableColumnWidth(int fieldKind, std::string_view name, int dataSize);

// Writes the table line by line. Cells are cut to their column width or
// padded with blanks to it, each followed by one blank; widths count
// characters, not bytes. Line breaks and other controls inside a value show
// as blanks, so that every row stays one line. Lines end with CR LF. The
// output is in windows-1250, as every reply stream travels.
class TTextTableWriter {
public:
    TTextTableWriter(std::ostream& out, std::vector<TTextTableColumn> columns);
    // The names, then the rule.
    void WriteHeader();
    void WriteRow(const std::vector<std::string>& cells);
    // As many "-" as a line has characters before its line end.
    void WriteRule();

private:
    void WriteLine(const std::string& utf8Line);

    std::ostream& out_;
    std::vector<TTextTableColumn> columns_;
    std::string line_;
};

// Progress callback: (user data, progress value, 0).
using TTextTableProgress = std::function<void(intptr_t userData, int value, int max)>;

// The rows of an open statement from its current row on: header, rule, rows,
// rule. With firstRow > 0 skips firstRow - 1 rows and writes rows firstRow to
// lastRow (one row when lastRow is below firstRow); otherwise every row.
// Blob fields show "(BLOB)" ("(blob)" when NULL), memo fields "(MEMO)"
// ("(memo)"); a value that cannot be read shows "?". After each row the
// progress callback (when given and progressValue is not 0) may close the
// statement, which ends the table.
void WriteSQLResultAsText(TIBSQL& sql, std::ostream& out, int firstRow, int progressValue = 0,
                          const TTextTableProgress& progress = {}, intptr_t userData = 0,
                          int lastRow = 0);

}  // namespace kx
