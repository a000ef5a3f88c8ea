// Shortcuts of the records of the other trees and lists, by tag and modifier keys.
#include "client/ui/shortcuts/shortcut_record_drafts.h"

#include <gtest/gtest.h>

#include <map>

#include "client/core/caches/shortcut_list.h"
#include "client/ui/shortcuts/shortcut_default_icons.h"
#include "client/ui/shortcuts/shortcut_test_records.h"

namespace kx {
namespace {

using Kind = TShortCutSourceKind;
using Texts = std::map<std::string, std::string>;

// The server and database alias that drafts carry as "server" and "dbalias", so a shortcut knows
// where its record lives. Script and relation link commands go without them.
const TShortCutTarget kTarget{"localhost", "KARTA"};

// The object trees show names with markup.
TShortCutRecord Object() { return test::PersonRecord("<b>Novák</b>"); }

// Fills every template field, though each command takes its own share: a filter the location,
// reports and time sheets also the user, and a user form the language as well.
TShortCutRecord Template() {
    TShortCutRecord row;
    row.Name = "Přehled";
    row.Location = "Sestavy\\Přehled";
    row.UserName = "EVA";
    row.LangId = "CZ";
    return row;
}

// Leaves out parameters with an empty value, so expected tables list only what is filled. An empty
// parameter and a missing one therefore look the same to these tests.
Texts ParamsOf(const TShortCutDraft& draft) {
    Texts texts;
    for (const auto& [name, value] : draft.Params)
        if (!value.empty()) texts[name] = value;
    return texts;
}

// Aliases are the texts shown for parameter values, such as a parent's caption in place of its
// key. Empty ones are dropped as above.
Texts AliasesOf(const TShortCutDraft& draft) {
    Texts texts;
    for (const auto& [name, alias] : draft.Aliases)
        if (!alias.empty()) texts[name] = alias;
    return texts;
}

// The kind of control and its tag choose the command, and the keys and the row's own fields refine
// it. Cases with the same tag differ in those alone: 106 with a filled row shows the object, with
// an empty row it logs in to the database.
TEST(ShortcutCreation, EachTreeAndListTagGivesItsCommandCaptionAndParameters) {
    TShortCutRecord named;
    named.Name = "Adresy";
    named.Key = "1,40";
    // A relation row carries two records: Key is the relation's own, and ShownKey the object on
    // whose page it stands. The link command needs both, as "rkey" and "key".
    TShortCutRecord relation = Object();
    relation.RowKind = 4;
    relation.Name = "Zaměstnanec";
    relation.Key = "1,90";
    relation.ShownKey = "1,7";
    relation.ShownCaption = "Firma ACME";
    // Starts as a copy of the relation, so it keeps the key "1,90" and the shown object. The
    // changed kinds make the command edit a document, and the caption puts the object before the
    // name.
    TShortCutRecord document = relation;
    document.RowKind = 3;
    document.PropertyKind = 8;
    document.OwnRow = false;
    document.Name = "Smlouva";
    const Texts target{{"server", "localhost"}, {"dbalias", "KARTA"}};
    // Adds the target to a case's own parameters. Insert keeps entries already present, so a case
    // could state another server without losing it.
    const auto with = [&target](Texts more) {
        more.insert(target.begin(), target.end());
        return more;
    };
    struct Case {
        const char* what;
        Kind kind;
        int tag;
        // Shift first, then Alt: {false, true} is Alt alone.
        TShortCutKeys keys;
        TShortCutRecord row;
        // The object rows all have markup in their name. Trees strip it from the caption, while
        // the list case keeps it, because there the name is taken as plain text.
        const char *command, *caption;
        Texts params;
    } cases[] = {
        {"theme", Kind::Tree, 101, {}, named, "system.editTheme", "Adresy", with({{"tkey", "1,40"}})},
        {"property", Kind::Tree, 102, {}, named, "system.editProperty", "Adresy", with({{"pkey", "1,40"}})},
        {"relation", Kind::Tree, 103, {}, named, "system.editRelation", "Adresy", with({{"rkey", "1,40"}})},
        {"object", Kind::Tree, 106, {}, Object(), "system.showObject", "Osoba Novák",
         with({{"key", "1,7"}, {"ckey", "1,3"}, {"editable", "1"}})},
        {"object with Alt", Kind::Tree, 107, {false, true}, Object(), "system.newObject", "Nový Osoba",
         with({{"key", "1,7"}, {"ckey", "1,3"}, {"asFirst", "0"}})},
        {"database row of an object tree", Kind::Tree, 106, {}, TShortCutRecord{}, "system.loginDatabase", "KARTA",
         with({{"loginprompt", "0"}})},
        {"relation row", Kind::Tree, 110, {}, relation, "system.linkRelationTo", "Zaměstnanec Firma ACME",
         {{"key", "1,7"}, {"rkey", "1,90"}}},
        {"document row", Kind::Tree, 110, {}, document, "system.editDocument", "Firma ACME - Smlouva",
         with({{"akey", "1,90"}, {"isRelProp", "1"}, {"isInHist", "0"}, {"openReadOnly", "0"}})},
        {"filter", Kind::Tree, 112, {}, Template(), "system.showFilter", "Přehled",
         with({{"tmplLocation", "Sestavy\\Přehled"}})},
        {"user form", Kind::Tree, 113, {}, Template(), "system.showUserForm", "Přehled",
         with({{"key", "0,0"}, {"editable", "1"}, {"tmplLangid", "CZ"}, {"tmplLocation", "Sestavy\\Přehled"},
               {"tmplUsername", "EVA"}})},
        {"report", Kind::Tree, 114, {}, Template(), "system.showReport", "Přehled",
         with({{"tmplLocation", "Sestavy\\Přehled"}, {"tmplUsername", "EVA"}})},
        {"time sheet", Kind::Tree, 116, {}, Template(), "system.showTimeSheet", "Přehled",
         with({{"tmplLocation", "Sestavy\\Přehled"}, {"tmplUsername", "EVA"}})},
        {"object list", Kind::List, 106, {}, Object(), "system.showObject", "Osoba <b>Novák</b>",
         with({{"key", "1,7"}, {"ckey", "1,3"}, {"editable", "1"}})},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        const auto draft = RecordShortCutDraft(c.kind, c.tag, c.keys, kTarget, c.row);
        // Stops here when no draft came, since the lines below read through the optional.
        ASSERT_TRUE(draft);
        EXPECT_EQ(draft->CommandId, c.command);
        EXPECT_EQ(draft->Caption, c.caption);
        // Compares the whole map, so an additional filled parameter fails the case just as a
        // missing one does.
        EXPECT_EQ(ParamsOf(*draft), c.params);
    }
}

TEST(ShortcutCreation, ObjectRowsWithShiftMakeANewObjectUnderTheParent) {
    TShortCutRecord row = Object();
    // A parent is considered only for rows below the top level; the key and caption that follow
    // have no effect without this.
    row.TopLevel = false;
    row.ParentKey = "1,2";
    row.ParentCaption = "Firma ACME";
    const auto under = RecordShortCutDraft(Kind::Tree, 106, {true, false}, kTarget, row);
    ASSERT_TRUE(under);
    EXPECT_EQ(under->CommandId, "system.newObject");
    // The parameter holds the parent's key for the command, the alias its caption for the user:
    // "1,2" is shown as the firm's name.
    EXPECT_EQ(ParamsOf(*under).at("ukey"), "1,2");
    EXPECT_EQ(AliasesOf(*under).at("ukey"), "Firma ACME");
    EXPECT_EQ(AliasesOf(*under).at("key"), "Osoba Novák");
    EXPECT_EQ(AliasesOf(*under).at("server"), "localhost");
    // Without a key the row has no parent record, though it is not marked as top level. The alias
    // then names the root level instead of staying empty.
    row.ParentKey.clear();
    EXPECT_EQ(AliasesOf(*RecordShortCutDraft(Kind::Tree, 106, {true, false}, kTarget, row)).at("ukey"),
              "Kořenová úroveň");
    // Alt alone, or a top-level row, names no parent.
    EXPECT_FALSE(ParamsOf(*RecordShortCutDraft(Kind::Tree, 106, {false, true}, kTarget, row)).count("ukey"));
    // The parent key is still empty from above, so the top-level mark is the one change that makes
    // the alias disappear.
    row.TopLevel = true;
    EXPECT_FALSE(AliasesOf(*RecordShortCutDraft(Kind::Tree, 106, {true, false}, kTarget, row)).count("ukey"));
    // A class left empty shows as dots.
    row.ClassName.clear();
    EXPECT_EQ(AliasesOf(*RecordShortCutDraft(Kind::Tree, 106, {}, kTarget, row)).at("ckey"), "...");
}

TEST(ShortcutCreation, RowsThatNameNoCommandGiveNone) {
    // Tag 110 and row kind 3 are those of the document case above; the property kind, 2 instead of
    // 8, is among the differences, and a plain value has nothing to open.
    TShortCutRecord plainValue = Object();
    plainValue.RowKind = 3;
    plainValue.PropertyKind = 2;
    // Has a method name but no description. The name alone would be enough to build a command id,
    // so this shows that the description is required.
    TShortCutRecord undescribedScript;
    undescribedScript.MethodName = "Run";
    struct Case {
        const char* what;
        Kind kind;
        int tag;
        TShortCutRecord row;
    } cases[] = {{"unknown tree", Kind::Tree, 104, Object()},
                 {"list of classes", Kind::List, 105, Object()},
                 {"plain property value", Kind::Tree, 110, plainValue},
                 {"script without described method", Kind::Tree, 121, undescribedScript}};
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        EXPECT_FALSE(RecordShortCutDraft(c.kind, c.tag, {}, kTarget, c.row));
    }
}

TEST(ShortcutCreation, AScriptMethodRunsAsAScriptCommandWithTheFirstDefaultImage) {
    TShortCutRecord row;
    row.Name = "Fakturace";
    row.ScriptId = "12";
    row.ScriptDescription = "Měsíční fakturace";
    row.MethodName = "Vystavit";
    row.MethodDescription = "Vystavit faktury";
    const auto draft = RecordShortCutDraft(Kind::Tree, 121, {}, kTarget, row);
    ASSERT_TRUE(draft);
    // The id is put together from the script's id and the method's name, while the caption uses
    // the script's name and the method's description. The script's own description becomes the
    // hint.
    EXPECT_EQ(draft->CommandId, "script.12.Vystavit");
    EXPECT_EQ(draft->Caption, "Fakturace: Vystavit faktury");
    EXPECT_EQ(draft->Hint, "Měsíční fakturace");
    // No target either: the script and method are already in the command's name.
    EXPECT_TRUE(draft->Params.empty());
    // Asking for image -1 yields the default pair used when a command brings no image of its own.
    EXPECT_EQ(std::pair(draft->SmallIcon, draft->LargeIcon), DefaultShortCutIcons(-1));
    TKX_ShortCutList list;
    // Places the draft in a real list to show that the composed id survives as the command's name.
    TKX_ShortCut& made = PlaceShortCut(FindOrCreateShortCutGroup(list, "Skripty"), *draft);
    EXPECT_EQ(made.Command.GetName(), "script.12.Vystavit");
}

TEST(ShortcutCreation, TheProgramOpensThroughTheShellUnderItsName) {
    // The folder and the extension are cut off for the caption, and the parameter keeps the full
    // path. No target is passed in, so none appears among the parameters.
    const TShortCutDraft draft = ProgramShortCutDraft("/opt/kartex/bin/Kartex4.bin");
    EXPECT_EQ(draft.CommandId, "system.shellExec");
    EXPECT_EQ(draft.Caption, "Kartex4");
    EXPECT_EQ(ParamsOf(draft), (Texts{{"filename", "/opt/kartex/bin/Kartex4.bin"}}));
}

TEST(ShortcutCreation, AFoundIconWithoutItsLargeImageIsLeftPendingForTheSession) {
    TShortCutRecord row = Object();
    row.SmallIcon = MakeIcoPicture(16, 0x00FF00);
    row.LargeIcon = MakeIcoPicture(32, 0x00FF00);
    row.PendingImageIndex = 5;
    row.PendingIconKey = "1,77";
    // An object tree and a theme tree, to show that taking the row's icon is not limited to
    // objects.
    for (int tag : {106, 101}) {
        SCOPED_TRACE(tag);
        const auto draft = RecordShortCutDraft(Kind::Tree, tag, {}, kTarget, row);
        ASSERT_TRUE(draft);
        // The small image can be used at once; the index and key are handed on unchanged so that
        // the large one can be asked for later.
        EXPECT_EQ(draft->SmallIcon, row.SmallIcon);
        EXPECT_EQ(draft->PendingImageIndex, 5);
        EXPECT_EQ(draft->PendingIconKey, "1,77");
    }
    // Properties keep the command's defaults.
    EXPECT_TRUE(RecordShortCutDraft(Kind::Tree, 102, {}, kTarget, row)->SmallIcon.empty());
}

}  // namespace
}  // namespace kx
