#include "client/core/session/error_subst.h"

#include <gtest/gtest.h>

#include "support/folder_roots.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

TEST(ConnectionsWindowTest, ErrorTextsAreRewrittenWithTheOriginalKept) {
    test::TestFolderRoots roots;
    const std::string file = ErrorSubstFileName("cs");
    EXPECT_EQ(file, (roots.root() / "Langs/ErrorSubst_cs.cfg").string());
    test::WriteFile(file, "Your user name and password are not defined\r\n\r\nŠpatné jméno nebo heslo\r\n"
                          "lock\nzámek\norphan pattern\n");
    TErrorSubstTable table;
    table.Load(file);
    EXPECT_EQ(table.Count(), 2u);
    EXPECT_EQ(table.Apply("Your user name and password are not defined. Ask"),
              "Špatné jméno nebo heslo. Ask\r\n(Your user name and password are not defined. Ask)");
    EXPECT_EQ(table.Apply("lock lock"), "zámek zámek\r\n(lock lock)");
    EXPECT_EQ(table.Apply("nothing to change"), "nothing to change");
    table.Load(file + ".missing");
    EXPECT_EQ(table.Count(), 0u);
}

}  // namespace
}  // namespace kx
