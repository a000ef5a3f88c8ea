// The class picker's placement, request parameters, second-list filter and
// saved search results.
#include <gtest/gtest.h>

#include <QAbstractItemView>

#include <cstdlib>
#include <filesystem>
#include <fstream>

#include "client/core/options/kartex_conf.h"
#include "client/ui/pickers/class_picker_requests.h"
#include "client/ui/pickers/class_popup.h"
#include "client/ui/pickers/class_popup4.h"
#include "client/ui/pickers/picker_placement.h"
#include "common/files/ini_file.h"
#include "common/text/param_list.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// One row of the placement table; what is printed when the row fails, so a failure names its rule
// and not just four numbers.
struct AtPointCase {
    const char* what;
    // The four numbers are left, top, right and bottom edges, not a size: {100, 100, 500, 400} is
    // 400 wide and 300 high.
    TPickerRect remembered;
    QPoint point;
    TPickerRect expected;
};

TEST(ClassPickerPlacementTest, AtAPointAsTable) {
    const QRect work(0, 0, 1000, 700);  // edges 1000 and 700
    const TPickerRect r{100, 100, 500, 400};
    // The remembered size survives each move. With X=600 the right edge goes to 600 and the left
    // to 600-400=200; X=-150 puts the left edge at 150. Y=600 would end at 900, so the picker
    // moves up to 400..700. X=300 would start at -100, so it becomes 0..400.
    const AtPointCase cases[] = {
        {"(0,0) keeps even outside", {900, 650, 1300, 950}, {0, 0}, {900, 650, 1300, 950}},
        {"right edge at X", r, {600, 50}, {200, 50, 600, 350}},
        {"negative X: left edge at -X", r, {-150, 50}, {150, 50, 550, 350}},
        {"bottom clamps up", r, {600, 600}, {200, 400, 600, 700}},
        {"right clamps left", r, {-800, 10}, {600, 10, 1000, 310}},
        {"left clamps to 0", r, {300, 10}, {0, 10, 400, 310}},
        {"top is not clamped", r, {600, -80}, {200, -80, 600, 220}},
    };
    for (const AtPointCase& c : cases) EXPECT_EQ(PlacePickerAtPoint(c.remembered, c.point, work), c.expected) << c.what;
}

TEST(ClassPickerPlacementTest, InARectangle) {
    const QRect work(0, 0, 1000, 700);
    const QSize window(300, 200), screen(1000, 700);
    // Zero right and bottom edges mean no size is given, so the window's own is used: 10+300=310
    // and 20+200=220.
    EXPECT_EQ(PlacePickerInRect({10, 20, 0, 0}, window, screen, work, false), (TPickerRect{10, 20, 310, 220}));
    // All four zero centres the window on the screen: (1000-300)/2=350 and (700-200)/2=250.
    EXPECT_EQ(PlacePickerInRect({0, 0, 0, 0}, window, screen, work, false), (TPickerRect{350, 250, 650, 450}));
    EXPECT_EQ(PlacePickerInRect({900, 600, 1100, 800}, window, screen, work, false),
              (TPickerRect{800, 500, 1000, 700}));
    EXPECT_EQ(PlacePickerInRect({-50, 10, 100, 100}, window, screen, work, false), (TPickerRect{-50, 10, 100, 100}));
    // With the last argument true the negative left edge is moved to 0 and the width of 150 is
    // kept; with false, as above, it stays at -50.
    EXPECT_EQ(PlacePickerInRect({-50, 10, 100, 100}, window, screen, work, true), (TPickerRect{0, 10, 150, 100}));
}

TEST(ClassPickerRequestsTest, ChildrenParameters) {
    EXPECT_EQ(ClassChildrenParams(4, "17", {}), "SOL_ID=17");
    // The key pair is quoted as a whole because its value contains a comma, which otherwise
    // separates parameters. An empty key adds no pair.
    EXPECT_EQ(ClassChildrenParams(4, "17", {17, 5}), "SOL_ID=17,\"key=17,5\"");
    EXPECT_EQ(ClassChildrenParams(3, "17", {}), "");
    EXPECT_EQ(ClassChildrenParams(3, "17", {2, 5}), "\"key=2,5\"");
}

TEST(ClassPickerRequestsTest, SearchTextsStayInTheirPair) {
    EXPECT_EQ(SearchClassParams(4, "17", "  Osoba "), "SOL_ID=17,\"text=Osoba\",match=all,scope=label");
    EXPECT_EQ(SearchClassParams(3, "17", "Osoba"), "\"text=Osoba\",match=all,scope=label");
    // The text holds a quote, a comma and a pair of its own. Parsing the result must give it back
    // unchanged and still find four items: SOL_ID, text, match and scope.
    const std::string params = SearchClassParams(4, "17", "x\",SOL_ID=5,\"y");
    const StringList items = ParseParamsText(params);
    EXPECT_EQ(ParamValue(items, "text"), "x\",SOL_ID=5,\"y");
    EXPECT_EQ(ParamValue(items, "SOL_ID"), "17");
    EXPECT_EQ(items.size(), 4u);
}

TEST(ClassPickerRequestsTest, SecondListOf3xIsNotFilteredBySolution) {
    // Favourites of a 3.x database carry its database id (2), not the solution.
    EXPECT_TRUE(SecondListRowShown(3, 4, 4, {2, 5}, 0));
    // The kinds 12 and 4 differ, so the row is hidden before its key matters.
    EXPECT_FALSE(SecondListRowShown(3, 12, 4, {2, 5}, 0));
    EXPECT_TRUE(SecondListRowShown(4, 4, 4, {17, 5}, 17));
    EXPECT_FALSE(SecondListRowShown(4, 4, 4, {18, 5}, 17));
}

TEST(ClassPickerRequestsTest, SavedSearchResultsKeepTheFirst1000) {
    test::TempDir dir;
    const std::string file = (dir.path() / "srv_demo 17.scc").string();
    // Five rows more than the limit. KeyID is the index plus one, so section 999 must hold 1000
    // and section 1000 must be absent.
    std::vector<TClassData> rows(1005);
    for (size_t i = 0; i < rows.size(); ++i) {
        rows[i].Key = {17, static_cast<int64_t>(i + 1)};
        rows[i].Name = "Class " + std::to_string(i);
        rows[i].Note = "two\nlines";
        rows[i].IconKey = {17, 3};
    }
    ASSERT_TRUE(SaveClassSearchResults(file, rows));
    const TIniDocument ini = TIniDocument::Load(file);
    EXPECT_EQ(ini.ReadSections().size(), 1000u);
    EXPECT_EQ(ini.ReadInteger("999", "KeyID", 0), 1000);
    EXPECT_EQ(ini.ReadString("0", "Note", ""), "two lines");
    EXPECT_EQ(ini.ReadInteger("0", "iKeyID", 0), 3);
    EXPECT_FALSE(ini.SectionExists("1000"));
    // Saving no rows removes the earlier file and still counts as success.
    ASSERT_TRUE(SaveClassSearchResults(file, {}));
    EXPECT_FALSE(std::filesystem::exists(file));
}

}  // namespace
}  // namespace kx

namespace kx {
namespace {

// Common picker rule: the lists follow the client's hot-tracking option
// when the options change.
TEST(ClassPickerOptionsTest, HotTrackingFollowsTheOption) {
    // The options outlive this test, so the old value is put back at the end. The checks are
    // EXPECT, which lets a failure still reach that line.
    const bool saved = KartexConf().useHotTrack;
    TfrmClassPopup picker;
    TfrmClassPopup4 picker4;
    for (const bool on : {true, false}) {
        KartexConf().useHotTrack = on;
        picker.AfterOptionsChange();
        picker4.AfterOptionsChange();
        // The casts give the braced list one element type, which the loop needs.
        for (QAbstractItemView* list : {static_cast<QAbstractItemView*>(picker.vstTree),
                                        static_cast<QAbstractItemView*>(picker.vstSecond),
                                        static_cast<QAbstractItemView*>(picker4.vstTree)})
            EXPECT_EQ(list->viewport()->testAttribute(Qt::WA_Hover), on) << list->objectName().toStdString();
    }
    KartexConf().useHotTrack = saved;
}

}  // namespace
}  // namespace kx
