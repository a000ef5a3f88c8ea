// A database from the template of its platform: the real Firebird template
// copied after the login dialog, readable by isql-fb and registered with the
// login typed; a missing template names its path; an existing file is only
// registered, never overwritten.
#include <QDialog>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "common/files/password_form.h"
#include "common/protocol/server_db_list.h"
#include "manager_window_fixture.h"
#include "support/fb_test_db.h"
#include "support/qt/modal_driver.h"
#include "support/temp_dir.h"

namespace kx::test {
namespace {

namespace fs = std::filesystem;

// Calls CreateDatabaseFile on the manager window and answers the dialogs it opens through OnModal,
// then checks the file made and its entry in conn_srv.xml. MakeTemplate supplies the template that
// the window copies; the test of a missing template leaves that call out. Each handler is set
// before the call that opens its dialog, since that call returns only when the dialog is closed.
class ManagerCreate : public ManagerWindow {
protected:
    fs::path Template() const { return folder.Root() / "DBTemplates" / "Kartex_FB.fdb"; }
    // The table KX_TEMPLATE serves as a marker: a database that contains it was copied from this
    // template.
    void MakeTemplate() {
        FbTestDb db(dir, "template.fdb");
        db.Run("create table KX_TEMPLATE (A integer); commit;");
        fs::create_directories(Template().parent_path());
        fs::copy_file(db.Path(), Template());
    }
    // Every label text of a message box, its detail included.
    static std::string BoxTexts(QWidget* box) {
        std::string texts;
        for (const QLabel* label : box->findChildren<QLabel*>()) texts += label->text().toStdString() + "\n";
        return texts;
    }
    TempDir dir;
};

TEST_F(ManagerCreate, TheTemplateIsCopiedAfterTheLoginAndRegistered) {
    MakeTemplate();
    const std::string file = (dir / "data" / "new.fdb").string();
    // The handlers fill these by reference while CreateDatabaseFile is running, so they are ready
    // once it returns.
    std::string proposedUser, proposedPassword, secondDialog;
    OnModal([&](QWidget* login) {
        proposedUser = login->findChild<QLineEdit*>("edUserName")->text().toStdString();
        proposedPassword = login->findChild<QLineEdit*>("edPassword")->text().toStdString();
        login->findChild<QLineEdit*>("edPassword")->setText("masterkey");
        // Then the entry dialog opens on the new entry.
        OnModal([&](QWidget* entry) {
            // The second handler is set before the click on OK, because that click leads to the
            // next dialog. Rejecting the entry dialog does not undo the registration checked
            // below.
            secondDialog = entry->objectName().toStdString();
            static_cast<QDialog*>(entry)->reject();
        });
        login->findChild<QPushButton*>("btnOK")->click();
    });
    ASSERT_TRUE(window->CreateDatabaseFile(file, 2));
    EXPECT_EQ(proposedUser, "SYSDBA");
    EXPECT_EQ(proposedPassword, "");
    EXPECT_EQ(secondDialog, "frmDatabase");

    const auto rows = FbTestDb(FbTestDb::ExistingFile{}, file)
                          .Query("select count(*) N from RDB$RELATIONS where RDB$RELATION_NAME = 'KX_TEMPLATE';");
    // Counts the marker table in Firebird's own catalogue, where unquoted names are stored in
    // upper case.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("N"), "1");
    // The alias comes from the file name: new.fdb is registered as "new".
    const auto entry = FindServerDatabase(ReadServerDbListFile((folder.Bin() / "conn_srv.xml").string()), "new");
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->Database, file);
    EXPECT_EQ(entry->Platform, "Firebird");
    EXPECT_EQ(entry->UserName, "SYSDBA");
    // The password typed in the login is stored, not the empty one proposed.
    EXPECT_EQ(entry->PlainPassword(), "masterkey");
    EXPECT_EQ(entry->CharSet, "WIN1250");
    EXPECT_EQ(entry->CheckTasks, "1");
    EXPECT_EQ(entry->Public, "1");
    EXPECT_FALSE(entry->Utility.empty());
    EXPECT_EQ(window->DatabaseList()->currentItem()->text(0).toStdString(), "new");
}

TEST_F(ManagerCreate, AMissingTemplateNamesItsPath) {
    std::string shown;
    OnModal([&](QWidget* box) {
        // The texts are collected before the box is closed, while its labels still exist.
        shown = BoxTexts(box);
        box->close();
    });
    EXPECT_FALSE(window->CreateDatabaseFile((dir / "new.fdb").string(), 2));
    EXPECT_NE(shown.find(Template().string()), std::string::npos) << shown;
    EXPECT_FALSE(fs::exists(dir / "new.fdb"));
}

TEST_F(ManagerCreate, CancellingTheLoginCopiesNothing) {
    MakeTemplate();
    // Comparing the whole file shows that cancelling leaves the list untouched, not just without a
    // new entry.
    const std::string before = ReadManagerFile(folder.Bin() / "conn_srv.xml");
    OnModal([](QWidget* login) { static_cast<QDialog*>(login)->reject(); });
    EXPECT_FALSE(window->CreateDatabaseFile((dir / "new.fdb").string(), 2));
    EXPECT_FALSE(fs::exists(dir / "new.fdb"));
    EXPECT_EQ(ReadManagerFile(folder.Bin() / "conn_srv.xml"), before);
}

TEST_F(ManagerCreate, AnExistingFileIsRegisteredAsItIs) {
    MakeTemplate();
    const fs::path file = dir / "old.fdb";
    WriteFile(file, "live data");
    // If a login dialog opened here, this handler would reject it and the call would return false,
    // as in the cancelling test.
    OnModal([](QWidget* entry) { static_cast<QDialog*>(entry)->reject(); });  // the entry dialog only
    ASSERT_TRUE(window->CreateDatabaseFile(file.string(), 2));
    // A template is present, so only the rule against overwriting keeps the old content.
    EXPECT_EQ(ReadFile(file), "live data");
    const auto entry = FindServerDatabase(ReadServerDbListFile((folder.Bin() / "conn_srv.xml").string()), "old");
    ASSERT_TRUE(entry.has_value());
    EXPECT_EQ(entry->Database, file.string());
    // The user name is filled in although no login was asked for.
    EXPECT_EQ(entry->UserName, "SYSDBA");
}

}  // namespace
}  // namespace kx::test
