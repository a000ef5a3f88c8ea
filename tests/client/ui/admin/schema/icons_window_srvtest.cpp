// The icon library window against the real KxSrv4 on a schemer-made 4.x
// database: icons added from picture files reach the ICONS table as
// one-image icon files, renames and deletions, exports of several icons
// into a folder with the replace question, and the solution filter.
#include <gtest/gtest.h>

#include <QAction>
#include <QPainter>
#include <QToolButton>
#include <QTreeWidget>

#include <filesystem>
#include <memory>
#include <string>
#include <vector>

#include "client/core/caches/cached_icon_list.h"
#include "client/core/client_test_helpers.h"
#include "client/core/connections/connection_data.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/session/open_databases.h"
#include "client/ui/admin/schema/icons_window.h"
#include "client/ui/connections/empty_text_tree.h"
#include "common/text/base64.h"
#include "common/ui/dialogs/confirm_replace_dialog.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/icons/icon_file_writer.h"
#include "common/xml/xml_document.h"
#include "support/fb_test_db.h"
#include "support/line_client.h"
#include "support/protocol_exchange.h"
#include "support/qt/qt_wait.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace kx {
namespace {

using test::WaitUntil;

// Runs the icon library window against a live server process and compares what the tree shows with
// the recorded commands and streams, the ICONS table and the files on disk. SetUp prepares the
// database, logs in and puts recorders around the send and question callbacks before the window
// gets its connection. The window works asynchronously, so the cases wait for Idle or for a row to
// change before they look. Most of them start with AddSamples, which sends three generated
// pictures through the window. The last case takes only the filter's SQL from the window and sends
// it over a plain line connection as another user.
QImage SamplePicture(int pixels, QColor colour) {
    QImage image(pixels, pixels, QImage::Format_ARGB32);
    // A new QImage has uninitialised pixels, so it is cleared before painting. The square then
    // covers the middle half: for 32 pixels it starts at 8 and is 16 wide.
    image.fill(Qt::transparent);
    // The painter is a temporary that ends with this statement, so painting is finished before the
    // image is returned.
    QPainter(&image).fillRect(pixels / 4, pixels / 4, pixels / 2, pixels / 2, colour);
    return image;
}

// Returns the script's text: one line with the image count and type, then one line for each image
// with its size, depth and mask. The cases compare this text as a whole, line ends included.
std::string IcoHeaders(const std::filesystem::path& file) {
    return test::RunProcess({"python3", std::string(KX_SOURCE_DIR) + "/tests/support/ico_headers.py", file.string()})
        .output;
}

class IconLibraryWindowServer : public ::testing::Test {
protected:
    // The manager keeps to the order of the fields: ui is declared before it and so is already
    // constructed when its address is passed.
    IconLibraryWindowServer() : manager(&ui) {}

    void SetUp() override {
        test::QtApp();
        database = test::CreateSchemaDatabase(server.Root());
        isql = std::make_unique<test::FbTestDb>(test::FbTestDb::ExistingFile{}, database);
        isql->Run("INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (17, 'Seventeen', 'h17');\ncommit;\n");
        test::ListDatabase(server, test::FirebirdEntry("DEMO", database));
        ASSERT_TRUE(server.Start()) << server.Error();
        ASSERT_TRUE(test::LoginOnLoopback(manager, rec, server.Port(), "DEMO", "masterkey"))
            << ui.AllConsole() << server.ReadLog();
        SetOpenDatabases(&list);
        session = list.GetSession(&rec);
        // Fatal, since the lines below work through this pointer.
        ASSERT_NE(session, nullptr);
        // Solution 17 is the row inserted above. The filter case later adds a class to the same
        // solution.
        session->Solutions->ForceActiveSolution(17);
        session->LoadDBInfo();
        // The security level arrives from the server after LoadDBInfo has returned. The cases need
        // the editing actions, which are hidden at level 1.
        ASSERT_TRUE(WaitUntil([&] { return session->GetSecurityLevel() >= 3; }));
        // As the main window binds it.
        session->OnIconsChange = [](TKartexOpenDatabase& s, bool begin, bool, bool) {
            // The callback comes at the beginning and at the end of a change; the windows are
            // reloaded only at the end, when the new icons are in place.
            if (!begin) ReloadIconWindows(s);
        };
        // The handler in place is copied before it is replaced, and the recorder passes each call
        // on to it. The traffic still reaches the server and its result still reaches the caller.
        const auto sendStream = rec.OnSendStream;
        rec.OnSendStream = [this, sendStream](TConnectionData* c, std::string_view stream, const std::string& command,
                                              const std::string& params, const std::string& id, int compression) {
            streams.push_back({command, std::string(stream)});
            return sendStream(c, stream, command, params, id, compression);
        };
        const auto send = rec.OnSendCommand;
        rec.OnSendCommand = [this, send](TConnectionData* c, const std::string& command, const std::string& params,
                                         const std::string& id) {
            // Command and parameters are joined by one blank, the form in which the filter case
            // compares the last entry.
            commands.push_back(command + " " + params);
            return send(c, command, params, id);
        };
        window = std::make_unique<TfrmIcons4>();
        window->ShowMessage = [this](uint8_t, const std::string& text, const std::string&) {
            messages.push_back(text);
            // Read at the moment of the question, so a case can change the answer between two
            // calls without setting the callback again.
            return answer;
        };
        window->show();
        // Comes after the recorders are in place, so that the first load is recorded as well.
        window->SetConnection(&rec);
        ASSERT_TRUE(Idle());
        // The list is not empty at the start. Later counts are taken relative to this number.
        builtIn = Rows();
    }
    void TearDown() override {
        // The window goes first, while the database list it works with is still registered.
        window.reset();
        SetOpenDatabases(nullptr);
    }
    bool Idle() {
        // Both conditions are needed: the window has no load step left, and the connection has no
        // request under way.
        return WaitUntil([&] { return window->LoadPhase == 0 && !ConnectionBusy(rec.Socket.get()); });
    }
    int Rows() const { return window->vstIcons->topLevelItemCount(); }
    // Finds the first row whose second column equals the name, or returns nullptr. The cases also
    // use that nullptr as proof that an icon has gone.
    QTreeWidgetItem* Row(const std::string& name) const {
        for (int i = 0; i < Rows(); ++i)
            if (window->vstIcons->topLevelItem(i)->text(1).toStdString() == name) return window->vstIcons->topLevelItem(i);
        return nullptr;
    }
    void Select(const std::vector<std::string>& names) {
        window->vstIcons->clearSelection();
        for (const std::string& name : names) {
            QTreeWidgetItem* row = Row(name);
            // A failed assertion leaves only this method. The caller goes on with whatever was
            // selected up to then.
            ASSERT_NE(row, nullptr) << name;
            row->setSelected(true);
        }
    }
    std::string Value(const std::string& select) const {
        const auto rows = isql->Query(select + ";");
        // The statement has to name its result column V. An empty result becomes a text that
        // equals no expected value, so the comparison fails readably instead of reading past the
        // end.
        return rows.empty() ? std::string("<no row>") : rows[0].at("V");
    }
    std::vector<std::string> StreamsOf(const std::string& command) const {
        std::vector<std::string> found;
        for (const auto& [name, stream] : streams)
            if (name == command) found.push_back(stream);
        return found;
    }
    // Sample files of the three picture kinds, named as the icons become.
    std::vector<std::string> SampleFiles() {
        // This format has no alpha channel, so the green square sits on a solid magenta ground. At
        // 40x40 the picture also has neither of the two icon sizes and must be scaled.
        QImage bmp(40, 40, QImage::Format_RGB32);
        bmp.fill(QColor(255, 0, 255));
        QPainter(&bmp).fillRect(10, 10, 20, 20, QColor(0, 128, 0));
        EXPECT_TRUE(bmp.save(QString::fromStdString((files / "Zelena.bmp").string()), "BMP"));
        SaveGifFile(SamplePicture(32, QColor(255, 0, 0)), (files / "Cervena.gif").string());
        // The icon file is the one sample that brings both sizes along, as two separate images.
        TIcons ico;
        ico.Add() = SamplePicture(16, QColor(0, 0, 255));
        ico.Add() = SamplePicture(32, QColor(0, 0, 255));
        ico.SaveToFile((files / "Modra.ico").string());
        return {(files / "Zelena.bmp").string(), (files / "Cervena.gif").string(), (files / "Modra.ico").string()};
    }
    void AddSamples() {
        window->AddFiles(SampleFiles());
        // The row count alone is not enough: the rows may be there while the connection is still
        // busy with the rest of the load.
        ASSERT_TRUE(WaitUntil([&] { return Rows() == builtIn + 3 && Idle(); })) << server.ReadLog();
        // Large pictures come after the list.
        ASSERT_TRUE(WaitUntil([&] {
            // Each pass stops at the first sample without its large picture, asks for the large
            // icons again and reports "not yet". The wait ends only when all three have one.
            for (const char* name : {"Zelena", "Cervena", "Modra"}) {
                const QTreeWidgetItem* row = Row(name);
                if (!row || !session->Icons.GetHeader(window->CacheIndexOf(row)).Present[kIconLarge]) {
                    session->LoadLargeIcons();
                    return false;
                }
            }
            return true;
        }));
    }

    test::TServerProcess server;
    std::string database;
    std::unique_ptr<test::FbTestDb> isql;
    test::RecordingUi ui;
    TConnectionsManager manager;
    TConnectionRec rec;
    TKartexOpenDatabaseList list;
    TKartexOpenDatabase* session = nullptr;
    std::unique_ptr<TfrmIcons4> window;
    // Pairs of command name and stream body, in the order sent.
    std::vector<std::pair<std::string, std::string>> streams;
    std::vector<std::string> commands;
    std::vector<std::string> messages;
    // The reply to every message box; a case that wants a refusal sets IDNO first.
    int answer = IDYES;
    int builtIn = 0;
    test::TempDir files;
};

TEST_F(IconLibraryWindowServer, IconLibraryWindowAddsPictureFilesAsOneImageIconsOfBothSizes) {
    const std::string before = Value("select count(*) as V from icons");
    AddSamples();
    const std::vector<std::string> sent = StreamsOf("insertIcons");
    // Three files must travel in one request with three rows, not in one request each.
    ASSERT_EQ(sent.size(), 1u);
    const XmlDocument doc = XmlDocument::LoadMemory(sent[0], "insertIcons");
    const std::vector<XmlNode> rows = doc.root().children("R");
    ASSERT_EQ(rows.size(), 3u);
    int checked = 0;
    for (const XmlNode& row : rows) {
        // Every row needs both columns, whatever its source held: the GIF has only 32 pixels and
        // the bitmap 40, yet each must yield a 16 and a 32 icon. This makes six files to check.
        for (const auto& [column, pixels] : {std::pair<const char*, int>{"ICON_SMALL", 16}, {"ICON_LARGE", 32}}) {
            const XmlNode field = row.child(column);
            ASSERT_TRUE(field) << column;
            const auto file = files / ("check" + std::to_string(checked++) + ".ico");
            test::WriteFile(file, DecodeBase64(field.text()));
            const std::string size = std::to_string(pixels);
            // For the small column the expected text is "images=1 type=1", then "16x16 bpp=24
            // mask=1".
            EXPECT_EQ(IcoHeaders(file), "images=1 type=1\n" + size + "x" + size + " bpp=24 mask=1\n") << column;
        }
    }
    EXPECT_EQ(Value("select count(*) as V from icons"), std::to_string(std::stoi(before) + 3));
    EXPECT_EQ(Value("select count(*) as V from icons where name in ('Zelena', 'Cervena', 'Modra') and "
                    "icon_small is not null and icon_large is not null"),
              "3");
}

TEST_F(IconLibraryWindowServer, IconLibraryWindowRenamesOnlyToANewNameAndAsksBeforeDeleting) {
    AddSamples();
    Select({"Modra"});
    window->Rename("  Modra  ");
    EXPECT_TRUE(StreamsOf("updateIcons").empty()) << "the same name with blanks around it sends nothing";
    window->Rename("  Nebeska ");
    ASSERT_TRUE(WaitUntil([&] { return Row("Nebeska") != nullptr; })) << server.ReadLog();
    // Compared without blanks, so the name must have been trimmed before it was stored.
    EXPECT_EQ(Value("select count(*) as V from icons where name = 'Nebeska'"), "1");

    KartexConf().ConfirmDelete = true;
    Select({"Zelena"});
    answer = IDNO;
    window->DeleteSelected();
    // The refusal must have asked exactly once and sent nothing. The same selection is then
    // deleted with the answer changed to yes.
    ASSERT_EQ(messages.size(), 1u);
    EXPECT_TRUE(StreamsOf("deleteIcons").empty());
    answer = IDYES;
    window->DeleteSelected();
    ASSERT_TRUE(WaitUntil([&] { return Row("Zelena") == nullptr; })) << server.ReadLog();
    EXPECT_EQ(StreamsOf("deleteIcons").size(), 1u);
    EXPECT_EQ(Value("select count(*) as V from icons where name = 'Zelena'"), "0");

    // Below the editing level only export and refresh are offered.
    window->ApplySecurityLevel(1);
    for (QAction* a : {window->acNew, window->acEdit, window->acEditSmall, window->acChangeName, window->acDelete})
        EXPECT_FALSE(a->isVisible()) << a->objectName().toStdString();
    EXPECT_TRUE(window->acExport->isVisible());
    EXPECT_TRUE(window->acRefresh->isVisible());
}

TEST_F(IconLibraryWindowServer, IconLibraryWindowExportsSeveralIconsIntoTheFolderOnly) {
    AddSamples();
    Select({"Cervena"});
    // As a path this name would climb out of the target folder. Both separators are dropped on
    // export, so a/..\b becomes the plain file name a..b.ico.
    window->Rename("a/..\\b");
    ASSERT_TRUE(WaitUntil([&] { return Row("a/..\\b") != nullptr; })) << server.ReadLog();
    test::TempDir out;
    const auto folder = out / "export";
    std::filesystem::create_directories(folder);
    // All three target files exist beforehand, so each one would raise the replace question.
    for (const char* name : {"a..b.ico", "Modra.ico", "Zelena.ico"}) test::WriteFile(folder / name, "old");
    std::vector<std::string> asked;
    // Used up from the front: No for a..b.ico, then yes to all for Modra.ico, which also covers
    // Zelena.ico. There is no answer for a third question.
    std::vector<int> answers = {crNo, crYesToAll};
    window->AskReplace = [&](const std::string&, const std::string& text) {
        asked.push_back(text);
        const int next = answers.front();
        answers.erase(answers.begin());
        return next;
    };
    Select({"a/..\\b", "Modra", "Zelena"});
    window->ExportIcons(folder.string());
    ASSERT_EQ(asked.size(), 2u) << "yes to all writes the rest without asking";
    EXPECT_NE(asked[0].find("\"a..b.ico\""), std::string::npos) << asked[0];
    EXPECT_EQ(test::ReadFile(folder / "a..b.ico"), "old") << "No skips that icon";
    // An exported file holds both sizes together, unlike the table, where each column holds a file
    // with one image.
    for (const char* name : {"Modra.ico", "Zelena.ico"})
        EXPECT_EQ(IcoHeaders(folder / name), "images=2 type=1\n16x16 bpp=24 mask=1\n32x32 bpp=24 mask=1\n") << name;
    size_t inside = 0;
    // Counts whatever lies next to the export folder. This has to run before "fresh" is created,
    // which would be counted too.
    for (const auto& entry : std::filesystem::directory_iterator(out.path())) inside += entry.path() == folder ? 0 : 1;
    EXPECT_EQ(inside, 0u) << "nothing is written beside the folder";

    // Without the question (a new folder) every icon is written, the odd name inside the folder.
    const auto fresh = out / "fresh";
    std::filesystem::create_directories(fresh);
    // The three icons are still selected from the first export.
    window->ExportIcons(fresh.string());
    EXPECT_EQ(IcoHeaders(fresh / "a..b.ico"), "images=2 type=1\n16x16 bpp=24 mask=1\n32x32 bpp=24 mask=1\n");
    // One icon as a bitmap and a GIF picture.
    const int modra = window->CacheIndexOf(Row("Modra"));
    // The file extension decides the format. The sizes checked below show that the large picture
    // is the one written.
    window->ExportIcon(modra, (fresh / "m.bmp").string());
    window->ExportIcon(modra, (fresh / "m.gif").string());
    EXPECT_EQ(QImage(QString::fromStdString((fresh / "m.bmp").string())).size(), QSize(32, 32));
    EXPECT_EQ(QImage(QString::fromStdString((fresh / "m.gif").string())).size(), QSize(32, 32));
}

TEST_F(IconLibraryWindowServer, IconLibraryWindowFiltersToTheIconsTheSolutionUses) {
    AddSamples();
    // The id is given by the database, so it is looked up by name and put into the class row
    // below.
    const std::string used = Value("select icon_id as V from icons where name = 'Modra'");
    // Written directly to the database, so the client can learn of this use only by asking the
    // server. Modra is the one sample that solution 17 then uses.
    isql->Run("INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME, ICON_ID) VALUES (17, 1, 'Folder', 2, " + used +
              ");\ncommit;\n");
    window->SetFilterBySOL(true);
    EXPECT_EQ(window->tbFilterBySOL->text().toStdString(), "Pouze v řešení");
    ASSERT_TRUE(WaitUntil([&] { return !window->FilterIds.empty(); })) << server.ReadLog();
    EXPECT_EQ(commands.back(), "sqlSelect " + window->FilterQuery());
    EXPECT_FALSE(Row("Modra")->isHidden());
    // Filtered rows are hidden but stay in the tree, so switching the filter off can show them
    // again without a new load; the checks after that do not wait.
    EXPECT_TRUE(Row("Zelena")->isHidden());
    EXPECT_TRUE(Row("Cervena")->isHidden());
    window->SetFilterBySOL(false);
    EXPECT_TRUE(window->FilterIds.empty());
    EXPECT_FALSE(Row("Zelena")->isHidden());
}

// The filter's statement is an ordinary user's SQL as well: it reads only
// through what his rights let him read, and is answered.
TEST_F(IconLibraryWindowServer, IconLibraryFilterAnswersAnOrdinaryUser) {
    // Lists the same database file under a second name, with BOB as its user, while the server is
    // already running.
    test::ListServerDatabase(server, "clerk", database, "masterkey", "BOB");
    test::TLineClient clerk;
    ASSERT_TRUE(clerk.Connect(server.Port()));
    // The server speaks first: its opening line is read here so that the login reply is not
    // confused with it.
    ASSERT_TRUE(clerk.ReadLine());
    ASSERT_EQ(test::Ask(clerk, "login database=clerk,username=bob,password=masterkey").substr(0, 8), "loggedIn");
    const std::string reply = test::Ask(clerk, "1 sqlSelectAsTXT " + window->FilterQuery());
    // A reply with " stream " carries a result, which shows that the statement was accepted under
    // this user's rights.
    EXPECT_NE(reply.find(" stream "), std::string::npos) << reply;
}

}  // namespace
}  // namespace kx
