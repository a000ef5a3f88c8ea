// kxplanner layout [--slot MIN] NAME=HH:MM-HH:MM...
// kxplanner requests HH:MM-HH:MM...
// kxplanner print day|week|month|year|timeline YYYY-MM-DD OUT.pdf
// Lays out items of one day from midnight and prints per item, in input
// order, "NAME first=F last=L lane=N span=S lanes=C"; or sends the ranges
// through a source and prints "ask HH:MM-HH:MM" for each piece the source
// asks for, then "recorded" and the ranges it keeps. Errors: "error: " and
// the text, exit 1. Or prints a view of that date with a few items (C
// locale, A4 at 300 dpi) to a PDF file, a page after page, and prints
// "pages=N".
#include <QApplication>
#include <QtGlobal>
#include <QLocale>
#include <QPageSize>
#include <QPainter>
#include <QPdfWriter>

#include <cmath>
#include <cstdio>
#include <exception>
#include <memory>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/ui/planners/month/sp_month_planner.h"
#include "common/ui/planners/sp_day_planner.h"
#include "common/ui/planners/sp_display_items.h"
#include "common/ui/planners/sp_source.h"
#include "common/ui/planners/timeline/sp_timeline_planner.h"
#include "common/ui/planners/year/sp_year_planner.h"

namespace {

using kx::TDateTime;

// Returns 2, so a caller can tell a wrong command line from a failed run, which ends with 1.
int Usage() {
    std::fprintf(stderr,
                 "usage: kxplanner layout [--slot MIN] NAME=HH:MM-HH:MM...\n"
                 "       kxplanner requests HH:MM-HH:MM...\n"
                 "       kxplanner print day|week|month|year|timeline YYYY-MM-DD OUT.pdf\n");
    return 2;
}

// The extra %c catches anything after the minutes: "8:30x" fills three fields instead of two and
// is refused. 24:00 is allowed as the end of a day and gives 1.0, while 24:01 is not. The result
// is a fraction of a day, so 6:00 is 360 / 1440 = 0.25.
TDateTime ReadClock(const std::string& text) {
    int h = 0, m = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%d:%d%c", &h, &m, &tail) != 2 || h < 0 || m < 0 || m > 59 || h * 60 + m > 1440)
        throw std::runtime_error("Not a time HH:MM: " + text);
    return (h * 60 + m) / 1440.0;
}

std::string Clock(TDateTime value) {
    // Rounding undoes the small error of the day fraction, which a plain cast could turn into a
    // minute less. The remainder keeps the value under 10000 minutes, at most 166:39, so the text
    // fits the buffer; 24:00 still prints as 24:00.
    const int minutes = static_cast<int>(std::lround(value * 1440)) % 10000;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", minutes / 60, minutes % 60);
    return buf;
}

// Splits at the first dash; a second one ends up in the end time and is refused there. Start and
// end may be equal.
void ReadRange(const std::string& text, TDateTime& start, TDateTime& end) {
    const size_t dash = text.find('-');
    if (dash == std::string::npos) throw std::runtime_error("Not a range HH:MM-HH:MM: " + text);
    start = ReadClock(text.substr(0, dash));
    end = ReadClock(text.substr(dash + 1));
    if (end < start) throw std::runtime_error("The range ends before it starts: " + text);
}

int Layout(const std::vector<std::string>& args) {
    int slot = 30;
    // Declared before the list so that it is destroyed after it: the list refers to items that the
    // source hands out.
    kx::TSPCustomSource source;
    kx::TSPDisplayItems list;
    std::vector<kx::TSPPlanItem*> items;
    // Holds the layout back until the items and the slot length are known. That lets --slot stand
    // anywhere among the arguments; it applies to all items, and the last one given counts.
    list.BeginUpdate();
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--slot") {
            if (i + 1 == args.size()) throw std::runtime_error("--slot needs the minutes");
            // Text that does not start with a number makes stoi throw, which main reports like the
            // other errors.
            slot = std::stoi(args[++i]);
            if (slot <= 0) throw std::runtime_error("The slot must be at least one minute");
            continue;
        }
        // A name is required, so an argument that begins with the equals sign is refused too.
        const size_t eq = args[i].find('=');
        if (eq == std::string::npos || eq == 0) throw std::runtime_error("Not an item NAME=HH:MM-HH:MM: " + args[i]);
        TDateTime start = 0, end = 0;
        ReadRange(args[i].substr(eq + 1), start, end);
        items.push_back(source.AddItem("", args[i].substr(0, eq), start, end));
        list.Add(items.back());
    }
    if (items.empty()) throw std::runtime_error("No items given");
    list.SetSlotLength(slot / 1440.0);
    list.EndUpdate();
    // Walks the own vector rather than the list, which keeps the output in input order however the
    // list arranges its items.
    for (kx::TSPPlanItem* item : items) {
        const kx::TSPDisplayItem* d = list.Find(item);
        std::printf("%s first=%d last=%d lane=%d span=%d lanes=%d\n", item->Text().c_str(), d->FirstSlot, d->LastSlot,
                    d->Lane, d->SpanEnd, d->LaneCount);
    }
    return 0;
}

int Requests(const std::vector<std::string>& args) {
    if (args.empty()) throw std::runtime_error("No ranges given");
    kx::TSPCustomSource source;
    // Prints while the requests are being handled, so the "ask" lines come out before the
    // "recorded" line.
    source.OnRequestItems = [](kx::TSPCustomSource&, TDateTime s, TDateTime e) {
        std::printf("ask %s-%s\n", Clock(s).c_str(), Clock(e).c_str());
    };
    for (const std::string& a : args) {
        TDateTime start = 0, end = 0;
        ReadRange(a, start, end);
        // Each range gets its own update block, so it is settled against what the earlier ones
        // recorded before the next is sent.
        source.BeginUpdate();
        source.RequestItems(start, end);
        source.EndUpdate();
    }
    std::string line = "recorded";
    for (const kx::TSPRequest& r : source.Requests()) line += " " + Clock(r.StartTime) + "-" + Clock(r.EndTime);
    std::printf("%s\n", line.c_str());
    return 0;
}

// Uses the same trailing %c check as ReadClock. Three numbers are not enough: TryEncodeDate must
// also accept them as a day of the calendar.
TDateTime ReadDate(const std::string& text) {
    int y = 0, m = 0, d = 0;
    char tail = 0;
    TDateTime value = 0;
    if (std::sscanf(text.c_str(), "%d-%d-%d%c", &y, &m, &d, &tail) != 3 || !kx::TryEncodeDate(y, m, d, value))
        throw std::runtime_error("Not a date YYYY-MM-DD: " + text);
    return value;
}

// A meeting, a lunch and a call on the day, a holiday on it and a trip over
// the next three days.
void FillSource(kx::TSPCustomSource& source, TDateTime day) {
    source.BeginUpdate();
    source.AddItem("", "Meeting", day + 9 / 24.0, day + 10.5 / 24.0, false, false, 0x80FFFF, 0);
    source.AddItem("", "Lunch", day + 12 / 24.0, day + 13 / 24.0, false, false, kx::clNone, 2);
    // Starts at 12:30, inside the lunch that lasts until 13:00, so the printed view has two items
    // to fit into the same time.
    source.AddItem("", "Call", day + 12.5 / 24.0, day + 13.5 / 24.0, false, false, 0xFFC080, 3);
    source.AddItem("", "Holiday", day, day + 1, true);
    // The end is exclusive: day + 4 is the midnight that closes the third day of the trip.
    source.AddItem("", "Trip", day + 1, day + 4, true, false, 0xC0FFC0);
    source.EndUpdate();
}

// Builds the view and sets what is special to its kind; Print then works with the base class
// alone. A name that is not known throws and so ends with exit code 1.
std::unique_ptr<kx::TSPBasePlanner> MakeView(const std::string& view, TDateTime day) {
    if (view == "day" || view == "week") {
        auto p = std::make_unique<kx::TSPDayPlanner>();
        p->SetDate(day);
        p->SetViewMode(view == "day" ? kx::vmOneDay : kx::vmWeek);
        // Two lines a row: the day spreads over pages.
        p->PrintLinesPerRow = 2;
        return p;
    }
    if (view == "month") {
        auto p = std::make_unique<kx::TSPMonthPlanner>();
        p->ShowDate(day);
        return p;
    }
    if (view == "year") {
        auto p = std::make_unique<kx::TSPYearPlanner>();
        // The year view takes the year alone; month and day of the date are dropped.
        p->SetYear(kx::DecodeDateTime(day).year);
        return p;
    }
    if (view == "timeline") {
        auto p = std::make_unique<kx::TSPTimelinePlanner>();
        p->SetStartTime(day + 8 / 24.0);
        return p;
    }
    throw std::runtime_error("Unknown view: " + view);
}

int Print(const std::vector<std::string>& args) {
    if (args.size() != 3) throw std::runtime_error("print needs a view, a date and the PDF file");
    const TDateTime day = ReadDate(args[1]);
    // Set before the view exists, so that names of days and months do not depend on the machine.
    QLocale::setDefault(QLocale::c());
    // Must outlive the planner, which is given its address; locals are destroyed in reverse order,
    // so it stays declared first.
    kx::TSPCustomSource source;
    std::unique_ptr<kx::TSPBasePlanner> planner = MakeView(args[0], day);
    planner->resize(800, 600);
    planner->PrintFont = QFont("DejaVu Sans", 10);
    FillSource(source, day);
    planner->SetSource(&source);
    QPdfWriter pdf(QString::fromStdString(args[2]));
    pdf.setPageSize(QPageSize(QPageSize::A4));
    // Page size and resolution come before the painter starts and before the page rectangle is
    // taken, as the width and height in pixels depend on both.
    pdf.setResolution(300);
    QPainter painter;
    // Starting the painter opens the file, so a path that cannot be written shows up here.
    if (!painter.begin(&pdf)) throw std::runtime_error("Cannot write " + args[2]);
    const QRect page(0, 0, pdf.width(), pdf.height());
    const int pages = planner->PageCount(&painter, page);
    for (int i = 1; i <= pages; ++i) {
        // The writer already stands on its first page; a new one before page 1 would leave a blank
        // sheet. Pages count from 1.
        if (i > 1) pdf.newPage();
        planner->Print(&painter, page, 0xFFFFFF, 0xE0E0E0, 0, 0x808080, i, false, false);
    }
    painter.end();
    std::printf("pages=%d\n", pages);
    return 0;
}

}  // namespace

int main(int argc, char** argv) {
    std::vector<std::string> args(argv + 1, argv + argc);
    if (args.empty()) return Usage();
    const std::string mode = args.front();
    args.erase(args.begin());
    try {
        if (mode == "layout") return Layout(args);
        if (mode == "requests") return Requests(args);
        if (mode != "print") return Usage();
        // Has to happen before QApplication is constructed, which picks the platform then. A value
        // already set by the user is kept.
        if (!qEnvironmentVariableIsSet("QT_QPA_PLATFORM")) qputenv("QT_QPA_PLATFORM", "offscreen");
        // Only our own words on stderr: Qt's notes of the platform are not
        // the user's business here.
        qInstallMessageHandler([](QtMsgType type, const QMessageLogContext&, const QString& text) {
            if (type == QtCriticalMsg || type == QtFatalMsg) std::fprintf(stderr, "%s\n", qPrintable(text));
        });
        // Only printing builds widgets and needs the application object; layout and requests
        // return before it.
        QApplication app(argc, argv);
        return Print(args);
    } catch (const std::exception& e) {
        // Pushes out lines already printed, such as "ask" lines, so that they come before the
        // error when both streams go to one place.
        std::fflush(stdout);
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
}
