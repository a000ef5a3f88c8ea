// The setup wizard offscreen: the alias it proposes for a typed database
// beside the server's list, the test of a database that does not exist yet,
// and the run that creates it (isql-fb reads its use) and registers it in
// conn_srv.xml (xmllint reads the entry).
#include <QComboBox>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QTest>
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "common/protocol/server_db_list.h"
#include "schemer/schemer_exports.h"
#include "schemer/setup_runner.h"
#include "schemer/ui/setup_wizard.h"
#include "support/fb_test_db.h"
#include "support/qt/modal_driver.h"
#include "support/temp_dir.h"
#include "support/xmllint_xpath.h"

namespace kx::test {
namespace {

namespace fs = std::filesystem;
using namespace kx::schemer;

std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class SetupWizard : public ::testing::Test {
protected:
    void SetUp() override {
        TSrvDatabaseEntry firma;
        firma.Alias = "FIRMA";
        firma.Database = "/srv/data/firma.fdb";
        firma.Platform = "Firebird";
        SaveServerDatabaseToFile(connList.string(), firma, "", "4050");
        auto model = std::make_unique<TSetupWizardModel>(true);
        model->conf.logFolder = dir.str() + "/";
        model->conf.schemaFolder = std::string(KX_SOURCE_DIR) + "/data/schema/";
        model->LoadConnList(connList.string());
        window = std::make_unique<TfrmSchemer>(std::move(model), true);
        window->show();
    }
    // The text of the message box the call shows, closed with OK.
    std::string Box(const std::function<void()>& call) {
        std::string text;
        OnModal([&](QWidget* box) {
            if (auto* message = qobject_cast<QMessageBox*>(box)) text = message->text().toStdString();
            box->close();
        });
        call();
        return text;
    }

    TempDir dir;
    const fs::path connList = dir / "conn_srv.xml";
    const std::string database = (dir / "Firma.fdb").string();
    std::unique_ptr<TfrmSchemer> window;
};

TEST_F(SetupWizard, ATypedDatabaseGetsAnAliasTheListDoesNotHold) {
    window->DatabaseEdit()->setText(QString::fromStdString(database));
    EXPECT_EQ(window->Model().conf.databases.front().alias, "FIRMA_1");
    EXPECT_EQ(window->Model().conf.databases.front().database, database);
    // A database of the list keeps its alias.
    window->DatabaseEdit()->setText("/SRV/data/Firma.fdb");
    EXPECT_EQ(window->Model().conf.databases.front().alias, "FIRMA");
    window->DatabaseList()->setCurrentIndex(0);
    EXPECT_EQ(window->Model().conf.databases.front().database, "/srv/data/firma.fdb");
    EXPECT_EQ(window->Model().result, -1);  // nothing tested or run yet
}

TEST_F(SetupWizard, TheTestOfAMissingDatabaseSaysItWillBeCreated) {
    window->DatabaseEdit()->setText(QString::fromStdString(database));
    EXPECT_EQ(Box([&] { window->CheckDbType(); }), "Databáze bude vytvořena (Ostrá).");
    EXPECT_EQ(window->Model().result, srWillBeCreated);
    EXPECT_EQ(window->UseBox()->currentIndex(), 0);
    EXPECT_FALSE(fs::exists(database));  // the test writes nothing
}

TEST_F(SetupWizard, TheRunCreatesTheDatabaseAndRegistersIt) {
    window->DatabaseEdit()->setText(QString::fromStdString(database));
    window->PasswordEdit()->setText("masterkey");
    window->Execute();
    ASSERT_EQ(window->Model().result, srOk) << window->ProgressLabel()->text().toStdString();
    EXPECT_EQ(window->ProgressLabel()->text().toStdString(), "Úspěšně dokončeno");
    const auto rows = FbTestDb(FbTestDb::ExistingFile{}, database).Query("select DBTYPE from DBVERSION;");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("DBTYPE"), "DATA");

    EXPECT_EQ(XmllintXPath(connList, "count(//CONNECTION[@server='localhost']/DATABASE)"), "2");
    EXPECT_EQ(XmllintXPath(connList, "string(//DATABASE[@alias='FIRMA_1']/@name)"), database);
    EXPECT_EQ(XmllintXPath(connList, "string(//DATABASE[@alias='FIRMA_1']/@user_name)"), "SYSDBA");
    EXPECT_EQ(XmllintXPath(connList, "string(//DATABASE[@alias='FIRMA_1']/@platform)"), "Firebird");
    EXPECT_NE(XmllintXPath(connList, "string(//DATABASE[@alias='FIRMA_1']/@password)"), "masterkey");

    // Run again on the database now registered: the list stays as it is.
    const std::string before = ReadAll(connList);
    window->Execute();
    EXPECT_EQ(window->Model().result, srOk);
    EXPECT_EQ(ReadAll(connList), before);
}

TEST_F(SetupWizard, APasswordTooLongForTheListIsRefusedNotCut) {
    window->DatabaseEdit()->setText(QString::fromStdString(database));
    window->PasswordEdit()->setText(QString(40, 'p'));
    window->Execute();
    EXPECT_NE(window->ProgressLabel()->text().toStdString().find("příliš dlouhé"), std::string::npos)
        << window->ProgressLabel()->text().toStdString();
    EXPECT_EQ(XmllintXPath(connList, "count(//DATABASE)"), "1");
}

// The exports as a setup program calls them: closed before any test or run,
// each wizard answers -1.
TEST(SetupWizardExports, AWizardClosedBeforeAnyRunAnswersNothingDone) {
    TempDir dir;
    const std::string list = (dir / "conn_srv.xml").string(), folder = dir.str() + "/";
    for (int mode = 0; mode < 2; ++mode) {
        OnModal([](QWidget* window) { window->close(); });
        EXPECT_EQ(mode == 0 ? dbSetup(nullptr, list.c_str(), folder.c_str(), folder.c_str(), folder.c_str(), 0)
                            : dbsSetup(nullptr, list.c_str(), folder.c_str(), folder.c_str(), "", ""),
                  -1);
    }
}

}  // namespace
}  // namespace kx::test
