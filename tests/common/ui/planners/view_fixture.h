#pragma once
// A planner view of any kind on the offscreen platform over a source of its
// own, with the tests' font, shown and focused.
#include <QApplication>
#include <QTest>

#include <memory>

#include "common/ui/planners/sp_source.h"
#include "support/qt/test_font.h"

namespace kx::test {

template <class TView>
class TViewFixture {
public:
    explicit TViewFixture(int width = 700, int height = 500) {
        planner = std::make_unique<TView>();
        planner->setFont(TestFont());
        planner->resize(width, height);
        planner->SetSource(&source);
        planner->show();
        QApplication::setActiveWindow(planner.get());
        planner->setFocus();
    }
    // The middle of a cell.
    QPoint Cell(int col, int row) const {
        const TSPPlannerColumn& c = planner->Columns(col);
        const int top = planner->CellsRect.top() + planner->RowTops(row) - planner->RowTops(planner->TopRow());
        return QPoint((c.Left + c.Right) / 2, top + planner->RowHeights(row) / 2);
    }
    TSPCustomSource source;
    std::unique_ptr<TView> planner;
};

}  // namespace kx::test
