#pragma once
// The main window against the real KxSrv4: the server with two schema
// databases A and B, and a shown main window over a connections list of them.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLineEdit>
#include <QPushButton>
#include <QComboBox>
#include <QMenu>
#include <QTimer>

#include <filesystem>

#include "client/core/connections/connection_data.h"
#include "client/core/session/ex_info_list.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/session/open_databases.h"
#include "client/core/connections/tmp_connection_request.h"
#include "client/ui/framework/desktop_manager.h"
#include "client/ui/main/main_form.h"
#include "main_form_boxes.h"
#include "common/files/folders.h"
#include "common/files/password_form.h"
#include "support/folder_roots.h"
#include "support/qt/modal_driver.h"
#include "support/qt/qt_wait.h"
#include "support/qt/scripted_peer.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

using test::WaitUntil;

// A window waiting for a connection, in place of the windows not built yet.
class TWaiting : public TQVC_Form {
public:
    TWaiting(QWidget* owner, std::string name) : TQVC_Form(owner), name_(std::move(name)) { setWindowFlag(Qt::Window); }
    std::string ClassName() const override { return name_; }
    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }
    bool CanUseConnection(const TConnectionRec*, const TKartexOpenDatabase*) const override { return true; }
    void RefreshData() override { ++Refreshed; }
    std::string name_;
    int Refreshed = 0;
};

std::string DatabaseXml(const std::string& alias, bool stored) {
    return "<DATABASE alias=\"" + alias + "\" name=\"" + alias + "\"" +
           (stored ? " user_name=\"SYSDBA\" password=\"" + ScrambleText("masterkey") + "\"" : "") + "/>";
}

class MainFormServer : public ::testing::Test {
protected:
    void SetUp() override {
        a = test::CreateSchemaDatabase(server.Root(), {}, "a.fdb");
        const std::string b = test::CreateSchemaDatabase(server.Root(), {}, "b.fdb");
        test::ListDatabase(server, test::FirebirdEntry("A", a));
        test::ListDatabase(server, test::FirebirdEntry("B", b));
        ASSERT_TRUE(server.Start()) << server.Error();
        InitClientFolders();
    }

    // The main window shown, with its connections window over Connections.xml.
    // Both databases of the server are listed (else the server's list offers the other one).
    std::unique_ptr<TfrmMain> MakeMain(const std::string& databases, const std::string& more = DatabaseXml("B", false)) {
        test::WriteFile(roots.user() / "Bin/Connections.xml",
                        "<?xml version=\"1.0\" encoding=\"windows-1250\"?><CONNECTIONS><CONNECTION server=\"localhost\" "
                        "port=\"" + std::to_string(server.Port()) + "\">" + databases + more + "</CONNECTION>" + extraServers +
                        "</CONNECTIONS>");
        auto main = std::make_unique<TfrmMain>();
        test::RecordMainFormBoxes(*main, boxes, &answer);
        main->show();
        main->TimerWait.stop();  // no start-up connections unless a test asks
        EXPECT_NE(main->Connections(), nullptr);
        main->Connections()->MessageBox = [this](const std::string& text, const std::string&, int, const std::string&) {
            boxes.push_back(text);
            return 1;
        };
        return main;
    }

    // The main window over A and B (both with stored passwords), A logged in.
    std::unique_ptr<TfrmMain> MakeMainWithA() {
        auto main = MakeMain(DatabaseXml("A", true), DatabaseXml("B", true));
        KartexConf().OneConnection = false;
        EXPECT_EQ(main->LoginDatabase("localhost", Port(), "A", false), lrLoggedIn) << ::testing::PrintToString(boxes);
        return main;
    }

    TConnectionRec* Db(TfrmMain& main, const std::string& alias, const std::string& port = {}) {
        return main.Connections()->FindDatabase("localhost", port.empty() ? std::to_string(server.Port()) : port, alias);
    }
    std::string Port() const { return std::to_string(server.Port()); }

    // Once the login's own user information is in, A's user becomes one of
    // the users' group whom the list hides the window (a "Sec.Hide." name).
    TKartexOpenDatabase* HideWindowOnA(TfrmMain& main, const std::string& secHideName) {
        TKartexOpenDatabase* session = OpenDatabases()->FindByConnection(Db(main, "A"), true);
        if (!session || !WaitUntil([&] { return session->DbInfo.SecurityLevel == 3; }, 15000)) return nullptr;
        session->DbInfo.SecurityLevel = 1;
        session->DbInfo.SecHideList = {secHideName + "=1"};
        main.FillSecHideTable(*session);
        return session;
    }

    test::TServerProcess server;
    test::TestFolderRoots roots;
    std::vector<std::string> boxes;
    std::string extraServers;
    std::string a;  // the file of database A
    int answer = 1;  // what the main window's message boxes answer
};

}  // namespace
}  // namespace kx
