// The working page's bar (segments, the moving lit run, the counter) and
// the window's files: the INI with its defaults, the log every window
// appends to, and the temporary log of the log view.
#include <gtest/gtest.h>

#include <QImage>

#include "plugins/mailvault/ui/mailvault_window_files.h"
#include "plugins/mailvault/ui/mailvault_working_bar.h"
#include "support/folder_roots.h"

namespace mailvault {
namespace {

// Tests the bar's arithmetic as plain functions first, then the widget that paints with it, and
// last the helpers for the INI and log files. A position moves by one per tick, and the lit
// segments follow from the position and the segment count. The file tests create private folder
// roots before asking for a file name, so reads and writes stay inside the test's folders.
TEST(MailvaultWorkingPage, BarGeometryAndWrapping) {
    const struct {
        int w, h, segmentWidth, step, segments, positions;
    } cases[] = {
        {120, 18, 12, 13, 9, 10},
        {200, 18, 12, 13, 16, 17},
        {120, 30, 20, 21, 6, 6},
    };
    // In these rows the segment width is two thirds of the height and the step is one pixel more:
    // 18 gives 12 and 13, 30 gives 20 and 21. Positions is not simply Segments + 1, as the last
    // row has 6 of both.
    for (const auto& c : cases) {
        SCOPED_TRACE(std::to_string(c.w) + "x" + std::to_string(c.h));
        const TBarGeometry g = BarGeometry(c.w, c.h);
        EXPECT_EQ(g.SegmentWidth, c.segmentWidth);
        EXPECT_EQ(g.Step, c.step);
        EXPECT_EQ(g.Segments, c.segments);
        EXPECT_EQ(g.Positions, c.positions);
    }
    // 120 x 18: the position runs 0..9 and wraps on the tick after 9.
    int position = 0;
    std::vector<int> seen;
    for (int i = 0; i < 11; ++i) seen.push_back(position = NextBarPosition(position, 120, 18));
    EXPECT_EQ(seen, (std::vector<int>{1, 2, 3, 4, 5, 6, 7, 8, 9, 0, 1}));
}

TEST(MailvaultWorkingPage, FiveNeighboursAreLitAndTheRunWrapsRound) {
    const struct {
        int position;
        const char* lit;  // of 9 segments
    } cases[] = {{0, "111110000"}, {3, "000111110"}, {6, "110000111"}, {9, "111110000"}};
    // With 9 segments, position 6 lights 6, 7 and 8, then 0 and 1. Position 9 wraps to the same
    // picture as position 0, so the run looks unchanged for one tick when the position returns to
    // 0.
    for (const auto& c : cases) {
        std::string lit;
        for (int i = 0; i < 9; ++i) lit += SegmentLit(i, 9, c.position) ? '1' : '0';
        EXPECT_EQ(lit, c.lit) << c.position;
    }
}

TEST(MailvaultWorkingPage, CounterAndPaintedSegments) {
    // A total of 0 means that no count is known, so the bar shows no text instead of 0 / 0.
    EXPECT_EQ(BarCounterText(0, 0), QString());
    EXPECT_EQ(BarCounterText(2, 5), QStringLiteral("2 / 5"));
    TWorkingBar bar;
    bar.resize(120, 18);
    bar.Position = 0;
    QImage image(120, 18, QImage::Format_ARGB32);
    bar.render(&image);
    // Segment 0 (x 2..13) is lit green, segment 6 (x 80..91) is not.
    const QColor lit = image.pixelColor(7, 9), unlit = image.pixelColor(85, 9);
    // Segment i starts at x = 2 + 13 * i, so both samples lie well inside their segments. The
    // margin of 40 tests for a clear green without fixing an exact shade.
    EXPECT_GT(lit.green(), lit.red() + 40);
    EXPECT_NE(lit, unlit);
    bar.Tick();
    EXPECT_EQ(bar.Position, 1);
}

TEST(MailvaultWorkingPage, WindowIniDefaultsAndRoundTrip) {
    kx::test::TestFolderRoots roots;
    const std::string ini = MailvaultIniFileName();
    EXPECT_NE(ini.find("PlugIns/MAILVAULT.ini"), std::string::npos);
    // Nothing has been written yet, so this read yields the defaults.
    TMailvaultWindowState state = ReadWindowState(ini);
    EXPECT_EQ(state.Width, 530);
    EXPECT_EQ(state.Height, 580);
    EXPECT_EQ(state.WindowState, 0);
    EXPECT_EQ(state.Filters, (std::array<bool, 6>{false, false, true, true, false, false}));
    state.Width = 700;
    state.WindowState = 2;
    state.Filters[0] = true;
    WriteWindowState(ini, state);
    const TMailvaultWindowState back = ReadWindowState(ini);
    EXPECT_EQ(back.Width, 700);
    EXPECT_EQ(back.WindowState, 2);
    EXPECT_TRUE(back.Filters[0]);
}

TEST(MailvaultWorkingPage, LogsAppendInOrderInTheUsersLogsFolder) {
    kx::test::TestFolderRoots roots;
    const std::string log = MailvaultLogFileName();
    EXPECT_NE(log.find("Logs/MAILVAULT.log"), std::string::npos);
    EXPECT_NE(MailvaultTempLogFileName().find("Logs/MailvaultTemp.log"), std::string::npos);
    // A log that does not exist yet reads as an empty list.
    EXPECT_TRUE(ReadLogLines(log).empty());
    AppendLogLines(log, {"první okno", "konec"});
    AppendLogLines(log, {"druhé okno"});
    EXPECT_EQ(ReadLogLines(log), (std::vector<std::string>{"první okno", "konec", "druhé okno"}));
}

}  // namespace
}  // namespace mailvault
