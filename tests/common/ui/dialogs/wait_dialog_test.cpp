/*
 * Checks that a blocking call can run beside a wait dialog while the GUI thread keeps handling
 * events. A held call stands in for the slow work and ends only through End, which a timer or the
 * cancel callback calls. The tests follow three ways out: a normal end, a cancel and an exception.
 */
#include "common/ui/dialogs/wait_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPushButton>
#include <QTest>
#include <QTimer>

#include <atomic>
#include <condition_variable>
#include <mutex>
#include <stdexcept>

#include "common/logging/errors.h"
#include "support/qt/modal_driver.h"

namespace kx {
namespace {

const TWaitTexts kTexts{"Služba", "Čeká se na službu...", "Ruší se..."};

// A blocking call that ends only when told to.
struct THeldCall {
    // The predicate makes the order harmless: if End ran first, the wait returns at once.
    void operator()() {
        std::unique_lock lock(mutex);
        released.wait(lock, [this] { return ended; });
    }
    void End() {
        {
            // Setting the flag under the mutex keeps the wake-up from falling between the waiter's
            // check and its sleep.
            std::lock_guard lock(mutex);
            ended = true;
        }
        released.notify_all();
    }
    std::mutex mutex;
    std::condition_variable released;
    bool ended = false;
};

TEST(WaitDialog, TheGuiThreadGoesOnWhileTheCallRunsAndItsEndIsTaken) {
    THeldCall held;
    // Only the GUI thread's event loop can end the call.
    QTimer::singleShot(0, [&] { held.End(); });
    std::atomic<bool> ran = false;
    const bool cancelled = RunBesideWithWait(
        [&] {
            held();
            ran = true;
        },
        kTexts, [] { ADD_FAILURE() << "nothing was cancelled"; });
    EXPECT_FALSE(cancelled);
    EXPECT_TRUE(ran);
}

TEST(WaitDialog, StornoAsksTheCallToEndAndWaitsUntilItHas) {
    THeldCall held;
    int cancels = 0;
    std::string caption, text, after;
    bool enabledAfter = true;
    // The label is read before and after the click because the same dialog must change its text
    // and disable its button while the call is still ending.
    test::OnModal([&](QWidget* dialog) {
        caption = dialog->windowTitle().toStdString();
        text = dialog->findChild<QLabel*>("lbText")->text().toStdString();
        QTest::mouseClick(dialog->findChild<QPushButton*>("btnCancel"), Qt::LeftButton);
        after = dialog->findChild<QLabel*>("lbText")->text().toStdString();
        enabledAfter = dialog->findChild<QPushButton*>("btnCancel")->isEnabled();
    });
    const bool cancelled = RunBesideWithWait([&] { held(); }, kTexts, [&] {
        ++cancels;
        // Without this the held call would never return, and the wait would have no end.
        held.End();
    });
    EXPECT_TRUE(cancelled);
    // More than one cancel request is accepted, and a repeated End changes nothing.
    EXPECT_GE(cancels, 1);
    EXPECT_EQ(caption, "Služba");
    EXPECT_EQ(text, "Čeká se na službu...");
    EXPECT_EQ(after, "Ruší se...");
    EXPECT_FALSE(enabledAfter);
}

TEST(WaitDialog, TheCallsErrorIsRaisedAgainAndOneCallWaitsAtATime) {
    EXPECT_THROW(RunBesideWithWait([] { throw std::runtime_error("gone"); }, kTexts, [] {}), std::runtime_error);
    bool nestedRefused = false;
    THeldCall held;
    QTimer::singleShot(0, [&] {
        try {
            RunBesideWithWait([] {}, kTexts, [] {});
        } catch (const EKxError&) {
            nestedRefused = true;
        }
        // This follows the catch so that the outer call is released after the nested one was
        // refused.
        held.End();
    });
    RunBesideWithWait([&] { held(); }, kTexts, [] {});
    EXPECT_TRUE(nestedRefused);
}

}  // namespace
}  // namespace kx
