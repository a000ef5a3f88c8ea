// The database entry dialog and the list page's add, remove and enabling
// rules, offscreen over the manager's program folder.
#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QLineEdit>
#include <QPushButton>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "common/language/language_manager.h"
#include "common/protocol/server_db_list.h"
#include "manager/database_dialog.h"
#include "manager/manager_window.h"
#include "manager_folder.h"
#include "support/listening_port.h"
#include "support/qt/modal_driver.h"
#include "support/xmllint_xpath.h"

namespace kx::test {
namespace {

using namespace kx::mngr;

// Works the dialog and the list page through their widgets and then checks button states, the
// stored entry and the list file. Type empties a field and sends real key events, since keystrokes
// alone would add to the text already there. The first two tests use a dialog of their own; the
// DatabasePage tests build a whole manager window over a temporary program folder and read
// conn_srv.xml back with XPath, so they see what was written and not only what is shown.
void Type(QLineEdit* edit, const QString& text) {
    edit->clear();
    QTest::keyClicks(edit, text);
}

TEST(DatabaseDialog, TheConfirmButtonFollowsTheFieldsAndPlatforms) {
    TfrmDatabase dialog;
    TSrvDatabaseEntry entry;
    entry.Platform = "Firebird";
    entry.CharSet = "WIN1250";
    // With the tasks switched on, a path and an alias are not enough: the button stays disabled
    // until both user and password are filled in.
    entry.CheckTasks = "1";
    dialog.Load(entry);
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    Type(dialog.DatabaseEdit(), "/data/firma.fdb");
    Type(dialog.AliasEdit(), "firma");
    EXPECT_FALSE(dialog.OkButton()->isEnabled());  // the tasks need a login
    Type(dialog.UserEdit(), "SYSDBA");
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    Type(dialog.PasswordEdit(), "tajne");
    EXPECT_TRUE(dialog.OkButton()->isEnabled());

    dialog.PlatformBox()->setCurrentIndex(2);
    // Qt emits activated only for a choice made by the user, not for setCurrentIndex, so the test
    // emits it itself.
    dialog.PlatformBox()->activated(2);
    EXPECT_EQ(dialog.DatabaseEdit()->text().toStdString(), "");
    EXPECT_FALSE(dialog.BrowseButton()->isEnabled());
    EXPECT_FALSE(dialog.OkButton()->isEnabled());
    dialog.PlatformBox()->setCurrentIndex(1);
    dialog.PlatformBox()->activated(1);
    EXPECT_TRUE(dialog.BrowseButton()->isEnabled());
}

TEST(DatabaseDialog, APasswordTooLongForItsStoredFormIsRefused) {
    TfrmDatabase dialog;
    TSrvDatabaseEntry entry;
    dialog.Load(entry);
    Type(dialog.DatabaseEdit(), "/data/a.fdb");
    Type(dialog.AliasEdit(), "a");
    std::string error;
    // 25 characters still fit the stored form and 30 do not; the refusal must also leave the
    // entry's earlier password in place.
    dialog.PasswordEdit()->setText(QString(25, 'p'));
    ASSERT_TRUE(dialog.Store(entry, error)) << error;
    EXPECT_EQ(entry.PlainPassword(), std::string(25, 'p'));
    dialog.PasswordEdit()->setText(QString(30, 'p'));
    EXPECT_FALSE(dialog.Store(entry, error));
    EXPECT_NE(error, "");
    EXPECT_EQ(entry.PlainPassword(), std::string(25, 'p'));  // the earlier value stays
}

class DatabasePage : public ::testing::Test {
protected:
    void SetUp() override {
        // The folder and the language are set up before the window is built, so that it starts
        // with both.
        folder.Apply();
        const std::string langs = (folder.Root() / "Langs").string() + "/";
        LanguageManager().Initialize("KXMNGR", langs, "*.xml", langs, (folder.Root() / "User" / "Langs").string() + "/");
        ASSERT_TRUE(LanguageManager().SetLanguage("english.xml"));
        window = std::make_unique<TfrmManager>();
    }
    // Members are destroyed in reverse order, so the window goes before the folder it works on.
    TManagerFolder folder{FreeLoopbackPort()};
    std::unique_ptr<TfrmManager> window;
};

TEST_F(DatabasePage, AnAddedEntryIsWrittenToTheList) {
    // The handler is set before the action is triggered, because the modal dialog keeps control
    // until it is closed. A failed ASSERT inside leaves only the handler, not the test.
    OnModal([](QWidget* modal) {
        auto* dialog = dynamic_cast<TfrmDatabase*>(modal);
        ASSERT_NE(dialog, nullptr);
        Type(dialog->DatabaseEdit(), "/data/sklad.fdb");
        Type(dialog->AliasEdit(), "sklad");
        QTest::mouseClick(dialog->OkButton(), Qt::LeftButton);
    });
    window->Action("acAdd")->trigger();
    const auto list = folder.Bin() / "conn_srv.xml";
    // The folder's list starts with two entries, and the new one makes three.
    EXPECT_EQ(XmllintXPath(list, "count(//DATABASE)"), "3");
    EXPECT_EQ(XmllintXPath(list, "string(//DATABASE[@alias='sklad']/@name)"), "/data/sklad.fdb");
    // The character set was never typed; it comes from the new entry's defaults.
    EXPECT_EQ(XmllintXPath(list, "string(//DATABASE[@alias='sklad']/@charset)"), "WIN1250");
    EXPECT_EQ(window->DatabaseList()->topLevelItemCount(), 3);
}

TEST_F(DatabasePage, RemoveWantsOneRowAndTheToolsSpareTheCommonDatabase) {
    QTreeWidget* list = window->DatabaseList();
    list->selectAll();
    // With both rows selected there is no single entry to remove.
    EXPECT_FALSE(window->Action("acRemove")->isEnabled());
    list->clearSelection();
    list->setCurrentItem(list->topLevelItem(1));
    list->topLevelItem(1)->setSelected(true);
    EXPECT_TRUE(window->Action("acRemove")->isEnabled());
    EXPECT_TRUE(window->Action("acBackup")->isEnabled());
    window->Action("acRemove")->trigger();
    EXPECT_EQ(XmllintXPath(folder.Bin() / "conn_srv.xml", "count(//DATABASE)"), "1");
    ASSERT_EQ(list->topLevelItemCount(), 1);

    // The remaining entry as the common database: no backup, restore or repair.
    TSrvDatabaseEntry common = ReadServerDbListFile((folder.Bin() / "conn_srv.xml").string()).front();
    common.IsCommon = "1";
    SaveServerDatabaseToFile((folder.Bin() / "conn_srv.xml").string(), common, "", "4050");
    // The entry was changed in the file behind the window's back, so the list has to be read again
    // before the actions can follow.
    window->ReadDBList();
    EXPECT_FALSE(window->Action("acBackup")->isEnabled());
    EXPECT_FALSE(window->Action("acRestore")->isEnabled());
}

}  // namespace
}  // namespace kx::test
