/*
 * Checks the text handling around a statement: taking a row range off its front, testing
 * identifiers, filling %s templates and reading the SQL and the row of a parameter document.
 * Inputs are literals and no database is used. Failures come in two forms, which callers must tell
 * apart: an empty result for blank input, and an exception for a template short of arguments or a
 * document that does not parse.
 */
#include "server/platform/sql/sql_statement_text.h"

#include <gtest/gtest.h>

#include "server/db/db_errors.h"
#include "server/db/ib_sql.h"
#include "server/db/provider_abi.h"

namespace kx {
namespace {

// A number counts only when it is above 0 and a blank follows it. In "3 0 select 1 from dual" the
// 3 is taken as the first row, but 0 is refused and stays in the text, leaving "0 select 1 from
// dual" and a last row of 0, meaning none was given.
TEST(SqlStatementText, RowRangePrefix) {
    const struct {
        const char *sql, *rest;
        int first, last;
    } cases[] = {
        {"11 20 select * from T", "select * from T", 11, 20},
        {"5 select * from T", "select * from T", 5, 0},
        {"select * from T", "select * from T", 0, 0},
        {"0 10 select 1 from dual", "0 10 select 1 from dual", 0, 0},   // 0 is no row number
        {"-3 select 1 from dual", "-3 select 1 from dual", 0, 0},
        {"3 0 select 1 from dual", "0 select 1 from dual", 3, 0},       // first row only
        {"3x 5 select", "3x 5 select", 0, 0},
        {"7", "7", 0, 0},                                               // no blank: no prefix
        {" 2 select", " 2 select", 0, 0},
    };
    for (const auto& c : cases) {
        // Each case works on its own copy, since the call cuts the prefix out of the string it is
        // given.
        std::string sql = c.sql;
        const TRowRange range = TakeRowRangePrefix(sql);
        EXPECT_EQ(range.first, c.first) << c.sql;
        EXPECT_EQ(range.last, c.last) << c.sql;
        EXPECT_EQ(sql, c.rest) << c.sql;
    }
}

TEST(SqlStatementText, IdentifiersAndTemplates) {
    for (const char* good : {"ID", "rpl_objects_id", "RDB$DATABASE", "_X1"}) EXPECT_TRUE(IsSqlIdentifier(good)) << good;
    for (const char* bad : {"", "1X", "A B", "X;drop table T", "A'B", "\"A\"", "Název"})
        EXPECT_FALSE(IsSqlIdentifier(bad)) << bad;
    // A doubled percent sign comes out as a single one, while a percent sign before another
    // letter, as in '%x' below, is copied unchanged.
    EXPECT_EQ(FormatSqlTemplate("insert into T(%s) values(%s) -- 100%%", {"A,B", ":A,:B"}),
              "insert into T(A,B) values(:A,:B) -- 100%");
    EXPECT_EQ(FormatSqlTemplate("update T set %s where ID=:ID", {"A=:A"}), "update T set A=:A where ID=:ID");
    EXPECT_EQ(FormatSqlTemplate("like '%x'", {}), "like '%x'");
    // Two places and one argument: the shortage raises an error instead of leaving a %s in the
    // SQL.
    EXPECT_THROW(FormatSqlTemplate("%s %s", {"one"}), EDBError);
    // Record templates by statement kind; other kinds stay as written.
    const std::vector<std::string> names{"A", "B"};
    // An insert fills its two places differently, first with plain names, then with the same names
    // as parameters. An update has one place and gets pairs such as A=:A.
    EXPECT_EQ(RecordStatementText("insert into T(ID,%s) values(7,%s)", sqkInsert, names),
              "insert into T(ID,A,B) values(7,:A,:B)");
    EXPECT_EQ(RecordStatementText("update T set %s where ID=:ID", sqkUpdate, names),
              "update T set A=:A,B=:B where ID=:ID");
    EXPECT_EQ(RecordStatementText("delete from T where ID=:ID", sqkDelete, names), "delete from T where ID=:ID");
    // Name lists ignore letter case and the blanks around an item, never part of a name.
    for (const char* list : {"DATA,DATA_TO", " data , Extension", "X,data"}) EXPECT_TRUE(InNameList(list, "Data")) << list;
    // Items are compared whole, so DATA is found neither inside DATA_TO nor by joining "DA TA".
    for (const char* list : {"", "DATA_TO", "DAT", "DA TA"}) EXPECT_FALSE(InNameList(list, "DATA")) << list;
}

TEST(SqlStatementText, ParameterDocument) {
    // Empty and blank input give no document and no exception, so the result has to be tested
    // before use. A cut-off document throws.
    EXPECT_FALSE(LoadParamDocument(""));
    EXPECT_FALSE(LoadParamDocument(" \r\n"));
    EXPECT_THROW(LoadParamDocument("<DATASET><R>"), EXmlError);

    const std::string bytes =
        "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<DATASET><![CDATA[ \r\n select * from T where A=:A]]>\n"
        "<R><A type=\"integer\">5</A><B type=\"string\" isNull=\"1\"/></R></DATASET>";
    auto doc = LoadParamDocument(bytes);
    ASSERT_TRUE(doc);
    // The statement comes from the CDATA text with its leading blank and line break trimmed.
    EXPECT_EQ(ParamDocumentSQL(*doc), "select * from T where A=:A");
    EXPECT_EQ(ParamDocumentRow(*doc).name(), "R");
    auto plain = LoadParamDocument("<DATASET><R><A type=\"integer\">5</A></R></DATASET>");
    // A document without a statement gives empty SQL, yet its row is still found.
    EXPECT_EQ(ParamDocumentSQL(*plain), "");
    EXPECT_EQ(ParamDocumentRow(*plain).name(), "R");
}

}  // namespace
}  // namespace kx
