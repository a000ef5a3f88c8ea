// The main window's tools against the real KxSrv4: template upload through
// the waiting request (the rows checked with isql-fb), the desktop link of
// the current desktop, the companion programs of the program folder, the
// language report and the reload of a connection's windows.
#include <QAction>
#include <QApplication>
#include <QFrame>
#include <QMenu>
#include <QToolBar>
#include <QVBoxLayout>

#include <sys/wait.h>

#include <cstdlib>
#include <optional>

#include "common/files/shell_link.h"
#include "client/core/connections/connection_rec.h"
#include "client/ui/connections/errors_list_form.h"
#include "client/ui/framework/requester_link.h"
#include "client/ui/framework/desktop_def.h"
#include "client/ui/main/client_update_install.h"
#include "client/ui/main/session/main_form_session_handlers.h"
#include "client/ui/main/actions/main_form_tools.h"
#include "common/files/ini_file.h"
#include "common/language/language_manager.h"
#include "common/logging/errors.h"
#include "client/ui/main/main_form_server.h"
#include "support/fb_test_db.h"

namespace kx {
namespace {

const char kGoodTemplate[] = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><REPORT name=\"Prodej\" for=\"GENERAL\">"
                             "<MAIN kind=\"html\"><![CDATA[x]]></MAIN></REPORT>";

// An environment variable set for one test, given back at its end.
class TEnvSetting {
public:
    TEnvSetting(const char* name, const std::string& value) : name_(name) {
        if (const char* old = std::getenv(name)) old_ = old;
        setenv(name, value.c_str(), 1);
    }
    ~TEnvSetting() {
        if (old_) setenv(name_, old_->c_str(), 1);
        else unsetenv(name_);
    }

private:
    const char* name_;
    std::optional<std::string> old_;
};

class MainTools : public MainFormServer {
protected:
    size_t ErrorRows() const { return main->ErrorsList() ? main->ErrorsList()->Rows().Count() : 0; }
    std::vector<test::IsqlRow> StoredTemplates() const {
        return test::FbTestDb(test::FbTestDb::ExistingFile{}, a)
            .Query("SELECT NAME, EXTENSION FROM TEMPLATES WHERE NAME STARTING WITH 'upload_';");
    }
    std::string File(const std::string& name, const std::string& text) {
        const std::string file = (dir / name).string();
        test::WriteFile(file, text);
        return file;
    }

    std::unique_ptr<TfrmMain> main;
    test::TempDir dir;
};

TEST_F(MainTools, MainToolsTemplateUploadStoresTheFirstAndLogsTheBrokenHeader) {
    main = MakeMainWithA();
    const std::string good = File("upload_good.rpt", kGoodTemplate);
    const std::string broken = File("upload_broken.rpt", "no template\r\nhere");
    boxes.clear();
    const size_t before = ErrorRows();
    EXPECT_FALSE(UploadTemplateFiles(*main, *Db(*main, "A"), {good, broken}));
    const std::vector<test::IsqlRow> rows = StoredTemplates();
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("NAME"), "upload_good");
    EXPECT_EQ(rows[0].at("EXTENSION"), "rpt");
    ASSERT_EQ(ErrorRows(), before + 1);
    EXPECT_EQ(main->ErrorsList()->Rows().Row(0).Message,
              broken + " chyba parsování hlavičky Error in template definition.");
    EXPECT_TRUE(boxes.empty()) << ::testing::PrintToString(boxes);

    // Every file stored: the completion box.
    EXPECT_TRUE(UploadTemplateFiles(*main, *Db(*main, "A"), {good}));
    EXPECT_EQ(boxes.size(), 1u);
    EXPECT_EQ(ErrorRows(), before + 1);
}

TEST_F(MainTools, MainToolsTemplateUploadParameters) {
    std::string bytes;
    EXPECT_EQ(TemplateUploadParams(File("Week.rpt", kGoodTemplate), 17, bytes),
              "SOL_ID=17,\"location=Week\",\"user=\",attr=0");
    EXPECT_EQ(bytes, kGoodTemplate);
    EXPECT_THROW(TemplateUploadParams(File("x.rpt", "<NOTHING/>"), 1, bytes), EKxError);
}

// Without a connection the action only warns.
TEST_F(MainTools, MainToolsTemplateUploadWithoutAConnectionWarns) {
    main = MakeMain(DatabaseXml("A", true));
    boxes.clear();
    main->acLoadTemplates->setEnabled(true);
    main->acLoadTemplates->trigger();
    EXPECT_EQ(boxes, std::vector<std::string>{LangConst("MT_NOACTIVECONNECTION", "Není aktivní žádné spojení.")});
}

TEST_F(MainTools, MainToolsDesktopLinkStartsTheCurrentDesktop) {
    const std::string desktop = (dir / "Plocha").string();
    const TEnvSetting config("XDG_CONFIG_HOME", (dir / "config").string());
    test::WriteFile(dir / "config" / "user-dirs.dirs", "XDG_DESKTOP_DIR=\"" + desktop + "\"\n");
    main = MakeMain(DatabaseXml("A", true));
    main->SaveDesktopAs("Office");
    ASSERT_EQ(main->DesktopManager()->DesktopName(), "Office");
    ASSERT_TRUE(CreateDesktopShellLink(*main, "/usr/share/icons/office.ico"));
    const std::string link = desktop + "/Office.desktop";
    const std::string entry = test::ReadFile(link);
    // The program as the desktop-entry rules quote it (a clone's path may hold a ".").
    const std::string program = DesktopExecLine(QCoreApplication::applicationFilePath().toStdString(), "");
    EXPECT_NE(entry.find("\nExec=" + program + " /C \"desktop.Office\"\n"), std::string::npos)
        << entry;
    EXPECT_NE(entry.find("\nIcon=/usr/share/icons/office.ico\n"), std::string::npos) << entry;
    EXPECT_EQ(WEXITSTATUS(std::system(("desktop-file-validate '" + link + "'").c_str())), 0);
}

TEST_F(MainTools, MainToolsCompanionProgramsOnlyWhenPresent) {
    const TEnvSetting programs("KX_PROGRAM_DIR", dir.str() + "/");
    File("Farspan", "#!/bin/sh\n");
    File("KxMngr4.exe", "MZ");
    main = MakeMain(DatabaseXml("A", true));
    struct Case {
        const char* action;
        const char* exe;
        std::string file;
    };
    const Case cases[] = {{"acTeamViewer", "Farspan.exe", dir.str() + "/Farspan"},
                          {"acServerManager", "KxMngr4.exe", dir.str() + "/KxMngr4.exe"},
                          {"acSpy", "Glimpet.exe", ""}};
    for (const Case& c : cases) {
        EXPECT_EQ(CompanionProgramFile(c.exe), c.file) << c.exe;
        QAction* action = TfrmMain::FindActionByName(main.get(), c.action);
        ASSERT_NE(action, nullptr) << c.action;
        EXPECT_EQ(action->isEnabled(), !c.file.empty()) << c.action;
    }
}

TEST_F(MainTools, MainToolsLanguageReportCountsWarnings) {
    TLanguageManager& manager = LanguageManager();
    manager.ClearMessages();
    manager.AddMessage("Lokalizace načtena");
    manager.AddMessage("Chybí soubor");
    manager.AddMessage("Vadná položka");
    const TLanguageReport report = LanguageReport("Kontrola");
    EXPECT_EQ(report.Text, "Kontrola\r\n2 upozornění, 3 zpráv celkem,\r\n" +
                               std::to_string(manager.MissingConsts().size()) + " chybějících konstant.");
    EXPECT_EQ(report.Detail.rfind("Lokalizace načtena\r\nChybí soubor\r\nVadná položka\r\n" + std::string(40, '*') +
                                      "\r\n",
                                  0),
              0u);
    manager.ClearMessages();
}

// A window with a refresh action runs it (when enabled), one without
// reloads its contents; a busy one and those of other connections wait.
TEST_F(MainTools, MainToolsReloadConnectionRefreshesItsWindows) {
    main = MakeMainWithA();
    class TBusy : public TWaiting {
    public:
        using TWaiting::TWaiting;
        bool IsBusy() const override { return true; }
    };
    auto* plain = new TWaiting(main.get(), "TPlain");
    auto* withAction = new TWaiting(main.get(), "TWithAction");
    auto* disabled = new TWaiting(main.get(), "TDisabled");
    TWaiting* busy = new TBusy(main.get(), "TBusy");
    auto* other = new TWaiting(main.get(), "TOther");
    for (TWaiting* w : {plain, withAction, disabled, busy}) w->SetConnection(Db(*main, "A"));
    int triggered = 0;
    for (TWaiting* w : {withAction, disabled}) {
        auto* refresh = new QAction(w);
        refresh->setObjectName("acRefresh");
        refresh->setEnabled(w == withAction);
        QObject::connect(refresh, &QAction::triggered, [&] { ++triggered; });
    }
    main->ReloadConnection(Db(*main, "A"));
    EXPECT_EQ(plain->Refreshed, 1);
    EXPECT_EQ(triggered, 1);
    for (TWaiting* w : {withAction, disabled, busy, other}) EXPECT_EQ(w->Refreshed, 0) << w->ClassName();
}

// Which windows keep their tool bar and list menu in the desktop, and the
// tool bar's three places.
TEST_F(MainTools, MainToolsDesktopToolBarsAndListMenus) {
    main = MakeMain(DatabaseXml("A", true));
    const auto window = [&](const char* cls) {
        auto* w = new TWaiting(main.get(), cls);
        new QToolBar(w);
        w->findChild<QToolBar*>()->setObjectName("ToolBar");
        (new QMenu(w))->setObjectName("pumList");
        return w;
    };
    struct Case {
        const char* cls;
        bool toolBar, listMenu;
    };
    const Case cases[] = {{"TfrmObjects4", true, true},     {"TfrmHomePage", false, false},
                          {"TfrmView_Tree", false, true},   {"TfrmReportsUI", true, false},
                          {"TfrmSecurityMng4", true, false}, {"TfrmUFDesign", true, false}};
    for (const Case& c : cases) {
        TWaiting* w = window(c.cls);
        EXPECT_EQ(HasDesktopToolBar(w), c.toolBar) << c.cls;
        EXPECT_EQ(HasDesktopListMenu(w), c.listMenu) << c.cls;
    }
    QWidget loose;
    new QToolBar(&loose);
    loose.findChild<QToolBar*>()->setObjectName("ToolBar");
    EXPECT_FALSE(HasDesktopToolBar(&loose));
    EXPECT_FALSE(HasDesktopToolBar(new TWaiting(main.get(), "TfrmObjects4")));

    QWidget owner;
    auto* layout = new QVBoxLayout(&owner);
    auto* bar = new QToolBar(&owner);
    auto* bevel = new QFrame(&owner);
    bevel->setObjectName("bvlToolBar");
    layout->addWidget(bar);
    layout->addWidget(bevel);
    owner.show();
    struct Move {
        int position;
        bool force, changed, visible;
        Qt::Orientation orientation;
    };
    const Move moves[] = {{tbpTop, false, false, true, Qt::Horizontal}, {tbpLeft, false, true, true, Qt::Vertical},
                          {tbpLeft, true, false, true, Qt::Vertical},   {tbpHidden, false, true, false, Qt::Vertical},
                          {tbpHidden, false, false, false, Qt::Vertical}, {tbpTop, false, true, true, Qt::Horizontal}};
    for (const Move& m : moves) {
        EXPECT_EQ(SetToolBarPosition(bar, m.position, m.force), m.changed) << m.position;
        EXPECT_EQ(bar->isVisible(), m.visible) << m.position;
        EXPECT_EQ(bevel->isVisible(), m.visible) << m.position;
        EXPECT_EQ(bar->orientation(), m.orientation) << m.position;
    }
}

// What the update dialog confirmed: only setups signed by the publisher
// start, the client installer last with its component; a cancel deletes
// only files inside the updates folder.
TEST(MainToolsUpdates, MainToolsOnlySignedSetupsStartAndCancelStaysInItsFolder) {
    test::TempDir dir;
    const std::string folder = (dir / "Updates").string();
    const std::string key = (dir / "key.pem").string(), cert = (dir / "publisher.pem").string();
    const test::ProcessResult made = test::RunProcess({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes",
                                                       "-subj", "/CN=Publisher", "-days", "2", "-keyout", key, "-out",
                                                       cert});
    ASSERT_EQ(made.exitCode, 0) << made.output;
    for (const char* name : {"setup.sh", "other.sh", "client.sh", "second.sh"})
        test::WriteFile(folder + "/" + name, std::string("#!/bin/sh\n# ") + name + "\n");
    for (const char* name : {"setup.sh", "client.sh", "second.sh"}) {
        const std::string file = folder + "/" + name;
        const test::ProcessResult signed_ = test::RunProcess({"openssl", "cms", "-sign", "-binary", "-in", file,
                                                              "-signer", cert, "-inkey", key, "-outform", "DER",
                                                              "-out", file + ".p7s"});
        ASSERT_EQ(signed_.exitCode, 0) << signed_.output;
    }
    std::vector<std::string> started, logged, errors;
    TClientUpdateServices services;
    services.Start = [&](const std::string& file, const std::string& params) {
        started.push_back(file + " " + params);
        return true;
    };
    services.Log = [&](const std::string& event, const std::string& file) { logged.push_back(event + " " + file); };
    services.Error = [&](const std::string& text) { errors.push_back(text); };
    services.LangId = "CZ";
    services.PublisherCertificate = cert;
    const std::vector<TClientUpdateItem> items = {
        {cukShortcuts, "a.sml", "2026-01-01 10:00:00", true}, {cukInstaller, "setup.sh", "", true},
        {cukInstaller, "other.sh", "", true},                  {cukShortcuts, "b.sml", "2026-03-01 08:00:00", true},
        {cukShortcuts, "c.sml", "2027-01-01 00:00:00", false}, {cukClient, "../elsewhere/client.sh", "", true},
        {cukClient, "second.sh", "", true}};
    const TClientUpdateResult result = InstallConfirmedUpdates(items, folder, services);
    EXPECT_TRUE(result.ClientStarted);
    EXPECT_EQ(result.NewestPackage, "2026-03-01 08:00:00");
    EXPECT_EQ(started, (std::vector<std::string>{folder + "/setup.sh /LANG=CZ",
                                                 folder + "/client.sh /LANG=CZ /COMPONENTS=\"kxclient\""}));
    // the unsigned one is refused: the user reads why in his language, the log the technical reason
    ASSERT_EQ(logged.size(), 3u);
    EXPECT_EQ(logged[0].rfind("refused " + folder + "/other.sh: The file \"" + folder + "/other.sh\" has no signature", 0),
              0u) << logged[0];
    EXPECT_EQ(std::vector<std::string>(logged.begin() + 1, logged.end()),
              (std::vector<std::string>{"update " + folder + "/setup.sh", "updateclient " + folder + "/client.sh"}));
    ASSERT_EQ(errors.size(), 1u);
    EXPECT_EQ(errors[0].rfind("other.sh: ", 0), 0u) << errors[0];
    EXPECT_EQ(errors[0].find(folder), std::string::npos) << errors[0];
    EXPECT_FALSE(std::filesystem::exists(folder + "/other.sh"));
    EXPECT_EQ(TIniDocument::Load(folder + "/updates.ini").ReadString("Shortcuts", "last_check", ""),
              "2026-03-01 08:00:00");

    test::WriteFile(dir / "outside.txt", "kept");
    test::WriteFile(folder + "/outside.txt", "inside");
    test::WriteFile(folder + "/a.sml", "package");
    DeleteCancelledUpdates({{cukShortcuts, "a.sml", "", true},
                            {cukInstaller, "../outside.txt", "", true},
                            {cukInstaller, "setup.sh", "", false},
                            {cukInstaller, "..", "", true}},
                           folder);
    EXPECT_TRUE(std::filesystem::exists(dir / "outside.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/outside.txt"));
    EXPECT_FALSE(std::filesystem::exists(folder + "/a.sml"));
    EXPECT_TRUE(std::filesystem::exists(folder + "/setup.sh"));
    EXPECT_TRUE(std::filesystem::exists(folder));
}

// Window actions open their window on the current session (selections
// only on a 4.x database); export first explains itself, then runs the
// filters' action.
TEST_F(MainTools, MainToolsWindowActionsOpenOnTheCurrentSession) {
    main = MakeMainWithA();
    std::vector<TWaiting*> opened;
    for (const char* name : {"TfrmJoinClasses", "TfrmLocks4", "TfrmSchedTasks", "TfrmSelections4"})
        main->FormClasses.Register(name, [&opened, name](QWidget* owner, const std::string&) {
            opened.push_back(new TWaiting(owner, name));
            return opened.back();
        });
    const bool v4 = DbGenerationOf(Db(*main, "A")) == 4;
    struct Case {
        const char* action;
        const char* cls;
    };
    for (const Case& c : {Case{"acJoinClasses", "TfrmJoinClasses"}, Case{"acLocks", "TfrmLocks4"},
                          Case{"acSchedTasks2", "TfrmSchedTasks"}, Case{"acSelections", "TfrmSelections4"}}) {
        opened.clear();
        QAction* action = TfrmMain::FindActionByName(main.get(), c.action);
        ASSERT_NE(action, nullptr) << c.action;
        action->trigger();
        if (std::string(c.cls) == "TfrmSelections4" && !v4) {
            EXPECT_TRUE(opened.empty()) << c.action;
            continue;
        }
        ASSERT_EQ(opened.size(), 1u) << c.action;
        EXPECT_EQ(opened[0]->ClassName(), c.cls);
        EXPECT_EQ(opened[0]->GetConnection(), Db(*main, "A")) << c.action;
    }
    int filtersRun = 0;
    QAction* filters = TfrmMain::FindActionByName(main.get(), "acFilters");
    QObject::connect(filters, &QAction::triggered, [&] { ++filtersRun; });
    boxes.clear();
    filters->setEnabled(false);
    main->acExport->setEnabled(true);
    main->acExport->trigger();
    EXPECT_TRUE(boxes.empty());
    filters->setEnabled(true);
    main->acExport->trigger();
    // (the filters' request may have its own box after it)
    ASSERT_FALSE(boxes.empty());
    EXPECT_EQ(boxes.front(), "Export je realizován výběrem dat (objektů) - tisk - export.");
    EXPECT_EQ(filtersRun, 1);
}

// The first start's timer only notes that the first start is over, in a
// Product.ini that exists.
TEST_F(MainTools, MainToolsFirstStartEndsInProductIni) {
    main = MakeMain(DatabaseXml("A", true));
    ASSERT_TRUE(main->Hooks.ActiveContent);
    const std::string file = GetProductIniFileName();
    std::filesystem::remove(file);
    main->Hooks.ActiveContent();
    EXPECT_FALSE(std::filesystem::exists(file));
    test::WriteFile(file, "[Kartex]\nVeryFirstStart=1\n[Client]\nCloseToTray=1\n");
    main->Hooks.ActiveContent();
    const TIniDocument ini = TIniDocument::Load(file);
    EXPECT_FALSE(ini.ReadBool("Kartex", "VeryFirstStart", true));
    EXPECT_TRUE(ini.ReadBool("Client", "CloseToTray", false));
}

TEST(MainToolsSessionHandlers, MainToolsSqlResultsTakeTheNextFreeFileAndWebArchivesANewOne) {
    test::TempDir dir;
    test::WriteFile(dir / "SqlRes_000.txt", "old");
    test::WriteFile(dir / "SqlRes_002.txt", "old");
    EXPECT_EQ(WriteSqlResultFile(dir.str(), "first"), (dir / "SqlRes_001.txt").string());
    EXPECT_EQ(WriteSqlResultFile(dir.str(), "second"), (dir / "SqlRes_003.txt").string());
    EXPECT_EQ(test::ReadFile(dir / "SqlRes_003.txt"), "second");
    EXPECT_EQ(WriteSqlResultFile((dir / "missing").string(), "x"), "");
    const std::string a = StoreReportView(dir.str(), true, "MIME-Version: 1.0\r\n");
    const std::string b = StoreReportView(dir.str(), true, "MIME-Version: 1.0\r\n");
    EXPECT_NE(a, b);
    EXPECT_EQ(std::filesystem::path(a).extension(), ".mht");
    EXPECT_EQ(test::ReadFile(a), "MIME-Version: 1.0\r\n");
    EXPECT_EQ(StoreReportView(dir.str(), false, "not a package"), "");
}

}  // namespace
}  // namespace kx
