/*
 * Tests the info window mostly through ShowInfoDlg, which blocks until the window closes. A
 * callback given to OnModal beforehand runs while it is open, copies what it needs into locals and
 * closes it with a key, and the checks follow after the return. The report text is tested on a
 * dialog that is only prepared, not shown.
 */
#include "common/ui/dialogs/info_dialog.h"

#include <gtest/gtest.h>

#include <QLabel>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QTest>

#include "support/qt/modal_driver.h"

namespace kx {
namespace {

TEST(InfoDialog, EnterAndEscapeClose) {
    for (Qt::Key key : {Qt::Key_Return, Qt::Key_Escape}) {
        std::string caption, text;
        test::OnModal([&](QWidget* dialog) {
            caption = dialog->windowTitle().toStdString();
            text = dialog->findChild<QLabel*>("lbText")->text().toStdString();
            // Keys typed into the memo close the window too.
            QTest::keyClick(dialog->findChild<QPlainTextEdit*>("mDetail"), key);
        });
        ShowInfoDlg("Scheduler log", "a\nb", false);
        EXPECT_EQ(caption, "Info");
        EXPECT_EQ(text, "Scheduler log");
    }
}

TEST(InfoDialog, OpensScrolledToTheEnd) {
    std::string detail;
    for (int i = 0; i < 300; ++i) detail += "line " + std::to_string(i) + "\n";
    // Two different start values, so the final comparison can't pass if the inner callback did not
    // run.
    int value = -1, maximum = -2;
    test::OnModal([&](QWidget* dialog) {
        // The scroll happens right after showing; look once it has.
        test::OnModal([&, dialog](QWidget*) {
            auto* bar = dialog->findChild<QPlainTextEdit*>("mDetail")->verticalScrollBar();
            value = bar->value();
            maximum = bar->maximum();
            QTest::keyClick(dialog, Qt::Key_Escape);
        });
    });
    ShowInfoDlg("Log", detail, true);
    EXPECT_GT(maximum, 0);
    EXPECT_EQ(value, maximum);
}

TEST(InfoDialog, ReportWithAndWithoutDetail) {
    TfrmInfoDlg dialog;
    dialog.Prepare("Short", "", false);
    const std::string rule(60, '-');
    std::string report = dialog.BuildReport();
    // The report's first line is cut off and everything from the first line break on is compared.
    // An empty detail also drops the second rule.
    EXPECT_EQ(report.substr(report.find('\n')), "\n" + rule + "\nShort");
    dialog.Prepare("Short", "l1\nl2", false);
    report = dialog.BuildReport();
    EXPECT_EQ(report.substr(report.find('\n')), "\n" + rule + "\nShort\n\n" + rule + "\n\nl1\nl2");
}

}  // namespace
}  // namespace kx
