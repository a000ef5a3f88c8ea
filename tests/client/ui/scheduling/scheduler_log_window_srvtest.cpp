// The scheduler's log window on a real KxSrv4: the log of the scheduler
// read with getServerLog, the last announced check, the refresh intervals
// and the mail link that a mail program decodes back into the report.
#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QTimer>

#include <cstdio>
#include <fstream>
#include <memory>
#include <string>

#include "client/ui/scheduling/scheduler_log_window.h"
#include "client/ui/solution_session.h"
#include "support/qt/qt_wait.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

class SchedulerLogServer : public ::testing::Test, protected test::TSolutionSession {
protected:
    void SetUp() override {
        Start();
        if (HasFatalFailure()) return;
        // The newest scheduler log file is the one the server reads.
        std::filesystem::create_directories(server.CommonDir() / "Logs");
        std::ofstream(server.CommonDir() / "Logs" / "KxSched_99999999.log", std::ios::binary)
            << "10:00:00 Konec kontroly naplánovaných úloh. Další kontrola: 10:05:00\r\n"
               "10:05:00 Kontrola naplánovaných úloh v databázích ...\r\n"
               "10:05:01 Konec kontroly naplánovaných úloh. Další kontrola: nikdy\r\n"
               "10:05:02 úloha hotova\r\n";
        window = std::make_unique<TfrmShedulerLog>();
        window->ShowMessage = [this](bool warning, const std::string& text, const std::string& detail) {
            boxes.push_back((warning ? "warning " : "error ") + text + "|" + detail);
        };
        window->SetConnection(&rec);
        window->show();
    }
    void TearDown() override { window.reset(); }

    std::unique_ptr<TfrmShedulerLog> window;
    std::vector<std::string> boxes;
};

TEST_F(SchedulerLogServer, TheLastAnnouncedCheckWinsAndANonTimeWaitsAMinute) {
    window->RequestLog();
    ASSERT_TRUE(test::WaitUntil([&] { return !window->mDetail->toPlainText().isEmpty(); }))
        << (boxes.empty() ? "" : boxes.front());
    EXPECT_TRUE(window->mDetail->toPlainText().contains("úloha hotova"));
    EXPECT_EQ(window->lbNextCheck->text().toStdString(), "nikdy");
    EXPECT_TRUE(window->tmrNextCheck->isActive());
    // The running scheduler reports a status, which asks again in 5 s; without one a minute.
    EXPECT_EQ(window->tmrNextCheck->interval(), window->StatusText.empty() ? 60000 : 5000) << window->StatusText;
    window->StatusText.clear();
    window->ShowLog();
    EXPECT_EQ(window->tmrNextCheck->interval(), 60000);
    EXPECT_TRUE(window->lbText->text().startsWith(QString::fromUtf8("Log Plánovače")));
}

TEST_F(SchedulerLogServer, AStatusTextRefreshesEveryFiveSeconds) {
    window->LogText = "Další kontrola: 10:05:00";
    window->StatusText = "Zpracovává se úloha Invoice";
    window->ShowLog();
    EXPECT_EQ(window->tmrNextCheck->interval(), 5000);
    EXPECT_TRUE(window->lbText->text().contains("Invoice"));
}

TEST(SchedulerLog, TheIntervalFollowsTheAnnouncedTime) {
    struct TCase {
        std::string Next;
        int64_t NowMs;
        int Interval;
    } const cases[] = {
        {"nikdy", 0, 60000},
        {"", 0, 60000},
        {"10:00:30", 10 * 3600000, 31000},   // ahead: until then and a second
        {"10:30:00", 10 * 3600000, 60000},   // far ahead: a minute at most
        {"10:00:00", 10 * 3600000 + 500, 1000},  // just past: a second at least
    };
    for (const TCase& c : cases) EXPECT_EQ(SchedLogInterval(c.Next, c.NowMs), c.Interval) << c.Next;
}

TEST_F(SchedulerLogServer, TheMailLinkDecodesToTheReport) {
    window->LogText = "řádek 1 & další?\r\nřádek 2 = #3";
    window->ShowLog();
    const std::string report = window->ReportText();
    const std::string link = window->MailLink(report);
    ASSERT_EQ(link.rfind("mailto:?subject=", 0), 0u);
    test::TempDir dir;
    const std::string file = (dir.path() / "link.txt").string(), out = (dir.path() / "body.txt").string();
    std::ofstream(file, std::ios::binary) << link;
    const std::string command =
        "/usr/bin/python3 -c \"import sys,urllib.parse as u; q=u.parse_qs(u.urlsplit(open(sys.argv[1]).read()).query);"
        "open(sys.argv[2],'wb').write(q['body'][0].encode())\" " + file + " " + out;
    ASSERT_EQ(std::system(command.c_str()), 0);
    std::ifstream in(out, std::ios::binary);
    const std::string body((std::istreambuf_iterator<char>(in)), std::istreambuf_iterator<char>());
    EXPECT_EQ(body, report);
    EXPECT_NE(body.find("řádek 2 = #3\r\n"), std::string::npos);
}

}  // namespace
}  // namespace kx
