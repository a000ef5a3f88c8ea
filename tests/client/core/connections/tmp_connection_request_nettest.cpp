// One-shot requests against a scripted peer: the command goes out with the
// request's own id, the caller waits in place for the first answer, with a
// time limit, and a closed connection lets it go.
#include <gtest/gtest.h>

#include "client/core/connections/connections_manager.h"
#include "client/core/connections/tmp_connection_request.h"
#include "common/files/password_form.h"
#include "client/core/client_test_helpers.h"
#include "support/qt/qt_wait.h"
#include "support/qt/scripted_peer.h"
#include "client/core/logged_in_peer.h"

namespace kx {
namespace {

using test::RecordingUi;
using test::ScriptedPeer;
using test::WaitUntil;

// The fixture adds nothing of its own but the value handed to the base constructor, so each test
// starts from the same peer and connection.
class TmpRequestTest : public test::LoggedInPeerTest {
protected:
    TmpRequestTest() : LoggedInPeerTest("4.0.3.0") {}
};

TEST_F(TmpRequestTest, ACommandIsAnsweredInPlace) {
    TTmpConnectionRequest request(&rec, 1);
    ASSERT_FALSE(request.RequesterId().empty());
    // Constructing the request with a connection is enough to give it an id and to put it at the
    // end of the shared list; no command has to be sent first.
    EXPECT_EQ(TmpRequestsList().back(), &request);
    const std::string id = request.RequesterId();
    request.SetConnection(&rec);  // the same connection keeps its id
    EXPECT_EQ(request.RequesterId(), id);

    // With empty parameters the expected line ends right after the command.
    request.SendRequest("getDateTime", "");
    EXPECT_TRUE(request.Busy);
    ASSERT_EQ(peer.NextLine(), id + " getDateTime");
    peer.SendLine(id + " dateTime 2024-05-01 10:00:00");
    ASSERT_TRUE(request.WaitForAnswer(15000));
    EXPECT_FALSE(request.Busy);
    // The first word after the id becomes the answer's name and the rest stays one text, so the
    // blank between date and time is kept.
    EXPECT_EQ(request.AnswerName, "dateTime");
    EXPECT_EQ(request.AnswerParams, "2024-05-01 10:00:00");

    // A failure is an ordinary answer.
    request.SendRequest("getObject", "\"key=1,2\"");
    ASSERT_EQ(peer.NextLine(), id + " getObject \"key=1,2\"");
    peer.SendLine(id + " commandFail no such object");
    ASSERT_TRUE(request.WaitForAnswer(15000));
    EXPECT_EQ(request.AnswerName, "commandFail");
    EXPECT_EQ(request.AnswerParams, "no such object");
}

TEST_F(TmpRequestTest, AStreamAnswerFillsTheDataWithoutTheConverter) {
    TTmpConnectionRequest request(&rec, 1);
    bool converted = false;
    request.OnConvertStream = [&](TTmpConnectionRequest&, const std::string&, std::string&, bool) { converted = true; };
    request.SendRequest("inlineReport", "");
    const std::string id = request.RequesterId();
    ASSERT_EQ(peer.NextLine(), id + " inlineReport");
    // The 5 is the length of the data after the line break, the five bytes of hello. The name
    // after the count becomes AnswerName, so the word stream itself does not show up in the
    // answer.
    peer.Send(id + " stream 5 inlineReportAsMHT a=1\r\nhello");
    ASSERT_TRUE(request.WaitForAnswer(15000));
    EXPECT_EQ(request.AnswerName, "inlineReportAsMHT");
    EXPECT_EQ(request.AnswerParams, "a=1");
    EXPECT_EQ(request.AnswerData, "hello");
    EXPECT_FALSE(converted);
}

TEST_F(TmpRequestTest, NoAnswerEndsAtTheTimeLimitAndAClosedConnectionReleases) {
    TTmpConnectionRequest request(&rec, 1);
    request.SendRequest("getSlow", "");
    // Taking the line off first shows that the command did reach the peer, which then stays
    // silent.
    ASSERT_TRUE(peer.NextLine());
    EXPECT_FALSE(request.WaitForAnswer(50));
    // Running out of time ends only the wait. The request stays busy until it is answered,
    // released or detached.
    EXPECT_TRUE(request.Busy);
    ReleaseTmpRequests(&rec);
    // The release should end this wait, not the long limit. The check itself sees only the false
    // result, so a release that stopped working would show up as a slow test.
    EXPECT_FALSE(request.WaitForAnswer(15000));

    // A released request can be sent again.
    request.SendRequest("getSlow", "");
    // Unlike setting the same connection again, which keeps the id, setting null ends the pending
    // request and clears the id.
    request.SetConnection(nullptr);  // detached while busy
    EXPECT_FALSE(request.Busy);
    EXPECT_FALSE(request.Answered);
    EXPECT_TRUE(request.RequesterId().empty());
}

}  // namespace
}  // namespace kx
