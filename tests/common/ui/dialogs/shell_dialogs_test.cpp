/*
 * Checks the texts made from shell error codes and the folder picker's placement and starting
 * folder. The text tests call the functions directly. The picker test registers a handler before
 * each blocking call, and that handler inspects the dialog and closes it so that the call can
 * return.
 */
#include "common/ui/dialogs/shell_dialogs.h"

#include <gtest/gtest.h>

#include <QFileDialog>
#include <QGuiApplication>
#include <QScreen>

#include "support/qt/modal_driver.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

TEST(ShellErrors, Texts) {
    // The leftover text proves that a success code such as 33 clears the output.
    std::string text = "stale";
    EXPECT_TRUE(ShellExecErrorText(33, text));
    EXPECT_EQ(text, "");
    EXPECT_FALSE(ShellExecErrorText(31, text));
    EXPECT_EQ(text.rfind("There is no application associated", 0), 0u);
    EXPECT_FALSE(ShellExecErrorText(2, text));
    EXPECT_EQ(text, "The specified file was not found.");
    EXPECT_FALSE(ShellExecErrorText(14, text));
    EXPECT_EQ(text, "ShellExec Windows error #14");
}

TEST(ShellErrors, DetailListsOnlyWhatWasGiven) {
    EXPECT_EQ(ShellExecDlgDetail(2, "/tmp/a.txt", "", ""), "The specified file was not found.\nSoubor: /tmp/a.txt\n");
    EXPECT_EQ(ShellExecDlgDetail(31, "a", "-x", "print"),
              ShellExecDlgDetail(31, "", "", "") + "Soubor: a\nParametry: -x\nOperace otev5en9: print\n");
}

TEST(FolderPicker, PlacedOnScreenAndMissingFolderNotSelected) {
    test::TempDir dir;
    const QSize screen = QGuiApplication::primaryScreen()->geometry().size();
    QRect placed;
    QString shownDir;
    test::OnModal([&](QWidget* modal) {
        // The inner handler measures the picker captured by the outer one and ignores its own
        // argument.
        test::OnModal([&, modal](QWidget*) {
            placed = modal->frameGeometry();
            shownDir = static_cast<QFileDialog*>(modal)->directory().absolutePath();
            static_cast<QFileDialog*>(modal)->reject();
        });
    });
    std::string folder;
    // The point lies 5 pixels from the lower right corner, so a dialog opened exactly there would
    // run off the screen.
    EXPECT_FALSE(BrowseForFolder("Vyber", (dir / "missing").string(), folder,
                                 QPoint(screen.width() - 5, screen.height() - 5)));
    EXPECT_GE(placed.left(), 0);
    EXPECT_GE(placed.top(), 0);
    EXPECT_LE(placed.right(), screen.width());
    EXPECT_LE(placed.bottom(), screen.height());
    EXPECT_NE(shownDir.toStdString(), (dir / "missing").string());

    test::OnModal([&](QWidget* modal) {
        auto* picker = static_cast<QFileDialog*>(modal);
        shownDir = picker->directory().absolutePath();
        // QFileDialog makes accept protected, so the call goes through QDialog and still reaches
        // the override by virtual dispatch.
        static_cast<QDialog*>(picker)->accept();
    });
    EXPECT_TRUE(BrowseForFolder("Vyber", dir.str(), folder, QPoint(10, 10)));
    EXPECT_EQ(shownDir.toStdString(), dir.str());
    EXPECT_FALSE(folder.empty());
}

}  // namespace
}  // namespace kx
