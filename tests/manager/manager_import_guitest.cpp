// The import of a connection list on the database list page: the rows the
// user leaves ticked in the registration dialog go into conn_srv.xml without
// any login (an alias already there replaces that entry, a row without a
// name gets its alias as the database text, one without an alias is not
// offered); a file that is no list changes nothing; while a client of this
// user answers on its command socket the import is refused.
#include <QCheckBox>
#include <QDialog>
#include <QLabel>
#include <QProcess>
#include <QTreeWidget>
#include <gtest/gtest.h>

#include "client/core/net/command_channel.h"
#include "common/protocol/server_db_list.h"
#include "manager_window_fixture.h"
#include "support/qt/client_program.h"
#include "support/qt/modal_driver.h"
#include "support/temp_dir.h"

namespace kx::test {
namespace {

constexpr const char* kList =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n"
    "<CONNECTIONS><CONNECTION server=\"Dbhost\" port=\"4050\"><OPTIONS encoding=\"windows-1250\"/>"
    "<DATABASE name=\"/data/firma2.fdb\" alias=\"firma\" charset=\"WIN1250\" iscommon=\"0\" loginonstart=\"0\" "
    "public=\"1\" platform=\"Firebird\"><DESCRIPTION>Firma nová</DESCRIPTION></DATABASE>"
    "<DATABASE alias=\"sklad\" charset=\"UTF8\" iscommon=\"1\" loginonstart=\"1\" public=\"0\" platform=\"Firebird\">"
    "<DESCRIPTION/></DATABASE>"
    "<DATABASE name=\"/data/mzdy.fdb\" alias=\"mzdy\" charset=\"WIN1250\" iscommon=\"0\" loginonstart=\"0\" "
    "public=\"1\" platform=\"Firebird\"><DESCRIPTION>Mzdy</DESCRIPTION></DATABASE>"
    "<DATABASE name=\"/data/bez_aliasu.fdb\" charset=\"WIN1250\"><DESCRIPTION/></DATABASE>"
    "</CONNECTION></CONNECTIONS>\n";

class ManagerImport : public ManagerWindow {
protected:
    std::string ListFile() const { return (folder.Bin() / "conn_srv.xml").string(); }
    std::string WriteList(const std::string& name, const std::string& text) {
        const auto file = dir.path() / name;
        WriteFile(file, text);
        return file.string();
    }
    TempDir dir;
};

TEST_F(ManagerImport, TheTickedRowsAreAddedWithoutALogin) {
    const std::string file = WriteList("Dbhost.tdml", kList);
    bool optionsShown = true;
    int rows = 0;
    OnModal([&](QWidget* dialog) {
        auto* list = dialog->findChild<QTreeWidget*>("lvDBs");
        rows = list->topLevelItemCount();
        optionsShown = dialog->findChild<QCheckBox*>("cbCreateShortcuts")->isVisible() ||
                       dialog->findChild<QCheckBox*>("cbNoMore")->isVisible();
        // Sorted by alias: firma, mzdy, sklad; mzdy stays out.
        list->findItems("mzdy", Qt::MatchExactly).front()->setCheckState(0, Qt::Unchecked);
        static_cast<QDialog*>(dialog)->accept();
    });
    ASSERT_TRUE(window->ImportDBList(file));
    EXPECT_EQ(rows, 3);
    EXPECT_FALSE(optionsShown);

    const std::vector<TSrvDatabaseEntry> entries = ReadServerDbListFile(ListFile());
    ASSERT_EQ(entries.size(), 3u);  // kartex4, firma (replaced), sklad
    const auto firma = FindServerDatabase(entries, "firma");
    ASSERT_TRUE(firma.has_value());
    EXPECT_EQ(firma->Database, "/data/firma2.fdb");
    EXPECT_EQ(firma->Description, "Firma nová");
    EXPECT_EQ(firma->UserName, "");
    EXPECT_EQ(firma->Password, "");
    const auto sklad = FindServerDatabase(entries, "sklad");
    ASSERT_TRUE(sklad.has_value());
    EXPECT_EQ(sklad->Database, "sklad");
    EXPECT_EQ(sklad->CharSet, "UTF8");
    EXPECT_EQ(sklad->IsCommon, "1");
    EXPECT_EQ(sklad->LoginOnStart, "0");
    EXPECT_EQ(sklad->CheckTasks, "1");
    EXPECT_EQ(sklad->Public, "1");
    EXPECT_EQ(sklad->Platform, "Firebird");
    EXPECT_FALSE(FindServerDatabase(entries, "mzdy").has_value());
    EXPECT_EQ(window->DatabaseList()->topLevelItemCount(), 3);
}

TEST_F(ManagerImport, CancellingOrAFileThatIsNoListChangesNothing) {
    const std::string before = ReadManagerFile(ListFile());
    OnModal([](QWidget* dialog) { static_cast<QDialog*>(dialog)->reject(); });
    EXPECT_FALSE(window->ImportDBList(WriteList("a.tdml", kList)));
    // No dialog comes up for these (a modal one would block the test).
    for (const char* text : {"", "not xml <", "<CONNECTIONS/>", "<?xml version=\"1.0\"?>\n<CONNECTIONS>"})
        EXPECT_FALSE(window->ImportDBList(WriteList("b.tdml", text))) << text;
    EXPECT_FALSE(window->ImportDBList((dir.path() / "missing.tdml").string()));
    EXPECT_EQ(ReadManagerFile(ListFile()), before);
}

TEST_F(ManagerImport, WhileAClientRunsTheImportIsRefused) {
    // The real client of this user (the same user folder) answers on its socket.
    TClientProgram client(folder.Root());
    QProcess& running = client.Start();
    ASSERT_TRUE(QTest::qWaitFor([] { return TCommandChannel::FindRunningClient(); }, 20000));
    const std::string before = ReadManagerFile(ListFile());
    std::string shown;
    OnModal([&](QWidget* box) {
        if (auto* text = box->findChild<QLabel*>("lbText")) shown = text->text().toStdString();
        box->close();
    });
    window->ImportConnectionsFrom(WriteList("c.tdml", kList));
    EXPECT_NE(shown.find("client"), std::string::npos) << shown;
    EXPECT_EQ(ReadManagerFile(ListFile()), before);
    EXPECT_EQ(TClientProgram::Terminate(running), 0);
}

}  // namespace
}  // namespace kx::test
