// Login shortcuts made from database entries of the connections tree, and
// their place in a group.
#include "client/ui/shortcuts/shortcut_creation.h"

#include <gtest/gtest.h>

#include <memory>

#include "client/core/caches/shortcut_list.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/net/system_commands.h"
#include "client/ui/shortcuts/shortcut_default_icons.h"

namespace kx {
namespace {

// Makes a database entry without connecting. The path follows from the alias: KARTA gives
// /data/KARTA.fdb.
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
        // The port 4050 is left out of the server parameter, while 4051 is appended, as in
        // LOCALHOST:4051. The alias column is the text shown for the server, in lower case and
        // without a port.
        const char *server, *port, *param, *alias;
    } cases[] = {{"localhost", "4050", "localhost", "localhost"},
                 {"LOCALHOST", "4051", "LOCALHOST:4051", "localhost"},
                 {"srv.firma.cz", "4050", "srv.firma.cz", "srv.firma.cz"}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.server);
        // The database entry is a temporary that dies at the end of this line, so the draft must
        // hold copies of its texts.
        const TShortCutDraft draft = LoginShortCutDraft(*Database(c.server, c.port, "KARTA"));
        TKX_ShortCutList list;
        TKX_ShortCut& made = PlaceShortCut(FindOrCreateShortCutGroup(list, "Spojení"), draft);
        EXPECT_EQ(made.Caption, "KARTA");
        EXPECT_EQ(made.Command.GetName(), "system.loginDatabase");
        EXPECT_EQ(made.Command.GetParam("server"), c.param);
        EXPECT_EQ(made.Command.GetParam("dbalias"), "KARTA");
        // A parameter holds the value that the command takes and a result the text shown to the
        // user, here 0 and Ne.
        EXPECT_EQ(made.Command.GetParam("loginprompt"), "0");
        EXPECT_EQ(made.Command.GetResult("server"), c.alias);
        EXPECT_EQ(made.Command.GetResult("loginprompt"), "Ne");
        // The hint names the port in every case, also where the server parameter leaves it out.
        EXPECT_NE(made.Hint.find("Port: " + std::string(c.port)), std::string::npos);
        EXPECT_TRUE(list.Modified);
    }
}

TEST(ShortcutCreation, OneDatabaseTwiceGivesOneShortcut) {
    TKX_ShortCutList list;
    const auto db = Database("localhost", "4050", "KARTA");
    TKX_ShortCut& first = PlaceShortCut(FindOrCreateShortCutGroup(list, "Spojení"), LoginShortCutDraft(*db));
    // Hidden on purpose: placing the same login again must find this shortcut and show it, not add
    // a second one.
    first.SetVisible(false);
    TKX_ShortCut& second = PlaceShortCut(FindOrCreateShortCutGroup(list, "Spojení"), LoginShortCutDraft(*db));
    EXPECT_EQ(&first, &second);
    EXPECT_TRUE(second.GetVisible());
    ASSERT_EQ(list.GetGroupCount(), 1);
    EXPECT_EQ(list.GetGroup(0)->GetCount(), 1);
    // Another alias on the same server and port is another database, so it gets its own shortcut
    // in the same group.
    PlaceShortCut(FindOrCreateShortCutGroup(list, "Spojení"), LoginShortCutDraft(*Database("localhost", "4050", "JINA")));
    EXPECT_EQ(list.GetGroup(0)->GetCount(), 2);
}

TEST(ShortcutCreation, AClassNodeMakesANewObjectAndWithShiftEditsTheClass) {
    const TShortCutTarget target{"localhost", "KARTA"};
    const TClassRow row{false, "Faktura", "1,25"};
    // The Shift key decides between two commands for one class row: without it a new object of the
    // class, with it the class itself. The captions differ to match.
    struct Case {
        bool shift;
        const char *command, *caption;
        bool asFirst;
    } cases[] = {{false, "system.newObject", "Nový Faktura", true}, {true, "system.editClass", "Faktura", false}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.command);
        TKX_ShortCutList list;
        TKX_ShortCut& made = PlaceShortCut(FindOrCreateShortCutGroup(list, "Třídy"), ClassShortCutDraft(target, row, c.shift));
        EXPECT_EQ(made.Command.GetName(), c.command);
        EXPECT_EQ(made.Caption, c.caption);
        EXPECT_EQ(made.Command.GetParam("ckey"), "1,25");
        EXPECT_EQ(made.Command.GetResult("ckey"), "Faktura");
        EXPECT_EQ(made.Command.GetParam("server"), "localhost");
        EXPECT_EQ(made.Command.GetResult("server"), "localhost");
        EXPECT_EQ(made.Command.GetParam("dbalias"), "KARTA");
        // A new object carries asFirst with the value 0; the shortcut that edits the class must
        // not have that value.
        EXPECT_EQ(made.Command.GetParam("asFirst") == "0", c.asFirst);
    }
    // The root row stands for the database and has no class key, so it gives a login shortcut even
    // with Shift held.
    const TShortCutDraft root = ClassShortCutDraft(target, {true, "KARTA", ""}, true);
    EXPECT_EQ(root.CommandId, "system.loginDatabase");
    EXPECT_EQ(root.Caption, "KARTA");
}

TEST(ShortcutCreation, WithoutIconsANewShortcutShowsItsCommandsDefaultImage) {
    for (const char* command : {"loginDatabase", "editClass", "newObject"}) {
        SCOPED_TRACE(command);
        TShortCutDraft draft(command);
        draft.Caption = "x";
        TKX_ShortCutList list;
        TKX_ShortCut& made = PlaceShortCut(FindOrCreateShortCutGroup(list, "G"), draft);
        const auto [small, large] = DefaultShortCutIcons(FindSystemCommand(command));
        std::string ico;
        // The shortcut stores its icons encoded, so they are decoded before they are compared with
        // the default pictures.
        ASSERT_TRUE(DecodeIcoPicture(made.SmallIcon, ico));
        EXPECT_EQ(ico, small);
        ASSERT_TRUE(DecodeIcoPicture(made.LargeIcon, ico));
        EXPECT_EQ(ico, large);
        EXPECT_GE(made.GetImageIndex(), 0);
    }
    // Found icons win, also over the icons of an existing shortcut.
    TKX_ShortCutList list;
    // The same group is used for both calls below, so the second draft can meet the first one's
    // shortcut.
    TKX_ShortCutGroup& group = FindOrCreateShortCutGroup(list, "G");
    TClassRow row{false, "Faktura", "1,25"};
    // The row has no icons yet, so this shortcut starts with the default images.
    TKX_ShortCut& first = PlaceShortCut(group, ClassShortCutDraft({"srv", "DB"}, row, true));
    row.SmallIcon = MakeIcoPicture(16, 0xFF0000);
    row.LargeIcon = MakeIcoPicture(32, 0xFF0000);
    // The command and its parameters are the same as before, so the existing shortcut is reused,
    // and the pictures just added to the row replace its default ones.
    TKX_ShortCut& again = PlaceShortCut(group, ClassShortCutDraft({"srv", "DB"}, row, true));
    EXPECT_EQ(&first, &again);
    std::string ico;
    ASSERT_TRUE(DecodeIcoPicture(again.SmallIcon, ico));
    EXPECT_EQ(ico, row.SmallIcon);
}

}  // namespace
}  // namespace kx
