// The setup script runner on a real embedded database.
#include "server/dbsetup/run_dbs_template.h"

#include <gtest/gtest.h>

#include "server/db/ib_database.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// The runner works through query on its own connection, while Value reads through db, so the
// checks see what the runner has committed. Scripts leave their traces in LOG.
class RunDbsTemplate : public ::testing::Test {
protected:
    void SetUp() override {
        // Only row 1 has a date and a number; rows 2 and 3 hold nulls there.
        db.Run("create table T (ID integer not null primary key, NAME varchar(20), D date, X double precision);\n"
               "insert into T values (1, 'a', '2024-03-05', 1.5);\n"
               "insert into T values (2, 'b', null, null);\n"
               "insert into T values (3, 'c', null, null);\n"
               "create table LOG (A varchar(40));\n");
        database.Params = db.Params();
        database.Open();
    }

    // Puts the body inside a DBSETUP root and runs it. The header lands directly behind the tag
    // name, so it has to begin with a blank. The outcome is left in error, done and vars for the
    // test to read.
    bool Run(const std::string& body, const std::string& params = "", const std::string& header = "") {
        const std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DBSETUP" + header + ">" + body +
                                "</DBSETUP>";
        return runner.RunTemplate(query, "4.0.0.0", xml, params, error, done, &vars);
    }

    // The marker for an absent variable keeps it apart from one that was set to an empty text or
    // to NULL.
    std::string Var(const std::string& name) const {
        for (const auto& [n, v] : vars)
            if (n == name) return v;
        return "<missing>";
    }

    // The first value of the first row, or "" when there is no row. It is meant for selects of one
    // column, written without the closing semicolon, which is added here.
    std::string Value(const std::string& sql) {
        auto rows = db.Query(sql + ";");
        return rows.empty() ? "" : rows[0].begin()->second;
    }

    // The order of these members matters: db lives in dir, and transaction and query hold pointers
    // to database. Destruction runs in reverse, so each goes before what it depends on.
    test::TempDir dir;
    test::FbTestDb db{dir};
    TIBDatabase database;
    TIBTransaction transaction{&database};
    TIBSQL query{&database, &transaction};
    TRunDBSTemplate runner;
    std::string error, done;
    std::vector<std::pair<std::string, std::string>> vars;
};

TEST_F(RunDbsTemplate, SelectTakesColumnsOrNull) {
    // A SELECT sets the variable of its own name to the first column and also one variable per
    // column name, here $N together with $D and $X. The done parameter is a text in which such
    // variables are replaced.
    ASSERT_TRUE(Run("<SELECT name=\"N\"><![CDATA[select NAME, D, X from T where ID=1]]></SELECT>"
                    "<SELECT name=\"M\"><![CDATA[select NAME as OTHER from T where ID=99]]></SELECT>",
                    "\"done=$N $D $X $M $OTHER\""))
        << error;
    // The second select finds no row, so both its name M and its column OTHER read as NULL.
    EXPECT_EQ(done, "a 2024-03-05 1.5 NULL NULL");
    EXPECT_EQ(Var("M"), "NULL");
}

TEST_F(RunDbsTemplate, ConditionSeesRowsAffectedOfTheUpdate) {
    // The update touches rows 2 and 3, so $ROWSAFFECTED is 2 and only the first IF lets its insert
    // run.
    ASSERT_TRUE(Run("<UPDATE><![CDATA[update T set NAME='z' where ID>1]]></UPDATE>"
                    "<IF expr=\"$ROWSAFFECTED=2\"><INSERT><![CDATA[insert into LOG values ('two')]]></INSERT></IF>"
                    "<IF expr=\"$ROWSAFFECTED=3\"><INSERT><![CDATA[insert into LOG values ('three')]]></INSERT></IF>"))
        << error;
    // list joins all rows of LOG with commas, so a second insert would show up here. The cast
    // turns its blob result into plain text.
    EXPECT_EQ(Value("select cast(list(A) as varchar(200)) from LOG"), "two");
}

TEST_F(RunDbsTemplate, NestedLoopsRestartTheInnerCursorPerOuterRow) {
    // $A is replaced anew for each outer row, so the inner select gives 1, 2 and 3 rows, 6
    // together. An inner cursor kept from the first outer row would not follow $A.
    ASSERT_TRUE(Run("<FOR_SELECT><![CDATA[select ID as A from T order by ID]]>"
                    "  <FOR_SELECT><![CDATA[select ID as B from T where ID<=$A order by ID]]>"
                    "    <INSERT><![CDATA[insert into LOG values ('$A-$B')]]></INSERT>"
                    "  </FOR_SELECT>"
                    "</FOR_SELECT>"
                    "<SELECT name=\"CNT\"><![CDATA[select count(*) from LOG]]></SELECT>",
                    "\"done=rows: $CNT\""))
        << error;
    EXPECT_EQ(done, "rows: 6");
    // The inner select sorts the rows first, so that the joined text comes in a fixed order.
    EXPECT_EQ(Value("select cast(list(A, ' ') as varchar(200)) from (select A from LOG order by A)"), "1-1 2-1 2-2 3-1 3-2 3-3");
}

TEST_F(RunDbsTemplate, DataElementsBindParametersAndExpressionsSetVariables) {
    // With calc="number" the text 2+3 is worked out to 5. The DATA marked as an expression gets $V
    // replaced and its outer blanks trimmed, so " v$V " is bound as v5. The encoded one is decoded
    // before it is bound.
    ASSERT_TRUE(Run("<EXPRESSION name=\"V\" calc=\"number\"><![CDATA[2+3]]></EXPRESSION>"
                    "<INSERT><![CDATA[insert into LOG values (:P)]]><DATA name=\"P\" encoded=\"1\">"
                    "<![CDATA[eHk=]]></DATA></INSERT>"
                    "<INSERT><![CDATA[insert into LOG values (:Q)]]><DATA name=\"Q\" expression=\"1\">"
                    "<![CDATA[ v$V ]]></DATA></INSERT>"))
        << error;
    EXPECT_EQ(Value("select cast(list(A, ' ') as varchar(200)) from (select A from LOG order by A)"), "v5 xy");
}

// An expression's value is its element's text, plain or in a CDATA section.
TEST_F(RunDbsTemplate, ExpressionTakesPlainTextOrCData) {
    // Without calc the text is taken as it is, after variables and XML entities are replaced. The
    // empty element still sets X, to an empty text; a variable left unset would read as <missing>.
    struct Case {
        std::string element, value;
    } cases[] = {
        {"<EXPRESSION name=\"X\">5</EXPRESSION>", "5"},
        {"<EXPRESSION name=\"X\"><![CDATA[5]]></EXPRESSION>", "5"},
        {"<EXPRESSION name=\"X\" calc=\"number\">2+3</EXPRESSION>", "5"},
        {"<EXPRESSION name=\"X\">a $Y b</EXPRESSION>", "a 7 b"},
        {"<EXPRESSION name=\"X\">it&apos;s</EXPRESSION>", "it's"},
        {"<EXPRESSION name=\"X\"/>", ""},
    };
    for (const Case& c : cases) {
        // Y is set ahead of the tested element because the case "a $Y b" needs its value.
        ASSERT_TRUE(Run("<EXPRESSION name=\"Y\">7</EXPRESSION>" + c.element)) << c.element << ": " << error;
        EXPECT_EQ(Var("X"), c.value) << c.element;
    }
}

// Base64 DATA bound to a text column is text of the database's windows-1250;
// to a binary blob, the bytes as they are.
TEST_F(RunDbsTemplate, EncodedDataIsWindows1250TextOrBytes) {
    // The same encoded value goes into a text column, a text blob and a binary blob, so only the
    // type of the target can make the results differ.
    db.Run("create table ENC (ID integer, S varchar(20), M blob sub_type text, B blob sub_type 0);\n");
    const std::string zlut = "jmx1nQ==";  // windows-1250 "Žluť"
    ASSERT_TRUE(Run("<INSERT><![CDATA[insert into ENC values (1, :S, :M, :B)]]>"
                    "<DATA name=\"S\" encoded=\"1\"><![CDATA[" + zlut + "]]></DATA>"
                    "<DATA name=\"M\" encoded=\"1\"><![CDATA[" + zlut + "]]></DATA>"
                    "<DATA name=\"B\" encoded=\"1\"><![CDATA[" + zlut + "]]></DATA></INSERT>"))
        << error;
    const auto rows = db.Query("select S, cast(M as varchar(20)) as M, "
                               "cast(B as varchar(20) character set octets) as B from ENC;");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("S"), "Žluť");
    EXPECT_EQ(rows[0].at("M"), "Žluť");
    // Four bytes, one for each letter: the binary column was not converted. In UTF-8 the same word
    // takes six.
    EXPECT_EQ(rows[0].at("B"), "8E6C759D");
}

TEST_F(RunDbsTemplate, FailingThirdStepRollsBackAndNamesItsSource) {
    // The first two inserts succeed before the update fails on a table that does not exist.
    EXPECT_FALSE(Run("<INSERT><![CDATA[insert into LOG values ('1')]]></INSERT>"
                     "<INSERT><![CDATA[insert into LOG values ('2')]]></INSERT>"
                     "<UPDATE caption=\"bad\"><![CDATA[update NOTABLE set A=1]]></UPDATE>"
                     "<FINALLY_SCRIPT><![CDATA[insert into LOG values ('fin');]]></FINALLY_SCRIPT>"));
    // rfind from position 0 tests that the message starts with this text.
    EXPECT_EQ(error.rfind("Error! ", 0), 0u) << error;
    // The source names the failing element with its attributes and its SQL, so that the step can
    // be found in a long script.
    EXPECT_NE(error.find(" [SOURCE: <UPDATE caption=\"bad\" >update NOTABLE set A=1]"), std::string::npos) << error;
    // Neither the two earlier inserts nor the one of FINALLY_SCRIPT may leave a row.
    EXPECT_EQ(Value("select count(*) from LOG"), "0");
}

// The second case shows that an unknown element ends the script with success: the insert behind it
// names a missing table and would fail if it were reached.
TEST_F(RunDbsTemplate, RefusalsAndEndings) {
    struct Case {
        std::string xml, header;
        bool result;
        std::string error;
    } cases[] = {
        {"", " special=\"Firebird\"", false,
         "Database platform conflict. Template is intented for \"Firebird\" platform only."},
        {"<INSERT><![CDATA[insert into LOG values ('x')]]></INSERT><UNKNOWN/>"
         "<INSERT><![CDATA[insert into NOTABLE values (1)]]></INSERT>",
         "", true, ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Run(c.xml, "", c.header), c.result) << c.xml;
        // The error member still holds the message of the case before, so a successful run has to
        // clear it.
        EXPECT_EQ(error, c.error);
    }
    // Called directly because Run would add the DBSETUP root whose absence is tested here. The
    // list of variables may be left out.
    EXPECT_FALSE(runner.RunTemplate(query, "4.0.0.0", "<FILTER/>", "", error, done));
    EXPECT_EQ(error, "Template is not valid or not found.");
    EXPECT_FALSE(runner.RunTemplate(query, "4.0.0.0", "not xml", "", error, done));
    EXPECT_EQ(error, "Template is not valid or not found.");
    // The one row is the insert ahead of the unknown element; it was kept, and the refused
    // templates wrote nothing.
    EXPECT_EQ(Value("select count(*) from LOG"), "1");
}

TEST_F(RunDbsTemplate, FailingLoopQueryOnlySkipsTheLoop) {
    // Unlike a failing UPDATE, a FOR_SELECT whose query fails does not stop the script: its body
    // is passed over and the next element runs.
    ASSERT_TRUE(Run("<FOR_SELECT><![CDATA[select X from NOTABLE]]><INSERT><![CDATA[insert into LOG values ('in')]]>"
                    "</INSERT></FOR_SELECT><INSERT><![CDATA[insert into LOG values ('after')]]></INSERT>"))
        << error;
    EXPECT_EQ(Value("select cast(list(A) as varchar(200)) from LOG"), "after");
    // The failure leaves a RESULT variable behind; its text is not fixed here, only that it is
    // there.
    EXPECT_NE(Var("RESULT"), "<missing>");
}

}  // namespace
}  // namespace kx
