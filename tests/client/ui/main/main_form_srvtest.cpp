// The main window against the real KxSrv4: logging databases in for
// commands and menus under the one-connection option, the connection handed
// to waiting windows one per tick, and a desktop that logs its database in.
#include "main_form_server.h"

namespace kx {
namespace {

// One fixture window takes every outcome of LoginDatabase in turn: a fresh login, a repeat, an
// unknown alias, a switch to B and a call made during that switch. The order matters, because each
// step starts from the login state the one before it left.
TEST_F(MainFormServer, LoginDatabaseUnderOneConnection) {
    auto main = MakeMain(DatabaseXml("A", true), DatabaseXml("B", true));
    KartexConf().OneConnection = true;
    ASSERT_EQ(main->LoginDatabase("localhost", Port(), "A", false), lrLoggedIn) << ::testing::PrintToString(boxes);
    TConnectionRec* a = Db(*main, "A");
    EXPECT_EQ(a->LoginState, lsLoggedIn);
    // The session of the login asks for its user information and solutions.
    TKartexOpenDatabase* session = OpenDatabases()->FindByConnection(a, true);
    ASSERT_NE(session, nullptr);
    // LoginDatabase can return before these two answers have arrived, so they are polled for. The
    // level and the solution list must both be in before the wait ends.
    EXPECT_TRUE(WaitUntil([&] { return session->DbInfo.SecurityLevel == 3 && session->Solutions->FilledFromServer(); },
                          15000));
    // Logged in already: 1 at once.
    EXPECT_EQ(main->LoginDatabase("localhost", Port(), "A", false), lrLoggedIn);
    // Unknown database: 0, and A stays.
    EXPECT_EQ(main->LoginDatabase("localhost", Port(), "NOPE", false), lrFailed);
    EXPECT_EQ(a->LoginState, lsLoggedIn);

    // B's login logs A out first; a second call meanwhile gives 3.
    int nested = -1;
    // The zero-delay timer fires as soon as events are processed, which happens while the login to
    // B below is still waiting. The nested call therefore meets a login in progress. Starting from
    // -1, a timer that never fired would fail the lrNotDone check.
    QTimer::singleShot(0, [&] { nested = main->LoginDatabase("localhost", Port(), "A", false); });
    EXPECT_EQ(main->LoginDatabase("localhost", Port(), "B", false), lrLoggedIn) << ::testing::PrintToString(boxes);
    EXPECT_EQ(nested, lrNotDone);
    // The check asks just that A is no longer logged in, so a logout still on its way to
    // lsNotLoggedIn passes too.
    EXPECT_NE(a->LoginState, lsLoggedIn);
    EXPECT_EQ(Db(*main, "B")->LoginState, lsLoggedIn);
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
}

TEST_F(MainFormServer, APeerThatNeverAnswersTimesOut) {
    // The peer takes the connection but is given no line to send, so the login can end only by its
    // time limit.
    test::ScriptedPeer peer("KxSrv4");
    // MakeMain writes extraServers into Connections.xml, so it has to be filled before that call.
    // X then sits under a second CONNECTION element with the peer's port.
    extraServers = "<CONNECTION server=\"localhost\" port=\"" + peer.PortText() + "\">" + DatabaseXml("X", true) +
                   "</CONNECTION>";
    auto main = MakeMain(DatabaseXml("A", true));
    // The limit is shortened before the login begins, so the test waits about 1.5 seconds for the
    // failure.
    main->LoginWaitMs = 1500;
    EXPECT_EQ(main->LoginDatabase("localhost", peer.PortText(), "X", false), lrFailed);
    // Comparing the whole vector also proves that the timeout is reported once, with the alias X
    // in its text.
    EXPECT_EQ(boxes, std::vector<std::string>{"Databáze X neodpověděla na požadavek připojení."});
}

TEST_F(MainFormServer, WaitingWindowsGetTheConnectionOnePerTickThenTheHomePage) {
    auto main = MakeMain(DatabaseXml("A", true));
    std::vector<TWaiting*> windows;
    // The windows are children of the main window, which deletes them, so the raw pointers stay
    // usable for as long as main lives.
    for (int i = 0; i < 3; ++i) {
        windows.push_back(new TWaiting(main.get(), "TfrmObjects4"));
        windows.back()->show();
    }
    // A window that is no client window cannot take a connection: reported, skipped.
    auto* plain = new QWidget(main.get(), Qt::Window);
    plain->show();
    std::vector<int> connectedAtHomePage;
    QWidget* homePage = nullptr;
    // The hook counts, at the moment the home page is asked for, how many windows already hold
    // this connection. The result {3} below thus says two things: the hook ran once, and it ran
    // after the last window was served.
    main->Hooks.ShowHomePage = [&](TConnectionRec& c, bool) {
        int n = 0;
        for (TWaiting* w : windows) n += w->GetConnection() == &c;
        connectedAtHomePage.push_back(n);
        homePage = new TWaiting(main.get(), "TfrmHomePage");
        // The home page gets its connection here because the save section checked below takes its
        // second half from that connection.
        static_cast<TWaiting*>(homePage)->SetConnection(&c);
        return homePage;
    };
    std::vector<int> perTick;
    // This slot samples the number of served windows on each tick. Whether it runs before or after
    // the window's own handling, two neighbouring samples are one tick's work apart.
    QObject::connect(&main->TimerDBOpened, &QTimer::timeout, [&] {
        int n = 0;
        for (TWaiting* w : windows) n += w->GetConnection() != nullptr;
        perTick.push_back(n);
    });
    ASSERT_EQ(main->LoginDatabase("localhost", Port(), "A", false), lrLoggedIn);
    // The hook sets homePage after it has stored its count, so a non-null pointer means
    // connectedAtHomePage is filled.
    ASSERT_TRUE(WaitUntil([&] { return homePage != nullptr; }, 15000));
    EXPECT_EQ(connectedAtHomePage, std::vector<int>{3});
    std::string section;
    main->DskGetFormSaveSection(homePage, section);
    EXPECT_EQ(section, "TfrmHomePage." + ConnectionFileName(Db(*main, "A")));
    ASSERT_NE(main->ErrorsList(), nullptr);
    // A count of exactly one shows that the plain widget is reported once and not again on later
    // ticks.
    ASSERT_EQ(main->ErrorsList()->Rows().Count(), 1u);
    EXPECT_EQ(main->ErrorsList()->Rows().Row(0).Message, "AssignConnectionToWindows: unknown form type QWidget");
    // Each tick hands out at most one more.
    for (size_t i = 1; i < perTick.size(); ++i) EXPECT_LE(perTick[i] - perTick[i - 1], 1);
}

TEST_F(MainFormServer, ACommonDatabaseClosesWaitingWindowsButHomePagesReportsAndConsoles) {
    // The element is written out by hand because DatabaseXml has no way to set iscommon.
    auto main = MakeMain("<DATABASE alias=\"A\" name=\"A\" iscommon=\"1\" user_name=\"SYSDBA\" password=\"" +
                         ScrambleText("masterkey") + "\"/>");
    // A QPointer becomes null when its window is deleted, so the checks after the login can tell a
    // deleted window from a living one without touching freed memory.
    QPointer<TWaiting> objects = new TWaiting(main.get(), "TfrmObjects4");
    QPointer<TWaiting> reports = new TWaiting(main.get(), "TfrmReportsUI");
    QPointer<TWaiting> console = new TWaiting(main.get(), "TfrmSrvConsole");
    for (TWaiting* w : {objects.data(), reports.data(), console.data()}) {
        w->setAttribute(Qt::WA_DeleteOnClose);
        w->show();
    }
    bool home = false;
    main->Hooks.ShowHomePage = [&](TConnectionRec&, bool) {
        home = true;
        // Returning no window is enough here, as the flag alone marks that the waiting windows
        // have been dealt with.
        return nullptr;
    };
    ASSERT_EQ(main->LoginDatabase("localhost", Port(), "A", false), lrLoggedIn);
    ASSERT_TRUE(WaitUntil([&] { return home; }, 15000));
    // With WA_DeleteOnClose the deletion follows the close through the event loop, so a closed
    // window may be gone already or still exist hidden. Both count as closed.
    EXPECT_TRUE(objects.isNull() || !objects->isVisible());
    ASSERT_FALSE(reports.isNull());
    ASSERT_FALSE(console.isNull());
    EXPECT_EQ(reports->GetConnection(), Db(*main, "A"));
    EXPECT_EQ(console->GetConnection(), Db(*main, "A"));
}

TEST_F(MainFormServer, ADesktopLogsItsDatabaseIn) {
    auto main = MakeMain(DatabaseXml("A", true), DatabaseXml("B", true));
    const std::string file = ClientFolders().DesktopsFolder + "Db.dsk";
    // The visible forms section is empty, so the desktop asks for a login and no windows. Its
    // entry reads index=server:port/alias.
    test::WriteFile(file, "[Kartex4.VisibleForms]\r\n[Special.LoginDatabases]\r\n0=localhost:" + Port() + "/B\r\n");
    main->DesktopManager()->SetFileName(file);
    main->ConnectDesktopDatabases();
    EXPECT_EQ(Db(*main, "B")->LoginState, lsLoggedIn) << ::testing::PrintToString(boxes);
    // The list keeps the entry as the file has it, with the "0=" index in front.
    EXPECT_EQ(main->LoginDatabases, std::vector<std::string>{"0=localhost:" + Port() + "/B"});
    // The busy mark taken for the desktop's logins must be down again once the call returns.
    EXPECT_FALSE(main->Connections()->Manager().LoginBusy);
}

// The next login dialog gets the user and password typed in.
void TypeLoginWhenAsked(bool& asked) {
    // The handler captures asked by reference, so the caller's variable must live until the dialog
    // has come. A dialog of another name ends the handler at the assertion and leaves asked false.
    test::OnModal([&asked](QWidget* dialog) {
        ASSERT_EQ(dialog->objectName(), "frmLogin");
        asked = true;
        dialog->findChild<QLineEdit*>("edUserName")->setText("SYSDBA");
        dialog->findChild<QLineEdit*>("edPassword")->setText("masterkey");
        dialog->findChild<QPushButton*>("btnOK")->click();
    });
}

TEST_F(MainFormServer, WithoutAStoredPasswordTheLoginDialogAsks) {
    auto main = MakeMain(DatabaseXml("A", false));
    bool asked = false;
    // This has to come before the login, because LoginDatabase does not return while the modal
    // dialog is open.
    TypeLoginWhenAsked(asked);
    EXPECT_EQ(main->LoginDatabase("localhost", Port(), "A", false), lrLoggedIn) << ::testing::PrintToString(boxes);
    EXPECT_TRUE(asked);
}

TEST_F(MainFormServer, AStartDatabaseWithoutAStoredPasswordAsksByTheLoginDialog) {
    auto main = MakeMain("<DATABASE alias=\"A\" name=\"A\" loginonstart=\"1\"/>");
    bool asked = false;
    TypeLoginWhenAsked(asked);
    // MakeMain stopped TimerWait, so the start-up connections are run by a direct call. The login
    // may finish later, hence the wait on the state.
    main->ConnectStartDatabases();
    ASSERT_TRUE(WaitUntil([&] { return Db(*main, "A")->LoginState == lsLoggedIn; }, 15000))
        << ::testing::PrintToString(boxes);
    EXPECT_TRUE(asked);
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
}

TEST_F(MainFormServer, WithOneConnectionOnlyTheFirstStartDatabaseConnects) {
    auto main = MakeMain("<DATABASE alias=\"A\" name=\"A\" loginonstart=\"1\" user_name=\"SYSDBA\" password=\"" +
                             ScrambleText("masterkey") + "\"/>",
                         "<DATABASE alias=\"B\" name=\"B\" loginonstart=\"1\" user_name=\"SYSDBA\" password=\"" +
                             ScrambleText("masterkey") + "\"/>");
    // Both databases carry the start mark and stored credentials, so the option alone decides that
    // B stays out.
    KartexConf().OneConnection = true;
    main->ConnectStartDatabases();
    ASSERT_TRUE(WaitUntil([&] { return Db(*main, "A")->LoginState == lsLoggedIn; }, 15000));
    EXPECT_EQ(Db(*main, "B")->LoginState, lsNotLoggedIn);
    EXPECT_EQ(main->Connections()->CurrentConnection, Db(*main, "A"));
}

TEST_F(MainFormServer, HiddenWindowsAreSkippedInADesktopAndRefusedAlone) {
    auto main = MakeMain(DatabaseXml("A", true));
    // The desktop creates windows by class name through this registry. Without the entry, a
    // missing window would not prove that hiding had worked.
    main->FormClasses.Register("TfrmProperties", [](QWidget* owner, const std::string&) {
        return new TWaiting(owner, "TfrmProperties");
    });
    ASSERT_EQ(main->LoginDatabase("localhost", Port(), "A", false), lrLoggedIn);
    // The helper waits for the login's own user information before it lowers the level and sets
    // the hide list, otherwise a late answer could overwrite both. It gives null when that wait
    // fails.
    TKartexOpenDatabase* session = HideWindowOnA(*main, "Sec.Hide.TfrmProperties");
    ASSERT_NE(session, nullptr);
    const std::string file = ClientFolders().DesktopsFolder + "Hidden.dsk";
    test::WriteFile(file, "[Kartex4.VisibleForms]\r\nTfrmProperties.1=1\r\n");
    main->DesktopManager()->SetFileName(file);
    // Boxes from the login are dropped, so the next check covers the desktop load alone.
    boxes.clear();
    main->DesktopManager()->Load();
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
    // The same window asked for by name is refused aloud: no window comes back, and one box names
    // the caption of item 12. Within a whole desktop it was passed over silently.
    EXPECT_EQ(main->DesktopManager()->Load("TfrmProperties"), nullptr);
    ASSERT_EQ(boxes.size(), 1u);
    EXPECT_NE(boxes[0].find(session->SecHideItems[12].Caption), std::string::npos) << boxes[0];
    for (QObject* child : main->children())
        if (auto* w = dynamic_cast<TWaiting*>(child)) EXPECT_NE(w->ClassName(), "TfrmProperties");
    // Item 12 is the window hidden above. Item 10 is not in the list, and without a connection
    // nothing counts as hidden.
    EXPECT_TRUE(main->CheckSecHide(Db(*main, "A"), 12, false));
    EXPECT_FALSE(main->CheckSecHide(Db(*main, "A"), 10, false));
    EXPECT_FALSE(main->CheckSecHide(nullptr, 12, false));
}

TEST_F(MainFormServer, ClosingRunsOnceAndLogsOut) {
    auto main = MakeMain(DatabaseXml("A", true));
    ASSERT_EQ(main->LoginDatabase("localhost", Port(), "A", false), lrLoggedIn);
    EXPECT_TRUE(main->DoClosing());
    // A second call is turned away with false, so the closing steps do not run twice.
    EXPECT_FALSE(main->DoClosing());
    EXPECT_TRUE(std::filesystem::exists(ClientFolders().DesktopsFolder + "_Last_.dsk"));
    const std::string conns = test::ReadFile(ClientFolders().DesktopsFolder + "conns.ini");
    EXPECT_NE(conns.find("ALIAS=A"), std::string::npos) << conns;
}

TEST_F(MainFormServer, ADesktopWaitsForALogoutOnlyAsLongAsForALogin) {
    test::ScriptedPeer peer("KxSrv4");
    extraServers = "<CONNECTION server=\"localhost\" port=\"" + peer.PortText() + "\">" + DatabaseXml("X", true) +
                   "</CONNECTION>";
    auto main = MakeMain(DatabaseXml("A", true), DatabaseXml("B", true));
    main->LoginWaitMs = 1000;
    // X's peer logs X in and never answers again (its logout neither).
    TConnectionRec& x = *Db(*main, "X", peer.PortText());
    // ConnectDatabase is used instead of LoginDatabase, which would wait for the outcome and leave
    // no chance to play the peer's side below.
    main->Connections()->ConnectDatabase(x);
    ASSERT_TRUE(peer.WaitForClient());
    // The lines must be read and answered in this order, as the client sends its next request
    // after the reply to the one before.
    ASSERT_EQ(peer.NextLine(), "setGui active");
    peer.SendLine("gui active");
    ASSERT_EQ(peer.NextLine(), "getDBList");
    const std::string list = "<?xml version=\"1.0\"?><CONNECTIONS><CONNECTION><DATABASE alias=\"X\"/></CONNECTION></CONNECTIONS>";
    // The header announces the length in bytes and the list follows with no line end of its own,
    // so the number must match the text exactly.
    peer.Send("stream " + std::to_string(list.size()) + "\r\n" + list);
    // The third request only has to arrive; its text is not compared.
    ASSERT_TRUE(peer.NextLine());
    peer.SendLine("loggedIn \"dbVersion=4.0.3.0\"");
    ASSERT_TRUE(WaitUntil([&] { return x.LoginState == lsLoggedIn; }));
    const std::string file = ClientFolders().DesktopsFolder + "Db.dsk";
    test::WriteFile(file, "[Kartex4.VisibleForms]\r\n[Special.LoginDatabases]\r\n0=localhost:" + Port() + "/B\r\n");
    main->DesktopManager()->SetFileName(file);
    main->ConnectDesktopDatabases();
    // The desktop must log X out before it can log B in. The silent peer uses up LoginWaitMs, the
    // box names X, B is left alone and the busy mark is released.
    EXPECT_EQ(boxes, std::vector<std::string>{"Databáze X je aktivní, nelze ji odpojit."});
    EXPECT_NE(Db(*main, "B")->LoginState, lsLoggedIn);
    EXPECT_FALSE(main->Connections()->Manager().LoginBusy);
}

TEST_F(MainFormServer, AChangedThemeFilterReloadsTheWindowsOfItsDatabase) {
    auto main = MakeMain(DatabaseXml("A", true), DatabaseXml("B", true));
    // The option is off so that both logins can stand side by side; with it on, the login to B
    // would log A out. It is switched on once both are in.
    KartexConf().OneConnection = false;
    ASSERT_EQ(main->LoginDatabase("localhost", Port(), "A", false), lrLoggedIn);
    ASSERT_EQ(main->LoginDatabase("localhost", Port(), "B", false), lrLoggedIn);
    KartexConf().OneConnection = true;
    auto* onA = new TWaiting(main.get(), "TfrmObjects4");
    auto* onB = new TWaiting(main.get(), "TfrmObjects4");
    onA->SetConnection(Db(*main, "A"));
    onB->SetConnection(Db(*main, "B"));
    TKartexOpenDatabase* session = OpenDatabases()->FindByConnection(Db(*main, "A"), true);
    ASSERT_NE(session, nullptr);
    // The login leaves requests of its own on the connection, so the themes are loaded only when
    // it has become quiet.
    ASSERT_TRUE(WaitUntil([&] { return !ConnectionBusy(Db(*main, "A")->Socket.get()); }, 15000));
    main->SessionThemesLoad(*session, false, false);
    ASSERT_TRUE(WaitUntil([&] { return onA->Refreshed == 1; }, 15000));
    // B's window shares the class name of A's, so the connection is what keeps it from being
    // reloaded.
    EXPECT_EQ(onB->Refreshed, 0);
}

TEST_F(MainFormServer, DatabaseActionsPanelsAndTimersFollowALoginAndItsClose) {
    auto main = MakeMain(DatabaseXml("A", true));
    // This is a copy of the shared options, put back on the last line of the test.
    const TKartexConf saved = KartexConf();
    KartexConf().AutoRefresh = true;
    // The interval is set before the login, which starts the timer. An unusual value shows that
    // the timer takes it from the options.
    KartexConf().AutoRefreshInterval = 1234;
    std::vector<bool> cleared;
    main->Hooks.ClearDatabasePanels = [&](bool noSession) { cleared.push_back(noSession); };
    main->acOutlookSync->setVisible(true);  // as when the start found Outlook
    const std::vector<QAction*> databaseActions = {main->acLibrary, main->acImport, main->acExport,
                                                   main->acOutlookSync, main->tbCRDBHome, main->miCRDBHome,
                                                   main->acLoadTemplates};
    // The helper checks every database action at once, and the home page action's image as well: 3
    // with a database, 7 without.
    const auto enabled = [&](bool on) {
        for (QAction* action : databaseActions) EXPECT_EQ(action->isEnabled(), on) << action->objectName().toStdString();
        EXPECT_EQ(TfrmMain::ImageIndex(main->acCRDBHome), on ? 3 : 7);
    };
    enabled(false);

    ASSERT_EQ(main->LoginDatabase("localhost", Port(), "A", false), lrLoggedIn) << ::testing::PrintToString(boxes);
    TConnectionRec* a = Db(*main, "A");
    enabled(true);
    EXPECT_TRUE(main->AutoRefreshTimer.isActive());
    EXPECT_EQ(main->AutoRefreshTimer.interval(), 1234);
    EXPECT_FALSE(main->tbAboutInfo_1->isVisible());
    // A 4.x database keeps its themes in solutions; its solutions button
    // waits for the solution list.
    ASSERT_EQ(a->DbVersion.a, 4);
    EXPECT_FALSE(main->acThemes->isVisible());
    EXPECT_FALSE(main->miThemes->isVisible());
    EXPECT_TRUE(WaitUntil([&] { return main->bSolutions->isEnabled(); }, 15000));

    // The extended information shows the about buttons and hides the
    // action-settings button when it has such items.
    TKartexOpenDatabase* session = OpenDatabases()->FindByConnection(a, true);
    ASSERT_NE(session, nullptr);
    // The connections window reads the database kind from the session.
    ASSERT_TRUE(main->Connections()->GetDBTypeText && main->Connections()->SendSetDbInfo);
    EXPECT_EQ(main->Connections()->GetDBTypeText(*a), session->GetDBTypeText());
    // The list is created only when the session has none, so items that came from the server are
    // kept.
    if (!session->ExInfo) session->ExInfo = std::make_unique<TKX_ExInfoList>();
    for (int kind : {4, 9}) {
        auto item = std::make_unique<TKX_ExInfo>();
        item->Kind = kind;
        session->ExInfo->AddItem(std::move(item));
    }
    // The call makes the window read the items just added, as it does after a real load.
    main->AfterLoadExInfo(session);
    EXPECT_FALSE(main->bnActionSetting->isVisible());
    EXPECT_TRUE(main->tbAboutInfo_1->isVisible());
    EXPECT_TRUE(main->tbAboutInfo_2->isVisible());

    // The connections window's current database reaches the rights hook.
    TKartexOpenDatabase* current = nullptr;
    main->Hooks.CurrentDatabaseChanged = [&](TKartexOpenDatabase* s) { current = s; };
    ASSERT_TRUE(main->Connections()->OnCurrentDatabaseChange);
    // The connections window passes a connection record, and the hook must receive the open
    // session that belongs to it.
    main->Connections()->OnCurrentDatabaseChange(*a);
    EXPECT_EQ(current, session);

    // A one-shot request that waits on the connection returns when it closes.
    TTmpConnectionRequest request(a, 0);
    // Busy is set by hand, with nothing sent, so only the closing of the connection can clear it.
    request.Busy = true;
    main->Connections()->DisconnectNode(main->Connections()->NodeOf(a));
    // The wait covers the login state and the panel hook together. It also makes sure that cleared
    // has an entry before back() is read.
    ASSERT_TRUE(WaitUntil([&] { return a->LoginState == lsNotLoggedIn && !cleared.empty(); }, 15000));
    EXPECT_FALSE(request.Busy);
    enabled(false);
    EXPECT_FALSE(main->AutoRefreshTimer.isActive());
    EXPECT_TRUE(main->bnActionSetting->isVisible());
    EXPECT_FALSE(main->tbAboutInfo_1->isVisible());
    EXPECT_FALSE(main->tbAboutInfo_2->isVisible());
    EXPECT_TRUE(cleared.back());
    KartexConf() = saved;
}

TEST_F(MainFormServer, ClosingLetsEveryOneShotRequestGo) {
    auto main = MakeMain(DatabaseXml("A", true));
    ASSERT_EQ(main->LoginDatabase("localhost", Port(), "A", false), lrLoggedIn);
    // One request is idle and one is busy: closing must detach both from the connection and also
    // end the wait of the busy one.
    TTmpConnectionRequest first(Db(*main, "A"), 0), second(Db(*main, "A"), 0);
    second.Busy = true;
    EXPECT_TRUE(main->DoClosing());
    EXPECT_EQ(first.Connection(), nullptr);
    EXPECT_EQ(second.Connection(), nullptr);
    EXPECT_FALSE(second.Busy);
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);
}

}  // namespace
}  // namespace kx
