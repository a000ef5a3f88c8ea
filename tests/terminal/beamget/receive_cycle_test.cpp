/*
 * Checks record checksums, the names of output files and whole receive cycles, with a fixed time
 * in place of the clock. An automatic name depends on that time and on the files already in the
 * folder, so the tests leave files behind to push the next name on. In the cycle test a second
 * thread plays the terminal while ReceiveOnce runs, and it is joined before the folder is looked
 * at.
 */
#include "terminal/beamget/receive_cycle.h"

#include <gtest/gtest.h>

#include <stdlib.h>

#include <filesystem>
#include <thread>

#include "support/temp_dir.h"
#include "terminal/pty_terminal.h"

namespace {

using namespace kx::beamget;

std::tm Dec14At1537() {
    // tm counts years from 1900 and months from 0, so 103 and 11 mean December 2003.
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
    // 300 times 255 is 76500, or 0x12AD4. Only the low 16 bits are kept, 0x2AD4, and the low byte
    // goes first.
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
    // The name is built from the last digit of the year (3), the month as one character (C for
    // 12), then day, hour and minute with two digits each.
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
        // Closed but not deleted: the file has to stay so that the next call finds its name taken.
        std::fclose(f.File);
        names.push_back(std::filesystem::path(f.Path).filename().string());
    }
    // A taken name raises just the last character, and A follows 9. Nothing carries into the
    // minutes' tens, so 3C14153A is no real time.
    EXPECT_EQ(names, (std::vector<std::string>{"3C141537.TXT", "3C141538.TXT", "3C141539.TXT", "3C14153A.TXT"}));
    // With B to Z taken as well the search ends in an error. It does not go back to the lower
    // digits, although 3C141530 is free.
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
    // Mode 2 wants a new name, so the existing file is refused and its content must survive.
    EXPECT_FALSE(OpenOutputFile(s, Dec14At1537(), events).File);
    EXPECT_EQ(errors.back(), "Otevření souboru se nezdařilo!\n\nSoubor již existuje!");
    s.ShowErrors = false;
    EXPECT_FALSE(OpenOutputFile(s, Dec14At1537(), events).File);
    EXPECT_EQ(errors.size(), 1u);  // no message without show errors
    s.Mode = 0;
    TOutputFile f = OpenOutputFile(s, Dec14At1537(), events);
    ASSERT_TRUE(f.File);
    std::fclose(f.File);
    // Overwriting empties the file as soon as it is opened, before a record has arrived.
    EXPECT_EQ(kx::test::ReadFile(dir / "INV.TXT"), "");
}

// A terminal in its docking station: the adapter answers the probe, the
// terminal sends one record, then OVER (when the reader acknowledged).
void OneRecordTerminal(kx::test::PtyTerminal& terminal) {
    // An unexpected answer ends the peer quietly; the failure then shows in the result of the
    // reader's cycle.
    if (terminal.Receive(1) != "\x0f") return;
    terminal.Send("\x0f");
    terminal.Receive(3);
    if (terminal.ReceiveLine() != "READ\r") return;
    terminal.Send("ACK\r");
    terminal.Send(std::string("\x00" "AB\x83\x00\r", 6));
    if (terminal.ReceiveLine() == "ACK\r") terminal.Send("OVER\r");
}

TEST(BeamgetNaming, CyclesWithAFakeClock) {
    kx::test::TempDir dir;
    kx::test::PtyTerminal terminal;
    setenv("KX_COM4", terminal.SlavePath().c_str(), 1);
    TBeamgetSettings s = DefaultBeamgetSettings(dir.str());
    // Ports count from 0, so 3 is COM4 and matches the variable set above.
    s.Port = 3;
    s.Mode = 3;
    s.AddLf = false;
    TReaderClock clock = TReaderClock::System();
    // Just the local time is replaced; the rest of the clock stays the system's.
    clock.LocalTime = [] { return Dec14At1537(); };
    auto cycle = [&] {
        // The peer must be running before ReceiveOnce, which needs its answers while it holds the
        // test's own thread.
        std::thread peer([&] { OneRecordTerminal(terminal); });
        TReceiveCycle reader(s, clock);
        int result = reader.ReceiveOnce();
        peer.join();
        return std::make_pair(result, std::filesystem::path(reader.OutputPath()).filename().string());
    };
    for (const char* name : {"3C141537.TXT", "3C141538.TXT", "3C141539.TXT", "3C14153A.TXT"})
        EXPECT_EQ(cycle(), std::make_pair(1, std::string(name)));
    // With AddLf off the record ends in a carriage return alone.
    EXPECT_EQ(kx::test::ReadFile(dir / "3C14153A.TXT"), "AB\r");
    for (char c = 'B'; c <= 'Z'; ++c) kx::test::WriteFile(dir / AutoFileName(Dec14At1537(), c), "");
    // Counted before the failing cycle, to show afterwards that it left no new file.
    size_t files = std::distance(std::filesystem::directory_iterator(dir.path()), {});
    // This peer stops after its ACK and sends no record, since the cycle is expected to fail for
    // want of a name.
    std::thread peer([&] {
        terminal.Receive(1);
        terminal.Send("\x0f");
        terminal.Receive(3);
        terminal.ReceiveLine();
        terminal.Send("ACK\r");
    });
    TReceiveCycle reader(s, clock);
    EXPECT_EQ(reader.ReceiveOnce(), -1);  // no name is left: the cycle fails
    peer.join();
    EXPECT_EQ(size_t(std::distance(std::filesystem::directory_iterator(dir.path()), {})), files);
    unsetenv("KX_COM4");
}

}  // namespace
