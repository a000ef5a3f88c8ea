// The database list shows its entries by alias while the list file keeps
// its own order: editing and removing a row act on the entry it shows.
#include <QAction>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <filesystem>

#include "common/language/language_manager.h"
#include "common/protocol/server_db_list.h"
#include "manager/database_dialog.h"
#include "manager/database_list_view.h"
#include "manager/manager_window.h"
#include "manager_folder.h"
#include "support/listening_port.h"
#include "support/qt/modal_driver.h"
#include "support/xmllint_xpath.h"

namespace kx::test {
namespace {

using Texts = std::vector<std::string>;

// Gives the list file the order b, A, c while the window shows A, b, c. Row 0 on screen is
// therefore the second entry of the file, and code that used a row number as a file position would
// touch b instead of A.
class ManagerListOrder : public ::testing::Test {
protected:
    void SetUp() override {
        folder.Apply();
        const std::string langs = (folder.Root() / "Langs").string() + "/";
        LanguageManager().Initialize("KXMNGR", langs, "*.xml", langs, (folder.Root() / "User" / "Langs").string() + "/");
        ASSERT_TRUE(LanguageManager().SetLanguage("english.xml"));
        // The folder comes with two databases of its own; they are removed so that the file holds
        // just the three below.
        std::filesystem::remove(List());
        for (const char* alias : {"b", "A", "c"}) {
            TSrvDatabaseEntry entry;
            entry.Alias = alias;
            entry.Database = "/data/" + std::string(alias) + ".fdb";
            entry.Platform = "Firebird";
            entry.CharSet = "WIN1250";
            entry.CheckTasks = "0";
            SaveServerDatabaseToFile(List().string(), entry, "", "4050");
        }
        // Built last, once the environment, the language and the list file are in place for it to
        // read.
        window = std::make_unique<mngr::TfrmManager>();
    }
    std::filesystem::path List() const { return folder.Bin() / "conn_srv.xml"; }
    std::string FileAliases() const {
        std::string aliases;
        // XPath counts positions from 1, so this reads the aliases in file order, for example
        // "b|A|c|".
        for (int i = 1; i <= 3; ++i) aliases += XmllintXPath(List(), "string(//DATABASE[" + std::to_string(i) + "]/@alias)") + "|";
        return aliases;
    }
    Texts Shown(const QAbstractItemModel* model) const {
        Texts texts;
        for (int row = 0; row < model->rowCount(); ++row) texts.push_back(model->index(row, 0).data().toString().toStdString());
        return texts;
    }
    // Sets both the current item and the selection, so the actions meet a single, unambiguous row.
    void SelectOnly(int row) {
        QTreeWidget* list = window->DatabaseList();
        list->clearSelection();
        list->setCurrentItem(list->topLevelItem(row));
        list->topLevelItem(row)->setSelected(true);
    }
    // Declared before the window and so destroyed after it: the folder outlives the window that
    // works in it.
    TManagerFolder folder{FreeLoopbackPort()};
    std::unique_ptr<mngr::TfrmManager> window;
};

TEST_F(ManagerListOrder, RowsAreSortedByAliasInEveryViewStyle) {
    EXPECT_EQ(Shown(window->DatabaseList()->model()), (Texts{"A", "b", "c"}));
    for (int style : {mngr::lvsIcon, mngr::lvsSmallIcon, mngr::lvsList}) {
        window->DatabaseListView()->SetViewStyle(style);
        EXPECT_EQ(Shown(window->DatabaseListView()->Icons()->model()), (Texts{"A", "b", "c"})) << style;
    }
    EXPECT_EQ(window->DatabaseList()->topLevelItem(1)->text(1).toStdString(), "/data/b.fdb");
    // Sorting is a matter of display only; showing the list must leave the file's order alone.
    EXPECT_EQ(FileAliases(), "b|A|c|");
}

TEST_F(ManagerListOrder, EditingTheFirstRowChangesItsEntry) {
    SelectOnly(0);
    std::string shownAlias;
    OnModal([&](QWidget* modal) {
        auto* dialog = dynamic_cast<mngr::TfrmDatabase*>(modal);
        // A failed assertion here leaves only the lambda, not the test.
        ASSERT_NE(dialog, nullptr);
        shownAlias = dialog->AliasEdit()->text().toStdString();
        dialog->DatabaseEdit()->clear();
        QTest::keyClicks(dialog->DatabaseEdit(), "/data/a2.fdb");
        // A click on a disabled button does nothing, and the dialog would then keep trigger() from
        // returning. The failure is recorded and the dialog rejected instead.
        if (!dialog->OkButton()->isEnabled()) {
            ADD_FAILURE() << "the entry cannot be confirmed";
            return dialog->reject();
        }
        QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    });
    // Returns after the dialog has closed, so the checks below see the finished edit.
    window->Action("acEdit")->trigger();
    EXPECT_EQ(shownAlias, "A");
    EXPECT_EQ(XmllintXPath(List(), "string(//DATABASE[@alias='A']/@name)"), "/data/a2.fdb");
    EXPECT_EQ(XmllintXPath(List(), "string(//DATABASE[@alias='b']/@name)"), "/data/b.fdb");
    // The edited entry is replaced in its place, not moved to the end or sorted.
    EXPECT_EQ(FileAliases(), "b|A|c|");
    EXPECT_EQ(window->DatabaseList()->topLevelItem(0)->text(1).toStdString(), "/data/a2.fdb");
}

// No modal handler is set up, so the removal is expected to go through without a question.
TEST_F(ManagerListOrder, RemovingTheFirstRowRemovesItsEntry) {
    SelectOnly(0);
    window->Action("acRemove")->trigger();
    EXPECT_EQ(XmllintXPath(List(), "count(//DATABASE)"), "2");
    EXPECT_EQ(XmllintXPath(List(), "count(//DATABASE[@alias='A'])"), "0");
    EXPECT_EQ(Shown(window->DatabaseList()->model()), (Texts{"b", "c"}));
    // The row now at the removed one's place is selected.
    EXPECT_TRUE(window->DatabaseList()->topLevelItem(0)->isSelected());
}

}  // namespace
}  // namespace kx::test
