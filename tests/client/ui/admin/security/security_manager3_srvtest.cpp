// The 3.x security manager and record rights dialog against the real
// KxSrv4 on a schemer-made 3.x database: groups with their members and
// extra options, users dropped on a group, refusals shown, and the rights
// of groups on an object or a theme saved in one document.
#include <gtest/gtest.h>

#include "support/firebird_accounts_lock.h"

#include <QApplication>
#include <QLineEdit>
#include <QListWidget>
#include <QHeaderView>
#include <QPainter>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>

#include <cstdlib>
#include <fstream>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/core/client_test_helpers.h"
#include "client/core/connections/connection_data.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/net/prc_response.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/session/open_databases.h"
#include "client/ui/admin/security/record_rights_dialog3.h"
#include "client/ui/admin/security/security_dialogs3.h"
#include "client/ui/admin/security/security_manager3.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/connections/data_module_images.h"
#include "common/files/password_form.h"
#include "common/ui/controls/colour_drawing.h"
#include "common/ui/controls/xp_bar.h"
#include "common/ui/dialogs/message_dialog.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"
#include "support/qt/qt_wait.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"

namespace kx {
namespace {

using test::WaitUntil;

// Tests the 3.x security manager window and the record rights dialog on a freshly made database: a
// server process runs on it, the windows work over a real login, and a separate database handle
// reads back what was stored. SetUp builds this chain in a fixed order, from the seeded rows and
// server entries through the login to the session's security level. OpenManager then waits for the
// window's first load. Dialogs and messages are taken over by hooks, so tests answer them in code.
// LoadPhase, Busy and the recorded console lines tell when a request has gone out or been
// answered.
class TSecurity3Fixture : public ::testing::Test, protected test::TFirebirdAccountsLock {
protected:
    TSecurity3Fixture() : manager(&ui) {}

    void SetUp() override {
        test::QtApp();
        test::SchemaDbOptions options;
        options.generation = test::SchemaGeneration::V3;
        database = test::CreateSchemaDatabase(server.Root(), options);
        // Opens the file just created, beside the server's own connection. What it reads is
        // therefore what the server has committed, not what a window believes.
        checks = std::make_unique<test::FbTestDb>(test::FbTestDb::ExistingFile{}, database);
        // Run before the server starts and committed at the end, since other connections do not
        // see uncommitted rows. Sklad starts with the one member ANNA; Kancl and Vedeni start
        // empty. Several tests count on exactly this.
        checks->Run(
            "INSERT INTO SECURITY_GROUPS (RPL_GUID_DB, RPL_GUID_ID, NAME) VALUES (2, 10, 'Sklad');\n"
            "INSERT INTO SECURITY_GROUPS (RPL_GUID_DB, RPL_GUID_ID, NAME) VALUES (2, 11, 'Kancl');\n"
            "INSERT INTO SECURITY_GROUPS (RPL_GUID_DB, RPL_GUID_ID, NAME) VALUES (2, 12, 'Vedeni');\n"
            "INSERT INTO SECURITY_MEMBERS (RPL_GUID_DB, RPL_GUID_ID, USER_NAME, SECURITY_GROUPS_DB, "
            "SECURITY_GROUPS_ID) VALUES (2, 20, 'ANNA', 2, 10);\n"
            "commit;\n");
        test::ListDatabase(server, test::FirebirdEntry("OLD", database));
        TSrvDatabaseEntry bob = test::FirebirdEntry("BOBS", database);
        // The same database is listed a second time with another user, so a test can log in
        // without administrator rights beside the main login.
        bob.UserName = "BOB";
        test::ListDatabase(server, bob);
        ASSERT_TRUE(server.Start()) << server.Error();
        ASSERT_TRUE(test::LoginOnLoopback(manager, rec, server.Port(), "OLD", "masterkey"))
            << ui.AllConsole() << server.ReadLog();
        SetOpenDatabases(&list);
        session = list.GetSession(&rec);
        ASSERT_NE(session, nullptr);
        session->LoadDBInfo();
        // LoadDBInfo returns before the level is known. The wait goes on until the answer has
        // raised it to at least 3, and a failure prints the level that was reached.
        ASSERT_TRUE(WaitUntil([&] { return session->GetSecurityLevel() >= 3; })) << session->GetSecurityLevel();
        // The tests refer to these two windows by their index, 0 and 1, and expect the second name
        // in the stored text.
        session->SecHideItems[0].Name = "Sec.Hide.TfrmClasses";
        session->SecHideItems[1].Name = "Sec.Hide.TfrmRecycleBin";
    }
    void TearDown() override {
        // The window goes first, while the open-database list it may still use is set.
        form.reset();
        SetOpenDatabases(nullptr);
    }
    void OpenManager() {
        form = std::make_unique<TfrmSecurityMng>();
        // Set before SetConnection, so that messages of the very first load are caught too. Each
        // is kept as "type|text", with "|detail" only when there is a detail. Every question is
        // answered with yes, so nothing waits for a user.
        form->ShowMessage = [this](uint8_t type, const std::string& text, const std::string& detail) {
            messages.push_back(std::to_string(type) + "|" + text + (detail.empty() ? "" : "|" + detail));
            return IDYES;
        };
        form->show();
        form->SetConnection(&rec);
        // LoadPhase 0 alone could also be the state before the load has begun, so the groups must
        // have arrived as well.
        ASSERT_TRUE(WaitUntil([&] { return form->LoadPhase == 0 && !form->Groups.empty(); })) << server.ReadLog();
    }
    // The pointer belongs to the window's Groups. Ask again after a reload instead of keeping it,
    // since the entries may have been replaced. An unknown name gives nullptr.
    TSecurityGroupEntry* Group(const std::string& name) {
        for (auto& g : form->Groups)
            if (g->Name == name) return g.get();
        return nullptr;
    }
    // Asks the database, not the window. Every name is followed by a comma, so two members give
    // "ANNA,BOB," and an empty group gives an empty text.
    std::string Members(const std::string& group) {
        std::string names;
        for (const auto& row : checks->Query("SELECT M.USER_NAME FROM SECURITY_MEMBERS M JOIN SECURITY_GROUPS G ON "
                                             "G.RPL_GUID_DB = M.SECURITY_GROUPS_DB AND G.RPL_GUID_ID = "
                                             "M.SECURITY_GROUPS_ID WHERE G.NAME = '" + group + "' ORDER BY 1;"))
            names += row.at("USER_NAME") + ",";
        return names;
    }

    // Members are destroyed in reverse order, so the server declared first outlives the
    // connection, the session list and the window that use it.
    test::TServerProcess server;
    std::string database;
    std::unique_ptr<test::FbTestDb> checks;
    test::RecordingUi ui;
    TConnectionsManager manager;
    TConnectionRec rec;
    TKartexOpenDatabaseList list;
    TKartexOpenDatabase* session = nullptr;
    std::unique_ptr<TfrmSecurityMng> form;
    std::vector<std::string> messages;
};

// Two names for one fixture, so that the tests of each window form a suite of their own with the
// same setup.
class SecurityManager3OnServer : public TSecurity3Fixture {};
class RecordRights3OnServer : public TSecurity3Fixture {};

TEST(SecurityManager3, ExtraOptionsTextRoundTripsThroughTheScramblerAndNoneIsAStar) {
    TSecurityGroupEntry group;
    group.HiddenWindows[0].Name = "Sec.Hide.TfrmClasses";
    group.HiddenWindows[1].Name = "Sec.Hide.TfrmRecycleBin";
    // Only this window is hidden, and only it gets a line in the expected text: a window that is
    // not hidden is left out, not written as 0.
    group.HiddenWindows[1].Hidden = true;
    group.HomeTitle = "Úvod\\Domů";
    group.HomeLocation = "home1";
    group.InfoTitle = "Info";
    group.InfoLocation = "info1";
    group.InfoUser = "ANNA";
    const std::string text = SecurityExtraOptionsText(group);
    EXPECT_EQ(text,
              "Sec.Hide.TfrmRecycleBin=1\r\nHomePages.HomeTitle=Úvod\\Domů\r\nHomePages.HomeLocation=home1\r\n"
              "HomePages.InfoTitle=Info\r\nHomePages.InfoLocation=info1\r\nHomePages.InfoUser=ANNA");
    const std::string stream = SecurityExtraOptionsStream(text);
    EXPECT_NE(stream, text);
    TSecurityGroupEntry back;
    back.HiddenWindows = group.HiddenWindows;
    // The flag is cleared in the copy, so a true after reading can come only from the text.
    back.HiddenWindows[1].Hidden = false;
    ReadSecurityExtraOptions(UnscrambleText(stream), back);
    EXPECT_TRUE(back.HiddenWindows[1].Hidden);
    EXPECT_FALSE(back.HiddenWindows[0].Hidden);
    EXPECT_EQ(back.HomeTitle, group.HomeTitle);
    EXPECT_EQ(back.InfoUser, "ANNA");
    EXPECT_EQ(SecurityExtraOptionsStream(SecurityExtraOptionsText(TSecurityGroupEntry{})), "*");
}

// Samples the first or the last pixel column of the header, the two ends of its gradient, half way
// down and so away from the upper and lower edges.
QColor HeaderPixel(TXPBar* bar, bool right) {
    const QImage header = bar->grab(bar->HeaderRect()).toImage();
    return header.pixelColor(right ? header.width() - 1 : 0, header.height() / 2);
}

// Allows a difference of 4 in each colour part, as the outermost pixel of a gradient need not be
// exactly its end colour. A part of 44 passes for an expected 40, and 45 does not.
bool CloseTo(const QColor& shown, TColor expected) {
    const QColor e = ToQColor(expected);
    return std::abs(shown.red() - e.red()) <= 4 && std::abs(shown.green() - e.green()) <= 4 &&
           std::abs(shown.blue() - e.blue()) <= 4;
}

// The side bar of the shown page runs from the work-space colour to the
// highlight colour, the other bars from the shortcut-panel colour to its
// lightened end over a lightened body; entering a page's bar shows the page.
TEST(SecurityManager3, TheShownPagesSideBarRunsFromTheWorkSpaceToTheHighlightColour) {
    // This test runs without the fixture, so the application object has to be made here before the
    // first widget.
    test::QtApp();
    TKartexConf& conf = KartexConf();
    const TColor oldColour = conf.WColor_Shortcuts;
    const int oldStyle = conf.SGradStyle;
    conf.WColor_Shortcuts = RGBColor(40, 90, 40);
    conf.SGradStyle = 1;
    TfrmSecurityMng form;
    form.resize(800, 600);
    form.show();
    form.AfterOptionsChange();
    // Only the lightened end and the body colour are taken from SideBarColours. The starting
    // colour is compared with the literal 40, 90, 40 set above.
    const TXPBarColours normal = SideBarColours(conf.WColor_Shortcuts, conf.SGradStyle);
    const auto active = [](TXPBar* bar) {
        return CloseTo(HeaderPixel(bar, false), clAppWorkSpace) && CloseTo(HeaderPixel(bar, true), clHighlight);
    };
    const auto plain = [&](TXPBar* bar) {
        return CloseTo(HeaderPixel(bar, false), RGBColor(40, 90, 40)) && CloseTo(HeaderPixel(bar, true), normal.HeaderTo);
    };
    // Fixes the direction of the lightening: the body is lighter than the header's end, which is
    // lighter than the panel colour. Without this the checks in plain would also accept a bar that
    // does not get lighter at all.
    EXPECT_GT(ToQColor(normal.HeaderTo).lightness(), QColor(40, 90, 40).lightness());
    EXPECT_GT(ToQColor(normal.Body).lightness(), ToQColor(normal.HeaderTo).lightness());
    EXPECT_EQ(form.xpbGroups->Caption(), form.tsSecurity->tabText(0));
    EXPECT_EQ(form.xpbUsers->Caption(), form.tsSecurity->tabText(1));

    ASSERT_EQ(form.tsSecurity->currentIndex(), 0);
    EXPECT_TRUE(active(form.xpbGroups));
    EXPECT_TRUE(plain(form.xpbUsers));
    EXPECT_TRUE(plain(form.xpbCommon));
    const QImage body = form.xpbCommon->grab().toImage();
    // A pixel near the lower left corner, one step in from both edges, so the outermost line is
    // not sampled.
    EXPECT_TRUE(CloseTo(body.pixelColor(1, body.height() - 2), normal.Body));

    QTest::mouseClick(form.xpbUsers, Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_EQ(form.tsSecurity->currentIndex(), 1);
    EXPECT_TRUE(plain(form.xpbGroups));
    EXPECT_TRUE(active(form.xpbUsers));
    // Stands for a button of the bar getting the focus, as by the Tab key. The event is sent
    // directly, because a real focus change depends on the window being the active one.
    QFocusEvent focus(QEvent::FocusIn);
    QCoreApplication::sendEvent(form.xpbGroups->findChild<QToolButton*>(), &focus);
    EXPECT_EQ(form.tsSecurity->currentIndex(), 0);
    EXPECT_TRUE(active(form.xpbGroups));
    conf.WColor_Shortcuts = oldColour;
    conf.SGradStyle = oldStyle;
}

// The group and user lists take the security manager's colour; with hot
// tracking one click on a group or a user opens its dialog once the click
// is over, without it only a double click does. The users bar switches to
// its page also while the groups list has the focus.
TEST_F(SecurityManager3OnServer, ListsTakeTheManagersColourAndHotTrackingEditsWithOneClick) {
    TKartexConf& conf = KartexConf();
    const TColor oldColour = conf.WColor_SM;
    const bool oldHotTrack = conf.useHotTrack;
    // Puts the options back in a destructor, since a failed ASSERT returns from the test at once
    // and would skip statements at its end.
    struct TRestore {
        std::function<void()> undo;
        ~TRestore() { undo(); }
    } restore{[&] {
        conf.WColor_SM = oldColour;
        conf.useHotTrack = oldHotTrack;
    }};
    // The options are set before the window is made. An open window takes a later change only
    // through AfterOptionsChange, as further down.
    conf.WColor_SM = RGBColor(230, 240, 200);
    conf.useHotTrack = true;
    ASSERT_NO_FATAL_FAILURE(OpenManager());
    form->resize(800, 600);
    for (QTreeWidget* list : {form->vstGroups, form->vstUGroups, form->vstUsers, form->vstGUsers}) {
        SCOPED_TRACE(list->objectName().toStdString());
        EXPECT_EQ(list->palette().color(QPalette::Base), QColor(230, 240, 200));
        EXPECT_TRUE(list->hasMouseTracking());
    }
    // The pixel lies below the last of the few rows, so this shows that the empty part of the list
    // is really painted in the colour, not merely that the palette holds it.
    const QImage groups = form->vstGroups->viewport()->grab().toImage();
    EXPECT_EQ(groups.pixelColor(2, groups.height() - 3), QColor(230, 240, 200));

    std::vector<std::string> opened;
    // Takes the place of running the dialog: it notes which kind would have opened and returns
    // false, as if cancelled, so nothing is sent to the server.
    form->RunDialog = [&](QDialog& d) {
        opened.push_back(dynamic_cast<TfrmSecurityGroup*>(&d) ? "group"
                         : dynamic_cast<TfrmSecurityUser*>(&d) ? "user"
                                                                : "other");
        return false;
    };
    const auto click = [&](QTreeWidget* list, QTreeWidgetItem* row, bool twice) {
        list->setFocus();  // as a real click does
        const QPoint at = list->visualItemRect(row).center();
        if (twice) QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, at);
        else QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, at);
    };
    QTreeWidgetItem* sklad = form->vstGroups->findItems("Sklad", Qt::MatchExactly)[0];
    click(form->vstGroups, sklad, false);
    ASSERT_TRUE(WaitUntil([&] { return !opened.empty(); }));
    EXPECT_EQ(opened, std::vector<std::string>{"group"});
    // The users bar shows its page although the groups list had the focus,
    // which moves on into the groups bar as the page goes.
    QTest::mouseClick(form->xpbUsers, Qt::LeftButton, {}, QPoint(4, 4));
    ASSERT_EQ(form->tsSecurity->currentIndex(), 1);
    ASSERT_GT(form->vstUsers->topLevelItemCount(), 0);
    click(form->vstUsers, form->vstUsers->topLevelItem(0), false);
    ASSERT_TRUE(WaitUntil([&] { return opened.size() == 2; }));
    EXPECT_EQ(opened[1], "user");

    conf.useHotTrack = false;
    form->AfterOptionsChange();
    EXPECT_FALSE(form->vstUsers->hasMouseTracking());
    click(form->vstUsers, form->vstUsers->topLevelItem(0), false);
    // The dialog of a single click is opened later by this timer. Finding it stopped right after
    // the click shows that none is on its way, without waiting for something that should not
    // happen.
    EXPECT_FALSE(form->TimerWait->isActive()) << "one click edits only with hot tracking";
    click(form->vstUsers, form->vstUsers->topLevelItem(0), true);
    ASSERT_TRUE(WaitUntil([&] { return opened.size() == 3; }));
    EXPECT_EQ(opened[2], "user");
    EXPECT_TRUE(messages.empty());
}

// Calls OnRead right after each data answer has been read.
class TWatchedSecurityMng : public TfrmSecurityMng {
public:
    std::function<void()> OnRead;
    // The base class reads the answer first, so OnRead sees the window's state right after the
    // reading but still inside the same call, before the event loop can fire a timer.
    void ProcessStream(TPrcResponse& r) override {
        TfrmSecurityMng::ProcessStream(r);
        if (OnRead) OnRead();
    }
};

// Counts console lines that carry the ":< " mark of a sent request and the command. The blank
// before the command keeps it from matching the tail of a longer word.
int SentCount(const test::RecordingUi& ui, const std::string& command) {
    int count = 0;
    for (const std::string& line : ui.console)
        count += line.find(":< ") != std::string::npos && line.find(" " + command) != std::string::npos;
    return count;
}

// The users are asked for once the groups are read and the wait timer has
// fired, not from within the groups' answer.
TEST_F(SecurityManager3OnServer, AsksForTheUsersOnlyWhenTheWaitTimerFires) {
    auto* watched = new TWatchedSecurityMng;
    // Built by hand and not by OpenManager, because OnRead must be in place before SetConnection
    // starts the load. form owns the window, and watched is only a second pointer to it with the
    // derived type.
    form.reset(watched);
    form->ShowMessage = [this](uint8_t, const std::string& text, const std::string&) {
        messages.push_back(text);
        return IDYES;
    };
    struct TSeen {
        int sent = -1;
        bool waiting = false;
    } afterGroups;
    watched->OnRead = [&] {  // the first answer is the groups'
        // -1 means that nothing has been recorded yet; later answers must not overwrite what was
        // seen after the first one.
        if (afterGroups.sent >= 0) return;
        afterGroups.sent = SentCount(ui, "getAvailableUsers");
        afterGroups.waiting = form->TimerWait->isActive() && form->TimerWaitTag == TfrmSecurityMng::kWaitAskUsers;
    };
    form->show();
    form->SetConnection(&rec);
    ASSERT_TRUE(WaitUntil([&] { return afterGroups.sent >= 0; })) << server.ReadLog();
    EXPECT_FALSE(form->Groups.empty());
    EXPECT_EQ(afterGroups.sent, 0) << ui.AllConsole();
    EXPECT_TRUE(afterGroups.waiting);
    // The phase stays at 1 between the two answers, so a wait for phase 0, as in OpenManager,
    // covers the users as well as the groups.
    EXPECT_EQ(form->LoadPhase, 1);
    ASSERT_TRUE(WaitUntil([&] { return SentCount(ui, "getAvailableUsers") == 1; })) << ui.AllConsole();
    ASSERT_TRUE(WaitUntil([&] { return form->LoadPhase == 0 && !form->UserNames.empty(); })) << server.ReadLog();
    EXPECT_TRUE(messages.empty());
}

// Moving the focus refreshes the dependent list only when its timer fires;
// a programmatic focus shows the details at once.
TEST_F(SecurityManager3OnServer, DependentListsFollowTheFocusOnceItSettles) {
    ASSERT_NO_FATAL_FAILURE(OpenManager());
    ASSERT_NE(Group("Sklad"), nullptr);
    ASSERT_NE(Group("Kancl"), nullptr);
    // Starts from a group without members, so that the count of 0 is known to belong to Kancl and
    // the step to Sklad is a real change of the current row.
    form->FocusGroup(Group("Kancl")->Key);
    ASSERT_EQ(form->vstGUsers->topLevelItemCount(), 0);
    form->vstGroups->setCurrentItem(form->vstGroups->findItems("Sklad", Qt::MatchExactly)[0]);
    EXPECT_TRUE(form->TimerGroup->isActive());
    EXPECT_EQ(form->TimerGroup->interval(), 250);
    EXPECT_EQ(form->vstGUsers->topLevelItemCount(), 0) << "not before the timer";
    ASSERT_TRUE(WaitUntil([&] { return form->vstGUsers->topLevelItemCount() == 1; }));
    EXPECT_EQ(form->vstGUsers->topLevelItem(0)->text(0).toStdString(), "ANNA");

    form->tsSecurity->setCurrentIndex(1);
    // Lets the timer started by the page change run out first, so that any later activity comes
    // from refocus alone.
    ASSERT_TRUE(WaitUntil([&] { return !form->TimerUser->isActive(); }));
    ASSERT_GT(form->vstUsers->topLevelItemCount(), 0);
    QTreeWidgetItem* first = form->vstUsers->topLevelItem(0);
    const auto refocus = [&] {  // a change of focus even with one user
        form->vstUsers->setCurrentItem(nullptr);
        form->vstUsers->setCurrentItem(first);
        // The added row is a marker. It survives until the list is rebuilt, so its disappearance
        // proves a refresh even when the user's groups are the same as before.
        new QTreeWidgetItem(form->vstUGroups, {"stale"});
    };
    const auto stale = [&] {
        return form->vstUGroups->topLevelItemCount() > 0 &&
               form->vstUGroups->topLevelItem(form->vstUGroups->topLevelItemCount() - 1)->text(0) == "stale";
    };
    refocus();
    EXPECT_TRUE(form->TimerUser->isActive());
    EXPECT_TRUE(stale()) << "not before the timer";
    ASSERT_TRUE(WaitUntil([&] { return !stale(); }));
    // Removing the user's groups acts on the focused user's own list even
    // while its timer is still running.
    refocus();
    form->RemoveGroups();
    EXPECT_FALSE(form->TimerUser->isActive());
    EXPECT_FALSE(stale());
    EXPECT_EQ(form->LoadPhase, 0) << "nothing selected, nothing sent";
    EXPECT_TRUE(messages.empty());
}

// While a request is under way the page stays; once it is answered the
// page changes and the dependent list is refreshed by its timer.
TEST_F(SecurityManager3OnServer, RefusesAPageChangeWhileTheConnectionIsBusy) {
    ASSERT_NO_FATAL_FAILURE(OpenManager());
    ASSERT_EQ(form->tsSecurity->currentIndex(), 0);
    struct TTried {
        bool done = false, busy = false;
        int byTab = -1, byBar = -1;
        bool timerUser = true;
    } tried;
    // Right after the request is written, before its answer is read.
    ui.onConsoleLine = [&](const std::string& line) {
        // Reacts to the first line that sends the request for the groups. At that point it is
        // written but not answered, so the connection counts as busy.
        if (tried.done || line.find(":< ") == std::string::npos || line.find("getSecurityGroups") == std::string::npos)
            return;
        tried.done = true;
        tried.busy = form->ConnectionIsBusy();
        // Stopped here, so that a running timer after the tries could only come from a page change
        // that was carried out.
        form->TimerUser->stop();  // emptying the lists started it
        form->tsSecurity->setCurrentIndex(1);
        tried.byTab = form->tsSecurity->currentIndex();
        tried.timerUser = form->TimerUser->isActive();
        QTest::mouseClick(form->xpbUsers, Qt::LeftButton, {}, QPoint(4, 4));
        tried.byBar = form->tsSecurity->currentIndex();
    };
    form->FullReload();
    ASSERT_TRUE(WaitUntil([&] { return tried.done; })) << ui.AllConsole();
    ui.onConsoleLine = nullptr;
    ASSERT_TRUE(tried.busy);
    EXPECT_EQ(tried.byTab, 0);
    EXPECT_FALSE(tried.timerUser);
    EXPECT_EQ(tried.byBar, 0) << "nor through the users bar";
    ASSERT_TRUE(WaitUntil([&] { return form->LoadPhase == 0 && !form->ConnectionIsBusy(); })) << server.ReadLog();
    form->tsSecurity->setCurrentIndex(1);
    EXPECT_EQ(form->tsSecurity->currentIndex(), 1);
    // The counterpart of the check above: a page change that is accepted does start the timer for
    // the user's groups.
    EXPECT_TRUE(form->TimerUser->isActive());
    EXPECT_TRUE(messages.empty());
}

// While a request is under way no command that sends runs, not even its
// dialog or question, whether from an action or a button of the home
// pages; once the answer is read they run again.
TEST_F(SecurityManager3OnServer, SendsNothingMoreWhileARequestIsUnderWay) {
    // The hook is shared by the whole process and refers to a counter of this test, so it is
    // cleared however the test ends.
    struct TRestoreHook {
        ~TRestoreHook() { SelectTemplateFromPopupHook() = nullptr; }
    } restoreHook;
    int dialogs = 0;
    bool fillGroup = false;
    // The comma first counts the call and then yields false, which means that no template was
    // chosen.
    SelectTemplateFromPopupHook() = [&](QWidget*, const std::string&, TTemplateChoice&) { return ++dialogs, false; };
    ASSERT_NO_FATAL_FAILURE(OpenManager());
    // Every dialog is counted, also one that is cancelled. Only once fillGroup is set does the
    // group dialog get a name and return true, so the same hook serves both the busy tries, where
    // it should never be called, and the real insert afterwards.
    form->RunDialog = [&](QDialog& d) {
        ++dialogs;
        auto* group = dynamic_cast<TfrmSecurityGroup*>(&d);
        if (!group || !fillGroup) return false;
        group->edName->setText("Novak");
        return true;
    };
    // The user of the users page, already in the group Sklad.
    ASSERT_GT(form->vstUsers->topLevelItemCount(), 0);
    const std::string user = form->vstUsers->topLevelItem(0)->text(0).toStdString();
    if (!form->IsMember(*Group("Sklad"), user)) {
        ASSERT_EQ(form->DropGroupsOnUser({Group("Sklad")}, user), 1);
        ASSERT_TRUE(WaitUntil([&] { return form->LoadPhase == 0 && form->IsMember(*Group("Sklad"), user); }))
            << server.ReadLog();
    }
    test::TempDir dir;
    const std::string homePage = (dir / "a.rpt").string();
    std::ofstream(homePage, std::ios::binary) << "<?xml version=\"1.0\"?><REPORT name=\"Domů\" location=\"HomeA\" "
                                                 "attr=\"2\"><MAIN kind=\"html\"><![CDATA[a]]></MAIN></REPORT>";
    // One round per case: request makes the connection busy, and the console line with command
    // marks the moment at which all listed actions and buttons are tried. Afterwards after has to
    // send afterCommand, which shows that the window works again once it is idle.
    struct TCase {
        int page;
        std::function<void()> request;  // sends `command`
        std::string command;
        std::vector<QAction*> actions;
        std::vector<QPushButton*> buttons;
        std::function<void()> after;  // sends `afterCommand` once idle
        std::string afterCommand;
    };
    // The functions look their group up by name only when they run. The entries may have been
    // replaced by a reload in an earlier round, so a pointer taken while this table is built could
    // be out of date.
    const std::vector<TCase> cases = {
        {0, [&] { form->DropUsersOnGroup({user}, *Group("Kancl")); }, "addUsersToGroup",
         {form->acAddGroup, form->acEditGroup, form->acDelGroup, form->acAssignUsers, form->acAddUser,
          form->acRemoveUsers},
         {form->btnHomePage, form->btnHomeAny, form->btnInfoPage, form->btnInfoAny, form->btnHomeDefault,
          form->btnInfoDefault, form->sbLoadTemplate},
         [&] {
             fillGroup = true;
             form->acAddGroup->trigger();
         },
         "insertSecurityGroup"},
        {1, [&] { form->DropGroupsOnUser({Group("Vedeni")}, user); }, "addGroupsToUser",
         {form->acAddGroup, form->acAddUser, form->acEditUser, form->acDelUser, form->acAssignGroups,
          form->acRemoveGroups},
         {},
         [&] { form->acRefresh->trigger(); },
         "getSecurityGroups"},
        // An upload leaves the lists idle, so that the reload is enabled.
        {1, [&] { form->UploadTemplateFiles({homePage}); }, "uploadTemplate", {form->acRefresh}, {},
         [&] { form->acRefresh->trigger(); }, "getSecurityGroups"},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(c.command);
        form->tsSecurity->setCurrentIndex(c.page);
        ASSERT_EQ(form->tsSecurity->currentIndex(), c.page);
        // Something has to be selected in the dependent list, or the remove actions would send
        // nothing even on an idle connection and the try would prove nothing.
        if (c.page == 0) {
            form->FocusGroup(Group("Sklad")->Key);
            // ANNA from the seeded rows and the user put into Sklad above.
            ASSERT_EQ(form->vstGUsers->topLevelItemCount(), 2);
            form->vstGUsers->topLevelItem(0)->setSelected(true);
        } else {
            form->FocusUser(user);
            ASSERT_GT(form->vstUGroups->topLevelItemCount(), 0);
            form->vstUGroups->topLevelItem(0)->setSelected(true);
        }
        struct TTried {
            bool done = false, busy = false;
            size_t sent = 0;
            std::vector<std::string> disabled;
        } tried;
        dialogs = 0;
        ui.onConsoleLine = [&](const std::string& line) {
            if (tried.done || line.find(":< ") == std::string::npos || line.find(c.command) == std::string::npos)
                return;
            tried.done = true;
            tried.busy = form->ConnectionIsBusy();
            // The request's own line is already in the console, so this is the index of the first
            // line that the tries below could add.
            tried.sent = ui.console.size();
            // A file dialog that opened all the same is closed, and counted.
            QTimer::singleShot(0, [&] {
                // A modal dialog opened by a click below would hold up this handler. Its own event
                // loop still fires this timer, which closes it and adds it to the count, so the
                // test fails instead of hanging.
                if (QWidget* modal = QApplication::activeModalWidget()) {
                    ++dialogs;
                    modal->close();
                }
            });
            for (QAction* action : c.actions) {
                // The commands are expected to stay enabled although they do nothing now: the
                // refusal lies in running the command and not in greying it out. trigger() is
                // called in either case.
                if (!action->isEnabled()) tried.disabled.push_back(action->objectName().toStdString());
                action->trigger();
            }
            for (QPushButton* button : c.buttons) {
                // Being hidden is checked as well, because click() also works on a button that is
                // not shown.
                if (!button->isEnabled() || button->isHidden())
                    tried.disabled.push_back(button->objectName().toStdString());
                button->click();
            }
        };
        c.request();
        ASSERT_TRUE(WaitUntil([&] { return tried.done; })) << ui.AllConsole();
        ASSERT_TRUE(WaitUntil([&] { return form->LoadPhase == 0 && !form->ConnectionIsBusy(); })) << server.ReadLog();
        // The handler refers to tried, which lives only for this round, so it is taken off before
        // the round ends.
        ui.onConsoleLine = nullptr;
        // Had the connection been idle at the time of the tries, the empty results below would say
        // nothing.
        ASSERT_TRUE(tried.busy);
        EXPECT_TRUE(tried.disabled.empty()) << ::testing::PrintToString(tried.disabled);
        EXPECT_EQ(dialogs, 0);
        EXPECT_TRUE(messages.empty()) << ::testing::PrintToString(messages);
        std::vector<std::string> sentAfter;
        for (size_t i = tried.sent; i < ui.console.size(); ++i)
            if (ui.console[i].find(":< ") != std::string::npos) sentAfter.push_back(ui.console[i]);
        EXPECT_TRUE(sentAfter.empty()) << ::testing::PrintToString(sentAfter);

        // Counted afresh in each round, because the load at the start and earlier rounds may
        // already have sent the same command; two cases end with getSecurityGroups.
        const int before = SentCount(ui, c.afterCommand);
        c.after();
        ASSERT_TRUE(WaitUntil([&] { return SentCount(ui, c.afterCommand) == before + 1; })) << ui.AllConsole();
        ASSERT_TRUE(WaitUntil([&] { return form->LoadPhase == 0 && !form->ConnectionIsBusy(); })) << server.ReadLog();
    }
    EXPECT_NE(Group("Novak"), nullptr);
    // The first case's own request was carried out in full; only what was tried beside it was
    // refused.
    EXPECT_EQ(Members("Kancl"), user + ",");
    EXPECT_TRUE(messages.empty()) << ::testing::PrintToString(messages);
}

TEST_F(SecurityManager3OnServer, ListsGroupsAndSavesHiddenWindows) {
    OpenManager();
    ASSERT_NE(Group("Sklad"), nullptr);
    form->FocusGroup(Group("Sklad")->Key);
    ASSERT_EQ(form->vstGUsers->topLevelItemCount(), 1);
    EXPECT_EQ(form->vstGUsers->topLevelItem(0)->text(0).toStdString(), "ANNA");
    ASSERT_EQ(form->vstHidden->topLevelItemCount(), static_cast<int>(kSecHideCount));
    // The check box tells what the group may see, the opposite of the stored flag. Unchecking row
    // 1 therefore sets Hidden and is written as "=1".
    form->vstHidden->topLevelItem(1)->setCheckState(0, Qt::Unchecked);  // hidden from the group
    EXPECT_TRUE(form->acPostHidden->isEnabled());
    form->acPostHidden->trigger();
    ASSERT_TRUE(WaitUntil([&] { return form->LoadPhase == 0; })) << server.ReadLog();
    // The options lie in SELECTIONS under a name made from the group's key, so part 2 and id 10
    // give _EXTRAOPTIONS_2_10. The cast delivers the definition as plain text, still scrambled.
    const auto stored = checks->Query("SELECT CAST(DEFINITION AS VARCHAR(2000)) AS DEFINITION FROM SELECTIONS WHERE NAME = '_EXTRAOPTIONS_2_10';");
    ASSERT_EQ(stored.size(), 1u);
    EXPECT_EQ(UnscrambleText(stored[0].at("DEFINITION")), "Sec.Hide.TfrmRecycleBin=1");

    // The reload reads it back; an empty set goes as "*".
    form->FullReload();
    ASSERT_TRUE(WaitUntil([&] { return form->LoadPhase == 0 && !form->Groups.empty(); })) << server.ReadLog();
    EXPECT_TRUE(Group("Sklad")->HiddenWindows[1].Hidden);
    EXPECT_EQ(form->FocusedGroup(), Group("Sklad"));  // the focus is kept
    form->vstHidden->topLevelItem(1)->setCheckState(0, Qt::Checked);
    form->PostHidden();
    ASSERT_TRUE(WaitUntil([&] { return form->LoadPhase == 0; })) << server.ReadLog();
    EXPECT_EQ(checks->Query("SELECT CAST(DEFINITION AS VARCHAR(2000)) AS DEFINITION FROM SELECTIONS WHERE NAME = '_EXTRAOPTIONS_2_10';")[0].at("DEFINITION"),
              "*");
    EXPECT_TRUE(messages.empty());
}

TEST_F(SecurityManager3OnServer, SendsOnlyUsersNotYetInTheGroup) {
    OpenManager();
    // The result is the number of users sent. ANNA is a member already, so one of the two names
    // goes. The second call below finds both in the group, sends nothing and so needs no wait.
    EXPECT_EQ(form->DropUsersOnGroup({"ANNA", "BOB"}, *Group("Sklad")), 1);
    // Relies on the phase having left 0 by the time DropUsersOnGroup returns; 0 then means that
    // the answer has been read.
    ASSERT_TRUE(WaitUntil([&] { return form->LoadPhase == 0; })) << server.ReadLog();
    EXPECT_EQ(Members("Sklad"), "ANNA,BOB,");
    EXPECT_TRUE(form->IsMember(*Group("Sklad"), "BOB"));
    EXPECT_EQ(form->DropUsersOnGroup({"ANNA", "BOB"}, *Group("Sklad")), 0);  // nothing to send
}

// A change the server refuses shows its text; the window is idle again.
// Chosen template files go one at a time, each after the answer to the
// previous; a file that is no template and one the server refuses are
// named, and the files after them still go.
TEST_F(SecurityManager3OnServer, UploadsChosenTemplatesOneAfterAnother) {
    OpenManager();
    std::vector<std::string> sent;
    const auto sendStream = rec.OnSendStream;
    // Notes the command and its parameters and then calls the sender that was there before, so the
    // uploads still reach the server. That sender is copied into the function, as the member it
    // came from is being replaced.
    rec.OnSendStream = [&sent, sendStream](TConnectionData* c, std::string_view stream, const std::string& command,
                                           const std::string& params, const std::string& id, int compression) {
        sent.push_back(command + " " + params);
        return sendStream(c, stream, command, params, id, compression);
    };
    test::TempDir dir;
    const auto file = [&dir](const std::string& name, const std::string& text) {
        std::ofstream(dir / name, std::ios::binary) << text;
        return (dir / name).string();
    };
    // One file for each outcome: a.rpt is accepted, bad.rpt is not a template and is never sent,
    // long.rpt carries a location of 400 letters that the server refuses, and Prehled.qry has no
    // location at all. Three of the four are thus sent, the number waited for below.
    const std::vector<std::string> files = {
        file("a.rpt", "<?xml version=\"1.0\"?><REPORT name=\"Domů\" location=\"C:\\sablony\\HomeA.rpt\" "
                      "user=\"ANNA\" attr=\"2\"><MAIN kind=\"html\"><![CDATA[a]]></MAIN></REPORT>"),
        file("bad.rpt", "<?xml version=\"1.0\"?><NOTEMPLATE/>"),
        file("long.rpt", "<?xml version=\"1.0\"?><REPORT name=\"Dlouhá\" location=\"" + std::string(400, 'L') +
                             "\"><MAIN kind=\"html\"><![CDATA[l]]></MAIN></REPORT>"),
        file("Prehled.qry", "<?xml version=\"1.0\"?><QUERY name=\"Přehled\"><SQL><![CDATA[select 1 from rdb$database]]>"
                            "</SQL></QUERY>"),
    };
    EXPECT_FALSE(form->sbLoadTemplate->isHidden()) << "administrators load templates";
    form->UploadTemplateFiles(files);
    ASSERT_EQ(sent.size(), 1u) << "the next file waits for the answer";
    // Folder and extension are cut from the location stored in the file, so its path ending in
    // HomeA.rpt becomes HomeA.
    EXPECT_EQ(sent[0], "uploadTemplate \"location=HomeA\",\"user=ANNA\",attr=2");
    EXPECT_FALSE(form->sbLoadTemplate->isEnabled());
    // Three sent files are not the end, as the third may still be unanswered. The button is
    // enabled again only when the queue is done.
    ASSERT_TRUE(WaitUntil([&] { return sent.size() == 3 && form->sbLoadTemplate->isEnabled(); }))
        << server.ReadLog();
    EXPECT_TRUE(form->PendingTemplates.empty());
    EXPECT_EQ(sent[1].rfind("uploadTemplate \"location=LLLL", 0), 0u) << sent[1];
    EXPECT_EQ(sent[2], "uploadTemplate \"location=Prehled\",\"user=\",attr=0") << "the file's name without a location";
    ASSERT_EQ(messages.size(), 2u) << ::testing::PrintToString(messages);
    EXPECT_EQ(messages[0], std::to_string(mtError) + "|Chyba|Error in template definition.\n" + files[1]);
    // Only the kind of this message is checked, since its text comes from the server. The one
    // before is the window's own and names the full path of the file.
    EXPECT_EQ(messages[1].rfind(std::to_string(mtWarning) + "|", 0), 0u) << messages[1];
    const auto rows = checks->Query("SELECT NAME, EXTENSION, USER_NAME, ATTRIBUTES FROM TEMPLATES WHERE NAME IN "
                                    "('HomeA', 'Prehled') ORDER BY NAME;");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("EXTENSION"), "rpt");
    EXPECT_EQ(rows[0].at("USER_NAME"), "ANNA");
    EXPECT_EQ(rows[0].at("ATTRIBUTES"), "2");
    EXPECT_EQ(rows[1].at("EXTENSION"), "qry");
}

TEST_F(SecurityManager3OnServer, ShowsARefusedChange) {
    OpenManager();
    const size_t groups = form->Groups.size();
    form->RunDialog = [](QDialog& d) {
        dynamic_cast<TfrmSecurityGroup&>(d).edName->setText(QString(80, 'G'));  // longer than a name may be
        return true;
    };
    form->AddGroup();
    ASSERT_TRUE(WaitUntil([&] { return !messages.empty(); })) << server.ReadLog();
    EXPECT_EQ(messages[0].rfind(std::to_string(mtWarning) + "|", 0), 0u) << messages[0];
    EXPECT_GT(messages[0].size(), 2u);
    EXPECT_EQ(form->LoadPhase, 0);
    // The new group is not shown ahead of the server's answer, so after the refusal the number of
    // groups is the same as before.
    EXPECT_EQ(form->Groups.size(), groups);
    EXPECT_TRUE(form->acRefresh->isEnabled());
}

// A non-administrator may edit a group in the window; the server refuses
// it with "Access denied", which is shown, and the group stays as it was.
TEST_F(SecurityManager3OnServer, ShowsTheRefusalOfAGroupChangeToANonAdministrator) {
    // A second manager and connection beside the fixture's administrator login, since the window
    // takes its rights from the user of the connection it is given.
    TConnectionsManager other(&ui);
    TConnectionRec bobRec;
    // The window and the session of BOB's connection go before the
    // connection does, however the test ends.
    struct TBobsSessionEnd {
        std::function<void()> end;
        ~TBobsSessionEnd() { end(); }
    } bobsSessionEnd{[&] {
        form.reset();
        list.RemoveSession(&bobRec);
    }};
    other.CheckDBList = false;
    other.InitRecord(bobRec);
    bobRec.Server = "127.0.0.1";
    bobRec.Port = std::to_string(server.Port());
    ASSERT_EQ(other.ConnectDatabase(bobRec), 0);
    ASSERT_TRUE(WaitUntil([&] { return IsConnected(bobRec.Socket.get()); }));
    bobRec.Alias = "BOBS";
    bobRec.UserName = "BOB";
    // The connection record holds the password in scrambled form, so it is scrambled before it is
    // put there.
    bobRec.Password = ScrambleText("masterkey");
    other.Login(bobRec, false);
    // Waits until the login is no longer under way and only then looks at the result, so a refused
    // login fails at once instead of using up the whole waiting time.
    ASSERT_TRUE(WaitUntil([&] { return bobRec.LoginState != lsLoggingIn; }) && bobRec.LoginState == lsLoggedIn)
        << server.ReadLog();
    TKartexOpenDatabase* bobSession = list.GetSession(&bobRec);
    ASSERT_NE(bobSession, nullptr);
    bobSession->LoadDBInfo();
    // Here the cleared slDbInfo flag marks the answer as read. The security level, on which SetUp
    // waits, is not used for this session.
    ASSERT_TRUE(WaitUntil([&] { return (bobSession->LoadFlags & slDbInfo) == 0; })) << server.ReadLog();
    form = std::make_unique<TfrmSecurityMng>();
    form->ShowMessage = [this](uint8_t type, const std::string& text, const std::string&) {
        messages.push_back(std::to_string(type) + "|" + text);
        return IDYES;
    };
    form->show();
    form->SetConnection(&bobRec);
    ASSERT_TRUE(WaitUntil([&] { return form->LoadPhase == 0 && !form->Groups.empty(); })) << server.ReadLog();
    EXPECT_FALSE(form->IsAdmin());
    EXPECT_FALSE(form->acAddGroup->isEnabled());
    EXPECT_TRUE(form->sbLoadTemplate->isHidden()) << "only administrators load templates";
    form->FocusGroup(Group("Sklad")->Key);
    // Adding is not offered to this user but editing is. The refusal below therefore comes from
    // the server and not from a disabled action.
    EXPECT_TRUE(form->acEditGroup->isEnabled());
    form->RunDialog = [](QDialog& d) {
        dynamic_cast<TfrmSecurityGroup&>(d).edName->setText("Sklad 2");
        return true;
    };
    form->EditGroup();
    ASSERT_TRUE(WaitUntil([&] { return !messages.empty(); })) << server.ReadLog();
    EXPECT_EQ(messages[0], std::to_string(mtWarning) + "|Access denied");
    EXPECT_EQ(form->LoadPhase, 0);
    EXPECT_NE(Group("Sklad"), nullptr);
    EXPECT_EQ(checks->Query("SELECT NAME FROM SECURITY_GROUPS WHERE RPL_GUID_ID = 10;")[0].at("NAME"), "Sklad");
    // Closed while its connection still exists. The reset in bobsSessionEnd then finds nothing
    // left to close.
    form.reset();
}

TEST_F(RecordRights3OnServer, ShowsSixRightsOfAnObjectAndFourOfATheme) {
    for (const auto& [table, count] : {std::pair{"objects", 6}, std::pair{"themes", 4}}) {
        SCOPED_TRACE(table);
        TfrmSecurityRights dialog;
        dialog.Init(&rec, TRPL_KEY{1, 500}, table, "Záznam");
        dialog.Load();
        ASSERT_TRUE(WaitUntil([&] { return dialog.Busy == 0 && !dialog.Groups.empty(); })) << server.ReadLog();
        EXPECT_EQ(dialog.RightsCount(), count);
        dialog.RunDialog = [](QDialog& d) {
            auto& chooser = dynamic_cast<TfrmSecurityChoose&>(d);
            // Takes whichever group is offered first; the test needs just one added group and does
            // not depend on its name.
            chooser.vstList->item(0)->setCheckState(Qt::Checked);
            return true;
        };
        dialog.AddGroups();
        // Adding also focuses the group, and the rights list shows one row for each right of the
        // focused group.
        ASSERT_NE(dialog.FocusedGroup(), nullptr);
        EXPECT_EQ(dialog.vstRights->topLevelItemCount(), count);
    }
}

// Removing, changing and adding groups on an object is one document with
// its DELETED, UPDATED and INSERTED rows, and the dialog ends with OK.
TEST_F(RecordRights3OnServer, SavesRemovedChangedAndAddedGroups) {
    // The object needs its class first. No columns for rights are named for Sklad and Kancl, so
    // both rows take the defaults, which the result for Kancl below shows to be granted.
    checks->Run(
        "INSERT INTO CLASSES (RPL_GUID_DB, RPL_GUID_ID, NAME) VALUES (1, 600, 'Osoba');\n"
        "INSERT INTO OBJECTS (RPL_GUID_DB, RPL_GUID_ID, NAME, CLASSES_DB, CLASSES_ID) VALUES (1, 500, 'Novák', 1, 600);\n"
        "INSERT INTO SECURITY_OBJECTS (RPL_GUID_DB, RPL_GUID_ID, SECURITY_GROUPS_DB, SECURITY_GROUPS_ID, OBJECTS_DB, "
        "OBJECTS_ID) VALUES (1, 901, 2, 10, 1, 500);\n"
        "INSERT INTO SECURITY_OBJECTS (RPL_GUID_DB, RPL_GUID_ID, SECURITY_GROUPS_DB, SECURITY_GROUPS_ID, OBJECTS_DB, "
        "OBJECTS_ID) VALUES (1, 902, 2, 11, 1, 500);\ncommit;\n");
    TfrmSecurityRights dialog;
    dialog.Init(&rec, TRPL_KEY{1, 500}, "Objects", {});
    // Init turns the table's name into lower case, so "Objects" and "objects" mean the same.
    EXPECT_EQ(dialog.TableName, "objects");
    dialog.show();
    dialog.Load();
    ASSERT_TRUE(WaitUntil([&] { return dialog.Busy == 0 && !dialog.Groups.empty(); })) << server.ReadLog();
    const auto index = [&](const std::string& name) {
        for (size_t i = 0; i < dialog.Groups.size(); ++i)
            if (dialog.Groups[i].Name == name) return static_cast<int>(i);
        return -1;
    };
    // Groups holds every group, and Visible marks those with a row for this object. Vedeni has
    // none yet and can therefore be offered for adding.
    ASSERT_TRUE(dialog.Groups[index("Sklad")].Visible);
    ASSERT_FALSE(dialog.Groups[index("Vedeni")].Visible);
    dialog.FocusGroup(index("Sklad"));
    dialog.RemoveGroup();
    dialog.FocusGroup(index("Kancl"));
    // The rows follow the order select, insert, update, delete, move, relations, counted from 0.
    // Row 4 is thus moving, and Kancl ends as 111101.
    dialog.vstRights->topLevelItem(4)->setCheckState(1, Qt::Unchecked);  // no moving
    dialog.RunDialog = [](QDialog& d) {
        auto& chooser = dynamic_cast<TfrmSecurityChoose&>(d);
        for (int i = 0; i < chooser.vstList->count(); ++i)
            if (chooser.vstList->item(i)->text() == "Vedeni") chooser.vstList->item(i)->setCheckState(Qt::Checked);
        return true;
    };
    dialog.AddGroups();
    EXPECT_EQ(dialog.FocusedGroup(), &dialog.Groups[index("Vedeni")]);
    dialog.SetAll();  // a group without a row has no rights yet
    // SetAll has made it 111111; clearing index 5 leaves 111110, the text expected for Vedeni
    // below.
    dialog.SetRight(5, false);  // no relations
    const std::string doc = dialog.ChangesDocument();
    // Sklad is the removed group, Kancl the changed one and Vedeni the added one, which gives one
    // section each.
    EXPECT_LT(doc.find("<DELETED>"), doc.find("<UPDATED>"));
    EXPECT_LT(doc.find("<UPDATED>"), doc.find("<INSERTED>"));
    dialog.sbOK->click();
    // The result becomes mrOk only after the server has answered, so the table is read after this
    // wait and not right after the click.
    ASSERT_TRUE(WaitUntil([&] { return dialog.ModalResult() == mrOk; })) << server.ReadLog();
    const auto rows = checks->Query(
        "SELECT SECURITY_GROUPS_ID AS G, R_SELECT || R_INSERT || R_UPDATE || R_DELETE || R_MOVE || R_RELS AS R "
        "FROM SECURITY_OBJECTS WHERE OBJECTS_DB = 1 AND OBJECTS_ID = 500 ORDER BY 1;");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("G") + ":" + rows[0].at("R"), "11:111101");
    EXPECT_EQ(rows[1].at("G") + ":" + rows[1].at("R"), "12:111110");
}

// A right that cannot change shows a pressed check image: granted ones of a
// read-only dialog or an inherited group, denied ones of an inherited group;
// only the others toggle when their image is clicked.
TEST_F(RecordRights3OnServer, FixedRightsShowPressedCheckImagesAndOnlyOthersToggle) {
    // The six rights alternate between 1 and 0, so right 0 is granted and right 1 denied. These
    // are the two cells compared below.
    checks->Run(
        "INSERT INTO CLASSES (RPL_GUID_DB, RPL_GUID_ID, NAME) VALUES (1, 600, 'Osoba');\n"
        "INSERT INTO OBJECTS (RPL_GUID_DB, RPL_GUID_ID, NAME, CLASSES_DB, CLASSES_ID) VALUES (1, 500, 'Novák', 1, 600);\n"
        "INSERT INTO SECURITY_OBJECTS (RPL_GUID_DB, RPL_GUID_ID, SECURITY_GROUPS_DB, SECURITY_GROUPS_ID, OBJECTS_DB, "
        "OBJECTS_ID, R_SELECT, R_INSERT, R_UPDATE, R_DELETE, R_MOVE, R_RELS) VALUES (1, 901, 2, 10, 1, 500, 1, 0, 1, 0, 1, "
        "0);\ncommit;\n");
    TfrmSecurityRights dialog;
    dialog.Init(&rec, TRPL_KEY{1, 500}, "objects", {});
    dialog.resize(600, 400);
    dialog.show();
    dialog.Load();
    ASSERT_TRUE(WaitUntil([&] { return dialog.Busy == 0 && !dialog.Groups.empty(); })) << server.ReadLog();
    // Points into dialog.Groups, so it holds only while that vector is neither reloaded nor
    // resized. Nothing after this point does either.
    TSecurityRightsEntry* sklad = nullptr;
    for (TSecurityRightsEntry& e : dialog.Groups)
        if (e.Name == "Sklad") sklad = &e;
    ASSERT_NE(sklad, nullptr);
    ASSERT_TRUE(sklad->Visible);
    ASSERT_FALSE(sklad->Inherited);
    // FocusGroup takes an index. The entries of a vector lie side by side, so the distance from
    // its first entry gives it.
    dialog.FocusGroup(static_cast<int>(sklad - dialog.Groups.data()));
    ASSERT_EQ(dialog.FocusedGroup(), sklad);
    const TImageList& images = frmDM().ilChecks;
    // Paints the cell of one right through the list's own delegate onto a white image, without
    // selection or focus, and cuts out the 16 by 16 pixels at 2, 2 where the check image is drawn.
    const auto cell = [&](int n) {
        QImage image(100, 20, QImage::Format_ARGB32);
        image.fill(Qt::white);
        QPainter painter(&image);
        QStyleOptionViewItem option;
        option.rect = image.rect();
        option.state = QStyle::State_Enabled;
        option.widget = dialog.vstRights;
        dialog.vstRights->itemDelegate()->paint(&painter, option, dialog.vstRights->model()->index(n, 1));
        return image.copy(2, 2, 16, 16);
    };
    // Draws the plain image on the same white ground and in the same format, so that the two
    // pictures can be compared pixel for pixel.
    const auto expected = [&](int image) {
        QImage tile(16, 16, QImage::Format_ARGB32);
        tile.fill(Qt::white);
        QPainter(&tile).drawPixmap(0, 0, images.Pixmap(image));
        return tile;
    };
    // Rights 0 and 1 of the row: granted and denied.
    const struct {
        bool readOnly, inherited;
        int granted, denied;
    } looks[] = {{false, false, ckCheckCheckedNormal, ckCheckUncheckedNormal},
                 {true, false, ckCheckCheckedNormal + kCheckPressed, ckCheckUncheckedNormal},
                 {false, true, ckCheckCheckedNormal + kCheckPressed, ckCheckUncheckedNormal + kCheckPressed}};
    for (const auto& look : looks) {
        SCOPED_TRACE(std::to_string(look.readOnly) + " " + std::to_string(look.inherited));
        dialog.ReadOnly = look.readOnly;
        sklad->Inherited = look.inherited;
        // The two flags were set behind the window's back, so the rows have to be built again
        // before they are painted.
        dialog.ShowGroupRights();
        ASSERT_EQ(dialog.vstRights->topLevelItemCount(), 6);
        EXPECT_EQ(cell(0), expected(look.granted));
        EXPECT_EQ(cell(1), expected(look.denied));
        // Makes sure that the granted and the denied image differ at all, without which the two
        // comparisons above would tell little.
        EXPECT_NE(cell(1), cell(0));

        // A click on the image of the denied right.
        QTreeWidgetItem* insert = dialog.vstRights->topLevelItem(1);
        // The left edge of column 1, plus 2 for the gap before the image, plus 8 for half of its
        // 16 pixels: the click lands in the middle of the check image.
        const QPoint box(dialog.vstRights->header()->sectionViewportPosition(1) + 2 + 8,
                         dialog.vstRights->visualItemRect(insert).center().y());
        QTest::mouseClick(dialog.vstRights->viewport(), Qt::LeftButton, {}, box);
        const bool free = !look.readOnly && !look.inherited;
        EXPECT_EQ(sklad->RInsert, free);
        // Only the first look is free. There the click grants the right and marks the entry as
        // changed with 1; in the other two both values stay as they were.
        EXPECT_EQ(sklad->ChangeState, free ? 1 : 0);
        if (free) {
            EXPECT_EQ(cell(1), expected(ckCheckCheckedNormal));
            // Back to the starting values, so that the next looks paint a denied right again and
            // can expect an unchanged entry.
            sklad->RInsert = false;
            sklad->ChangeState = 0;
        }
    }
}

}  // namespace
}  // namespace kx
