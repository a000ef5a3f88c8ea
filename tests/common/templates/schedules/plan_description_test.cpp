// Plan items in words, against a test language whose texts show their
// arguments, and the real language files that must define every constant.
#include <gtest/gtest.h>

#include <string>

#include "common/language/language_manager.h"
#include "common/templates/schedules/plan_description.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// Each pattern prints its arguments between brackets, so an expected text shows both which
// constant was chosen and what was passed to it. The two sets of month names differ by the ending
// ish, which reveals which set a sentence used.
const char* kTestConstants[][2] = {
    {"STR_INTIME", "@%s"},
    {"STR_DAILY", "DAILY[%s]"},
    {"STR_SOMEXDAY", "SOMEX[%d|%s|%s]"},
    {"STR_SOMEDAY", "SOME[%s|%s]"},
    {"STR_BYOTHERWEEK", "OTHERWEEK[%d|%s]"},
    {"STR_BYMONTH", "MONTH[%s]"},
    {"STR_OFFSOMEMONTHSEMIFINALANYDAY", "SEMIFINAL[%s|%s]"},
    {"STR_EVERYMONTHWORKDAY", "EVERYMONTHWORK[%d|%s]"},
    {"STR_WEEKINMONTH", "WEEK[%s|%s|%s|%s]"},
    {"STR_TIMELYTO", "TIMELY[%s|%s|%s]"},
    {"STR_LAST", "last"},
    {"STR_INALLMONTHS", "all months"},
    {"STR_WORKDAYS", "workdays"},
    {"STR_INTHEDAYS", "in"},
    {"STR_CORRAFT", "(after)"},
    {"STR_CORRNEXT", "(next)"},
    {"STR_MONDAY", "Monday"},
    {"STR_WEDNESDAY", "Wednesday"},
    {"STR_FRIDAY", "Friday"},
    {"STR_ABBR_MON", "Mo"},
    {"STR_ABBR_WED", "We"},
    {"STR_ABBR_FRI", "Fr"},
    {"STR_JANUARY2", "January"},
    {"STR_FEBRUARY2", "February"},
    {"STR_MARCH2", "March"},
    {"STR_JANUARY3", "Januaryish"},
    {"STR_FEBRUARY3", "Februaryish"},
    {"STR_AND_SEPARATOR", " and "},
    {"STR_OR_SEPARATOR", " or "},
    {"STR_WORD_SEPARATOR", ", "},
    {"STR_INVALIDPLAN", "invalid"},
    {"STR_INVALIDPLANDAYS", "no days"},
    {"STR_INVALIDPLANMONTHS", "no months"},
};

class PlanDescription : public ::testing::Test {
protected:
    // Writes the language file before the manager is initialized on its directory, then selects it
    // by file name.
    void SetUp() override {
        std::string body;
        // Values go into the XML attributes unescaped, so a new entry must not contain quotes,
        // ampersands or angle brackets.
        for (const auto& [name, value] : kTestConstants)
            body += "<CONST name=\"" + std::string(name) + "\" value=\"" + value + "\"/>\n";
        test::WriteFile(dir / "Langs" / "test.xml",
                        "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<LANGS>\n<LANGUAGE name=\"Test\" "
                        "LanguageID=\"CZ\" ProductID=\"kartex\"/>\n" + body + "</LANGS>\n");
        UseCompiledFiles = false;
        const std::string langs = (dir / "Langs").string() + "/";
        LanguageManager().Initialize("Kartex", langs, "*.xml", langs, "");
        // A fatal failure here keeps the test body from running, which would otherwise compare
        // against texts that were not loaded.
        ASSERT_TRUE(LanguageManager().SetLanguage("test.xml"));
    }
    // The manager is shared by the tests of the process, so the loaded texts are cleared after
    // each one.
    void TearDown() override { LanguageManager().ClearTexts(); }

    test::TempDir dir;
};

TEST_F(PlanDescription, DescribesItemsByMode) {
    struct Case {
        const char* item;
        // The mode is given apart from the item. When the item starts with another letter, as in
        // the H row under mode B, the lower-cased item itself comes back instead of a sentence.
        char mode;
        // A noon time written as D leaves the time argument empty, while 12:00 is printed. Without
        // Bef or Aft the G row ends in (next), and a limited set of months is appended after in. A
        // zero interval counts as an invalid plan.
        const char* text;
    } cases[] = {
        {"B001WeekYear12:00", 'B', "DAILY[@12:00]"},
        {"B003MonWedYearD", 'B', "SOMEX[3||monday and wednesday]"},
        {"B001MonWedFriYearAft08:00", 'B', "SOME[monday, wednesday and friday|@08:00] (after)"},
        {"E-02WeekJanFeb12:00", 'E', "SEMIFINAL[januaryish and februaryish|@12:00]"},
        {"E010WorkYear12:00", 'E', "EVERYMONTHWORK[10|@12:00]"},
        {"G002WeekJanFeb12:00", 'G', "OTHERWEEK[2|@12:00] in januaryish and februaryish (next)"},
        {"I001WeekYearD", 'I', "MONTH[]"},
        {"C005WorkYear18:00", 'C', "WEEK[last|workdays|all months|@18:00]"},
        {"A08:00-17:00WeekYear01:00", 'A', "TIMELY[08:00|@01:00|17:00]"},
        {"AWeekYear00:00", 'A', "invalid"},
        {"HWeekYear12:00", 'B', "hweekyear12:00"},
        {"", 'B', "invalid"},
        {"B001Year12:00", 'B', "no days"},
        {"B001Week12:00", 'B', "no months"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.item);
        EXPECT_EQ(DescribePlanItem(c.item, c.mode, c.item), c.text);
    }
}

TEST_F(PlanDescription, ListBuildersAndTheCutAt256) {
    // The last argument sets the letter case: 2 is all capitals including the joining word, 1 a
    // capital at the start only, 0 all small, and 9 keeps the words as the language spells them.
    // The first flag picks the abbreviations, and the second joins with and instead of or.
    EXPECT_EQ(PlanDaysToWords("bmonwedfri", true, false, 2), "MO, WE OR FR");
    EXPECT_EQ(PlanDaysToWords("bmonwed", false, true, 1), "Monday and wednesday");
    EXPECT_EQ(PlanDaysToWords("bmonwed", false, true, 9), "Monday and Wednesday");
    EXPECT_EQ(PlanMonthsToWords("bjanfebmar", false, 0), "january, february and march");
    // One description has 30 characters and the separator 2, so twenty items would need 20 * 30 +
    // 19 * 2 = 638, well over the limit.
    const std::vector<std::string> items(20, "B003MonWedYearD");
    const std::string text = DescribePlan(items, 'B', "");
    EXPECT_EQ(text.size(), 256u);
    EXPECT_EQ(text.rfind("SOMEX[3||monday and wednesday]; SOMEX", 0), 0u);
}

// Every constant the descriptions use is in both language files of the build.
TEST(PlanDescriptionTexts, LanguageFilesDefineEveryConstant) {
    const std::string langs = std::string(KX_SOURCE_DIR) + "/data/lang/";
    UseCompiledFiles = false;
    for (const char* language : {"czech.xml", "english.xml"}) {
        SCOPED_TRACE(language);
        LanguageManager().Initialize("Kartex", langs, "*.xml", langs, "");
        ASSERT_TRUE(LanguageManager().SetLanguage(language));
        for (const char* name : {"STR_SOMEXDAY", "STR_OFFSOMEMONTHSEMIFINALANYDAY", "STR_DECEMBER3",
                                 "STR_ABBR_SAT", "STR_CORRNEXT", "STR_WEEKINMONTH", "STR_SINGLEPLANSOMEDAY"})
            EXPECT_TRUE(LanguageManager().FindConst(name).has_value()) << name;
        // Real sentences, no constant names left in them.
        const std::string text = DescribePlanItem("E-02WorkJanFebAft12:00", 'E', "");
        // Searching for the prefix also covers constants that these three items use but the list
        // above does not name.
        EXPECT_EQ(text.find("STR_"), std::string::npos) << text;
        EXPECT_EQ(DescribePlanItem("C001MonYear08:00", 'C', "").find("STR_"), std::string::npos);
        EXPECT_EQ(DescribePlanItem("F2024-06-08WeekYear10:00", 'F', "").find("STR_"), std::string::npos);
        // Clearing between the passes keeps a text of the first language from standing in for one
        // that the second lacks.
        LanguageManager().ClearTexts();
    }
}

}  // namespace
}  // namespace kx
