// The object lock commands of the real KxSrv4 on a 4.x database: locks of
// one session, of a second session of the same user and of another user;
// the lock option written once and by administrators only; the two lock
// commands the server does not support answer instead of holding back the
// session's later replies.
#include <regex>

#include "records_server_fixture.h"

namespace kx {
namespace {

using test::Ask;
using test::SchemaGeneration;

// Each test runs on one session logged in as an administrator and, where rights matter, a second
// one named clerk. The class itself adds only a reader for the name=value parts of a reply.
class LockCommands : public test::RecordsServer {
protected:
    // The name must stand at the start or follow a space, comma or quote, so asking for "un"
    // cannot match the end of a longer name. The value ends at the next comma or quote: "2
    // LockedObject oid=5,sid=7" read for "sid" gives "7". A missing name and an empty value both
    // give an empty string, and the name goes into the pattern unescaped.
    std::string Pair(const std::string& reply, const std::string& name) {
        std::smatch m;
        if (std::regex_search(reply, m, std::regex("(^|[ ,\"])" + name + "=([^,\"]*)"))) return m[2].str();
        return {};
    }
};

TEST_P(LockCommands, ASecondSessionOfTheUserSeesTheFirstSessionsLockAndMayReleaseIt) {
    const std::string id = NewObject("Locked");
    const std::string first = Ask(admin, "2 LockObject oid=" + id);
    ASSERT_EQ(first.rfind("2 LockedObject oid=" + id + ",", 0), 0u) << first;
    const std::string sid = Pair(first, "sid");
    EXPECT_FALSE(sid.empty()) << first;
    EXPECT_EQ(Pair(first, "un"), "SYSDBA");
    EXPECT_EQ(Value("select locked_sid from objects where object_id=" + id), sid);
    // The lock time is kept so that the repeated lock below can be shown not to renew it.
    const std::string stamp = Value("select locked_tms from objects where object_id=" + id);

    const std::string again = Ask(admin, "3 LockObject oid=" + id);
    EXPECT_EQ(again.rfind("3 LockedObject ", 0), 0u) << again;
    // Locking again from the holding session counts as a success: the reply is LockedObject with a
    // note, not LockObjectFailed.
    EXPECT_EQ(Pair(again, "locked"), "1") << again;
    EXPECT_NE(again.find("\"msg=Already locked\""), std::string::npos) << again;
    EXPECT_EQ(Value("select locked_tms from objects where object_id=" + id), stamp);

    test::TLineClient second;
    // The same user logs in again, so any refusal below comes from the session and not from the
    // user's rights.
    LogIn(second, "main", "sysdba", "");
    const std::string other = Ask(second, "4 LockObject oid=" + id);
    EXPECT_EQ(other.rfind("4 LockObjectFailed ", 0), 0u) << other;
    EXPECT_EQ(Pair(other, "sid"), sid) << other;
    EXPECT_NE(other.find("\"msg=Already locked for another session\""), std::string::npos) << other;

    // This release without a sid has to come before the one that names it; once the lock is gone
    // the answer would be "Already unlocked" instead.
    EXPECT_EQ(Ask(second, "5 UnLockObject oid=" + id).rfind("5 UnLockObjectFailed ", 0), 0u);
    const std::string released = Ask(second, "6 UnLockObject oid=" + id + ",sid=" + sid);
    EXPECT_EQ(released.rfind("6 UnLockedObject oid=" + id + ",sid=" + sid, 0), 0u) << released;
    // The coalesce turns only a null into "-", so the release must have cleared the column and not
    // just emptied its text.
    EXPECT_EQ(Value("select coalesce(locked_un, '-') from objects where object_id=" + id), "-");
    EXPECT_NE(Ask(second, "7 UnLockObject oid=" + id).find("\"msg=Already unlocked\""), std::string::npos);
}

TEST_P(LockCommands, AnotherUserGetsTheHolderAndTheEngineAnswersItsFailures) {
    const std::string id = NewObject("Held");
    ASSERT_EQ(Ask(admin, "2 LockObject oid=" + id).rfind("2 LockedObject ", 0), 0u);
    const std::string refused = Ask(clerk, "3 LockObject oid=" + id);
    EXPECT_EQ(refused.rfind("3 LockObjectFailed ", 0), 0u) << refused;
    EXPECT_EQ(Pair(refused, "un"), "SYSDBA");
    EXPECT_FALSE(Pair(refused, "tms").empty()) << refused;
    EXPECT_NE(refused.find("\"msg=Locked for another user\""), std::string::npos) << refused;
    // Naming the holder does not help another user, unlike naming the sid from a session of the
    // same user.
    EXPECT_EQ(Ask(clerk, "4 UnLockObject oid=" + id + ",un=sysdba").rfind("4 UnLockObjectFailed ", 0), 0u);

    struct Case { std::string line, reply; };
    // The whole reply is compared: a failure repeats the parameters it was sent and then adds the
    // message, and with no parameters the message follows the reply word directly, without a
    // comma.
    for (const Case& c : {Case{"5 LockObject x=1", "5 LockObjectFailed x=1,\"msg=missing params\""},
                          Case{"6 UnLockObject ", "6 UnLockObjectFailed \"msg=missing params\""},
                          Case{"7 LockObject oid=abc", "7 LockObjectFailed oid=abc,\"msg='abc' is not a valid integer value\""}}) {
        SCOPED_TRACE(c.line);
        EXPECT_EQ(Ask(admin, c.line), c.reply);
    }
}

TEST_P(LockCommands, TheLockOptionIsWrittenOnceAndOnlyByAnAdministrator) {
    const std::string rows = "select count(*) from conf_solution where section='LOCKING' and name='LOCK'";
    EXPECT_EQ(Ask(clerk, "2 setLockOpt lock=1"), "2 LockOptFailed Access denied");
    // Counted before the administrator writes, so a row left by the refused command would show
    // here.
    EXPECT_EQ(Value(rows), "0");
    EXPECT_EQ(Ask(admin, "3 setLockOpt lock=1"), "3 LockOpt lock=1");
    EXPECT_EQ(Ask(admin, "4 setLockOpt lock=1"), "4 LockOpt lock=1");
    // Two equal writes leave one row, so the second one must find the first instead of inserting
    // beside it.
    EXPECT_EQ(Value(rows), "1");
    EXPECT_EQ(Value("select data from conf_solution where section='LOCKING'"), "1");
    EXPECT_EQ(Ask(admin, "5 setLockOpt lock=0"), "5 LockOpt lock=0");
    EXPECT_EQ(Value("select data from conf_solution where section='LOCKING'"), "0");
    EXPECT_EQ(Ask(admin, "6 getLockOpt lock=1"), "6 LockOptFailed");
}

TEST_P(LockCommands, UnsupportedLockCommandsAnswerAndTheSessionGoesOn) {
    // The ids count up on one session, so a command that gave no answer, or a late one, would show
    // as a mismatch in the lines after it.
    EXPECT_EQ(Ask(admin, "2 getLockList "), "2 commandFail NOT_SUPPORTED");
    EXPECT_EQ(Ask(admin, "3 updateLocks oid=1"), "3 commandFail NOT_SUPPORTED");
    EXPECT_EQ(Ask(admin, "4 getLockOpt "), "4 LockOptFailed");
}

// The queries above use object_id without a switch by generation, so adding another generation
// here means changing them first.
INSTANTIATE_TEST_SUITE_P(FourX, LockCommands, ::testing::Values(SchemaGeneration::V4), test::GenerationName);

}  // namespace
}  // namespace kx
