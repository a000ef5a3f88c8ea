// Mail over SMTP to a sink on loopback (a Python script of the tests): the
// message as it arrives, the error texts of refused steps, and line breaks
// that never become commands or header lines.
#include <gtest/gtest.h>

#include <cstdio>
#include <string>
#include <vector>

#include "server/runtime/fixtures/smtp_sink.h"
#include "server/runtime/services/smtp_mail.h"
#include "support/temp_dir.h"

namespace kx::test {
namespace {

const std::vector<std::string> kMail = {"From: a@example.test", "Subject: Test", "", "first", ".", ".second", "end"};

TEST(SmtpMail, DeliversWithDotStuffing) {
    TempDir dir;
    SmtpSink sink(dir, 1);
    ASSERT_GT(sink.Port(), 0);
    std::string error = "x";
    ASSERT_TRUE(SendSmtpMail("Server <a@example.test>", "\"Doe, John\" <john@example.test>, eva@example.test",
                             sink.Host(), kMail, "", "", error))
        << error;
    EXPECT_EQ(error, "");
    const std::string log = sink.Log();
    EXPECT_NE(log.find("MAIL FROM:<a@example.test>"), std::string::npos) << log;
    EXPECT_NE(log.find("RCPT TO:<john@example.test>"), std::string::npos) << log;
    EXPECT_NE(log.find("RCPT TO:<eva@example.test>"), std::string::npos) << log;
    // A "." line travels as "..", so the mail does not end early.
    EXPECT_NE(log.find("first\\r\\n..\\r\\n..second\\r\\nend"), std::string::npos) << log;
}

TEST(SmtpMail, RefusedStepsNameTheStepAndReply) {
    TempDir dir;
    SmtpSink sink(dir, 2);
    std::string error;
    EXPECT_FALSE(SendSmtpMail("a@example.test", "ok@example.test, refuse@example.test", sink.Host(), kMail, "", "",
                              error));
    EXPECT_EQ(error, "MailTo \"refuse@example.test\" fail, smtp code: 550 5.1.1 no such user");
    EXPECT_FALSE(SendSmtpMail("refuse@example.test", "ok@example.test", sink.Host(), kMail, "", "", error));
    EXPECT_EQ(error, "MailFrom fail, smtp code: 553 5.7.1 sender refused");
    // Nothing was delivered: no DATA began.
    EXPECT_EQ(sink.Log().find("\"data\""), std::string::npos);
}

TEST(SmtpMail, UnreachableServerFailsAtLogin) {
    TempDir dir;
    int port = 0;
    {
        SmtpSink sink(dir, 1);
        port = sink.Port();
        std::string error;
        SendSmtpMail("a@example.test", "ok@example.test", sink.Host(), kMail, "", "", error);
    }
    std::string error;
    EXPECT_FALSE(SendSmtpMail("a@example.test", "ok@example.test", "127.0.0.1:" + std::to_string(port), kMail, "",
                              "", error));
    EXPECT_EQ(error.rfind("Login fail, smtp code: 0 ", 0), 0u) << error;
}

// STARTTLS is asked for when the server offers it; a server that then
// refuses it still gets the mail in the clear, as before.
TEST(SmtpMail, StartTlsWhenOffered) {
    TempDir dir;
    SmtpSink sink(dir, 1, "starttls");
    std::string error;
    ASSERT_TRUE(SendSmtpMail("a@example.test", "ok@example.test", sink.Host(), kMail, "", "", error)) << error;
    const std::string log = sink.Log();
    EXPECT_NE(log.find("\"STARTTLS\""), std::string::npos) << log;
    EXPECT_NE(log.find("\"data\""), std::string::npos) << log;
}

// A refused log-in is no failure of its own: the server takes the mail.
TEST(SmtpMail, RefusedAuthenticationStillSends) {
    TempDir dir;
    SmtpSink sink(dir, 2, "auth");
    std::string error;
    ASSERT_TRUE(SendSmtpMail("a@example.test", "ok@example.test", sink.Host(), kMail, "user", "wrong", error))
        << error;
    const std::string log = sink.Log();
    EXPECT_NE(log.find("AUTH"), std::string::npos) << log;
    EXPECT_NE(log.find("\"data\""), std::string::npos) << log;
}

// No recipient at all fails before any conversation, as an empty first
// address does; nothing the server says reaches standard output.
TEST(SmtpMail, NoRecipientsFailsWithoutSending) {
    TempDir dir;
    SmtpSink sink(dir, 1);
    for (const std::string recipients : {"", "   "}) {
        std::string error;
        testing::internal::CaptureStdout();
        const bool sent = SendSmtpMail("a@example.test", recipients, sink.Host(), kMail, "", "", error);
        std::fflush(stdout);
        EXPECT_EQ(testing::internal::GetCapturedStdout(), "") << "[" << recipients << "]";
        EXPECT_FALSE(sent) << "[" << recipients << "]";
        EXPECT_EQ(error, "MailTo \"\" fail, smtp code: 0 invalid address") << "[" << recipients << "]";
    }
    // The sink's one session is still free for a real mail.
    std::string error;
    ASSERT_TRUE(SendSmtpMail("a@example.test", "ok@example.test", sink.Host(), kMail, "", "", error)) << error;
    const std::string log = sink.Log();
    EXPECT_EQ(log.find("HELP"), std::string::npos) << log;
    EXPECT_NE(log.find("\"data\""), std::string::npos) << log;
}

// CR or LF in a sender, recipient or header line never adds a command or a header line.
TEST(SmtpMail, LineBreaksAddNoCommandOrHeader) {
    TempDir dir;
    SmtpSink sink(dir, 1);
    std::string error;
    EXPECT_FALSE(SendSmtpMail("a@example.test", "ok@example.test>\r\nRSET", sink.Host(), kMail, "", "", error));
    EXPECT_EQ(error.rfind("MailTo ", 0), 0u) << error;
    EXPECT_FALSE(SendSmtpMail("a@example.test\r\nRSET", "ok@example.test", sink.Host(), kMail, "", "", error));
    EXPECT_EQ(error.rfind("MailFrom fail", 0), 0u) << error;
    std::vector<std::string> mail = kMail;
    mail[1] = "Subject: Hi\r\nBcc: evil@example.test";
    ASSERT_TRUE(SendSmtpMail("a@example.test", "ok@example.test", sink.Host(), mail, "", "", error)) << error;
    const std::string log = sink.Log();
    EXPECT_EQ(log.find("RSET"), std::string::npos) << log;
    EXPECT_EQ(log.find("\\r\\nBcc:"), std::string::npos) << log;
    EXPECT_NE(log.find("Subject: Hi  Bcc: evil@example.test\\r\\n"), std::string::npos) << log;
}

}  // namespace
}  // namespace kx::test
