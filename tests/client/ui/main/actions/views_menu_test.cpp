// The Show menu's entries of a session's universal views, built without the
// main window: their place, order, names, images and clicks.
#include <gtest/gtest.h>

#include <QAction>
#include <QCoreApplication>
#include <QMenu>
#include <QWidget>

#include <string>
#include <vector>

#include "client/core/session/open_databases.h"
#include "client/ui/main/actions/views_menu.h"
#include "common/templates/template_kinds.h"

namespace kx {
namespace {

// Builds session template lists, passes them to TViewsMenu::Rebuild and checks what then stands in
// a real QMenu. Above reads the menu back as strings, so place, order and content are compared in
// one step. An entry's data is the index of its view in TemplateItems, which ties a click back to
// the view. The session must outlive its use by the menu builder, which hands back the same
// pointer from Session. Clicks reach the test through the OnShow callback.
TTemplateItem View(const char* name, TTemplateKind kind, int image) {
    TTemplateItem item;
    item.Header.Name = name;
    item.Header.Kind = kind;
    item.ImageIndex = image;
    return item;
}

struct ViewsMenuTest : ::testing::Test {
    // The order of these members matters: menu is a child of owner, which deletes it, both actions
    // are made by menu, and views is given references to menu and owner.
    QWidget owner;
    QMenu* menu = new QMenu(&owner);
    QAction* first = menu->addAction("first");
    QAction* objects = menu->addAction("objects");
    TViewsMenu views{*menu, owner};
    TKartexOpenDatabase session{nullptr};

    // Above the objects entry, without the menu's own first entry.
    std::vector<std::string> Above() const {
        // A row reads name|text|data|imageIndex, and a separator is "-". The scan ends at objects,
        // so an entry inserted below it would be missing from the result.
        std::vector<std::string> rows;
        for (QAction* a : menu->actions()) {
            if (a == objects) break;
            if (a == first) continue;
            rows.push_back(a->isSeparator() ? "-"
                                            : a->objectName().toStdString() + "|" + a->text().toStdString() + "|" +
                                                  std::to_string(a->data().toInt()) + "|" +
                                                  std::to_string(a->property("imageIndex").toInt()));
        }
        return rows;
    }
};

TEST_F(ViewsMenuTest, QueryViewsStandAboveTheEntryInCaptionOrderWithFreeNames) {
    // A component of the owner already takes the first name of one caption.
    auto* taken = new QObject(&owner);
    taken->setObjectName("miFaktury1");
    // "Jiné" has kind tkNone and gets no entry, yet it still counts in the index: "Zásoby skladu"
    // is the fourth item and carries 3. Image -1 comes out as 56, while 4 is kept. Names are
    // compared without letter case, so the second "zásoby skladu" gets the suffix 2.
    session.TemplateItems = {View("zásoby skladu", tkQuery, 4), View("Faktury", tkQuery, -1),
                             View("Jiné", tkNone, 3), View("Zásoby skladu", tkQuery, -1)};
    views.Rebuild(&session, objects, QIcon());
    EXPECT_EQ(Above(), (std::vector<std::string>{"-", "miFaktury2|Faktury|1|56", "miZ_sobyskladu1|Zásoby skladu|3|56",
                                                 "miz_sobyskladu2|zásoby skladu|0|4"}));
    EXPECT_EQ(views.Session(), &session);
}

TEST_F(ViewsMenuTest, ARebuildReplacesTheEntriesAndNoSessionLeavesNone) {
    session.TemplateItems = {View("Faktury", tkQuery, -1)};
    views.Rebuild(&session, objects, QIcon());
    views.Rebuild(&session, objects, QIcon());
    // One separator and one entry; entries left over from the first Rebuild would raise the count.
    EXPECT_EQ(Above().size(), 2u);
    views.Rebuild(nullptr, objects, QIcon());
    EXPECT_TRUE(Above().empty());
    EXPECT_EQ(views.Session(), nullptr);
    // No event loop runs here, so deletions postponed with deleteLater have to be carried out by
    // hand before the remaining actions are counted.
    QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    EXPECT_EQ(menu->actions().size(), 2);
}

TEST_F(ViewsMenuTest, WithoutTheEntryInTheMenuOnlyTheSessionIsKept) {
    session.TemplateItems = {View("Faktury", tkQuery, -1)};
    // This action is in no menu, so there is no position to insert before.
    QAction elsewhere("elsewhere");
    views.Rebuild(&session, &elsewhere, QIcon());
    EXPECT_TRUE(Above().empty());
    EXPECT_EQ(views.Session(), &session);
}

TEST_F(ViewsMenuTest, AClickNamesTheEntryOfItsView) {
    session.TemplateItems = {View("Jiné", tkNone, 3), View("Faktury", tkQuery, -1)};
    views.Rebuild(&session, objects, QIcon());
    std::vector<int> shown;
    // The expected value is 1, the position of "Faktury" in TemplateItems, although it is the only
    // view shown in the menu.
    views.OnShow = [&](QAction* entry) { shown.push_back(entry->data().toInt()); };
    for (QAction* a : menu->actions())
        if (a->text() == "Faktury") a->trigger();
    EXPECT_EQ(shown, std::vector<int>{1});
}

}  // namespace
}  // namespace kx
