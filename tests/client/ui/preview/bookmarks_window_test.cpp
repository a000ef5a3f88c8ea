// The bookmarks window without a connection: which drag sources it takes,
// the list style and what stays disabled.
#include <gtest/gtest.h>

#include <QTabBar>
#include <QTreeWidget>

#include "client/ui/bookmarks/bookmarks_window.h"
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

TEST_F(BookmarksWindow, TheListStyleShowsTheNoteColumnOnlyInTheReportStyle) {
    EXPECT_EQ(window->GetListStyle(), 0);
    EXPECT_TRUE(window->vstList->isColumnHidden(1));
    window->setProperty("ListStyle", 1);
    EXPECT_FALSE(window->vstList->isColumnHidden(1));
    window->SetListStyle(0);
    EXPECT_TRUE(window->vstList->isColumnHidden(1));
}

TEST_F(BookmarksWindow, WithoutAConnectionNothingCanBeDone) {
    for (QAction* action : {window->acEdit, window->acGoto, window->acBNote, window->acRemove, window->acAddCat,
                            window->acEditCat, window->acDelCat})
        EXPECT_FALSE(action->isEnabled()) << action->objectName().toStdString();
    EXPECT_FALSE(window->tsCathegory->isVisible());
    EXPECT_EQ(window->Bookmarks(), nullptr);
    window->DropObjects(nullptr, {TObjectData{}});
    EXPECT_EQ(window->vstList->topLevelItemCount(), 0);
}

}  // namespace
}  // namespace kx
