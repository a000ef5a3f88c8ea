// The unattended setup of a list (insSetup's window, offscreen) with one
// database the private Firebird server holds and one on a port nobody
// listens on: the reachable one is set up, the other is named in the
// question about the log, and the whole answers false.
#include <QApplication>
#include <QDeadlineTimer>
#include <QMessageBox>
#include <QTimer>
#include <gtest/gtest.h>

#include <functional>

#include "schemer/ui/setup_wizard_run.h"
#include "support/firebird_server.h"
#include "support/listening_port.h"

namespace kx::test {
namespace {

// Answers the first message box that opens (after the window's own modal
// loop has started and the list has been worked through) with No; its text.
void AnswerMessageBox(std::string& text, QDeadlineTimer deadline = QDeadlineTimer(240000)) {
    QTimer::singleShot(20, [&text, deadline] {
        if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
            text = box->text().toStdString();
            box->button(QMessageBox::No)->click();
        } else if (!deadline.hasExpired()) {
            AnswerMessageBox(text, deadline);
        }
    });
}

TEST(ListSetup, AnUnreachableDatabaseFailsTheListButNotTheOthers) {
    TFirebirdServer server;
    ASSERT_TRUE(server.Start()) << server.Error();
    const std::string good = server.DatabaseText(server.DataDir() / "good.fdb");
    const std::string login = server.User() + "/" + server.Password() + "@";
    const std::string lines = "LOST:DATA=" + login + "127.0.0.1/" + std::to_string(FreeLoopbackPort()) +
                              ":" + (server.DataDir() / "lost.fdb").string() + "\r\nGOOD:TEST=" + login + good + "\r\n";
    std::string question;
    AnswerMessageBox(question);
    const bool ok = kx::schemer::RunListSetup(server.DataDir().string(), "", std::string(KX_SOURCE_DIR) + "/data/schema/",
                                              server.DataDir().string(), "", lines);
    EXPECT_FALSE(ok);
    EXPECT_EQ(question.rfind("Během zpracování došlo k chybám, zobrazit protokol ?", 0), 0u) << question;
    EXPECT_NE(question.find("lost.fdb"), std::string::npos) << question;
    const auto rows = server.Query(good, "select DBTYPE from DBVERSION;");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("DBTYPE"), "TEST");
}

}  // namespace
}  // namespace kx::test
