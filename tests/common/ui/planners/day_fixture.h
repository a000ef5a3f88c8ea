#pragma once
// A day planner on the offscreen platform over a source of its own, with
// the tests' font, and the points of its cells and items.
#include <QApplication>
#include <QTest>

#include <memory>

#include "common/text/date_time.h"
#include "common/ui/planners/sp_day_planner.h"
#include "planner_times.h"
#include "support/qt/test_font.h"

namespace kx::test {

// Monday 11 March 2024.
inline TDateTime Monday() { return EncodeDate(2024, 3, 11); }

class TDayFixture {
public:
    explicit TDayFixture(int width = 500, int height = 600) {
        planner = std::make_unique<TSPDayPlanner>();
        planner->setFont(TestFont());
        planner->resize(width, height);
        planner->SetDate(Monday());
        planner->SetSource(&source);
        planner->show();
        QApplication::setActiveWindow(planner.get());
        planner->setFocus();
        planner->SetTopRow(16);
    }
    // The middle of a cell, or a point dy pixels from the cell's top.
    QPoint Cell(int col, int row, int dy = -1) const {
        const TSPPlannerColumn& c = planner->Columns(col);
        const int h = planner->RowHeights(0);
        const int top = row < 0 ? planner->AllDayRect.top()
                                : planner->CellsRect.top() + (row - planner->TopRow()) * h;
        return QPoint((c.Left + c.Right) / 2, top + (dy < 0 ? h / 2 : dy));
    }
    int Row(int hour, int minute = 0) const { return (hour * 60 + minute) / planner->MinutesPerSlot(); }
    TSPCustomSource source;
    std::unique_ptr<TSPDayPlanner> planner;
};

}  // namespace kx::test
