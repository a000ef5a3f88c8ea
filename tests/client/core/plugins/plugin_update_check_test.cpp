// The update check without a server: which installed libraries of a
// connection's folder a session's extended information keeps or removes,
// and that nothing is touched while no document was read.
#include <gtest/gtest.h>

#include <filesystem>

#include "client/core/session/ex_info_list.h"
#include "client/core/session/open_databases.h"
#include "plugin_test_folder.h"
#include "support/qt/qt_wait.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

std::string Document(const std::string& plugins) {
    return "<EXTENDED_INFO sol_id=\"5\"><PLUGINS>" + plugins + "</PLUGINS></EXTENDED_INFO>";
}

std::string Mzp(const std::string& location, const std::string& version) {
    return "<MZP location=\"" + location + "\" name=\"Knihovna\" template_id=\"1\" tversion=\"" + version + "\"/>";
}

class PlugInUpdateCheck : public ::testing::Test {
protected:
    void SetUp() override {
        test::QtApp();
        rec.Server = "Sklad.example";
        rec.Alias = "Main";
        rec.DbVersion.a = 4;
        session = std::make_unique<TKartexOpenDatabase>(&rec, nullptr);
        session->Solutions->SetActiveSolution(5);
        mine = TPlugInCache::ConnectionFolderName(&rec, 5);
        ASSERT_EQ(mine, "sklad.example_main 5");
        folder.Add("Orders", mine + "/Orders.so");  // FileVersion 4.2.0.9
        folder.Add("Quiet", mine + "/Old.so");
        folder.Add("Orders", "sklad.example_main 6/Orders.so");
        cache.UserFolder = folder.User();
        cache.ClientVersion = "4.0.3.0";
        cache.Reporter = [this](const std::string& m) { reports.push_back(m); };
        cache.LoadFolder(folder.Root(), true);
        ASSERT_EQ(cache.GetCount(), 3);
    }
    void Check(const std::string& document) {
        session->ExInfo->LoadFromStream(document);
        cache.CheckUpdates(*session);
    }
    bool Installed(const std::string& relative) const {
        return fs::exists(folder.Path(relative)) && cache.FindItemByPath(folder.Path(relative));
    }

    TConnectionRec rec;
    std::unique_ptr<TKartexOpenDatabase> session;
    std::string mine;
    test::PlugInFolder folder;
    TPlugInCache cache;
    std::vector<std::string> reports;
};

TEST_F(PlugInUpdateCheck, WithoutADocumentNothingIsRemoved) {
    Check("not a document");
    EXPECT_EQ(cache.GetCount(), 3);
    EXPECT_TRUE(Installed(mine + "/Old.so"));
}

TEST_F(PlugInUpdateCheck, WhatTheServerNoLongerListsGoesOnlyFromTheConnectionsFolder) {
    // Orders as installed: kept, nothing to fetch; Old is gone from the list;
    // a bad location is refused before anything is asked.
    Check(Document(Mzp("Orders", "4.2.0.9") + Mzp("..\\Evil", "9.0.0.0")));
    EXPECT_TRUE(Installed(mine + "/Orders.so"));
    EXPECT_FALSE(fs::exists(folder.Path(mine + "/Old.so")));
    EXPECT_EQ(cache.FindItemByPath(folder.Path(mine + "/Old.so")), nullptr);
    EXPECT_TRUE(Installed("sklad.example_main 6/Orders.so"));
    EXPECT_FALSE(cache.Download);
    ASSERT_EQ(reports.size(), 1u);
    EXPECT_NE(reports[0].find("..\\Evil"), std::string::npos);

    // A session without MZP items removes every library of its folder.
    Check(Document(""));
    EXPECT_FALSE(fs::exists(folder.Path(mine + "/Orders.so")));
    EXPECT_TRUE(Installed("sklad.example_main 6/Orders.so"));
    EXPECT_EQ(cache.GetCount(), 1);
}

TEST_F(PlugInUpdateCheck, ANewerVersionKeepsTheOldLibraryUntilOneArrives) {
    // Without a connection to send on, nothing goes out: the download ends
    // at once and the installed library stays.
    Check(Document(Mzp("Orders", "4.2.0.10")));
    EXPECT_FALSE(cache.Download);
    EXPECT_TRUE(Installed(mine + "/Orders.so"));
}

}  // namespace
}  // namespace kx
