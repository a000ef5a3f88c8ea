// Choosing the provider library and the texts of the access layer.
#include <gtest/gtest.h>

#include <string>

#include "server/db/db_library.h"
#include "server/db/ib_script.h"
#include "server/db/ib_sql.h"
#include "server/db/ib_xsqlvar.h"
#include "common/files/folders.h"

namespace kx {
namespace {

class ProviderChoice : public ::testing::Test {
protected:
    void TearDown() override { SetProviderFolder(""); }
};

TEST_F(ProviderChoice, SqlServerNeedsAllThreeKeysInAnyCase) {
    SetProviderFolder("/opt/kx/");
    struct Case { const char* connect; const char* library; } cases[] = {
        {"Provider=SQLOLEDB;Initial Catalog=k;Data Source=s", "/opt/kx/libsqlgate_mssql.so"},
        {"data source=s;PROVIDER=sqloledb.1;initial catalog=k", "/opt/kx/libsqlgate_mssql.so"},
        {"Provider=SQLOLEDB;Initial Catalog=k", "/opt/kx/libsqlgate_firebird.so"},
        {"DATABASE_NAME=/var/db/k.fdb;user_name=SYSDBA;", "/opt/kx/libsqlgate_firebird.so"},
        {"", "/opt/kx/libsqlgate_firebird.so"},
    };
    for (const auto& c : cases)
        EXPECT_EQ(TDBLIBRARY::GetProviderLibraryName(c.connect), c.library) << c.connect;
}

TEST_F(ProviderChoice, FoldersAndNames) {
    SetProviderFolder("/opt//kx///lib//");
    EXPECT_EQ(TDBLIBRARY::GetProviderLibraryName(""), "/opt/kx/lib/libsqlgate_firebird.so");
    SetProviderFolder("");
    EXPECT_EQ(TDBLIBRARY::GetProviderLibraryName(""), GetModuleFolder() + "libsqlgate_firebird.so");
    EXPECT_EQ(NativeLibraryName("sqlgate_firebird.dll"), "libsqlgate_firebird.so");
    EXPECT_EQ(NativeLibraryName("plugins/VX.DLL"), "plugins/libVX.so");
    EXPECT_EQ(NativeLibraryName("libfoo.dll"), "libfoo.so");
    EXPECT_EQ(NativeLibraryName("other.so"), "other.so");
}

TEST(SqlKind, FirstWordAfterBlanksAndComments) {
    struct Case { const char* sql; int kind; } cases[] = {
        {" \t\r\n-- note\n/* block */ WITH x as (select 1 from r) select * from x", 1},
        {"select 1 from r", 1}, {"Insert into t values (1)", 2}, {"update t set a=1", 3},
        {"delete from t", 4}, {"(select 1 from r)", 0}, {"", 0}, {"-- only a comment", 0},
        {"execute procedure p", 0}, {"/* unterminated", 0},
    };
    for (const auto& c : cases) EXPECT_EQ(GetSQLStatementKind(c.sql), c.kind) << c.sql;
}

TEST(SqlTypes, ProviderTypesMapToInterBaseCodes) {
    struct Case { int type; int sql; } cases[] = {
        {1, 452}, {2, 496}, {3, 496}, {4, 496}, {5, 0}, {6, 482}, {7, 482}, {8, 0}, {9, 570},
        {10, 560}, {11, 510}, {14, 0}, {15, 520}, {16, 520}, {17, 520}, {25, 580}, {27, 520},
    };
    for (const auto& c : cases) EXPECT_EQ(ProviderTypeToSQLType(c.type), c.sql) << c.type;
}

TEST(ValueTexts, HtmlAndCharacterReferences) {
    EXPECT_EQ(StrToHtml("a\"b&c<d>e € © « ® ± » × ž"),
              "a&quot;b&amp;c&lt;d&gt;e &euro; &copy; &laquo; &reg; &plusmn; &raquo; &times; ž");
    EXPECT_EQ(StrToCharRefs("Ab 1,-.:;\n"), "Ab 1,-.:&#59;&#10;");
    EXPECT_EQ(StrToCharRefs("ž!"), "&#382;&#33;");
    EXPECT_EQ(StrToCharRefs(std::string("a\0b", 3)), "a");
}

TEST(Script, CommentsGoStatementsSplitAtTheirLastSemicolon) {
    TIBScript script;
    script.SetText(
        "/* header\n comment */ insert into t values ('a;b', 'x--y', 'http://h');\n"
        "select count(*) from t; -- trailing\n"
        "(* pascal *) update t\n"
        "  set a = 1;\n"
        "\n"
        "delete from t");
    script.RemoveComments();
    std::string s;
    std::vector<std::string> statements;
    while (script.NextStatement(s)) statements.push_back(s);
    // The first line's first ";" lies in a literal: the statement runs on.
    ASSERT_EQ(statements.size(), 3u);
    EXPECT_EQ(statements[0],
              " insert into t values ('a;b', 'x--y', 'http://h');\r\n"
              "select count(*) from t; \r\n");
    EXPECT_EQ(statements[1], " update t\r\n  set a = 1;\r\n");
    EXPECT_EQ(statements[2], "delete from t\r\n");
    EXPECT_TRUE(script.Validate());
    script.SetText("-- nothing\n");
    EXPECT_FALSE(script.Validate());
}

TEST(Script, ASemicolonInsideALineDoesNotEndTheStatement) {
    TIBScript script;
    script.SetText("insert into t values ('a;', 1);x\nvalues;\n");
    std::string s;
    ASSERT_TRUE(script.NextStatement(s));
    EXPECT_EQ(s, "insert into t values ('a;', 1);x\r\nvalues;\r\n");
    EXPECT_FALSE(script.NextStatement(s));
}

}  // namespace
}  // namespace kx
