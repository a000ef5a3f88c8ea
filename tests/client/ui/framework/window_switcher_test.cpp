// The open-windows switcher: its tiles, their layout, the home page's tile
// and closing a window from its tile.
#include <gtest/gtest.h>

#include <QTest>

#include "client/ui/controls/glow_button.h"
#include "client/ui/framework/qvc_form.h"
#include "client/ui/framework/window_item.h"
#include "client/ui/framework/windows_form.h"

namespace kx {
namespace {

// Fills a TfrmWindows with small test forms and checks the tiles it lays out for them, the state
// of its close-all button and its two callbacks. The fixture's Fill runs BeginFill, one AddWindow
// per form, then EndFill, and the tests read the tiles back through Tiles(). Each tile keeps a
// pointer to its form in Window, so the forms stay in the fixture while the tiles are in use.
// Selecting and closing arrive at OnSelectWindow and OnCloseWindow.
class TTileForm : public TQVC_Form {
public:
    explicit TTileForm(std::string name = "TfrmObjects4") : name_(std::move(name)) {
        setWindowTitle(QString::fromStdString(name_));
        resize(400, 300);
    }
    std::string ClassName() const override { return name_; }
    std::string GetWindowHint() const override { return "Line one\\nLine two"; }

private:
    std::string name_;
};

class WindowSwitcherTest : public ::testing::Test {
protected:
    // Takes a class name for the first form so that a test can place the home page at index 0. The
    // returned pointer is borrowed: owned keeps the switcher.
    TfrmWindows* Fill(int count, const std::string& firstClass = "TfrmObjects4") {
        for (int i = 0; i < count; ++i) windows.push_back(std::make_unique<TTileForm>(i == 0 ? firstClass : "TfrmObjects4"));
        auto* switcher = new TfrmWindows(nullptr, 0, 0, 800, 600);
        owned.reset(switcher);
        switcher->BeginFill(100, 80);
        for (auto& w : windows) switcher->AddWindow(w.get());
        switcher->EndFill();
        return switcher;
    }
    // Declared before owned, so it is destroyed after it: the switcher goes while the forms its
    // tiles point to still exist.
    std::vector<std::unique_ptr<TTileForm>> windows;
    std::unique_ptr<TfrmWindows> owned;
};

TEST_F(WindowSwitcherTest, OneWindowCannotCloseAll) {
    TfrmWindows* switcher = Fill(1);
    ASSERT_EQ(switcher->Tiles().size(), 1u);
    EXPECT_FALSE(switcher->btnCloseAllWindows->isEnabled());
    EXPECT_EQ(switcher->btnCloseAllWindows->Caption(), "Zavřít všechna okna");
    // The thumbnail is as wide as a tile, in the window's proportions.
    EXPECT_EQ(switcher->Tiles()[0]->Picture().size(), QSize(100, 75));
    EXPECT_EQ(switcher->Tiles()[0]->Description(), (std::vector<std::string>{"Line one", "Line two"}));
}

TEST_F(WindowSwitcherTest, FiveWindowsOnAWideScreenLieInThreeColumnsAndTwoRows) {
    TfrmWindows* switcher = Fill(5);
    EXPECT_TRUE(switcher->btnCloseAllWindows->isEnabled());
    EXPECT_EQ(switcher->Columns(), 3);
    const std::vector<TKXC_WindowItem*> tiles = switcher->Tiles();
    ASSERT_EQ(tiles.size(), 5u);
    const int m = TfrmWindows::MarginH;
    EXPECT_EQ(tiles[0]->geometry(), QRect(m, m, 100, 80));
    EXPECT_EQ(tiles[2]->geometry(), QRect(m + 2 * (m + 100), m, 100, 80));
    // Index 4 with three columns is column 1 of row 1, so it sits one step to the right and one
    // down.
    EXPECT_EQ(tiles[4]->geometry(), QRect(m + (m + 100), m + (m + 80), 100, 80));
}

TEST_F(WindowSwitcherTest, HomePageTileHasNoCloseButtonAndClosingATileKeepsTheOthers) {
    TfrmWindows* switcher = Fill(3, "TfrmHomePage");
    std::vector<TQVC_Form*> selected, closing;
    switcher->OnSelectWindow = [&selected](TQVC_Form* w, bool&) { selected.push_back(w); };
    switcher->OnCloseWindow = [&closing](TQVC_Form* w, bool& closed) {
        closing.push_back(w);
        // Setting closed tells the switcher that the window went away, and the tile is then
        // removed.
        closed = true;
    };
    std::vector<TKXC_WindowItem*> tiles = switcher->Tiles();
    ASSERT_EQ(tiles.size(), 3u);
    EXPECT_FALSE(tiles[0]->HasCloseButton());
    EXPECT_TRUE(tiles[1]->HasCloseButton());
    // Near the top right of a 100 by 80 tile, where the close button of tile 1 takes the click.
    const QPoint corner(95, 5);
    QTest::mouseClick(tiles[0], Qt::LeftButton, {}, corner);  // an ordinary click
    EXPECT_EQ(selected, std::vector<TQVC_Form*>{windows[0].get()});
    EXPECT_TRUE(closing.empty());
    const QRect third = tiles[2]->geometry();
    QTest::mouseClick(tiles[1], Qt::LeftButton, {}, corner);
    EXPECT_EQ(closing, std::vector<TQVC_Form*>{windows[1].get()});
    tiles = switcher->Tiles();
    ASSERT_EQ(tiles.size(), 2u);
    // The remaining tiles keep their order and move up to fill the gap.
    EXPECT_EQ(tiles[1]->geometry(), third);
    EXPECT_EQ(tiles[1]->Window, windows[2].get());
}

}  // namespace
}  // namespace kx
