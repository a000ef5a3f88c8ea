// Login shortcuts made from database entries of the connections tree, and
// their place in a group.
#include "client/ui/shortcuts/shortcut_creation.h"

#include <gtest/gtest.h>

#include <memory>

#include "client/core/caches/shortcut_list.h"
#include "client/core/connections/connection_rec.h"

namespace kx {
namespace {

std::unique_ptr<TConnectionRec> Database(const char* server, const char* port, const char* alias) {
    auto db = std::make_unique<TConnectionRec>();
    db->Server = server;
    db->Port = port;
    db->Alias = alias;
    db->DatabaseName = std::string("/data/") + alias + ".fdb";
    db->UserName = "SYSDBA";
    return db;
}

TEST(ShortcutCreation, ALoginShortcutNamesTheServerAndTheDatabase) {
    struct Case {
        const char *server, *port, *param, *alias;
    } cases[] = {{"localhost", "4050", "localhost", "localhost"},
                 {"LOCALHOST", "4051", "LOCALHOST:4051", "localhost"},
                 {"srv.firma.cz", "4050", "srv.firma.cz", "srv.firma.cz"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        const TShortCutDraft draft = LoginShortCutDraft(*Database(c.server, c.port, "KARTA"));
        TKX_ShortCutList list;
        TKX_ShortCut& made = PlaceShortCut(FindOrCreateShortCutGroup(list, "Spojení"), draft);
        EXPECT_EQ(made.Caption, "KARTA");
        EXPECT_EQ(made.Command.GetName(), "system.loginDatabase");
        EXPECT_EQ(made.Command.GetParam("server"), c.param);
        EXPECT_EQ(made.Command.GetParam("dbalias"), "KARTA");
        EXPECT_EQ(made.Command.GetParam("loginprompt"), "0");
        EXPECT_EQ(made.Command.GetResult("server"), c.alias);
        EXPECT_EQ(made.Command.GetResult("loginprompt"), "Ne");
        EXPECT_NE(made.Hint.find("Port: " + std::string(c.port)), std::string::npos);
        EXPECT_TRUE(list.Modified);
    }
}

TEST(ShortcutCreation, OneDatabaseTwiceGivesOneShortcut) {
    TKX_ShortCutList list;
    const auto db = Database("localhost", "4050", "KARTA");
    TKX_ShortCut& first = PlaceShortCut(FindOrCreateShortCutGroup(list, "Spojení"), LoginShortCutDraft(*db));
    first.SetVisible(false);
    TKX_ShortCut& second = PlaceShortCut(FindOrCreateShortCutGroup(list, "Spojení"), LoginShortCutDraft(*db));
    EXPECT_EQ(&first, &second);
    EXPECT_TRUE(second.GetVisible());
    ASSERT_EQ(list.GetGroupCount(), 1);
    EXPECT_EQ(list.GetGroup(0)->GetCount(), 1);
    PlaceShortCut(FindOrCreateShortCutGroup(list, "Spojení"), LoginShortCutDraft(*Database("localhost", "4050", "JINA")));
    EXPECT_EQ(list.GetGroup(0)->GetCount(), 2);
}

}  // namespace
}  // namespace kx
