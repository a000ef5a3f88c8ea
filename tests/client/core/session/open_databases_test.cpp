// The open database list and solutions.xml: a list whose cache folder was
// set without loading the file reads it before its sessions start and
// before it saves, so the cached solutions of the file survive.
#include "client/core/caches/solutions_db_link.h"
#include "client/core/session/open_databases.h"

#include <gtest/gtest.h>

#include <functional>
#include <string>

#include "client/core/connections/connection_rec.h"
#include "client/core/caches/solutions_file.h"
#include "support/qt/qt_wait.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

using test::DbLink;

// These four values must equal those given to DbLink, as they tie a session to its entry in the
// file.
void Database(TConnectionRec& rec, const char* port, const char* alias, const char* user) {
    rec.Server = "srv";
    rec.Port = port;
    rec.Alias = alias;
    rec.UserName = user;
}

// `link` is a copy that serves first as the search key and then as the place for what was read. A
// missing entry gives {-1}, which keeps it apart from an entry that has no solutions.
std::vector<int> SolutionIds(const std::string& stream, TSolutionsDbLink link) {
    std::vector<int> ids;
    if (!ReadDbLink(stream, link)) return {-1};
    for (const TKX_SolutionInfo& s : link.Solutions) ids.push_back(s.SolId);
    return ids;
}

// The folder may be set before or after the sessions are made. In both orders a save must not
// replace the file's solutions with the empty lists of sessions that never read it.
TEST(OpenDatabaseListTest, ACacheFolderSetWithoutLoadingKeepsTheFilesSolutions) {
    test::QtApp();
    struct Case {
        const char* name;
        // Makes the sessions of a and b in the list and sets its folder.
        std::function<void(TKartexOpenDatabaseList&, TConnectionRec&, TConnectionRec&, const std::string&)> setUp;
    };
    const Case cases[] = {
        {"folder first",
         [](TKartexOpenDatabaseList& list, TConnectionRec& a, TConnectionRec& b, const std::string& folder) {
             list.CacheFolder = folder;
             list.GetSession(&a);
             list.GetSession(&b);
         }},
        {"sessions first",
         [](TKartexOpenDatabaseList& list, TConnectionRec& a, TConnectionRec& b, const std::string& folder) {
             list.GetSession(&a);
             list.GetSession(&b);
             list.CacheFolder = folder;
         }},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::TempDir dir;
        // Two entries are written, because the save has to keep the solutions of both sessions.
        std::string file = DefaultSolutionsDocument();
        TSolutionsDbLink jan = DbLink("srv", "4050", "A", "jan");
        jan.DbType = "DATA";
        jan.Solutions = {{1, "Základ", "ZAK", "", ""}, {7, "Sklad", "SKL", "", ""}};
        WriteDbLink(file, jan);
        TSolutionsDbLink eva = DbLink("srv", "4051", "B", "eva");
        eva.Solutions = {{3, "Mzdy", "MZD", "", ""}};
        WriteDbLink(file, eva);
        ASSERT_TRUE(SaveSolutionsStream(dir.path(), file));

        TConnectionRec a, b;
        Database(a, "4050", "A", "jan");
        Database(b, "4051", "B", "eva");
        {
            // The list lives in a block of its own so that the file is examined after both saves,
            // the explicit one and the one at its end. The connections are declared outside it,
            // since the sessions point to them.
            TKartexOpenDatabaseList list;
            c.setUp(list, a, b, dir.str());
            ASSERT_TRUE(list.SaveSolutions());
            TKartexOpenDatabase* session = list.FindByConnection(&a, false);
            ASSERT_NE(session, nullptr);
            // The count of 2 shows that the file's solutions reached the session itself and were
            // not merely left in the file.
            EXPECT_EQ(session->Solutions->GetCount(), 2);
        }  // the list saves again when it ends

        const std::string saved = LoadSolutionsStream(dir.path());
        EXPECT_EQ(SolutionIds(saved, jan), (std::vector<int>{1, 7})) << saved;
        EXPECT_EQ(SolutionIds(saved, eva), (std::vector<int>{3})) << saved;
    }
}

// Loading from the first folder finds nothing, so the session of jan knows no solutions. Saving
// that state straight into the second folder would lose solution 5, hence the read before the
// write.
TEST(OpenDatabaseListTest, ASaveIntoAnotherFolderReadsThatFolderFirst) {
    test::QtApp();
    test::TempDir first, second;
    std::string file = DefaultSolutionsDocument();
    TSolutionsDbLink jan = DbLink("srv", "4050", "A", "jan");
    jan.Solutions = {{5, "Archiv", "ARC", "", ""}};
    WriteDbLink(file, jan);
    ASSERT_TRUE(SaveSolutionsStream(second.path(), file));

    // Declared before the list, so the connection outlives it; the list still uses its sessions
    // when it saves at its end.
    TConnectionRec a;
    Database(a, "4050", "A", "jan");
    TKartexOpenDatabaseList list;
    list.LoadSolutions(first.str());  // no file there
    list.GetSession(&a);
    ASSERT_TRUE(list.SaveSolutions(second.str()));
    EXPECT_EQ(SolutionIds(LoadSolutionsStream(second.path()), jan), (std::vector<int>{5}));
}

}  // namespace
}  // namespace kx
