// The connections window against the real KxSrv4 on loopback (and a
// scripted peer for what the server cannot be made to answer): connect,
// register the server's databases, log in through the login dialog, a
// refused login with its text rewritten, SOCKS 5 through Dante.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QTreeWidget>

#include <algorithm>
#include <filesystem>
#include <regex>

#include "client/core/connections/connection_data.h"
#include "client/ui/connections/connections_frame.h"
#include "common/files/password_form.h"
#include "common/language/language_manager.h"
#include "common/text/code_pages.h"
#include "support/folder_roots.h"
#include "support/line_client.h"
#include "support/qt/qt_wait.h"
#include "support/qt/scripted_peer.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"
#include "support/socks_proxy.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

using test::WaitUntil;

// Runs action on the next modal dialog that no earlier call has seen.
void OnNextModal(std::function<void(QWidget*)> action, QDeadlineTimer deadline = QDeadlineTimer(30000)) {
    // The poll runs from a timer because the code that opens a dialog usually sits in that
    // dialog's own event loop until it closes. So a handler has to be armed before the click or
    // trigger that opens the dialog. The timer is single-shot and re-arms itself with the same
    // deadline, so the limit counts from the first call and not from the latest poll.
    QTimer::singleShot(10, [action = std::move(action), deadline]() mutable {
        QWidget* modal = QApplication::activeModalWidget();
        // The property marks a dialog as taken. An action may arm the next handler while its own
        // dialog is still open, and without the mark that handler would pick up the same dialog
        // again 10 ms later.
        if (modal && !modal->property("kxSeen").toBool()) {
            modal->setProperty("kxSeen", true);
            return action(modal);
        }
        // The deadline is checked after the look for a dialog, so one that shows up at the last
        // poll is still served. ADD_FAILURE marks the test as failed without throwing out of the
        // timer callback.
        if (deadline.hasExpired()) {
            ADD_FAILURE() << "no modal dialog appeared";
            return;
        }
        OnNextModal(std::move(action), deadline);
    });
}

// The login dialog: types the credentials and presses OK.
std::function<void(QWidget*)> TypeLogin(const std::string& password, std::string* hint = nullptr) {
    // The password is captured by value because the lambda runs later from a timer. The hint is a
    // plain pointer, so the caller's string must live until the dialog has been handled. The page
    // text is read before OK is pressed, while the dialog still shows it.
    return [password, hint](QWidget* dialog) {
        ASSERT_EQ(dialog->objectName(), "frmLogin");
        if (hint) *hint = dialog->findChild<QLabel*>("lbPageHint")->text().toStdString();
        dialog->findChild<QLineEdit*>("edUserName")->setText("SYSDBA");
        dialog->findChild<QLineEdit*>("edPassword")->setText(QString::fromStdString(password));
        dialog->findChild<QPushButton*>("btnOK")->click();
    };
}

// Each test gets its own folders, database and server process. The frame is made inside the test
// body, so it is destroyed before the fixture members that its callbacks use.
class ConnectionsFrameServer : public ::testing::Test {
protected:
    // The database is created and listed before the server starts, and the substitution table is
    // written before a test makes its frame. A fatal failure here, such as a server that does not
    // start, keeps the test body from running.
    void SetUp() override {
        const std::string database = test::CreateSchemaDatabase(server.Root(), {});
        test::ListDatabase(server, test::FirebirdEntry("DEMO", database));
        ASSERT_TRUE(server.Start()) << server.Error();
        // The substitution table of the installation's language folder.
        test::WriteFile(roots.root() / "Langs/ErrorSubst_CZ.cfg",
                        "Your user name and password are not defined\nŠpatné jméno nebo heslo\n");
    }

    // Builds a window whose file lists one server on the port the process really uses and no
    // database. The server node therefore starts without children, and a child count of 1 later
    // proves that DEMO was registered. The extra text goes inside the CONNECTION element, for
    // example an OPTIONS element.
    std::unique_ptr<TfrmConnections> MakeFrame(const std::string& serverName, const std::string& extra = {}) {
        const std::string file = (roots.user() / "Bin/Connections.xml").string();
        test::WriteFile(file, "<?xml version=\"1.0\" encoding=\"windows-1250\"?><CONNECTIONS><CONNECTION server=\"" +
                                  serverName + "\" port=\"" + std::to_string(server.Port()) + "\">" + extra +
                                  "</CONNECTION></CONNECTIONS>");
        TConnectionsFrameOptions options;
        options.ConnectionsFile = file;
        options.LogFolder = (roots.user() / "Logs").string();
        options.StartLogWriter = false;
        auto frame = std::make_unique<TfrmConnections>(nullptr, options);
        // Message boxes are recorded as "text|detail" instead of being shown, since a real modal
        // box would wait for a user. The callback holds the fixture's this pointer, so the frame
        // must not outlive the fixture.
        frame->MessageBox = [this](const std::string& text, const std::string&, int, const std::string& detail) {
            boxes.push_back(text + "|" + detail);
            return 1;
        };
        frame->RefreshConnections();
        // QAction::setChecked does not emit triggered, so UpdateConsole is called by hand to apply
        // the switch. Both come before the connect, so the switch is already on when the handshake
        // starts.
        frame->acLogActivity->setChecked(true);
        frame->UpdateConsole();
        return frame;
    }

    // The console lines in the order they came.
    static std::string Log(TfrmConnections& frame) {
        // Joins the pending lines of the log into one string, so a test can compare the positions
        // of two commands to check which was sent first. In these lines ":< " stands before a
        // command the window sent.
        std::string all;
        for (const std::string& line : frame.LogBackup().PendingLines()) all += line + "\n";
        return all;
    }

    test::TestFolderRoots roots;
    test::TServerProcess server;
    std::vector<std::string> boxes;
};

TEST_F(ConnectionsFrameServer, ConnectRegistersTheListAndOpensWithTheLoginDialog) {
    auto frame = MakeFrame("localhost");
    QTreeWidgetItem* serverNode = frame->Tree()->topLevelItem(0);
    frame->Tree()->setCurrentItem(serverNode);
    std::vector<std::string> offered;
    // Armed before the connect is triggered, because the list dialog opens in the middle of the
    // handshake. The names are collected before OK is clicked, since the dialog may be gone
    // afterwards.
    OnNextModal([&](QWidget* dialog) {
        ASSERT_EQ(dialog->objectName(), "frmRegDBList");
        auto* list = dialog->findChild<QTreeWidget*>("lvDBs");
        for (int i = 0; i < list->topLevelItemCount(); ++i) offered.push_back(list->topLevelItem(i)->text(0).toStdString());
        dialog->findChild<QPushButton*>("btnOK")->click();
    });
    frame->acConnect->trigger();
    // The handshake and the registration run through events, so the test waits for their visible
    // result, the new child node, and prints the log if it does not come.
    ASSERT_TRUE(WaitUntil([&] { return serverNode->childCount() == 1; }, 30000)) << Log(*frame);
    EXPECT_EQ(offered, std::vector<std::string>{"DEMO"});
    const std::string log = Log(*frame);
    const size_t gui = log.find(":< setGui active");
    const size_t list = log.find(":< getDBList");
    // Both positions are checked first, because npos is the largest size_t: with getDBList absent,
    // the comparison below would pass without proving any order.
    ASSERT_NE(gui, std::string::npos) << log;
    ASSERT_NE(list, std::string::npos) << log;
    EXPECT_LT(gui, list);
    EXPECT_EQ(log.find("setCompressedStreams"), std::string::npos);
    EXPECT_EQ(log.find("checkVersions"), std::string::npos);  // a local server
    EXPECT_NE(test::ReadFile(frame->File().FileName()).find("alias=\"DEMO\""), std::string::npos);

    // Open it: a wrong password brings the dialog back with the rewritten text.
    QTreeWidgetItem* demo = serverNode->child(0);
    // The reference stays in use in the waits below, down to the logout, so the tree is not
    // refreshed from here on.
    TConnectionRec& rec = *frame->RecordOf(demo);
    frame->Tree()->setCurrentItem(demo);
    std::string hint;
    // The handler for the second dialog is armed before the wrong password is sent, as the refusal
    // brings that dialog up. It skips the first one, which is already marked as seen. The hint
    // pointer goes to the second handler only, so hint holds the text shown after the refusal.
    OnNextModal([&](QWidget* dialog) {
        OnNextModal(TypeLogin("masterkey", &hint));
        TypeLogin("wrong")(dialog);
    });
    frame->acDBOpen->trigger();
    ASSERT_TRUE(WaitUntil([&] { return rec.LoginState == lsLoggedIn; }, 30000)) << Log(*frame);
    // The first line of ErrorSubst_CZ.cfg is the server text to find and the second is its
    // replacement. The dialog shows the replacement with the server's own words following in
    // brackets, and both parts are checked.
    EXPECT_NE(hint.find("Špatné jméno nebo heslo"), std::string::npos) << hint;
    EXPECT_NE(hint.find("(Your user name and password are not defined"), std::string::npos) << hint;
    EXPECT_EQ(frame->LoggedInCount(), 1);
    EXPECT_EQ(frame->GetActiveConnection(), &rec);
    EXPECT_TRUE(frame->acDBClose->isEnabled());
    EXPECT_FALSE(frame->acServerEdit->isEnabled());  // its database is open

    // The server lists the window's session beside the one that asks.
    test::TLineClient admin;
    ASSERT_TRUE(admin.Connect(server.Port()));
    // The server speaks first on a new connection. Its line is read off here so that the next
    // ReadLine returns the answer to the login.
    ASSERT_TRUE(admin.ReadLine());
    ASSERT_TRUE(admin.SendLine("login database=DEMO,username=SYSDBA,password=masterkey"));
    // rfind with position 0 tests for a prefix. A missing answer becomes an empty string, which
    // fails the check instead of dereferencing an empty optional.
    ASSERT_EQ(admin.ReadLine().value_or("").rfind("loggedIn", 0), 0u);
    ASSERT_TRUE(admin.SendLine("9 getClients"));
    const std::string head = admin.ReadLine().value_or("");
    std::smatch m;
    // The answer is a header line with a byte count followed by that many raw bytes: after "stream
    // 120", exactly 120 bytes are read. The number must come from the header because the data has
    // line ends of its own.
    ASSERT_TRUE(std::regex_search(head, m, std::regex("stream (\\d+)"))) << head;
    const std::string clients = admin.ReadBytes(std::stoul(m[1])).value_or("");
    // The window's connected server (no user), its database (SYSDBA) and the asker (SYSDBA).
    EXPECT_EQ(std::count(clients.begin(), clients.end(), '\n'), 4) << clients;
    // The first and last positions differ only if SYSDBA occurs at least twice. With one
    // occurrence they are equal, and with none both are npos, so either case fails.
    EXPECT_NE(clients.find("SYSDBA"), clients.rfind("SYSDBA")) << clients;

    frame->CloseAll();
    EXPECT_TRUE(WaitUntil([&] { return rec.LoginState == lsNotLoggedIn; }, 30000));
    EXPECT_FALSE(frame->acCloseAllConnections->isEnabled());
}

// Without a substitution table, the engine's English text for a wrong
// password becomes what the user can read and do; the text stays in the log.
TEST_F(ConnectionsFrameServer, AWrongPasswordIsExplainedInTheUsersLanguage) {
    // SetUp has written the table, so it is removed before the frame exists and there is no
    // replacement text to load.
    std::filesystem::remove(roots.root() / "Langs/ErrorSubst_CZ.cfg");
    auto frame = MakeFrame("localhost");
    QTreeWidgetItem* serverNode = frame->Tree()->topLevelItem(0);
    frame->Tree()->setCurrentItem(serverNode);
    OnNextModal([](QWidget* dialog) { dialog->findChild<QPushButton*>("btnOK")->click(); });
    frame->acConnect->trigger();
    ASSERT_TRUE(WaitUntil([&] { return serverNode->childCount() == 1; }, 30000)) << Log(*frame);
    QTreeWidgetItem* demo = serverNode->child(0);
    TConnectionRec& rec = *frame->RecordOf(demo);
    frame->Tree()->setCurrentItem(demo);
    std::string hint, boxText, boxDetail;
    // Three modal windows follow one another here: the first login with the wrong password, the
    // login that returns with the explanation, and the details box opened from it. Each handler
    // arms the next one before the step that opens the next window.
    OnNextModal([&](QWidget* dialog) {
        OnNextModal([&](QWidget* again) {
            auto* message = again->findChild<QLabel*>("lbPageHint");
            hint = message->text().toStdString();
            // a click on it shows the server's own text as the details of a box
            OnNextModal([&](QWidget* box) {
                boxText = box->findChild<QLabel*>("lbText")->text().toStdString();
                boxDetail = box->findChild<QLabel*>("lbDetail")->text().toStdString();
                // The details box is a real dialog, not the replaced MessageBox, so it has to be
                // closed here before the login dialog under it can be cancelled.
                qobject_cast<QDialog*>(box)->reject();
            });
            QTest::mouseClick(message, Qt::LeftButton);
            again->findChild<QPushButton*>("btnCancel")->click();
        });
        TypeLogin("wrong")(dialog);
    });
    frame->acDBOpen->trigger();
    // This login does not succeed, so the wait is for the text of the second dialog and not for a
    // login state.
    ASSERT_TRUE(WaitUntil([&] { return !hint.empty(); }, 30000)) << Log(*frame);
    const std::string explained =
        "Server přihlášení odmítl: uživatelské jméno nebo heslo není správné. Zkontrolujte je (záleží na velkých a "
        "malých písmenech) a zadejte je znovu; nepodaří-li se to, požádejte správce databáze o nastavení přístupu.";
    EXPECT_EQ(hint, explained);
    EXPECT_EQ(boxText, "Chyba přihlášení k databázi");
    // The details repeat the explanation, then a blank line, then the server's own English text,
    // so the original message is still at hand for an administrator.
    EXPECT_EQ(boxDetail, explained + "\n\nYour user name and password are not defined. Ask your database "
                                     "administrator to set up a Firebird login.");
    EXPECT_NE(Log(*frame).find("loginFail Your user name and password are not defined"), std::string::npos)
        << Log(*frame);
    EXPECT_NE(rec.LoginState, lsLoggedIn);
    frame->CloseAll();
}

TEST_F(ConnectionsFrameServer, ByAddressTheVersionsAreCheckedFirst) {
    auto frame = MakeFrame("127.0.0.1");
    // The handler takes over after the version answer and calls AfterHandshake itself, which lets
    // the connection go on to getDBList, the command the test waits for.
    frame->Manager().OnVersionsChecked = [&](TConnectionRec& r, const std::string&) {
        frame->Manager().AfterHandshake(*r.Socket);
    };
    frame->Manager().CheckDBList = false;
    QTreeWidgetItem* serverNode = frame->Tree()->topLevelItem(0);
    frame->Tree()->setCurrentItem(serverNode);
    OnNextModal([](QWidget* dialog) { dialog->findChild<QPushButton*>("btnCancel")->click(); });
    frame->acConnect->trigger();
    ASSERT_TRUE(WaitUntil([&] { return Log(*frame).find(":< getDBList") != std::string::npos; }, 30000)) << Log(*frame);
    const std::string log = Log(*frame);
    // Only checkVersions needs this check before the order is compared, as the wait above has
    // already found getDBList in the log.
    ASSERT_NE(log.find(":< checkVersions"), std::string::npos) << log;
    EXPECT_LT(log.find(":< checkVersions"), log.find(":< getDBList"));
    frame->CloseAll();
}

TEST_F(ConnectionsFrameServer, WithCompressionItIsAskedForFirst) {
    auto frame = MakeFrame("localhost", "<OPTIONS CompressedStreams=\"1\" encoding=\"windows-1250\"/>");
    frame->Tree()->setCurrentItem(frame->Tree()->topLevelItem(0));
    OnNextModal([](QWidget* dialog) { dialog->findChild<QPushButton*>("btnCancel")->click(); });
    frame->acConnect->trigger();
    ASSERT_TRUE(WaitUntil([&] { return Log(*frame).find(":< getDBList") != std::string::npos; }, 30000)) << Log(*frame);
    const std::string log = Log(*frame);
    ASSERT_NE(log.find(":< setCompressedStreams active"), std::string::npos) << log;
    EXPECT_LT(log.find(":< setCompressedStreams active"), log.find(":< setGui active"));
    frame->CloseAll();
}

TEST_F(ConnectionsFrameServer, ThroughSocks5WithUserAndPassword) {
    // The account the other SOCKS tests use, with the same password, so parallel runs agree.
    const std::string user = "kxsockstest", password = "Prox1-heslo";
    std::string reason;
    // Where the account or the proxy cannot be set up, the test is skipped with the reason, so a
    // machine without Dante does not report a failure of the window.
    if (!test::EnsureSocksTestUser(user, password, reason)) GTEST_SKIP() << "SOCKS 5: " << reason;
    std::string error;
    auto proxy = test::SocksProxy::StartDante("username", error);
    if (!proxy) GTEST_SKIP() << "Dante cannot run here: " << error;
    auto frame = MakeFrame("127.0.0.1");
    QTreeWidgetItem* serverNode = frame->Tree()->topLevelItem(0);
    TConnectionRec& rec = *frame->RecordOf(serverNode);
    rec.UseProxy = true;
    rec.ProxyServer = "127.0.0.1";
    rec.ProxyPort = proxy->PortText();
    rec.SocksLevel = "5";
    rec.ProxyAuthentication = true;
    rec.ProxyUserCode = user;
    rec.ProxyPassword = ScrambleText(password);
    // The proxy settings are saved and read back through Connections.xml before connecting, so the
    // test also covers their way through the file. The refresh rebuilds the tree, which is why the
    // node is fetched again and rec is not used after it.
    frame->SaveServer(serverNode);
    frame->RefreshConnections();
    serverNode = frame->Tree()->topLevelItem(0);
    frame->Tree()->setCurrentItem(serverNode);
    OnNextModal([](QWidget* dialog) { dialog->findChild<QPushButton*>("btnOK")->click(); });
    frame->acConnect->trigger();
    ASSERT_TRUE(WaitUntil([&] { return serverNode->childCount() == 1; }, 30000)) << Log(*frame) << proxy->Log();
    // The database could also be registered over a direct connection, so this log line is what
    // shows that the proxy was used and accepted the user and password.
    EXPECT_NE(Log(*frame).find("Socks authentication success."), std::string::npos) << Log(*frame);
    frame->CloseAll();
}

// A frame with one database DEMO on a scripted peer.
class ConnectionsFramePeer : public ::testing::Test {
protected:
    // The peer is listening before the file is written, because its port goes into the file. The
    // database entry carries a user name and a password, which lets the login go out without a
    // dialog.
    ConnectionsFramePeer() : peer("KxSrv4 peer") {
        const std::string file = (roots.user() / "Bin/Connections.xml").string();
        test::WriteFile(file, "<?xml version=\"1.0\"?><CONNECTIONS><CONNECTION server=\"localhost\" port=\"" +
                                  peer.PortText() + "\"><DATABASE alias=\"DEMO\" user_name=\"SYSDBA\" password=\"" +
                                  ScrambleText("x") + "\"/></CONNECTION></CONNECTIONS>");
        TConnectionsFrameOptions options;
        options.ConnectionsFile = file;
        options.LogFolder = (roots.user() / "Logs").string();
        options.StartLogWriter = false;
        frame = std::make_unique<TfrmConnections>(nullptr, options);
        frame->MessageBox = [this](const std::string& text, const std::string&, int, const std::string& detail) {
            boxes.push_back(text + "|" + detail);
            return 1;
        };
        frame->RefreshConnections();
    }

    // Connects DEMO and answers the handshake up to its login line.
    TConnectionRec& ConnectToLogin() {
        TConnectionRec& rec = *frame->RecordOf(frame->Tree()->topLevelItem(0)->child(0));
        // The steps below use EXPECT and not ASSERT, because ASSERT returns without a value and
        // this method has to return a record.
        EXPECT_EQ(frame->ConnectDatabase(rec), 0);
        EXPECT_TRUE(peer.WaitForClient());
        EXPECT_EQ(peer.NextLine(), "setGui active");
        peer.SendLine("gui active");
        EXPECT_EQ(peer.NextLine(), "getDBList");
        // The list names only DEMO, which the window already has. There is nothing to register, so
        // no dialog interrupts the handshake and no handler is armed for one.
        const std::string list =
            "<?xml version=\"1.0\"?><CONNECTIONS><CONNECTION><DATABASE alias=\"DEMO\"/></CONNECTION></CONNECTIONS>";
        // The header must give the exact byte length of the list, because the reader takes that
        // many bytes after the line end and treats what follows as the next answer.
        peer.Send("stream " + std::to_string(list.size()) + "\r\n" + list);
        const auto login = peer.NextLine();
        EXPECT_TRUE(login && login->rfind("login ", 0) == 0) << login.value_or("no line");
        return rec;
    }

    test::TestFolderRoots roots;
    test::ScriptedPeer peer;
    std::unique_ptr<TfrmConnections> frame;
    std::vector<std::string> boxes;
};

TEST_F(ConnectionsFramePeer, AVersionConflictShowsItsBoxAndNoLoginDialog) {
    TConnectionRec& rec = ConnectToLogin();
    peer.SendLine("loginFail Database version conflict: 3.5 < 4.0");
    ASSERT_TRUE(WaitUntil([&] { return !boxes.empty(); }));
    // The bar is part of the searched text, so the check also proves that the server's message
    // opens the detail and is not mixed into the main text.
    EXPECT_NE(boxes[0].find("|Database version conflict: 3.5 < 4.0"), std::string::npos) << boxes[0];
    EXPECT_EQ(QApplication::activeModalWidget(), nullptr);  // no login dialog
    EXPECT_EQ(rec.LoginState, lsLoginFailed);
}

TEST_F(ConnectionsFramePeer, QueuedCommandsOfAConnectionAreDropped) {
    TConnectionRec& rec = ConnectToLogin();
    peer.SendLine("loggedIn \"dbVersion=4.0.3.0\"");
    ASSERT_TRUE(WaitUntil([&] { return rec.LoginState == lsLoggedIn; }));
    // One command at a time: while the peer keeps the first unanswered, the second waits.
    rec.OnSendCommand(rec.Socket.get(), "getDateTime", "", "1");
    rec.OnSendCommand(rec.Socket.get(), "getVersion", "", "2");
    // Only the first command has reached the peer. The second is still in the window's queue,
    // which is what HasQueuedCommands reports and DropQueued then empties.
    EXPECT_EQ(peer.NextLine(), "1 getDateTime");
    EXPECT_TRUE(frame->HasQueuedCommands(rec));
    EXPECT_TRUE(frame->DropQueued(&rec));
    EXPECT_FALSE(frame->HasQueuedCommands(rec));
    EXPECT_FALSE(frame->DropQueued(nullptr));
}

// With the language files of the build: while a command waits for its
// answer, the monitored node shows the sending text of the language; the
// answer brings the node back to idle.
TEST_F(ConnectionsFramePeer, TheNodeShowsTheTransferStateUntilTheAnswer) {
    struct TBuildLanguage {
        TBuildLanguage() {
            const std::string langs = std::string(KX_SOURCE_DIR) + "/data/lang/";
            // The switch is global, so it is turned off for the XML files only while this object
            // lives, and the destructor puts the former value back and clears the texts for the
            // tests that follow.
            UseCompiledFiles = false;
            LanguageManager().Initialize("KARTEX", langs, "*.xml", langs, "");
        }
        ~TBuildLanguage() {
            LanguageManager().ClearTexts();
            UseCompiledFiles = compiled;
        }
        // Although it is declared last, this initialiser runs before the constructor body, so it
        // keeps the value from before the switch was changed.
        const bool compiled = UseCompiledFiles;
    } language;
    ASSERT_TRUE(LanguageManager().SetLanguage("czech.xml"));
    // The frame was built by the fixture before the language was loaded, so it has to be told to
    // take over the new texts.
    frame->LanguageChanged();
    const std::string sending = LangConst("CONNECTION_JOBSTATE_2");
    // Makes sure a real text was found. If the constant's own name came back, the comparison
    // further down could pass without a translation.
    EXPECT_NE(sending, "CONNECTION_JOBSTATE_2");

    QTreeWidgetItem* node = frame->Tree()->topLevelItem(0)->child(0);
    const auto nodeText = [node] { return node->text(0).toStdString(); };
    TConnectionRec& rec = ConnectToLogin();
    peer.SendLine("loggedIn \"dbVersion=4.0.3.0\"");
    ASSERT_TRUE(WaitUntil([&] { return rec.LoginState == lsLoggedIn; }));
    EXPECT_EQ(nodeText(), "DEMO");
    rec.OnSendCommand(rec.Socket.get(), "getDateTime", "", "1");
    EXPECT_EQ(peer.NextLine(), "1 getDateTime");
    EXPECT_EQ(nodeText(), "DEMO  " + sending);
    // The answer starts with the same number as the command, "1", which ties it to the waiting
    // request and ends the sending state.
    peer.SendLine("1 dateTime 2024-06-03 12:00:00");
    EXPECT_TRUE(WaitUntil([&] { return nodeText() == "DEMO"; })) << nodeText();
}

TEST_F(ConnectionsFramePeer, CloseAllWaitsForAnUnansweredLogoutOnlyUpToItsLimit) {
    TConnectionRec& rec = ConnectToLogin();
    peer.SendLine("loggedIn \"dbVersion=4.0.3.0\"");
    ASSERT_TRUE(WaitUntil([&] { return rec.LoginState == lsLoggedIn; }));
    EXPECT_EQ(frame->CloseAllWaitMs, 20000);
    // The limit is shortened from 20 seconds to 300 ms, as the silent peer makes CloseAll use up
    // the whole wait. Afterwards the record must not stay in the logging-out state and the manager
    // must not stay busy, or a later login could be held up.
    frame->CloseAllWaitMs = 300;  // the peer never answers the logout
    frame->CloseAll();
    EXPECT_EQ(peer.NextLine(), "logout");
    EXPECT_NE(rec.LoginState, lsLoggingOut);
    EXPECT_FALSE(frame->Manager().LoginBusy);
    EXPECT_TRUE(WaitUntil([&] { return rec.Socket->State() == wsClosed; }));
}

}  // namespace
}  // namespace kx
