// The bookmarks window without a connection: which drag sources it takes,
// the list style and its buttons, what stays disabled and the empty text.
#include <gtest/gtest.h>

#include <QAction>
#include <QTabBar>

#include "client/ui/bookmarks/bookmarks_tree.h"
#include "client/ui/bookmarks/bookmarks_window.h"
#include "common/language/language_manager.h"
#include "common/ui/model/property_paths.h"
#include "preview_fixture.h"

namespace kx {
namespace {

class BookmarksWindow : public ::testing::Test {
protected:
    void SetUp() override {
        test::UseCzechTexts();
        window = std::make_unique<TfrmBookmarks>();
        window->show();
    }
    std::unique_ptr<TfrmBookmarks> window;
};

TEST_F(BookmarksWindow, ObjectListsAreTheDragSources) {
    QObject tree, list, other;
    tree.setProperty("Tag", 106);
    list.setProperty("Tag", 107);
    other.setProperty("Tag", 110);
    struct Case {
        QObject* source;
        int selected;
        bool singleHasKey;
        bool accepted;
    };
    for (const Case& c : {Case{&tree, 1, true, true}, Case{&tree, 1, false, false}, Case{&tree, 2, false, true},
                          Case{&list, 3, true, true}, Case{&other, 2, true, false},
                          Case{window->vstList, 2, true, false}, Case{nullptr, 2, true, false}})
        EXPECT_EQ(window->AcceptsDrop(c.source, c.selected, c.singleHasKey), c.accepted)
            << (c.source ? c.source->property("Tag").toInt() : 0) << " " << c.selected;
}

TEST_F(BookmarksWindow, TheListStyleShowsTheNoteColumnAndPressesItsButton) {
    EXPECT_EQ(window->GetListStyle(), 0);
    EXPECT_TRUE(window->vstList->isColumnHidden(1));
    EXPECT_TRUE(window->tbList->isChecked());
    EXPECT_TRUE(window->miList->isChecked());
    window->setProperty("ListStyle", 1);
    EXPECT_FALSE(window->vstList->isColumnHidden(1));
    EXPECT_TRUE(window->tbReport->isChecked());
    EXPECT_FALSE(window->tbList->isChecked());
    EXPECT_TRUE(window->miReport->isChecked());
    // The buttons switch the style too, and carry the menu items' hints.
    window->tbList->trigger();
    EXPECT_EQ(window->GetListStyle(), 0);
    EXPECT_TRUE(window->vstList->isColumnHidden(1));
    EXPECT_TRUE(window->miList->isChecked());
    EXPECT_EQ(window->tbReport->toolTip(), window->miReport->toolTip());
}

TEST_F(BookmarksWindow, WithoutAConnectionNothingCanBeDone) {
    for (QAction* action : {window->acEdit, window->acGoto, window->acReminder, window->acBNote, window->acRemove,
                            window->acDataToReport, window->acPrint, window->acExport, window->acAddCat,
                            window->acEditCat, window->acDelCat})
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    EXPECT_FALSE(window->acOutlookSync->isVisible());
    EXPECT_FALSE(window->tsCathegory->isVisible());
    EXPECT_EQ(window->Bookmarks(), nullptr);
    window->DropObjects(nullptr, {TObjectData{}});
    EXPECT_EQ(window->vstList->TotalCount(), 0u);
    EXPECT_EQ(window->vstList->EmptyText.toStdString(), LangConst("STR_NODBSELECTED"));
    EXPECT_EQ(window->DataToReport(), "");
}

TEST_F(BookmarksWindow, TheDesktopKeepsColumnsSortAndStyle) {
    window->resize(500, 300);
    StringList paths;
    bool visible = false;
    window->GetDesktopProperties(paths, visible);
    const std::vector<std::string> expected = {"vstList.Header.Columns[0].width", "vstList.Header.Columns[1].width",
                                               "vstList.Header.SortColumn", "vstList.Header.SortDirection",
                                               "ListStyle"};
    ASSERT_GE(paths.size(), expected.size());
    EXPECT_EQ(std::vector<std::string>(paths.end() - std::ptrdiff_t(expected.size()), paths.end()), expected);
    for (const auto& [path, value] : std::vector<std::pair<std::string, std::string>>{
             {"ListStyle", "1"},
             {"vstList.Header.Columns[0].width", "150"},
             {"vstList.Header.SortColumn", "1"},
             {"vstList.Header.SortDirection", "1"}})
        SetPropertyByPathStr(window.get(), path, value);
    std::map<std::string, std::string> saved;
    for (const std::string& path : expected) GetPropertyByPathEx(window.get(), path, saved[path]);
    EXPECT_EQ(saved["vstList.Header.SortColumn"], "1");
    EXPECT_EQ(saved["vstList.Header.SortDirection"], "1");
    EXPECT_EQ(saved["vstList.Header.Columns[0].width"], "150");

    TfrmBookmarks reopened;
    reopened.resize(500, 300);
    reopened.show();
    for (const std::string& path : expected) SetPropertyByPathStr(&reopened, path, saved[path]);
    EXPECT_EQ(reopened.GetListStyle(), 1);
    EXPECT_EQ(reopened.vstList->SortColumn, 1);
    EXPECT_TRUE(reopened.vstList->SortDescending);
    EXPECT_EQ(reopened.vstList->Header()->sortIndicatorSection(), 1);
    EXPECT_EQ(reopened.vstList->columnWidth(0), 150);
    // A column the list does not have is not taken.
    SetPropertyByPathStr(&reopened, "vstList.Header.SortColumn", "7");
    EXPECT_EQ(reopened.vstList->SortColumn, 1);
}

}  // namespace
}  // namespace kx
