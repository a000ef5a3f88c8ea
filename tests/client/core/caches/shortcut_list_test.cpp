// The shortcut tree: change reports, visibility texts, the shortcut file
// through an outside XML tool, merging, assignment and the image lists.
#include <gtest/gtest.h>

#include <unistd.h>

#include <filesystem>

#include "client/core/caches/shortcut_list.h"
#include "common/text/base64.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// Groups "A" (a1, a2), "B" (b1) and "C" (no shortcuts).
void Fill(TKX_ShortCutList& list) {
    for (const char* caption : {"A", "B", "C"}) list.AddGroup(false)->SetCaption(caption);
    for (const char* caption : {"a1", "a2"}) list.GetGroup(0)->AddShortCut(false)->SetCaption(caption);
    list.GetGroup(1)->AddShortCut(false)->SetCaption("b1");
}

struct Senders {
    explicit Senders(TKX_ShortCutList& list) {
        list.Notifier.AddListener(this, "test", [this](void* sender) { seen.push_back(sender); }, "AfterChange");
    }
    std::vector<void*> seen;
};

TEST(ShortcutListTest, VisibilityTexts) {
    TKX_ShortCutList list;
    Fill(list);
    struct Case {
        std::string name;
        std::function<void()> change;
        std::string groups, items;
    };
    for (const Case& c : std::vector<Case>{
             {"all visible", [] {}, "*", "*"},
             {"one shortcut hidden", [&] { list.GetGroup(0)->GetItem(1)->SetVisible(false); }, "*",
              "\"A\\a1\",\"B\\*\",\"C\\*\""},
             {"one of three groups hidden", [&] { list.GetGroup(1)->SetVisible(false); }, "\"A\",\"C\"",
              "\"A\\a1\",\"C\\*\""},
         }) {
        c.change();
        std::string groups, items;
        list.GetVisibility(groups, items);
        EXPECT_EQ(groups, c.groups) << c.name;
        EXPECT_EQ(items, c.items) << c.name;
    }
    TKX_ShortCutList other;
    Fill(other);
    other.SetVisibility("", "");  // a fresh list: nothing changes
    EXPECT_TRUE(other.GetGroup(0)->GetVisible());
    other.SetVisibility("\"A\",\"C\"", "\"A\\a1\",\"C\\*\"");
    std::string groups, items;
    other.GetVisibility(groups, items);
    EXPECT_EQ(groups, "\"A\",\"C\"");
    EXPECT_EQ(items, "\"A\\a1\",\"C\\*\"");
    EXPECT_TRUE(other.GetGroup(1)->GetItem(0)->Visible);  // a hidden group's shortcut keeps its flag
}

TEST(ShortcutListTest, ChangeReportsAndBrackets) {
    TKX_ShortCutList list;
    Fill(list);
    Senders senders(list);
    TKX_ShortCutGroup* a = list.GetGroup(0);
    a->GetItem(0)->SetHint("h");
    a->BeginUpdate();
    a->GetItem(0)->SetHint("h2");
    a->GetItem(1)->SetAgent(true);
    a->EndUpdate();
    list.BeginUpdate();
    list.GetGroup(2)->SetIndex(0);  // at once, also inside the bracket
    list.GetGroup(1)->SetHint("x");
    list.EndUpdate();
    EXPECT_EQ(senders.seen, (std::vector<void*>{a->GetItem(0), a, &list, &list}));
    EXPECT_EQ(list.GetGroup(0)->Caption, "C");
    EXPECT_THROW(a->GetItem(0)->SetCaption(""), EShortcutConstraint);
    EXPECT_EQ(a->GetItem(0)->Caption, "a1");
}

std::string Icon(int pixels) { return EncodeBase64Lines(MakeIcoPicture(pixels, 0x336699)); }

TEST(ShortcutListTest, FileRoundTripThroughXmllint) {
    test::TempDir dir;
    TKX_ShortCutList list;
    list.LangId = "CZ";
    TKX_ShortCutGroup* g = list.AddGroup(false);
    g->SetCaption("Práce");
    g->SetColor(0x00FF00);
    TKX_ShortCut* s = g->AddShortCut(false);
    s->SetCaption("Přehledy");
    s->SetHint("první\r\ndruhá");
    s->SetAgent(true);
    s->Command.SetName("action.frmHome.acEdit");
    s->Command.SetParam("title", "a, b\r\nc");
    s->Command.SetParam("plain", "x");
    s->Command.SetResult("title", "Nadpis");
    s->Command.Extra = "extra\r\ntext";
    s->SetIcons(Icon(16), Icon(32));
    const std::string file = (dir / "Shortcuts_CZ.sml").string();
    ASSERT_TRUE(list.SaveToFile(file));
    EXPECT_FALSE(list.Modified);

    const std::string linted = (dir / "linted.sml").string();
    const test::ProcessResult lint = test::RunProcess({"xmllint", "--output", linted, file});
    ASSERT_EQ(lint.exitCode, 0) << lint.output;
    TKX_ShortCutList back;
    std::string error;
    ASSERT_TRUE(back.LoadFromFile(linted, error)) << error;
    ASSERT_EQ(back.GetGroupCount(), 1);
    const TKX_ShortCutGroup& bg = *back.GetGroup(0);
    EXPECT_EQ(bg.Caption, "Práce");
    EXPECT_EQ(bg.Color, 0x00FF00);
    ASSERT_EQ(bg.GetCount(), 1);
    const TKX_ShortCut& bs = *bg.GetItem(0);
    EXPECT_EQ(bs.Hint, "první\r\ndruhá");
    EXPECT_TRUE(bs.Agent);
    EXPECT_EQ(bs.Command.GetName(), "action.frmhome.acEdit");
    EXPECT_EQ(bs.Command.GetParam("title"), "a, b\r\nc");
    EXPECT_EQ(bs.Command.GetResult("title"), "Nadpis");
    EXPECT_EQ(bs.Command.Results.size(), 1u);  // an empty alias gives no result
    EXPECT_EQ(bs.Command.Extra, "extra\r\ntext");
    EXPECT_EQ(bs.SmallIcon, Icon(16));
    TKX_ShortCut* icons = back.GetGroup(0)->GetItem(0);
    EXPECT_EQ(icons->GetImageIndex(), 0);
    EXPECT_EQ(back.SmallImages.Picture(0), MakeIcoPicture(16, 0x336699));
    EXPECT_EQ(back.LargeImages.Count(), 1);

    // Loading twice without Reset keeps one copy, with the parameters on top.
    back.GetGroup(0)->GetItem(0)->Command.SetParam("added", "1");
    ASSERT_TRUE(back.LoadFromFile(linted, error)) << error;
    ASSERT_EQ(back.GetGroupCount(), 1);
    ASSERT_EQ(back.GetGroup(0)->GetCount(), 1);
    EXPECT_EQ(back.GetGroup(0)->GetItem(0)->Command.GetParam("added"), "1");
    EXPECT_EQ(back.GetGroup(0)->GetItem(0)->Command.GetParamCount(), 3);
}

TEST(ShortcutListTest, ReadFailures) {
    test::TempDir dir;
    const std::string file = (dir / "s.sml").string();
    test::WriteFile(file,
                    "<?xml version=\"1.0\" encoding=\"windows-1250\"?><SHORTCUTS>"
                    "<GROUP caption=\"G\"><SHORTCUT caption=\"ok\" command=\"system.showReports\"/></GROUP>"
                    "<GROUP caption=\"H\"><SHORTCUT caption=\"bad\" command=\"shortcut.x.y\"/></GROUP>"
                    "</SHORTCUTS>");
    TKX_ShortCutList list;
    std::string error;
    EXPECT_FALSE(list.LoadFromFile(file, error));
    EXPECT_EQ(error, "Chyba čtení souboru " + file);
    EXPECT_EQ(list.GetGroupCount(), 1);  // the groups read before stay
    EXPECT_FALSE(list.LoadFromFile((dir / "missing.sml").string(), error));
    EXPECT_FALSE(list.LoadFromStream("<SHORTCUTS><GROUP", error));
    EXPECT_EQ(error.rfind("XML PARSE ERROR: ", 0), 0u) << error;
}

TEST(ShortcutListTest, ModifiedStaysWhenTheFileCannotBeWritten) {
    test::TempDir dir;
    TKX_ShortCutList list;
    Fill(list);
    ASSERT_TRUE(list.Modified);
    const std::string file = (dir / "missing" / "s.sml").string();
    test::WriteFile(dir / "missing", "a file where the folder should be");
    EXPECT_FALSE(list.SaveToFile(file));
    EXPECT_TRUE(list.Modified);
    EXPECT_TRUE(list.SaveToFile((dir / "s.sml").string()));
    EXPECT_FALSE(list.Modified);
}

TEST(ShortcutListTest, AssignToRenamesByFirstCaption) {
    TKX_ShortCutList shared;
    Fill(shared);
    TKX_ShortCutList copy;
    shared.AssignTo(copy);
    copy.GetGroup(0)->GetItem(0)->SetCaption("renamed");
    copy.GetGroup(0)->GetItem(1)->Command.SetParam("p", "1");
    copy.DeleteGroup(2);
    Senders senders(shared);
    copy.AssignTo(shared);
    ASSERT_EQ(shared.GetGroupCount(), 2);
    ASSERT_EQ(shared.GetGroup(0)->GetCount(), 2);
    EXPECT_EQ(shared.GetGroup(0)->GetItem(0)->Caption, "renamed");
    EXPECT_EQ(shared.GetGroup(0)->GetItem(1)->Command.GetParam("p"), "1");
    EXPECT_FALSE(senders.seen.empty());
    EXPECT_EQ(senders.seen.back(), &shared);
}

TEST(ShortcutListTest, ImageIndexes) {
    TKX_ShortCutList list;
    Fill(list);
    TKX_ShortCut* small = list.GetGroup(0)->GetItem(0);
    small->SetIcons(Icon(16), "");
    EXPECT_EQ(small->GetImageIndex(), -1);
    EXPECT_EQ(list.SmallImages.Count(), 0);
    TKX_ShortCut* bad = list.GetGroup(0)->GetItem(1);
    bad->SetIcons(Icon(16), "not an icon");
    EXPECT_THROW(bad->GetImageIndex(), EKxError);
    EXPECT_EQ(list.SmallImages.Count(), list.LargeImages.Count());
}

}  // namespace
}  // namespace kx
