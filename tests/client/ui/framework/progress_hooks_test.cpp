/*
 * Checks that progress reported to one manager reaches the labels of two status bars: the window's
 * own bar through AttachControl, and the main bar through the parent manager passed at
 * construction. A progress item starts as a null pointer and goes through begin, update and end in
 * that order. The fixture owns both bars, and the managers are locals of the test bodies, so they
 * are gone before TearDown deletes the bars.
 */
#include "client/ui/framework/progress_hooks.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QStatusBar>

#include "common/logging/kx_assert.h"

namespace kx {
namespace {

QStatusBar* Bar(int panels) {
    auto* bar = new QStatusBar;
    for (int i = 0; i < panels; ++i) bar->addWidget(new QLabel(bar));
    return bar;
}

class ProgressManagerHooks : public ::testing::Test {
protected:
    void TearDown() override {
        delete mainBar;
        delete windowBar;
    }
    QStatusBar* mainBar = Bar(2);
    QStatusBar* windowBar = Bar(2);
};

TEST_F(ProgressManagerHooks, TheMainBarShowsTheWaitingWindowInItsHint) {
    TClientProgressManager main;
    main.AttachHook(mainBar, HookClass<THook_MainStatusBarPro>());
    TClientProgressManager window(&main);
    window.OwnerName = "frmX";
    window.AttachControl(windowBar);
    const auto mainPanel = StatusPanels(mainBar)[0];
    EXPECT_EQ(mainPanel->property("imageIndex").toInt(), 14);

    TProgressRec* pending = nullptr;
    window.BeginProgress(pending, 0, {}, TProgressState::OpenProcess);
    window.UpdateProgress(pending, -1, TProgressState::NoChange, "2 požadavky");
    EXPECT_EQ(mainPanel->property("imageIndex").toInt(), 15);
    EXPECT_EQ(mainPanel->text().toStdString(), "Čekám");
    EXPECT_NE(mainPanel->toolTip().toStdString().find("frmX:\r\n2 požadavky"), std::string::npos);
    EXPECT_EQ(StatusPanels(windowBar)[0]->text().toStdString(), "Čekám");
    // The update passed -1, yet the panel ends in 0%: a negative percent is not printed.
    EXPECT_EQ(StatusPanels(windowBar)[1]->text().toStdString(), "2 požadavky 0%");

    window.EndProgress(pending);
    EXPECT_EQ(mainPanel->property("imageIndex").toInt(), 14);
    EXPECT_TRUE(mainPanel->toolTip().isEmpty());
}

TEST_F(ProgressManagerHooks, ABarWithOnePanelGetsNoHook) {
    TClientProgressManager manager;
    // The fixture deletes just its own two bars, so this one is released by hand.
    QStatusBar* single = Bar(1);
    EXPECT_THROW(manager.AttachControl(single), EAssertionFailed);
    delete single;
    manager.AttachControl(windowBar);
    // The tag is accepted while the bar is attached; the same call throws after DetachControl.
    manager.SetHookTag(3, windowBar);
    manager.DetachControl(windowBar);
    EXPECT_THROW(manager.SetHookTag(3, windowBar), EAssertionFailed);
}

}  // namespace
}  // namespace kx
