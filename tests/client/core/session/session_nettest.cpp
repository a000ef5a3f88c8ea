// The session of a logged-in database against a scripted peer: it asks for
// its database information and reminders under its own id, takes in the
// answers, fires its events after the answer handling and clears its load
// bits on failures; several sessions live in one list, one per connection.
#include <gtest/gtest.h>

#include "client/core/connections/connections_manager.h"
#include "client/core/session/open_databases.h"
#include "client/core/caches/solutions_file.h"
#include "common/files/password_form.h"
#include "client/core/client_test_helpers.h"
#include "support/qt/qt_wait.h"
#include "support/qt/scripted_peer.h"
#include "client/core/logged_in_peer.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

using test::RecordingUi;
using test::ScriptedPeer;
using test::WaitUntil;

// The base class supplies the logged-in connection rec and the peer at its other end. The version
// makes it a 3.x server, the generation that has themes.
class SessionTest : public test::LoggedInPeerTest {
protected:
    SessionTest() : LoggedInPeerTest("3.5.0.0") {}
};

TEST_F(SessionTest, DatabaseInformationThemesAndRemindersOfALoggedInSession) {
    TKartexOpenDatabaseList list;
    // The connection is logged in before its session exists, so GetSession has to return one that
    // is already active.
    TKartexOpenDatabase* session = list.GetSession(&rec);
    ASSERT_TRUE(session->Active);
    EXPECT_EQ(list.FindByConnection(&rec, true), session);
    // This id starts the lines in both directions: the session puts it before its requests, and
    // the peer must repeat it for the answer to reach this session.
    const std::string id = session->RequesterId;
    ASSERT_FALSE(id.empty());

    std::vector<bool> admin;
    session->OnAdminChange = [&](TKartexOpenDatabase&, bool isAdmin) { admin.push_back(isAdmin); };
    session->LoadDBInfo();
    // The bit stays set from the request until its answer is taken in, which is how a load under
    // way can be recognised.
    EXPECT_TRUE(session->LoadFlags & slDbInfo);
    ASSERT_EQ(peer.NextLine(), id + " isUserAdmin");
    peer.SendLine(id + " DBInfo isAdmin=1,DBTYPE=DATA,uCommonName=Jan");
    // Answers arrive through the event loop, so nothing can be checked right after sending. The
    // event fires after the answer has been handled; once it is seen, the record, the info and the
    // load bit are up to date.
    ASSERT_TRUE(WaitUntil([&] { return !admin.empty(); }));
    EXPECT_TRUE(admin[0]);
    EXPECT_TRUE(rec.IsAdmin);
    EXPECT_EQ(session->DbInfo.UserCommonName, "Jan");
    EXPECT_FALSE(session->LoadFlags & slDbInfo);

    std::vector<std::string> themeEvents;
    session->OnThemesChange = [&](TKartexOpenDatabase&, bool begin, bool noNew) {
        themeEvents.push_back(std::string(begin ? "begin" : "end") + (noNew ? "+known" : ""));
    };
    session->LoadThemes();
    ASSERT_EQ(peer.NextLine(), id + " getThemes");
    const std::string themes =
        "<DATASET><R><RPL_GUID_DB>1</RPL_GUID_DB><RPL_GUID_ID>5</RPL_GUID_ID><NAME>Smlouvy</NAME></R></DATASET>";
    // The announcement gives the exact number of bytes that follow its line break. The size is
    // taken from the string itself, since a wrong count would shift where the next line starts.
    peer.Send(id + " stream " + std::to_string(themes.size()) + " themes\r\n" + themes);
    // The cache is emptied first, then filled: each a change of its own.
    ASSERT_TRUE(WaitUntil([&] { return themeEvents.size() == 4; }));
    // The four events are begin and end of the emptying, then begin and end of the filling. The
    // last one lacks "+known" because theme 1,5 was not in the cache before.
    EXPECT_EQ(themeEvents[3], "end");
    ASSERT_EQ(session->Themes.ThemeCount(), 1);
    EXPECT_EQ(session->Themes.Themes()[0].Name, "Smlouvy");

    int reminderEvents = 0;
    // Events that report a clearing are not counted, so the wait below ends with the reminders
    // that were read and not with the emptying before them.
    session->OnRemindersChange = [&](TKartexOpenDatabase&, bool cleared, bool) { reminderEvents += cleared ? 0 : 1; };
    session->RequestReminders(true);
    ASSERT_EQ(peer.NextLine(), id + " getReminders all");
    const std::string reminders =
        "<REMINDERS><CURRENT><R><RPL_GUID_DB>1</RPL_GUID_DB><RPL_GUID_ID>9</RPL_GUID_ID><SUBJECT>Porada</SUBJECT>"
        "</R></CURRENT></REMINDERS>";
    peer.Send(id + " stream " + std::to_string(reminders.size()) + " reminders\r\n" + reminders);
    ASSERT_TRUE(WaitUntil([&] { return reminderEvents == 1; }));
    ASSERT_EQ(session->Reminders.size(), 1u);
    EXPECT_EQ(session->NextReminder.Subject, "Porada");
    EXPECT_TRUE(session->TimerReminders.isActive());
}

TEST_F(SessionTest, EventsFollowTheAnswerAndFailuresClearTheLoads) {
    TKartexOpenDatabaseList list;
    TKartexOpenDatabase* session = list.GetSession(&rec);
    const std::string id = session->RequesterId;
    std::string done;
    session->OnSqlTxtDone = [&](TKartexOpenDatabase&, const std::string& text) { done = text; };
    // An empty text is refused with -1; a statement that goes out gives 0.
    ASSERT_EQ(session->SendSqlTxt(""), -1);
    ASSERT_EQ(session->SendSqlTxt("update x set y=1"), 0);
    ASSERT_TRUE(peer.NextLine());  // the stream announcement
    peer.SendLine(id + " sqlTxtDone rows=1");
    ASSERT_TRUE(WaitUntil([&] { return !done.empty(); }));
    EXPECT_EQ(done, "rows=1");

    std::vector<std::string> errors;
    session->OnServerError = [&](const std::string& text) { errors.push_back(text); };
    // Sets two load bits by hand, without sending their requests, so that the failure below has
    // something to clear.
    session->SetLoadFlags(slThemes | slIcons, 0);
    session->LinkObjectsRelation({1, 2}, {1, 3}, {1, 4});
    const auto line = peer.NextLine();
    ASSERT_TRUE(line);
    EXPECT_NE(line->find("linkObjectsRelation \"ObjectKeyFrom=1,2\",\"ObjectKeyTo=1,3\",\"RelationKey=1,4\""),
              std::string::npos)
        << *line;
    // The failed command is neither of the two loads, yet all load bits go down. This failure also
    // turns SendClientLogs off and is not passed on to OnServerError.
    peer.SendLine(id + " commandFail setClientLogs refused");
    ASSERT_TRUE(WaitUntil([&] { return session->LoadFlags == 0; }));
    EXPECT_FALSE(session->SendClientLogs);
    EXPECT_TRUE(errors.empty());
}

TEST_F(SessionTest, NotificationsTheSessionDidNotAskForAreTakenIn) {
    TKartexOpenDatabaseList list;
    // Requesters look up their session in this list when they get a connection; without it
    // requester.Session below would not be found.
    SetOpenDatabases(&list);
    TKartexOpenDatabase* session = list.GetSession(&rec);
    const std::string id = session->RequesterId;
    session->LoadThemes();
    ASSERT_EQ(peer.NextLine(), id + " getThemes");
    const std::string themes =
        "<DATASET><R><RPL_GUID_DB>1</RPL_GUID_DB><RPL_GUID_ID>5</RPL_GUID_ID><NAME>A</NAME></R>"
        "<R><RPL_GUID_DB>1</RPL_GUID_DB><RPL_GUID_ID>6</RPL_GUID_ID><NAME>B</NAME></R></DATASET>";
    peer.Send(id + " stream " + std::to_string(themes.size()) + " themes\r\n" + themes);
    // Waits for the idle state as well, so that the lines below meet a session with no request
    // under way and count as notifications.
    ASSERT_TRUE(WaitUntil([&] { return session->Themes.ThemeCount() == 2 && session->State == rsIdle; }));

    // Another user deleted a theme; an unknown notification in between is dropped.
    int published = 0;
    session->OnShortcutsPublished = [&](TKartexOpenDatabase&) { ++published; };
    peer.SendLine(id + " somethingNew x=1");
    // Sent after the unknown notification on purpose: theme 1,5 going away shows that the dropped
    // line did not stop the reading of later ones.
    peer.SendLine(id + " themeDeleted \"key=1,5\"");
    ASSERT_TRUE(WaitUntil([&] { return session->Themes.ThemeCount() == 1; }));
    EXPECT_EQ(session->State, rsIdle);

    // A database requester that waits for nothing hands the session its notifications.
    TKODDataCMM requester;
    requester.SetConnection(&rec);
    ASSERT_EQ(requester.Session, session);
    peer.SendLine(requester.RequesterId + " shortcutsPublished");
    ASSERT_TRUE(WaitUntil([&] { return published == 1; }));
    std::vector<std::string> errors;
    session->OnServerError = [&](const std::string& text) { errors.push_back(text); };
    peer.SendLine(requester.RequesterId + " commandFail late failure");  // not the session's failure
    // Marks the end of the wait. Lines are handled in the order they were sent, so once published
    // reaches 2 the failure before it has been dealt with, and the empty error list means
    // something.
    peer.SendLine(id + " shortcutsPublished");
    ASSERT_TRUE(WaitUntil([&] { return published == 2; }));
    EXPECT_TRUE(errors.empty());
    EXPECT_EQ(requester.State, rsIdle);
    // The list is local to this test, so the global pointer has to be reset before it is
    // destroyed.
    SetOpenDatabases(nullptr);
}

TEST(SessionListTest, OneSessionPerConnectionAndSolutionsFile) {
    test::TempDir dir;
    TConnectionRec a, b;  // outlive the sessions of the list, which detach from them
    TKartexOpenDatabaseList list;
    list.LoadSolutions(dir.str());
    a.Server = "srv";
    a.Port = "4050";
    a.Alias = "A";
    b.Server = "srv";
    b.Port = "4051";
    b.Alias = "B";
    int changes = 0;
    list.OnChange = [&](TKartexOpenDatabase*) { ++changes; };
    TKartexOpenDatabase* sa = list.GetSession(&a);
    EXPECT_EQ(list.GetSession(&a), sa);
    EXPECT_EQ(changes, 2);
    TKartexOpenDatabase* sb = list.GetSession(&b);
    EXPECT_EQ(list.Count(), 2u);
    EXPECT_NE(sa, sb);
    EXPECT_EQ(list.FindByConnection(&b, false), sb);
    EXPECT_EQ(list.FindByConnection(&b, true), nullptr);  // not logged in
    // Positions follow the order in which the sessions were added: A is 0, B is 1.
    EXPECT_EQ(list.IndexOfDatabase("srv", "4051", "B"), 1);
    sb->DbInfo.DbType = "TEST";
    // Saves both databases first, so that the second save, after B is removed, has to drop an
    // entry that is already in the file.
    ASSERT_TRUE(list.SaveSolutions(dir.str()));
    list.RemoveSession(&b);
    EXPECT_EQ(list.FindSession(sb), nullptr);
    ASSERT_TRUE(list.SaveSolutions(dir.str()));
    const std::string stream = LoadSolutionsStream(dir.path());
    // Server, port and alias select the entry to read; the result is false when the stream has
    // none for them. The same link is then pointed at A, which must have survived.
    TSolutionsDbLink link;
    link.Server = "srv";
    link.Port = "4051";
    link.Alias = "B";
    EXPECT_FALSE(ReadDbLink(stream, link));  // dropped with its database
    link.Port = "4050";
    link.Alias = "A";
    EXPECT_TRUE(ReadDbLink(stream, link));
}

}  // namespace
}  // namespace kx
