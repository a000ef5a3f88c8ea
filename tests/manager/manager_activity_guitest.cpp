// The activity page over real log files: the scheduler, full-text and update
// logs in their views (database lines named as such, type names following
// the language), the server log's type
// filter, the journal's period, user, type and subtype filters, the detail
// box that follows the selection, and a journal line that is none ending
// the journal pass.
#include <QAction>
#include <QComboBox>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <utime.h>

#include "common/files/folders.h"
#include "common/text/date_format.h"
#include "common/text/date_time.h"
#include "common/text/format_settings.h"
#include "manager_window_fixture.h"
#include "support/temp_dir.h"

namespace kx::test {
namespace {

namespace fs = std::filesystem;

// Writes log and journal files under the common data folder, opens the activity page and compares
// the rows its tree views show. Each test writes its files before ShowPage, and then triggers the
// menu items by object name, as a user would choose them. Shown reads one column of the visible
// rows, which is how the filters are observed; the tree's own item count covers hidden rows too.
// Stamp and ThisMonth place journal lines in the current period.
class ManagerActivity : public ManagerWindow {
protected:
    fs::path Logs() const { return fs::path(GetUserDataFolder(TSpecialFolder::CommonAppData)) / "Logs"; }
    // The month folder has no leading zero: March is "3", not "03".
    fs::path ThisMonth() const {
        const DateTimeParts now = DecodeDateTime(Now());
        return Logs() / "Journal" / std::to_string(now.year) / std::to_string(now.month);
    }
    // In this pattern mm is the month, so the minutes are nn.
    static std::string Stamp() { return FormatDateTime("yyyy-mm-dd hh:nn:ss", Now(), FormatSettings{}); }
    QTreeWidget* View(const char* name) const { return window->findChild<QTreeWidget*>(name); }
    QAction* Item(const char* name) const { return window->findChild<QAction*>(name); }
    void ShowPage() { window->Pages()->setCurrentIndex(3); }
    // The texts of one column of the rows not filtered out.
    static std::vector<std::string> Shown(QTreeWidget* view, int column) {
        std::vector<std::string> texts;
        for (int i = 0; i < view->topLevelItemCount(); ++i)
            if (!view->topLevelItem(i)->isHidden()) texts.push_back(view->topLevelItem(i)->text(column).toStdString());
        return texts;
    }
    using Texts = std::vector<std::string>;
};

TEST_F(ManagerActivity, TheSchedulerFullTextAndUpdateLogsHaveTheirViews) {
    WriteFile(Logs() / "KxSched_1.log", "2011-03-04 10:00:00;0;Scheduler started\r\n"
                                        "2011-03-04 10:00:05;2;... firma: task failed\r\n");
    WriteFile(Logs() / "KxSched_2.log", "2011-03-05 08:00:00;1;second file\r\n");
    // A file in a subfolder must not be picked up.
    WriteFile(Logs() / "old" / "KxSched_3.log", "2011-03-06 08:00:00;1;not in this folder\r\n");
    WriteFile(Logs() / "KxTxt_1.log", "2011-03-04 11:00:00;0;... kartex4: 12 documents\r\n");
    WriteFile(Logs() / "KxUpdates_1.log", "2011-03-04 12:00:00;1;Update found; 4.0.13.0\r\n");
    ShowPage();
    QTreeWidget* sched = View("vstSched");
    // The newest line comes first: the second file stands before the first, and the first file's
    // lines are reversed.
    EXPECT_EQ(Shown(sched, 2), (Texts{"second file", "... firma: task failed", "Scheduler started"}));
    // The middle line has type 2 but starts with "... ", so it is named as a database line and not
    // by its type.
    EXPECT_EQ(Shown(sched, 0), (Texts{"Warning", "Database", "Information"}));
    // Each row shows its type's picture.
    EXPECT_FALSE(sched->topLevelItem(0)->icon(0).isNull());
    EXPECT_EQ(Shown(View("vstTxt"), 0), Texts{"Database"});
    EXPECT_EQ(Shown(View("vstWWW"), 2), Texts{"Update found; 4.0.13.0"});
    // No server log was written, so its view stays empty.
    EXPECT_EQ(View("vstSrv")->topLevelItemCount(), 0);

    // The detail box follows the selection.
    sched->setCurrentItem(sched->topLevelItem(1));
    auto* detail = window->findChild<QPlainTextEdit*>("reSchedLog");
    // The box may follow the selection with a delay, so the test waits up to two seconds instead
    // of reading it at once.
    EXPECT_TRUE(QTest::qWaitFor([&] { return detail->toPlainText() == "... firma: task failed"; }, 2000))
        << detail->toPlainText().toStdString();

    // The type names follow a change of the language.
    auto* languages = window->findChild<QComboBox*>("cbLanguage");
    const int czech = LanguageManager().IndexOfLanguage("CZ");  // the box lists the languages in their order
    ASSERT_GE(czech, 0);
    languages->setCurrentIndex(czech);
    // Setting the index does not emit activated, which stands for the user's choice here.
    emit languages->activated(czech);
    EXPECT_EQ(Shown(sched, 0), (Texts{"Upozornění", "Databáze", "Informace"}));
}

TEST_F(ManagerActivity, TheServerLogIsFilteredByType) {
    WriteFile(Logs() / "KxSrv4.log", "2011-03-04 10:20:30;0;started\r\n2011-03-04 10:20:31;2;failed\r\n"
                                     "2011-03-04 10:20:32;2;failed again\r\n2011-03-04 10:20:33;1;slow\r\n");
    ShowPage();
    QTreeWidget* server = View("vstSrv");
    // The top row is the last line of the file, "slow".
    server->setCurrentItem(server->topLevelItem(0));
    auto* detail = window->findChild<QPlainTextEdit*>("reSrvLog");
    ASSERT_TRUE(QTest::qWaitFor([&] { return detail->toPlainText() == "slow"; }, 2000));
    Item("miSrvType2")->trigger();
    EXPECT_EQ(Shown(server, 2), (Texts{"failed again", "failed"}));
    // The filter hides the selected row of type 1, and the detail box must not go on showing its
    // text.
    EXPECT_TRUE(detail->toPlainText().isEmpty());
    EXPECT_TRUE(Item("miSrvType2")->isChecked());
    Item("miSrvAll")->trigger();
    EXPECT_EQ(Shown(server, 2).size(), 4u);
}

TEST_F(ManagerActivity, TheJournalIsFilteredByPeriodUserTypeAndSubtype) {
    // All current lines share one stamp, so they fall into the same period.
    const std::string now = Stamp();
    WriteFile(ThisMonth() / "Bob_1.log", now + ";3;1;logged in\r\n" + now + ";4;4;edited\r\n");
    WriteFile(ThisMonth() / "alice_2.log", now + ";0;0;getObject\r\n" + now + ";4;5;deleted\r\n");
    // Last year's file counts only for the whole period.
    WriteFile(Logs() / "Journal" / "2011" / "3" / "carl_1.log", "2011-03-04 10:00:00;2;0;old error\r\n");
    const fs::path stale = ThisMonth() / "dave_1.log";
    WriteFile(stale, "2011-03-04 10:00:00;2;0;written long ago\r\n");
    // Sets the file's modification time back to 2001. It lies in this month's folder, yet its old
    // line must not appear in the current period.
    utimbuf times{1000000000, 1000000000};
    ASSERT_EQ(::utime(stale.c_str(), &times), 0);

    ShowPage();
    QTreeWidget* journal = View("vstActions");
    EXPECT_TRUE(Item("miPeriod0")->isChecked());
    // Two lines each from Bob and alice; the files of carl and dave stay out, and so do their
    // names in the user menu.
    EXPECT_EQ(journal->topLevelItemCount(), 4);
    auto* users = window->findChild<QMenu*>("miUsers");
    ASSERT_EQ(users->actions().size(), 2);
    // In file order ("Bob" before "alice": letter case counts), lower-cased.
    EXPECT_EQ(users->actions()[0]->text().toStdString(), "bob");
    EXPECT_EQ(users->actions()[1]->text().toStdString(), "alice");

    users->actions()[0]->trigger();
    // The journal keeps the order of the file, unlike the log views, which put the newest line
    // first.
    EXPECT_EQ(Shown(journal, 3), (Texts{"logged in", "edited"}));
    EXPECT_TRUE(users->menuAction()->isChecked());

    // A new filter replaces the one before it instead of narrowing it, so the user choice is
    // dropped.
    Item("miJournalType3")->trigger();
    EXPECT_FALSE(users->menuAction()->isChecked());
    EXPECT_FALSE(users->actions()[0]->isChecked());
    EXPECT_EQ(Shown(journal, 3), Texts{"logged in"});
    EXPECT_EQ(Shown(journal, 0), Texts{"Login"});

    Item("miJournalSub5")->trigger();
    // "deleted" has type 4, so it could not appear if the filter for type 3 were still active.
    EXPECT_EQ(Shown(journal, 3), Texts{"deleted"});

    Item("miPeriod3")->trigger();
    // Changing the period also resets the filter. The whole period adds one line each from carl
    // and dave: 4 + 2 = 6.
    EXPECT_TRUE(Item("miJournalAll")->isChecked());
    EXPECT_EQ(journal->topLevelItemCount(), 6);
    EXPECT_EQ(Shown(journal, 3).size(), 6u);
    // The menu now offers bob, alice, carl and dave.
    EXPECT_EQ(window->findChild<QMenu*>("miUsers")->actions().size(), 4);
}

TEST_F(ManagerActivity, ALineThatIsNoJournalLineEndsTheJournalPass) {
    const std::string now = Stamp();
    WriteFile(ThisMonth() / "alice_1.log", now + ";0;0;first\r\n" + now + ";x;0;broken\r\n" + now + ";0;0;after\r\n");
    WriteFile(ThisMonth() / "bob_1.log", now + ";0;0;next file\r\n");
    ShowPage();
    // The type "x" ends more than its own file: "after" is missing, and so is the line of
    // bob_1.log, which comes later in file order.
    EXPECT_EQ(Shown(View("vstActions"), 3), Texts{"first"});
}

}  // namespace
}  // namespace kx::test
