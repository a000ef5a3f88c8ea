// The manager's window offscreen in this process over a program folder of
// its own: the server's state flips as the real KxSrv4 starts and stops
// (SIGTERM), the databases of conn_srv.xml are listed, the service box
// installs the unit and enables it through systemctl, the start-up box
// writes the program's autostart entry.
#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QAction>
#include <QTest>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include <fstream>
#include <sstream>

#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/text/date_format.h"
#include "common/text/date_time.h"
#include "common/text/format_settings.h"
#include "support/fb_test_db.h"
#include "support/qt/modal_driver.h"
#include "support/temp_dir.h"
#include "common/language/language_manager.h"
#include "common/protocol/server_pid_file.h"
#include "manager/manager_window.h"
#include "manager_folder.h"
#include "manager_window_fixture.h"
#include "support/server_process.h"
#include "support/line_client.h"
#include "support/listening_port.h"

namespace kx::test {
namespace {

namespace fs = std::filesystem;

// Runs the whole cycle on a real server process. The label follows the window's status checks
// rather than the click itself, so each click is followed by a wait of up to two seconds before
// the state is judged.
TEST_F(ManagerWindow, TheStartButtonRunsTheServerAndStopEndsIt) {
    EXPECT_EQ(Status(), "stopped");
    EXPECT_EQ(StatusColour(), QColor(128, 0, 0));
    EXPECT_EQ(window->StateButton()->text().toStdString(), "Start");

    window->StateButton()->click();
    ASSERT_TRUE(WaitForStatus("running")) << Status();
    EXPECT_EQ(StatusColour(), QColor(0, 128, 0));
    EXPECT_EQ(window->StateButton()->text().toStdString(), "Stop");
    const auto pid = RunningServerPid();
    ASSERT_TRUE(pid.has_value());
    // The server of this folder listens on its port.
    ASSERT_TRUE(QTest::qWaitFor([&] { return ProcessListensOn(*pid, static_cast<uint16_t>(port)); }, 5000));
    // Listening alone does not show that the server talks, so a client reads its first line. A
    // missing line becomes an empty string and fails the comparison.
    TLineClient client;
    ASSERT_TRUE(client.Connect(static_cast<uint16_t>(port)));
    EXPECT_EQ(client.ReadLine().value_or("").substr(0, 10), "connected ");
    client.Close();

    window->StateButton()->click();
    ASSERT_TRUE(WaitForStatus("stopped")) << Status();
    EXPECT_FALSE(std::filesystem::exists(folder.Bin() / "KxSrv4.pid"));
    EXPECT_FALSE(IsServerProcess(*pid));
}

TEST_F(ManagerWindow, TheDatabasesOfTheServersListAreShown) {
    QTreeWidget* list = window->DatabaseList();
    ASSERT_EQ(list->topLevelItemCount(), 2);
    // Sorted by alias; the list file holds kartex4 first.
    EXPECT_EQ(list->topLevelItem(0)->text(0).toStdString(), "firma");
    EXPECT_EQ(list->topLevelItem(1)->text(0).toStdString(), "kartex4");
    EXPECT_EQ(list->topLevelItem(0)->text(2).toStdString(), "Firebird");
    EXPECT_TRUE(list->topLevelItem(0)->isSelected());
}

TEST_F(ManagerWindow, TheListsMenuAndButtonsOfferItsActionsInTheirOrder) {
    // Each visible action adds its object name and a blank, a separator adds "| ", so the expected
    // text ends in a blank. Hidden actions are left out.
    std::string menu;
    for (const QAction* action : window->DatabaseList()->actions())
        if (action->isVisible()) menu += (action->isSeparator() ? std::string("|") : action->objectName().toStdString()) + " ";
    EXPECT_EQ(menu, "acAdd acEdit acRemove | acPublishCon acExportCon acImportCon | acBackup acRestore | miView ");
    for (const char* name : {"btnAdd", "btnEdit", "btnRemove", "btnBackup", "btnRestore"}) {
        auto* button = window->findChild<QToolButton*>(name);
        ASSERT_NE(button, nullptr) << name;
        // isHidden asks about the button itself; isVisible would also be false because of a parent
        // that is not shown.
        EXPECT_FALSE(button->isHidden()) << name;
    }
    EXPECT_TRUE(window->findChild<QToolButton*>("btnCreate")->isHidden());
    EXPECT_FALSE(window->Action("acCreate")->isEnabled());
}

TEST_F(ManagerWindow, TheAboutPageListsTheServerTheManagerAndTheOtherComponents) {
    // A program and a platform library of the build beside the server.
    const fs::path bin = TServerProcess::ProgramPath().parent_path();
    fs::create_symlink(bin / "kxdblist", folder.Bin() / "kxdblist");
    fs::create_directories(folder.Bin() / "Platforms" / "firebird");
    fs::create_symlink(bin / "libsqlgate_firebird.so", folder.Bin() / "Platforms" / "firebird" / "libsqlgate_firebird.so");
    WriteFile(folder.Bin() / "notes.txt", "no component");
    window->Pages()->setCurrentIndex(4);
    const std::string about = window->findChild<QLabel*>("lbAbout")->text().toStdString();
    EXPECT_NE(about.find("(multi-platform)"), std::string::npos) << about;
    // The newline ties the match to the end of a line, so a longer name that merely begins the
    // same does not count. A missing name gives npos, the largest size_t, so both are checked
    // before their order: a missing library would pass the comparison.
    const size_t program = about.find("kxdblist\n"), library = about.find("libsqlgate_firebird.so\n");
    EXPECT_NE(program, std::string::npos) << about;
    EXPECT_NE(library, std::string::npos) << about;
    EXPECT_LT(program, library) << "the platform libraries come last";
    EXPECT_EQ(about.find("notes.txt"), std::string::npos);
    EXPECT_EQ(about.find("KxSrv4\n"), std::string::npos) << "the server is listed once, first";
}

TEST_F(ManagerWindow, AChangedListIsReadAgainWhenTheWindowIsActivated) {
    std::string xml = ReadManagerFile(folder.Bin() / "conn_srv.xml");
    // The searched text and its replacement are both 13 characters long, so the file changes in
    // content but not in size, and a check by size alone would miss it. Without a match, replace
    // would throw out_of_range.
    xml.replace(xml.find("alias=\"firma\""), 13, "alias=\"sklad\"");
    std::ofstream(folder.Bin() / "conn_srv.xml", std::ios::binary) << xml;
    window->CheckDBListFingerprint();
    ASSERT_EQ(window->DatabaseList()->topLevelItemCount(), 2);
    EXPECT_EQ(window->DatabaseList()->topLevelItem(1)->text(0).toStdString(), "sklad");
}

TEST_F(ManagerWindow, TheServiceBoxInstallsTheUnitAndEnablesIt) {
    ASSERT_TRUE(window->StartUpBox()->isChecked());  // the default
    window->ServiceBox()->click();
    EXPECT_TRUE(window->ServiceBox()->isChecked());
    const std::string unit = ReadManagerFile(folder.Units() / "KxServer4Service.service");
    EXPECT_NE(unit.find("ExecStart="), std::string::npos) << unit;
    EXPECT_NE(unit.find("KX_PROGRAM_DIR=" + folder.Bin().string()), std::string::npos) << unit;
    // The log is compared as a whole, which shows a single logged call so far, with the full path
    // of the unit. The later disable is only searched for, as the log has grown by then.
    EXPECT_EQ(ReadManagerFile(folder.SystemctlLog()),
              "enable " + (folder.Units() / "KxServer4Service.service").string() + "\n");
    // The default given to IniReadBool is the opposite of the expected value, here and in the
    // checks below, so a key that was never written fails too.
    EXPECT_TRUE(IniReadBool(folder.Ini().string(), "Server", "Service", false));
    EXPECT_FALSE(std::filesystem::exists(folder.Autostart()));

    // On demand: the unit is disabled.
    window->StartUpBox()->click();
    EXPECT_NE(ReadManagerFile(folder.SystemctlLog()).find("disable KxServer4Service.service\n"), std::string::npos);
    EXPECT_FALSE(IniReadBool(folder.Ini().string(), "Server", "Startup", true));
}

TEST_F(ManagerWindow, WithoutTheServiceTheProgramStartsAtLogin) {
    // The box is ticked by default, so the first click has to leave no entry behind and the second
    // has to write it.
    window->StartUpBox()->click();  // off
    EXPECT_FALSE(std::filesystem::exists(folder.Autostart()));
    window->StartUpBox()->click();  // on
    const std::string entry = ReadManagerFile(folder.Autostart());
    EXPECT_NE(entry.find("Exec=env \"KX_PROGRAM_DIR=" + folder.Bin().string()), std::string::npos) << entry;
    EXPECT_NE(entry.find((folder.Bin() / "KxSrv4").string()), std::string::npos) << entry;
    EXPECT_TRUE(IniReadBool(folder.Ini().string(), "Server", "Startup", false));
    EXPECT_FALSE(std::filesystem::exists(folder.SystemctlLog()));
}

TEST_F(ManagerWindow, TheActivityPageListsTheServerLogAndTodaysJournalsNewestFirst) {
    const std::filesystem::path logs = std::filesystem::path(GetUserDataFolder(TSpecialFolder::CommonAppData)) / "Logs";
    // Only the first two semicolons separate fields: the text "Client connected; user X" keeps its
    // own. The line without a separator gives no row, so three lines become two rows, and the
    // later one, 10:20:31, comes first.
    WriteFile(logs / "KxSrv4.log", "2011-03-04 10:20:30;0;Server started\r\n2011-03-04 10:20:31;2;Client connected; user X\r\n"
                                   "no separator\r\n");
    const DateTimeParts now = DecodeDateTime(Now());
    const std::string stamp = FormatDateTime("yyyy-mm-dd hh:nn:ss", Now(), FormatSettings{});
    // The user shown, "bob", comes from the file name, and the month folder has no leading zero,
    // so March is "3". Both lines carry the same time, and the rows are expected in the file's
    // order: the login first, then getObject.
    WriteFile(logs / "Journal" / std::to_string(now.year) / std::to_string(now.month) / "bob_1.log",
              stamp + ";3;1;logged in\r\n" + stamp + ";0;0;getObject key=1,2\r\n");
    window->Pages()->setCurrentIndex(3);
    QTreeWidget* server = window->ServerLogView();
    ASSERT_EQ(server->topLevelItemCount(), 2);
    EXPECT_EQ(server->topLevelItem(0)->text(2).toStdString(), "Client connected; user X");
    EXPECT_EQ(server->topLevelItem(0)->text(0).toStdString(), "Error");
    QTreeWidget* journal = window->JournalView();
    ASSERT_EQ(journal->topLevelItemCount(), 2);
    EXPECT_EQ(journal->topLevelItem(0)->text(2).toStdString(), "bob");
    EXPECT_EQ(journal->topLevelItem(0)->text(0).toStdString(), "Login");
    EXPECT_EQ(journal->topLevelItem(1)->text(3).toStdString(), "getObject key=1,2");
}

TEST_F(ManagerWindow, AnEntryIsBackedUpAndRestoredWithItsOwnLogin) {
    TempDir dir;
    FbTestDb db(dir);
    db.Run("create table T (A integer); insert into T values (42); commit;");
    TSrvDatabaseEntry entry;
    entry.Alias = "firma";
    entry.Database = db.Path();
    entry.UserName = "SYSDBA";
    entry.SetPassword("masterkey");
    const std::string backup = (dir / "zalohy" / "firma.fbk").string();
    std::string shown, proposedUser, proposedPassword;
    // The handlers run later, while BackupEntry or RestoreEntry waits in a dialog, and write to
    // the test's own strings by reference. Each is therefore armed before the call that opens its
    // box.
    const auto message = [&] {
        OnModal([&](QWidget* box) {
            shown = box->findChild<QLabel*>("lbText") ? box->findChild<QLabel*>("lbText")->text().toStdString() : "";
            box->close();
        });
    };
    // The login dialog proposes the entry's own login; then the outcome.
    const auto answer = [&] {
        OnModal([&](QWidget* login) {
            proposedUser = login->findChild<QLineEdit*>("edUserName")->text().toStdString();
            proposedPassword = login->findChild<QLineEdit*>("edPassword")->text().toStdString();
            // The click on btnOK leads to the outcome box, so the handler for that box has to be
            // armed before the click.
            message();
            login->findChild<QPushButton*>("btnOK")->click();
        });
    };
    answer();
    ASSERT_TRUE(window->BackupEntry(entry, backup)) << shown;
    EXPECT_EQ(shown, "The database backup has finished.");
    EXPECT_EQ(proposedUser, "SYSDBA");
    EXPECT_EQ(proposedPassword, "masterkey");
    EXPECT_TRUE(std::filesystem::exists(backup));

    // Row 43 is written after the backup, so it tells a real restore from one that did nothing:
    // the count is 1 with the backup's data and would be 2 otherwise.
    db.Run("insert into T values (43); commit;");
    answer();
    ASSERT_TRUE(window->RestoreEntry(entry, backup)) << shown;
    const auto rows = FbTestDb(FbTestDb::ExistingFile{}, db.Path()).Query("select count(*) N from T;");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("N"), "1");

    // Only the outcome box is armed here: with a tool folder that does not exist, the backup has
    // to fail before a login is asked for, with a text naming gbak.
    entry.Utility = (dir / "no tools").string();
    message();
    EXPECT_FALSE(window->BackupEntry(entry, backup));
    EXPECT_NE(shown.find("gbak"), std::string::npos) << shown;
}

TEST_F(ManagerWindow, ATickedServiceBoxWithoutAServiceIsUnticked) {
    // The old window goes first, so the new one alone works with the changed setting. Its
    // constructor has to notice that no unit is installed, store the box as off and write the
    // autostart entry, since start-up is still on by default.
    window.reset();
    IniWriteString(folder.Ini().string(), "Server", "Service", "1");
    window = std::make_unique<mngr::TfrmManager>();
    EXPECT_FALSE(window->ServiceBox()->isChecked());
    EXPECT_FALSE(IniReadBool(folder.Ini().string(), "Server", "Service", true));
    EXPECT_TRUE(std::filesystem::exists(folder.Autostart()));
}

TEST_F(ManagerWindow, SettingsThatCannotBeReadAreReportedAndLeftAlone) {
    window.reset();
    std::filesystem::remove(folder.Ini());
    // A folder in the file's place: it exists, and no read of it succeeds.
    std::filesystem::create_directories(folder.Ini() / "kept");
    const auto before = std::filesystem::status(folder.Ini()).permissions();
    std::string shown;
    // Armed before the window is built, so that a report from the constructor or from show is
    // caught either way. The wait below runs the event loop and ends once a text has been noted.
    OnModal([&](QWidget* box) {
        if (auto* text = box->findChild<QLabel*>("lbText")) shown = text->text().toStdString();
        box->close();
    });
    window = std::make_unique<mngr::TfrmManager>();
    window->show();
    ASSERT_TRUE(QTest::qWaitFor([&] { return !shown.empty(); }, 5000));
    EXPECT_NE(shown.find("cannot be read"), std::string::npos) << shown;
    // Edits and the close write nothing.
    window->StartUpBox()->click();
    window->close();
    // The inner folder shows that the path was neither replaced nor emptied.
    EXPECT_TRUE(std::filesystem::is_directory(folder.Ini() / "kept"));
    EXPECT_EQ(std::filesystem::status(folder.Ini()).permissions(), before);
}

}  // namespace
}  // namespace kx::test
