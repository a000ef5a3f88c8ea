#include "common/ui/close_signals.h"

#include <gtest/gtest.h>

#include <QDialog>
#include <QEventLoop>
#include <QTimer>

#include <csignal>

#include "common/ui/dialogs/message_dialog.h"
#include "support/qt/qt_wait.h"

namespace kx {
namespace {

// A termination signal that comes while a box waits for an answer (here the
// error box of a failed closing) dismisses it as cancel and closes; a box
// that the closing opens after that is dismissed as well.
TEST(CloseOnSignals, SigtermDismissesModalBoxesAndCloses) {
    int closes = 0;
    TCloseOnSignals closer([&] { ++closes; });
    QTimer::singleShot(0, [] { std::raise(SIGTERM); });
    const int answer = MsgBox("Closing WriteSetup ..", "Chyba", MB_YESNOCANCEL | MB_ICONERROR, "detail");
    EXPECT_EQ(answer, IDCANCEL);
    EXPECT_TRUE(closer.Closing());
    // The code that waited for the answer goes on before anything closes:
    // the window it belongs to must not be freed under it.
    EXPECT_EQ(closes, 0);
    ASSERT_TRUE(test::WaitUntil([&] { return closes == 1; }));

    QDialog later;
    later.setModal(true);
    EXPECT_EQ(later.exec(), QDialog::Rejected);
    EXPECT_EQ(closes, 1);
}

// A box opened while a window waits in a loop of its own (a lookup, a
// request) is dismissed, but the closing comes only once that wait is over:
// the window must not be freed while its code is still on the stack.
TEST(CloseOnSignals, TheClosingWaitsUntilTheNestedLoopsHaveReturned) {
    int closes = 0, closesWhenTheWaitEnded = -1;
    TCloseOnSignals closer([&] { ++closes; });
    QEventLoop program;  // stands for the program's own loop
    QTimer::singleShot(0, &program, [&] {
        QEventLoop wait;
        QTimer::singleShot(0, &wait, [&] {
            QTimer::singleShot(0, [] { std::raise(SIGTERM); });
            EXPECT_EQ(MsgBox("Záznam byl změněn. Uložit změny?", "Dotaz", MB_YESNOCANCEL, ""), IDCANCEL);
            QTimer::singleShot(30, &wait, [&] {
                closesWhenTheWaitEnded = closes;
                wait.quit();
            });
        });
        wait.exec();
        QTimer::singleShot(0, &program, [&] {
            if (closes == 0) test::WaitUntil([&] { return closes == 1; });
            program.quit();
        });
    });
    program.exec();
    EXPECT_EQ(closesWhenTheWaitEnded, 0);
    EXPECT_EQ(closes, 1);
}

// Without a signal a box waits for its answer.
TEST(CloseOnSignals, WithoutASignalBoxesStay) {
    int closes = 0;
    TCloseOnSignals closer([&] { ++closes; });
    QDialog box;
    box.setModal(true);
    QTimer::singleShot(0, &box, [&] {
        EXPECT_TRUE(box.isVisible());
        box.accept();
    });
    EXPECT_EQ(box.exec(), QDialog::Accepted);
    EXPECT_FALSE(closer.Closing());
    EXPECT_EQ(closes, 0);
}

}  // namespace
}  // namespace kx
