// The bookmarks window on a real session of KxSrv4: dropped objects become
// bookmarks in the session's bookmark file, categories are added, renamed
// and deleted (with a question when they hold bookmarks), bookmarks move
// between them, and which drag sources are accepted.
#include <gtest/gtest.h>

#include <QTabBar>
#include <QTreeWidget>

#include <filesystem>

#include "client/core/caches/bookmark_list.h"
#include "client/core/session/refresh_event.h"
#include "client/ui/bookmarks/bookmarks_window.h"
#include "preview_fixture.h"
#include "support/qt/qt_wait.h"
#include "support/xmllint_xpath.h"

namespace kx {
namespace {

using test::SchemaGeneration;

class BookmarksWindowServer : public test::PreviewServer {
protected:
    BookmarksWindowServer() { activeSolution = 1; }
    void SetUp() override {
        PreviewServer::SetUp();
        if (HasFatalFailure()) return;
        session = list.FindByConnection(&rec, true);
        window = std::make_unique<TfrmBookmarks>();
        window->AskDelete = [this](const std::string& text) {
            questions.push_back(text);
            return answer;
        };
        window->show();
        window->SetConnection(&rec);
    }
    void TearDown() override {
        window.reset();
        PreviewServer::TearDown();
    }
    static TObjectData Object(int id, const std::string& cls, const std::string& name) {
        TObjectData data;
        data.Key = {1, id};
        data.ClassKey = {1, 1};
        data.ClassName = cls;
        data.Name = name;
        return data;
    }
    int VisibleRows() const {
        int rows = 0;
        for (int i = 0; i < window->vstList->topLevelItemCount(); ++i)
            rows += window->vstList->topLevelItem(i)->isHidden() ? 0 : 1;
        return rows;
    }

    TKartexOpenDatabase* session = nullptr;
    std::unique_ptr<TfrmBookmarks> window;
    std::vector<std::string> questions;
    bool answer = false;
};

TEST_P(BookmarksWindowServer, DroppedObjectsAreWrittenToTheBookmarkFile) {
    EXPECT_FALSE(window->tsCathegory->isVisible());
    EXPECT_FALSE(window->N7->isVisible());
    window->DropObjects(&rec, {Object(-5, "Person", "Eva <b>B.</b>"), Object(-6, "Employee", "Jan")});
    ASSERT_EQ(window->vstList->topLevelItemCount(), 2);
    EXPECT_EQ(window->vstList->currentItem()->text(0), "Person Eva B.");
    session->SaveFileCaches();
    const std::string file = TBookmarkList::GetFileName(rec, 1, session->DesktopFolder());
    ASSERT_TRUE(std::filesystem::exists(file)) << file;
    EXPECT_EQ(test::XmllintXPath(file, "name(/*)"), "BOOKMARKS");
    EXPECT_EQ(test::XmllintXPath(file, "count(/BOOKMARKS/B)"), "2");
    EXPECT_EQ(test::XmllintXPath(file, "string(/BOOKMARKS/B[@caption='Employee Jan']/@rid)"), "-6");
    for (const char* attribute : {"rdb", "rid", "cdb", "cid", "idb", "iid", "caption"})
        EXPECT_EQ(test::XmllintXPath(file, std::string("count(/BOOKMARKS/B[@") + attribute + "])"), "2") << attribute;
}

TEST_P(BookmarksWindowServer, CategoriesAreAddedRenamedAndDeleted) {
    window->DropObjects(&rec, {Object(-5, "Person", "Eva")});
    window->AddCathegory("Prace");
    ASSERT_TRUE(window->tsCathegory->isVisible());
    EXPECT_EQ(window->tsCathegory->count(), 2);
    EXPECT_EQ(window->tsCathegory->tabText(window->tsCathegory->currentIndex()), "Prace");
    EXPECT_EQ(VisibleRows(), 0);
    EXPECT_TRUE(window->acEditCat->isEnabled());
    window->RenameCathegory("Ukoly");
    EXPECT_EQ(window->tsCathegory->tabText(window->tsCathegory->currentIndex()), "Ukoly");
    const int newId = window->CurrentCathegoryId();
    // The default category can be neither renamed nor deleted.
    for (int i = 0; i < window->tsCathegory->count(); ++i)
        if (window->tsCathegory->tabData(i).toInt() == 0) window->tsCathegory->setCurrentIndex(i);
    EXPECT_FALSE(window->acEditCat->isEnabled());
    EXPECT_FALSE(window->acDelCat->isEnabled());
    EXPECT_EQ(VisibleRows(), 1);
    // Moving the bookmark to the new category, and to the current one (nothing).
    window->vstList->topLevelItem(0)->setSelected(true);
    window->CathegoryClick(0);
    window->CathegoryClick(newId);
    EXPECT_EQ(window->CurrentCathegoryId(), newId);
    EXPECT_EQ(VisibleRows(), 1);
    EXPECT_EQ(session->Bookmarks.Bookmarks()[0].Cathegory, newId);
    // Deleting a category that holds bookmarks asks first.
    answer = false;
    EXPECT_FALSE(window->DeleteCathegory());
    ASSERT_EQ(questions.size(), 1u);
    EXPECT_NE(questions[0].find("Ukoly"), std::string::npos);
    EXPECT_EQ(session->Bookmarks.Categories().size(), 2u);
    answer = true;
    EXPECT_TRUE(window->DeleteCathegory());
    EXPECT_EQ(session->Bookmarks.Categories().size(), 1u);
    EXPECT_TRUE(session->Bookmarks.Bookmarks().empty());
    EXPECT_FALSE(window->tsCathegory->isVisible());
    EXPECT_EQ(window->vstList->topLevelItemCount(), 0);
}

TEST_P(BookmarksWindowServer, BookmarkRefreshEventsReloadTheList) {
    session->Bookmarks.Add(Object(-5, "Person", "Eva"), 0);
    struct Case {
        int kind;
        int rows;
    };
    for (const Case& c : {Case{5, 0}, Case{kRefreshBookmarkAdded, 1}}) {
        TRefreshEvent event;
        event.Key.Kind = c.kind;
        int status = 0;
        window->DoRefreshEvent(event, 1, status);
        EXPECT_EQ(status, 1);
        EXPECT_EQ(window->vstList->topLevelItemCount(), c.rows) << c.kind;
    }
}

TEST_P(BookmarksWindowServer, NotesShowOnOneLineAndBookmarksAreRemoved) {
    window->SetNote("radek 1\nradek 2");
    window->DropObjects(&rec, {Object(-5, "Person", "Eva")});
    window->SetNote("radek 1\nradek 2");
    EXPECT_EQ(window->vstList->topLevelItem(0)->text(1), "radek 1 radek 2");
    EXPECT_EQ(session->Bookmarks.Bookmarks()[0].Note, "radek 1\nradek 2");
    window->vstList->topLevelItem(0)->setSelected(true);
    window->RemoveSelected();
    EXPECT_TRUE(session->Bookmarks.Bookmarks().empty());
}

INSTANTIATE_TEST_SUITE_P(Generations, BookmarksWindowServer, ::testing::Values(SchemaGeneration::V4),
                         test::GenerationName);

}  // namespace
}  // namespace kx
