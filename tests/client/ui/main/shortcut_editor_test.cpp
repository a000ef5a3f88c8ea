// The shortcut editor frame offscreen: parameters carried over between
// commands, automatic aliases, blank values, the current-connection button,
// the command pages and the stored command of other kinds.
#include <gtest/gtest.h>

#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPlainTextEdit>
#include <QTabWidget>
#include <QTableWidget>
#include <QToolButton>

#include <Qsci/qsciscintilla.h>

#include <set>

#include "client/core/caches/shortcut_list.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/net/system_commands.h"
#include "client/ui/shortcuts/shortcut_editor_frame.h"
#include "common/language/language_manager.h"

namespace kx {
namespace {

// The tests store a command in shortCut, load it into the frame, work on the widgets as a user
// would, and read the outcome from frame.Params or from the shortcut itself. No main window exists
// here; the fixtures derived from this one add what they need. The frame is built in the
// initializer list on top of host, so host has to stay declared before it.
struct ShortcutEditorTest : ::testing::Test {
    ShortcutEditorTest() : frame(&host, &host) {
        group = list.AddGroup(false);
        group->SetCaption("Skupina");
        shortCut = group->AddShortCut(false);
        shortCut->SetCaption("Sklad");
        // Both callbacks replace reactions of the surrounding program: changes are counted and
        // messages are collected instead of shown.
        frame.OnModified = [this](TfrmShortCutEd&) { ++modified; };
        frame.Inform = [this](const std::string& text) { informed.push_back(text); };
    }
    // The texts go straight into the shortcut, and the frame is then loaded without a connection.
    // Anything typed into the frame and not yet applied is replaced by what the shortcut holds.
    void LoadCommand(const std::string& id, const std::string& params, const std::string& results = {}) {
        shortCut->Command.SetName(id);
        shortCut->Command.SetParamsText(params);
        shortCut->Command.SetResultsText(results);
        frame.Load(nullptr, shortCut, true);
    }
    // The index of a system command is also its row in the command list; the tests use it both
    // ways.
    void SelectSystem(const char* name) { frame.SelectCommand(FindSystemCommand(name)); }
    std::string Value(const std::string& name) const { return ParamValue(frame.Params.Values, name); }
    std::string Alias(const std::string& name) const { return ParamValue(frame.Params.Aliases, name); }
    // Values, Aliases and the rows of vstParams run in parallel, so this index also picks the
    // table row. Column 1 holds the value and column 2 the alias.
    int Row(const std::string& name) const { return IndexOfParam(frame.Params.Values, name); }

    QWidget host;
    TfrmShortCutEd frame;
    TKX_ShortCutList list;
    TKX_ShortCutGroup* group = nullptr;
    TKX_ShortCut* shortCut = nullptr;
    int modified = 0;
    std::vector<std::string> informed;
};

TEST_F(ShortcutEditorTest, ShortcutEditorParametersCarryOverBetweenCommands) {
    // The key is quoted because its value contains the comma that separates parameters.
    LoadCommand("system.showObject", "server=srv,dbalias=SKLAD,sol=3,\"key=1,2\"");
    EXPECT_EQ(frame.SelectedKind(), sckSystem);
    EXPECT_EQ(frame.SelectedRow(), FindSystemCommand("showObject"));
    EXPECT_EQ(frame.lbCommand->text().toStdString(), "system.showObject");
    // Loading fills the widgets but must not count as a change by the user.
    EXPECT_FALSE(frame.Modified);

    SelectSystem("showData");
    // The parameters known to both commands keep their values, key disappears and opennew comes in
    // empty.
    EXPECT_EQ(frame.Params.Values, (StringList{"server=srv", "dbalias=SKLAD", "sol=3", "opennew="}));
    EXPECT_EQ(frame.vstParams->rowCount(), 4);
    SelectSystem("showObject");
    // The key is back with its old value although showData has no such parameter, so the frame
    // remembers values beyond the current list.
    EXPECT_EQ(frame.Params.Values, (StringList{"server=srv", "dbalias=SKLAD", "sol=3", "key=1,2"}));
    EXPECT_EQ(frame.Params.Aliases.size(), 4u);
}

TEST_F(ShortcutEditorTest, ShortcutEditorEditedValuesAndTheirAliases) {
    LoadCommand("system.showData", "server=x,dbalias=A,sol=1,opennew=0");
    struct TCase {
        std::string Param, Text, Value, Alias;
    };
    // The rows run one after another on the same frame. The localhost alias ignores letter case, 1
    // for opennew gives yes and 2 gives no, and an emptied value is stored as a single blank.
    const TCase cases[] = {
        {"server", "localhost", "localhost", LangConst("STR_LOCALHOSTALIAS", "localhost")},
        {"server", "LocalHost", "LocalHost", LangConst("STR_LOCALHOSTALIAS", "localhost")},
        {"opennew", "1", "1", LangConst("STR_YES", "Ano")},
        {"opennew", "2", "2", LangConst("STR_NO", "Ne")},
        {"dbalias", "", " ", ""},
    };
    for (const TCase& c : cases) {
        // Setting the text of a table item raises the same change signal as typing into the cell,
        // so the frame reacts as it does to a user.
        frame.vstParams->item(Row(c.Param), 1)->setText(QString::fromStdString(c.Text));
        EXPECT_EQ(Value(c.Param), c.Value) << c.Param << " " << c.Text;
        // An empty Alias in a case means that the alias is not checked, not that it must be empty.
        if (!c.Alias.empty()) EXPECT_EQ(Alias(c.Param), c.Alias) << c.Param << " " << c.Text;
    }
    // The parameters reach the shortcut at once, the blank one kept.
    EXPECT_EQ(shortCut->Command.GetParam("dbalias"), " ");
    EXPECT_EQ(shortCut->Command.GetParam("opennew"), "2");
    // The number of notifications is left open; what counts is that there was at least one.
    EXPECT_GT(modified, 0);
    EXPECT_TRUE(frame.Modified);

    // An alias with blanks and commas survives applying and loading.
    frame.vstParams->item(Row("server"), 2)->setText("Můj server, hlavní");
    frame.Apply();
    // Loading again replaces the state of the frame, so the alias found below must have been
    // stored in the shortcut by Apply.
    frame.Load(nullptr, shortCut, true);
    EXPECT_EQ(Alias("server"), "Můj server, hlavní");
    EXPECT_EQ(Alias("opennew"), LangConst("STR_NO", "Ne"));
}

TEST_F(ShortcutEditorTest, ShortcutEditorCurrentConnectionButton) {
    LoadCommand("system.showData", "server=,dbalias=,sol=,opennew=1");
    // No connection was loaded, so the click gives a message and leaves the parameters as they
    // are.
    frame.btnFillCurrentConnection->click();
    EXPECT_EQ(informed, std::vector<std::string>{"Není aktivní připojení"});
    EXPECT_EQ(Value("server"), "");

    struct TCase {
        std::string Port, Server;
    };
    // Port 4050 is left out and gives the bare server name, while another port is appended after a
    // colon, as in db.example:4051.
    for (const TCase& c : {TCase{"4050", "db.example"}, TCase{"4051", "db.example:4051"}}) {
        TConnectionRec rec;
        rec.Server = "db.example";
        rec.Port = c.Port;
        rec.Alias = "SKLAD";
        frame.Load(&rec, shortCut, true);
        // Set after Load and on the frame itself, because the sol value comes from here and not
        // from the connection record.
        frame.SolId = 5;
        frame.btnFillCurrentConnection->click();
        EXPECT_EQ(Value("server"), c.Server);
        EXPECT_EQ(Value("dbalias"), "SKLAD");
        EXPECT_EQ(Value("sol"), "5");
        // The button fills the three connection parameters and leaves the others alone.
        EXPECT_EQ(Value("opennew"), "1");
        // The record lives for one pass of the loop. Loading without a connection before it goes
        // out of scope keeps the frame from holding a dangling pointer.
        frame.Load(nullptr, shortCut, true);
    }
}

TEST_F(ShortcutEditorTest, ShortcutEditorPagesOfTheSystemCommands) {
    // Each command is paired with the one extra page it shows; the empty name for showData means
    // that all three stay hidden.
    const std::pair<const char*, std::string> cases[] = {
        {"sql", "tsSQL"}, {"dbsetup", "tsDBS"}, {"showUserForm", "tsExtra"}, {"showData", ""}};
    for (const auto& [command, page] : cases) {
        LoadCommand(std::string("system.") + command, "", "");
        // The visibility of each page is compared, so a page left over from the command loaded
        // before would be noticed.
        for (QWidget* p : {frame.tsSQL, frame.tsDBS, frame.tsExtra})
            EXPECT_EQ(frame.pgCommand->isTabVisible(frame.pgCommand->indexOf(p)), p->objectName().toStdString() == page)
                << command << " " << p->objectName().toStdString();
    }
    LoadCommand("system.sql", "server=,dbalias=");
    frame.seSQL->setText("select 1 from dual");
    frame.Apply();
    // The text of the SQL page is kept in Extra, apart from the parameters.
    EXPECT_EQ(shortCut->Command.Extra, "select 1 from dual");
    frame.Load(nullptr, shortCut, true);
    EXPECT_EQ(frame.seSQL->text().toStdString(), "select 1 from dual");
    frame.pgCommand->setCurrentWidget(frame.tsDBS);
    LoadCommand("system.dbsetup", "");
    // The action writes a bare DBSETUP document into the editor, and acClearDBS below empties it
    // again.
    frame.acDefaulDBS->trigger();
    EXPECT_EQ(frame.seDBS->text().toStdString(),
              "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n<DBSETUP>\n</DBSETUP>");
    frame.acClearDBS->trigger();
    EXPECT_TRUE(frame.seDBS->text().isEmpty());
}

TEST_F(ShortcutEditorTest, ShortcutEditorKeepsCommandsItCannotList) {
    // A plug-in command: kept with its parameters when only the name changes.
    LoadCommand("plugin.stock.Run", "a=1,b=2", "a=Jedna");
    // A plug-in command belongs to no kind the frame can list, so nothing is selected. Apply must
    // then leave the stored name and parameters alone and take over just the caption.
    EXPECT_EQ(frame.SelectedKind(), -1);
    frame.edName->setText("Jiný název");
    frame.Apply();
    EXPECT_EQ(shortCut->Command.GetName(), "plugin.stock.Run");
    EXPECT_EQ(shortCut->Command.GetParamsText(), "a=1,b=2");
    EXPECT_EQ(shortCut->Caption, "Jiný název");

    // An unknown click command becomes a row of its own, in lower case.
    LoadCommand("click.TfrmNowhere.btnGone", "server=,dbalias=");
    EXPECT_EQ(frame.SelectedKind(), sckIde);
    // Fatal, because currentItem is dereferenced below and would be null without a selected row.
    ASSERT_GE(frame.SelectedRow(), 0);
    EXPECT_EQ(frame.SelectedCommandId(), "click.tfrmnowhere.btngone");
    // No window supplies a caption for this command, so its row shows the caption of the shortcut,
    // which Apply changed above.
    EXPECT_EQ(frame.lvCommands->currentItem()->text().toStdString(), "Jiný název");

    // An empty name is refused by the shortcut.
    frame.edName->clear();
    // The exception leaves Apply, so callers have to be ready to catch it.
    EXPECT_THROW(frame.Apply(), EShortcutConstraint);
}

TEST_F(ShortcutEditorTest, ShortcutEditorNameFollowsTheCommandUntilTyped) {
    shortCut->SetCaption("x");
    LoadCommand("system.showData", "");
    // An emptied name counts as not typed, and the next chosen command may fill it. Without this
    // line the loaded "x" would stand in the field.
    frame.edName->clear();
    SelectSystem("showObject");
    // The expected name is read from the list itself, so the test holds in any language.
    const std::string caption = frame.lvCommands->item(FindSystemCommand("showObject"))->text().toStdString();
    EXPECT_EQ(frame.edName->text().toStdString(), caption);
}

}  // namespace
}  // namespace kx

#include "client/core/plugins/script_cache.h"
#include "client/ui/framework/desktop_manager.h"
#include "client/ui/main/main_form.h"
#include "common/files/folders.h"
#include "main_form_boxes.h"
#include "support/folder_roots.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

TEST_F(ShortcutEditorTest, ShortcutEditorListsDescribedScriptMethods) {
    // The script cache is shared by the whole process. It is cleared here and again at the end, so
    // scripts of one test do not show up in another.
    ScriptCache().Clear();
    // The header lines carry the name and the solution, and the comment right above a procedure is
    // its description. Prepocet has one and Tajna has none.
    ScriptCache().AddText("// Name=Sklad\r\n// SOL_ID=4\r\n\r\n// Přepočte zásoby\r\nprocedure Prepocet(Kde, Kdy);\r\n"
                          "begin end;\r\nprocedure Tajna;\r\nbegin end;\r\n",
                          "sklad.pas");
    ScriptCache().AddText("// Name=Cizi\r\n// LangID=XX\r\n\r\n// Jiný jazyk\r\nprocedure Run;\r\nbegin end;\r\n",
                          "cizi.pas");
    LoadCommand("script.sklad.Prepocet", "Kde=A");
    EXPECT_EQ(frame.SelectedKind(), sckScript);
    ASSERT_EQ(frame.lvCommands->count(), 1);  // no comment or another language: not offered
    // The row joins the name from the script header and the description of the method.
    EXPECT_EQ(frame.lvCommands->item(0)->text().toStdString(), "Sklad: Přepočte zásoby");
    EXPECT_EQ(frame.SelectedCommandId(), "script.sklad.Prepocet");
    // Three sources meet here: Kde=A comes from the stored command, Kdy from the declaration of
    // the procedure with no value yet, and sol=4 from the SOL_ID line of the script.
    EXPECT_EQ(frame.Params.Values, (StringList{"Kde=A", "Kdy=", "sol=4"}));
    // A method that is not listed shows the kind alone and keeps the command.
    LoadCommand("script.sklad.Tajna", "x=1");
    EXPECT_EQ(frame.SelectedKind(), sckScript);
    // Unlike the unknown click command above, an unlisted script method gets no row of its own.
    // With row -1 Apply has no selection to write and keeps the stored command.
    EXPECT_EQ(frame.SelectedRow(), -1);
    frame.Apply();
    EXPECT_EQ(shortCut->Command.GetName(), "script.sklad.Tajna");
    EXPECT_EQ(shortCut->Command.GetParamsText(), "x=1");
    ScriptCache().Clear();
}

// Adds a main window with recorded message boxes. The base constructor runs first, so the
// inherited frame exists before the window does, and the window's actions have to be looked up
// when a command is loaded. The member roots is ready before the constructor body calls
// InitClientFolders.
struct ShortcutEditorMainTest : ShortcutEditorTest {
    ShortcutEditorMainTest() {
        InitClientFolders();
        main = std::make_unique<TfrmMain>();
        test::RecordMainFormBoxes(*main, boxes);
    }
    test::TestFolderRoots roots;
    std::vector<std::string> boxes;
    std::unique_ptr<TfrmMain> main;
};

TEST_F(ShortcutEditorMainTest, ShortcutEditorListsTheMainWindowsActions) {
    // The title carries a database part on purpose: the expected captions start with "Kartex - "
    // and do not contain SKLAD.
    main->setWindowTitle("Kartex - SKLAD");
    main->show();
    // A click command stored in another letter case is found.
    LoadCommand("ACTION.tfrmmain.ACSHOWMDITABS", "");
    EXPECT_EQ(frame.SelectedKind(), sckIde);
    ASSERT_GE(frame.SelectedRow(), 0);
    // The id takes the spelling of the window and the action, not the one stored in the shortcut.
    EXPECT_EQ(frame.SelectedCommandId(), "action.TfrmMain.acShowMDITabs");
    EXPECT_EQ(frame.lvCommands->currentItem()->text().toStdString(),
              "Kartex - " + main->acShowMDITabs->text().toStdString());
    // The command was stored without parameters, yet both connection parameters are offered,
    // empty.
    EXPECT_EQ(frame.Params.Values, (StringList{"server=", "dbalias="}));
    // Every caption once.
    std::set<std::string> captions;
    // Inserting into the set reports false for a text it already holds, so a repeated caption
    // fails with its own text in the message.
    for (int i = 0; i < frame.lvCommands->count(); ++i)
        EXPECT_TRUE(captions.insert(frame.lvCommands->item(i)->text().toStdString()).second)
            << frame.lvCommands->item(i)->text().toStdString();
}

TEST_F(ShortcutEditorMainTest, ShortcutEditorColumnWidthsOfTheDesktop) {
    const std::string file = ClientFolders().DesktopsFolder + "Widths.dsk";
    // Three different widths, so that swapped columns would be noticed.
    test::WriteFile(file, "[Kartex4.Special.ShCutDlg]\r\nprmsCol0=111\r\nprmsCol1=122\r\nprmsCol2=133\r\n");
    main->DesktopManager()->SetFileName(file);
    QWidget host2;
    // The widths are applied while a frame is being built, and the frame of the fixture was built
    // before this desktop file was set. That is why the test creates frames of its own.
    TfrmShortCutEd withWidths(&host2, &host2);
    EXPECT_EQ(withWidths.vstParams->columnWidth(0), 111);
    EXPECT_EQ(withWidths.vstParams->columnWidth(1), 122);
    EXPECT_EQ(withWidths.vstParams->columnWidth(2), 133);
    // With the desktop switched off, a new frame must not take widths from the file, although the
    // file name is still set.
    main->DesktopManager()->SetActive(false);
    TfrmShortCutEd inactive(&host2, &host2);
    EXPECT_NE(inactive.vstParams->columnWidth(0), 111);
}

}  // namespace
}  // namespace kx

#include "client/core/caches/picture_list.h"
#include "client/ui/shortcuts/shortcut_icon_files.h"

namespace kx {
namespace {

// Two one-image icon files as one file of two images.
std::string JoinIcons(const std::string& a, const std::string& b) {
    // Writes a number as four bytes, lowest first, the byte order of sizes and offsets in an icon
    // file.
    const auto u32 = [](uint32_t v) {
        std::string s;
        for (int i = 0; i < 4; ++i) s += static_cast<char>((v >> (8 * i)) & 0xFF);
        return s;
    };
    // A file with one image has a header of 6 bytes and one directory entry of 16, so the image
    // data begins at byte 22.
    const std::string imageA = a.substr(22), imageB = b.substr(22);
    // The length is given because the text contains zero bytes; without it the string would end at
    // the first one.
    std::string out("\0\0\1\0\2\0", 6);
    // The first 8 bytes of an entry are copied; size and offset are written anew. With two entries
    // the data starts at 6 + 32 = 38.
    out += a.substr(6, 8) + u32(static_cast<uint32_t>(imageA.size())) + u32(6 + 32);
    // The second image follows the first, so its offset also includes the size of imageA.
    out += b.substr(6, 8) + u32(static_cast<uint32_t>(imageB.size())) + u32(static_cast<uint32_t>(6 + 32 + imageA.size()));
    return out + imageA + imageB;
}

TEST_F(ShortcutEditorTest, ShortcutEditorIconsOfAFile) {
    const std::string small = MakeIcoPicture(16, 0xFF0000), large = MakeIcoPicture(32, 0x00FF00);
    // The large image comes first, so getting the small one back below proves a choice by size and
    // not by position.
    const std::string both = JoinIcons(large, small);
    ASSERT_TRUE(IsIcoPicture(both));
    // The result is a complete icon file with one image, equal byte for byte to the file that went
    // into the join.
    EXPECT_EQ(IcoImageOfSize(both, 16), small);
    EXPECT_EQ(IcoImageOfSize(both, 32), large);
    EXPECT_EQ(IcoImageOfSize(small, 32), small);  // the first image when no size matches
    EXPECT_EQ(IcoImageOfSize("not an icon", 16), std::nullopt);

    test::TempDir dir;
    test::WriteFile(dir / "both.ico", both);
    test::WriteFile(dir / "bad.ico", "xx");
    LoadCommand("system.showData", "");
    // Takes the place of the file dialog. The bad file comes first, while Modified is still false,
    // so the check after the click shows that an unreadable icon changes nothing.
    frame.AskIconFile = [&] { return (dir / "bad.ico").string(); };
    frame.sbIcon->click();
    EXPECT_FALSE(frame.Modified);
    frame.AskIconFile = [&] { return (dir / "both.ico").string(); };
    frame.sbIcon->click();
    EXPECT_TRUE(frame.Modified);
    // One file fills both icons, each with the image of its own size.
    EXPECT_EQ(frame.LargeIcon, large);
    EXPECT_EQ(frame.SmallIcon, small);
    EXPECT_FALSE(frame.imgLargeIcon->pixmap().isNull());
    // The icon is in the shortcut although Apply was not called.
    EXPECT_FALSE(shortCut->LargeIcon.empty());
    EXPECT_FALSE(frame.IconChosen);
}

}  // namespace
}  // namespace kx

#include <QMenu>
#include <QMouseEvent>
#include <QTest>

#include "client/core/options/kartex_conf.h"
#include "client/ui/scripting/find_replace_dialogs.h"
#include "client/ui/scripting/script_catalogue.h"
#include "support/qt/modal_driver.h"

namespace kx {
namespace {

// The search settings belong to the whole process. They are copied in the initializer list before
// the body resets them, and the destructor puts the copy back, so neither earlier searches nor
// this test affect others.
struct ShortcutEditorSearchTest : ShortcutEditorTest {
    ShortcutEditorSearchTest() : saved(KartexConf()) {
        KartexConf().gsSearchText.clear();
        KartexConf().gsSearchTextHistory.clear();
        KartexConf().gbSearchBackwards = KartexConf().gbSearchSelectionOnly = KartexConf().gbSearchRegex = false;
        KartexConf().gbSearchFromCaret = KartexConf().fSearchFromCaret = false;
    }
    ~ShortcutEditorSearchTest() override { KartexConf() = saved; }
    static void AnswerSearch(const std::string& text) {
        // The answer is registered before the search starts, because the modal dialog holds up the
        // caller until it is closed. The text is captured by value, as the lambda runs after this
        // function has returned.
        test::OnModal([text](QWidget* modal) {
            auto* dialog = qobject_cast<TTextSearchDialog*>(modal);
            // A fatal assertion leaves just this lambda, not the test that triggered the search.
            ASSERT_NE(dialog, nullptr);
            dialog->SetSearchText(text);
            dialog->btnOK->click();
        });
    }
    TKartexConf saved;
};

TEST_F(ShortcutEditorSearchTest, ShortcutEditorCodeEditorsUseTheSharedHighlightersAndSearch) {
    // Created before the frame, which takes its highlighters from here. The inherited frame was
    // built earlier, so the test makes its own.
    Tscr_func_dm services;
    TfrmShortCutEd ed(&host, &host);
    EXPECT_EQ(ed.seSQL->lexer(), services.SqlHighlighter());
    EXPECT_EQ(ed.seDBS->lexer(), services.XmlHighlighter());
    auto* sqlMenu = ed.seSQL->findChild<QMenu*>("pumSQL");
    auto* dbsMenu = ed.seDBS->findChild<QMenu*>("pumDBS");
    ASSERT_NE(sqlMenu, nullptr);
    ASSERT_NE(dbsMenu, nullptr);
    // The whole list is compared, so both the set of actions and their order in the menu are
    // fixed.
    EXPECT_EQ(sqlMenu->actions(), (QList<QAction*>{ed.acFind, ed.acFindNext, ed.acReplace}));
    EXPECT_EQ(dbsMenu->actions(),
              (QList<QAction*>{ed.acDefaulDBS, ed.acClearDBS, ed.acFind, ed.acFindNext, ed.acReplace}));

    // Find acts on the SQL editor on its page, on the DBSETUP editor elsewhere.
    ed.seSQL->setText("select a from t\nselect b from t");
    ed.seDBS->setText("<DBSETUP>from</DBSETUP>");
    const struct {
        QWidget* page;
        QsciScintilla* searched;
        QsciScintilla* other;
    } cases[] = {{ed.tsSQL, ed.seSQL, ed.seDBS}, {ed.tsDBS, ed.seDBS, ed.seSQL}, {ed.tsCommand, ed.seDBS, ed.seSQL}};
    for (const auto& c : cases) {
        // A hidden tab is shown first so that it can become the current one.
        ed.pgCommand->setTabVisible(ed.pgCommand->indexOf(c.page), true);
        ed.pgCommand->setCurrentWidget(c.page);
        // Moving both cursors to the start also drops the selection of the previous case. Without
        // it the SQL editor would still have its hit selected in the second case, and the check of
        // the other editor would fail.
        for (QsciScintilla* editor : {ed.seSQL, ed.seDBS}) editor->setCursorPosition(0, 0);
        AnswerSearch("from");
        ed.acFind->trigger();
        EXPECT_EQ(c.searched->selectedText().toStdString(), "from") << c.page->objectName().toStdString();
        EXPECT_FALSE(c.other->hasSelectedText()) << c.page->objectName().toStdString();
    }
    // The word is kept in the shared settings, where acFindNext finds it without opening the
    // dialog again.
    EXPECT_EQ(KartexConf().gsSearchText, "from");

    // Find next goes on from the first hit in the SQL editor.
    ed.pgCommand->setCurrentWidget(ed.tsSQL);
    ed.seSQL->setCursorPosition(0, 0);
    ed.acFindNext->trigger();
    int lineFrom = 0, indexFrom = 0, lineTo = 0, indexTo = 0;
    ed.seSQL->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
    EXPECT_EQ(lineFrom, 0);
    ed.acFindNext->trigger();
    ed.seSQL->getSelection(&lineFrom, &indexFrom, &lineTo, &indexTo);
    EXPECT_EQ(lineFrom, 1);
    EXPECT_EQ(ed.seSQL->selectedText().toStdString(), "from");
}

TEST_F(ShortcutEditorTest, ShortcutEditorAClickOnTheLargeImageOpensTheIconFile) {
    LoadCommand("system.showData", "");
    int asked = 0;
    // Counts the calls and returns no file name, so the test sees that the question was asked and
    // that nothing changed.
    frame.AskIconFile = [&] {
        ++asked;
        return std::string();
    };
    frame.show();
    // A plain label has no click signal, so the mouse event is sent to the image itself and the
    // frame has to handle it there. The icon button is not involved.
    QTest::mouseClick(frame.imgLargeIcon, Qt::LeftButton);
    EXPECT_EQ(asked, 1);
    EXPECT_FALSE(frame.Modified);
}

}  // namespace
}  // namespace kx
