// Statements with parameters, generators, blobs and long texts through the
// provider, checked against what isql-fb reads and writes.
#include <sstream>
#include <string>
#include <vector>

#include "db_fixture.h"
#include "server/db/db_errors.h"
#include "server/db/ib_blob_stream.h"
#include "support/hex_text.h"

namespace kx::test {
namespace {

// Every byte value, ending in the blanks and control bytes a trim would eat.
std::string AllBytes() {
    std::string bytes;
    // Counts down from 255 so that the low bytes come last. The loop gives 256 bytes and the
    // suffix five more, 261 in all.
    for (int i = 255; i >= 0; --i) bytes += static_cast<char>(i);
    // The length 5 is given because the suffix ends in a zero byte, where a string built from the
    // bare literal would stop.
    return bytes + std::string("\x20\x0d\x0a\x09\x00", 5);
}

class Statements : public DbFixture {};

TEST_F(Statements, ParameterisedSelectMatchesIsql) {
    db.Run(R"(
create table P (ID integer, NAME varchar(60), SALARY double precision);
insert into P values (1, 'Čapek Karel', 100.5);
insert into P values (2, 'Černý Tomáš', 200.25);
insert into P values (3, 'Čížková Žofie', 300);
insert into P values (4, 'Novák Jan', 400);
commit;)");
    auto expected = db.Query(
        "select ID, NAME from P where NAME starting with 'Č' and ID > 1 order by ID;");
    // Two of the four rows pass both conditions: Čapek has the letter but ID 1, and Novák has ID 4
    // but another letter.
    ASSERT_EQ(expected.size(), 2u);

    Select("select ID, NAME from P where NAME starting with :PREFIX and ID > :MINID order by ID");
    ASSERT_EQ(query.Params().GetCount(), 2);
    query.Close();
    // The SQL is not set again after Close, so ExecQuery runs the same statement with new values.
    // The names differ in case from :PREFIX and :MINID on purpose: the lookup has to ignore case.
    query.ParamByName("prefix").SetAsString("Č");
    query.ParamByName("MinId").SetAsInteger(1);
    query.ExecQuery();
    std::vector<IsqlRow> got;
    // Rows are rebuilt in the shape isql-fb's rows are parsed into, so one comparison covers their
    // number, order and values.
    for (; !query.Eof(); query.Next())
        got.push_back({{"ID", query.FieldByName("ID").GetAsString()},
                       {"NAME", query.FieldByName("NAME").GetAsString()}});
    EXPECT_EQ(got, expected);
}

TEST_F(Statements, SixtyFourBitValuesAreCarriedWhole) {
    db.Run("create sequence G; alter sequence G restart with 4999999999;\n"
           "create table R (ID integer); insert into R values (1); insert into R values (2); commit;");
    Select("select gen_id(G, 1) from rdb$database");
    EXPECT_EQ(query.Fields(0).GetDataType(), KX_DT_LARGEINT);
    // One step past the restart value, 4999999999 + 1, which is above what 32 bits can hold
    // (4294967295 at most).
    EXPECT_EQ(query.Fields(0).GetAsInt64(), 5000000000LL);
    EXPECT_EQ(query.Fields(0).GetAsString(), "5000000000");

    db.Run("create sequence SMALL_G; commit;");
    Select("select gen_id(SMALL_G, 1), count(*) from R");
    EXPECT_EQ(query.Fields(0).GetAsInteger(), 1);
    EXPECT_EQ(query.Fields(1).GetAsInteger(), 2);
    EXPECT_EQ(query.Fields(1).GetAsString(), "2");

    Exec("create table W (V bigint)");
    // The engine makes a new table usable at commit, so the insert below can be prepared only in a
    // later transaction.
    transaction.Commit();
    transaction.StartTransaction();
    query.SetSQL("insert into W values (:V)");
    query.Prepare();
    query.ParamByName("V").SetAsInt64(-7000000000LL);
    query.ExecQuery();
    EXPECT_EQ(query.RowsAffected, 1);
    // isql-fb reads over its own connection and sees committed rows only.
    transaction.Commit();
    EXPECT_EQ(db.Query("select V from W;").at(0).at("V"), "-7000000000");
}

TEST_F(Statements, BinaryValuesKeepTheirExactBytes) {
    const std::string bytes = AllBytes();
    // A hexadecimal literal carries zero bytes, quotes and line breaks through the script
    // untouched.
    db.Run("create table B (ID integer, BL blob sub_type 0);\n"
           "insert into B values (1, x'" + HexText(bytes) + "'); commit;");
    Select("select BL from B where ID = 1");
    EXPECT_EQ(query.Fields(0).GetAsString(), bytes);
    {
        // The stream is given a pointer to a field of the open query, so this block ends its life
        // before the query is closed below.
        TIBBlobStream stream;
        stream.SetField(&query.Fields(0));
        ASSERT_EQ(stream.GetBlobSize(), static_cast<int64_t>(bytes.size()));
        std::string read(bytes.size() + 10, '?');
        EXPECT_EQ(stream.Read(read.data(), 100), 100);
        // Asks for 1000 and gets what is left: 261 - 100 = 161 bytes.
        EXPECT_EQ(stream.Read(read.data() + 100, 1000), static_cast<int64_t>(bytes.size()) - 100);
        EXPECT_EQ(stream.Read(read.data(), 1), 0);  // past the end
        read.resize(bytes.size());
        EXPECT_EQ(read, bytes);
        std::ostringstream saved;
        // The reads above left the position at the end, yet the whole blob is expected: saving
        // does not start from the current position.
        stream.SaveToStream(saved);
        EXPECT_EQ(saved.str(), bytes);
        // A stream set on a fetched field is for reading; writing to it must throw.
        EXPECT_THROW(stream.Write("x", 1), EDatabaseError);
    }

    // And the other way: written through a parameter, read by isql-fb.
    query.Close();
    query.SetSQL("insert into B values (2, :BL)");
    query.Prepare();
    query.ParamByName("BL").SetAsBinary(bytes);
    query.ExecQuery();
    transaction.Commit();
    // isql-fb prints octets as hexadecimal digits, which makes the zero and control bytes
    // comparable as text.
    auto rows = db.Query(
        "select cast(BL as varchar(400) character set octets) as H from B where ID = 2;");
    EXPECT_EQ(rows.at(0).at("H"), HexText(bytes));
}

TEST_F(Statements, TextsKeepLineFeedsCzechLettersAndLength) {
    db.Run("create table X (ID integer, S varchar(8000), TX blob sub_type text); commit;");
    const std::string multiline = "První řádek\r\nDruhý\nTřetí\n";
    std::string longText;
    for (int i = 0; i < 1000; ++i) longText += "žluťoučký kůň ";  // 14 letters, 20 bytes
    std::string wide;
    // 7000 letters of two bytes each make 14000 bytes. The column still takes them, as
    // varchar(8000) counts characters.
    for (int i = 0; i < 7000; ++i) wide += "ž";
    query.SetSQL("insert into X values (:ID, :S, :TX)");
    query.Prepare();
    query.ParamByName("ID").SetAsInteger(1);
    query.ParamByName("S").SetAsString(multiline);
    query.ParamByName("TX").SetAsString(longText);
    query.ExecQuery();
    // The wide text travels inside the statement itself, not as a parameter, so a long SQL text is
    // covered too.
    Exec("insert into X (ID, S) values (2, '" + wide + "')");
    transaction.Commit();
    transaction.StartTransaction();

    Select("select S, TX from X where ID = 1");
    EXPECT_EQ(query.FieldByName("S").GetAsString(), multiline);
    EXPECT_EQ(query.FieldByName("TX").GetAsString(), longText);
    Select("select S from X where ID = 2");
    EXPECT_EQ(query.FieldByName("S").GetAsString(), wide);
    EXPECT_GT(wide.size(), 11253u);  // longer than the value block

    auto rows = db.Query("select char_length(S) as L, char_length(TX) as TL from X where ID = 1;");
    // Counted in characters with the line ends kept: 11 + 2, 5 + 1 and 5 + 1 make 25. A lost
    // carriage return would give 24.
    EXPECT_EQ(rows.at(0).at("L"), "25");
    EXPECT_EQ(rows.at(0).at("TL"), "14000");
}

TEST_F(Statements, ParametersNamedTwiceAndEmptyStrings) {
    db.Run("create table E (A integer, B integer, S varchar(10)); commit;");
    query.SetSQL("insert into E values (:V, :V, :S)");
    query.Prepare();
    // Each occurrence of :V counts as a parameter of its own, but setting V by name once fills
    // both, as columns A and B show below.
    ASSERT_EQ(query.Params().GetCount(), 3);
    query.ParamByName("V").SetAsInteger(5);
    query.ParamByName("S").SetAsString("");
    query.ExecQuery();
    transaction.Commit();
    auto rows = db.Query("select A, B, S from E;");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("A"), "5");
    EXPECT_EQ(rows[0].at("B"), "5");
    // An empty string set on a parameter is stored as null, not as a text of length zero.
    EXPECT_EQ(rows[0].at("S"), "<null>");
}

TEST_F(Statements, StatementKindsDecideTheRoad) {
    db.Run("create table K (A integer); insert into K values (1); insert into K values (2); commit;");
    // Exec gives the number of rows changed. The values 1 and 2 become 11 and 12, the delete takes
    // 11, and the 12 left over is what the last select reads.
    EXPECT_EQ(Exec("update K set A = A + 10"), 2);
    EXPECT_EQ(Exec("delete from K where A = 11"), 1);
    // Not a SELECT by its first word: it runs through exec_sql, opening no cursor.
    EXPECT_EQ(Exec("execute block returns (X integer) as begin X = 1; suspend; end"), 0);
    EXPECT_FALSE(query.GetOpen());
    // Comments before the first word are skipped, and a statement starting with "with" opens a
    // cursor as a select does.
    Select("  -- leading comment\n/* block */ with Q as (select A from K) select A from Q");
    ASSERT_TRUE(query.GetOpen());
    EXPECT_EQ(query.Fields(0).GetAsInteger(), 12);
}

}  // namespace
}  // namespace kx::test
