// The client's options: the window-tab checks and the Product.ini keys as
// the main window reads and writes them.
#include <gtest/gtest.h>

#include "client/core/options/kartex_conf.h"
#include "common/files/ini_file.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

TEST(KartexConf, WindowTabChecks) {
    struct TCase {
        void (*Check)(int&);
        int In, Out;
    };
    // A value inside the range stays and one outside falls back to the default: for the tab width
    // 400 and 0 are kept, while 401 and -1 become 200. The upper limit for the style is 4, so 5
    // becomes 1.
    const TCase cases[] = {
        {CheckMDITabWidth, 401, 200}, {CheckMDITabWidth, -1, 200}, {CheckMDITabWidth, 400, 400},
        {CheckMDITabWidth, 0, 0},     {CheckMDITabPos, 2, 1},      {CheckMDITabPos, -1, 1},
        {CheckMDITabPos, 0, 0},       {CheckMDITabStyle, 5, 1},    {CheckMDITabStyle, 4, 4},
        {CheckMDITabStyle, -3, 1},
    };
    for (const TCase& c : cases) {
        int value = c.In;
        c.Check(value);
        // The input is printed with a failure because it is what tells the table rows apart.
        EXPECT_EQ(value, c.Out) << c.In;
    }
}

TEST(KartexConf, ReadKeepsStartValuesAndForcesOneConnection) {
    TKartexConf conf;
    conf.TempLimit = 9;
    // The text leaves out TempLimit, PPTemplate and LibOnlyMainThemes on purpose of the checks
    // below: a missing key does not have the same effect on each field. The blanks around
    // DefaultOpenDir must be trimmed on reading.
    const TIniDocument ini = TIniDocument::FromText(
        "[Kartex]\r\nOneConnection=0\r\nRecentCount=4\r\nDefaultOpenDir=  /tmp/x  \r\nTS_ActStart=07:30:00\r\n"
        "[Client]\r\nCrossRoadFunction=2\r\n");
    ReadSetupOptions(ini, conf);
    // The file says 0, yet reading gives true: the stored value does not decide this option.
    EXPECT_TRUE(conf.OneConnection);
    EXPECT_EQ(conf.RecentCount, 4);
    EXPECT_EQ(conf.TempLimit, 9);           // missing: kept
    EXPECT_EQ(conf.PPTemplate, "");         // missing: empty, not the start value
    EXPECT_EQ(conf.DefaultOpenDir, "/tmp/x");
    // Times are fractions of a day, so 07:30 is 7.5 / 24 = 0.3125.
    EXPECT_NEAR(conf.TS_ActStart, 7.5 / 24, 1e-9);
    EXPECT_EQ(conf.CrossRoadFunction, 2);
    EXPECT_TRUE(conf.LibOnlyMainThemes);
}

TEST(KartexConf, WriteOrderAndRoundTrip) {
    TKartexConf conf;
    conf.DefaultOpenDir = conf.DefaultSaveDir = "/u/";
    conf.DateFormat = "d.m.yyyy";
    // False here shows that writing stores the value as it is (OneConnection=0), although reading
    // turns it back to true.
    conf.OneConnection = false;
    TSetupWindowKeys window;
    window.RtmStyle = 2;
    window.Desktop = "Work";
    window.Language = "czech.xml";
    window.HasConnections = true;
    TIniDocument ini;
    WriteSetupOptions(ini, conf, window);
    // The order checks compare positions in the finished text, so moving a write call in
    // WriteSetupOptions to another place can break them.
    const std::string text = ini.ToText();
    // Sections appear in the order of their first key; keys of a section stay in writing order.
    EXPECT_LT(text.find("[Client]"), text.find("[LAST]"));
    EXPECT_LT(text.find("[LAST]"), text.find("[Kartex]"));
    EXPECT_LT(text.find("[Kartex]"), text.find("[Misc]"));
    EXPECT_LT(text.find("CloseToTray="), text.find("encoding="));
    EXPECT_LT(text.find("Desktop=Work"), text.find("DocTxtFont="));
    EXPECT_LT(text.find("TempLimit="), text.find("Language=czech.xml"));
    EXPECT_LT(text.find("OneConnection=0"), text.find("WColor_Data="));
    EXPECT_LT(text.find("TS_ActEnd=17:00:00"), text.find("TakeOverSetting="));
    EXPECT_NE(text.find("CheckDBList=1"), std::string::npos);
    // These two keys must not be written at all, even though CrossRoadFunction is read when a file
    // has it.
    EXPECT_EQ(text.find("CrossRoadFunction"), std::string::npos);
    EXPECT_EQ(text.find("VeryFirstStart"), std::string::npos);

    // A fresh object takes the values back from the same document, which shows that the written
    // forms of text, colour data and time can be read again.
    TKartexConf back;
    ReadSetupOptions(ini, back);
    EXPECT_EQ(back.DateFormat, "d.m.yyyy");
    EXPECT_EQ(back.WColor_Themes, conf.WColor_Themes);
    EXPECT_NEAR(back.TS_ActEnd, 17.0 / 24, 1e-9);
}

// The whole file the closing writes from the start values, against the
// golden copy (keys in the client's order).
TEST(KartexConf, WrittenFileMatchesTheGoldenFile) {
    TKartexConf conf;
    conf.DateFormat = "d.m.yyyy";
    conf.DefaultOpenDir = conf.DefaultSaveDir = "/var/lib/kx/Updates/";
    TSetupWindowKeys window;
    window.RtmStyle = 1;
    window.ScrWidth = 1280;
    window.Language = "czech.xml";
    window.HasConnections = true;
    TIniDocument ini;
    // The golden file is compared byte for byte, so the line ends have to be chosen before the
    // text is made.
    ini.SetCrLf(true);
    WriteSetupOptions(ini, conf, window);
    const std::string golden = std::string(KX_SOURCE_DIR) + "/tests/client/core/setup_files/product_ini_written.ini";
    // With KX_WRITE_GOLDEN set, the golden file is first rewritten from the present output and the
    // comparison then reads that new copy. Look through the changed golden file after such a run.
    if (std::getenv("KX_WRITE_GOLDEN")) test::WriteFile(golden, ini.ToText());
    EXPECT_EQ(ini.ToText(), test::ReadFile(golden));
}

}  // namespace
}  // namespace kx
