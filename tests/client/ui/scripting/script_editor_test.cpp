// The local script editor offscreen over a scripts folder of its own: saving
// new and changed scripts, the check boxes' section of _ScrMng_.ini, the
// compiler's messages, a folder the editor cannot write to, the tree's
// search and empty text, and the main menu's item of the window.
#include <gtest/gtest.h>

#include <QAbstractItemModel>
#include <QAction>
#include <QLabel>
#include <QMenu>
#include <QTest>
#include <QTreeWidget>

#include <Qsci/qsciscintilla.h>

#include <filesystem>

#include "client/core/plugins/script_cache.h"
#include "client/core/records/display_texts.h"
#include "client/ui/main/main_form.h"
#include "client/ui/scripting/script_catalogue.h"
#include "client/ui/scripting/script_editor_window.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/language/language_manager.h"
#include "common/ui/virtual_tree/vt_utils.h"
#include "support/folder_roots.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// Every test works on a temporary folder, but the script cache is shared by the whole process. The
// fixture therefore points it to the test's folders and empties it afterwards.
class ScriptEditor : public ::testing::Test {
protected:
    // The settings folder is set before any script is loaded, so that the check boxes never touch
    // a real user's settings.
    void SetUp() override {
        std::filesystem::create_directories(scripts);
        ScriptCache().SetSettingsFolder(settings.string());
    }
    // The window works with the cache's scripts, so it has to go before they are cleared.
    void TearDown() override {
        window.reset();
        ScriptCache().Clear();
    }

    // The order matters: the files are written first, then loaded into the cache, and only then is
    // the window made that shows them.
    void Open(const std::vector<std::pair<std::string, std::string>>& files) {
        for (const auto& [name, text] : files) test::WriteFile(scripts / name, text);
        ScriptCache().LoadFolder(scripts.string());
        window = std::make_unique<TfrmScriptEdMDI>(nullptr, &services);
        // Message boxes are recorded instead of shown; a modal one would stop the test, as nobody
        // is there to close it.
        window->MessageBox = [this](const std::string& text, const std::string&, int) {
            boxes.push_back(text);
            return 0;
        };
        window->show();
    }

    // Focuses the script's node and opens it.
    void Edit(const std::string& nameKey) {
        // Walks all nodes, folders included, for which ItemOf gives null. The key is the file name
        // without its extension. An ASSERT in a helper ends only the helper, so the calling test
        // goes on after a failure.
        PVirtualNode node = nullptr;
        for (PVirtualNode n = window->vstList->GetFirst(); n; n = window->vstList->GetNext(n))
            if (const TScriptItem* item = TfrmScriptEdMDI::ItemOf(n); item && item->FileName == nameKey) node = n;
        ASSERT_NE(node, nullptr) << nameKey;
        // The edit action takes the focused node, so the focus has to be set first.
        window->vstList->SetFocusedNode(node);
        window->acEditExecute();
        ASSERT_EQ(window->CurrentName(), nameKey);
    }

    // Members are built in this order: the two paths need the folder, and the window needs the
    // services, which it must not outlive.
    test::TempDir dir;
    const std::filesystem::path scripts = dir.path() / "Scripts";
    const std::filesystem::path settings = dir.path() / "User";
    Tscr_func_dm services;
    std::unique_ptr<TfrmScriptEdMDI> window;
    std::vector<std::string> boxes;
};

TEST_F(ScriptEditor, ANewScriptIsSavedUnderTheNameOfItsHeader) {
    // A header without a name gives "_.pas"; the space in "Month end" becomes an underscore in the
    // file name.
    struct TCase {
        const char* text;
        const char* file;
    };
    for (const TCase& t : {TCase{"// Description=no name\r\nbegin\r\nend.\r\n", "_.pas"},
                           TCase{"// Name=Month end\r\n// Cathegory=Reports\\Monthly\r\nbegin\r\nend.\r\n", "Month_end.pas"}}) {
        Open({});
        window->acNewExecute();
        window->Editor->setText(t.text);
        EXPECT_TRUE(window->Modified());
        ASSERT_TRUE(window->acSaveExecute()) << ::testing::PrintToString(boxes);
        EXPECT_FALSE(window->Modified());
        // Compared byte for byte, so the CR LF line ends must come through editor and file
        // unchanged.
        EXPECT_EQ(test::ReadFile(scripts / t.file), t.text);
        // The cache and the tree know the script by the file's stem, "Month_end", and not by the
        // name in the header, "Month end".
        const std::string key = std::filesystem::path(t.file).stem().string();
        EXPECT_EQ(window->CurrentName(), key);
        ASSERT_NE(ScriptCache().FindScript(key), nullptr);
        EXPECT_NE(window->FindScriptNode(key), nullptr);
        // The next pass opens a window of its own, so this one and the shared cache are cleared
        // here as well as in TearDown.
        window.reset();
        ScriptCache().Clear();
    }
}

TEST_F(ScriptEditor, ANewScriptDoesNotOverwriteTheFileOfAnotherOne) {
    const std::string kept = "// Name=a\r\nbegin\r\nend.\r\n";
    Open({{"a.pas", kept}});
    window->acNewExecute();
    window->Editor->setText("// Name=a\r\nbegin\r\n  { another }\r\nend.\r\n");
    // The refused save leaves everything as it was: the message names the file, the old contents
    // stay, the text is still modified and the cache gains no second script.
    EXPECT_FALSE(window->acSaveExecute());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("a.pas"), std::string::npos) << boxes[0];
    EXPECT_EQ(test::ReadFile(scripts / "a.pas"), kept);
    EXPECT_TRUE(window->Modified());
    EXPECT_EQ(ScriptCache().Count(), 1);
}

TEST_F(ScriptEditor, AJavaScriptSavedBecomesAPascalFileOfTheSameName) {
    Open({{"old.js", "// Name=old\r\nfunction run() {}\r\n"}});
    Edit("old");
    window->Editor->setText("// Name=old\r\nbegin\r\nend.\r\n");
    ASSERT_TRUE(window->acSaveExecute());
    // The new file is written and the old one removed; if both stayed, two files would claim the
    // same script name.
    EXPECT_TRUE(std::filesystem::exists(scripts / "old.pas"));
    EXPECT_FALSE(std::filesystem::exists(scripts / "old.js"));
    EXPECT_EQ(window->CurrentKind(), 1);
}

TEST_F(ScriptEditor, ANewCategoryMovesTheNodeAndAnEmptiedFolderGoes) {
    Open({{"a.pas", "// Name=a\r\n// Cathegory=Old\r\nbegin\r\nend.\r\n"},
          {"b.pas", "// Name=b\r\n// Cathegory=Kept\r\nbegin\r\nend.\r\n"}});
    // Lists the first level below the local root, leaving out the nodes that are scripts. The
    // result comes in tree order: Kept stands before Old although a.pas is in Old.
    const auto folders = [this] {
        std::vector<std::string> texts;
        for (PVirtualNode n = window->vstList->GetFirstChild(window->LocalRoot); n; n = window->vstList->GetNextSibling(n))
            if (!TfrmScriptEdMDI::ItemOf(n)) texts.push_back(window->vstList->Text(n, -1));
        return texts;
    };
    EXPECT_EQ(folders(), (std::vector<std::string>{"Kept", "Old"}));
    Edit("a");
    // The backslash separates levels, so this category needs two nested folders, neither of which
    // exists yet.
    window->Editor->setText("// Name=a\r\n// Cathegory=New\\Sub\r\nbegin\r\nend.\r\n");
    ASSERT_TRUE(window->acSaveExecute());
    // Old lost its only script and is gone; Kept still has b and remains.
    EXPECT_EQ(folders(), (std::vector<std::string>{"Kept", "New"}));
    // Looked up again after the save, because the script now sits at another place in the tree.
    PVirtualNode node = window->FindScriptNode("a");
    ASSERT_NE(node, nullptr);
    EXPECT_EQ(window->vstList->Text(node->Parent, -1), "Sub");
    EXPECT_EQ(window->vstList->Text(node->Parent->Parent, -1), "New");
}

TEST_F(ScriptEditor, TheCheckBoxWritesTheDisabledSectionOfTheSettings) {
    Open({{"a.pas", "// Name=a\r\nbegin\r\nend.\r\n"}});
    QAbstractItemModel* model = window->vstList->model();
    const QModelIndex root = model->index(0, 0);
    // The root is the local folder, and the script without a category is its first child.
    const QModelIndex script = model->index(0, 0, root);
    ASSERT_EQ(model->data(script).toString(), "a");
    EXPECT_FALSE(model->flags(root) & Qt::ItemIsUserCheckable);  // a folder has no check box
    // The section lists what is disabled, so the stored number is the opposite of the check mark:
    // unchecked writes 1, checked writes 0.
    for (const auto& [state, stored] : {std::pair{Qt::Unchecked, 1}, std::pair{Qt::Checked, 0}}) {
        ASSERT_TRUE(model->setData(script, state, Qt::CheckStateRole));
        const TIniDocument ini = TIniDocument::Load(ScriptCache().SettingsFileName());
        // The default -1 tells a missing key from a stored 0, so checking the box again has to
        // leave the key in the file.
        EXPECT_EQ(ini.ReadInteger("Disabled", "a.pas", -1), stored);
        EXPECT_EQ(ScriptCache().FindScript("a")->Enabled, stored == 0);
    }
}

TEST_F(ScriptEditor, RunCompilesFirstAndASyntaxErrorListsRowsAndRunsNothing) {
    Open({{"bad.pas", "// Name=bad\r\nbegin\r\n  RaiseException(erCustomError, 'ran');\r\n  x := ;\r\nend.\r\n"},
          {"good.pas", "// Name=good\r\nbegin\r\n  RaiseException(erCustomError, 'ran');\r\nend.\r\n"}});
    Edit("bad");
    window->acRunExecute();
    // The statement that raises the exception stands before the faulty line. Had the script
    // started, its message would be here.
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);  // nothing ran
    ASSERT_GT(window->lvErrors->topLevelItemCount(), 0);
    const QTreeWidgetItem* row = window->lvErrors->topLevelItem(0);
    EXPECT_EQ(row->text(0), "Error:");
    // The position begins with the row: the incomplete assignment is on the fourth line of the
    // text, counted from 1.
    EXPECT_TRUE(row->text(1).startsWith("[4,")) << row->text(1).toStdString();
    EXPECT_FALSE(row->text(2).isEmpty());
    EXPECT_FALSE(window->lvErrors->isHidden());

    Edit("good");
    window->acRunExecute();
    // A successful compilation clears the rows of the previous script and hides the list again.
    EXPECT_EQ(window->lvErrors->topLevelItemCount(), 0);
    EXPECT_TRUE(window->lvErrors->isHidden());
    // This time the exception is raised, and its text arrives in a message box, which also proves
    // that the script ran.
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find("ran"), std::string::npos) << boxes[0];
}

TEST_F(ScriptEditor, AScriptThatCannotBeWrittenKeepsTheTextAndStaysModified) {
    const std::string original = "// Name=a\r\nbegin\r\nend.\r\n";
    Open({{"a.pas", original}});
    Edit("a");
    const QString edited = "// Name=a\r\nbegin\r\n  { changed }\r\nend.\r\n";
    window->Editor->setText(edited);
    // The folder is gone and a plain file stands in its place: no one may write there.
    std::filesystem::remove_all(scripts);
    test::WriteFile(scripts, "not a folder");
    // After the failed save the user's text is still in the editor, and the cache keeps the source
    // it had, so neither side pretends that the file was written.
    EXPECT_FALSE(window->acSaveExecute());
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_FALSE(boxes[0].empty());
    EXPECT_EQ(window->Editor->text(), edited);
    EXPECT_TRUE(window->Modified());
    EXPECT_EQ(ScriptCache().FindScript("a")->Source, original);
}

TEST_F(ScriptEditor, TypingInTheTreeFindsAScriptByItsFirstLettersAndShowsWhatWasTyped) {
    Open({{"alpha.pas", "// Name=Alpha\r\nbegin\r\nend.\r\n"},
          {"probe.pas", "// Name=Probe\r\nbegin\r\nend.\r\n"},
          {"prompt.pas", "// Name=Prompt\r\nbegin\r\nend.\r\n"}});
    TSearchTextVTree* tree = window->vstList;
    // Gives the text of the focused node, or an empty string without one, so a lost focus shows as
    // a failed comparison and not as a crash.
    const auto focused = [&] { return tree->FocusedNode() ? tree->Text(tree->FocusedNode(), -1) : std::string(); };
    // Taken from the display texts and not written out, so the test does not depend on the
    // language.
    const std::string searching = DisplayTexts().Searching;
    struct TCase {
        const char* typed;
        const char* found;
        const char* status;
    };
    // The letters gather: "pro" finds Probe, one more "m" goes on to Prompt;
    // letters that match nothing leave the focus where it is.
    for (const TCase& c : {TCase{"PRO", "Probe", "PRO"}, TCase{"m", "Prompt", "PROm"}, TCase{"x", "Prompt", "PROmx"}}) {
        // Letter case is ignored for the search but kept in the status: "PRO" and then "m" show as
        // "PROm". A letter that finds nothing is kept too, giving "PROmx".
        QTest::keyClicks(tree, c.typed);
        EXPECT_EQ(focused(), c.found) << c.typed;
        EXPECT_EQ(window->stMessage->text().toStdString(), searching + c.status) << c.typed;
    }
    QTest::keyClick(tree, Qt::Key_Escape);
    EXPECT_EQ(window->stMessage->text(), QString());
    EXPECT_EQ(tree->SearchText(), QString());
    // After a pause the next letter starts a new search.
    QTest::keyClicks(tree, "a");
    EXPECT_EQ(focused(), "Alpha");
    // The status text empties by itself when the pause is over; the test waits for that, five
    // seconds at most. If the "a" were still remembered, the next key would search for "ap" and
    // the focus would stay on Alpha.
    EXPECT_TRUE(QTest::qWaitFor([&] { return window->stMessage->text().isEmpty(); }, 5000));
    QTest::keyClicks(tree, "p");
    EXPECT_EQ(focused(), "Probe");
    EXPECT_EQ(window->stMessage->text().toStdString(), searching + "p");
}

TEST_F(ScriptEditor, AnEmptyTreeSaysSoAndTheHeaderHasTheListsLook) {
    Open({});
    TSearchTextVTree* tree = window->vstList;
    EXPECT_EQ(tree->EmptyText.toStdString(), LangConst("LS_EMPTY", "Žádné položky"));
    // Takes out every node that is left, since the text is meant for an empty tree.
    tree->Clear();
    const QImage withText = tree->viewport()->grab().toImage();
    tree->EmptyText.clear();
    // The two pictures differ only in the empty text, so any difference between them comes from
    // painting it.
    const QImage blank = tree->viewport()->grab().toImage();
    EXPECT_NE(withText, blank) << "the empty text is painted";
    using QueryElements = void (*)(TVTHeader*, THeaderPaintInfo&, THeaderPaintElements&);
    using AdvancedDraw = void (*)(TVTHeader*, THeaderPaintInfo&, THeaderPaintElements);
    // target() returns null unless the handler was stored as exactly this function pointer type,
    // so the aliases must repeat the signatures to the letter, including which argument is a
    // reference.
    const auto* query = tree->Header()->OnHeaderDrawQueryElements.target<QueryElements>();
    const auto* draw = tree->Header()->OnAdvancedHeaderDraw.target<AdvancedDraw>();
    ASSERT_TRUE(query && draw);
    EXPECT_EQ(*query, &VTHeaderDrawQueryElements);
    EXPECT_EQ(*draw, &VTAdvancedHeaderDraw);
}

TEST_F(ScriptEditor, TheMainMenusItemTakesTheWindowsHint) {
    test::TestFolderRoots roots;
    // Follows the test's roots, so that the client's folders are taken from them.
    InitClientFolders();
    TfrmMain main;
    InstallScriptEditor(main);
    QAction* item = main.findChild<QAction*>("acScriptEditor");
    ASSERT_NE(item, nullptr);
    // A text that cannot be right, so the later match must come from AfterLanguageChange.
    item->setText("stale");
    Open({});
    window->AfterLanguageChange();
    EXPECT_EQ(item->text().toStdString(), window->GetWindowHint());
    EXPECT_EQ(window->windowTitle().toStdString(), window->GetWindowHint());
    // The main form and the roots are local and go at the end of this body, before TearDown runs;
    // the window is closed while they still exist.
    window.reset();
}

}  // namespace
}  // namespace kx
