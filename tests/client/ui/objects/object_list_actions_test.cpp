// The object list's menus and clipboard offscreen, without a server: the
// menus' fixed items, the actions' enabled states without a connection, and
// a copy from the system edit grid that leaves the program's clipboard alone.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QMenu>
#include <QToolButton>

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

TEST(ObjectListActions, TheMenusHoldTheObjectActionsOnceInTheirPlaces) {
    TfrmObjects4 window;
    const QList<QAction*> list = window.pumList->actions();
    const auto at = [&](QAction* a) { return list.indexOf(a); };
    EXPECT_EQ(at(window.acNew), 0);
    EXPECT_EQ(at(window.acNewAtLevel), 1);
    EXPECT_EQ(at(window.acNewAfter), 2);
    EXPECT_EQ(at(window.miAddCopy->menuAction()), 3);
    EXPECT_LT(at(window.miDuplicate->menuAction()), at(window.miEdit));
    EXPECT_EQ(at(window.acDelete), at(window.miEdit) + 1);
    EXPECT_EQ(at(window.acUndo), at(window.acDelete) + 1);
    EXPECT_EQ(at(window.acSetBookmark), at(window.miGoToBookmark->menuAction()) + 1);
    // The edit action carries the edit button's menu: the list runs it through an item of its own.
    EXPECT_EQ(at(window.acEdit), -1);
    window.acEdit->setEnabled(false);
    EXPECT_FALSE(window.miEdit->isEnabled());
    window.acEdit->setEnabled(true);
    EXPECT_TRUE(window.miEdit->isEnabled());
    int edits = 0;
    QObject::connect(window.acEdit, &QAction::triggered, [&] { ++edits; });
    window.miEdit->trigger();
    EXPECT_EQ(edits, 1);
    EXPECT_EQ(window.miEdit->text(), window.acEdit->text());
    const QList<QAction*> navigation = window.miNavigation->actions();
    EXPECT_EQ(navigation.indexOf(window.acHistForw), navigation.indexOf(window.miHistBack) + 1);

    // The edit menu: the duplication, then the form choice, the user forms and their renewal.
    const QList<QAction*> edit = window.pumEdit->actions();
    ASSERT_GE(edit.size(), 5);
    EXPECT_EQ(edit[0], window.acDuplicateN);
    EXPECT_TRUE(edit[1]->isSeparator());
    EXPECT_EQ(edit[2], window.miUserFormSel);
    EXPECT_EQ(edit.indexOf(window.acRefreshFormList), edit.indexOf(window.NUFS) + 1);

    // The bookmark button's menu: adding and removing before the bookmarks.
    const QList<QAction*> bookmarks = window.pumBookmarks->actions();
    ASSERT_GE(bookmarks.size(), 3);
    EXPECT_EQ(bookmarks[0], window.acSetBookmark);
    EXPECT_EQ(bookmarks[1], window.acRemoveBookmark);
    EXPECT_EQ(bookmarks[2], window.pumBookmarksSep);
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
