// The connections window offscreen: the edit actions write Connections.xml
// as they should, the filter, the tree styles, the console and the desktop
// switches.
#include "client/ui/connections/connections_frame.h"

#include <gtest/gtest.h>
#include <sys/stat.h>

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QLineEdit>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QStatusBar>
#include <QTest>
#include <QTreeWidget>
#include <QUrl>

#include <cstdio>

#include "client/core/session/open_databases.h"
#include "client/ui/connections/conns_window.h"
#include "common/files/password_form.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/model/property_paths.h"
#include "support/qt/modal_driver.h"
#include "support/qt/qt_wait.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// Runs xmllint through the shell and returns its output without the trailing line ends. The
// expression stands in single quotes, so it may contain only double quotes. Error output is mixed
// in, so a missing file or node gives a text that fails the comparison and shows why. If the pipe
// cannot be opened, the result is empty.
std::string XPath(const std::string& file, const std::string& expr) {
    std::string out;
    FILE* pipe = popen(("xmllint --xpath '" + expr + "' '" + file + "' 2>&1").c_str(), "r");
    char buffer[4096];
    for (size_t n; pipe && (n = fread(buffer, 1, sizeof buffer, pipe)) > 0;) out.append(buffer, n);
    if (pipe) pclose(pipe);
    while (!out.empty() && out.back() == '\n') out.pop_back();
    return out;
}

// xmllint returns a non-zero code for a missing file as well as for broken XML, so a true result
// also proves that the file was written.
bool WellFormed(const std::string& file) {
    return std::system(("xmllint --noout '" + file + "' 2>/dev/null").c_str()) == 0;
}

// A missing widget is reported by its name and null is returned. ASSERT cannot be used here
// because the function returns a value.
template <class W>
W* Child(QWidget* dialog, const char* name) {
    W* w = dialog->findChild<W*>(name);
    EXPECT_NE(w, nullptr) << name;
    return w;
}

// The window works on a temporary folder and has no connection to a server. Connections.xml does
// not exist until a test loads one or an action saves it, and tests that need an open database set
// LoginState by hand.
class ConnectionsWindowTest : public ::testing::Test {
protected:
    ConnectionsWindowTest() {
        TConnectionsFrameOptions options;
        options.ConnectionsFile = file();
        options.LogFolder = (dir / "Logs").string();
        options.ProgramFolder = (dir / "Bin").string();
        options.StartLogWriter = false;
        frame = std::make_unique<TfrmConnections>(nullptr, options);
        // Questions are answered with Yes and their text is kept, so a delete goes through without
        // a dialog and a test can count what the user would have been asked.
        frame->MessageBox = [this](const std::string& text, const std::string&, int, const std::string&) {
            messages.push_back(text);
            return IDYES;
        };
    }
    std::string file() const { return (dir / "Bin/Connections.xml").string(); }

    // Replaces the file and reads the tree from it again. Nodes fetched before a Load belong to
    // the former tree, so tests look them up anew afterwards.
    void Load(const std::string& content) {
        test::WriteFile(file(), content);
        frame->RefreshConnections();
    }
    QTreeWidgetItem* Server(int i) const { return frame->Tree()->topLevelItem(i); }
    TConnectionRec& Rec(QTreeWidgetItem* node) const { return *frame->RecordOf(node); }

    test::TempDir dir;
    std::unique_ptr<TfrmConnections> frame;
    std::vector<std::string> messages;
};

TEST_F(ConnectionsWindowTest, NoFileShowsTheLocalServerAndWritesNothing) {
    frame->RefreshConnections();
    ASSERT_EQ(frame->Tree()->topLevelItemCount(), 1);
    EXPECT_EQ(Rec(Server(0)).Server.str(), "localhost");
    EXPECT_EQ(Rec(Server(0)).Port.str(), "4050");
    EXPECT_EQ(frame->ServerCount, 1);
    // The default server is shown in the tree alone. Reading a missing file must not create it.
    EXPECT_FALSE(std::filesystem::exists(file()));
}

TEST_F(ConnectionsWindowTest, EditActionsWriteTheFile) {
    frame->RefreshConnections();
    frame->Tree()->setCurrentItem(Server(0));
    // Add a database by the action and its dialog.
    test::OnModal([](QWidget* dialog) {
        Child<QLineEdit>(dialog, "edAlias")->setText("DEMO");
        Child<QLineEdit>(dialog, "edUserName")->setText("SYSDBA");
        Child<QLineEdit>(dialog, "edPassword")->setText("masterkey");
        Child<QPushButton>(dialog, "sbOK")->click();
    });
    // The dialog runs inside trigger and is answered by the handler armed above. When trigger
    // returns, the dialog is closed and the file saved, so the checks follow without a wait.
    frame->acDBAdd->trigger();
    ASSERT_TRUE(WellFormed(file()));
    struct stat st {};
    ::stat(file().c_str(), &st);
    // The file holds passwords in a form that is only scrambled, so just the owner may read or
    // write it. The mask removes the file type bits that stat returns together with the
    // permissions.
    EXPECT_EQ(st.st_mode & 0777, 0600u);
    EXPECT_EQ(XPath(file(), "count(//DATABASE)"), "1");
    // xmllint prints a selected attribute with a leading space and its name, so this shows that
    // the attribute is there and empty. With string() an absent attribute would look the same.
    EXPECT_EQ(XPath(file(), "//DATABASE/@name"), " name=\"\"");
    EXPECT_EQ(XPath(file(), "string(//DATABASE/@password)"), ScrambleText("masterkey"));

    // Rename by the edit action: still one element.
    QTreeWidgetItem* demo = Server(0)->child(0);
    frame->Tree()->setCurrentItem(demo);
    test::OnModal([](QWidget* dialog) {
        Child<QLineEdit>(dialog, "edAlias")->setText("DEMO2");
        Child<QPushButton>(dialog, "sbOK")->click();
    });
    frame->acDBEdit->trigger();
    EXPECT_EQ(XPath(file(), "count(//DATABASE)"), "1");
    EXPECT_EQ(XPath(file(), "string(//DATABASE/@alias)"), "DEMO2");

    // Duplicate: a second element.
    test::OnModal([](QWidget* dialog) {
        // The dialog opens with the data of the current database, and a new alias makes the copy a
        // separate entry. The count of 2 below shows that the original was not overwritten.
        Child<QLineEdit>(dialog, "edAlias")->setText("COPY");
        Child<QPushButton>(dialog, "sbOK")->click();
    });
    frame->acDBDuplicate->trigger();
    EXPECT_EQ(XPath(file(), "count(//DATABASE)"), "2");
    EXPECT_EQ(XPath(file(), "count(//DATABASE[@alias=\"COPY\"])"), "1");

    // Rename the server: its databases stay under it.
    frame->Tree()->setCurrentItem(Server(0));
    test::OnModal([](QWidget* dialog) {
        Child<QLineEdit>(dialog, "edServer")->setText("127.0.0.1");
        Child<QPushButton>(dialog, "btnOK")->click();
    });
    frame->acServerEdit->trigger();
    // A server is identified by its name in the file, so a rename must replace the old element. A
    // count of 2 here would mean that the old server was left beside the new one.
    EXPECT_EQ(XPath(file(), "count(/CONNECTIONS/CONNECTION)"), "1");
    EXPECT_EQ(XPath(file(), "string(/CONNECTIONS/CONNECTION/@server)"), "127.0.0.1");
    EXPECT_EQ(XPath(file(), "count(/CONNECTIONS/CONNECTION/DATABASE)"), "2");
    // Each database record has its own copy of the server name, which has to follow the rename or
    // the database would still point to the old server.
    EXPECT_EQ(Rec(Server(0)->child(0)).Server.str(), "127.0.0.1");

    // Delete one database (the message box answers Yes).
    frame->Tree()->setCurrentItem(Server(0)->child(0));
    frame->acDBDel->trigger();
    EXPECT_EQ(XPath(file(), "count(//DATABASE)"), "1");
    EXPECT_EQ(Server(0)->childCount(), 1);
    EXPECT_TRUE(WellFormed(file()));

    // Export of a database node: its server and that database, no credentials.
    const std::string exported = (dir / "export.xml").string();
    frame->ExportNode(Server(0)->child(0), exported);
    EXPECT_EQ(XPath(exported, "count(//DATABASE)"), "1");
    // An exported file may be handed to other people, so the attributes tied to one user are left
    // out altogether. Counting them catches an empty attribute as well as a filled one.
    for (const char* attr : {"user_name", "password", "role", "platform"})
        EXPECT_EQ(XPath(exported, std::string("count(//DATABASE/@") + attr + ")"), "0") << attr;
}

TEST_F(ConnectionsWindowTest, ImportRegistersNewDatabasesOnly) {
    frame->RefreshConnections();
    const std::string list = (dir / "list.xml").string();
    // A has a file name and B has an empty one. The import offers databases by name, so one child
    // is expected from these two entries.
    test::WriteFile(list, R"(<?xml version="1.0"?><CONNECTIONS><CONNECTION server="srv" port="4051">)"
                          R"(<DATABASE name="/d/a.fdb" alias="A" charset="UTF8" iscommon="1"/>)"
                          R"(<DATABASE name="" alias="B"/></CONNECTION></CONNECTIONS>)");
    test::OnModal([](QWidget* dialog) {
        EXPECT_TRUE(Child<QCheckBox>(dialog, "cbNoMore")->isHidden());
        dialog->findChild<QPushButton*>("btnOK")->click();
    });
    frame->ImportConnectionsFile(list);
    QTreeWidgetItem* srv = frame->FindServerNode("srv", "4051");
    ASSERT_NE(srv, nullptr);
    ASSERT_EQ(srv->childCount(), 1);  // by name: the one without a name is not offered
    EXPECT_EQ(Rec(srv->child(0)).Alias.str(), "A");
    EXPECT_EQ(Rec(srv->child(0)).DatabaseName.str(), "/d/a.fdb");
    EXPECT_TRUE(Rec(srv->child(0)).IsCommon);
    EXPECT_EQ(XPath(file(), "count(//CONNECTION[@server=\"srv\"]/DATABASE)"), "1");
    // Again: nothing new, no dialog, no second registration.
    frame->ImportConnectionsFile(list);
    // No handler is armed for this second import, so it must come through without opening a
    // dialog. The node fetched before it is still valid because the import adds to the tree and
    // does not rebuild it here.
    EXPECT_EQ(srv->childCount(), 1);
}

// EnsureDatabase finds or creates an entry by server, port and alias. The three cases are an
// unknown server, a repeated call and a known server that lacks the database.
TEST_F(ConnectionsWindowTest, ANamedDatabaseIsAddedWithItsServerOnce) {
    Load(R"(<?xml version="1.0"?><CONNECTIONS><CONNECTION server="localhost" port="4050">)"
         R"(<DATABASE alias="old" user_name="SYSDBA"/></CONNECTION></CONNECTIONS>)");
    // A server the tree does not know: server and database, saved.
    TConnectionRec* rec = frame->EnsureDatabase("srv", "4051", "kartex");
    ASSERT_NE(rec, nullptr);
    QTreeWidgetItem* srv = frame->FindServerNode("srv", "4051");
    ASSERT_NE(srv, nullptr);
    // The returned pointer is the record of the tree node itself and not a copy, so changes made
    // by the caller show in the window.
    EXPECT_EQ(frame->RecordOf(srv->child(0)), rec);
    EXPECT_EQ(rec->Server.str(), "srv");
    EXPECT_EQ(rec->Port.str(), "4051");
    EXPECT_EQ(rec->DatabaseName.str(), "kartex");
    EXPECT_EQ(XPath(file(), "count(//CONNECTION[@server=\"srv\"][@port=\"4051\"]/DATABASE[@alias=\"kartex\"])"), "1");
    // Again: the same entry, nothing added.
    EXPECT_EQ(frame->EnsureDatabase("srv", "4051", "kartex"), rec);
    // Two servers are expected: localhost from the loaded file and srv from the first call. The
    // repeated call adds neither a server nor a database.
    EXPECT_EQ(frame->Tree()->topLevelItemCount(), 2);
    // A known server gets the database only, with the user name of its other database.
    TConnectionRec* second = frame->EnsureDatabase("localhost", "4050", "new");
    ASSERT_NE(second, nullptr);
    EXPECT_EQ(frame->Tree()->topLevelItemCount(), 2);
    EXPECT_EQ(frame->FindServerNode("localhost", "4050")->childCount(), 2);
    EXPECT_EQ(second->UserName.str(), "SYSDBA");
    // Without a server name nothing can be created, and the caller gets null. The check below
    // shows that this, too, happens without a message to the user.
    EXPECT_EQ(frame->EnsureDatabase("", "4050", "x"), nullptr);
    EXPECT_TRUE(messages.empty());
}

TEST_F(ConnectionsWindowTest, DroppedFilesBecomeDatabasesOnce) {
    Load(R"(<?xml version="1.0"?><CONNECTIONS><CONNECTION server="localhost" port="4050"/></CONNECTIONS>)");
    const auto drop = [&](const std::string& path) { frame->DropFiles({path}); };
    // One click is armed for two drops, so only the first may open the dialog. Cancelling it
    // leaves the database registered, because the entry is made before it is offered for editing.
    test::ClickOnModal("sbCancel");  // the edit dialog of a single dropped file
    drop("/data/sklad.fdb");
    drop("/data/sklad.fdb");  // known already: nothing added, no dialog
    ASSERT_EQ(frame->Tree()->topLevelItemCount(), 1) << Rec(Server(0)).Server.str();
    ASSERT_EQ(Server(0)->childCount(), 1) << messages.size();
    // The alias is the file name without folder and extension: "/data/sklad.fdb" gives "sklad".
    // The full path is kept as the database name.
    EXPECT_EQ(Rec(Server(0)->child(0)).Alias.str(), "sklad");
    EXPECT_EQ(XPath(file(), "string(//DATABASE/@name)"), "/data/sklad.fdb");
    // Lets events still waiting from the drops run while the window and the fixture exist.
    test::DrainEvents();
}

TEST_F(ConnectionsWindowTest, FilterHidesClosedDatabasesAndF3Wraps) {
    Load(R"(<?xml version="1.0"?><CONNECTIONS><CONNECTION server="s" port="1">)"
         R"(<DATABASE alias="abc1"/><DATABASE alias="xyz"/><DATABASE alias="open"/><DATABASE alias="abc2"/>)"
         R"(</CONNECTION></CONNECTIONS>)");
    QTreeWidgetItem* server = Server(0);
    ASSERT_EQ(server->childCount(), 4);
    QTreeWidgetItem* open = frame->FindDatabaseNode(server, "open");
    // An open database must stay visible whatever the filter says, so that the user can still
    // reach it. "open" does not contain "abc", which makes the state the only reason for it to be
    // shown.
    Rec(open).LoginState = lsLoggedIn;
    frame->LookupEdit()->setText("abc");
    // QLineEdit::setText does not emit textEdited, so the filter is started through the action.
    // The first run hides what does not match and goes to the first match, abc1.
    frame->acLookUp->trigger();
    EXPECT_TRUE(frame->FindDatabaseNode(server, "xyz")->isHidden());
    EXPECT_FALSE(open->isHidden());
    EXPECT_FALSE(frame->FindDatabaseNode(server, "abc1")->isHidden());
    EXPECT_EQ(frame->Tree()->currentItem(), frame->FindDatabaseNode(server, "abc1"));
    frame->acLookUp->trigger();  // F3: the next match
    EXPECT_EQ(frame->Tree()->currentItem(), frame->FindDatabaseNode(server, "abc2"));
    frame->acLookUp->trigger();  // and round to the first
    EXPECT_EQ(frame->Tree()->currentItem(), frame->FindDatabaseNode(server, "abc1"));
    EXPECT_EQ(frame->acLookUp->shortcut(), QKeySequence(Qt::Key_F3));

    // Clearing the filter shows all again.
    frame->LookupEdit()->setText("");
    emit frame->LookupEdit()->textEdited("");  // as typing does: the filter runs 250 ms later
    EXPECT_TRUE(test::WaitUntil([&] { return !frame->FindDatabaseNode(server, "xyz")->isHidden(); }));
}

TEST_F(ConnectionsWindowTest, DatabaseMovesToAnotherServerOnce) {
    Load(R"(<?xml version="1.0"?><CONNECTIONS><CONNECTION server="a" port="1"><DATABASE alias="sklad" name="/d/s.fdb"/>)"
         R"(</CONNECTION><CONNECTION server="b" port="2"><DATABASE alias="mzdy"/></CONNECTION></CONNECTIONS>)");
    QTreeWidgetItem* moved = frame->FindDatabaseNode(Server(0), "sklad");
    // The node object itself is moved and not made again: moved is still used below and now
    // carries the server and port of its new parent.
    frame->MoveDatabase(moved, Server(1)->child(0));  // dropped on a database: its server takes it
    EXPECT_EQ(Server(0)->childCount(), 0);
    ASSERT_EQ(Server(1)->childCount(), 2);
    EXPECT_EQ(Rec(moved).Server.str(), "b");
    EXPECT_EQ(Rec(moved).Port.str(), "2");
    EXPECT_EQ(frame->Tree()->currentItem(), moved);
    EXPECT_TRUE(WellFormed(file()));
    EXPECT_EQ(XPath(file(), "count(//CONNECTION[@server=\"a\"]/DATABASE)"), "0");
    EXPECT_EQ(XPath(file(), "string(//CONNECTION[@server=\"b\"]/DATABASE[@alias=\"sklad\"]/@name)"), "/d/s.fdb");

    // A server that has the alias already keeps both as they are.
    Load(R"(<?xml version="1.0"?><CONNECTIONS><CONNECTION server="a" port="1"><DATABASE alias="x"/></CONNECTION>)"
         R"(<CONNECTION server="b" port="2"><DATABASE alias="x"/></CONNECTION></CONNECTIONS>)");
    // An alias may occur once under a server. Server b has an "x" already, so the move is refused
    // and both entries stay, which the count of 2 in the file confirms.
    frame->MoveDatabase(Server(0)->child(0), Server(1));
    EXPECT_EQ(Server(0)->childCount(), 1);
    EXPECT_EQ(Server(1)->childCount(), 1);
    EXPECT_EQ(XPath(file(), "count(//DATABASE)"), "2");
}

TEST_F(ConnectionsWindowTest, LookupsAndMenusForOtherWindows) {
    Load(R"(<?xml version="1.0"?><CONNECTIONS><CONNECTION server="localhost" port="4050">)"
         R"(<DATABASE alias="A"/><DATABASE alias="B"/></CONNECTION><CONNECTION server="Srv" port="4051"/></CONNECTIONS>)");
    EXPECT_NE(frame->FindServerNode("LOCALHOST", ""), nullptr);  // an empty port is 4050
    // The name matches without regard to case, but the port has to match too: Srv is listed on
    // 4051, so a search on 4050 finds nothing.
    EXPECT_EQ(frame->FindServerNode("srv", "4050"), nullptr);
    EXPECT_EQ(frame->CountServers("SRV", "4051"), 1);
    ASSERT_TRUE(frame->FocusDatabase("localhost", "4050", "b"));
    EXPECT_EQ(frame->CurrentConnection->Alias.str(), "B");
    // A database that is not in the tree gives the result 2 instead of opening something else.
    EXPECT_EQ(frame->OpenDatabase("localhost", "4050", "nothing", false), 2);
    // The state is set by hand on B, which FocusDatabase has made current. The menus and counts
    // below then treat B as the one open database.
    frame->CurrentConnection->LoginState = lsLoggedIn;
    std::string names;
    EXPECT_EQ(frame->LoggedInDatabases(names), 1);
    EXPECT_EQ(frame->GetActiveConnection(), frame->CurrentConnection);
    EXPECT_TRUE(frame->AnyBusy(false) == false);

    QMenu connections;
    frame->FillConnectionsMenu(&connections, false);
    // Four actions are two servers and the two databases of the first. Databases follow their
    // server and are indented by five spaces, so A stands at index 1.
    ASSERT_EQ(connections.actions().size(), 4);
    EXPECT_EQ(connections.actions()[1]->text(), "     A");
    QMenu connected;
    frame->FillConnectionsMenu(&connected, true);
    EXPECT_EQ(connected.actions().size(), 1);  // the server of the open database
    QMenu databases;
    frame->FillDatabasesMenu(&databases, true, {}, 0);
    ASSERT_EQ(databases.actions().size(), 1);
    EXPECT_EQ(databases.actions()[0]->text(), "localhost - B");
    QMenu listed;
    frame->FillDatabasesMenu(&listed, false, {"x=localhost:4050/A"}, -1);
    EXPECT_EQ(listed.actions().size(), 1);

    int raised = 0;
    // The handler throws on purpose. DoRequesterActivity must stop the exception, or it would
    // leave the test here, and the counter proves that the handler was really called.
    frame->Manager().OnRequesterActivity = [&](int, const std::string&, bool) {
        ++raised;
        throw std::runtime_error("window list");
    };
    frame->DoRequesterActivity(1, "7", true);
    EXPECT_EQ(raised, 1);

    frame->LogOMSActivity("getObject", "id=1");
    EXPECT_TRUE(frame->Console()->toPlainText().contains("] OMS:  getObject id=1"));
}

TEST_F(ConnectionsWindowTest, FullStyleRefusesToCollapseAServer) {
    Load(R"(<?xml version="1.0"?><CONNECTIONS><CONNECTION server="s" port="1"><DATABASE alias="a"/></CONNECTION>)"
         R"(</CONNECTIONS>)");
    frame->SetTreeStyle(1);
    EXPECT_TRUE(Server(0)->isExpanded());
    // The collapse is undone at once, so the next line can check it without running the event
    // loop. In style 0 the same call takes effect.
    Server(0)->setExpanded(false);
    EXPECT_TRUE(Server(0)->isExpanded());
    frame->SetTreeStyle(0);
    Server(0)->setExpanded(false);
    EXPECT_FALSE(Server(0)->isExpanded());
}

TEST_F(ConnectionsWindowTest, ConsoleKeepsAtMost601LinesNewestFirst) {
    for (int i = 1; i <= 605; ++i) frame->AddConsoleLine("line " + std::to_string(i), true);
    const QStringList lines = frame->Console()->toPlainText().split('\n');
    ASSERT_EQ(lines.size(), 601);
    EXPECT_EQ(lines.front(), "line 605");
    EXPECT_EQ(lines.back(), "line 5");
    // Every line goes to the connection log, also those not shown.
    frame->AddConsoleLine("hidden", false);
    EXPECT_EQ(frame->LogBackup().PendingLines().back(), "hidden");
    // The hidden line has gone to the log but must not take a place in the console, so the count
    // stays at 601.
    EXPECT_EQ(frame->Console()->toPlainText().split('\n').size(), 601);
}

// The kind typed for a logged-in database goes to its session as setDbInfo
// only when it is DATA, SMP, TEST or empty and differs from the current one.
TEST_F(ConnectionsWindowTest, KindChangeSendsOnlyTheKnownKinds) {
    Load(R"(<?xml version="1.0"?><CONNECTIONS><CONNECTION server="s" port="1"><DATABASE alias="a"/>)"
         R"(</CONNECTION></CONNECTIONS>)");
    QTreeWidgetItem* database = Server(0)->child(0);
    // The action is enabled only for a suitable database, which the loop asserts before each
    // trigger. The login state and the admin flag are set here because no real session supplies
    // them.
    Rec(database).LoginState = lsLoggedIn;
    Rec(database).IsAdmin = true;
    frame->Tree()->setCurrentItem(database);
    std::vector<std::string> sent;
    // The current kind is fixed as DATA. Typing "data" therefore counts as no change once it has
    // been put into capitals, and nothing is sent.
    frame->GetDBTypeText = [](TConnectionRec&) { return std::string("DATA"); };
    frame->SendSetDbInfo = [&](TConnectionRec&, const std::string& params) { sent.push_back(params); };
    // The typed text is trimmed and put into capitals before it is compared: " test " becomes
    // "DBTYPE=TEST". An empty text is accepted and clears the kind. A null second value means that
    // nothing may be sent, as for the unknown "prod" and the unchanged "data".
    const std::pair<const char*, const char*> cases[] = {
        {"smp", "DBTYPE=SMP"}, {" test ", "DBTYPE=TEST"}, {"", "DBTYPE="}, {"prod", nullptr}, {"data", nullptr}};
    for (const auto& [typed, expected] : cases) {
        SCOPED_TRACE(typed);
        sent.clear();
        messages.clear();
        // The value is copied into a capture of its own, since a structured binding cannot be
        // captured directly before C++20.
        test::OnModal([typed = typed](QWidget* dialog) {
            Child<QLineEdit>(dialog, "edInput")->setText(typed);
            Child<QPushButton>(dialog, "btnOK")->click();
        });
        ASSERT_TRUE(frame->acDBChangeType->isEnabled());
        frame->acDBChangeType->trigger();
        if (expected) {
            EXPECT_EQ(sent, std::vector<std::string>{expected});
        } else {
            EXPECT_TRUE(sent.empty());
        }
        // The question first; an unknown kind is refused with a message.
        EXPECT_EQ(messages.size(), std::string(typed) == "prod" ? 2u : 1u);
    }
}

// Export proposes the server's file name in the dialog folder; the console
// save adds "log" to a name typed without an extension.
TEST_F(ConnectionsWindowTest, ExportAndConsoleSaveUseTheirDialogsDefaults) {
    Load(R"(<?xml version="1.0"?><CONNECTIONS><CONNECTION server="srv" port="4051"/></CONNECTIONS>)");
    frame->DialogFolder = dir.path().string();
    frame->Tree()->setCurrentItem(Server(0));
    test::OnModal([&](QWidget* modal) {
        auto* fd = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(fd, nullptr);
        EXPECT_EQ(fd->windowTitle(), frame->acExportCon->text());
        EXPECT_EQ(fd->defaultSuffix(), "xml");
        EXPECT_EQ(fd->nameFilters().size(), 2);
        // QFileDialog::accept is protected, but the same virtual slot is public in QDialog.
        // Calling it through the base still runs the file dialog's own version, with its checks
        // and its default suffix.
        static_cast<QDialog*>(fd)->accept();  // as the dialog's own button does
    });
    frame->acExportCon->trigger();
    // The server name "srv" and the default suffix "xml" give the file name, and DialogFolder
    // gives the place. The user has typed nothing.
    EXPECT_TRUE(WellFormed((dir / "srv.xml").string()));

    frame->AddConsoleLine("line", true);
    test::OnModal([&](QWidget* modal) {
        auto* fd = qobject_cast<QFileDialog*>(modal);
        ASSERT_NE(fd, nullptr);
        // The console dialog must open in the same folder as the export, which shows that both use
        // DialogFolder.
        EXPECT_EQ(fd->directory().absolutePath().toStdString(), dir.path().string());
        fd->selectFile("console");
        static_cast<QDialog*>(fd)->accept();  // as the dialog's own button does
    });
    frame->acSaveConsole->trigger();
    // The typed "console" becomes console.log, and the content is exactly the one console line
    // with no line end added.
    EXPECT_EQ(test::ReadFile((dir / "console.log").string()), "line");
}

TEST_F(ConnectionsWindowTest, SessionsPackTheLogsThroughTheWindowsLogWriter) {
    test::TempDir cache;
    TKartexOpenDatabaseList list;
    list.LangId = "CZ";
    list.ProductId = "KARTEX";
    list.LoadSolutions(cache.str());
    // The list is made known globally before the connections are loaded, so that a session can be
    // found for a record of this window. As the list is a local object, the pointer is reset at
    // the end of the test.
    SetOpenDatabases(&list);
    Load(R"(<?xml version="1.0"?><CONNECTIONS><CONNECTION server="s" port="1"><DATABASE alias="D"/></CONNECTION>)"
         R"(</CONNECTIONS>)");
    TKartexOpenDatabase* session = list.FindByConnection(&Rec(Server(0)->child(0)), false);
    ASSERT_NE(session, nullptr);
    // The packer is a callable set on the session from outside. It is checked before use, because
    // calling an empty one would throw.
    ASSERT_TRUE(session->ClientLogPacker);
    frame->AddConsoleLine("a line", true);
    // The log writer is not started in this fixture, so one pass is run by hand to write out the
    // pending line before the logs are packed.
    frame->LogBackup().RunPass();
    std::string stamp;
    const std::string package = session->ClientLogPacker("", stamp);
    EXPECT_FALSE(package.empty());
    EXPECT_FALSE(stamp.empty());
    SetOpenDatabases(nullptr);
}

TEST(ConnectionsWindowHostTest, SwitchesAndHeightComeBackFromTheDesktop) {
    test::TempDir dir;
    TConnectionsFrameOptions options;
    options.ConnectionsFile = (dir / "Connections.xml").string();
    options.LogFolder = dir.str();
    options.StartLogWriter = false;
    TfrmConns host(nullptr, options);
    host.resize(400, 600);
    host.show();
    StringList paths;
    bool visible = true;
    host.GetDesktopProperties(paths, visible);
    EXPECT_EQ(paths.size(), 5u);
    TfrmConnections& frame = host.Frame();
    EXPECT_FALSE(frame.acLogActivity->isChecked());
    // Each value is set by its property path and then announced through DesktopPropertyLoaded, as
    // when a saved desktop is read back. The first pair names its type so that the compiler can
    // deduce the type of the whole list.
    for (const auto& [path, value] : {std::pair<std::string, QVariant>{"frmConnections.acLogActivity.Checked", true},
                                      {"frmConnections.acMonitorActivity.Checked", false},
                                      {"frmConnections.acOMSActivity.Checked", false},
                                      {"frmConnections.TreeStyle", 2},
                                      {"frmConnections.pConsole.Height", 150}}) {
        SetPropertyByPath(&host, path, value);
        host.DesktopPropertyLoaded(path);
    }
    EXPECT_TRUE(frame.acLogActivity->isChecked());
    // The action and the manager keep the switch separately, so a restored check mark alone is not
    // enough: the manager has to be told as well.
    EXPECT_TRUE(frame.Manager().LogActivity);
    EXPECT_FALSE(frame.acMonitorActivity->isChecked());
    EXPECT_EQ(frame.TreeStyle(), 2);
    EXPECT_TRUE(host.findChild<QAction*>("miTSLarge")->isChecked());
    // One activity switch that is on is enough to show the console panel. isVisibleTo asks about
    // the panel within the host and does not depend on what lies above the host.
    EXPECT_TRUE(frame.ConsolePanel()->isVisibleTo(&host));
    EXPECT_EQ(frame.ConsolePanel()->height(), 150);
    // Closing only hides the window.
    host.close();
    EXPECT_FALSE(host.isVisible());
    // The frame must survive a close, since other windows go on using its connections. The same
    // address shows that it was not made again.
    EXPECT_EQ(&host.Frame(), &frame);
}

TEST(ConnectionsWindowHostTest, TypingSearchesTheTreeAndShowsTheTextInTheStatusBar) {
    test::TempDir dir;
    test::WriteFile((dir / "Connections.xml").string(),
                    R"(<?xml version="1.0"?><CONNECTIONS><CONNECTION server="alfa" port="1">)"
                    R"(<DATABASE alias="Sklad"/><DATABASE alias="Mzdy"/></CONNECTION>)"
                    R"(<CONNECTION server="beta" port="2"/></CONNECTIONS>)");
    TConnectionsFrameOptions options;
    options.ConnectionsFile = (dir / "Connections.xml").string();
    options.LogFolder = dir.str();
    options.StartLogWriter = false;
    TfrmConns host(nullptr, options);
    host.show();
    TfrmConnections& frame = host.Frame();
    frame.RefreshConnections();
    QTreeWidget* tree = frame.Tree();
    auto* status = host.findChild<QStatusBar*>("StatusBar");
    ASSERT_NE(status, nullptr);
    // Gives an empty text when nothing is current, so a failed search shows up as a wrong alias
    // and not as a null pointer.
    const auto alias = [&] { return tree->currentItem() ? tree->currentItem()->text(0).toStdString() : std::string(); };

    QTest::keyClicks(tree, "mZ");  // a database by its alias, ignoring case
    // Only the start of the text is compared, because a node may show more after the alias.
    EXPECT_EQ(alias().rfind("Mzdy", 0), 0u) << alias();
    // The status bar repeats the keys as they were typed, "mZ", although the search itself ignores
    // case.
    EXPECT_EQ(status->currentMessage().toStdString(), "Hledání: mZ");
    EXPECT_TRUE(test::WaitUntil([&] { return frame.SearchText().isEmpty(); }));  // the pause ends the search
    EXPECT_TRUE(status->currentMessage().isEmpty());

    QTest::keyClicks(tree, "BE");  // a server by its name
    EXPECT_EQ(frame.RecordOf(tree->currentItem())->Server.str(), "beta");
    // Escape ends the search at once, without waiting for the pause. The next key then starts a
    // new text instead of being added to "BE".
    QTest::keyClick(tree, Qt::Key_Escape);
    EXPECT_TRUE(frame.SearchText().isEmpty());
    QTest::keyClicks(tree, "q");  // no match: the focus stays
    EXPECT_EQ(frame.RecordOf(tree->currentItem())->Server.str(), "beta");
}

TEST(ConnectionsWindowHostTest, HotTrackingOpensOnASingleClickAndTheTreeTakesItsColour) {
    test::TempDir dir;
    test::WriteFile((dir / "Connections.xml").string(),
                    R"(<?xml version="1.0"?><CONNECTIONS><CONNECTION server="alfa" port="1">)"
                    R"(<DATABASE alias="Sklad"/></CONNECTION></CONNECTIONS>)");
    TConnectionsFrameOptions options;
    options.ConnectionsFile = (dir / "Connections.xml").string();
    options.LogFolder = dir.str();
    options.StartLogWriter = false;
    TfrmConns host(nullptr, options);
    host.resize(400, 600);
    host.show();
    TfrmConnections& frame = host.Frame();
    frame.RefreshConnections();
    QTreeWidget* tree = frame.Tree();
    QTreeWidgetItem* server = tree->topLevelItem(0);
    // The server is closed first, so that an expanded node later can only come from the click.
    server->setExpanded(false);
    const auto click = [&] {
        // Item views receive mouse events on their viewport, and visualItemRect uses its
        // coordinates. The rectangle is asked for at each click, so a changed layout does not
        // matter.
        QTest::mouseClick(tree->viewport(), Qt::LeftButton, {}, tree->visualItemRect(server).center());
    };
    click();  // without hot tracking a click only focuses
    EXPECT_FALSE(server->isExpanded());
    EXPECT_FALSE(frame.HotTrack());

    host.UseHotTrack = true;
    host.TreeColor = QColor(Qt::yellow);
    // Setting the two fields alone changes nothing in the tree. AfterOptionsChange passes them on
    // to the frame and the tree's palette.
    host.AfterOptionsChange();
    EXPECT_TRUE(frame.HotTrack());
    EXPECT_EQ(tree->palette().color(QPalette::Base), QColor(Qt::yellow));
    click();  // a server with databases: the click acts as a double click
    EXPECT_TRUE(server->isExpanded());

    // The database under the mouse is underlined in the hot colour.
    QTreeWidgetItem* database = server->child(0);
    // The signal is emitted directly, as no real mouse moves over the offscreen window. The node
    // under it becomes the hot node and takes the underline and the link colour.
    emit tree->itemEntered(database, 0);
    EXPECT_EQ(frame.HotNode(), database);
    EXPECT_TRUE(database->font(0).underline());
    EXPECT_EQ(database->foreground(0).color(), frame.palette().color(QPalette::Link));
    QEvent leave(QEvent::Leave);
    // Leaving the tree has to clear the hot node and its font again, because no further
    // itemEntered comes to do it once the mouse is outside.
    QCoreApplication::sendEvent(tree->viewport(), &leave);
    EXPECT_EQ(frame.HotNode(), nullptr);
    EXPECT_FALSE(database->font(0).underline());
}

}  // namespace
}  // namespace kx
