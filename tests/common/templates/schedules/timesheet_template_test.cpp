// Time sheet templates: statements with their parts, the style, the
// parameters, the initial date macros and the form and INSERT texts.
#include <gtest/gtest.h>

#include <string>

#include "common/templates/schedules/timesheet_template.h"
#include "common/text/time_utils.h"

namespace kx {
namespace {

// A template with its root.
struct NewSheet : TTimeSheetTemplate {
    // The writers need a root element and raise without one, so it is created before a test adds
    // anything.
    NewSheet() { ForceRoot(tkTimeSheet); }
};

TEST(TimeSheetTemplate, StatementsAndTheirPartsRoundTrip) {
    NewSheet sheet;
    // The returned node ties later parts to this statement. The line break and blanks around the
    // text are trimmed on the way.
    XmlNode groups = sheet.AddGroupSelect("\r\n  select NAME from GROUPS_A");
    sheet.AddGroupSelect("select NAME from GROUPS_B");
    // A part is addressed by its number together with the node of its statement, so the same
    // number can be used under another one.
    sheet.AddDefinitionPart(3, groups, "delete from G where ID = :OBJECT_ID   ");
    sheet.AddDefinitionPart(5, groups, "1,forms/group.frm,ADMIN,Group");
    sheet.AddGroupInsert("CAPTION=New group\r\n///insert into G (NAME) values (:NAME)");
    XmlNode items = sheet.AddItemSelect("select TITLE, TIME_FROM, TIME_TO from ITEMS where G = :GROUPS$OBJECT_ID");
    sheet.AddDefinitionPart(9, items, "update ITEMS set TIME_FROM = :TIME_FROM");
    sheet.AddItemInsert("CAPTION=New item");
    sheet.SetView(2);
    sheet.SetInitDate("$NEXTMONTH");
    sheet.SetRangeMode(true);
    sheet.SetHint("$DATETIME\n$TITLE");
    TQueryParam param;
    param.Name = "DATE_FROM";
    param.Value = "2024-01-01";
    sheet.SetParameter(param.Name, param);

    TTimeSheetTemplate loaded;
    // Everything is checked on a second object loaded from the saved text, so values that existed
    // only in memory would be missed.
    loaded.LoadFromStream(sheet.SaveToStream());
    ASSERT_EQ(loaded.ParseError().ErrorCode, 0);
    EXPECT_EQ(loaded.GetGroupSelectCount(), 2);
    EXPECT_EQ(loaded.GetGroupInsertCount(), 1);
    EXPECT_EQ(loaded.GetItemSelectCount(), 1);
    EXPECT_EQ(loaded.GetItemInsertCount(), 1);
    XmlNode first, missing;
    EXPECT_EQ(loaded.GetGroupSelect(0, &first), "select NAME from GROUPS_A");
    EXPECT_EQ(loaded.GetGroupSelect(1), "select NAME from GROUPS_B");
    // An index past the end gives an empty text and leaves the node argument empty rather than
    // raising.
    EXPECT_EQ(loaded.GetGroupSelect(2, &missing), "");
    EXPECT_FALSE(missing);
    EXPECT_EQ(loaded.GetDefinitionPart(first, 3), "delete from G where ID = :OBJECT_ID");
    EXPECT_EQ(loaded.GetDefinitionPart(first, 5), "1,forms/group.frm,ADMIN,Group");
    // Reading a part that was not added gives an empty text too.
    EXPECT_EQ(loaded.GetDefinitionPart(first, 2), "");
    XmlNode item;
    loaded.GetItemSelect(0, &item);
    EXPECT_EQ(loaded.GetDefinitionPart(item, 9), "update ITEMS set TIME_FROM = :TIME_FROM");
    // The insert text holds settings lines first and the statement after three slashes. Without
    // the slashes, as in the item insert, HasStatement is false.
    const TTimeSheetInsert insert = SplitTimeSheetInsert(loaded.GetGroupInsert(0));
    EXPECT_TRUE(insert.HasStatement);
    EXPECT_EQ(insert.Statement, "insert into G (NAME) values (:NAME)");
    EXPECT_FALSE(SplitTimeSheetInsert(loaded.GetItemInsert(0)).HasStatement);
    EXPECT_EQ(loaded.GetView(), 2);
    EXPECT_EQ(loaded.GetInitDate(), "$NEXTMONTH");
    EXPECT_EQ(loaded.GetRangeMode(), 1);
    EXPECT_EQ(loaded.GetHint(), "$DATETIME\n$TITLE");
    const TQueryParamList params = loaded.GetParameters();
    ASSERT_EQ(params.size(), 1u);
    EXPECT_EQ(params[0].Name, "DATE_FROM");
    EXPECT_EQ(params[0].Value, "2024-01-01");
}

TEST(TimeSheetTemplate, StyleDefaultsAndWriters) {
    NewSheet sheet;
    EXPECT_EQ(sheet.GetView(), 0);
    EXPECT_EQ(sheet.GetInitDate(), "");
    EXPECT_EQ(sheet.GetHint(), "");
    EXPECT_EQ(sheet.GetRangeMode(), 0);
    // The view name is matched without regard to case but as a whole: Week gives 2, weekly falls
    // back to 0.
    sheet.SetStyleAttribute("view", "Week", false);
    EXPECT_EQ(sheet.GetView(), 2);
    sheet.SetStyleAttribute("view", "weekly", false);
    EXPECT_EQ(sheet.GetView(), 0);
    // Writing the default removes the attribute instead of storing a zero.
    sheet.SetView(0);
    EXPECT_FALSE(sheet.Root().child("STYLE").hasAttr("view"));
    sheet.SetStyleAttribute("rangemode", "2", false);
    // The stored number is not limited to 0 and 1, so callers compare it with zero. Passing that
    // comparison to the writer turns the 2 into 1.
    EXPECT_NE(sheet.GetRangeMode(), 0);
    sheet.SetRangeMode(sheet.GetRangeMode() != 0);
    EXPECT_EQ(sheet.GetStyleAttribute("rangemode"), "1");
    sheet.SetRangeMode(false);
    EXPECT_FALSE(sheet.Root().child("STYLE").hasAttr("rangemode"));
    sheet.SetHint("x");
    // An empty hint removes its element.
    sheet.SetHint("");
    EXPECT_FALSE(sheet.Root().child("STYLE").child("HINT"));
}

TEST(TimeSheetTemplate, WithoutRootReadersAreEmptyAndWritersRaise) {
    TTimeSheetTemplate sheet;
    EXPECT_EQ(sheet.GetGroupSelectCount(), 0);
    EXPECT_EQ(sheet.GetItemSelect(0), "");
    EXPECT_TRUE(sheet.GetParameters().empty());
    // The plus sign turns each lambda into a plain function pointer; without it the three have
    // different types and cannot share one list.
    for (auto write : {+[](TTimeSheetTemplate& t) { t.AddGroupSelect("select 1 from RDB$DATABASE"); },
                       +[](TTimeSheetTemplate& t) { t.SetHint("hint"); },
                       +[](TTimeSheetTemplate& t) { t.SetView(1); }}) {
        try {
            write(sheet);
            ADD_FAILURE() << "no error";
        } catch (const ETemplateError& e) {
            EXPECT_STREQ(e.what(), "No template kind specified.");
        }
    }
    // The failed writers must not leave a root behind.
    EXPECT_FALSE(sheet.HasRoot());
    TQueryParam param;
    // Setting a parameter without a root is silently ignored, unlike the writers above.
    sheet.SetParameter("X", param);
    EXPECT_FALSE(sheet.HasRoot());
}

TEST(TimeSheetTemplate, ParameterNamesWithQuotesAreFound) {
    NewSheet sheet;
    // The third name repeats the first, so its value is replaced and two parameters remain. Both
    // kinds of quotes occur because a lookup has to find such names again.
    for (const char* name : {"A\"B", "C'D", "A\"B"}) {
        TQueryParam param;
        param.Name = name;
        param.Value = std::string("v") + name;
        sheet.SetParameter(name, param);
    }
    const TQueryParamList params = sheet.GetParameters();
    ASSERT_EQ(params.size(), 2u);
    EXPECT_EQ(params[0].Name, "A\"B");
    EXPECT_EQ(params[1].Name, "C'D");
}

TEST(TimeSheetTemplate, InitialDates) {
    // A Sunday shows that weeks start on Monday: this week began on the 11th, and the next begins
    // on the 18th, one day later.
    const TDateTime march17 = DefStrToDateTime("2024-03-17 15:20:00");  // a Sunday
    // The 31st is the hard case for the past month, since February has no such day; the expected
    // result is 1 February.
    const TDateTime march31 = DefStrToDateTime("2024-03-31 09:00:00");
    struct Case {
        // Macros must be in capitals. The lower-case form and the empty text both return the given
        // moment with its time, while a recognized macro returns midnight.
        const char* text;
        TDateTime now;
        const char* date;
    } cases[] = {
        {"$TODAY", march17, "2024-03-17 00:00:00"},     {"$THISWEEK", march17, "2024-03-11 00:00:00"},
        {"$THISMONTH", march17, "2024-03-01 00:00:00"}, {"$THISYEAR", march17, "2024-01-01 00:00:00"},
        {"$NEXTWEEK", march17, "2024-03-18 00:00:00"},  {"$NEXTMONTH", march17, "2024-04-01 00:00:00"},
        {"$NEXTYEAR", march17, "2025-01-01 00:00:00"},  {"$PASTWEEK", march17, "2024-03-04 00:00:00"},
        {"$PASTMONTH", march31, "2024-02-01 00:00:00"}, {"$PASTYEAR", march17, "2023-01-01 00:00:00"},
        {"$thismonth", march17, "2024-03-17 15:20:00"}, {"", march17, "2024-03-17 15:20:00"},
        {"2024-05-06 07:08:09", march17, "2024-05-06 07:08:09"},
        {"2024-05-06", march17, "2024-05-06 00:00:00"},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DateTimeToDEF_DateTimeFormat(DateFromInitText(c.text, c.now)), c.date) << c.text;
    // Text that is neither a macro nor a date gives 0, not the current moment.
    EXPECT_EQ(DateFromInitText("not a date", march17), 0);
    // Positions count from zero, and -1 means not found.
    EXPECT_EQ(IndexOfDateMacro("$PASTYEAR"), 9);
    EXPECT_EQ(IndexOfDateMacro("$pastyear"), -1);
}

TEST(TimeSheetTemplate, FormTexts) {
    struct Case {
        // The parts are flag, location, user and name, with parameters after the question mark.
        // The name comes last, so a comma inside it stays part of it.
        const char* text;
        bool use;
        const char* location;
        const char* user;
        const char* name;
        const char* params;
        // Just the text 1 switches the form on. The flag yes reads as off and is written back as
        // 0, and trailing empty parts are left out, so a bare 1 stays 1.
        const char* written;
    } cases[] = {
        {"1,forms/a.frm,,Name, with comma?ID=5", true, "forms/a.frm", "", "Name, with comma", "ID=5",
         "1,forms/a.frm,,Name, with comma?ID=5"},
        {"0", false, "", "", "", "", "0"},
        {"1", true, "", "", "", "", "1"},
        {"1?X=1", true, "", "", "", "X=1", "1?X=1"},
        {"yes,forms/b.frm,ADMIN,B", false, "forms/b.frm", "ADMIN", "B", "", "0,forms/b.frm,ADMIN,B"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.text);
        const TTimeSheetForm form = ParseTimeSheetForm(c.text);
        EXPECT_EQ(form.UseForm, c.use);
        EXPECT_EQ(form.Location, c.location);
        EXPECT_EQ(form.User, c.user);
        EXPECT_EQ(form.Name, c.name);
        EXPECT_EQ(form.Params, c.params);
        EXPECT_EQ(TimeSheetFormText(form), c.written);
    }
}

TEST(TimeSheetTemplate, KeyPairs) {
    EXPECT_EQ(ParseKeyPair("12,345"), (TRPL_KEY{12, 345}));
    // An unreadable half becomes 0 while the other is kept; without a comma both halves are 0,
    // even though 12 is a number.
    EXPECT_EQ(ParseKeyPair("x,7"), (TRPL_KEY{0, 7}));
    EXPECT_EQ(ParseKeyPair("12"), (TRPL_KEY{0, 0}));
    EXPECT_TRUE(KeyIsEmpty(ParseKeyPair("")));
    EXPECT_TRUE(KeysEqual(TRPL_KEY{1, 2}, TRPL_KEY{1, 2}));
    EXPECT_EQ(TimeSheetDefinitionName(10), "ITEM_CHNG_GROUP");
}

}  // namespace
}  // namespace kx
