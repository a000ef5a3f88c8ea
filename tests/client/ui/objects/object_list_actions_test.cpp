// The object list's menus and clipboard offscreen, without a server: the
// menus' fixed items, the actions' enabled states without a connection, and
// a copy from the system edit grid that leaves the program's clipboard alone.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>

#include "client/core/options/internal_clipboard.h"
#include "client/ui/objects/objects_window.h"
#include "support/qt/qt_wait.h"

namespace kx {
namespace {

using test::WaitUntil;

TEST(ObjectListActions, OpeningTheMenusTwiceKeepsTheirItems) {
    TfrmObjects4 window;
    for (QMenu* menu : {window.pumList, window.pumEdit, window.pumBookmarks}) {
        emit menu->aboutToShow();
        const qsizetype items = menu->actions().size();
        emit menu->aboutToShow();
        EXPECT_EQ(menu->actions().size(), items) << menu->objectName().toStdString();
    }
    // Without bookmarks the go-to menu shows its placeholder only.
    ASSERT_EQ(window.miGoToBookmark->actions().size(), 1);
    EXPECT_FALSE(window.miGoToBookmark->actions().front()->isEnabled());
    // The print menu opened from its button places the picker there; the list's menu forgets it.
    emit window.pumPrint->aboutToShow();
    EXPECT_EQ(window.PrintOrigin, window.tbPrint);
    emit window.pumList->aboutToShow();
    EXPECT_EQ(window.PrintOrigin, nullptr);
}

TEST(ObjectListActions, WithoutAConnectionOnlyTheActionsWithoutRulesRun) {
    TfrmObjects4 window;
    PVirtualNode node = static_cast<PVirtualNode>(window.Nodes->AddChild(nullptr));
    window.NodeData(node)->Key = {1, 5};
    window.vstTree->SetFocusedNode(node);
    window.vstTree->SetSelected(node, true);
    window.UpdateListActions();
    for (QAction* a : {window.acCut, window.acCopy, window.acPaste, window.acDuplicate, window.acDuplicateN,
                       window.acSetAddCopySource, window.acSetBookmark, window.acSecurity, window.acCopySecurity,
                       window.acNewForm})
        EXPECT_FALSE(a->isEnabled()) << a->objectName().toStdString();
    for (QAction* a : {window.acUndo, window.acReminder, window.acDataToReport, window.acPrint, window.acExport})
        EXPECT_TRUE(a->isEnabled()) << a->objectName().toStdString();
    EXPECT_FALSE(window.acOutlookSync->isVisible());
    EXPECT_EQ(window.acDuplicate->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_D));
    EXPECT_EQ(window.acSetBookmark->shortcut(), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_B));
}

TEST(ObjectClipboard, ACopyFromTheSystemEditGridFillsOnlyTheSystemClipboard) {
    TfrmObjects4 window;
    window.show();
    InternalClipboard().Clear();
    InternalClipboard().SetFilled(nullptr, true);
    InternalClipboard().Add({1, 99}, nullptr, 0, "kept");
    PVirtualNode row = window.vstSysEdit->AddChild(nullptr);
    window.vstSysEdit->SetText(row, 0, "Jméno");
    window.vstSysEdit->SetText(row, 1, "Pátý");
    window.vstSysEdit->SetFocusedNode(row);
    window.vstSysEdit->SetSelected(row, true);
    window.SetDetailIndex(1);  // the system edit page
    window.activateWindow();
    window.vstSysEdit->setFocus();
    ASSERT_TRUE(WaitUntil([&] { return window.vstSysEdit->hasFocus(); }));
    window.CopyToClipboard(false);
    const std::string text = QApplication::clipboard()->text().toStdString();
    EXPECT_EQ(text.rfind("Jméno\tPátý", 0), 0u) << text;
    ASSERT_EQ(InternalClipboard().GetCount(), 1);
    EXPECT_EQ(InternalClipboard().Label(0), "kept");
    EXPECT_TRUE(InternalClipboard().IsCut());
    InternalClipboard().Clear();
}

}  // namespace
}  // namespace kx
