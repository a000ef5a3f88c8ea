// The filter template: building a filter, reading it back, key texts, the
// parameters a filter still needs, and the filter extension files.
#include <gtest/gtest.h>

#include "common/logging/kx_assert.h"
#include "common/templates/filters/filter_extensions.h"
#include "common/templates/filters/filter_template.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"
#include "support/xmllint_xpath.h"

namespace kx {
namespace {

using test::TempDir;
using test::WriteFile;

// The text comes before the key, as in Field(cfkOperator, "OPERATOR", "je v", "IN"), where "je v"
// is shown and "IN" is stored as the key attribute.
TConditionItemField Field(uint8_t kind, std::string tag, std::string text, std::string key = {}, uint8_t storedAs = 0) {
    return {kind, std::move(tag), std::move(text), std::move(key), storedAs};
}

TConditionItem Condition(std::string tag, std::vector<TConditionItemField> fields) {
    TConditionItem item;
    item.Kind = cikCondition;
    item.Tag = std::move(tag);
    item.Fields = std::move(fields);
    return item;
}

// Tag stays empty, since the element name of a connective follows from its kind: cikOr is read
// back with the tag "OR".
TConditionItem Connective(uint8_t kind) {
    TConditionItem item;
    item.Kind = kind;
    return item;
}

// The meaning of second depends on the kind of column: it is saved as pkey for the PROPERTY column
// and as op for the SUMMARY column.
TFilterColumn Column(uint8_t kind, std::string tag, std::string caption, std::string key = {}, std::string second = {},
                     int width = 0, uint8_t subKind = fskNone) {
    TFilterColumn c;
    c.Kind = kind;
    c.Tag = std::move(tag);
    c.Caption = std::move(caption);
    c.Key = std::move(key);
    c.SecondKey = std::move(second);
    c.Width = width;
    c.SubKind = subKind;
    return c;
}

class FilterTemplateTest : public ::testing::Test {
protected:
    void Build(TFilterTemplate& f) {
        // The header comes first because the calls below need a root element; on an empty template
        // AddColumn throws.
        f.SetHeader(TTemplateHeader{.Kind = tkFilter, .Name = "Zakázky"});
        f.AddCondition(Condition("OBJECT_PROPERTY",
                                 {Field(cfkKey, "PROPERTY", "Stav", "$SOL_ID,12"), Field(cfkOperator, "OPERATOR", "je v", "IN"),
                                  Field(cfkInput, "INPUT", "1", {}, 1), Field(cfkInput, "INPUT", "3", {}, 1)}));
        f.AddCondition(Connective(cikAnd));
        f.AddCondition(Condition("OBJECT_CREATED", {Field(cfkOperator, "OPERATOR", "mezi", "BETWEEN"),
                                                    Field(cfkInput, "INPUT", "2024-01-01", {}, 3),
                                                    Field(cfkInput, "INPUT", "$TODAY", {}, 7)}));
        // Column 0 is the main column, which is there from the start, so it is set and not added.
        // Its width is saved on the COLUMNS element itself.
        f.SetColumn(0, Column(fckMain, "", "", {}, {}, 120));
        f.AddColumn(Column(fckPlain, "CLASS", "Třída", {}, {}, 80));
        f.AddColumn(Column(fckKeyed, "PROPERTY", "Stav", "7,123", "7,5", 0, fskParent));
        f.AddColumn(Column(fckCalculated, "CALCULATED", "Dvojnásobek", "$2*2"));
        f.AddColumn(Column(fckSummary, "SUMMARY", "Součet", "$3", "sum", 0, fskCustom));
        f.SetSortColumn(2);
        f.SetSortDescending(true);
        f.SetGroupByColumn(1);
    }
};

TEST_F(FilterTemplateTest, BuiltFilterIsWhatXmllintSeesAndReadsBackUnchanged) {
    TFilterTemplate f;
    f.SolutionID = 4;
    Build(f);
    TempDir dir;
    const auto file = dir / "f.flt";
    f.SaveToFile(file.string());
    // Connectives are elements next to the conditions and count as entries, so two conditions and
    // one AND make 3.
    EXPECT_EQ(test::XmllintXPath(file, "count(/FILTER/CONDITION/*)"), "3");
    EXPECT_EQ(test::XmllintXPath(file, "string(/FILTER/CONDITION/OBJECT_PROPERTY/OPERATOR/@key)"), "IN");
    EXPECT_EQ(test::XmllintXPath(file, "count(/FILTER/CONDITION/OBJECT_PROPERTY/INPUT[@stored-as='1'])"), "2");
    EXPECT_EQ(test::XmllintXPath(file, "name(/FILTER/CONDITION/*[2])"), "AND");
    EXPECT_EQ(test::XmllintXPath(file, "string(/FILTER/CONDITION/OBJECT_CREATED/INPUT[2])"), "$TODAY");
    EXPECT_EQ(test::XmllintXPath(file, "string(/FILTER/COLUMNS/@width)"), "120");
    EXPECT_EQ(test::XmllintXPath(file, "string(/FILTER/COLUMNS/PROPERTY/@pkey)"), "7,5");
    EXPECT_EQ(test::XmllintXPath(file, "string(/FILTER/COLUMNS/PROPERTY/@sub_kind)"), "parent");
    EXPECT_EQ(test::XmllintXPath(file, "string(/FILTER/COLUMNS/SUMMARY/@op)"), "sum");
    // CLASS was built with an empty key, and then no key attribute is written at all. This matters
    // on reading, where a key attribute makes a column keyed.
    EXPECT_EQ(test::XmllintXPath(file, "count(/FILTER/COLUMNS/CLASS/@key)"), "0");
    EXPECT_EQ(test::XmllintXPath(file, "string(/FILTER/SORT/@descending)"), "1");
    EXPECT_EQ(test::XmllintXPath(file, "string(/FILTER/GROUPBY/@column)"), "1");

    // A new object is used so that the values can only come from the file and not from what f
    // still holds in memory.
    TFilterTemplate back;
    back.LoadFromFile(file.string());
    EXPECT_EQ(back.GetHeader().Name, "Zakázky");
    ASSERT_EQ(back.GetConditionCount(), 3);
    const TConditionItem& in = back.GetCondition(0);
    EXPECT_EQ(in.Kind, cikCondition);
    // The fields keep the order in which they were built: PROPERTY, OPERATOR and two INPUT
    // elements, so index 3 is the second input.
    ASSERT_EQ(in.Fields.size(), 4u);
    EXPECT_EQ(in.Fields[0].Key, "$SOL_ID,12");
    EXPECT_EQ(in.Fields[3].Text, "3");
    EXPECT_EQ(in.Fields[3].StoredAs, 1);
    EXPECT_EQ(back.GetCondition(1).Kind, cikAnd);
    EXPECT_EQ(back.GetCondition(2).Fields[2].StoredAs, 7);
    ASSERT_EQ(back.GetColumnCount(), 5);
    EXPECT_EQ(back.GetColumn(0).Width, 120);
    // The list leaves out the main column, which is why column i is compared with entry i - 1.
    const std::vector<TFilterColumn> expected = {
        Column(fckPlain, "CLASS", "Třída", {}, {}, 80), Column(fckKeyed, "PROPERTY", "Stav", "7,123", "7,5", 0, fskParent),
        Column(fckCalculated, "CALCULATED", "Dvojnásobek", "$2*2"), Column(fckSummary, "SUMMARY", "Součet", "$3", "sum", 0, fskCustom)};
    for (int i = 1; i < 5; ++i) {
        const TFilterColumn& c = back.GetColumn(i);
        const TFilterColumn& e = expected[i - 1];
        EXPECT_EQ(c.Kind, e.Kind) << i;
        EXPECT_EQ(c.Tag, e.Tag) << i;
        EXPECT_EQ(c.Caption, e.Caption) << i;
        EXPECT_EQ(c.Key, e.Key) << i;
        EXPECT_EQ(c.SecondKey, e.SecondKey) << i;
        EXPECT_EQ(c.Width, e.Width) << i;
        EXPECT_EQ(c.SubKind, e.SubKind) << i;
    }
    EXPECT_EQ(back.GetSortColumn(), 2);
    EXPECT_TRUE(back.GetSortDescending());
    EXPECT_EQ(back.GetGroupByColumn(), 1);
    EXPECT_FALSE(back.GetGroupByDescending());
    back.SolutionID = 4;
    // The text is made of tag, database part, number and sub kind, and the tag is matched without
    // regard to case. The result points at the very object that GetColumn returns, not at a copy.
    EXPECT_EQ(back.FindColumnByText("property,7,123,parent"), &back.GetColumn(2));
    EXPECT_EQ(back.FindColumnByText("property,0,123,parent"), &back.GetColumn(2)) << "a database part 0 matches any";
    EXPECT_EQ(back.FindColumnByText("property,4,123,parent"), nullptr);
    EXPECT_EQ(back.FindColumnByText("class"), &back.GetColumn(1));
    // Only the database part has a wildcard. The number 99 must match a column's own number and
    // finds none.
    EXPECT_EQ(back.FindColumnByText("PROPERTY,0,99,parent"), nullptr);
}

TEST_F(FilterTemplateTest, EditingConditionsAndColumns) {
    TFilterTemplate f;
    Build(f);
    // The order PROPERTY, AND, CREATED becomes CREATED, PROPERTY, AND. The next move takes index 0
    // to index 2, counted after the entry was taken out, and restores the first order.
    f.MoveCondition(2, 0);
    EXPECT_EQ(f.GetCondition(0).Tag, "OBJECT_CREATED");
    f.MoveCondition(0, 2);
    EXPECT_EQ(f.GetCondition(2).Tag, "OBJECT_CREATED") << "moved to the end";
    f.SetCondition(1, Connective(cikOr));
    EXPECT_EQ(f.GetCondition(1).Tag, "OR");
    f.DeleteCondition(1);
    EXPECT_EQ(f.GetConditionCount(), 2);
    f.MoveColumn(1, 2);
    EXPECT_EQ(f.GetColumn(1).Tag, "PROPERTY");
    // The move must reach the XML as well as the list. The main column has no element of its own
    // below COLUMNS, so the first child is column 1.
    EXPECT_EQ(f.Root().child("COLUMNS").child().name(), "PROPERTY");
    f.DeleteColumn(1);
    EXPECT_EQ(f.GetColumnCount(), 4);
    // Deleting the main column is silently ignored, whereas a bad index or a missing root raises
    // an error.
    f.DeleteColumn(0);
    EXPECT_EQ(f.GetColumnCount(), 4) << "the main column stays";

    // A plain column written over a keyed element keeps its key, so it
    // reads back keyed.
    f.ClearCache();
    TFilterColumn plain = Column(fckPlain, "CLASS", "Třída");
    f.SetColumn(1, plain);
    // Clearing the cache makes GetColumn read the XML again; otherwise it could answer with the
    // column just set.
    f.ClearCache();
    EXPECT_EQ(f.GetColumn(1).Kind, fckPlain);
    f.SetColumn(1, Column(fckKeyed, "PROPERTY", "P", "1,2"));
    // This goes over the element that was just written with the key "1,2". The attribute stays,
    // and after the cache is cleared it decides the kind.
    f.SetColumn(1, Column(fckPlain, "PROPERTY", "P"));
    f.ClearCache();
    EXPECT_EQ(f.GetColumn(1).Kind, fckKeyed);

    struct Fault { std::function<void()> run; std::string text; };
    TFilterTemplate empty;
    // The index cases lie beyond the end, while the condition with an empty tag uses the valid
    // index 0, so its error is about the definition. The last three calls fail for want of a root.
    // Messages are compared whole, so a change of wording breaks the test.
    const Fault faults[] = {
        {[&] { f.GetColumn(9); }, "List index out of bounds (9)"},
        {[&] { f.SetCondition(7, Connective(cikAnd)); }, "List index out of bounds (7)"},
        {[&] { f.SetCondition(0, Condition("", {})); }, "Error in template definition."},
        {[&] { empty.SetSQL("x"); }, "Main part of template is not defined."},
        {[&] { empty.AddColumn(plain); }, "Main part of template is not defined."},
        {[&] { empty.DeleteCondition(0); }, "Main part of template is not defined."},
    };
    for (const Fault& fault : faults) {
        try {
            fault.run();
            // Reached only when the call did not throw, which is a failure here.
            ADD_FAILURE() << fault.text;
        } catch (const EKxError& e) {
            EXPECT_EQ(std::string(e.what()), fault.text);
        }
    }
    empty.SetSortDescending(true);
    EXPECT_FALSE(empty.HasRoot()) << "the descending setters do nothing without a root";
    // Even without a root the main column is reported, with width 0, so callers can read column 0
    // at any time.
    EXPECT_EQ(empty.GetColumnCount(), 1);
    EXPECT_EQ(empty.GetColumn(0).Width, 0);
}

TEST(FilterTemplate, SqlOnly) {
    TFilterTemplate f;
    // SetSQL needs a root and does not make one itself; without this call it throws.
    f.ForceRoot(tkFilter);
    f.SetSQL("SELECT 1\r\nFROM X");
    EXPECT_EQ(f.GetSQL(), "SELECT 1\r\nFROM X");
    f.Root().appendChild("CONDITION");
    // The element alone does not count. It takes an entry inside CONDITION to make the filter more
    // than its SQL.
    EXPECT_TRUE(f.IsSQLOnly()) << "an empty CONDITION";
    f.AddCondition(Condition("OBJECT_NAME", {Field(cfkOperator, "OPERATOR", "", "EQUAL"), Field(cfkInput, "INPUT", "x")}));
    EXPECT_FALSE(f.IsSQLOnly());
}

TEST(FilterTemplate, ParseFilterKeyText) {
    struct Case { std::string text; int result; TRPL_KEY key; };
    // The result is 1 for a resolved key, 2 when a free $ name remains and 0 for text that is no
    // key. A single part is the number: "12" gives {0, 12}. In "3,abc" the first part is kept,
    // while "x,5" stops before the second. A free first part gives 2 before a plain number, but 1
    // before $SOL_ID.
    const Case cases[] = {
        {"$SOL_ID,12", 1, {9, 12}}, {"$X,5", 2, {0, 5}}, {"abc", 0, {0, 0}}, {"7,123", 1, {7, 123}},
        {"$SOL_ID", 1, {0, 9}}, {"$X", 2, {0, 0}}, {"12", 1, {0, 12}}, {"3,$Y", 2, {3, 0}},
        {"x,5", 0, {0, 0}}, {"3,abc", 0, {3, 0}}, {"$X,$SOL_ID", 1, {0, 9}}, {"", 0, {0, 0}},
    };
    for (const Case& c : cases) {
        // The start value 55 shows that the key is overwritten in each case, even when the text is
        // refused.
        TRPL_KEY key{55, 55};
        EXPECT_EQ(TFilterTemplate::ParseFilterKeyText(c.text, key, "$SOL_ID", 9), c.result) << c.text;
        EXPECT_EQ(key, c.key) << c.text;
    }
    TRPL_KEY key;
    // A replacement value of -1 trips the assertion even though the text "1" does not use the
    // name.
    EXPECT_THROW(TFilterTemplate::ParseFilterKeyText("1", key, "$SOL_ID", -1), EAssertionFailed);
}

TEST(FilterTemplate, HasParameters) {
    struct Case { std::string name; std::vector<TConditionItemField> fields; bool has; };
    // An empty or blank input counts as a missing parameter unless the operator is EMPTY or
    // NOT_EMPTY, which need no value. A key counts as missing when it is empty or holds a free
    // name; $SOL_ID is resolved and so does not count.
    const Case cases[] = {
        {"empty input behind NOT_EMPTY", {Field(cfkOperator, "OPERATOR", "", "NOT_EMPTY"), Field(cfkInput, "INPUT", " ")}, false},
        {"empty input behind EMPTY", {Field(cfkOperator, "OPERATOR", "", "EMPTY"), Field(cfkInput, "INPUT", "")}, false},
        {"empty input behind EQUAL", {Field(cfkOperator, "OPERATOR", "", "EQUAL"), Field(cfkInput, "INPUT", " ")}, true},
        {"filled input", {Field(cfkOperator, "OPERATOR", "", "EQUAL"), Field(cfkInput, "INPUT", "x")}, false},
        {"empty key text", {Field(cfkKey, "PROPERTY", "", "")}, true},
        {"macro key", {Field(cfkKey, "PROPERTY", "", "$SOL_ID,3")}, false},
        {"free name only", {Field(cfkKey, "OBJECT", "", "$ZAMESTNANEC_ID")}, true},
    };
    for (const Case& c : cases) {
        TFilterTemplate f;
        // Gives $SOL_ID a number to stand for, which the case "macro key" depends on.
        f.SolutionID = 1;
        f.ForceRoot(tkFilter);
        f.AddCondition(Condition("OBJECT_PROPERTY", c.fields));
        EXPECT_EQ(f.HasParameters(), c.has) << c.name;
    }
}

TEST(FilterTemplate, FindConditionKey) {
    TFilterTemplate f;
    f.LoadFromStream("<FILTER><CONDITION><OBJECT_PROPERTY><PROPERTY key=\"7,123\">Stav</PROPERTY></OBJECT_PROPERTY>"
                     "<AND/><OBJECT_PROPERTY><PROPERTY key=\"8\">Druh</PROPERTY></OBJECT_PROPERTY></CONDITION></FILTER>");
    struct Case { std::string path; bool found; std::string text; };
    // A path names the condition, the field and the wanted part, with an optional occurrence
    // counted from 1. A key of one part is given as KEYDB, with KEYID empty, so "8" answers
    // KEYDB,2. ParseFilterKeyText does the opposite and takes a lone part as the number.
    const Case cases[] = {
        {"OBJECT_PROPERTY,PROPERTY,KEYID", true, "123"},
        {"object_property,property,keydb", true, "7"},
        {"OBJECT_PROPERTY,PROPERTY,TEXT", true, "Stav"},
        {"OBJECT_PROPERTY,PROPERTY,KEYDB,2", true, "8"},
        {"OBJECT_PROPERTY,PROPERTY,KEYID,2", true, ""},
        {"OBJECT_PROPERTY,PROPERTY,KEYID,3", false, "-"},
        {"OBJECT_NAME,PROPERTY,KEYID", false, "-"},
    };
    for (const Case& c : cases) {
        // The mark "-" tells a part that was found empty from one that was not found, because the
        // text is left untouched in the second case.
        std::string text = "-";
        EXPECT_EQ(f.FindConditionKey(c.path, text), c.found) << c.path;
        EXPECT_EQ(text, c.text) << c.path;
    }
}

TEST(FilterExtensions, LoadsTheExactListsAndKeepsWhatCameBeforeABrokenFile) {
    TempDir dir;
    // Subfolders are read before the folder's own files.
    WriteFile(dir / "a" / "sklad.fle",
              "[CONDITION.Sklad]\nCZ=Sklad je $\n[CONDITION.Sklad.SQL]\nsql=O.SKLAD = :V\nIsNull=O.SKLAD IS NULL\n"
              "MathOp=>\n[CONDITION.Sklad.Menu]\nsection=2\n");
    // The two condition lines under Depend are joined to "Sklad,Druh" and do not replace each
    // other. The SCHEME section has no list here and leaves no trace.
    WriteFile(dir / "b" / "cena.fle",
              "; columns\n[COLUMN.Cena]\nCZ=Cena\nEN=Price\n[COLUMN.Cena.SQL]\nSql=SELECT CENA FROM X\n"
              "[COLUMN.Cena.Depend]\ncondition=Sklad\ncondition=Druh\ncolumn=NAME\n[SCHEME.A.B.SQL]\nsql=ignored\n");
    WriteFile(dir / "notes.txt", "[CONDITION.X.SQL]\nsql=not read\n");
    // The old contents of extra and error must be gone after the call, which shows that the
    // outputs are cleared and not appended to.
    StringList cond, col, captions, extra{"old"}, depends;
    std::string error = "old";
    LoadFilterExtensions(cond, col, captions, error, dir.str(), extra, depends);
    EXPECT_EQ(error, "");
    EXPECT_EQ(cond, (StringList{"Sklad=O.SKLAD = :V", "Sklad.isnull=O.SKLAD IS NULL", "Sklad.mathop=>"}));
    EXPECT_EQ(col, (StringList{"Cena=SELECT CENA FROM X"}));
    // Only the column has a caption here, taken from CZ and not EN; the CZ text of the condition
    // does not appear in this list.
    EXPECT_EQ(captions, (StringList{"Cena=Cena"}));
    EXPECT_EQ(depends, (StringList{"Cena.cond=Sklad,Druh", "Cena.col=NAME"}));
    EXPECT_TRUE(extra.empty());

    // The section Z before the unclosed bracket is valid, yet it must not be listed: a file is
    // taken as a whole or not at all. It lies in the folder itself, so both subfolders have been
    // read before it.
    WriteFile(dir / "z_broken.fle", "[CONDITION.Z.SQL]\nsql=Z\n[COLUMN.Y.SQL\nSql=never\n");
    // The same lists are passed again. If they were not cleared first, the entries of the first
    // load would appear twice.
    LoadFilterExtensions(cond, col, captions, error, dir.str(), extra, depends);
    EXPECT_NE(error.find("z_broken.fle, line 3"), std::string::npos) << error;
    EXPECT_EQ(cond, (StringList{"Sklad=O.SKLAD = :V", "Sklad.isnull=O.SKLAD IS NULL", "Sklad.mathop=>"}))
        << "the broken file adds nothing, the earlier ones stay";
    EXPECT_EQ(col.size(), 1u);
}

}  // namespace
}  // namespace kx

namespace kx {
namespace {

TEST(FilterExtensions, DesignerTextsInTheLanguage) {
    test::TempDir dir;
    // The section [condition.Cena] in small letters must count like the others, and tags come back
    // in capitals. Cena has no Menu section, which leaves its MenuSection at 0.
    test::WriteFile(dir / "x.fle",
                    "[CONDITION.Sklad]\nCZ=Sklad je $\nEN=Store is $\n[CONDITION.Sklad.Menu]\nsection=2\n"
                    "[condition.Cena]\nCZ=Cena $\n[COLUMN.Cena]\nCZ=Cena\n[SCHEME.Std]\nCZ=Standard\n[COLUMN.Cena.SQL]\nSql=x\n");
    const TFilterDesignerExtensions ext = LoadFilterDesignerExtensions(dir.str(), "CZ");
    EXPECT_EQ(ext.Error, "");
    ASSERT_EQ(ext.Conditions.size(), 2u);
    EXPECT_EQ(ext.Conditions[0].Tag, "SKLAD");
    EXPECT_EQ(ext.Conditions[0].Text, "Sklad je $");
    EXPECT_EQ(ext.Conditions[0].MenuSection, 2);
    EXPECT_EQ(ext.Conditions[1].Tag, "CENA");
    EXPECT_EQ(ext.Conditions[1].MenuSection, 0);
    ASSERT_EQ(ext.Columns.size(), 1u) << "the .SQL section is the server's";
    EXPECT_EQ(ext.Columns[0].Text, "Cena");
    ASSERT_EQ(ext.Schemes.size(), 1u);
    // The language argument selects the line within a section, so the same file gives the EN text
    // here.
    EXPECT_EQ(LoadFilterDesignerExtensions(dir.str(), "EN").Conditions[0].Text, "Store is $");
}

}  // namespace
}  // namespace kx
