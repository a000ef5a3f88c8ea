// The database list's view styles: the style stored in ProductSrv.ini opens
// the list in that style with its view item ticked (the hidden report's as
// the list), every entry is shown with its icon and alias in a cell of its
// own, a chosen style is written when the manager closes, and in the icon
// styles a click selects the entry for the page's actions, a double click
// edits it and the pop-up menu offers the page's actions.
#include <QAction>
#include <QDialog>
#include <QHeaderView>
#include <QLineEdit>
#include <QListView>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "common/files/ini_file.h"
#include "common/protocol/server_ini.h"
#include "manager/database_list_view.h"
#include "manager_window_fixture.h"
#include "support/qt/modal_driver.h"

namespace kx::test {
namespace {

// Works on the two databases of the program folder, which the views show as firma and kartex4
// although the file has them the other way round.
class ManagerListStyles : public ManagerWindow {
protected:
    void OpenWithStoredStyle(const std::string& style) {
        // The old window goes before the style is stored, and the new one is created after it, so
        // the new window starts from exactly this value. The database page is then brought to the
        // front, since the layout checks and clicks need it visible.
        window.reset();
        IniWriteString(folder.Ini().string(), "Server Manager", "DBListStyle", style);
        window = std::make_unique<mngr::TfrmManager>();
        window->show();
        window->Pages()->setCurrentIndex(2);
    }
    // Looked up on every call, because the tests replace the window and with it the view.
    QListView* Icons() const { return window->DatabaseListView()->Icons(); }
    // The rectangle is in viewport coordinates, the same that the mouse events below are sent in.
    QRect Cell(int row) const { return Icons()->visualRect(Icons()->model()->index(row, 0)); }
    // Both entries laid out inside the view, neither over the other.
    bool EntriesLaidOut() const {
        // An empty rectangle means that the entry has no place yet, so it counts as not laid out.
        const QRect first = Cell(0), second = Cell(1), area = Icons()->viewport()->rect();
        return !first.isEmpty() && !second.isEmpty() && area.contains(first) && area.contains(second) &&
               !first.intersects(second);
    }
    int StoredStyle() const { return ReadServerIniFile(folder.Ini().string()).DBListStyle; }
};

// Two stored values do not open as themselves: 3 opens as the list and 7, which is no known style,
// as large icons. Closing then writes the style that was shown, so a stored 7 is replaced by the
// value of lvsIcon.
TEST_F(ManagerListStyles, TheStoredStyleOpensTheListWithItsItemTicked) {
    struct Case {
        const char* stored;
        int shown;
        const char* item;
        QListView::ViewMode mode;
        QListView::Flow flow;
        int iconSize;
    };
    const Case cases[] = {
        {"0", mngr::lvsIcon, "miLargeIcons", QListView::IconMode, QListView::LeftToRight, 32},
        {"1", mngr::lvsSmallIcon, "miSmallIcons", QListView::ListMode, QListView::LeftToRight, 16},
        {"2", mngr::lvsList, "miList", QListView::ListMode, QListView::TopToBottom, 16},
        {"3", mngr::lvsList, "miList", QListView::ListMode, QListView::TopToBottom, 16},
        {"7", mngr::lvsIcon, "miLargeIcons", QListView::IconMode, QListView::LeftToRight, 32},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.stored);
        OpenWithStoredStyle(c.stored);
        EXPECT_EQ(window->DatabaseListView()->ViewStyle(), c.shown);
        // The three icon styles share one widget and differ in its view mode, flow and icon size.
        EXPECT_EQ(window->DatabaseListView()->currentWidget(), Icons());
        EXPECT_TRUE(window->Action(c.item)->isChecked());
        EXPECT_FALSE(window->Action("miReport")->isVisible());
        EXPECT_EQ(Icons()->viewMode(), c.mode);
        EXPECT_EQ(Icons()->flow(), c.flow);
        EXPECT_EQ(Icons()->iconSize(), QSize(c.iconSize, c.iconSize));
        ASSERT_EQ(Icons()->model()->rowCount(), 2);
        for (int row = 0; row < 2; ++row) {
            const QModelIndex index = Icons()->model()->index(row, 0);
            EXPECT_EQ(index.data().toString().toStdString(), row == 0 ? "firma" : "kartex4");
            EXPECT_FALSE(index.data(Qt::DecorationRole).value<QIcon>().isNull());
        }
        // Qt may lay the items out later, from the event loop, so the positions are waited for and
        // not read at once.
        EXPECT_TRUE(QTest::qWaitFor([&] { return EntriesLaidOut(); }, 2000))
            << Cell(0).x() << "," << Cell(0).y() << " " << Cell(1).x() << "," << Cell(1).y();
        window->close();
        EXPECT_EQ(StoredStyle(), c.shown);
    }
}

TEST_F(ManagerListStyles, AChosenStyleIsShownTickedAndWrittenOnClosing) {
    window->Action("miSmallIcons")->trigger();
    EXPECT_EQ(window->DatabaseListView()->ViewStyle(), mngr::lvsSmallIcon);
    EXPECT_TRUE(window->Action("miSmallIcons")->isChecked());
    EXPECT_FALSE(window->Action("miLargeIcons")->isChecked());
    // The hidden report item shows the list.
    window->Action("miReport")->trigger();
    EXPECT_EQ(window->DatabaseListView()->ViewStyle(), mngr::lvsList);
    EXPECT_TRUE(window->Action("miList")->isChecked());
    // Leaves the list style again, so the value checked after closing comes from this last choice.
    window->Action("miSmallIcons")->trigger();
    window->close();
    EXPECT_EQ(StoredStyle(), mngr::lvsSmallIcon);
    // A second manager shows that the style is read back from the file and not merely remembered
    // by the first window.
    window = std::make_unique<mngr::TfrmManager>();
    EXPECT_EQ(window->DatabaseListView()->ViewStyle(), mngr::lvsSmallIcon);
    EXPECT_TRUE(window->Action("miSmallIcons")->isChecked());
}

TEST_F(ManagerListStyles, TheIconsSelectEditAndOfferThePagesActions) {
    OpenWithStoredStyle("0");
    ASSERT_TRUE(QTest::qWaitFor([&] { return EntriesLaidOut(); }, 2000));
    // Item views receive their mouse events on the viewport, so the click goes there and not to
    // the view itself.
    QTest::mouseClick(Icons()->viewport(), Qt::LeftButton, {}, Cell(1).center());
    QTreeWidget* report = window->DatabaseList();
    // The click on an icon has to reach the report tree as well, even while that is not the widget
    // shown: the same row becomes its selected and current item, and the page's actions become
    // enabled.
    EXPECT_TRUE(report->topLevelItem(1)->isSelected());
    EXPECT_FALSE(report->topLevelItem(0)->isSelected());
    EXPECT_EQ(report->currentItem(), report->topLevelItem(1));
    EXPECT_TRUE(window->Action("acEdit")->isEnabled());
    EXPECT_TRUE(window->Action("acBackup")->isEnabled());

    std::string alias;
    OnModal([&](QWidget* entry) {
        if (auto* edit = entry->findChild<QLineEdit*>("edAlias")) alias = edit->text().toStdString();
        // Rejected, so the double click only proves which entry is opened and changes nothing.
        static_cast<QDialog*>(entry)->reject();
    });
    QTest::mouseDClick(Icons()->viewport(), Qt::LeftButton, {}, Cell(1).center());
    EXPECT_EQ(alias, "kartex4");  // the second icon by alias, the first entry of the file

    // With this policy Qt builds the pop-up menu from the widget's own actions, so equal action
    // lists mean the same menu as in the report.
    EXPECT_EQ(Icons()->contextMenuPolicy(), Qt::ActionsContextMenu);
    EXPECT_EQ(Icons()->actions(), report->actions());
    EXPECT_TRUE(Icons()->actions().contains(window->Action("acAdd")));
}

TEST_F(ManagerListStyles, TheReportKeepsTheColumns) {
    // The report is reached only by setting the style directly; the stored value 3 and the hidden
    // menu item both lead to the list instead.
    window->DatabaseListView()->SetViewStyle(mngr::lvsReport);
    QTreeWidget* report = window->DatabaseList();
    EXPECT_EQ(window->DatabaseListView()->currentWidget(), report);
    EXPECT_FALSE(report->isHeaderHidden());
    std::string header;
    for (int column = 0; column < report->columnCount(); ++column)
        header += report->headerItem()->text(column).toStdString() + "|";
    // The order of the columns matters beyond the header, as cells are read by number: column 2 is
    // the platform, checked below for kartex4.
    EXPECT_EQ(header, "Alias|Database|Platform|Description|User|Role|");
    EXPECT_EQ(report->topLevelItem(1)->text(2).toStdString(), "Firebird");
}

}  // namespace
}  // namespace kx::test
