// The tests' checks of a database read in their own process what isql-fb
// reads, value for value; whatever they cannot rebuild (floating point,
// blobs, octets, several statements, failures) isql-fb itself answers.
#include <gtest/gtest.h>

#include <stdexcept>

#include "support/engine_query.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"

namespace kx::test {
namespace {

class TestDbReads : public ::testing::Test {
protected:
    void SetUp() override {
        db.Run("create table T (I integer, S smallint, B bigint, N numeric(15,2), N4 numeric(9,4),"
               " DC decimal(18,3), DT date, TM time, TS timestamp, C char(5), V varchar(20) character set UTF8,"
               " BO boolean, D double precision, BL blob sub_type text, O char(2) character set octets);\n"
               "insert into T values (1, -2, 12345678901, 12.5, -0.0012, -1.5, '2026-12-30', '04:42:14.123',"
               " '1999-02-28 23:59:59.9999', 'ab', '  Příliš žluťoučký', true, 12.5, 'line1', x'0102');\n"
               "insert into T (I, V, N, DT) values (2, '', -0.07, '1858-11-17');\n"
               "insert into T (I, V, TS) values (3, 'a;b''c', '2000-01-01 00:00:00');\n");
    }
    // What isql-fb lists for the select.
    std::vector<IsqlRow> ByIsql(const std::string& select) const {
        return ParseIsqlList(db.Run("set list on;\nset blob all;\n" + select + ";\n"));
    }
    TEngineLogin Login() const { return {db.Path(), db.User(), db.Password()}; }

    TempDir dir;
    FbTestDb db{dir};
};

TEST_F(TestDbReads, ListedRowsAreThoseOfIsql) {
    const char* selects[] = {
        "select I, S, B, N, N4, DC, DT, TM, TS, C, V, BO from T order by I",
        "select count(*), max(I) + 1, cast(null as integer), 'x' || V as JOINED from T group by V order by V",
        "select I from T where I < 0",
        "select current_date - current_date as DAYS, cast('1901-12-31' as date) as OLD from rdb$database",
    };
    for (const char* select : selects) {
        SCOPED_TRACE(select);
        const auto listed = ListSelect(Login(), select);
        ASSERT_TRUE(listed.has_value());
        EXPECT_EQ(ParseIsqlList(*listed), ByIsql(select));
        EXPECT_EQ(db.Query(std::string(select) + ";"), ByIsql(select));
    }
}

TEST_F(TestDbReads, WhatIsNotRebuiltHereIsLeftToIsql) {
    const char* selects[] = {
        "select D from T",                       // floating point
        "select BL from T",                      // a blob
        "select O from T",                       // octets print as hexadecimal
        "select I from T; select S from T",      // two statements
        "update T set I = 9",                    // not a select
        "select NOSUCH from T",                  // an error
    };
    for (const char* select : selects) {
        SCOPED_TRACE(select);
        EXPECT_FALSE(ListSelect(Login(), select).has_value());
    }
    EXPECT_EQ(db.Query("select D, BL from T where I = 1;"), ByIsql("select D, BL from T where I = 1"));
    EXPECT_THROW(db.Query("select NOSUCH from T;"), std::runtime_error);
    EXPECT_EQ(db.Query("select count(*) as N from T where I = 9;")[0].at("N"), "0");
}

TEST_F(TestDbReads, AScriptOfWritesRunsWholeOrNotAtAll) {
    EXPECT_TRUE(RunDmlScript(Login(), "insert into T (I, V) values (10, 'x;y');\n"
                                      "update T set V = 'z' where I = 10;\ndelete from T where I = 3;\nCOMMIT;\n"));
    EXPECT_EQ(db.Query("select V from T where I = 10;")[0].at("V"), "z");
    EXPECT_TRUE(db.Query("select I from T where I = 3;").empty());

    // A failing statement keeps nothing of the script: isql-fb then runs it
    // and reports the failure as before.
    EXPECT_FALSE(RunDmlScript(Login(), "insert into T (I) values (11);\ninsert into NOSUCH values (1);\n"));
    EXPECT_TRUE(db.Query("select I from T where I = 11;").empty());
    EXPECT_THROW(db.Run("insert into T (I) values (12);\ninsert into NOSUCH values (1);\n"), std::runtime_error);

    const char* others[] = {
        "create table U (I integer);\n",                      // not a write of rows
        "insert into T (I) values (13);\ncommit;\ninsert into T (I) values (13);\n",  // a commit amid
        "-- a note\ninsert into T (I) values (14);\n",        // a comment
        "insert into T (I) values (15)",                      // no ';' at the end
        "insert into T (V) values ('open);\n",                // ends inside quotes
    };
    for (const char* script : others) {
        SCOPED_TRACE(script);
        EXPECT_FALSE(RunDmlScript(Login(), script));
    }
    EXPECT_TRUE(db.Query("select I from T where I in (13, 14, 15);").empty());
}

}  // namespace
}  // namespace kx::test
