// The generic SQL operations of a logged-in platform against real databases
// of both generations, checked with isql-fb and xmllint as outside readers.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>

#include "common/text/base64.h"
#include "common/text/code_pages.h"
#include "common/records/dataset_writer.h"
#include "common/xml/xml_document.h"
#include "server/db/db_errors.h"
#include "server/platform/platform.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"

namespace kx::test {
namespace {

// Calls the SQL operations of a logged-in platform and checks their results from outside, through
// the replies and through the test database's own connection. The fixture logs in to a database of
// the newer generation with a table T of ten rows; one test builds a second platform on an older
// one, because the two generations make keys differently. Selects, single statements and scripts
// are expected to leave no transaction open, whether they succeed or fail. The record writes run
// inside a transaction that the test starts and ends itself. Failures come back as false with a
// message in the string that was passed in.
const std::string kBinaryValue = std::string("\x00\x01\xFF bytes\x20\x0D\x0A\x09\x00", 13);

std::string Generation4() {
    // The start values are chosen for the key tests. RPL_ICONS_ID next gives 1099511627777, which
    // does not fit in 32 bits, so a shortened id would show. AT_MINUS_ONE next gives 0, which is
    // not accepted as an id. DUAL has one row, so a select of constants from it returns one row.
    return DbVersionProcedure() +
           "create table DUAL (X integer); insert into DUAL values (1);\n"
           "create sequence RPL_ICONS_ID; alter sequence RPL_ICONS_ID restart with 1099511627776;\n"
           "create sequence AT_MINUS_ONE; alter sequence AT_MINUS_ONE restart with -1;\n"
           "commit;\n";
}

std::string Generation3() {
    // The older generation keeps its version in a table. RPL_DB_GUID supplies the first half of a
    // key, here 7, and RPL_OBJECTS_ID the second, next 5000000000, again more than 32 bits hold.
    return "create table DBVERSION (DBVERSION varchar(31), DBTYPE varchar(31));\n"
           "insert into DBVERSION values ('3.0.1.9', 'DATA');\n"
           "create sequence RPL_DB_GUID; alter sequence RPL_DB_GUID restart with 7;\n"
           "create sequence RPL_OBJECTS_ID; alter sequence RPL_OBJECTS_ID restart with 4999999999;\n"
           "commit;\n";
}

// Row i is named "Řádek i", costs i + 0.5 and has a line feed inside NOTE, to see whether replies
// keep it. The terminator is changed because the block has semicolons of its own.
const char* kTable = R"(
create table T (ID integer not null primary key, NAME varchar(60), NOTE varchar(200),
                PRICE double precision, CREATED timestamp, DATA blob sub_type 0);
commit;
set term ^;
execute block as declare i integer = 1; begin
  while (i <= 10) do begin
    insert into T (ID, NAME, NOTE, PRICE) values (:i, 'Řádek ' || :i, 'a' || ascii_char(10) || 'b', :i + 0.5);
    i = i + 1;
  end
end^
set term ;^
commit;
)";

class GenericSql : public ::testing::Test {
protected:
    // The setup script runs before the login, so that the platform meets a finished schema.
    void LoginTo(FbTestDb& database, const std::string& setup) {
        database.Run(setup);
        std::string version, type;
        ASSERT_TRUE(p.Login("a", database.Path(), database.User(), database.Password(), "", "WIN1250",
                            error, version, type))
            << error;
    }
    void SetUp() override { LoginTo(db, Generation4() + kTable); }

    // Parses a reply document after xmllint has accepted it.
    XmlDocument Checked(const std::string& bytes) {
        // The bytes go to xmllint as they came, so the declared encoding is checked against the
        // content too. A complaint is recorded without ending the test, and parsing follows all
        // the same.
        const auto file = dir / "reply.xml";
        WriteFile(file, bytes);
        const ProcessResult lint = RunProcess({"xmllint", "--noout", file.string()});
        EXPECT_EQ(lint.exitCode, 0) << lint.output << bytes;
        return XmlDocument::LoadMemory(bytes);
    }
    static std::vector<std::string> RowIds(const XmlDocument& doc) {
        std::vector<std::string> ids;
        for (const XmlNode& row : doc.root().children("R")) ids.push_back(row.child("ID").text());
        return ids;
    }

    TempDir dir;
    // Built from dir, so it has to be declared after it: members are initialised in the order of
    // their declaration.
    FbTestDb db{dir};
    TPlatform p;
    std::string error;
};

using Ids = std::vector<std::string>;

TEST_F(GenericSql, SelectsWithARowRangeReturnExactlyTheAskedRows) {
    // One or two numbers before the select are the first and last row, counted from 1 and both
    // included. "3 5" gives rows 3 to 5 and "5" that row alone; a range reaching past the tenth
    // row is cut short, and one wholly past it gives no rows but still succeeds.
    const struct {
        const char* sql;
        Ids ids;
    } cases[] = {
        {"3 5 select ID, NAME from T order by ID", {"3", "4", "5"}},
        {"5 select ID, NAME from T order by ID", {"5"}},
        {"8 20 select ID, NAME from T order by ID", {"8", "9", "10"}},
        {"11 20 select ID, NAME from T order by ID", {}},
        {"select ID, NAME from T where ID < 4 order by ID", {"1", "2", "3"}},
    };
    for (const auto& c : cases) {
        std::ostringstream params;
        ASSERT_TRUE(p.SqlSelectParams(c.sql, "", params, error, false, true)) << error;
        EXPECT_EQ(RowIds(Checked(params.str())), c.ids) << c.sql;

        std::ostringstream plain;
        bool empty = true;
        // The leading range is understood only with takeWholeText false; the next test shows the
        // same kind of text refused without it.
        ASSERT_TRUE(p.SqlSelect(c.sql, plain, error, false, &empty, /*takeWholeText=*/false)) << error;
        EXPECT_EQ(RowIds(Checked(plain.str())), c.ids) << c.sql;
        EXPECT_FALSE(empty);  // the select had rows, whatever the range wrote

        std::ostringstream text;
        ASSERT_TRUE(p.SqlSelect(c.sql, text, error, true, nullptr, false)) << error;
        const std::string table = text.str();  // header, rule, rows, rule
        // Three lines belong to the frame and one to each row, so "3 5" makes six line ends and an
        // empty range three. A line break inside a value would upset the count.
        EXPECT_EQ(std::count(table.begin(), table.end(), '\n'), 3 + static_cast<long>(c.ids.size())) << table;
    }
    EXPECT_FALSE(p.InTransaction());
}

TEST_F(GenericSql, SelectsAndTheirFailures) {
    std::ostringstream out;
    bool empty = false;
    EXPECT_TRUE(p.SqlSelect("select * from T where ID > 100", out, error, false, &empty));
    // The flag tells whether the select itself found rows. The reply is still a valid document,
    // with an empty root.
    EXPECT_TRUE(empty);
    EXPECT_TRUE(Checked(out.str()).root().children().empty());

    std::ostringstream none;
    // A statement that is no select is refused with a fixed word as the error, and nothing reaches
    // the stream.
    EXPECT_FALSE(p.SqlSelect("update T set NAME = 'x'", none, error, false));
    EXPECT_EQ(error, "noSelectStatement");
    EXPECT_EQ(none.str(), "");
    EXPECT_FALSE(p.SqlSelect("3 5 select * from T", none, error, false));  // whole text: no range
    EXPECT_EQ(error, "noSelectStatement");

    EXPECT_FALSE(p.SqlSelect("select NOPE from T", none, error, false));
    EXPECT_NE(error.find("NOPE"), std::string::npos) << error;
    // Database messages can span several lines; here they must arrive as one.
    EXPECT_EQ(error.find_first_of("\r\n"), std::string::npos);
    EXPECT_FALSE(p.InTransaction());

    // The statement of a parameter document, with its values.
    const std::string doc =
        "<?xml version=\"1.0\" encoding=\"windows-1250\"?><DATASET><![CDATA[\r\n select ID, NOTE from T "
        "where ID between :LO and :HI order by ID]]><R><LO type=\"integer\">2</LO><HI type=\"integer\">3</HI>"
        "</R></DATASET>";
    std::ostringstream withParams;
    // With an empty statement the SQL is taken from the text of the document, and its R element
    // gives the values: LO 2 and HI 3 select rows 2 and 3.
    ASSERT_TRUE(p.SqlSelectParams("", doc, withParams, error, false, true)) << error;
    const XmlDocument reply = Checked(withParams.str());
    EXPECT_EQ(RowIds(reply), (Ids{"2", "3"}));
    EXPECT_EQ(reply.selectOne("/DATASET/R/NOTE").text(), "a\nb");  // line feed kept

    std::ostringstream bad;
    // The document is cut off, so it cannot be parsed. The one after it parses but has no ID
    // element, which is reported by the name of the parameter.
    EXPECT_FALSE(p.SqlSelectParams("select * from T where ID = :ID", "<DATASET><R>", bad, error, false, true));
    EXPECT_FALSE(error.empty());
    EXPECT_FALSE(p.SqlSelectParams("select * from T where ID = :ID", "<DATASET><R><X/></R></DATASET>", bad,
                                   error, false, true));
    EXPECT_EQ(error, "Param 'ID' not found in the parameter document.");
}

TEST_F(GenericSql, ParameterisedInsertStoresNullWhereTheDocumentSaysSo) {
    // The document declares windows-1250, so the one value with accents is converted to match. The
    // binary value goes in as base64, since XML cannot hold a zero byte.
    const std::string doc =
        "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<DATASET><R>"
        "<ID type=\"integer\">20</ID>"
        "<NAME type=\"string\" isNull=\"1\">text that must not be stored</NAME>"
        "<NOTE type=\"string\">" + Utf8ToCp1250("Žluťoučký kůň") + "</NOTE>"
        "<PRICE type=\"float\">12.5</PRICE>"
        "<CREATED type=\"datetime\">2024-02-29 12:30:00</CREATED>"
        "<DATA type=\"binary\"><![CDATA[" + EncodeBase64(kBinaryValue) + "]]></DATA>"
        "</R></DATASET>";
    std::string result;
    ASSERT_TRUE(p.SqlExecParams("insert into T (ID, NAME, NOTE, PRICE, CREATED, DATA) "
                                "values (:ID, :NAME, :NOTE, :PRICE, :CREATED, :DATA)",
                                doc, result))
        << result;
    // The same string carries the number of affected rows on success and the message on failure.
    EXPECT_EQ(result, "1");
    EXPECT_FALSE(p.InTransaction());

    const auto rows = db.Query("select NAME, NOTE, PRICE, CREATED from T where ID = 20;");
    ASSERT_EQ(rows.size(), 1u);
    // isNull wins over the text inside the element; isql prints a null as this word.
    EXPECT_EQ(rows[0].at("NAME"), "<null>");
    EXPECT_EQ(rows[0].at("NOTE"), "Žluťoučký kůň");
    EXPECT_EQ(rows[0].at("PRICE"), "12.50000000000000");
    // 24 characters take the time to four decimals, which is as far as the test compares.
    EXPECT_EQ(rows[0].at("CREATED").substr(0, 24), "2024-02-29 12:30:00.0000");
    EXPECT_EQ(db.Query("select octet_length(DATA) as L from T where ID = 20;")[0].at("L"), "13");

    // The binary value reads back byte for byte through a DATASET.
    std::ostringstream out;
    ASSERT_TRUE(p.SqlSelect("select DATA from T where ID = 20", out, error, false)) << error;
    EXPECT_EQ(DecodeBase64(Checked(out.str()).selectOne("/DATASET/R/DATA").text()), kBinaryValue);

    // A document without a value for a parameter changes nothing.
    EXPECT_FALSE(p.SqlExecParams("insert into T (ID, NAME) values (:ID, :NAME)",
                                 "<DATASET><R><ID type=\"integer\">21</ID></R></DATASET>", result));
    EXPECT_EQ(result, "Param 'NAME' not found in the parameter document.");
    // isql looks for the row on its own connection, so this shows that the refused insert stored
    // nothing, not even the ID that was given.
    EXPECT_TRUE(db.Query("select ID from T where ID = 21;").empty());
    EXPECT_FALSE(p.InTransaction());
}

TEST_F(GenericSql, StatementsValuesAndKeys) {
    std::string result;
    EXPECT_TRUE(p.SqlExec("update T set NAME = 'x' where ID = 999", result));
    // Changing no row is a success with the count 0, not a failure.
    EXPECT_EQ(result, "0");
    EXPECT_TRUE(p.SqlExec("update T set NAME = 'y' where ID <= 2", result));
    EXPECT_EQ(result, "2");
    EXPECT_FALSE(p.SqlExec("insert into T (ID) values (1)", result));  // duplicate key
    // The message has to name the key that was violated, so a caller can tell what went wrong.
    EXPECT_NE(result.find("PRIMARY"), std::string::npos) << result;
    EXPECT_EQ(result.find_first_of("\r\n"), std::string::npos);
    EXPECT_FALSE(p.InTransaction());

    // ExecSQL answers whether the select gives a row. A missing table also answers false, so false
    // alone does not tell an empty result from an error.
    EXPECT_TRUE(p.ExecSQL("select * from T where ID = 1"));
    EXPECT_FALSE(p.ExecSQL("select * from T where ID = 0"));
    EXPECT_FALSE(p.ExecSQL("select * from NO_SUCH_TABLE"));
    EXPECT_EQ(p.SelectValue("select NAME from T where ID = 3"), "Řádek 3");
    // SelectValue returns an empty string both for no row and for a statement that cannot be
    // prepared, as the next line shows.
    EXPECT_EQ(p.SelectValue("select NAME from T where ID = 0"), "");
    EXPECT_EQ(p.SelectValue("select garbage"), "");
    TRPL_KEY key{5, 5};
    EXPECT_TRUE(p.SelectKey("select 3, cast(5000000000 as bigint) from DUAL", key));
    EXPECT_EQ(key, (TRPL_KEY{3, 5000000000}));
    // The key still holds 3 and 5000000000 from the call above; a select without a row has to
    // empty it, so that no old key is used by mistake.
    EXPECT_FALSE(p.SelectKey("select 1, 2 from DUAL where 0 = 1", key));
    EXPECT_TRUE(key.IsEmpty());

    // New ids are drawn whole (64-bit) and never 0.
    ASSERT_TRUE(p.NewID(12, key, "RPL_ICONS_ID", error)) << error;
    // The first half is the number passed in, the second the id drawn from the generator.
    EXPECT_EQ(key, (TRPL_KEY{12, 1099511627777}));
    // The generator name is accepted in lower case and draws from the same sequence, hence the
    // next number.
    ASSERT_TRUE(p.NewID(0, key, "rpl_icons_id", error)) << error;
    EXPECT_EQ(key.ID, 1099511627778);
    // The generator stands at -1, so the next value is 0 and the call fails instead of handing it
    // out.
    EXPECT_FALSE(p.NewID(0, key, "AT_MINUS_ONE", error));
    EXPECT_EQ(error, "Generator AT_MINUS_ONE gave no key");
    // The name becomes part of a statement, so text that goes beyond a plain name has to be
    // refused.
    EXPECT_FALSE(p.NewID(0, key, "RPL_ICONS_ID,1) from DUAL; --", error));
    EXPECT_FALSE(p.NewID(0, key, "NO_SUCH_GENERATOR", error));
    EXPECT_FALSE(error.empty());
    // NewKey serves the older generation and NewID the newer one. Using the wrong one is a
    // programming error and throws instead of returning false; the next test checks the opposite
    // mix.
    EXPECT_THROW(p.NewKey(true, true, key, "RPL_ICONS_ID", error), EAssertionFailed);
    EXPECT_FALSE(p.InTransaction());
}

TEST_F(GenericSql, NewKeysOfTheOlderGeneration) {
    // A second file in the same directory; the fixture's own database stays open beside it.
    FbTestDb old(dir, "old.fdb");
    TPlatform p3;
    std::string version, type;
    old.Run(Generation3());
    ASSERT_TRUE(p3.Login("a", old.Path(), old.User(), old.Password(), "", "WIN1250", error, version, type))
        << error;
    TRPL_KEY key;
    ASSERT_TRUE(p3.NewKey(true, true, key, "RPL_OBJECTS_ID", error)) << error;
    // Both halves are new: the database number 7 and the first id after 4999999999.
    EXPECT_EQ(key, (TRPL_KEY{7, 5000000000}));
    key = {1, 2};
    ASSERT_TRUE(p3.NewKey(false, true, key, "RPL_OBJECTS_ID", error)) << error;
    // With the first flag false the caller's first half stays at 1 and only the id is drawn.
    EXPECT_EQ(key, (TRPL_KEY{1, 5000000001}));
    ASSERT_TRUE(p3.NewKey(true, false, key, "", error)) << error;
    // With the second flag false the id stays as it was and no generator name is needed. The first
    // half is 7 again, so reading the database number does not advance it.
    EXPECT_EQ(key, (TRPL_KEY{7, 5000000001}));
    EXPECT_TRUE(p3.NewKey(false, false, key, "", error));
    EXPECT_THROW(p3.NewID(0, key, "RPL_OBJECTS_ID", error), EAssertionFailed);

    // A 3.x record write: the key columns go through their own parameters.
    old.Run("create table OBJ (RPL_GUID_DB bigint, RPL_GUID_ID bigint, NAME varchar(40), NOTE blob sub_type 1);"
            "commit;");
    XmlDocument record = XmlDocument::LoadMemory(
        "<R><RPL_GUID_DB type=\"integer\">7</RPL_GUID_DB><RPL_GUID_ID type=\"integer\">5000000001</RPL_GUID_ID>"
        "<NAME type=\"string\">Objekt</NAME><NOTE type=\"text\"><![CDATA[řádek 1\nřádek 2]]></NOTE></R>");
    std::string result;
    // The record writes below work in this transaction; the rows become visible to isql only after
    // the commit.
    ASSERT_TRUE(p3.StartTransaction());
    key = {};
    // The two %s take the column names and the matching parameters made from the record's
    // elements. The key columns are written out in the statement and named in the arguments, so
    // they do not appear twice. Their values are also returned in key, which was emptied just
    // before to prove it.
    ASSERT_TRUE(p3.SqlExecRecord("insert into OBJ (%s, RPL_GUID_DB, RPL_GUID_ID) values (%s, :RPL_GUID_DB, "
                                 ":RPL_GUID_ID)",
                                 record.root(), true, "RPL_GUID_DB", "RPL_GUID_ID", &key, result))
        << result;
    EXPECT_EQ(result, "1");
    EXPECT_EQ(key, (TRPL_KEY{7, 5000000001}));
    // In an update the single %s stands for the list of assignments. A null key pointer is allowed
    // when the caller does not need the key.
    ASSERT_TRUE(p3.SqlExecRecord("update OBJ set %s where RPL_GUID_ID = :RPL_GUID_ID", record.root(), false,
                                 "RPL_GUID_DB", "RPL_GUID_ID", nullptr, result))
        << result;
    EXPECT_EQ(result, "1");
    ASSERT_TRUE(p3.Commit(error)) << error;
    const auto rows = old.Query("select NAME, RPL_GUID_ID from OBJ;");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("NAME"), "Objekt");

    // Element names become column names in the SQL text, so one with a dot is refused before it
    // gets there.
    XmlDocument bad = XmlDocument::LoadMemory("<R><NAME type=\"string\">x</NAME><A.B type=\"string\">y</A.B></R>");
    ASSERT_TRUE(p3.StartTransaction());
    EXPECT_FALSE(p3.SqlExecRecord("insert into OBJ (%s) values (%s)", bad.root(), false, "", "", nullptr, result));
    EXPECT_EQ(result, "Invalid column name 'A.B'");
    XmlDocument extra = XmlDocument::LoadMemory("<R><NAME type=\"string\">x</NAME></R>");
    // The statement has no %s, so the value of NAME has no place to go; this is reported instead
    // of being dropped silently.
    EXPECT_FALSE(p3.SqlExecRecord("update OBJ set NOTE = null", extra.root(), false, "", "", nullptr, result));
    EXPECT_EQ(result, "Param 'NAME' not found.");
    // The failed writes leave the transaction to the caller, who has to end it.
    p3.Rollback();
}

TEST_F(GenericSql, RecordWritesOfTheNewerGeneration) {
    db.Run("create table ICONS (SOL_ID integer, ICON_ID bigint, NAME varchar(40), FLAG_DB integer); commit;");
    // NOT_A_COLUMN has no counterpart in the table; the writes below succeed because their columns
    // come from a separate list and not from the elements of the record.
    XmlDocument record = XmlDocument::LoadMemory(
        "<R><SOL_ID type=\"integer\">3</SOL_ID><ICON_ID type=\"integer\">1099511627777</ICON_ID>"
        "<NAME type=\"string\">Ikona</NAME><FLAG_DB type=\"integer\">1</FLAG_DB>"
        "<NOT_A_COLUMN type=\"string\">x</NOT_A_COLUMN></R>");
    std::string result;
    TRPL_KEY key;
    ASSERT_TRUE(p.StartTransaction());
    // "NAME, FLAG_DB" fills both %s, as names and as parameters. The argument after the record
    // names the elements that go into the two halves of key.
    ASSERT_TRUE(p.SqlExecRecord4("insert into ICONS (SOL_ID, ICON_ID, %s) values (:SOL_ID, :ICON_ID, %s)",
                                 "NAME, FLAG_DB", record.root(), "SOL_ID,ICON_ID", &key, result))
        << result;
    EXPECT_EQ(key, (TRPL_KEY{3, 1099511627777}));
    ASSERT_TRUE(p.SqlExecRecord4("update ICONS set %s where ICON_ID = :ICON_ID", "NAME", record.root(),
                                 ",ICON_ID", &key, result))
        << result;
    // The key list began with a comma, so the first half has no element and is set to 0; the 3 of
    // the insert does not remain.
    EXPECT_EQ(key, (TRPL_KEY{0, 1099511627777}));
    EXPECT_EQ(result, "1");
    EXPECT_FALSE(p.SqlExecRecord4("select * from ICONS", "NAME", record.root(), "", nullptr, result));
    EXPECT_EQ(result, "SqlExecRecord4: INVALID SQL:select * from ICONS");
    // A %s with no columns to fill it is an error. The delete further down has no %s, so there an
    // empty list is fine.
    EXPECT_FALSE(p.SqlExecRecord4("update ICONS set %s", "", record.root(), "", nullptr, result));
    // The two refused calls did not spoil the transaction: the insert and the update before them
    // are still committed.
    ASSERT_TRUE(p.Commit(error)) << error;
    const auto rows = db.Query("select SOL_ID, ICON_ID, NAME, FLAG_DB from ICONS;");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("ICON_ID"), "1099511627777");
    EXPECT_EQ(rows[0].at("NAME"), "Ikona");
    EXPECT_EQ(rows[0].at("FLAG_DB"), "1");

    ASSERT_TRUE(p.StartTransaction());
    ASSERT_TRUE(p.SqlExecRecord4("delete from ICONS where ICON_ID = :ICON_ID", "", record.root(), "", nullptr,
                                 result))
        << result;
    EXPECT_EQ(result, "1");
    ASSERT_TRUE(p.Commit(error));
    EXPECT_TRUE(db.Query("select * from ICONS;").empty());
}

TEST_F(GenericSql, ScriptsRunOrFailButNeverPretend) {
    db.Run("create table S (A integer, B varchar(20)); commit;");
    // The comma inside the quoted text and the comment line between the statements must not
    // disturb the splitting of the script.
    EXPECT_TRUE(p.ExecScript("insert into S values (1, 'jedna, dvě');\n"
                             "-- a comment\n"
                             "insert into S values (2, 'x');\n",
                             error))
        << error;
    EXPECT_EQ(db.Query("select count(*) as N from S;")[0].at("N"), "2");

    // A script that is not run is no success.
    EXPECT_FALSE(p.ExecScript("", error));
    EXPECT_FALSE(error.empty());
    // A script with nothing to execute, be it a comment or bare semicolons, counts as a failure,
    // so a caller does not take it for work done.
    EXPECT_FALSE(p.ExecScript("-- only a comment\n", error));
    EXPECT_FALSE(p.ExecScript(";;", error));

    // A failing statement fails the script, and what ran before it is undone.
    EXPECT_FALSE(p.ExecScript("insert into S values (3, 'three');\ninsert into NOPE values (1);\n", error));
    EXPECT_NE(error.find("NOPE"), std::string::npos) << error;
    EXPECT_EQ(error.find_first_of("\r\n"), std::string::npos);
    // Still two rows: the insert of 3 had worked but was taken back when the next statement
    // failed.
    EXPECT_EQ(db.Query("select count(*) as N from S;")[0].at("N"), "2");
    EXPECT_FALSE(p.InTransaction());

    // Script streams arrive in windows-1250 (or UTF-8).
    EXPECT_TRUE(p.ExecScriptStream(Utf8ToCp1250("insert into S values (4, 'Žluťoučký');\n"), error)) << error;
    // The same word as above, this time in UTF-8. Both rows must read alike, so each stream has to
    // be recognised for what it is and converted once at most.
    EXPECT_TRUE(p.ExecScriptStream("insert into S values (5, 'Žluťoučký');\n", error)) << error;
    const auto rows = db.Query("select B from S where A >= 4 order by A;");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("B"), "Žluťoučký");
    EXPECT_EQ(rows[1].at("B"), "Žluťoučký");
}

}  // namespace
}  // namespace kx::test
