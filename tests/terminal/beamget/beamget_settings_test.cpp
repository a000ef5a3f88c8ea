/*
 * Checks how settings are filled from the thirteen-line file and from the comma-separated command
 * line, and what follows from them: port, speed, file mode and whether the dialog appears. Both
 * sources write into an object that already holds values, so a file that cannot be used leaves
 * these standing. Port, speed and mode count from 1 in both sources but from 0 in the settings.
 */
#include "terminal/beamget/beamget_settings.h"

#include <gtest/gtest.h>

#include "support/temp_dir.h"
#include "terminal/beamget/ui/beamget_main.h"

namespace {

using namespace kx::beamget;

TEST(BeamgetIni, ThirteenLinesReadAndWrittenBack) {
    kx::test::TempDir dir;
    std::string file = (dir / "beamget.ini").string();
    // The six switches alternate between 0 and 1, so two neighbours read in the wrong order would
    // show. There is no line break after the last line, and writing must give back the same bytes.
    const std::string text = "/data/out/\r\nINV.TXT\r\n/opt/import/run\r\n3\r\n5\r\n4\r\n0\r\n1\r\n0\r\n1\r\n0\r\n1\r\n120";
    kx::test::WriteFile(file, text);
    TBeamgetSettings s = DefaultBeamgetSettings("/prog/");
    ASSERT_TRUE(ReadBeamgetIni(file, s));
    EXPECT_EQ(s.OutputFolder, "/data/out/");
    EXPECT_EQ(s.OutputFile, "INV.TXT");
    EXPECT_EQ(s.Program, "/opt/import/run");
    // The file's 3 becomes index 2; speed and mode below shift by one in the same way.
    EXPECT_EQ(s.Port, 2);
    EXPECT_EQ(s.Speed, 4);
    EXPECT_EQ(s.Mode, 3);
    EXPECT_FALSE(s.AddCr);
    EXPECT_TRUE(s.AddLf);
    EXPECT_FALSE(s.ShowErrors);
    EXPECT_TRUE(s.ViewData);
    EXPECT_FALSE(s.AlwaysDialog);
    EXPECT_TRUE(s.Online);
    EXPECT_EQ(s.Interval, 120);
    ASSERT_TRUE(WriteBeamgetIni((dir / "again.ini").string(), s));
    EXPECT_EQ(kx::test::ReadFile(dir / "again.ini"), text);
}

TEST(BeamgetIni, IntervalLimitsAndMissingFiles) {
    kx::test::TempDir dir;
    std::string file = (dir / "beamget.ini").string();
    // Zero and text that is no number give 2, and values above 9999 are cut to it. The limits 1
    // and 9999 themselves are kept.
    const std::pair<const char*, int> intervals[] = {{"0", 2}, {"12000", 9999}, {"9999", 9999}, {"1", 1}, {"x", 2}};
    for (auto [value, expected] : intervals) {
        kx::test::WriteFile(file, std::string("a\r\nb\r\nc\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n") + value);
        TBeamgetSettings s;
        ASSERT_TRUE(ReadBeamgetIni(file, s));
        EXPECT_EQ(s.Interval, expected) << value;
    }
    TBeamgetSettings d = DefaultBeamgetSettings("/prog/");
    EXPECT_FALSE(ReadBeamgetIni((dir / "none.ini").string(), d));
    kx::test::WriteFile(file, "no line break");
    // A file without a line break is refused like a missing one. The checks below show that
    // neither attempt changed the defaults.
    EXPECT_FALSE(ReadBeamgetIni(file, d));
    EXPECT_EQ(d.OutputFolder, "/prog/");
    EXPECT_EQ(d.Program, "/prog/");
    EXPECT_EQ(d.OutputFile, "");
    EXPECT_EQ(d.Speed, 0);
    EXPECT_TRUE(d.AddCr && d.AddLf && d.ShowErrors && d.ViewData && d.AlwaysDialog);
    EXPECT_FALSE(d.Online);
    EXPECT_EQ(d.Interval, 2);
    // Lines over their limits are cut to them.
    kx::test::WriteFile(file, std::string(300, 'f') + "\r\n" + std::string(80, 'n') + "\r\n" + std::string(300, 'p') +
                                  "\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n1\r\n0\r\n5");
    ASSERT_TRUE(ReadBeamgetIni(file, d));
    // The limits differ by field: of 300 characters the folder keeps 254 and the program 255,
    // while the file name keeps 61 of 80.
    EXPECT_EQ(d.OutputFolder.size(), 254u);
    EXPECT_EQ(d.OutputFile.size(), 61u);
    EXPECT_EQ(d.Program.size(), 255u);
    EXPECT_EQ(d.Interval, 5);
}

TEST(BeamgetCommandLine, FixedPlaces) {
    TBeamgetSettings s = DefaultBeamgetSettings("/prog/");
    // Set beforehand to show that the 0 in the tenth place turns it off again.
    s.Online = true;
    // The places are file, port, speed, mode, CR, LF, show errors, view data, always dialog,
    // online and interval. The first is split after its last slash into folder and file name.
    ApplyBeamgetCommandLine("/data/INV.TXT,2,5,2,1,0,0,0,0,0,10", s);
    EXPECT_EQ(s.OutputFolder, "/data/");
    EXPECT_EQ(s.OutputFile, "INV.TXT");
    EXPECT_EQ(PortName(s.Port), "COM2");
    EXPECT_EQ(SpeedBaud(s.Speed), 9600);
    EXPECT_EQ(s.Mode, 1);
    EXPECT_EQ(EffectiveFileMode(s), TFileMode::Append);
    EXPECT_TRUE(s.AddCr);
    EXPECT_FALSE(s.AddLf || s.ShowErrors || s.ViewData || s.AlwaysDialog || s.Online);
    EXPECT_EQ(s.Interval, 10);
    EXPECT_FALSE(ShowsSettingsDialog(s, true));
    EXPECT_EQ(ConfiguredFile(s), "/data/INV.TXT");

    TBeamgetSettings kept = DefaultBeamgetSettings("/prog/");
    ApplyBeamgetCommandLine("OUT.TXT", kept);  // no folder: the settings file's stands
    EXPECT_EQ(kept.OutputFolder, "/prog/");
    EXPECT_EQ(kept.OutputFile, "OUT.TXT");
    EXPECT_EQ(kept.Speed, 0);

    TBeamgetSettings bad = DefaultBeamgetSettings("/prog/");
    // Port 0 lies below the first one, speed 9 and mode 7 lie past their lists, x is no switch and
    // interval 0 is too small. Each gets its default without spoiling the other places.
    ApplyBeamgetCommandLine("/d/X.TXT,0,9,7,x,1,1,1,1,0,0", bad);
    EXPECT_EQ(bad.Port, 0);  // out of range: the defaults of the command line
    EXPECT_EQ(bad.Speed, 0);
    EXPECT_EQ(bad.Mode, 0);
    EXPECT_TRUE(bad.AddCr);
    EXPECT_EQ(bad.Interval, 2);
    ApplyBeamgetCommandLine("/d/X.TXT,1,1,1,1,1,1,1,1,0,12000", bad);
    EXPECT_EQ(bad.Interval, 9999);
}

TEST(BeamgetCommandLine, WhenTheDialogAppears) {
    TBeamgetSettings s = DefaultBeamgetSettings("/prog/");
    // The second argument tells whether a command line was given; without one the default settings
    // show the dialog.
    EXPECT_TRUE(ShowsSettingsDialog(s, false));
    ApplyBeamgetCommandLine("/d/,1,1,1,1,1,1,1,1,0,2", s);  // empty file name, dialog switch 1
    EXPECT_TRUE(ShowsSettingsDialog(s, true));
    // The dialog switch is still 1, yet online suppresses the dialog. Mode 1 is index 0, which
    // online means an automatic name, so the empty file name does no harm.
    ApplyBeamgetCommandLine("/d/,1,1,1,1,1,1,1,1,1,2", s);  // online, mode 1: automatic name
    EXPECT_FALSE(ShowsSettingsDialog(s, true));
    EXPECT_EQ(EffectiveFileMode(s), TFileMode::AutoName);
}

}  // namespace
