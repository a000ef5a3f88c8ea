// The update step against the real KxSrv4 on 127.0.0.1: the files of its
// update folder come down one at a time into the user's updates folder; OK
// starts only a setup its publisher signed and merges the bundles, whose
// time stamp the next checkVersions carries; Cancel deletes what came.
#include <gtest/gtest.h>

#include <QApplication>
#include <QDeadlineTimer>
#include <QPushButton>
#include <QTimer>
#include <QTreeWidget>

#include <filesystem>

#include "client/core/caches/shortcut_list.h"
#include "client/core/connections/connection_data.h"
#include "client/ui/connections/connections_frame.h"
#include "client/ui/shortcuts/shortcut_list_files.h"
#include "client/ui/updates/client_update_step.h"
#include "client/ui/updates/updates_window.h"
#include "common/files/file_utils.h"
#include "common/language/language_manager.h"
#include "common/text/time_utils.h"
#include "support/argv_record.h"
#include "support/fb_test_db.h"
#include "support/folder_roots.h"
#include "support/qt/qt_wait.h"
#include "support/server_process.h"
#include "support/test_paths.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::WaitUntil;

// This name is the base for others: the signature is offered as this name plus ".p7s", and the
// window rows, the log and the started argv[0] are checked against it.
constexpr const char* kSetup = "setup_brandel_4.exe";
// One group with one shortcut, so a merged bundle shows as a group count of 1 and a bundle that
// was not merged leaves it at 0.
constexpr const char* kBundleXml =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?><SHORTCUTS><GROUP caption=\"Obchod\">"
    "<SHORTCUT caption=\"Firmy\"/></GROUP></SHORTCUTS>";

// Publisher signs with the key whose certificate the step is told to accept, Foreign with an
// equally well-formed but different self-signed key, and None leaves no .p7s file at all.
enum class TSigner { Publisher, Foreign, None };

// ASSERT_EQ returns from this function only. The caller goes on after a failed tool, and the
// failure message with the tool's output explains the later ones.
void RunTool(const std::vector<std::string>& args) {
    const test::ProcessResult r = test::RunProcess(args);
    ASSERT_EQ(r.exitCode, 0) << args.front() << ": " << r.output;
}

// Once every download was answered (OK shown again), act gets the window.
void WhenDownloaded(std::function<void(TfrmUpdates&)> act, QDeadlineTimer deadline = QDeadlineTimer(30000)) {
    // Must be called before step.Run, which returns only once the window is closed; the timer then
    // fires inside the window's own event loop. It looks again every 10 ms.
    QTimer::singleShot(10, [act = std::move(act), deadline]() mutable {
        auto* window = qobject_cast<TfrmUpdates*>(QApplication::activeModalWidget());
        // A visible OK alone does not count as the end: CurrentIndex must also have reached a row.
        if (window && window->CurrentIndex >= 0 && window->sbOK->isVisible()) return act(*window);
        if (deadline.hasExpired()) {
            // Cancel is clicked so that the modal window closes and Run returns. The test then
            // fails instead of hanging.
            ADD_FAILURE() << "the downloads did not end";
            if (window) window->sbCancel->click();
            return;
        }
        // The same deadline is handed on, so the 30 seconds cover all the tries together. The
        // callback is moved along, which is why the lambda is mutable.
        WhenDownloaded(std::move(act), deadline);
    });
}

// The build's language files, Czech chosen.
struct TCzechTexts {
    // The switch is cleared before Initialize so that the texts come from the XML files of the
    // source tree. The Czech sentences expected below depend on it.
    TCzechTexts() {
        const std::string langs = std::string(KX_SOURCE_DIR) + "/data/lang/";
        UseCompiledFiles = false;
        LanguageManager().Initialize("KARTEX", langs, "*.xml", langs, "");
        LanguageManager().SetLanguage("czech.xml");
    }
    ~TCzechTexts() {
        LanguageManager().ClearTexts();
        UseCompiledFiles = compiled;
    }
    // Although declared last, this is initialised before the constructor body runs, so it holds
    // the value from before the change and the destructor can put it back.
    const bool compiled = UseCompiledFiles;
};

class ClientUpdates : public ::testing::Test {
protected:
    // Makes two self-signed certificates, each with its own key. The file names publisher and
    // foreign are the ones OfferSetup picks from.
    void SetUp() override {
        for (const char* who : {"publisher", "foreign"})
            RunTool({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", std::string("/CN=") + who,
                 "-days", "2", "-keyout", (keys / (std::string(who) + ".key")).string(), "-out",
                 (keys / (std::string(who) + ".pem")).string()});
        fs::create_directories(offered / "Shortcuts");
    }

    // The recording stand-in as a client setup of that version, signed as asked.
    void OfferSetup(const std::string& version, TSigner signer, bool tamper = false) {
        const fs::path file = offered / kSetup;
        // The version and the captions by language go into the program itself as a section named
        // .kxver, so each offered setup carries its own version.
        test::WriteFile(keys / "kxver", "FixedFileVersion=" + version +
                                            "\nFileDescription=CZ=Aktualizace klienta;EN=Client update\n");
        // This has to come before signing, as the added section is part of the bytes the signature
        // covers.
        RunTool({"objcopy", "--add-section", ".kxver=" + (keys / "kxver").string(), KX_ARGV_RECORDER, file.string()});
        if (signer != TSigner::None) {
            const std::string who = signer == TSigner::Publisher ? "publisher" : "foreign";
            // The signature is detached: the .p7s holds no copy of the program. With -binary the
            // bytes are signed as they are, without line-end conversion.
            RunTool({"openssl", "cms", "-sign", "-binary", "-in", file.string(), "-signer",
                 (keys / (who + ".pem")).string(), "-inkey", (keys / (who + ".key")).string(), "-outform", "DER",
                 "-out", file.string() + ".p7s"});
        }
        // Done after signing, so the signature belongs to the earlier bytes. Flipping the lowest
        // bit of the middle byte, 0x41 to 0x40 for example, keeps the file's length.
        if (tamper) {
            std::string bytes = test::ReadFile(file);
            bytes[bytes.size() / 2] ^= 1;
            test::WriteFile(file, bytes);
        }
        fs::permissions(file, fs::perms::owner_all);
    }
    // The time this file is written matters too: the first test compares the client's LastCheck
    // with it.
    void OfferBundle(const std::string& name) { test::WriteFile(offered / "Shortcuts" / name, kBundleXml); }

    // The server has to run first, because its port is written into the connections file that the
    // frame loads. Files can still be offered or removed later, as the tests do between
    // connections.
    void StartServer() {
        ASSERT_TRUE(server.Start()) << server.Error();
        const std::string file = (roots.user() / "Bin/Connections.xml").string();
        test::WriteFile(file, "<?xml version=\"1.0\" encoding=\"windows-1250\"?><CONNECTIONS><CONNECTION "
                              "server=\"127.0.0.1\" port=\"" + std::to_string(server.Port()) + "\"/></CONNECTIONS>");
        TConnectionsFrameOptions options;
        options.ConnectionsFile = file;
        options.LogFolder = (roots.user() / "Logs").string();
        // No log writer runs; Log() reads the lines still pending in the frame's log backup.
        options.StartLogWriter = false;
        frame = std::make_unique<TfrmConnections>(nullptr, options);
        // Any question is answered with 1 at once, so no box can block the test.
        frame->MessageBox = [](const std::string&, const std::string&, int, const std::string&) { return 1; };
        frame->RefreshConnections();
        frame->acLogActivity->setChecked(true);
        frame->UpdateConsole();
        frame->Manager().CheckDBList = false;
        // Keeps the raw list for the tests and hands it to the step. Connect waits for the step to
        // report it as pending.
        frame->Manager().OnVersionsChecked = [this](TConnectionRec& rec, const std::string& stream) {
            lists.push_back(stream);
            step.Keep(rec, stream);
        };
        step.Hooks.ErrorLine = [this](const std::string& line) { errors.push_back(line); };
        step.Hooks.ConsoleLine = [this](const std::string& line) { frame->AddConsoleLine(line, false); };
        step.Hooks.PublisherCertificate = (keys / "publisher.pem").string();
        step.Hooks.CloseMain = [this] { closed = true; };
        step.Hooks.Prepare = [](TfrmUpdates& window) { window.RunningVersion = "4.0.3.0"; };
        // Bundles are merged into the fixture's own list, where the tests count the groups.
        step.Hooks.ImportShortCuts = [this](const std::string& folder) {
            ImportShortCutUpdates(shortcuts, folder, (roots.user() / "Shortcuts_CZ.sml").string(), {});
        };
    }

    // Connects and waits for the server's update list.
    void Connect() {
        // Connects the only connection of the file. On return the list has arrived but no window
        // is open yet: that is left to step.Run, so a test can still change the offered files in
        // between.
        frame->Tree()->setCurrentItem(frame->Tree()->topLevelItem(0));
        frame->acConnect->trigger();
        ASSERT_TRUE(WaitUntil([this] { return step.Pending(); }, 30000)) << Log();
    }

    void Disconnect() {
        // Waits until the socket is really down, so that a following Connect starts a new
        // connection with its own checkVersions.
        frame->CloseAll();
        ASSERT_TRUE(WaitUntil([this] { return !IsConnected(frame->RecordOf(frame->Tree()->topLevelItem(0))->Socket.get()); }));
    }

    // Joins the pending lines in their order, so positions found in this text can be compared to
    // tell which message came first.
    std::string Log() const {
        std::string all;
        for (const std::string& line : frame->LogBackup().PendingLines()) all += line + "\n";
        return all;
    }

    // The user's updates folder.
    fs::path UpdatesDir() const { return TfrmUpdates().UpdatesDir; }

    // The order of the members matters. The folder roots exist before anything that uses them,
    // offered needs the server and record needs keys. Destruction runs backwards, so the step and
    // the frame go before the server and the folders.
    test::TestFolderRoots roots;
    TCzechTexts texts;
    test::TServerProcess server;
    test::TempDir keys;
    const fs::path offered = server.CommonDir() / "Updates" / "Client";
    const fs::path record = keys / "argv";
    // The started program inherits this variable and with it learns where to write its arguments.
    // No record at that path means that no setup was started.
    test::ScopedEnv argvFile{"KX_ARGV_FILE", record.string()};
    std::unique_ptr<TfrmConnections> frame;
    TClientUpdateStep step;
    TKX_ShortCutList shortcuts;
    std::vector<std::string> lists, errors;
    bool closed = false;
};

// Follows one whole update: two rows downloaded, OK, the setup started, the bundle merged, and
// then a second connection that carries the bundle's time to the server.
TEST_F(ClientUpdates, ClientUpdatesOKStartsTheSignedSetupAndTheNextCheckCarriesTheBundlesTime) {
    OfferSetup("4.1.0.0", TSigner::Publisher);
    OfferBundle("x.sml");
    StartServer();
    Connect();
    std::vector<std::string> rows;
    WhenDownloaded([&](TfrmUpdates& window) {
        for (int i = 0; i < window.ItemCount(); ++i)
            rows.push_back(window.ItemText(i, TfrmUpdates::colFile) + (window.ItemDownloaded(i) ? " saved" : ""));
        window.sbOK->click();
    });
    step.Run(nullptr, frame->Manager());
    EXPECT_EQ(rows, (std::vector<std::string>{std::string(kSetup) + " saved", "Shortcuts\\x.sml saved"}));
    // one request at a time: each answer comes before the next request
    const std::string log = Log();
    // The leading space and the line end make the match exact: a search for setup_brandel_4.exe
    // does not hit the line of setup_brandel_4.exe.p7s.
    const auto sent = [&log](const std::string& file) { return log.find(" downloadUpdate " + file + "\n"); };
    const auto came = [&log](const std::string& file) { return log.find(" updateDownloaded " + file + "\n"); };
    const std::string setup = kSetup, signature = setup + ".p7s", bundle = "Shortcuts\\x.sml";
    // Three files are requested although the window shows two rows, since the signature is fetched
    // along with its setup.
    for (const std::string& file : {setup, signature, bundle}) {
        ASSERT_NE(sent(file), std::string::npos) << file << "\n" << log;
        EXPECT_LT(sent(file), came(file)) << file << "\n" << log;
    }
    EXPECT_LT(came(setup), sent(signature)) << log;
    EXPECT_LT(came(signature), sent(bundle)) << log;

    // the setup started from the updates folder with the language and its component
    const auto started = test::WaitForArgvRecord(record);
    ASSERT_TRUE(started) << (errors.empty() ? "" : errors[0]);
    // UpdatesDir ends in a slash, so parent_path() only drops that slash and still names the
    // updates folder itself.
    EXPECT_EQ(started->currentDir, UpdatesDir().parent_path().string());
    ASSERT_EQ(started->argv.size(), 3u);
    EXPECT_EQ(started->argv[0], (UpdatesDir() / kSetup).string());
    EXPECT_EQ(started->argv[1], "/LANG=CZ");
    EXPECT_EQ(started->argv[2], "/COMPONENTS=\"kxclient\"");
    EXPECT_TRUE(closed);
    EXPECT_TRUE(errors.empty()) << errors[0];
    // the bundle went into the bar and left the folder
    ASSERT_EQ(shortcuts.GetGroupCount(), 1);
    EXPECT_EQ(shortcuts.GetGroup(0)->Caption, "Obchod");
    EXPECT_FALSE(fs::exists(UpdatesDir() / "x.sml"));
    // The time is taken from the server's file, as the user's copy is gone by now.
    const std::string stamp = DateTimeToDEF_DateTimeFormat(GetFileDateTime((offered / "Shortcuts" / "x.sml").string()));
    EXPECT_EQ(frame->Manager().LastCheck, stamp);

    // the next check offers no bundle older than that (and here no setup)
    fs::remove(offered / kSetup);
    Disconnect();
    Connect();
    EXPECT_NE(Log().find(":< checkVersions \"sml_lu=" + stamp + "\""), std::string::npos) << Log();
    ASSERT_EQ(lists.size(), 2u);
    EXPECT_EQ(lists[1].find("SHORTCUT"), std::string::npos) << lists[1];
    // Run is called without anyone to close a window, so only when the list names no file; a
    // window would otherwise block here.
    if (lists[1].find("file=") == std::string::npos) step.Run(nullptr, frame->Manager());  // no window
}

TEST_F(ClientUpdates, ClientUpdatesAFailedFirstDownloadDoesNotStopTheSecond) {
    OfferSetup("4.1.0.0", TSigner::Publisher);
    OfferBundle("x.sml");
    StartServer();
    Connect();
    // Removed after the list has arrived, so the setup is still offered but the server cannot open
    // it when asked.
    fs::remove(offered / kSetup);
    std::vector<std::string> rows;
    WhenDownloaded([&](TfrmUpdates& window) {
        for (int i = 0; i < window.ItemCount(); ++i)
            rows.push_back(window.ItemText(i, TfrmUpdates::colStatus) + (window.ItemDownloaded(i) ? " saved" : ""));
        window.sbOK->click();
    });
    step.Run(nullptr, frame->Manager());
    ASSERT_EQ(rows.size(), 2u);
    // rfind with position 0 tests for a prefix: the status may go on after the file name.
    EXPECT_EQ(rows[0].rfind("Cannot open file \"" + std::string(kSetup) + "\"", 0), 0u) << rows[0];
    EXPECT_EQ(rows[1].substr(rows[1].size() - 6), " saved") << rows[1];
    // OK was clicked, yet with no setup saved nothing is started and the main window stays open,
    // while the bundle is still merged.
    EXPECT_FALSE(test::ReadArgvRecord(record));
    EXPECT_FALSE(closed);
    EXPECT_EQ(shortcuts.GetGroupCount(), 1);
}

// A setup that fails its check never starts; its row says it was not
// installed, its files leave the user's folder, the window tells the user
// once in Czech what happened and what to do (the technical reason is in the
// log), and
// the same offer at the next connection shows no window.
TEST_F(ClientUpdates, ClientUpdatesASetupWithoutItsPublishersSignatureNeverStarts) {
    // The text in why must appear in the log and must not appear in the window.
    struct Case {
        const char* what;
        TSigner signer;
        bool tamper;
        const char* why;
    };
    const Case cases[] = {
        {"a tampered byte", TSigner::Publisher, true, "does not match"},
        {"a foreign signer", TSigner::Foreign, false, "does not match"},
        {"no signature", TSigner::None, false, "has no signature"},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.what);
        fs::remove(offered / (std::string(kSetup) + ".p7s"));
        fs::remove(offered / kSetup);
        fs::remove(UpdatesDir() / "updates.ini");
        OfferSetup("4.1.0.0", c.signer, c.tamper);
        // The frame is still null only in the first pass, after the first setup has been offered.
        if (!frame) StartServer();
        errors.clear();
        Connect();
        std::string status, told;
        // Starts as true so that the check below fails if the callback did not run.
        bool downloaded = true;
        WhenDownloaded([&](TfrmUpdates& window) {
            // Read before OK is clicked: the signature has been checked and the row marked by the
            // time the downloads end.
            status = window.ItemText(0, TfrmUpdates::colStatus);
            downloaded = window.ItemDownloaded(0);
            told = window.lbPageHint->text().toStdString();
            window.sbOK->click();
        });
        step.Run(nullptr, frame->Manager());
        EXPECT_FALSE(test::ReadArgvRecord(record));
        EXPECT_FALSE(closed);
        EXPECT_EQ(status, "Nenainstalováno: nemá platný podpis vydavatele");
        EXPECT_FALSE(downloaded);
        EXPECT_FALSE(fs::exists(UpdatesDir() / kSetup));
        EXPECT_FALSE(fs::exists(UpdatesDir() / (std::string(kSetup) + ".p7s")));
        // told in the window, not in an errors list over it
        EXPECT_TRUE(errors.empty()) << errors[0];
        EXPECT_EQ(told.rfind("Aktualizace klienta: Aktualizace nebyla nainstalována, nemá platný podpis vydavatele.", 0),
                  0u) << told;
        EXPECT_NE(told.find("Obraťte se na správce aplikačního serveru"), std::string::npos) << told;
        for (const std::string& technical : {std::string(c.why), UpdatesDir().string(), std::string("error:")})
            EXPECT_EQ(told.find(technical), std::string::npos) << told;
        EXPECT_NE(Log().find(std::string(kSetup) + ": "), std::string::npos);
        EXPECT_NE(Log().find(c.why), std::string::npos) << Log();

        // offered again: no window, the connection goes on
        Disconnect();
        const size_t before = lists.size();
        Connect();
        ASSERT_EQ(lists.size(), before + 1);
        // The server still lists the setup; it is the client that remembers the refusal.
        EXPECT_NE(lists.back().find(kSetup), std::string::npos) << lists.back();
        bool shown = false;
        // If Run opened a window, this would fire inside it, note it and close it, so that a
        // failure cannot block the test.
        QTimer::singleShot(0, [&shown] {
            if (auto* window = qobject_cast<TfrmUpdates*>(QApplication::activeModalWidget())) {
                shown = true;
                window->sbCancel->click();
            }
        });
        step.Run(nullptr, frame->Manager());
        // With no window the timer is still waiting. It has to fire here, while the variable it
        // refers to still exists.
        QCoreApplication::processEvents();
        EXPECT_FALSE(shown);
        EXPECT_TRUE(errors.empty());
        Disconnect();
    }
}

TEST_F(ClientUpdates, ClientUpdatesCancelDeletesExactlyTheDownloadedFiles) {
    OfferSetup("4.1.0.0", TSigner::Publisher);
    OfferBundle("x.sml");
    StartServer();
    const fs::path dir = UpdatesDir();
    fs::create_directories(dir);
    test::WriteFile(dir / "kept.txt", "the user's");
    // The first parent_path() drops the closing slash and the second one the last folder, so for
    // ".../Updates/Client/" this is ".../Updates/x.sml". It has the bundle's name but lies outside
    // the folder to be cleared.
    const fs::path beside = dir.parent_path().parent_path() / "x.sml";
    test::WriteFile(beside, "beside the folder");
    Connect();
    std::vector<std::string> present;
    WhenDownloaded([&](TfrmUpdates& window) {
        // Noted while the window is open, to prove that the files had really arrived before Cancel
        // deleted them. The order is that of this list of names, not of the downloads.
        for (const char* name : {kSetup, "setup_brandel_4.exe.p7s", "x.sml"})
            if (fs::exists(dir / name)) present.push_back(name);
        window.sbCancel->click();
    });
    step.Run(nullptr, frame->Manager());
    EXPECT_EQ(present, (std::vector<std::string>{kSetup, "setup_brandel_4.exe.p7s", "x.sml"}));
    for (const char* name : {kSetup, "setup_brandel_4.exe.p7s", "x.sml"}) EXPECT_FALSE(fs::exists(dir / name)) << name;
    EXPECT_EQ(test::ReadFile(dir / "kept.txt"), "the user's");
    EXPECT_EQ(test::ReadFile(beside), "beside the folder");
    EXPECT_FALSE(test::ReadArgvRecord(record));
    // Bundles are merged on OK, so after Cancel the bar is still empty.
    EXPECT_EQ(shortcuts.GetGroupCount(), 0);
}

}  // namespace
}  // namespace kx
