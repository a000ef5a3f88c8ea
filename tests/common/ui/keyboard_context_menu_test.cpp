#include "common/ui/keyboard_context_menu.h"

#include <gtest/gtest.h>

#include <QApplication>
#include <QListWidget>
#include <QTest>

namespace kx {
namespace {

// Shift+F10 opens the context menu of a list at its current row, as the
// Menu key does; other keys and a list without a menu keep their own work.
TEST(KeyboardContextMenu, ShiftF10AsksTheFocusedControlForItsMenuAtItsCurrentRow) {
    InstallKeyboardContextMenu(*qApp);
    InstallKeyboardContextMenu(*qApp);  // once is enough; a second call adds no second menu
    struct Case {
        Qt::ContextMenuPolicy policy;
        Qt::KeyboardModifiers modifiers;
        int menus;
    };
    const Case cases[] = {
        {Qt::CustomContextMenu, Qt::ShiftModifier, 1},
        {Qt::CustomContextMenu, Qt::ShiftModifier | Qt::ControlModifier, 0},
        {Qt::CustomContextMenu, Qt::NoModifier, 0},
        {Qt::NoContextMenu, Qt::ShiftModifier, 0},
    };
    for (const Case& c : cases) {
        QListWidget list;
        list.addItems({"a", "b", "c", "d"});
        list.setContextMenuPolicy(c.policy);
        list.resize(200, 200);
        list.show();
        list.setCurrentRow(2);
        list.setFocus();
        std::vector<QPoint> asked;
        QObject::connect(&list, &QWidget::customContextMenuRequested, [&](const QPoint& p) { asked.push_back(p); });
        QTest::keyClick(&list, Qt::Key_F10, c.modifiers);
        ASSERT_EQ(static_cast<int>(asked.size()), c.menus) << c.policy << " " << c.modifiers.toInt();
        if (c.menus) EXPECT_TRUE(list.visualItemRect(list.item(2)).contains(asked[0])) << asked[0].x() << "," << asked[0].y();
    }
}

}  // namespace
}  // namespace kx
