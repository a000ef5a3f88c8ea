// The session's file caches: read at login to 3.x and at every solution
// change of 4.x, written at logout and when the session goes.
#include <gtest/gtest.h>

#include <filesystem>

#include "client/core/caches/catalog_test_files.h"
#include "client/core/session/open_databases.h"
#include "support/qt/qt_wait.h"

namespace kx {
namespace {

struct Folders {
    test::TempDir cache, desktops;
    void Use(TKartexOpenDatabaseList& list) const {
        list.CacheFolder = cache.str() + "/";
        list.DesktopFolder = desktops.str() + "/";
    }
};

// Puts one entry into each of the three caches, all keyed by id, so a later lookup tells which
// call's data came back: id 11 gives list 11, property values under 11 and the bookmark {0, 11}.
// Nothing is written to disk here; that waits for the logout, solution change or removal that
// follows.
void FillCaches(TKartexOpenDatabase& session, int32_t id) {
    TRegListValue v;
    v.LIST_ID = std::to_string(id);
    v.NAME = "value";
    v.LAST_UPDATE = 45000.0 + id;
    session.RegLists.addRegTypeID(id)->UpdateValue(v);
    session.PropertyValues.ForceValues(id)->AddOrUpdateValue(1, id, "", "", "", "v", 45000.0, 0);
    TObjectData record;
    record.Key = {0, id};
    session.Bookmarks.Add(record, 0);
}

TEST(CodeListCacheTest, SessionOf3xKeepsItsFilesFromLogoutToLogin) {
    test::QtApp();
    Folders folders;
    // Declared outside the block because the session works on this record through a raw pointer
    // and has to go first.
    auto rec = test::Connection("srv", "4050", "demo", 3);
    {
        TKartexOpenDatabaseList list;
        folders.Use(list);
        TKartexOpenDatabase* session = list.Add(std::make_unique<TKartexOpenDatabase>(rec.get()));
        session->SetActive(true);
        EXPECT_EQ(session->Bookmarks.Categories().size(), 1u);  // loaded, nothing there
        FillCaches(*session, 11);
        session->SetActive(false);
        EXPECT_TRUE(std::filesystem::exists(folders.cache / "srv_demo.rld"));
        EXPECT_TRUE(std::filesystem::exists(folders.cache / "srv_demo.pvd"));
        EXPECT_TRUE(std::filesystem::exists(folders.desktops / "srv_demo.bml"));
        EXPECT_TRUE(session->Bookmarks.Bookmarks().empty());  // emptied at logout

        // Emptied by hand so that finding 11 after the next login proves it was read from the
        // files. The bookmarks need no such step, as the logout has already emptied them.
        session->RegLists.Clear();
        session->PropertyValues.Clear();
        session->SetActive(true);
        EXPECT_NE(session->RegLists.getRegTypeID(11), nullptr);
        EXPECT_NE(session->PropertyValues.FindValues(11), nullptr);
        EXPECT_EQ(session->Bookmarks.IndexOf({0, 11}), 0);
        FillCaches(*session, 12);
        list.Remove(session);  // destroyed while logged in: written
    }
    // A fresh object shows what is on disk. List 12 was added after the last logout, so just the
    // write at removal can have put it there.
    TRegLists lists;
    lists.Load((folders.cache / "srv_demo.rld").string());
    EXPECT_NE(lists.getRegTypeID(12), nullptr);
}

TEST(PropertyValueCacheTest, SessionOf4xReadsTheFilesOfEachSolution) {
    test::QtApp();
    Folders folders;
    auto rec = test::Connection("srv", "4051", "demo", 4, 4);
    TKartexOpenDatabaseList list;
    folders.Use(list);
    TKartexOpenDatabase* session = list.Add(std::make_unique<TKartexOpenDatabase>(rec.get()));
    session->SetActive(true);
    session->Solutions->SetActiveSolution(7);
    FillCaches(*session, 7);
    session->Solutions->SetActiveSolution(8);  // the files of 7 are written, those of 8 read
    // The 4.x names carry the port and the solution id, so solutions 7 and 8 have separate files;
    // the 3.x names above hold just srv and demo.
    EXPECT_TRUE(std::filesystem::exists(folders.cache / "srv_4051_demo_7.pvd"));
    EXPECT_TRUE(std::filesystem::exists(folders.desktops / "srv_4051_demo_7.bml"));
    // The change of solution replaces the cached entries instead of adding to them: what belongs
    // to 7 is gone while 8 is active.
    EXPECT_EQ(session->PropertyValues.FindValues(7), nullptr);
    EXPECT_EQ(session->Bookmarks.IndexOf({0, 7}), -1);
    session->Solutions->SetActiveSolution(7);
    EXPECT_NE(session->PropertyValues.FindValues(7), nullptr);
    EXPECT_NE(session->RegLists.getRegTypeID(7), nullptr);
    EXPECT_EQ(session->Bookmarks.IndexOf({0, 7}), 0);

    // A new login with the solution that stayed active reads its files again.
    session->SetActive(false);
    session->PropertyValues.Clear();
    session->SetActive(true);
    EXPECT_NE(session->PropertyValues.FindValues(7), nullptr);
    EXPECT_EQ(session->Bookmarks.IndexOf({0, 7}), 0);
}

}  // namespace
}  // namespace kx
