// The room of a window docked at the right edge of the work area, as plain
// geometry over windows that stand beside it.
#include <gtest/gtest.h>

#include <QWidget>

#include <memory>
#include <vector>

#include "client/ui/main/windows/window_docking.h"

namespace kx {
namespace {

const QRect kArea(0, 30, 1000, 700);  // right 999, bottom 729

TEST(WindowDocking, AWindowIsDockedWhenItsRightTopAndBottomLieOnTheAreasAndItIsNotMaximised) {
    struct Case {
        QRect place;
        bool maximised;
        bool docked;
    };
    for (const Case& c : {Case{QRect(700, 30, 300, 700), false, true}, Case{QRect(700, 36, 296, 690), false, true},
                          Case{QRect(700, 30, 300, 700), true, false}, Case{QRect(700, 30, 280, 700), false, false},
                          Case{QRect(700, 60, 300, 670), false, false}, Case{QRect(700, 30, 300, 600), false, false}})
        EXPECT_EQ(DockedRight(c.place, c.maximised, kArea), c.docked) << c.place.x() << "," << c.place.width();
}

TEST(WindowDocking, WindowsReachingTheRightEdgeMakeRoomAndTakeItBackWhenTheDockedWindowCloses) {
    const QRect docked(700, 30, 300, 700);
    // Reaches the edge and starts far left; reaches the edge but starts too
    // near the docked window; ends short of the edge.
    std::vector<std::unique_ptr<QWidget>> windows;
    for (const QRect& place : {QRect(0, 30, 1000, 400), QRect(670, 30, 330, 400), QRect(0, 430, 500, 300)}) {
        windows.push_back(std::make_unique<QWidget>());
        windows.back()->setGeometry(place);
    }
    const std::vector<QWidget*> beside{windows[0].get(), windows[1].get(), windows[2].get()};
    MakeRoomBeside(docked, kArea, beside);
    EXPECT_EQ(windows[0]->geometry(), QRect(0, 30, 699, 400));  // a pixel free left of the docked window
    EXPECT_EQ(windows[1]->geometry(), QRect(670, 30, 330, 400));
    EXPECT_EQ(windows[2]->geometry(), QRect(0, 430, 500, 300));
    TakeRoomBack(docked, kArea, beside);
    EXPECT_EQ(windows[0]->geometry(), QRect(0, 30, 1000, 400));
    EXPECT_EQ(windows[1]->geometry(), QRect(670, 30, 330, 400));
    EXPECT_EQ(windows[2]->geometry(), QRect(0, 430, 500, 300));
}

}  // namespace
}  // namespace kx
