// The session's document requests against a scripted peer: each goes out
// under the sender's id with its command, parameters and stream, and a call
// that has nothing to send writes nothing.
#include <gtest/gtest.h>

#include <functional>

#include "client/core/session/open_databases.h"
#include "common/xml/xml_document.h"
#include "client/core/logged_in_peer.h"
#include "session_requests.h"

namespace kx {
namespace {

using test::NextRequest;

class SessionDocumentsTest : public test::LoggedInPeerTest {
protected:
    SessionDocumentsTest() : LoggedInPeerTest("4.0.0.0") {}
};

// Each case must put exactly one request on the wire. An extra one would be read in place of the
// next expected request and break the checks that follow.
TEST_F(SessionDocumentsTest, EachRequestWithItsCommandParametersAndStream) {
    TKartexOpenDatabaseList list;
    TKartexOpenDatabase* session = list.GetSession(&rec);
    TTemplateStorage stored;
    stored.Location = "setup/oprava";
    stored.User = "jan";
    struct Case {
        std::function<void()> call;
        std::string command, params, inStream;
    };
    TReminderData message;
    message.Key = {0, 12};
    message.Subject = "Porada";
    // The calls are only stored here and run in the loop, so the session, storage and message they
    // capture by reference must stay alive until then. A script given as text travels in the
    // stream with the bare parameters. Without text, the stored location and user go in front of
    // the parameters, and the stream is a single space.
    const std::vector<Case> cases = {
        {[&] { TKartexOpenDatabase::ExecuteDbsScript(*session, stored, "update x", "a=1"); }, "executeDbsScript", "a=1",
         "update x"},
        {[&] { TKartexOpenDatabase::ExecuteDbsScript(*session, stored, "", "a=1"); }, "executeDbsScript",
         "\"location=setup/oprava\",extension=dbs,\"user=jan\",a=1", " "},
        {[&] {
             // This runs before the real call in the same case, so if it wrote anything,
             // NextRequest would pick that up first.
             session->LinkObjectsRelations(nullptr, {0, 2}, {0, 3});  // nothing to link: nothing sent
             const TRPL_KEYS froms{{0, 1}, {}};
             session->LinkObjectsRelations(&froms, {0, 2}, {0, 3});
         },
         "linkObjectsRelations", "", "<OBJECTS_ID_FROM"},
        {[&] { session->CopySecurityRights("mode=1", {0, 4}, {{0, 5}}); }, "copySecurityRights", "mode=1", "<COPY_TO>"},
        {[&] { session->UpdateMessage(message); }, "sqlExecParams",
         "update v_messages set subject=:SUBJECT, user_name_from=:USER_NAME_FROM, user_name_to=:USER_NAME_TO,priority=3, "
         "sent=:SENT,body=:BODY,received=:RECEIVED,deliver_at=:DELIVER_AT, CMD_SOL_ID=:CMD_SOL_ID,CMD=:CMD,"
         "ICON_ID=:ICON_ID,CMD_OBJECT_ID=:CMD_OBJECT_ID, read_over=2 where message_id=12",
         "<SUBJECT"},
    };
    for (const Case& c : cases) {
        c.call();
        const auto sent = NextRequest(peer, true);
        // The answer must repeat the request's id, which is the session's own RequesterId for each
        // of these commands.
        EXPECT_EQ(sent.Id, session->RequesterId);
        EXPECT_EQ(sent.Command, c.command);
        EXPECT_EQ(sent.Params, c.params);
        EXPECT_NE(sent.Stream.find(c.inStream), std::string::npos) << c.command << ": " << sent.Stream;
        peer.SendLine(sent.Id + " done");
    }
}

TEST_F(SessionDocumentsTest, ClientLogsGoBeforeTheRemindersToServersThatTakeThem) {
    TKartexOpenDatabaseList list;
    TKartexOpenDatabase* session = list.GetSession(&rec);
    session->ClientVersionText = "4.0.1.2";
    session->ClientDateText = "17.12.2026";
    session->DbInfo.ClientLogsStamp = "2026-12-01_10-00-00";
    std::vector<std::string> packedSince;
    // The packer receives the stamp of the last package and hands back a new one, which goes out
    // as the clogs parameter.
    session->ClientLogPacker = [&](const std::string& stamp, std::string& newStamp) {
        packedSince.push_back(stamp);
        newStamp = "2026-12-17_09-30-00";
        return std::string("PK-package");
    };
    struct Case {
        const char* serverVersion;
        bool sendsLogs;
    };
    for (const Case& c : {Case{"4.0.6.25", false}, Case{"4.0.6.26", true}, Case{"4.0.6.26", false}}) {
        rec.ServerVersion = c.serverVersion;
        // The list is empty until the second turn has packed once, so this takes effect only in
        // the third.
        if (!packedSince.empty()) session->SendClientLogs = false;  // the server refused one package
        // A zero interval starts the reminder round without the usual wait.
        session->TimerReminders.setInterval(0);
        session->TimerReminders.start();
        if (c.sendsLogs) {
            const auto logs = NextRequest(peer, true);
            EXPECT_EQ(logs.Command, "setClientLogs");
            EXPECT_EQ(logs.Stream, "PK-package");
            EXPECT_EQ(logs.Params, "\"clogs=2026-12-17_09-30-00\",\"cversion=4.0.1.2\",\"cdate=17.12.2026\"");
            peer.SendLine(logs.Id + " clientLogsSet");
        }
        // Reminders are requested in all three turns, with or without logs. The failure answer
        // ends the round before the next one starts.
        const auto reminders = NextRequest(peer);
        EXPECT_EQ(reminders.Command, "getReminders") << c.serverVersion;
        peer.SendLine(reminders.Id + " remindersFailed none");
    }
    // One package in three turns: the packer saw the old stamp once, and the session then holds
    // the new one, from which the next package would start.
    EXPECT_EQ(packedSince, std::vector<std::string>{"2026-12-01_10-00-00"});
    EXPECT_EQ(session->DbInfo.ClientLogsStamp, "2026-12-17_09-30-00");
}

}  // namespace
}  // namespace kx
