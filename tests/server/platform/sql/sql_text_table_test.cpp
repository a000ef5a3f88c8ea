/*
 * Checks the fixed-width text table in two steps: how wide a column becomes for its kind, name and
 * size, and what the writer prints for given widths. The writer sends header, rule and rows
 * straight to the stream, so the order of calls is the order of the lines.
 */
#include "server/platform/sql/sql_text_table.h"

#include <gtest/gtest.h>

#include <sstream>

#include "common/text/code_pages.h"
#include "server/db/provider_abi.h"

namespace kx {
namespace {

// Names count in characters: NÁZEV_ÚČTU is 13 bytes in UTF-8 but needs a width of 10.
TEST(TextTable, ColumnWidths) {
    const struct {
        int kind;
        const char* name;
        int size, width;
    } cases[] = {
        {KX_DT_INTEGER, "ID", 4, 15},           // at least 15 for integers
        {KX_DT_FLOAT, "PRICE", 8, 15},
        {KX_DT_SMALLINT, "N", 2, 5},
        {KX_DT_WORD, "A_LONGER_NAME", 2, 13},   // the name wins
        {KX_DT_DATE, "D", 8, 10},
        {KX_DT_TIME, "T", 8, 8},
        {KX_DT_DATETIME, "TS", 8, 19},
        {KX_DT_STRING, "NAME", 300, 64},        // never above 64
        {KX_DT_STRING, "NAME", 2, 4},
        {KX_DT_STRING, "NÁZEV_ÚČTU", 3, 10},    // characters, not bytes
        {KX_DT_BLOB, "DATA", 8, 8},
    };
    for (const auto& c : cases) EXPECT_EQ(TextTableColumnWidth(c.kind, c.name, c.size), c.width) << c.name;
}

TEST(TextTable, HeaderRuleRowsAndCellCutting) {
    std::ostringstream out;
    // One blank follows each cell, the last included, so the widths 15, 6 and 4 make lines of
    // 15+1+6+1+4+1 = 28 characters.
    TTextTableWriter table(out, {{"ID", 15}, {"NAME", 6}, {"NOTE", 4}});
    table.WriteHeader();
    table.WriteRow({"1", "Žluťoučký", "(MEMO)"});
    table.WriteRow({"22", "a\r\nb", ""});
    table.WriteRow({"3", "\xC5x\xFF", ""});  // broken sequences
    table.WriteRule();
    // The stream holds code page 1250, not UTF-8. "Žluťoučký" is cut after six characters, CR and
    // LF each become a blank so that a row stays on one line, and each broken byte becomes a
    // question mark.
    EXPECT_EQ(out.str(), Utf8ToCp1250("ID              NAME   NOTE \r\n"
                                      "----------------------------\r\n"
                                      "1               Žluťou (MEM \r\n"
                                      "22              a  b        \r\n"
                                      "3               ?x?         \r\n"
                                      "----------------------------\r\n"));
}

}  // namespace
}  // namespace kx
