// The data box window against a data box service on loopback that answers
// slowly or not at all: the calls are awaited beside the window in a wait
// dialog whose Storno breaks them off, and a failed call is told in the
// user's words with the library's text behind the details and in the log.
#include <gtest/gtest.h>

#include <optional>

#include "plugins/mailvault/ui/mailvault_dialog_watch.h"
#include "plugins/mailvault/ui/mailvault_window_fixture.h"
#include "support/temp_dir.h"
#include "support/qt/qt_wait.h"
#include "vx/soap_fake.h"

namespace mailvault {
namespace {

const std::string kWaitText = "Čeká se na odpověď datové schránky...";
const std::string kCallFailed =
    "Datová schránka neodpověděla nebo její odpověď nelze zpracovat.\n"
    "Zkontrolujte připojení k internetu a akci zopakujte.\nTrvá-li potíž, obraťte se na správce.";

class MailvaultServiceWaits : public test::MailvaultWindowServer {
protected:
    // VX.ini with the services at the fake; the time-out only bounds a
    // call that nobody ends.
    void UseService(const std::vector<std::string>& held = {}) {
        service.emplace("ok", held);
        ASSERT_GT(service->Port(), 0);
        kx::test::WriteFile(PlugIns() / "VX.ini", service->ConnectIni() + "Timeout=30\n");
    }
    // Logged in to the service (its log-in check is not held).
    void LogInOnline() {
        Open(1);
        LogIn("urad1", "heslo");
        ASSERT_EQ(window->Page(), tsSelection);
    }
    bool LogHas(const std::string& line) const {
        for (const std::string& l : window->LogLines())
            if (l.rfind(line, 0) == 0) return true;
        return false;
    }
    static void Storno(kx::TfrmWaitDialog& wait) { QTest::mouseClick(wait.btnCancel, Qt::LeftButton); }

    std::optional<kx::test::TSoapFake> service;
    test::TDialogWatch watch;
};

TEST_F(MailvaultServiceWaits, ALogInTheServiceHoldsWaitsBesideTheWindowAndStornoBreaksItOff) {
    UseService({"DummyOperation"});
    TfrmMailvault& w = Open(1);
    std::string shown, caption;
    watch.OnWait = [&](kx::TfrmWaitDialog& wait) {
        shown = wait.lbText->text().toStdString();
        caption = wait.windowTitle().toStdString();
        Storno(wait);
    };
    LogIn("urad1", "heslo");
    EXPECT_EQ(watch.Waits, 1);
    EXPECT_EQ(shown, kWaitText);
    EXPECT_EQ(caption, "Čekání na datovou schránku");
    // Broken off by the user: no box, the page stays for another try.
    EXPECT_TRUE(watch.Boxes.empty()) << watch.Boxes.front().Text;
    EXPECT_EQ(w.Page(), tsConnect);
    EXPECT_FALSE(w.Connected);
    EXPECT_TRUE(w.isEnabled());
    EXPECT_EQ(service->Requests().size(), 1u);
}

TEST_F(MailvaultServiceWaits, ASlowAnswerIsTakenWhenItComes) {
    UseService({"DummyOperation"});
    TfrmMailvault& w = Open(1);
    watch.OnWait = [&](kx::TfrmWaitDialog& wait) {
        EXPECT_TRUE(wait.btnCancel->isEnabled());
        EXPECT_EQ(wait.btnCancel->text().toStdString(), "Storno");
        service->Release();
    };
    LogIn("urad1", "heslo");
    EXPECT_EQ(watch.Waits, 1);
    EXPECT_TRUE(watch.Boxes.empty()) << watch.Boxes.front().Text;
    EXPECT_EQ(w.Page(), tsSelection);
    EXPECT_TRUE(w.Connected);
}

TEST_F(MailvaultServiceWaits, StornoEndsARunOnItsLogAndTheWindowCloses) {
    UseService({"GetListOfReceivedMessages"});
    LogInOnline();
    TfrmMailvault& w = *window;
    watch.OnWait = &Storno;
    w.SyncMessageClick();
    ASSERT_TRUE(kx::test::WaitUntil([&] { return w.Page() == tsFinish; }, 40000));
    EXPECT_EQ(watch.Waits, 1);
    EXPECT_TRUE(watch.Boxes.empty()) << watch.Boxes.front().Text;
    EXPECT_TRUE(LogHas("Zpracování bylo přerušeno tlačítkem Storno.")) << w.meFinish->toPlainText().toStdString();
    EXPECT_FALSE(w.Working());
    w.CloseFormClick();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(MailvaultServiceWaits, AFailedCallIsToldInCzechWithTheLibrarysTextBehindTheDetails) {
    UseService();
    LogInOnline();
    TfrmMailvault& w = *window;
    service.reset();  // the service is gone: its port refuses
    const struct {
        const char* name;
        std::function<void()> act;
        int page;
    } cases[] = {
        {"a message run", [&] { w.SyncMessageClick(); }, tsFinish},
        {"the search page", [&] {
             w.ClearSearchPage();
             w.ShowPage(tsSearch);
             w.edtDbID->setText("abc1234");
             w.SearchClick();
         }, tsSearch},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        watch.Boxes.clear();
        w.meFinish->clear();
        c.act();
        ASSERT_TRUE(kx::test::WaitUntil([&] { return !watch.Boxes.empty() && w.Page() == c.page; }, 40000));
        ASSERT_EQ(watch.Boxes.size(), 1u);
        EXPECT_EQ(watch.Boxes[0].Text, kCallFailed);
        EXPECT_EQ(watch.Boxes[0].Detail.rfind("Podrobnosti: ", 0), 0u) << watch.Boxes[0].Detail;
        EXPECT_NE(watch.Boxes[0].Detail.find("127.0.0.1"), std::string::npos) << watch.Boxes[0].Detail;
        // The library's text stays in the log beside the user's line.
        EXPECT_TRUE(LogHas(c.page == tsFinish
                               ? "Zpracování bylo přerušeno: Datová schránka neodpověděla nebo její odpověď nelze "
                                 "zpracovat."
                               : "Datová schránka neodpověděla nebo její odpověď nelze zpracovat."))
            << w.meFinish->toPlainText().toStdString();
        EXPECT_TRUE(LogHas(watch.Boxes[0].Detail)) << w.meFinish->toPlainText().toStdString();
        EXPECT_FALSE(w.Working());
    }
    EXPECT_TRUE(w.SearchResults.empty());
}

}  // namespace
}  // namespace mailvault
