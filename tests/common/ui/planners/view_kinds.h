/*
 * Lets one test body run over the different planner views through a table of named factories.
 * Views holds the table, and its entries call Made, which applies the view's own set-up before the
 * size and print font they share. AddItems fills a source separately; a test attaches it to the
 * planner itself.
 */
#pragma once
// Every planner view kind, each showing Monday 11 March 2024 at 800 by 600
// with a 10 point print font, and a few items for them.
#include <functional>
#include <memory>
#include <vector>

#include "common/ui/planners/month/sp_month_planner.h"
#include "common/ui/planners/sp_day_planner.h"
#include "common/ui/planners/timeline/sp_timeline_planner.h"
#include "common/ui/planners/year/sp_year_planner.h"
#include "day_fixture.h"

namespace kx::test {

// The name tells the views apart, for instance in failure messages. Every call of make builds a
// new planner that the caller owns.
struct TView {
    const char* name;
    std::function<std::unique_ptr<TSPBasePlanner>()> make;
};

template <class TPlanner>
inline std::unique_ptr<TSPBasePlanner> Made(const std::function<void(TPlanner&)>& setUp) {
    // The set-up runs first, so the shared size and print font win over anything it sets.
    auto planner = std::make_unique<TPlanner>();
    setUp(*planner);
    planner->resize(800, 600);
    planner->PrintFont = QFont("DejaVu Sans", 10);
    return planner;
}

inline std::vector<TView> Views() {
    return {
        {"day", [] { return Made<TSPDayPlanner>([](auto& p) { p.SetDate(Monday()); p.PrintLinesPerRow = 2; }); }},
        {"week", [] { return Made<TSPDayPlanner>([](auto& p) { p.SetDate(Monday()); p.SetViewMode(vmWeek); }); }},
        {"month", [] { return Made<TSPMonthPlanner>([](auto& p) { p.ShowDate(Monday()); }); }},
        {"year", [] { return Made<TSPYearPlanner>([](auto& p) { p.SetYear(2024); }); }},
        {"timeline", [] { return Made<TSPTimelinePlanner>([](auto& p) { p.SetStartTime(Monday() + At(8)); }); }},
    };
}

inline void AddItems(TSPCustomSource& source) {
    source.BeginUpdate();
    source.AddItem("", "Meeting", Monday() + At(9), Monday() + At(10, 30), false, false, 0x80FFFF, 0);
    source.AddItem("", "Lunch", Monday() + At(12), Monday() + At(13));
    // Midnight to the next midnight is one whole day, marked all-day unlike the two timed items.
    source.AddItem("", "Holiday", Monday(), Monday() + 1, true);
    source.EndUpdate();
}

}  // namespace kx::test
