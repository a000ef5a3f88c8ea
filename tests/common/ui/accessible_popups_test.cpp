#include "common/ui/accessible_popups.h"

#include <gtest/gtest.h>

#include <QAccessible>
#include <QApplication>
#include <QMenu>
#include <QPushButton>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include "support/qt/qt_wait.h"

namespace kx {
namespace {

// The popup menu among the application's accessible children, or null.
QAccessibleInterface* ShownMenuOfApplication(const QMenu& menu) {
    QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
    for (int i = 0; app && i < app->childCount(); ++i)
        if (QAccessibleInterface* c = app->child(i); c && c->object() == &menu) return c;
    return nullptr;
}

// A context menu (no parent) and a button's menu pop up: the application
// lists each while it shows, as a popup menu whose items carry their names,
// roles and the action that runs them; once closed it is gone again.
TEST(AccessiblePopups, AShownPopupMenuIsAChildOfTheApplicationWithItsItems) {
    InstallAccessiblePopups();
    InstallAccessiblePopups();  // once is enough
    QPushButton owner("Položka");
    owner.show();
    QMenu ownMenu(&owner);
    QMenu context;
    for (QMenu* menu : {&ownMenu, &context}) {
        QAction* first = menu->addAction("&Nová třída");
        menu->addSeparator();
        QMenu* sub = menu->addMenu("Další");
        sub->addAction("Smazat");
        bool triggered = false;
        QObject::connect(first, &QAction::triggered, [&] { triggered = true; });
        EXPECT_EQ(ShownMenuOfApplication(*menu), nullptr);
        menu->popup(QPoint(40, 40));
        ASSERT_TRUE(test::WaitUntil([&] { return menu->isVisible(); }));
        QAccessibleInterface* shown = ShownMenuOfApplication(*menu);
        ASSERT_NE(shown, nullptr);
        EXPECT_EQ(shown->role(), QAccessible::PopupMenu);
        QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
        EXPECT_EQ(app->child(app->indexOfChild(shown)), shown);
        ASSERT_EQ(shown->childCount(), 3);
        QAccessibleInterface* item = shown->child(0);
        EXPECT_EQ(item->role(), QAccessible::MenuItem);
        EXPECT_EQ(item->text(QAccessible::Name).toStdString(), "Nová třída");
        EXPECT_EQ(shown->child(1)->role(), QAccessible::Separator);
        EXPECT_EQ(shown->child(2)->text(QAccessible::Name).toStdString(), "Další");
        ASSERT_NE(item->actionInterface(), nullptr);
        item->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        EXPECT_TRUE(test::WaitUntil([&] { return triggered; }));
        menu->close();
        EXPECT_TRUE(test::WaitUntil([&] { return ShownMenuOfApplication(*menu) == nullptr; }));
    }
}

// The shown popup menu listed by the application, or null.
QAccessibleInterface* ShownPopupOfApplication() {
    QAccessibleInterface* app = QAccessible::queryAccessibleInterface(qApp);
    for (int i = 0; app && i < app->childCount(); ++i)
        if (QAccessibleInterface* c = app->child(i); c && c->role() == QAccessible::PopupMenu) return c;
    return nullptr;
}

// The names of a menu's items.
QStringList ItemNames(QAccessibleInterface& menu) {
    QStringList names;
    for (int i = 0; i < menu.childCount(); ++i) names.append(menu.child(i)->text(QAccessible::Name));
    return names;
}

// Menus that Qt makes and pops up itself: a tool button's and the "»" menu
// of a tool bar too narrow for its actions (outside a main window).
TEST(AccessiblePopups, MenusOfToolButtonsAndToolBarsAreListedWithTheirItems) {
    InstallAccessiblePopups();
    QToolBar bar;
    for (const char* name : {"Nový", "Otevřít", "Uložit", "Tisk", "Exportovat"}) bar.addAction(name);
    bar.resize(90, 40);
    bar.show();
    QToolButton button;
    QMenu own(&button);
    own.addAction("Přidat třídu kontaktů");
    button.setMenu(&own);
    button.setPopupMode(QToolButton::InstantPopup);
    button.show();
    struct {
        const char* what;
        QAbstractButton* opener;
        const char* item;
    } cases[] = {{"tool button", &button, "Přidat třídu kontaktů"},
                 {"tool bar", bar.findChild<QToolButton*>("qt_toolbar_ext_button"), "Exportovat"}};
    for (const auto& c : cases) {
        ASSERT_NE(c.opener, nullptr) << c.what;
        ASSERT_TRUE(test::WaitUntil([&] { return c.opener->isVisible(); })) << c.what;
        // Such a menu runs a loop of its own until it closes: it is read and closed from within.
        QStringList seen;
        QTimer probe;
        QObject::connect(&probe, &QTimer::timeout, [&] {
            if (QAccessibleInterface* menu = ShownPopupOfApplication()) {
                seen = ItemNames(*menu);
                qobject_cast<QMenu*>(menu->object())->close();
            }
        });
        probe.start(10);
        QTest::mouseClick(c.opener, Qt::LeftButton);
        ASSERT_TRUE(test::WaitUntil([&] { return !seen.isEmpty(); })) << c.what;
        probe.stop();
        EXPECT_TRUE(seen.contains(c.item)) << c.what << ": " << seen.join(",").toStdString();
        EXPECT_TRUE(test::WaitUntil([&] { return ShownPopupOfApplication() == nullptr; })) << c.what;
    }
}

}  // namespace
}  // namespace kx
