// Assistive tools see the tabs of a tab control: one page tab per shown tab,
// named by its caption, placed where it is painted, selected by its press.
#include <gtest/gtest.h>

#include <QAccessible>
#include <QAccessibleActionInterface>

#include "pw_tab_fixture.h"

namespace kx {
namespace {

TEST(PwTabAccessible, TabsArePageTabsNamedPlacedAndPressable) {
    auto control = test::MakeTabControl({"Objekty", "Třídy", "Skrytá", "Koš"});
    control->Tabs().Item(2).SetVisible(false);
    control->show();
    control->EnsureLayout();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(control.get());
    ASSERT_NE(list, nullptr);
    EXPECT_EQ(list->role(), QAccessible::PageTabList);

    std::vector<std::string> names;
    for (int i = 0; i < list->childCount(); ++i) {
        QAccessibleInterface* c = list->child(i);
        ASSERT_NE(c, nullptr);
        if (c->role() != QAccessible::PageTab) continue;
        names.push_back(c->text(QAccessible::Name).toStdString());
        EXPECT_EQ(list->indexOfChild(c), i);
        EXPECT_EQ(c->parent(), list);
    }
    EXPECT_EQ(names, (std::vector<std::string>{"Objekty", "Třídy", "Koš"}));

    // The third shown tab is the control's fourth: its place is where the control paints it.
    QAccessibleInterface* kos = list->child(2);
    const QRect painted = control->TabClientRect(3).ToQRect();
    EXPECT_EQ(kos->rect(), QRect(control->mapToGlobal(painted.topLeft()), painted.size()));
    EXPECT_EQ(list->childAt(kos->rect().center().x(), kos->rect().center().y()), kos);

    EXPECT_FALSE(kos->state().selected);
    auto* action = kos->actionInterface();
    ASSERT_NE(action, nullptr);
    action->doAction(QAccessibleActionInterface::pressAction());
    EXPECT_EQ(control->TabIndex(), 3);
    EXPECT_TRUE(kos->state().selected);
}

TEST(PwTabAccessible, ATabThatIsGoneIsNoLongerValid) {
    auto control = test::MakeTabControl({"A", "B"});
    control->show();
    QAccessibleInterface* list = QAccessible::queryAccessibleInterface(control.get());
    QAccessibleInterface* b = list->child(1);
    ASSERT_TRUE(b && b->isValid());
    control->Tabs().Delete(1);
    EXPECT_FALSE(b->isValid());
    EXPECT_EQ(b->text(QAccessible::Name), QString());
}

}  // namespace
}  // namespace kx
