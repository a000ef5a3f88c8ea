/*
 * Checks the parts of Handcom32 that need no connection: action lines, settings, the command line,
 * character conversion and message texts. Parsing an action line notes the faulty field in the
 * returned action instead of rejecting the line, so a bad action stays in the table and can be
 * listed. The tests on files load, save and load again to show what is cut, replaced or dropped on
 * the way.
 */
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "common/files/ini_file.h"
#include "support/temp_dir.h"
#include "terminal/handcom32/char_conversion.h"
#include "terminal/handcom32/comm_action.h"
#include "terminal/handcom32/handcom_command_line.h"
#include "terminal/handcom32/handcom_messages.h"
#include "terminal/handcom32/handcom_settings.h"
#include "terminal/handcom32/result_files.h"

namespace {

using namespace kx::handcom;

struct ActionLineCase {
    const char* line;
    int error;
};

TEST(Handcom32Actions, LineChecksSetTheLastFailingField) {
    // The number is the place of the faulty field, counted from 1, and 0 means that the line is
    // good. A later failure replaces an earlier one: in "7;Name" fields 3 to 6 all fail as empty,
    // and 6 remains. An empty field 7 passes.
    const ActionLineCase cases[] = {
        {"7;Inventura;inv%d%m.txt;I;S;20;N;1;INV", 0},
        {"0;Inventura;a.txt;I;S;20;N;1;", 1},
        {"10000;Inventura;a.txt;I;S;20;N;1;", 1},
        {"0;;a.txt;I;S;20;N;1;", 2},
        {"7; ;a.txt;I;S;20;N;1;", 2},
        {"7;Name;;I;S;20;N;1;", 3},
        {"7;Name;a.txt;Q;S;20;N;1;", 4},
        {"7;Name;a.txt;II;S;20;N;1;", 4},
        {"7;Name;a.txt;I;;20;N;1;", 5},
        {"7;Name;a.txt;I;SS;20;N;1;", 5},
        {"7;Name;a.txt;I;S;1;N;1;", 6},
        {"7;Name;a.txt;I;S;2049;N;1;", 6},
        {"7;Name;a.txt;X;S;1800;N;1;", 6},  // packed 2058 bytes
        {"7;Name;a.txt;X;S;1792;N;1;", 0},  // packed exactly 2048
        {"7;Name;a.txt;I;S;20;Q;1;", 7},
        {"7;Name;a.txt;I;S;20;;1;", 0},
        {"7;Name", 6},                      // missing fields are empty
    };
    for (const auto& c : cases) EXPECT_EQ(ParseActionLine(c.line).Error, c.error) << c.line;
}

TEST(Handcom32Actions, TheInventoryLine) {
    // Blanks around a field are dropped, here those around the identity and the name.
    TCommAction a = ParseActionLine(" 7 ; Inventura ;inv%d%m.txt;I;S;20;N;1;INVENTORY");
    EXPECT_EQ(a.Identity, 7);
    EXPECT_EQ(a.Name, "Inventura");
    EXPECT_EQ(a.File, "inv%d%m.txt");
    EXPECT_EQ(a.Type, 'I');
    EXPECT_EQ(a.StartByte, 'S');
    EXPECT_EQ(a.Length, 20);
    EXPECT_EQ(a.Conversion, 'N');
    EXPECT_EQ(a.Resume, 1);
    EXPECT_EQ(a.StartText, "INVENTOR");  // cut to 8
    std::tm march5{};
    march5.tm_year = 126;
    march5.tm_mon = 2;
    march5.tm_mday = 5;
    // The day gives 05 and the month 03, as tm_mon 2 is March; both are filled up to two digits.
    EXPECT_EQ(ExpandFilePattern(a.File, march5), "inv0503.txt");
    EXPECT_EQ(ActionListText(a), "Inventura");
    // Set by hand to show that the list text marks an action with an error number but still gives
    // its name.
    a.Error = 2;
    EXPECT_EQ(ActionListText(a), "! {Error 2} Inventura");
}

TEST(Handcom32Actions, FileReadAndWrittenBack) {
    kx::test::TempDir dir;
    std::string text = "1;One;a.txt;O;A;8;;0;\r\n\r\n0;Zero;z.txt;I;S;20;N;1;\r\n";
    for (int i = 2; i <= 40; ++i) text += std::to_string(i) + ";N" + std::to_string(i) + ";f.txt;i;S;10;W;0;\r\n";
    kx::test::WriteFile(dir / "Handcom32.dfn", text);
    TActionTable table = LoadActions((dir / "Handcom32.dfn").string());
    // The blank line takes no place, but the one with identity 0 does. The table thus holds
    // identities 1, 0 and 2 to 31, and those from 32 on are lost.
    ASSERT_EQ(table.size(), 32u);  // the 33rd action line is ignored
    // The empty conversion is already replaced by N on loading.
    EXPECT_EQ(table[0].Conversion, 'N');
    EXPECT_EQ(table[1].Error, 1);
    EXPECT_EQ(table.back().Identity, 31);

    ASSERT_TRUE(SaveActions((dir / "out.dfn").string(), table));
    std::string saved = kx::test::ReadFile(dir / "out.dfn");
    EXPECT_EQ(saved.substr(0, saved.find("\r\n") + 2), "1;One;a.txt;O;A;8;N;0;\r\n");  // empty conversion as N
    EXPECT_EQ(saved.find("Zero"), std::string::npos);                             // identity 0 dropped
    // One less than was loaded, because the action with identity 0 was not saved.
    EXPECT_EQ(LoadActions((dir / "out.dfn").string()).size(), 31u);
    EXPECT_TRUE(LoadActions((dir / "missing.dfn").string()).empty());
}

TEST(Handcom32Actions, AFailedSaveKeepsTheOldFile) {
    kx::test::TempDir dir;
    auto file = dir / "Handcom32.dfn";
    kx::test::WriteFile(file, "1;One;a.txt;O;A;8;N;0;\r\n");
    // The file itself stays writable and just its folder does not. A save can fail here only if it
    // has to make a new entry in the folder, rather than writing over the old file in place.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_read | std::filesystem::perms::owner_exec);
    bool writable = ::access(dir.str().c_str(), W_OK) == 0;  // root writes anyway
    TActionTable none;
    if (!writable) {
        EXPECT_FALSE(SaveActions(file.string(), none));
    }
    // Given back before the file is read, and so that the temporary folder can be removed at the
    // end.
    std::filesystem::permissions(dir.path(), std::filesystem::perms::owner_all);
    if (!writable) {
        EXPECT_EQ(kx::test::ReadFile(file), "1;One;a.txt;O;A;8;N;0;\r\n");
    }
    // A folder in the place of the file: the write fails, nothing is lost.
    std::filesystem::create_directory(dir / "busy.dfn");
    kx::test::WriteFile(dir / "busy.dfn" / "keep", "x");
    // The target name belongs to a folder with content, so this case fails for root too, whom the
    // permissions above do not stop.
    EXPECT_FALSE(SaveActions((dir / "busy.dfn").string(), none));
    EXPECT_EQ(kx::test::ReadFile(dir / "busy.dfn" / "keep"), "x");
}

TEST(Handcom32Actions, NextIdentityIsTheSmallestFree) {
    TActionTable t(3);
    t[0].Identity = 1;
    t[1].Identity = 2;
    t[2].Identity = 4;
    // The gap between 2 and 4 is filled before 5 is used; an empty table starts at 1.
    EXPECT_EQ(NextFreeIdentity(t), 3);
    EXPECT_EQ(NextFreeIdentity({}), 1);
}

TEST(Handcom32Actions, PackingAndConversion) {
    // Every started group of seven bytes costs one more byte: 7 becomes 8, and 8 becomes 10. By
    // the same count 1792 needs 256 more and fits 2048 exactly, while 1800 needs 258 and does not.
    EXPECT_EQ(PackedLength(7), 8);
    EXPECT_EQ(PackedLength(8), 10);
    EXPECT_EQ(PackedLength(0), 0);
    // The first byte is an A with its top bit set. Packing clears that bit and keeps it in an
    // extra byte, where the first byte of a group has 0x40.
    std::string block("\xC1\x41\x41\x41\x41\x41\x41", 7);
    EXPECT_EQ(Pack7Bit(block), std::string(7, 'A') + "\x40");
    // The extra bytes follow after all the data, not after each group: eight cleared bytes, then
    // 7f for the first seven top bits and 40 for the eighth.
    EXPECT_EQ(Pack7Bit("\x80\x80\x80\x80\x80\x80\x80\x80"), std::string(8, '\0') + "\x7f\x40");
    // The letter chooses the conversion table: byte 8e becomes Z under W, but stays as it is under
    // N.
    EXPECT_EQ(ConvertForTerminal("\x8el\x75\x9dou\xe8k\xfd", 'W'), "Zlutoucky");
    EXPECT_EQ(ConvertForTerminal("\xa7\xa0\xac", 'L'), "zaC");
    EXPECT_EQ(ConvertForTerminal("\x80\xad", 'K'), "C\x15");
    EXPECT_EQ(ConvertForTerminal("\x8e", 'N'), "\x8e");
}

TEST(Handcom32Settings, DefaultsAndValues) {
    kx::test::TempDir dir;
    std::string ini = (dir / "link.ini").string();
    // The file does not exist yet, so every value here is a default.
    THandcomSettings d = LoadSettings(ini);
    EXPECT_EQ(d.Port, "COM1");
    EXPECT_EQ(d.Baud, 19200);
    EXPECT_EQ(d.WaitLimit, 20);
    EXPECT_EQ(d.Infrared, 0);
    EXPECT_FALSE(d.AutoStart || d.ShowProgress || d.ShowErrors || d.HideWindows);
    EXPECT_TRUE(d.SaveOnExit);
    EXPECT_EQ(d.Base.Left, 50);
    EXPECT_EQ(d.Edit.Top, 70);
    EXPECT_EQ(d.Progress.Left, 90);
    EXPECT_EQ(d.DataFolder, "");

    // A value that is present but unusable does not bring back the default: "abc" gives baud 0,
    // not 19200, and a window with one number gets 0 as its top. The single 0 among the switches
    // is SaveOnExit, in the fourth place.
    kx::test::WriteFile(ini, "[Handcom32]\r\nCommunication=COM123456789,abc,0,1\r\nAutoport=1,1,1,0,1\r\n"
                             "WindowBase=5\r\nPathData=" + std::string(600, 'd') + "\r\n");
    THandcomSettings s = LoadSettings(ini);
    EXPECT_EQ(s.Port, "COM123456");  // cut to 9
    EXPECT_EQ(s.Baud, 0);
    EXPECT_EQ(s.WaitLimit, 1);       // never below 1
    EXPECT_EQ(s.Infrared, 1);
    EXPECT_TRUE(s.AutoStart && s.ShowProgress && s.ShowErrors && s.HideWindows);
    EXPECT_FALSE(s.SaveOnExit);
    EXPECT_EQ(s.Base.Left, 5);
    EXPECT_EQ(s.Base.Top, 0);
    EXPECT_EQ(s.DataFolder.size(), 512u);

    s.Port = "COM3";
    s.Baud = 9600;
    s.WaitLimit = 7;
    ASSERT_TRUE(SaveSettings(ini, s));
    // Infrared was not changed, so its 1 comes from the file read before; the order of the values
    // is the same as for reading.
    EXPECT_EQ(kx::IniReadString(ini, "Handcom32", "Communication", ""), "COM3,9600,7,1");
    EXPECT_EQ(kx::IniReadString(ini, "Handcom32", "Autoport", ""), "1,1,1,0,1");
    EXPECT_EQ(LoadSettings(ini).WaitLimit, 7);
}

TEST(Handcom32CommandLine, TokensInAnyOrder) {
    // Tokens are told apart by their form, not their place: a number starts an action, # leads a
    // settings file, and m or r asks for a restore. Blanks separate tokens, so an underscore
    // stands for a blank within a name.
    auto c = ParseCommandLine("7 #C:\\My_Settings\\link.ini m");
    EXPECT_EQ(c.DirectStart, 7);
    EXPECT_EQ(c.SettingsFile, "C:\\My Settings\\link.ini");
    EXPECT_EQ(c.Restore, 'm');
    EXPECT_EQ(c.ActionFile, "");

    c = ParseCommandLine("r my__actions_file.dfn 12abc x");
    EXPECT_EQ(c.Restore, 'r');
    // A doubled underscore gives a real one, a single one a blank.
    EXPECT_EQ(c.ActionFile, "my_actions file.dfn");
    // The leading digits of "12abc" are enough for a number.
    EXPECT_EQ(c.DirectStart, 12);

    c = ParseCommandLine("0 10000 #");
    EXPECT_EQ(c.DirectStart, 0);
    EXPECT_EQ(c.ActionFile, "10000");  // no identity: taken as the action file
    EXPECT_EQ(c.SettingsFile, "");     // "#" alone names nothing

    // A second blank makes an empty token, at which reading stops. The leading blank in the next
    // case does so before the 7 is reached.
    EXPECT_EQ(ParseCommandLine("7  m").Restore, 0);  // two blanks end the reading
    EXPECT_EQ(ParseCommandLine(" 7").DirectStart, 0);
}

TEST(Handcom32Messages, TableNumbers) {
    EXPECT_STREQ(HandcomMessage(2), "Zpráva Handcom32");
    EXPECT_STREQ(HandcomMessage(16), "Dotaz Handcom32");
    EXPECT_STREQ(HandcomMessage(47), "ERROR - Akce '%d'. Nelze nastavit IR komunikačního portu '%s'.");
    // The unused number must give an empty text and not null, which EXPECT_STREQ tells apart.
    EXPECT_STREQ(HandcomMessage(48), "");
    EXPECT_STREQ(HandcomMessage(49), "Nápověda Handcom32");
    // rfind from position 0 tests just the beginning, so the rest of this long text is left open.
    EXPECT_EQ(std::string(HandcomMessage(50)).rfind("Údaj 'Soubor':", 0), 0u);
    EXPECT_STREQ(HandcomMessage(51), "");
    EXPECT_EQ(FormatHandcom(39, 7, 2L, 20L, "COM3"),
              "OK - Akce '7'. Přeneseno 2 vět/bloků (20 bytes) přes port 'COM3'.");
}

}  // namespace
