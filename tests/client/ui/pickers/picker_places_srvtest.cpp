// The places the main window gives the pickers, against the real KxSrv4:
// bookmarks with their categories from the file the bookmark list writes,
// the results of an open search window before the saved ones, and nothing
// for a connection without a session.
#include <gtest/gtest.h>

#include <QListWidgetItem>

#include "client/core/caches/bookmark_list.h"
#include "client/core/caches/user_record_lists.h"
#include "client/core/session/open_databases.h"
#include "client/ui/pickers/object_picker_server.h"
#include "client/ui/pickers/object_popup.h"
#include "client/ui/search/search_window.h"
#include "common/files/folders.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

using test::ObjectPickerServer;
using test::SchemaGeneration;

class PickerPlaces : public ObjectPickerServer {
protected:
    struct TBarItem {
        int Kind, SecondKind;
        std::string Caption;
        bool operator==(const TBarItem&) const = default;
    };
    static std::vector<TBarItem> BarItems(TfrmObjectPopup2& picker, int group) {
        std::vector<TBarItem> items;
        for (QListWidgetItem* item : picker.internalPlaces->Items())
            if (TOutlookBar::ItemGroup(item) == group)
                items.push_back({TOutlookBar::ItemKind(item), TOutlookBar::ItemSecondKind(item),
                                 item->text().toStdString()});
        return items;
    }
    // The names of the second list's rows of one kind, in list order.
    static std::vector<std::string> Rows(TfrmObjectPopup2& picker, int kind) {
        std::vector<std::string> names;
        for (PVirtualNode n = picker.vstSecond->GetFirst(); n; n = picker.vstSecond->GetNextSibling(n))
            if (picker.SecondData(n)->Kind == kind) names.push_back(picker.SecondData(n)->Data.Name);
        return names;
    }
    void SetUp() override {
        ObjectPickerServer::SetUp();
        // The process-wide lists hold only what this test puts there.
        FavouriteRecords().clear();
        RecordHistory().clear();
    }
    std::string BookmarkFile() const {
        return TBookmarkList::GetFileName(rec, 17, ClientFolders().DesktopsFolder);
    }
};

TEST_P(PickerPlaces, PickerPlacesBookmarksAndTheirCategoriesFromTheBookmarkListsFile) {
    // The file carries the port of the loopback server and the solution.
    ASSERT_NE(BookmarkFile().find("_" + rec.Port.str() + "_"), std::string::npos);
    ASSERT_NE(BookmarkFile().find("_17.bml"), std::string::npos);
    test::WriteFile(BookmarkFile(),
                    "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<BOOKMARKS><C id=\"3\">Work</C>"
                    "<B rdb=\"17\" rid=\"-20\" cdb=\"17\" cid=\"1\" caption=\"Top\" cat=\"3\">a note</B>"
                    "<B rdb=\"17\" rid=\"-23\" cdb=\"17\" cid=\"1\" caption=\"Alone\"/></BOOKMARKS>");
    ASSERT_TRUE(list.FindByConnection(&rec, true)->Bookmarks.Bookmarks().empty());
    TfrmObjectPopup2 picker;
    picker.SetConnection(&rec);
    picker.PreparePlaces(nullptr);
    std::vector<int> placeKinds;
    for (const TBarItem& item : BarItems(picker, 0)) placeKinds.push_back(item.Kind);
    EXPECT_EQ(placeKinds, (std::vector<int>{0, 12, 4, 5, 7}));
    EXPECT_EQ(BarItems(picker, 1), (std::vector<TBarItem>{{18, 131, "Work"}, {18, 128, "Ostatní"}}));
    EXPECT_EQ(Rows(picker, 5), (std::vector<std::string>{"Top", "Alone"}));
    EXPECT_EQ(Rows(picker, 131), std::vector<std::string>{"Top"});
    EXPECT_EQ(Rows(picker, 128), std::vector<std::string>{"Alone"});
    for (PVirtualNode n = picker.vstSecond->GetFirst(); n; n = picker.vstSecond->GetNextSibling(n))
        if (picker.SecondData(n)->Data.Name == "Top" && picker.SecondData(n)->Kind != 12)
            EXPECT_EQ(picker.SecondData(n)->Data.Note, "a note") << picker.SecondData(n)->Kind;
}

TEST_P(PickerPlaces, PickerPlacesWithoutCategoriesOneBookmarksPlace) {
    test::WriteFile(BookmarkFile(), "<?xml version=\"1.0\"?>\n<BOOKMARKS><B rdb=\"17\" rid=\"-23\" caption=\"Alone\"/>"
                                    "</BOOKMARKS>");
    TfrmObjectPopup2 picker;
    picker.SetConnection(&rec);
    picker.PreparePlaces(nullptr);
    EXPECT_EQ(picker.internalPlaces->GroupCount(), 1);
    EXPECT_EQ(Rows(picker, 5), std::vector<std::string>{"Alone"});
}

// An open search window of the connection gives its results; the saved
// ones are read only without it.
TEST_P(PickerPlaces, PickerPlacesSearchResultsOfTheOpenSearchWindow) {
    const std::string saved = ClientFolders().DesktopsFolder + ConnectionFileName(&rec, 17) + ".src";
    test::WriteFile(saved, "[0]\nKeyDB=17\nKeyID=-21\nName=Middle\n");
    const auto searchRows = [&] {
        TfrmObjectPopup2 picker;
        picker.SetConnection(&rec);
        picker.PreparePlaces(nullptr);
        return Rows(picker, 7);
    };
    EXPECT_EQ(searchRows(), std::vector<std::string>{"Middle"});
    // The window restores the saved results; the file then changes.
    TfrmSearch4 search;
    search.SetConnection(&rec);
    test::WriteFile(saved, "[0]\nKeyDB=17\nKeyID=-23\nName=Alone\n");
    TSearchRow row;
    row.Data.Key = {17, -22};
    row.Data.Name = "Leaf";
    search.AddRow(row);
    EXPECT_EQ(searchRows(), (std::vector<std::string>{"Middle", "Leaf"}));
}

TEST_P(PickerPlaces, PickerPlacesNothingWithoutASession) {
    TConnectionRec other;
    TfrmObjectPopup2 picker;
    TOutlookBar bar;
    bar.AddGroup("kept");
    FillPickerPlaces(&picker, &bar, &other, &picker);
    EXPECT_EQ(bar.GroupCount(), 1);
}

INSTANTIATE_TEST_SUITE_P(Gen, PickerPlaces, ::testing::Values(SchemaGeneration::V4), test::GenerationName);

}  // namespace
}  // namespace kx
