// The session's document requests against a scripted peer: each goes out
// under the sender's id with its command, parameters and stream, and a call
// that has nothing to send writes nothing.
#include <gtest/gtest.h>

#include <functional>

#include "client/core/open_databases.h"
#include "common/xml_document.h"
#include "logged_in_peer.h"
#include "session_requests.h"

namespace kx {
namespace {

using test::NextRequest;

// One table drives everything: a row calls a session method, the peer reads the next request from
// the connection, and id, command, parameters and stream are compared with the row. The peer then
// answers under the same id before the next row runs. The rows share one session and one
// connection, so they depend on their order, and a stray request would be read by a later row.
class SessionDocumentsTest : public test::LoggedInPeerTest {
protected:
    SessionDocumentsTest() : LoggedInPeerTest("4.0.0.0") {}
};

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
    // The second number of the key, 12, must come back as message_id in the update's where clause.
    message.Key = {0, 12};
    message.Subject = "Porada";
    const std::vector<Case> cases = {
        {[&] { TKartexOpenDatabase::ExecuteDbsScript(*session, stored, "update x", "a=1"); }, "executeDbsScript", "a=1",
         "update x"},
        {[&] { TKartexOpenDatabase::ExecuteDbsScript(*session, stored, "", "a=1"); }, "executeDbsScript",
         "\"location=setup/oprava\",extension=dbs,\"user=jan\",a=1", " "},
        {[&] {
             // A request sent for the null list would put the reads out of step by one, so this
             // row or the next would fail.
             session->LinkObjectsRelations(nullptr, {0, 2}, {0, 3});  // nothing to link: nothing sent
             const TRPL_KEYS froms{{0, 1}, {}};
             session->LinkObjectsRelations(&froms, {0, 2}, {0, 3});
         },
         "linkObjectsRelations", "", "<OBJECTS_ID_FROM"},
        {[&] { session->CopySecurityRights("mode=1", {0, 4}, {{0, 5}}); }, "copySecurityRights", "mode=1", "<COPY_TO>"},
        {[&] { session->UpdateMessage(message); }, "sqlExecParams",
         "update messages set subject=:SUBJECT, user_name_from=:USER_NAME_FROM, user_name_to=:USER_NAME_TO,priority=3, "
         "sent=:SENT,body=:BODY,received=:RECEIVED,deliver_at=:DELIVER_AT, CMD_SOL_ID=:CMD_SOL_ID,CMD=:CMD,"
         "ICON_ID=:ICON_ID,CMD_OBJECT_ID=:CMD_OBJECT_ID, read_over=2 where message_id=12",
         "<SUBJECT"},
    };
    for (const Case& c : cases) {
        c.call();
        const auto sent = NextRequest(peer, true);
        EXPECT_EQ(sent.Id, session->RequesterId);
        EXPECT_EQ(sent.Command, c.command);
        EXPECT_EQ(sent.Params, c.params);
        // The stream is only searched for a fragment, while command and parameters must match in
        // full.
        EXPECT_NE(sent.Stream.find(c.inStream), std::string::npos) << c.command << ": " << sent.Stream;
        peer.SendLine(sent.Id + " done");
    }
}

}  // namespace
}  // namespace kx
