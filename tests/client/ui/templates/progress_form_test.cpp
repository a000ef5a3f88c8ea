// The global progress window: one window for all callers, its bar or its
// animated strip, its place, and its release.
#include <gtest/gtest.h>

#include "client/ui/templates/progress_form.h"

namespace kx {
namespace {

// Drives the application's single progress window through ShowProgressForm, ProgressFormWindow and
// CloseProgressForm, and reads the window's widgets directly. The window is global and would
// outlive a test, so the fixture's destructor closes it, even after a failed ASSERT has cut the
// test short.
class TemplateTreeProgress : public ::testing::Test {
protected:
    ~TemplateTreeProgress() override { CloseProgressForm(); }
};

TEST_F(TemplateTreeProgress, OneWindowWithBarThenStrip) {
    ShowProgressForm("Načítání", "Čekejte <b>", nullptr, false, 0, -1);
    TfrmProgress* window = ProgressFormWindow();
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(window->windowTitle(), QString::fromUtf8("Načítání"));
    EXPECT_EQ(window->lbStatus->text(), QString::fromUtf8("Čekejte <b>"));
    // The format needs its own check: text() returns "<b>" unchanged whether or not the label
    // would render it as markup.
    EXPECT_EQ(window->lbStatus->textFormat(), Qt::PlainText);
    EXPECT_FALSE(window->ProgressBar->isHidden());
    EXPECT_TRUE(window->pProgress->isHidden());
    EXPECT_FALSE(window->TimerRepeat->isActive());

    ShowProgressForm("Druhé", "", nullptr, false, 50, 40);
    EXPECT_EQ(ProgressFormWindow(), window);  // the same window
    EXPECT_TRUE(window->ProgressBar->isHidden());
    EXPECT_FALSE(window->pProgress->isHidden());
    EXPECT_TRUE(window->TimerRepeat->isActive());
    EXPECT_EQ(window->TimerRepeat->interval(), 50);
    EXPECT_EQ(window->imProgress->x(), -26);
}

TEST_F(TemplateTreeProgress, TicksMoveTheStripAndWrapTheBar) {
    ShowProgressForm("c", "s", nullptr, true, 1000, 40);
    TfrmProgress* window = ProgressFormWindow();
    ASSERT_NE(window, nullptr);
    window->TimerRepeat->stop();  // ticks are driven by hand
    // The width of imgBack decides where the strip starts over. At 30 pixels the strip, moving 13
    // per tick, may still stand at 26, but 39 is past the edge. The bar moves by 40, and 80 + 40 =
    // 120 gives 0, not the remainder 20.
    window->imgBack->resize(30, window->imgBack->height());
    const int bar[] = {40, 80, 0, 40};
    const int strip[] = {-13, 0, 13, 26};
    for (int i = 0; i < 4; ++i) {
        window->Tick();
        EXPECT_EQ(window->ProgressBar->value(), bar[i]) << i;
        EXPECT_EQ(window->imProgress->x(), strip[i]) << i;
    }
    window->Tick();  // 39 passes the strip's 30 pixels
    EXPECT_EQ(window->imProgress->x(), -39);
}

TEST_F(TemplateTreeProgress, CentredOverTheControlAndReleasedOnClose) {
    QWidget control;
    control.setGeometry(100, 100, 400, 300);
    control.show();
    ShowProgressForm("c", "s", &control, false, 0, -1);
    TfrmProgress* window = ProgressFormWindow();
    ASSERT_NE(window, nullptr);
    QPoint middle = control.mapToGlobal(control.rect().center());
    EXPECT_LE(std::abs(window->geometry().center().x() - middle.x()), 1);
    EXPECT_LE(std::abs(window->geometry().center().y() - middle.y()), 1);
    // QPointer turns null when its object is destroyed, so the check right after the close shows
    // that the window is deleted at once, not left for the event loop.
    QPointer<TfrmProgress> guard(window);
    CloseProgressForm();
    EXPECT_EQ(ProgressFormWindow(), nullptr);
    EXPECT_TRUE(guard.isNull());
    CloseProgressForm();  // closing again does nothing
}

}  // namespace
}  // namespace kx
