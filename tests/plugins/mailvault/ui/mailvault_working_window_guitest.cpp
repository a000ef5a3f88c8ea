// The working page and the log of the data box window itself: the bar's
// counter while a run works, the close refused meanwhile, the log every
// closed window appends (the log view's shown file never), and the size
// and state the next window opens with.
#include <gtest/gtest.h>

#include <QTest>

#include "plugins/mailvault/ui/mailvault_window.h"
#include "plugins/mailvault/ui/mailvault_window_files.h"
#include "support/folder_roots.h"

namespace mailvault {
namespace {

// Runs the real window without a server and checks how its working state, pages and log lines
// affect closing. BeginWorking switches to the working page and blocks Close until EndWorking or
// FinishRun clears the state. A successful Close appends the window's own log lines and stores its
// size, state and filter boxes, which the next window reads when it is created. The folder roots
// belong to the fixture, so they exist before the windows of a test and outlast them.
class MailvaultWorkingPageWindow : public ::testing::Test {
protected:
    std::unique_ptr<TfrmMailvault> NewWindow() {
        auto w = std::make_unique<TfrmMailvault>();
        w->show();
        return w;
    }
    kx::test::TestFolderRoots roots;
};

TEST_F(MailvaultWorkingPageWindow, AWorkingRunCountsAndCannotBeClosed) {
    auto w = NewWindow();
    w->ShowPage(tsMessage);
    w->BeginWorkingCount("Načítání zpráv", 5);
    w->StepWorking();
    w->StepWorking();
    EXPECT_EQ(w->Page(), tsWorking);
    EXPECT_FALSE(w->pnButtons->isVisible());
    EXPECT_EQ(w->lblWorkingInfo->text().toStdString(), "Načítání zpráv");
    EXPECT_EQ(BarCounterText(w->pbProcess->Done, w->pbProcess->Total), QStringLiteral("2 / 5"));
    EXPECT_TRUE(w->Working());
    w->BeginWorking("Ukládání");  // a second begin keeps the page to return to
    // This begin gives no count, so the total left from the first one must be cleared.
    EXPECT_EQ(w->pbProcess->Total, 0);
    EXPECT_EQ(w->Close(), kx::caNone);
    EXPECT_TRUE(w->isVisible());
    // Begins do not nest: one EndWorking after two begins ends the work and returns to tsMessage,
    // not to the working page.
    w->EndWorking();
    EXPECT_EQ(w->Page(), tsMessage);
    EXPECT_FALSE(w->Working());
}

TEST_F(MailvaultWorkingPageWindow, AnEarlyEndOfARunLeavesTheWindowClosable) {
    auto w = NewWindow();
    w->ShowPage(tsMessage);
    w->BeginWorking("Načítání zpráv");
    // FinishRun ends the working state itself, with no EndWorking before it. Otherwise the window
    // would stay on refusing to close.
    w->FinishRun("Seznam zpráv nebyl načten.");
    EXPECT_FALSE(w->Working());
    EXPECT_EQ(w->Page(), tsFinish);
    EXPECT_EQ(w->WizardStep, wsFinished);
    EXPECT_EQ(w->LogLines(), (std::vector<std::string>{"Seznam zpráv nebyl načten."}));
    EXPECT_NE(w->Close(), kx::caNone);
}

TEST_F(MailvaultWorkingPageWindow, TwoWindowsAppendTheirLinesInOrder) {
    for (const char* line : {"první okno", "druhé okno"}) {
        auto w = NewWindow();
        w->AddLog(line);
        w->Close();
    }
    EXPECT_EQ(ReadLogLines(MailvaultLogFileName()), (std::vector<std::string>{"první okno", "druhé okno"}));
}

TEST_F(MailvaultWorkingPageWindow, ClosingInTheLogViewAppendsOnlyTheWindowsOwnLines) {
    // The earlier line makes a mix-up visible: if Close appended the lines on display, this one
    // would appear twice in the file.
    WriteLogLines(MailvaultLogFileName(), {"dřívější okno"});
    auto w = NewWindow();
    w->AddLog("vlastní řádek");
    // From here LogLines returns the file's content, while the window's own line is kept aside for
    // Close or BackClick.
    w->LoggerClick();
    EXPECT_EQ(w->WizardStep, wsLogView);
    EXPECT_EQ(w->LogLines(), (std::vector<std::string>{"dřívější okno"}));
    EXPECT_FALSE(w->sbNext->isVisible());
    w->Close();
    EXPECT_EQ(ReadLogLines(MailvaultLogFileName()), (std::vector<std::string>{"dřívější okno", "vlastní řádek"}));
}

TEST_F(MailvaultWorkingPageWindow, BackFromTheLogViewBringsTheWindowsLinesBack) {
    auto w = NewWindow();
    w->AddLog("vlastní řádek");
    w->LoggerClick();
    w->BackClick();
    EXPECT_EQ(w->Page(), tsSelection);
    EXPECT_EQ(w->LogLines(), (std::vector<std::string>{"vlastní řádek"}));
}

TEST_F(MailvaultWorkingPageWindow, SizeStateAndFilterBoxesPersist) {
    {
        auto w = NewWindow();
        // The normal size is set before maximizing, because 640 x 600 must be stored rather than
        // the maximized size. The waits let Qt deliver the resize and state events before the next
        // step.
        w->resize(640, 600);
        QTest::qWait(20);
        w->showMaximized();
        QTest::qWait(20);
        w->FilterBoxes[0]->setChecked(true);
        w->FilterBoxes[2]->setChecked(false);
        w->Close();
    }
    const TMailvaultWindowState stored = ReadWindowState(MailvaultIniFileName());
    // 2 is the stored value for a maximized window, as the isMaximized check on the next window
    // confirms.
    EXPECT_EQ(stored.WindowState, 2);
    EXPECT_EQ(stored.Width, 640);
    EXPECT_EQ(stored.Height, 600);
    auto w = NewWindow();
    EXPECT_TRUE(w->isMaximized());
    EXPECT_TRUE(w->FilterBoxes[0]->isChecked());
    EXPECT_TRUE(w->FilterBoxes[1]->isEnabled());  // saved receive: only with marked receive
    EXPECT_FALSE(w->FilterBoxes[2]->isChecked());
}

}  // namespace
}  // namespace mailvault
