// Query parameters: the PARAMETER writer and reader, conversions and macros.
#include <gtest/gtest.h>

#include "common/templates/reports/query_param.h"
#include "common/text/date_format.h"
#include "common/text/time_utils.h"
#include "common/xml/xml_document.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// Fields other than these three keep their TQueryParam defaults, so each test sets only the ones
// it is about.
TQueryParam Param(uint8_t type, std::string name, std::string value) {
    TQueryParam p;
    p.Type = type;
    p.Name = std::move(name);
    p.Value = std::move(value);
    return p;
}

// The list holds one parameter for each type number, so an entry's index is also its type. Chosen
// entries then get extra fields, the list is written, checked by an outside XML parser, read back
// and compared, and one element is written a second time.
TEST(QueryParam, WriteQueryParamListPassesXmllintAndRoundTrips) {
    TQueryParamList list;
    for (int type = 0; type < kQueryParamTypeCount; ++type)
        list.push_back(Param(type, "P" + std::to_string(type), "v" + std::to_string(type)));
    // Entries 2 and 8 both carry a line break because it is stored in two ways: the plain value
    // turns into character references, while the SQL text keeps its raw CR LF.
    list[2].Value = "line 1\r\nline 2";
    list[8].Value = "SELECT 1\r\nFROM X WHERE a < b";
    list[1].SqlExpr = "A IN (%s)";
    list[1].Separator = ",";
    list[1].Operator = "IN";
    list[3].Special = "OBJECT";
    list[3].ValueAlias = "Novák & syn";
    list[3].Hidden = true;
    list[3].DtHelper = 1;
    list[0].EnumStyle = qesSetOne;
    list[0].EnumSetHeight = 60;
    list[0].EnumItems = {{"1", "Jedna", true, {{"c", "x"}}}, {"2", "Dvě \"2\"", false, {}}};
    list[0].Options["SELECT_OBJECT"]["DIALOG_TITLE"] = "Vyberte";

    const std::string doc = WriteQueryParamList(list);
    EXPECT_EQ(list[2].Value, "line 1&#13;&#10;line 2") << "the record takes the literal form too";
    EXPECT_NE(doc.find("encoding=\"windows-1250\""), std::string::npos);
    test::TempDir dir;
    test::WriteFile(dir / "p.xml", doc);
    const test::ProcessResult lint = test::RunProcess({"xmllint", "--noout", (dir / "p.xml").string()});
    EXPECT_EQ(lint.exitCode, 0) << lint.output;
    // XPath counts from 1, so PARAMETER[4] is list[3], the integer type.
    const test::ProcessResult kinds =
        test::RunProcess({"xmllint", "--xpath", "string(/QUERY_PARAMS/PARAMETER[4]/@kind)", (dir / "p.xml").string()});
    // xmllint ends its output with a newline, which is cut off here. On empty output
    // find_last_not_of gives npos, npos + 1 wraps to 0, and the comparison fails on an empty
    // string.
    EXPECT_EQ(kinds.output.substr(0, kinds.output.find_last_not_of("\n") + 1), "integer") << "kinds by name";

    TQueryParamList back = ReadQueryParamListFromStream(doc);
    // The loop below indexes back by the size of list, so a short result has to stop the test
    // here.
    ASSERT_EQ(back.size(), list.size());
    for (size_t i = 0; i < list.size(); ++i) {
        EXPECT_EQ(back[i].Type, list[i].Type) << i;
        EXPECT_EQ(back[i].Name, list[i].Name) << i;
        // For entry 2 this compares two escaped texts, because writing has already replaced the CR
        // LF in list with its character references.
        EXPECT_EQ(back[i].Value, list[i].Value) << i;
    }
    EXPECT_EQ(back[8].Value, "SELECT 1\r\nFROM X WHERE a < b") << "SQL travels in CDATA unchanged";
    EXPECT_EQ(back[1].SqlExpr, "A IN (%s)");
    EXPECT_EQ(back[1].Operator, "IN");
    EXPECT_EQ(back[3].Special, "OBJECT");
    EXPECT_EQ(back[3].ValueAlias, "Novák & syn");
    EXPECT_TRUE(back[3].Hidden);
    EXPECT_EQ(back[3].DtHelper, 1);
    EXPECT_EQ(back[0].EnumStyle, qesSetOne);
    EXPECT_EQ(back[0].EnumSetHeight, 60);
    ASSERT_EQ(back[0].EnumItems.size(), 2u);
    EXPECT_EQ(back[0].EnumItems[1].Text, "Dvě \"2\"");
    EXPECT_TRUE(back[0].EnumItems[0].Selected);
    EXPECT_EQ(back[0].EnumItems[0].Cols[0].second, "x");
    EXPECT_EQ(back[0].Options["SELECT_OBJECT"]["DIALOG_TITLE"], "Vyberte");
    // Entry 3 is the one parameter marked hidden, so the filtered read returns a single item.
    EXPECT_EQ(ReadQueryParamList(XmlDocument::LoadMemory(doc).root(), true).size(), 1u) << "hidden only";

    // Writing again replaces the ENUM children instead of adding to them.
    back[0].EnumItems.pop_back();
    XmlDocument again = XmlDocument::LoadMemory(doc);
    WriteQueryParam(again.root().child("PARAMETER"), back[0]);
    // The document still had two ENUM children from the first write. Replacing them with the
    // shortened list leaves one, while appending would leave three.
    EXPECT_EQ(again.root().child("PARAMETER").children("ENUM").size(), 1u);
    EXPECT_FALSE(again.root().child("PARAMETER").hasAttr("special")) << "plain parameters carry no special";
}

// Expected texts are built from the regional settings, so the test does not depend on a particular
// decimal separator or date order. Stored values stay in one neutral form, such as 2.25 or
// 2023-12-01.
TEST(QueryParam, DisplayTextsAndValidity) {
    const auto fs = RegionalSettings();
    struct Case { uint8_t type; std::string value, display; };
    // 29 February exists in 2024 because it is a leap year, so the date conversions are tried with
    // a day that a plain 28-day February would refuse.
    const TDateTime d = EncodeDate(2024, 2, 29) + EncodeTime(13, 5, 9, 0);
    const Case cases[] = {
        {qptString, "abc", "abc"},
        {qptStringSet, "abc", ""},
        {qptText, "a&#13;&#10;b", "a&#13;&#10;b"},
        {qptInteger, "42", "42"},
        {qptFloat, "1.5", "1" + fs->decimalSeparator + "5"},
        {qptDate, "2024-02-29", FormatDateTime(fs->shortDateFormat, EncodeDate(2024, 2, 29), *fs)},
        {qptTime, "13:05:09", FormatDateTime(fs->longTimeFormat, EncodeTime(13, 5, 9, 0), *fs)},
        {qptDateTime, "2024-02-29 13:05:09", FormatDateTime(fs->shortDateFormat + " " + fs->longTimeFormat, d, *fs)},
        {qptSql, "SELECT", "SELECT"},
        {9, "x", ""},
        {qptInteger, "", ""},
    };
    for (const Case& c : cases) EXPECT_EQ(QueryParamDisplayText(Param(c.type, "p", c.value)), c.display) << int(c.type);

    struct Valid { uint8_t type; std::string text; bool valid; std::string stored; };
    const Valid valid[] = {
        {qptInteger, "12", true, "12"}, {qptInteger, "1x", false, ""},
        {qptFloat, "2" + fs->decimalSeparator + "25", true, "2.25"}, {qptFloat, "abc", false, ""},
        {qptDate, FormatDateTime(fs->shortDateFormat, EncodeDate(2023, 12, 1), *fs), true, "2023-12-01"},
        {qptDate, "32.13.x", false, ""},
        {qptString, "anything", true, "anything"},
    };
    // IsValidQueryParamText and SetQueryParamText have to agree: a text the first accepts is
    // stored in neutral form, and one it refuses makes the second throw. The starting value "old"
    // shows that an accepted text was really written.
    for (const Valid& v : valid) {
        TQueryParam p = Param(v.type, "p", "old");
        EXPECT_EQ(IsValidQueryParamText(p, v.text), v.valid) << v.text;
        if (v.valid) {
            SetQueryParamText(p, v.text);
            EXPECT_EQ(p.Value, v.stored) << v.text;
        } else {
            EXPECT_THROW(SetQueryParamText(p, v.text), EConvertError) << v.text;
        }
    }
    // Setting a text on a string set is silently ignored, which goes with the empty display text
    // expected for that type above.
    TQueryParam set = Param(qptStringSet, "s", "kept");
    SetQueryParamText(set, "new");
    EXPECT_EQ(set.Value, "kept");
    // 2.6 has to round to 3, where cutting off the fraction would give 2.
    EXPECT_EQ(QueryParamAsInteger(Param(qptFloat, "f", "2.6")), 3);
    EXPECT_EQ(QueryParamAsInteger(Param(qptTime, "t", "12:00:00")), 0);
    EXPECT_EQ(QueryParamFieldType(qptText), 1);
    EXPECT_EQ(QueryParamFieldType(qptDateTime), 6);
    EXPECT_EQ(QueryParamFieldType(qptSql), 0);
}

TEST(QueryParam, MacrosAndLookups) {
    const auto fs = RegionalSettings();
    // The time is passed in, so the macro results do not depend on the clock.
    const TDateTime now = EncodeDate(2025, 3, 4) + EncodeTime(5, 6, 7, 0);
    struct Case { uint8_t type; std::string value, resolved; };
    // The parameter type decides the form: a date parameter gets the neutral 2025-03-04, while a
    // string gets the regional short date inside its text. In an integer, a name with an empty
    // value, a name not in the list and $DATE all stay as written.
    const Case cases[] = {
        {qptDate, "$DATE", "2025-03-04"},
        {qptDateTime, "$NOW", "2025-03-04 05:06:07"},
        {qptTime, "$TIME", "05:06:07"},
        {qptString, "od $DATE", "od " + FormatDateTime(fs->shortDateFormat, EncodeDate(2025, 3, 4), *fs)},
        {qptInteger, "$SOL_ID", "12"},
        {qptInteger, "$EMPTY", "$EMPTY"},
        {qptInteger, "$MISSING", "$MISSING"},
        {qptInteger, "$DATE", "$DATE"},
        {qptString, "no macro", "no macro"},
    };
    TQueryParamList list;
    for (const Case& c : cases) list.push_back(Param(c.type, "p", c.value));
    ResolveQueryParamMacros(list, {"SOL_ID=12", "EMPTY="}, now);
    for (size_t i = 0; i < list.size(); ++i) EXPECT_EQ(list[i].Value, cases[i].resolved) << cases[i].value;

    TQueryParam e = Param(qptString, "e", "");
    e.EnumItems = {{"a", "Alfa"}, {"b", "Beta"}};
    EXPECT_EQ(IndexOfQueryParamEnumValue(e, "b"), 1);
    EXPECT_EQ(IndexOfQueryParamEnumText(e, "Alfa"), 0);
    EXPECT_EQ(IndexOfQueryParamEnumText(e, "alfa"), -1) << "exact comparison";
    list[4].Special = "Multi";
    // Special kinds are found regardless of case, unlike the enum texts above; both lookups give
    // -1 when nothing matches.
    EXPECT_EQ(IndexOfQueryParamSpecial(list, "MULTI"), 4);
    EXPECT_EQ(IndexOfQueryParamSpecial(list, "CLASS"), -1);
}

}  // namespace
}  // namespace kx
