// The objects sheet of filter templates on a real database: the SQL text
// and its bound values, rows equal to a direct select, rights, macros and
// the errors of a run.
#include <gtest/gtest.h>

#include <set>
#include <sstream>

#include "common/text/date_time.h"
#include "filter_db_fixture.h"
#include "server/engines/filter_engine4.h"
#include "support/fb_test_db.h"

namespace kx::test {
namespace {

// Runs filter templates through GetObjectsSheet on a real database and reads the XML answer. SetUp
// adds four objects with property values to the base fixture. Sheet runs one template and leaves
// the raw text, error and warning in members, while Param and RowIds pick bound values and row ids
// out of the parsed answer. With SQL=1 among the parameters the answer also carries the statement
// and its parameters, which is how the tests see the SQL.
class FilterSheet : public FilterDb {
protected:
    void SetUp() override {
        // The base setup has to come first: it logs the platform in and makes the class and the
        // properties that the lines below refer to.
        FilterDb::SetUp();
        smith = NewObject("Smith John");
        smithers = NewObject("Smithers");
        brien = NewObject("O'Brien");
        jones = NewObject("Jones, Ann \"J\"");
        SetValue(smith, -1, "555-1");
        SetValue(smithers, -1, "555-2");
        SetValue(smith, -2, "10");
        // The sizes 10, 5 and 7 are chosen to tell numbers from text: as text, "10" sorts before
        // "6".
        SetValue(smithers, -2, "5");
        SetValue(brien, -2, "7");
        // Only this object gets an interval value, with its second part in DATA_TO, so a NOT_EMPTY
        // test on property -3 can match just one row.
        SetValue(jones, -3, "", "9");
    }
    // Runs a sheet; ok tells the result.
    XmlDocument Sheet(const std::string& tpl, const std::string& params, bool& ok, TFilterClock clock = {}) {
        // Each run gets a new engine, so neither a clock nor the last statement carries over from
        // an earlier call in the same test.
        TFilterEngine4 engine(p);
        if (clock) engine.SetClock(clock);
        std::ostringstream out;
        std::string name, fields;
        // These members still hold the texts of the previous run, and the tests read them after
        // each call.
        error.clear();
        warning.clear();
        ok = engine.GetObjectsSheet(tpl, params, name, fields, out, error, warning);
        text = out.str();
        // A run may end without output, and an empty text is not XML to parse, so the caller gets
        // an empty document.
        return text.empty() ? XmlDocument() : XmlDocument::LoadMemory(text);
    }
    // Both arguments go in as raw XML, so a caller has to escape special characters itself.
    static std::string Filter(const std::string& condition, const std::string& columns = {}) {
        return "<FILTER name=\"f\"><CONDITION>" + condition + "</CONDITION><COLUMNS>" + columns +
               "</COLUMNS></FILTER>";
    }
    std::string Sol() { return "SOL_ID=1"; }
    // XML readers turn CR LF into LF.
    static std::string Lf(std::string text) {
        std::erase(text, '\r');
        return text;
    }
    static std::string Param(const XmlDocument& doc, const std::string& name) {
        for (const XmlNode& n : doc.select("/DATASET/SQL_PARAMS/SQL_PARAM"))
            if (n.attr("name") == name) return n.text();
        // A name that was not bound gives this marker, which sets it apart from a parameter bound
        // to an empty value.
        return "<none>";
    }

    int64_t smith = 0, smithers = 0, brien = 0, jones = 0;
    std::string warning, text;
};

TEST_F(FilterSheet, DiagnosticSqlAndBoundValues) {
    bool ok = false;
    XmlDocument doc = Sheet(Filter("<OBJECT_NAME><OPERATOR key=\"LIKE\"/><INPUT>Smith*</INPUT></OBJECT_NAME>"
                                   "<OBJECT_ICON><ICON key=\"0,5\"/></OBJECT_ICON>"),
                            Sol() + ",SQL=1", ok);
    ASSERT_TRUE(ok) << error;
    const std::string sql = doc.select("/DATASET/SQL")[0].text();
    // Each condition line stands on a line of its own inside a double bracket, and " and " is a
    // line too.
    EXPECT_NE(sql.find(" where ((\n/*OBJECT_NAME*/\no.name like :INPUT_0_1\n and \n/*OBJECT_ICON*/\nO.ICON_ID=5\n"),
              std::string::npos) << sql;
    // The double bracket closes before the state test. Otherwise an OR among the conditions could
    // let rows past that test.
    EXPECT_NE(sql.find(")) and o.state_flag=0"), std::string::npos);
    EXPECT_NE(sql.find("ot.SOL_ID=1 and"), std::string::npos) << "the solution goes in as a number";
    // The * of the template becomes the SQL wildcard % in the bound value, while the statement
    // holds just the parameter name.
    EXPECT_EQ(Param(doc, "INPUT_0_1"), "Smith%") << text;

    doc = Sheet(Filter("<OBJECT_PROPERTY><PROPERTY key=\"-3\"/><OPERATOR key=\"NOT_EMPTY\"/></OBJECT_PROPERTY>"),
                Sol() + ",SQL=1", ok);
    ASSERT_TRUE(ok) << error;
    EXPECT_NE(doc.select("/DATASET/SQL")[0].text().find("and (opw.data is not null or opw.data_to is not null)"),
              std::string::npos);
    // The other three objects have no value row for this property.
    EXPECT_EQ(RowIds(doc), std::to_string(jones));

    doc = Sheet(Filter("<OBJECT_PROPERTY><PROPERTY key=\"-2\"/><OPERATOR key=\"GREATER\"/>"
                       "<INPUT stored-as=\"1\">6</INPUT></OBJECT_PROPERTY>"),
                Sol() + ",SQL=1", ok);
    ASSERT_TRUE(ok) << error;
    EXPECT_NE(doc.select("/DATASET/SQL")[0].text().find(
                  "and ((data is not null and cast(data  as integer) > :INPUT_0_1))"),
              std::string::npos);
    // 5 fails the test. Compared as text, "10" would fail as well and smith would be lost.
    EXPECT_EQ(RowIds(doc), std::to_string(smith) + "," + std::to_string(brien)) << "10 and 7 compare as numbers";

    // The OR takes index 1, so the last condition is item 2. EQUAL needs the whole name and
    // "Jones" is only its beginning, so that branch adds no row.
    doc = Sheet(Filter("<OBJECT_NAME><OPERATOR key=\"IN\"/><INPUT>Smithers</INPUT><INPUT>O'Brien</INPUT></OBJECT_NAME>"
                       "<OR/><OBJECT_NAME><OPERATOR key=\"EQUAL\"/><INPUT>Jones</INPUT></OBJECT_NAME>"),
                Sol() + ",SQL=1", ok);
    ASSERT_TRUE(ok) << error;
    const std::string inSql = doc.select("/DATASET/SQL")[0].text();
    EXPECT_NE(inSql.find("o.name in ( :INPUT_0_1,  :INPUT_0_2)\n) or (\n/*OBJECT_NAME*/"), std::string::npos)
        << inSql;
    // The apostrophe stays single because the name is a bound value and not an SQL literal.
    EXPECT_EQ(Param(doc, "INPUT_0_2"), "O'Brien");
    EXPECT_EQ(RowIds(doc), std::to_string(smithers) + "," + std::to_string(brien));
}

TEST_F(FilterSheet, AClassConditionReadsTheObjectsOfItsClassThroughTheirIndex) {
    // Among a hundred objects of another class the engine chooses by the
    // indices it has; the sheet's rows stay those of the class.
    Sql("INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 2, 'Company', 2)");
    // The new objects get tree rows in solution 1 as well, so the class is what keeps them out of
    // the result. With four persons among a hundred companies, the class index is worth using.
    Sql("execute block as declare i integer = 0; declare o integer; begin while (i < 100) do begin "
        "o = gen_id(RPL_OBJECTS_ID, 1); "
        "insert into OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) values (:o, 1, 2, 'Company ' || :i); "
        "insert into OBJECT_TREE (SOL_ID, OBJECT_ID, PARENT_ID) values (1, :o, 0); i = i + 1; end end");
    // The engine is made here and not through Sheet because LastSQL is read from it after the run.
    TFilterEngine4 engine(p);
    std::ostringstream out;
    std::string name, fields;
    ASSERT_TRUE(engine.GetObjectsSheet(Filter("<OBJECT_CLASS><CLASS key=\"1,1\"/></OBJECT_CLASS>"), Sol(), name,
                                       fields, out, error, warning))
        << error;
    // A set is compared because the order of the rows may change with the plan the database
    // chooses.
    std::set<std::string> rows;
    const XmlDocument doc = XmlDocument::LoadMemory(out.str());
    for (const XmlNode& r : doc.select("/DATASET/R/OBJECT_ID")) rows.insert(r.text());
    EXPECT_EQ(rows, (std::set<std::string>{std::to_string(smith), std::to_string(smithers), std::to_string(brien),
                                           std::to_string(jones)}));
    // With planonly on, isql prints the plan of the statement without running it. The text is the
    // one the engine used last.
    const std::string plan = FbTestDb(FbTestDb::ExistingFile{}, db).Run("set planonly on;\n" + engine.LastSQL() + ";\n");
    EXPECT_NE(plan.find("O INDEX (FK_OBJECTS_CLASSES)"), std::string::npos) << plan;
}

TEST_F(FilterSheet, FailingFilterStillAnswersWithErrorMessage) {
    bool ok = false;
    XmlDocument doc = Sheet(Filter("<NO_SUCH_CONDITION/>"), Sol() + ",SQL=1", ok);
    // With SQL=1 a bad condition counts as success and its message goes into the document, with no
    // rows. Without SQL=1 the same template makes the call fail and the message comes back in
    // error.
    EXPECT_TRUE(ok) << "the diagnostic mode succeeds";
    ASSERT_EQ(doc.select("/DATASET/ERROR_MESSAGE").size(), 1u) << text;
    EXPECT_EQ(doc.select("/DATASET/ERROR_MESSAGE")[0].text(),
              "FILTER CONDITION: NO_SUCH_CONDITION, extension not found.\n");
    EXPECT_TRUE(doc.select("/DATASET/R").empty());
    Sheet(Filter("<NO_SUCH_CONDITION/>"), Sol(), ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, "FILTER CONDITION: NO_SUCH_CONDITION, extension not found.\r\n");
}

TEST_F(FilterSheet, RowsEqualDirectSelectWithJoinedProperty) {
    bool ok = false;
    // CONTAINING ignores case in Firebird, so "smith" finds both Smith John and Smithers.
    const XmlDocument doc =
        Sheet(Filter("<OBJECT_NAME><OPERATOR key=\"CONTAINING\"/><INPUT>smith</INPUT></OBJECT_NAME>",
                     "<NOTE>Note</NOTE><PROPERTY key=\"-1\">Phone</PROPERTY>"),
              Sol(), ok);
    ASSERT_TRUE(ok) << error << text;
    std::string expected;
    {
        std::string e;
        // The direct select runs in a transaction of its own, finished before the comparison, and
        // its error text goes to a local so that the sheet's error is left alone.
        TOwnTransaction tr(p);
        ForEachRow(p,
                   "select o.OBJECT_ID from OBJECTS o join OBJECT_TREE ot on ot.OBJECT_ID=o.OBJECT_ID and ot.SOL_ID=1 "
                   "where o.NAME containing 'smith' and o.STATE_FLAG=0",
                   [&](TIBSQL& q) { expected += (expected.empty() ? "" : ",") + q.Fields(0).GetAsString(); });
        tr.Finish(true, e);
    }
    EXPECT_EQ(RowIds(doc), expected);
    // Property values are nested rows inside each object row. Both objects have one phone, hence
    // two DATA nodes in the order of the objects.
    const auto phones = doc.select("/DATASET/R/PROPERTY/R/DATA");
    ASSERT_EQ(phones.size(), 2u) << text;
    EXPECT_EQ(phones[0].text(), "555-1");
    EXPECT_EQ(doc.select("/DATASET/R/PROPERTY/R/PROPERTY_ID")[0].text(), "-1");
    EXPECT_EQ(doc.select("/DATASET/COLUMNS/PROPERTY")[0].attr("has_access"), "1");
    EXPECT_TRUE(warning.empty()) << warning;
}

TEST_F(FilterSheet, MacrosAreBoundValues) {
    bool ok = false;
    // A template with an SQL element brings its own statement. $WHO occurs twice, once bare and
    // once inside a literal with a wildcard, so both ways of binding are used in one run.
    const std::string sqlOnly =
        "<FILTER name=\"by name\"><SQL><![CDATA[select o.OBJECT_ID, o.NAME from OBJECTS o join OBJECT_TREE ot on "
        "ot.OBJECT_ID=o.OBJECT_ID and ot.SOL_ID=$SOL_ID where o.NAME = $WHO or o.NAME like '$WHO%']]></SQL></FILTER>";
    XmlDocument doc = Sheet(sqlOnly, Sol() + ",\"$WHO=O'Brien\"", ok);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(RowIds(doc), std::to_string(brien));
    // A value that would change the statement stays a value.
    doc = Sheet(sqlOnly, Sol() + ",\"$WHO=x' or 1=1 --\"", ok);
    ASSERT_TRUE(ok) << error;
    // No name equals or starts with this text. Had the "or 1=1" become part of the statement, all
    // four objects would come back.
    EXPECT_EQ(RowIds(doc), "");
    // A quote or comma inside a value cannot change the pairs.
    doc = Sheet(sqlOnly, Sol() + ",\"$WHO=Jones, Ann \"\"J\"\"\"", ok);
    ASSERT_TRUE(ok) << error;
    // In the parameter text a quote inside a quoted pair is written twice, so the bound value is
    // Jones, Ann "J" with its comma kept.
    EXPECT_EQ(RowIds(doc), std::to_string(jones));
}

TEST_F(FilterSheet, RunErrors) {
    bool ok = true;
    Sheet(Filter(""), "SQL=1", ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, "FILTER: NULL SOL_ID");
    Sheet(Filter(""), "SOL_ID=x", ok);
    // A solution id that is not a number is reported just like a missing one.
    EXPECT_EQ(error, "FILTER: NULL SOL_ID");
    Sheet("<FILTER><SQL><![CDATA[selec nothing]]></SQL></FILTER>", Sol(), ok);
    EXPECT_FALSE(ok);
    // Only the beginning is compared, since the rest is the database's own message. The text
    // starts with a backslash and an n as two characters, not with a line break.
    EXPECT_EQ(error.rfind("\\nFILTER PREPARE: ", 0), 0u) << error;
    Sheet("", Sol(), ok);
    EXPECT_EQ(error, "Invalid parameter list");
    Sheet(Filter("", "<NO_FIELD>x</NO_FIELD>"), Sol(), ok);
    EXPECT_FALSE(ok);
    EXPECT_EQ(error, "FILTER COLUMN: unknown NO_FIELD\r\n");
    Sheet(Filter("", "<CUSTOMX key=\"1\" sub_kind=\"custom\">x</CUSTOMX>"), Sol(), ok);
    // An unknown column with the sub-kind custom takes another path than NO_FIELD: its message
    // passes on the text of an exception.
    EXPECT_EQ(error, "FILTER COLUMN: CUSTOMX, exception: Undefined tag name.\r\n");
}

TEST_F(FilterSheet, ReadRightsHideObjects) {
    bool ok = false;
    const std::string tpl = Filter("<OBJECT_NAME><OPERATOR key=\"STARTING\"/><INPUT>Smith</INPUT></OBJECT_NAME>");
    EXPECT_EQ(RowIds(Sheet(tpl, Sol(), ok)), std::to_string(smith) + "," + std::to_string(smithers));
    // The rights are set for SYSDBA, the user who is logged in, so they hold for the database
    // administrator too. This row hides one object.
    Sql("insert into SECURITY_OBJECTS (USER_NAME, OBJECT_ID, R_SELECT) values ('SYSDBA', " + std::to_string(smith) +
        ", 0)");
    EXPECT_EQ(RowIds(Sheet(tpl, Sol(), ok)), std::to_string(smithers));
    // All four objects belong to class 1,1, so refusing the class hides what the object right had
    // left.
    Sql("insert into SECURITY_CLASSES (USER_NAME, SOL_ID, CLASS_ID, R_SELECT) values ('SYSDBA', 1, 1, 0)");
    EXPECT_EQ(RowIds(Sheet(tpl, Sol(), ok)), "");
}

TEST_F(FilterSheet, DateInputsOnFixedClock) {
    bool ok = false;
    // A TDateTime counts days, so adding 0.5 makes it noon.
    const TFilterClock jan31 = [] { return EncodeDate(2009, 1, 31) + 0.5; };
    XmlDocument doc = Sheet(Filter("<OBJECT_LAST_UPDATE><OPERATOR key=\"BETWEEN\"/><INPUT stored-as=\"3\">$NEXTMONTH"
                                   "</INPUT><INPUT stored-as=\"3\">$NEXTMONTH</INPUT></OBJECT_LAST_UPDATE>"),
                            Sol() + ",SQL=1", ok, jan31);
    ASSERT_TRUE(ok) << error;
    // The same keyword gives different values by position: the first input of BETWEEN takes the
    // start of the range and the second takes its end.
    EXPECT_EQ(Param(doc, "INPUT_0_1"), "2009-02-01");
    EXPECT_EQ(Param(doc, "INPUT_0_2"), "2009-03-01") << text;
    doc = Sheet(Filter("<OBJECT_LAST_UPDATE><OPERATOR key=\"EQUAL\"/><INPUT stored-as=\"3\">$NEXTMONTH"
                       "</INPUT></OBJECT_LAST_UPDATE>"),
                Sol() + ",SQL=1", ok, jan31);
    EXPECT_EQ(Param(doc, "INPUT_0_1"), "2009-02-01");
    // EQUAL has one input but a range needs two bounds, so the engine binds an extra parameter,
    // named with a d before the input number.
    EXPECT_EQ(Param(doc, "INPUT_0_d1"), "2009-03-01");
    doc = Sheet(Filter("<OBJECT_LAST_UPDATE><OPERATOR key=\"EQUAL\"/><INPUT stored-as=\"3\">2009-05-04"
                       "</INPUT></OBJECT_LAST_UPDATE>"),
                Sol() + ",SQL=1", ok, jan31);
    ASSERT_TRUE(ok) << error;
    EXPECT_EQ(Param(doc, "INPUT_0_1"), "2009-05-04");
    // A plain date stored as 3 is treated as a whole day, so its second bound is the following
    // day.
    EXPECT_EQ(Param(doc, "INPUT_0_d1"), "2009-05-05");
    EXPECT_EQ(RowIds(doc), "");
}

}  // namespace
}  // namespace kx::test
