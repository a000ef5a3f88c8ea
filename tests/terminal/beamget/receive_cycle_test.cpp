#include "terminal/beamget/receive_cycle.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "support/temp_dir.h"

namespace {

using namespace kx::beamget;

std::tm Dec14At1537() {
    std::tm t{};
    t.tm_year = 103;
    t.tm_mon = 11;
    t.tm_mday = 14;
    t.tm_hour = 15;
    t.tm_min = 37;
    return t;
}

TEST(BeamgetRecords, Checksums) {
    EXPECT_EQ(RecordChecksum(std::string("\x00" "AB", 3)), std::string("\x83\x00", 2));
    EXPECT_EQ(RecordChecksum("\x01\x0C"), std::string("\x0E\x00", 2));  // 0x0D is sent as 0x0E
    EXPECT_EQ(RecordChecksum(std::string(300, '\xff')), std::string("\xd4\x2a", 2));
}

TEST(BeamgetNaming, AutomaticNamesAndTheirEnd) {
    kx::test::TempDir dir;
    TBeamgetSettings s = DefaultBeamgetSettings(dir.str() + "/");
    s.Mode = 3;
    std::vector<std::string> errors;
    TReaderEvents events;
    events.Error = [&](const std::string& text, bool) { errors.push_back(text); };
    std::tm when = Dec14At1537();
    EXPECT_EQ(AutoFileName(when), "3C141537.TXT");
    std::tm may{};
    may.tm_year = 110;
    may.tm_mon = 4;
    may.tm_mday = 2;
    may.tm_hour = 8;
    may.tm_min = 5;
    EXPECT_EQ(AutoFileName(may), "0502080" "5.TXT");

    std::vector<std::string> names;
    for (int i = 0; i < 4; ++i) {
        TOutputFile f = OpenOutputFile(s, when, events);
        ASSERT_TRUE(f.File);
        std::fclose(f.File);
        names.push_back(std::filesystem::path(f.Path).filename().string());
    }
    EXPECT_EQ(names, (std::vector<std::string>{"3C141537.TXT", "3C141538.TXT", "3C141539.TXT", "3C14153A.TXT"}));
    for (char c = 'B'; c <= 'Z'; ++c) kx::test::WriteFile(dir / AutoFileName(when, c), "");
    TOutputFile past = OpenOutputFile(s, when, events);
    EXPECT_FALSE(past.File);
    EXPECT_FALSE(past.Opened);
    EXPECT_EQ(errors, (std::vector<std::string>{"Otevření/vytvoření souboru se nezdařilo!"}));
}

TEST(BeamgetNaming, NewNameAndOverwrite) {
    kx::test::TempDir dir;
    TBeamgetSettings s = DefaultBeamgetSettings(dir.str());
    s.OutputFile = "INV.TXT";
    kx::test::WriteFile(dir / "INV.TXT", "old");
    std::vector<std::string> errors;
    TReaderEvents events;
    events.Error = [&](const std::string& text, bool) { errors.push_back(text); };
    s.Mode = 2;
    EXPECT_FALSE(OpenOutputFile(s, Dec14At1537(), events).File);
    EXPECT_EQ(errors.back(), "Otevření souboru se nezdařilo!\n\nSoubor již existuje!");
    s.ShowErrors = false;
    EXPECT_FALSE(OpenOutputFile(s, Dec14At1537(), events).File);
    EXPECT_EQ(errors.size(), 1u);  // no message without show errors
    s.Mode = 0;
    TOutputFile f = OpenOutputFile(s, Dec14At1537(), events);
    ASSERT_TRUE(f.File);
    std::fclose(f.File);
    EXPECT_EQ(kx::test::ReadFile(dir / "INV.TXT"), "");
}

}  // namespace
