/*
 * Exercises a panel that turns added actions into buttons and entries of a shared menu. The
 * fixture answers the panel's question for each action's caption, category, visibility and order
 * from a map, and records the clicks that come back. An action's properties must be in the map
 * before it is added, since the panel builds its button and menu item from them at that point. The
 * tests then read the resulting buttons, menus and positions, with a button 150 wide and a gap of
 * 3 as the base of the numbers.
 */
#include "client/ui/framework/action_panel.h"

#include <gtest/gtest.h>

#include <QAction>
#include <QMenu>
#include <QToolButton>

#include <map>

namespace kx {
namespace {

// The defaults describe the plain case: no category, shown both as a button and in the menu, order
// 0.
struct TProps {
    std::string category;
    int visible = avButtonAndMenu;
    int order = 0;
};

class ActionPanelTest : public ::testing::Test {
protected:
    // The callbacks and the menu are set before any action is added, because adding one already
    // asks for its properties and puts its item into the menu.
    void SetUp() override {
        panel.SetMenu(&menu);
        panel.OnGetActionProperties = [this](QAction* action, std::string& caption, std::string& hint,
                                             std::string& category, int& visible, int& order) {
            const TProps& p = props[action];
            caption = action->text().toStdString();
            hint = "Hint " + caption;
            category = p.category;
            visible = p.visible;
            order = p.order;
        };
        panel.OnActionClick = [this](TActionPanel&, QAction* action) { clicked.push_back(action); };
        // One row of buttons, wide enough for two (150 + 3 + 150 = 303) but not for three (456).
        panel.resize(400, 30);
    }

    QAction* Add(const char* caption, TProps p = {}, bool asCheck = false) {
        auto* action = new QAction(caption, &owner);
        // Must come before AddAction. Otherwise the lookup in the callback would create an empty
        // entry and the action would get default properties.
        props[action] = p;
        panel.AddAction(action, asCheck);
        return action;
    }
    // Separators are written as "-", so that one list comparison covers both the items and the
    // place of the separator.
    static QStringList Texts(const QMenu* menu) {
        QStringList texts;
        for (QAction* item : menu->actions()) texts << (item->isSeparator() ? "-" : item->text());
        return texts;
    }
    static QMenu* Sub(const QMenu* menu, const QString& caption) {
        for (QAction* item : menu->actions())
            if (item->menu() && item->text() == caption) return item->menu();
        return nullptr;
    }

    // Declared first, so destroyed last: the actions it owns outlive the panel and the menu that
    // refer to them.
    QObject owner;
    QMenu menu;
    TActionPanel panel;
    std::map<QAction*, TProps> props;
    std::vector<QAction*> clicked;
};

// A backslash in the category starts a submenu. The part before it, Reports, names the button, so
// both actions end up under one button, with "Měsíční" one level deeper in Monthly.
TEST_F(ActionPanelTest, ReportsAndReportsMonthlyShareOneGroupButton) {
    Add("Měsíční", {"Reports\\Monthly"});
    QAction* daily = Add("Denní", {"Reports"});

    ASSERT_EQ(panel.Buttons().size(), 1u);
    const TActionObject* group = panel.Buttons()[0];
    EXPECT_TRUE(group->IsCategory);
    EXPECT_EQ(group->Caption, "Reports");
    QMenu* groupMenu = group->Button->menu();
    ASSERT_NE(groupMenu, nullptr);
    EXPECT_EQ(Texts(groupMenu), (QStringList{"Monthly", "Denní"}));
    QMenu* monthly = Sub(groupMenu, "Monthly");
    ASSERT_NE(monthly, nullptr);
    EXPECT_EQ(Texts(monthly), QStringList{"Měsíční"});
    // Two actions were added; the group itself is the third entry.
    EXPECT_EQ(panel.Actions().size(), 3u);

    // Index 1 is "Denní", after the Monthly submenu. Triggering the menu item reports the original
    // action, not the group.
    groupMenu->actions()[1]->trigger();
    EXPECT_EQ(clicked, std::vector<QAction*>{daily});
}

// A value outside the known ones, such as 7, counts as hidden. A hidden action is still
// registered, so Actions() holds one entry in each case.
TEST_F(ActionPanelTest, VisibilityChoosesButtonMenuOrNothing) {
    struct Case {
        int visible;
        bool button;
        bool menuItem;
    };
    for (const Case c : {Case{avButtonAndMenu, true, true}, Case{avMenuOnly, false, true}, Case{avHidden, false, false},
                         Case{7, false, false}}) {
        SCOPED_TRACE(c.visible);
        // The cases share the fixture's panel and menu, so the previous case's entries are removed
        // first.
        panel.ClearActions();
        QAction* action = Add("Nová", {"", c.visible});
        ASSERT_EQ(panel.Actions().size(), 1u);
        EXPECT_EQ(panel.Buttons().size(), c.button ? 1u : 0u);
        EXPECT_EQ(menu.actions().size(), c.menuItem ? 1 : 0);
        panel.AddAction(action);
        EXPECT_EQ(panel.Actions().size(), 1u) << "an action is added once";
    }
}

// A disabled separator marks the place where the panel puts its items, in the order they were
// added and with a category as a submenu. Clearing removes only what the panel added and leaves
// the owner's items and the separator.
TEST_F(ActionPanelTest, MenuItemsGoBeforeTheFirstDisabledSeparator) {
    menu.addAction("Nahoře");
    QAction* separator = menu.addSeparator();
    separator->setEnabled(false);
    menu.addAction("Vlastní");
    Add("Tisk", {"Reports"});
    Add("Nová");

    EXPECT_EQ(Texts(&menu), (QStringList{"Nahoře", "Reports", "Nová", "-", "Vlastní"}));
    EXPECT_EQ(Texts(Sub(&menu, "Reports")), QStringList{"Tisk"});

    panel.ClearActions();
    EXPECT_EQ(Texts(&menu), (QStringList{"Nahoře", "-", "Vlastní"}));
    EXPECT_TRUE(panel.Buttons().empty());
}

TEST_F(ActionPanelTest, ScrollButtonsShowOnlyWhenTheButtonsDoNotFit) {
    Add("Jedna");
    Add("Dvě");
    // isHidden is asked rather than isVisible, because the panel itself is not shown and isVisible
    // would be false for its children either way.
    EXPECT_TRUE(panel.ScrollLeftButton()->isHidden());
    EXPECT_TRUE(panel.ScrollRightButton()->isHidden());
    EXPECT_EQ(panel.ContentWidth(), 150 + 3 + 150);

    // The third button brings the content to 456, over the panel's 400, so the scroll buttons
    // appear. At offset 0 only the right one has somewhere to go.
    Add("Tři");
    EXPECT_FALSE(panel.ScrollRightButton()->isHidden());
    EXPECT_TRUE(panel.ScrollRightButton()->isEnabled());
    EXPECT_FALSE(panel.ScrollLeftButton()->isEnabled());

    panel.ScrollRight();
    // One step moves by a whole column, 150 + 3. The two columns left take 303 and fit, so the
    // right button is disabled.
    EXPECT_EQ(panel.ScrollOffset(), 153);
    EXPECT_TRUE(panel.ScrollLeftButton()->isEnabled());
    EXPECT_TRUE(panel.Buttons()[0]->Button->isHidden()) << "scrolled off to the left";
    EXPECT_FALSE(panel.ScrollRightButton()->isEnabled());

    panel.ScrollLeft();
    EXPECT_EQ(panel.ScrollOffset(), 0);
}

// Rows are 26 apart. In a height of 60 the rows at 0 and 26 fit, a third at 52 would not, so C
// opens the next column at 150 + 3 = 153.
TEST_F(ActionPanelTest, ButtonsStackInColumnsThatFitTheHeight) {
    panel.resize(400, 60);
    for (const char* caption : {"A", "B", "C"}) Add(caption);
    const auto& buttons = panel.Buttons();
    EXPECT_EQ(buttons[0]->Button->pos(), QPoint(0, 0));
    EXPECT_EQ(buttons[1]->Button->pos(), QPoint(0, 26));
    EXPECT_EQ(buttons[2]->Button->pos(), QPoint(153, 0));
}

// A caption longer than the button width widens its button and the others
// of its column; the next column starts after them.
TEST_F(ActionPanelTest, EveryCaptionFitsItsButton) {
    panel.resize(600, 60);
    for (const char* caption : {"Export dat", "Synchronizovat s Outlookem s dlouhým názvem", "Import dat"}) Add(caption);
    const auto& buttons = panel.Buttons();
    QToolButton* wide = buttons[1]->Button;
    // Measured in the button's own font, since the width depends on the machine's fonts. The check
    // against 150 makes sure the caption really is too long for a standard button.
    const int needed = wide->fontMetrics().horizontalAdvance(wide->text());
    EXPECT_GT(needed, 150);
    EXPECT_GE(wide->width(), wide->sizeHint().width());
    EXPECT_GT(wide->width(), needed);
    EXPECT_EQ(buttons[0]->Button->width(), wide->width());
    EXPECT_EQ(buttons[2]->Button->width(), 150);
    EXPECT_EQ(buttons[2]->Button->pos(), QPoint(wide->width() + 3, 0));
    EXPECT_EQ(panel.ContentWidth(), wide->width() + 3 + 150);
    // A panel too narrow for the caption keeps its buttons within what it shows.
    panel.resize(220, 60);
    // The panel's width caps the widened column, but the column does not shrink below the standard
    // 150, and both its buttons keep the same width.
    EXPECT_LE(wide->width(), panel.InnerPanel()->width());
    EXPECT_GE(wide->width(), 150);
    EXPECT_EQ(buttons[0]->Button->width(), wide->width());
}

TEST_F(ActionPanelTest, ACheckButtonFollowsItsActionAndClicksReportTheAction) {
    QAction* action = Add("Šablony", {}, true);
    // The action becomes checkable only after it was added; the button is checkable already
    // because it was added as a check button.
    action->setCheckable(true);
    QToolButton* button = panel.Buttons()[0]->Button;
    EXPECT_TRUE(button->isCheckable());

    action->setChecked(true);
    EXPECT_TRUE(button->isChecked());
    action->setEnabled(false);
    EXPECT_FALSE(button->isEnabled());
    action->setEnabled(true);

    // A click would toggle a checkable button by itself. The click handler here leaves the action
    // checked, so the button has to come back to checked.
    button->click();
    EXPECT_EQ(clicked, std::vector<QAction*>{action});
    EXPECT_TRUE(button->isChecked()) << "the button shows the action's state, not its own";
}

TEST_F(ActionPanelTest, SortingUsesTheOwnersComparison) {
    Add("B", {"", avButtonAndMenu, 2});
    Add("A", {"", avButtonAndMenu, 3});
    Add("C", {"", avButtonAndMenu, 1});
    // The comparison reports through its last parameter: negative puts the first action earlier.
    // With orders 2, 3 and 1 for B, A and C, the result is C, B, A.
    panel.OnCompare = [](int o1, int o2, const std::string&, const std::string&, int& result) { result = o1 - o2; };

    panel.SortActions();

    std::vector<std::string> order;
    for (const TActionObject* entry : panel.Buttons()) order.push_back(entry->Caption);
    EXPECT_EQ(order, (std::vector<std::string>{"C", "B", "A"}));
    // Sorting also lays the buttons out again, so the new first one moves to the corner.
    EXPECT_EQ(panel.Buttons()[0]->Button->pos(), QPoint(0, 0));
}

// The menu hangs on one button at a time. By default it is the right scroll button; with its own
// button in use the menu moves there and the scroll button loses it.
TEST_F(ActionPanelTest, TheMenuOpensFromTheRightButtonOrItsOwnButton) {
    EXPECT_EQ(panel.ScrollRightButton()->menu(), &menu);
    EXPECT_TRUE(panel.MenuButton()->isHidden());

    panel.SetMenuButtonUse(true);
    EXPECT_EQ(panel.ScrollRightButton()->menu(), nullptr);
    EXPECT_EQ(panel.MenuButton()->menu(), &menu);
    EXPECT_FALSE(panel.MenuButton()->isHidden());
}

}  // namespace
}  // namespace kx
