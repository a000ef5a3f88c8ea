// kxplanner run as a user runs it, over the lane and request tables.
#include <gtest/gtest.h>

#include <algorithm>

#include <QProcess>
#include <QStringList>
#include <QTemporaryDir>

#include <string>

#include "view_printing.h"

namespace kx {
namespace {

// What one run of the program leaves behind: RunKxPlanner fills it and the tests compare it with
// their tables. The -1 matches neither 0, expected of accepted input, nor 1, expected of refused
// input.
struct TRun {
    int exitCode = -1;
    std::string out, err;
};

// The arguments go to the program as a list and no shell splits them, so each table entry arrives
// as one argument.
TRun RunKxPlanner(const QStringList& args) {
    QProcess process;
    process.start(KX_KXPLANNER, args);
    // Waits up to 30 seconds, so that the streams and the exit code below are read after the
    // program has ended.
    process.waitForFinished(30000);
    TRun run;
    // An exit code means something only after a normal exit, so a crash is turned into -1.
    run.exitCode = process.exitStatus() == QProcess::NormalExit ? process.exitCode() : -1;
    run.out = process.readAllStandardOutput().toStdString();
    run.err = process.readAllStandardError().toStdString();
    return run;
}

TEST(PlannerLayout, KxPlannerPrintsLanesInInputOrder) {
    // Slots are 30 minutes unless --slot is given, and the end is exclusive: A from 09:00 to 11:00
    // covers slots 18 to 21. The printed span is the lane where the item stops, not its width: D
    // runs from lane 0 up to 2, because B and C are over by 10:00 and A keeps lane 2. Items that
    // only touch, as x and y do, get no lanes, and the empty range z still takes one slot.
    struct TCase {
        QStringList args;
        std::string out;
    } cases[] = {
        {{"layout", "A=09:00-11:00", "B=09:00-09:30", "C=09:00-09:30", "D=10:00-10:30"},
         "A first=18 last=21 lane=2 span=3 lanes=3\n"
         "B first=18 last=18 lane=1 span=2 lanes=3\n"
         "C first=18 last=18 lane=0 span=1 lanes=3\n"
         "D first=20 last=20 lane=0 span=2 lanes=3\n"},
        {{"layout", "x=09:00-10:00", "y=10:00-11:00"},
         "x first=18 last=19 lane=0 span=0 lanes=0\ny first=20 last=21 lane=0 span=0 lanes=0\n"},
        {{"layout", "--slot", "60", "z=10:00-10:00"}, "z first=10 last=10 lane=0 span=0 lanes=0\n"},
    };
    for (const TCase& c : cases) {
        const TRun run = RunKxPlanner(c.args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, c.out) << c.args.join(' ').toStdString();
    }
}

TEST(PlannerSource, KxPlannerAsksEachPieceOnce) {
    // The second row asks just for what is missing around 10:00-12:00, and its pieces stay
    // recorded in the order they were asked. In the first row the touching ranges join into one. A
    // range inside a recorded one asks for nothing.
    struct TCase {
        QStringList args;
        std::string out;
    } cases[] = {
        {{"requests", "10:00-12:00", "12:00-14:00"}, "ask 10:00-12:00\nask 12:00-14:00\nrecorded 10:00-14:00\n"},
        {{"requests", "10:00-12:00", "08:00-14:00"},
         "ask 10:00-12:00\nask 08:00-10:00\nask 12:00-14:00\nrecorded 10:00-12:00 08:00-10:00 12:00-14:00\n"},
        {{"requests", "08:00-18:00", "09:00-10:00"}, "ask 08:00-18:00\nrecorded 08:00-18:00\n"},
    };
    for (const TCase& c : cases) {
        const TRun run = RunKxPlanner(c.args);
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, c.out) << c.args.join(' ').toStdString();
    }
}

TEST(PlannerSource, KxPlannerRefusesBadInput) {
    // The messages are compared whole, with the line end, so the program may write nothing else to
    // stderr. The values lie just outside what is valid: 75 minutes, a slot of 0, 30 February in a
    // leap year.
    struct TCase {
        QStringList args;
        std::string err;
    } cases[] = {
        {{"requests", "10:00"}, "error: Not a range HH:MM-HH:MM: 10:00\n"},
        {{"requests", "12:00-10:00"}, "error: The range ends before it starts: 12:00-10:00\n"},
        {{"layout", "A=9:75-10:00"}, "error: Not a time HH:MM: 9:75\n"},
        {{"layout", "--slot", "0", "A=09:00-10:00"}, "error: The slot must be at least one minute\n"},
        {{"print", "agenda", "2024-03-11", "x.pdf"}, "error: Unknown view: agenda\n"},
        {{"print", "day", "2024-02-30", "x.pdf"}, "error: Not a date YYYY-MM-DD: 2024-02-30\n"},
        {{"print", "day", "2024-03-11"}, "error: print needs a view, a date and the PDF file\n"},
        {{"print", "day", "2024-03-11", "/nonexistent/dir/x.pdf"}, "error: Cannot write /nonexistent/dir/x.pdf\n"},
    };
    for (const TCase& c : cases) {
        const TRun run = RunKxPlanner(c.args);
        EXPECT_EQ(run.exitCode, 1);
        EXPECT_EQ(run.err, c.err);
    }
}

TEST(PlannerPrint, KxPlannerPrintsEveryViewToPdf) {
    // Declared outside the loop because it deletes its directory, with the PDFs in it, when it
    // goes out of scope.
    QTemporaryDir dir;
    struct TCase {
        const char* view;
        int pages;
    } cases[] = {{"day", 2}, {"week", 2}, {"month", 1}, {"year", 1}, {"timeline", 1}};
    for (const TCase& c : cases) {
        const QString file = dir.filePath(QString(c.view) + ".pdf");
        const TRun run = RunKxPlanner({"print", c.view, "2024-03-11", file});
        EXPECT_EQ(run.exitCode, 0) << run.err;
        EXPECT_EQ(run.out, "pages=" + std::to_string(c.pages) + "\n") << c.view;
        // The page count is checked twice, once as the program reports it and once as read from
        // the file, so a wrong report can't hide behind a right file.
        EXPECT_EQ(test::PdfPages(file), c.pages) << c.view;
        const std::string text = test::PdfText(file);
        // The C locale names the month in English.
        EXPECT_NE(text.find("March"), std::string::npos) << c.view << ": " << text;
        EXPECT_NE(text.find("Meeting"), std::string::npos) << c.view;
    }
}

// The last day a date holds: each view shows its range that holds that
// day, up to the day, and prints it.
TEST(PlannerPrint, KxPlannerPrintsTheLastDayADateHolds) {
    QTemporaryDir dir;
    // 31 December 9999 is a Friday, so the week is cut to five days, from Monday the 27th to the
    // 31st.
    struct TCase {
        const char* view;
        const char* shown;
    } cases[] = {{"day", "31. December"},
                 {"week", "27. - 31. December 9999"},
                 {"month", "December"},
                 {"year", "December"},
                 {"timeline", "31 December 9999"}};
    for (const TCase& c : cases) {
        const QString file = dir.filePath(QString(c.view) + ".pdf");
        const TRun run = RunKxPlanner({"print", c.view, "9999-12-31", file});
        EXPECT_EQ(run.exitCode, 0) << c.view << ": " << run.err;
        std::string text = test::PdfText(file);
        // The text read from the PDF may break a caption over lines, so line ends become spaces
        // before the search.
        std::replace(text.begin(), text.end(), '\n', ' ');
        EXPECT_NE(text.find(c.shown), std::string::npos) << c.view << ": " << text;
    }
}

}  // namespace
}  // namespace kx
