// The server console without a server: command lines, proposed names, the
// answers as shown, the command menu and the group file.
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QMenu>
#include <QScrollArea>
#include <QToolButton>

#include <Qsci/qsciscintilla.h>

#include <fstream>

#include "client/ui/connections/client_data_module.h"
#include "client/ui/console/srv_cons_item.h"
#include "client/ui/console/srv_console.h"
#include "client/ui/console/srv_console_colours.h"
#include "client/core/options/kartex_conf.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/text/base64.h"
#include "support/folder_roots.h"
#include "support/qt/modal_driver.h"

namespace kx {
namespace {

// Tabs and line breaks count as blanks, outer blanks are dropped and the first remaining blank
// splits the line. In "sqlSelect select 1\r\nfrom rdb$database" the pair \r\n turns into one
// blank, and the later blanks stay inside the parameters. A command without parameters gives empty
// Params.
TEST(ServerConsoleText, CommandLinesSplitAtTheFirstBlankAfterTabsAndLineBreaks) {
    struct Case {
        const char* typed;
        const char* command;
        const char* params;
    } cases[] = {
        {"getClient\t12", "getClient", "12"},
        {"  getVersion \r\n", "getVersion", ""},
        {"sqlSelect select 1\r\nfrom rdb$database", "sqlSelect", "select 1 from rdb$database"},
        {"setGui inactive", "setGui", "inactive"},
    };
    for (const Case& c : cases) {
        const TConsoleCommandLine line = SplitConsoleCommand(c.typed);
        EXPECT_EQ(line.Command, c.command) << c.typed;
        EXPECT_EQ(line.Params, c.params) << c.typed;
    }
}

// The proposal ends at the first blank and holds at most 16 characters: of the 20 letters in the
// last line, a to p remain.
TEST(ServerConsoleText, NamesProposedForANewCommand) {
    EXPECT_EQ(ProposedConsoleItemName("getVersion"), "getVersion");
    EXPECT_EQ(ProposedConsoleItemName("getClient 12"), "getClient");
    EXPECT_EQ(ProposedConsoleItemName("abcdefghijklmnopqrst"), "abcdefghijklmnop");
}

// The answer's name decides. After commandFail each backslash and n becomes a real \r\n, while a
// version answer keeps the two characters as they came.
TEST(ServerConsoleText, OnlyAFailureShowsItsBackslashNAsLineBreaks) {
    EXPECT_EQ(ConsoleAnswerText("commandFail", "a\\nb\\nc"), "commandFail a\r\nb\r\nc");
    EXPECT_EQ(ConsoleAnswerText("version", "a\\nb"), "version a\\nb");
}

// Fixture for tests that open console windows without a connection. The folder roots are a member,
// so they are in place before SetUp initialises the client folders.
class ServerConsoleWindow : public ::testing::Test {
protected:
    void SetUp() override { InitClientFolders(); }
    test::TestFolderRoots roots;
};

TEST_F(ServerConsoleWindow, AMenuCommandNeedingParametersWaitsForThem) {
    TfrmSrvConsole console;
    int sent = 0;
    console.InfoMessage = [&](const std::string&) { ++sent; };
    QAction* sqlExec = nullptr;
    // The commands sit one level down, so the search goes through each submenu and passes over
    // entries that have none.
    for (QAction* sub : console.pumCommands->actions())
        if (sub->menu())
            for (QAction* a : sub->menu()->actions())
                if (a->text() == "sqlExec") sqlExec = a;
    // An ASSERT is needed here, because the next line calls the action through this pointer.
    ASSERT_NE(sqlExec, nullptr);
    sqlExec->trigger();
    EXPECT_EQ(console.seCommand->text().toStdString(), "sqlExec ?");
    // The command was only prepared in the editor. The history grows when a command is executed,
    // so it must still be empty.
    EXPECT_TRUE(console.History().empty());
}

TEST_F(ServerConsoleWindow, AnItemOfAGroupTheFileDoesNotDefineIsSkipped) {
    TfrmSrvConsole console;
    {
        // The group file has a Groups section that maps numbers to titles, and one section per
        // item, numbered from 0. An item names its group by number and keeps its text in Base64.
        TIniDocument doc;
        doc.WriteString("Groups", "1", "Klienti");
        doc.WriteString("Groups", "2", "SQL");
        const auto item = [&](int n, int group, const std::string& title, const std::string& text) {
            doc.WriteInteger(std::to_string(n), "Group", group);
            doc.WriteString(std::to_string(n), "Title", title);
            doc.WriteString(std::to_string(n), "Text", EncodeBase64(text));
        };
        item(0, 1, "clients", "getClients");
        // Group 7 is not in the Groups section, and the item with group -1 below has no possible
        // place. Both must be dropped without disturbing the item between them.
        item(1, 7, "lost", "getVersion");
        item(2, 2, "now", "sqlSelect select current_timestamp from rdb$database");
        item(3, -1, "negative", "getGui");
        doc.Save(console.GroupFileName());
    }
    // The window was built before the file was written, so the groups have to be loaded again.
    console.LoadGroups();
    const auto& groups = console.Groups();
    // The file defines two groups, and one more stands at index 0 that it does not list. A group's
    // number in the file is therefore its index here, and "Klienti" is found at 1.
    ASSERT_EQ(groups.size(), 3u);
    EXPECT_TRUE(groups[0].Items.empty());
    ASSERT_EQ(groups[1].Items.size(), 1u);
    EXPECT_EQ(groups[1].Items[0].Title, "clients");
    EXPECT_EQ(groups[1].Items[0].Text, "getClients");
    ASSERT_EQ(groups[2].Items.size(), 1u);
    EXPECT_EQ(groups[2].Items[0].Title, "now");
    // The items were written without an image or a wait entry, so these are the values used when
    // the keys are absent: -1 and 0.
    EXPECT_EQ(groups[2].Items[0].Image, -1);
    EXPECT_EQ(groups[2].Items[0].Wait, 0);
}

TEST_F(ServerConsoleWindow, SavedCommandsAndGroupsSurviveAReopen) {
    {
        // This window lives only in the inner block, so the file is read after it is gone and
        // shows what it left behind.
        TfrmSrvConsole console;
        // This stands in for the prompt for a group's name: it fills in the value and returns true
        // to confirm it.
        console.InputLine = [](const std::string&, std::string& value) {
            value = "Moje";
            return true;
        };
        console.acAddGroupExecute();
        // The new group is also the selected one, at index 1 after the built-in group. The command
        // added below goes into it.
        ASSERT_EQ(console.SelectedBar(), 1);
        console.seCommand->setText("getClient 12");
        std::vector<std::string> offered;
        std::string proposed;
        // The callback receives the proposed values by reference, and what it changes is stored
        // when it returns true. Here only the name changes, so the group, the wait value and the
        // image are saved as proposed.
        console.EditItem = [&](std::string& name, std::string& group, std::string&, int& wait, int& image,
                               const std::vector<std::string>& groups) {
            proposed = name;
            offered = groups;
            EXPECT_EQ(group, "Moje");
            EXPECT_EQ(wait, 1);
            EXPECT_EQ(image, 41);
            name = "klient 12";
            return true;
        };
        console.acAddTxtExecute();
        EXPECT_EQ(proposed, "getClient");
        ASSERT_EQ(offered.size(), 2u);
        EXPECT_EQ(offered[1], "Moje");
    }
    // The unnamed window exists only for this statement, to supply the path of the group file.
    const TIniDocument doc = TIniDocument::Load(TfrmSrvConsole().GroupFileName());
    EXPECT_EQ(doc.ReadString("Groups", "1", ""), "Moje");
    // The item refers to its group by the number under which "Moje" stands in the Groups section.
    EXPECT_EQ(doc.ReadInteger("0", "Group", 0), 1);
    EXPECT_EQ(doc.ReadString("0", "Title", ""), "klient 12");
    EXPECT_EQ(DecodeBase64(doc.ReadString("0", "Text", "")), "getClient 12");
    EXPECT_FALSE(doc.SectionExists("1"));  // the built-in items are not written

    TfrmSrvConsole reopened;
    for (int pass = 0; pass < 2; ++pass) {  // a language applied again reads the file afresh
        // The sizes must be the same in both passes. If a reload added to the old lists instead of
        // replacing them, the second pass would find more groups or items.
        ASSERT_EQ(reopened.Groups().size(), 2u);
        ASSERT_EQ(reopened.Groups()[1].Items.size(), 1u);
        EXPECT_EQ(reopened.Groups()[1].Items[0].Wait, 1);
        reopened.AfterLanguageChange();
    }
}

TEST_F(ServerConsoleWindow, HistoryStepsBackAndForth) {
    TfrmSrvConsole console;  // without a connection nothing is sent, but the history grows
    for (const char* text : {"getVersion", "getGui", "getDateTime"}) {
        console.seCommand->setText(text);
        console.acExecuteExecute();
    }
    ASSERT_EQ(console.History().size(), 3u);
    // The index counts from 0 and points at the newest of the three entries, so there is no next
    // one and acNext is disabled.
    EXPECT_EQ(console.HistoryIndex(), 2);
    EXPECT_FALSE(console.acNext->isEnabled());
    console.acPrevExecute();
    console.acPrevExecute();
    // Two steps back lead from index 2 to 0, the oldest entry, where acPrev is disabled in turn.
    // One step forward then gives index 1, "getGui".
    EXPECT_EQ(console.seCommand->text().toStdString(), "getVersion");
    EXPECT_FALSE(console.acPrev->isEnabled());
    console.acNextExecute();
    EXPECT_EQ(console.seCommand->text().toStdString(), "getGui");
}

// The item dialog writes back only when confirmed with a name.
TEST_F(ServerConsoleWindow, TheItemDialogTakesAChangeOnlyWithAName) {
    struct Case {
        const char* typedName;
        bool ok;
        bool confirmed;
    } cases[] = {{"  ", true, false}, {"verze", false, false}, {"verze", true, true}};
    // The three cases are a blank name that is accepted, a good name that is cancelled and a good
    // name that is accepted. Only the last may count as confirmed.
    for (const Case& c : cases) {
        std::string name = "getVersion", group = "Obecné", text = "getVersion";
        int wait = 1, image = 500;  // an image out of range selects the first
        // The handler must be set before the dialog is opened, because the call that opens it
        // returns only after the dialog has closed.
        test::OnModal([&](QWidget* modal) {
            auto* dialog = qobject_cast<TfrmSrvConsItem*>(modal);
            ASSERT_NE(dialog, nullptr);
            EXPECT_EQ(dialog->cbIcon->currentIndex(), 0);
            // The box shows the opposite of the number: wait 1 leaves it unchecked, and checking
            // it below gives back 0.
            EXPECT_FALSE(dialog->cbWait->isChecked());
            dialog->edName->setText(c.typedName);
            // Only "Obecné" is offered, so this is the case of a new group typed into the box.
            dialog->cbGroups->setCurrentText("Nová");
            dialog->cbWait->setChecked(true);
            c.ok ? dialog->accept() : dialog->reject();
        });
        const bool confirmed = EditServerConsoleItem(name, group, text, nullptr, &frmDM().ilActions, {"Obecné"},
                                                     "Konzole", wait, image);
        EXPECT_EQ(confirmed, c.confirmed) << c.typedName;
        // Without confirmation every value must come back as it went in, even the image number 500
        // that the dialog could not show.
        EXPECT_EQ(name, c.confirmed ? "verze" : "getVersion");
        EXPECT_EQ(group, c.confirmed ? "Nová" : "Obecné");
        EXPECT_EQ(wait, c.confirmed ? 0 : 1);
        EXPECT_EQ(image, c.confirmed ? 0 : 500);
    }
}

// The side bar is painted in the shortcut bar's colour and gradient style,
// and follows them when the options change.
TEST_F(ServerConsoleWindow, TheSideBarTakesTheShortcutBarColourOnOptionsChange) {
    TKartexConf& conf = KartexConf();
    // The options are shared by the whole program, so the test keeps a copy and puts it back at
    // the end. It uses only EXPECT checks, so a failed one does not skip the restoring.
    const TKartexConf saved = conf;
    TfrmSrvConsole console;
    conf.WColor_Shortcuts = RGBColor(0x20, 0x60, 0xA0);
    conf.SGradStyle = 1;
    console.AfterOptionsChange();
    // The colour is looked up as QColor names it, here "#2060a0".
    EXPECT_TRUE(console.pWinXPBar->styleSheet().contains(QColor(0x20, 0x60, 0xA0).name()))
        << console.pWinXPBar->styleSheet().toStdString();
    const TSrvConsoleBarColours third = SrvConsoleBarColours(QColor(0x20, 0x60, 0xA0), 1);
    EXPECT_TRUE(console.BarWidget(0)->styleSheet().contains(third.Gradient.name()));
    conf.SGradStyle = 2;  // a half of the rest of the lightness instead of a third
    console.AfterOptionsChange();
    const TSrvConsoleBarColours half = SrvConsoleBarColours(QColor(0x20, 0x60, 0xA0), 2);
    // If both styles gave the same gradient, the last check would pass even when the bar had not
    // been repainted.
    EXPECT_NE(half.Gradient, third.Gradient);
    EXPECT_TRUE(console.BarWidget(0)->styleSheet().contains(half.Gradient.name()));
    conf = saved;
}

TEST_F(ServerConsoleWindow, TheSideBarsCaptionsFitAtItsFirstWidth) {
    TfrmSrvConsole console;
    // A window placed small at first and widened then: the editors take the room.
    console.resize(160, 400);
    console.show();
    // Events are processed at each size, so that the narrow layout really takes effect before the
    // window is widened.
    QCoreApplication::processEvents();
    console.resize(800, 600);
    QCoreApplication::processEvents();
    const QList<QToolButton*> buttons = console.pWinXPBar->findChildren<QToolButton*>();
    ASSERT_GE(buttons.size(), 3);  // the general group's header and its two items
    const QWidget* view = console.sbWinXP->viewport();
    for (const QToolButton* button : buttons) {
        // A button narrower than its size hint would cut its caption.
        EXPECT_GE(button->width(), button->sizeHint().width()) << button->text().toStdString();
        // The button's right edge is converted to the viewport's coordinates. A value beyond the
        // viewport's width would mean that part of the button is scrolled out of view.
        EXPECT_LE(button->mapTo(view, QPoint(button->width(), 0)).x(), view->width()) << button->text().toStdString();
    }
}

}  // namespace
}  // namespace kx
