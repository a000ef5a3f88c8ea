// Where the time sheet remembers its last template and parameter values:
// the section names with their cuts, the one-line form of a text value that
// gives back what was typed, and the order in which the command's, the
// remembered and the template's values win.
#include <gtest/gtest.h>

#include <string>

#include "client/ui/timesheet/timesheet_param_store.h"
#include "common/files/ini_file.h"

namespace kx {
namespace {

TEST(TimeSheetWindowParamStore, SectionNamesAreCutBeforeTheAliasAndTheSolution) {
    EXPECT_EQ(TimeSheetLastUsedSection("srv", "demo", 1), "Special.LastTSUsed.srv_demo_1");
    EXPECT_EQ(TimeSheetParamsSection("rozvrh", "srv", "demo", 7), "Special.LastTSpRC.Params.rozvrh.srv_demo_7");
    const std::string server(80, 's'), alias(80, 'a');
    const std::string cut = TimeSheetLastUsedSection(server, alias, 3);
    EXPECT_EQ(cut.size(), 120u + 2u);
    EXPECT_EQ(cut.substr(0, 69), ("Special.LastTSUsed." + server).substr(0, 69));
    EXPECT_EQ(cut.substr(69, 51), "_" + std::string(50, 'a'));
    EXPECT_EQ(cut.substr(120), "_3");
}

TEST(TimeSheetWindowParamStore, ATextValueComesBackAsTyped) {
    const struct {
        std::string typed, stored;
    } cases[] = {
        {"a\r\nb", "a/nb"},
        {"c:/new", "c:/\\new"},
        {"/\\n", "/\\\\n"},
        {"http://x/y", "http://x/y"},
        {"end/", "end/"},
        {"", ""},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(EncodeTimeSheetParamText(c.typed), c.stored) << c.typed;
        EXPECT_EQ(DecodeTimeSheetParamText(c.stored), c.typed) << c.stored;
    }
    // Values written before the escape read as they did.
    EXPECT_EQ(DecodeTimeSheetParamText("one/ntwo"), "one\r\ntwo");
}

TEST(TimeSheetWindowParamStore, TheCommandWinsOverTheDesktopOverTheTemplate) {
    TQueryParamList params(4);
    params[0].Name = "A";
    params[0].Type = qptInteger;
    params[0].Value = "1";
    params[1].Name = "B";
    params[1].Type = qptInteger;
    params[1].Value = "2";
    params[2].Name = "C";
    params[2].Value = "template";
    params[3].Name = "P";
    params[3].Special = "OBJECT";
    TIniDocument ini = TIniDocument::FromText({});
    const std::string section = "Special.LastTSpRC.Params.x.s_a_1";
    ini.WriteString(section, "A", "10");
    ini.WriteString(section, "B", "not a number");
    ini.WriteString(section, "P", "1,2");
    ini.WriteString(section, "P_Alias", "stored");
    RestoreTimeSheetParams(params, {"A=100", "P=5;17", "P_Alias=S%C3%A1l"}, ini, section);
    EXPECT_EQ(params[0].Value, "100");
    EXPECT_EQ(params[1].Value, "2");  // refused by the parameter: the template's stays
    EXPECT_EQ(params[2].Value, "template");
    EXPECT_EQ(params[3].Value, "5,17");
    EXPECT_EQ(params[3].ValueAlias, "Sál");

    TIniDocument written = TIniDocument::FromText({});
    written.WriteString(section, "stale", "x");
    params[2].Type = qptText;
    params[2].Value = "a/n\r\nb";
    StoreTimeSheetParams(written, section, params);
    EXPECT_FALSE(written.ValueExists(section, "stale"));
    EXPECT_EQ(written.ReadString(section, "C", ""), "a/\\n/nb");
    EXPECT_EQ(written.ReadString(section, "P_Alias", ""), "Sál");
    TQueryParamList again = params;
    again[2].Value.clear();
    RestoreTimeSheetParams(again, {}, written, section);
    EXPECT_EQ(again[2].Value, "a/n\r\nb");
}

}  // namespace
}  // namespace kx
