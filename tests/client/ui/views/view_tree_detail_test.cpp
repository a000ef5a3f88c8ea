// The tree view's body offscreen: the detail panel's size and placement
// saved with a desktop section and read back into a new window, and the
// texts the empty tree shows in its middle.
#include <gtest/gtest.h>

#include <QApplication>
#include <QImage>

#include <memory>

#include "client/core/connections/connection_rec.h"
#include "client/core/net/prc_response.h"
#include "client/ui/connections/empty_text_tree.h"
#include "client/ui/framework/desktop_manager.h"
#include "client/ui/views/view_tree_detail_area.h"
#include "client/ui/views/view_tree_window.h"
#include "common/files/ini_file.h"
#include "common/ui/controls/splitter_ex.h"
#include "common/ui/model/property_paths.h"
#include "support/qt/qt_wait.h"

namespace kx {
namespace {

// The same section that SaveSection builds from "_VIEW_TREE" and ".Faktury.", so the two must be
// changed together. Lookups in the ini put kDesktopPrefix in front of it, while LoadFormProperties
// is given it without the prefix.
constexpr const char* kSection = "_VIEW_TREE.Faktury.";

// Draining the events lets the pending resize and show take effect before a test reads any
// geometry. The window has to be shown, since isVisible() on a child is false while its parent is
// hidden.
std::unique_ptr<TfrmView_Tree> ShownWindow() {
    auto window = std::make_unique<TfrmView_Tree>();
    window->resize(700, 500);
    window->show();
    test::DrainEvents();
    return window;
}

// The window's desktop entry as the main window writes it to the file.
TIniDocument SaveSection(TfrmView_Tree& window) {
    TDesktopManager manager;
    TIniDocument ini;
    StringList paths;
    bool visible = true;
    window.GetDesktopProperties(paths, visible);
    for (const std::string& path : paths) manager.SaveProperty(ini, &window, "_VIEW_TREE", ".Faktury.", path);
    // The document goes through its text form and back, so the tests read only what the written
    // text can carry.
    return TIniDocument::FromText(ini.ToText());
}

TEST(TreeViewDetail, ThePanelsSizeAndPlacementComeBackFromTheDesktop) {
    test::QtApp();
    struct Case {
        const char* name;
        bool atRight, visible;
        const char* path;
        int size;
    };
    // The four rows pair both placements with a visible and a hidden panel. The path names the
    // dimension the splitter changes in that placement: width at the right, height below.
    const Case cases[] = {
        {"at the right", true, true, "pDetail.width", 180},
        {"below", false, true, "pDetail.height", 130},
        {"hidden at the right, shown later", true, false, "pDetail.width", 210},
        {"hidden below, shown later", false, false, "pDetail.height", 150},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        auto saved = ShownWindow();
        saved->SetDetailAtRight(c.atRight);
        // What the splitter does when the user drags it.
        SetPropertyByPathStr(saved.get(), c.path, std::to_string(c.size));
        // Hiding comes after sizing, so the last two cases save a size while the panel is not on
        // screen.
        saved->SetDetailVisible(c.visible);
        test::DrainEvents();
        const TIniDocument ini = SaveSection(*saved);
        EXPECT_EQ(ini.Find(std::string(kDesktopPrefix) + kSection, c.path).value_or("?"), std::to_string(c.size))
            << ini.ToText();
        // Both dimensions have to be written whichever placement is active, or the size for the
        // other one would be lost on saving.
        EXPECT_TRUE(ini.Find(std::string(kDesktopPrefix) + kSection, "pDetail.width"));
        EXPECT_TRUE(ini.Find(std::string(kDesktopPrefix) + kSection, "pDetail.height"));

        auto read = ShownWindow();
        TDesktopManager().LoadFormProperties(read.get(), kSection, &ini);
        test::DrainEvents();
        EXPECT_EQ(read->GetDetailAtRight(), c.atRight);
        EXPECT_EQ(read->GetDetailVisible(), c.visible);
        EXPECT_EQ(read->pDetail->isVisible(), c.visible);
        // For the hidden cases the loaded size must last until this point, where the panel is
        // first shown and can be measured.
        read->SetDetailVisible(true);
        test::DrainEvents();
        const QRect area = read->Panel1->rect();
        const QRect panel = read->pDetail->geometry(), tree = read->vstList->geometry();
        const QRect splitter = read->seDetail->geometry();
        if (c.atRight) {
            // With an area 700 wide and a size of 180, the panel starts at 520, the 7 pixel
            // splitter at 513, and the tree keeps the 513 pixels to their left.
            EXPECT_EQ(panel, QRect(area.width() - c.size, 0, c.size, area.height()));
            EXPECT_EQ(splitter, QRect(area.width() - c.size - 7, 0, 7, area.height()));
            EXPECT_EQ(tree.width(), area.width() - c.size - 7);
        } else {
            // The same sum on the vertical axis: in an area 500 high, a size of 130 puts the panel
            // at 370 and the splitter at 363, leaving the tree 363 high.
            EXPECT_EQ(panel, QRect(0, area.height() - c.size, area.width(), c.size));
            EXPECT_EQ(splitter, QRect(0, area.height() - c.size - 7, area.width(), 7));
            EXPECT_EQ(tree.height(), area.height() - c.size - 7);
        }
    }
}

TEST(TreeViewDetail, EachPlacementKeepsItsOwnSizeAndASmallWindowOnlySqueezesIt) {
    test::QtApp();
    auto window = ShownWindow();
    window->pDetail->resize(200, window->pDetail->height());
    window->SetDetailAtRight(false);
    window->pDetail->resize(window->pDetail->width(), 120);
    test::DrainEvents();
    EXPECT_EQ(window->pDetail->height(), 120);
    window->SetDetailAtRight(true);
    test::DrainEvents();
    EXPECT_EQ(window->pDetail->width(), 200);
    // 150 pixels cannot hold a panel of 200, so it has to shrink, and the tree may drop to nothing
    // but not below zero.
    window->resize(150, 500);
    test::DrainEvents();
    EXPECT_LT(window->pDetail->width(), 200);
    EXPECT_GE(window->vstList->width(), 0);
    window->resize(700, 500);
    test::DrainEvents();
    // The squeezed width must not replace the chosen one, or the panel would stay narrow once
    // there is room again.
    EXPECT_EQ(window->pDetail->width(), 200);
    // The panel is at the right here, yet the height chosen for the placement below is still
    // remembered.
    EXPECT_EQ(window->Panel1->PanelHeight(), 120);
}

// Pixels of the text colour in the band across the middle of the tree.
int TextPixelsInTheMiddle(TEmptyTextVTree& tree) {
    QWidget* viewport = tree.viewport();
    QImage image(viewport->size(), QImage::Format_ARGB32);
    // A new QImage holds undefined pixels, so it is filled before rendering.
    image.fill(Qt::white);
    viewport->render(&image);
    // A corner far from the rows: the first row may be selected.
    const QColor background = image.pixelColor(2, image.height() - 3);
    int count = 0;
    // A band of 16 rows: for a height of 400, rows 192 to 207. Every pixel that differs from the
    // background counts, so smoothed glyph edges do too.
    for (int y = image.height() / 2 - 8; y < image.height() / 2 + 8; ++y)
        for (int x = 0; x < image.width(); ++x)
            if (image.pixelColor(x, y) != background) ++count;
    return count;
}

TEST(TreeViewDetail, TheEmptyTreeTellsWhyItIsEmpty) {
    test::QtApp();
    auto window = ShownWindow();
    TConnectionRec rec;
    const std::string empty = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><QUERYRESULT/>";
    struct Step {
        const char* name;
        std::function<void()> act;
        std::string text;
    };
    // The steps run in order on one window, each starting from the state the one before it left,
    // so they cannot be reordered freely.
    const std::vector<Step> steps{
        {"no database", [] {}, "Není vybrána databáze"},
        {"loading", [&] { window->PendingLoads = 1; }, "Načítání dat..."},
        {"an empty answer",
         [&] {
             window->Connection = &rec;
             window->ApplyResult(empty);
         },
         "Žádné položky"},
        {"a failed query",
         [&] {
             // A load is marked as pending again, so the failure text also has to win over the
             // loading text.
             window->PendingLoads = 1;
             TPrcResponse fail;
             fail.Event = "commandFail";
             fail.Params = "Dotaz nelze provést";
             window->ProcessCommand(fail);
         },
         "Dotaz nelze provést"},
    };
    for (const Step& step : steps) {
        SCOPED_TRACE(step.name);
        step.act();
        EXPECT_EQ(window->EmptyTreeText(), step.text);
        // The loading step only sets a counter and calls nothing that would hand the text to the
        // tree, so only the computed text is checked for it.
        if (step.text != "Načítání dat...") {
            EXPECT_EQ(window->vstList->EmptyText.toStdString(), step.text);
            EXPECT_GT(TextPixelsInTheMiddle(*window->vstList), 0);
        }
    }
    // A row of its own takes the tree's top: the middle stays blank.
    window->ApplyResult(
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><QUERYRESULT><OBJECTS cqrds=\"1\"><R><SOL_ID>101</SOL_ID>"
        "<OBJECT_ID>1</OBJECT_ID><NAME>Faktura</NAME><CSOL_ID>101</CSOL_ID><CLASS_ID>5</CLASS_ID></R></OBJECTS>"
        "</QUERYRESULT>");
    // An assertion that stops the test, because a blank middle proves nothing unless the row was
    // really loaded.
    ASSERT_EQ(window->vstList->TotalCount(), 1u);
    // The failure text was the last one shown, so this also checks that a result with rows removes
    // it.
    EXPECT_EQ(TextPixelsInTheMiddle(*window->vstList), 0);
    // rec is declared after window and so is destroyed first; clearing the pointer keeps the
    // window from holding a dangling one during its own destruction.
    window->Connection = nullptr;
}

}  // namespace
}  // namespace kx
