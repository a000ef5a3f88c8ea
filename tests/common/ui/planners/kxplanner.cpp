// kxplanner layout [--slot MIN] NAME=HH:MM-HH:MM...
// kxplanner requests HH:MM-HH:MM...
// Lays out items of one day from midnight and prints per item, in input
// order, "NAME first=F last=L lane=N span=S lanes=C"; or sends the ranges
// through a source and prints "ask HH:MM-HH:MM" for each piece the source
// asks for, then "recorded" and the ranges it keeps. Errors: "error: " and
// the text, exit 1.
#include <cmath>
#include <cstdio>
#include <exception>
#include <stdexcept>
#include <string>
#include <vector>

#include "common/ui/planners/sp_display_items.h"
#include "common/ui/planners/sp_source.h"

namespace {

using kx::TDateTime;

int Usage() {
    std::fprintf(stderr,
                 "usage: kxplanner layout [--slot MIN] NAME=HH:MM-HH:MM...\n"
                 "       kxplanner requests HH:MM-HH:MM...\n");
    return 2;
}

TDateTime ReadClock(const std::string& text) {
    int h = 0, m = 0;
    char tail = 0;
    if (std::sscanf(text.c_str(), "%d:%d%c", &h, &m, &tail) != 2 || h < 0 || m < 0 || m > 59 || h * 60 + m > 1440)
        throw std::runtime_error("Not a time HH:MM: " + text);
    return (h * 60 + m) / 1440.0;
}

std::string Clock(TDateTime value) {
    const int minutes = static_cast<int>(std::lround(value * 1440)) % 10000;
    char buf[16];
    std::snprintf(buf, sizeof buf, "%02d:%02d", minutes / 60, minutes % 60);
    return buf;
}

void ReadRange(const std::string& text, TDateTime& start, TDateTime& end) {
    const size_t dash = text.find('-');
    if (dash == std::string::npos) throw std::runtime_error("Not a range HH:MM-HH:MM: " + text);
    start = ReadClock(text.substr(0, dash));
    end = ReadClock(text.substr(dash + 1));
    if (end < start) throw std::runtime_error("The range ends before it starts: " + text);
}

int Layout(const std::vector<std::string>& args) {
    int slot = 30;
    kx::TSPCustomSource source;
    kx::TSPDisplayItems list;
    std::vector<kx::TSPPlanItem*> items;
    list.BeginUpdate();
    for (size_t i = 0; i < args.size(); ++i) {
        if (args[i] == "--slot") {
            if (i + 1 == args.size()) throw std::runtime_error("--slot needs the minutes");
            slot = std::stoi(args[++i]);
            if (slot <= 0) throw std::runtime_error("The slot must be at least one minute");
            continue;
        }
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
    source.OnRequestItems = [](kx::TSPCustomSource&, TDateTime s, TDateTime e) {
        std::printf("ask %s-%s\n", Clock(s).c_str(), Clock(e).c_str());
    };
    for (const std::string& a : args) {
        TDateTime start = 0, end = 0;
        ReadRange(a, start, end);
        source.BeginUpdate();
        source.RequestItems(start, end);
        source.EndUpdate();
    }
    std::string line = "recorded";
    for (const kx::TSPRequest& r : source.Requests()) line += " " + Clock(r.StartTime) + "-" + Clock(r.EndTime);
    std::printf("%s\n", line.c_str());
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
        return Usage();
    } catch (const std::exception& e) {
        std::fflush(stdout);
        std::fprintf(stderr, "error: %s\n", e.what());
        return 1;
    }
}
