// The document host against the real KxSrv4 on loopback, on an
// installer-made database: what it downloads and caches, what it posts, and
// what a refused close leaves on the server. The host's own commands are
// recorded on their way out; a second plain socket reads what the server
// holds.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QImage>

#include <fstream>
#include <regex>

#include "client/core/client_test_helpers.h"
#include "client/core/connection_data.h"
#include "client/core/connections_manager.h"
#include "client/core/open_databases.h"
#include "client/ui/documents/doc_frame.h"
#include "common/files/folders.h"
#include "common/files/password_form.h"
#include "common/ui/message_dialog.h"
#include "support/fb_test_db.h"
#include "support/folder_roots.h"
#include "support/line_client.h"
#include "support/protocol_exchange.h"
#include "support/qt/qt_wait.h"
#include "support/schema_db.h"
#include "support/server_db_entry.h"
#include "support/server_process.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::WaitUntil;

// The picture tests hand the host kind 7 although the property row made in SetUp has KIND 10, so
// what they see follows from the PropData they pass in, not from that row.
constexpr int16_t kPkImage = 7, kPkDocument = 10;

// A host that records what it sends and answers its message boxes itself.
class TRecordingHost : public TfrmDocFrame {
public:
    // The name is noted before the base class runs, so a command is listed even when the base call
    // then fails.
    int SendCommand(const std::string& command, const std::string& params, const std::string& id) override {
        sent.push_back(command);
        return TfrmDocFrame::SendCommand(command, params, id);
    }
    // Shares one list with SendCommand, so sent keeps the order across both ways out. streams
    // grows only here, so an index into sent does not fit streams; the tests count from the end
    // instead.
    int SendStream(std::string_view stream, const std::string& command, const std::string& params,
                   const std::string& id, int kind) override {
        sent.push_back(command);
        // The stream arrives as a view, so its bytes are copied to stay readable after the call.
        streams.emplace_back(stream);
        return TfrmDocFrame::SendStream(stream, command, params, id, kind);
    }
    // Replies at once, so a test never waits on a modal box. The question itself stays in boxes,
    // where a test can count it or print it.
    int AskUser(const std::string& text, const std::string&, int, const std::string& detail) override {
        boxes.push_back(text + "|" + detail);
        return answer;
    }
    bool Sent(const std::string& command) const { return std::count(sent.begin(), sent.end(), command) > 0; }

    std::vector<std::string> sent, streams, boxes;
    // A test that needs another reply sets this before the call that asks.
    int answer = IDNO;
};

// A file that cannot be opened reads as an empty string, so a comparison with known, non-empty
// content also shows that the file exists.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string ImageBytes(const char* format, Qt::GlobalColor color) {
    QImage image(16, 10, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    // The buffer writes into bytes, so bytes is declared first and destroyed last.
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}

// The leading %PDF- matters: one test stores this text under an unusable extension and expects the
// host to recognise it as pdf by its content.
const std::string kPdf = "%PDF-1.4\n1 0 obj << /Type /Catalog >> endobj\ntrailer << /Root 1 0 R >>\n%%EOF\n";

// Gives each test its own server, database, object and property row. There are two separate ways
// to the server: the host works through the logged-in rec, while StoreValue and ServerValue use
// the plain socket peer. A check through peer or isql therefore sees what really arrived, not what
// the host believes it sent.
class DocFrame : public ::testing::Test {
protected:
    // ui is declared above manager, so it already exists when its address is taken here and is
    // destroyed after manager.
    DocFrame() : manager(&ui) {}

    void SetUp() override {
        InitClientFolders();
        database = test::CreateSchemaDatabase(server.Root());
        for (const char* sql : {"INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1')",
                                "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 1, 'Spis', 2)",
                                "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND, EXTENSION) VALUES (-1, 'Scan', 10, 'pdf')",
                                "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID) VALUES (1, 1, -1)"})
            Isql().Run(std::string(sql) + ";\n");
        // Listed under the alias DEMO before the server starts; both logins below, the plain one
        // and the client's, name that alias.
        test::ListDatabase(server, test::FirebirdEntry("DEMO", database));
        ASSERT_TRUE(server.Start()) << server.Error();
        ASSERT_TRUE(peer.Connect(server.Port()));
        // The server speaks first. Its greeting is taken off the socket here, so the next Ask
        // reads the reply to its own command.
        ASSERT_TRUE(peer.ReadLine());
        ASSERT_EQ(Ask("login database=DEMO,username=sysdba,password=masterkey,GUI=1").substr(0, 6), "logged");
        const std::string created = Ask("1 newObject \"classesKey=1,1\",name=Spis,SOL_ID=1");
        // The match refers into created, which is why the reply is held in a named variable. A
        // reply with key=1,42 gives object 42.
        std::smatch m;
        ASSERT_TRUE(std::regex_search(created, m, std::regex("key=1,(\\d+)"))) << created;
        object = std::stoll(m[1].str());
        Isql().Run("insert into object_props(object_id, property_id) values(" + std::to_string(object) + ", -1);\n");
        // The insert does not tell which id the row got, so the largest id of this newly made
        // object is read back.
        row = std::stoll(Value("select max(oprop_id) as V from object_props where object_id=" + std::to_string(object)));

        manager.CheckDBList = false;
        list.LangId = "CZ";
        list.ProductId = "KARTEX";
        list.LoadSolutions(cacheDir.str());
        SetOpenDatabases(&list);
        rec.reset(new TConnectionRec);
        manager.InitRecord(*rec);
        rec->Server = "127.0.0.1";
        rec->Port = std::to_string(server.Port());
        ASSERT_EQ(manager.ConnectDatabase(*rec), 0);
        // A result of 0 from ConnectDatabase does not yet mean a connection, so the test waits for
        // the socket itself before it logs in.
        ASSERT_TRUE(WaitUntil([&] { return IsConnected(rec->Socket.get()); })) << ui.AllConsole();
        rec->Alias = "DEMO";
        rec->UserName = "SYSDBA";
        rec->Password = ScrambleText("masterkey");
        manager.Login(*rec, false);
        // Waits for the state to leave lsLoggingIn, not for success, so a refused login ends the
        // wait at once and the next assert reports it with the console text.
        ASSERT_TRUE(WaitUntil([&] { return rec->LoginState != lsLoggingIn; })) << ui.AllConsole();
        ASSERT_EQ(rec->LoginState, lsLoggedIn) << ui.AllConsole();
        list.GetSession(rec.get());
    }

    // The list is a member of the fixture, so the pointer set in SetUp has to be withdrawn before
    // the members are destroyed. Google Test calls this even when SetUp stopped at a failed
    // assert.
    void TearDown() override { SetOpenDatabases(nullptr); }

    std::string Ask(const std::string& line) { return test::Ask(peer, line); }
    // isql-fb on the database, beside the server.
    test::FbTestDb Isql() const { return test::FbTestDb(test::FbTestDb::ExistingFile{}, database); }
    // The column V of a one-row select.
    std::string Value(const std::string& select) const {
        const auto rows = Isql().Query(select + ";");
        return rows.empty() ? std::string("<no row>") : rows[0].at("V");
    }
    // Names the same key as the host's binding {0, row}: row 17 gives key=0,17 within double
    // quotes.
    std::string KeyParam() const { return "\"key=0," + std::to_string(row) + "\""; }

    // Stores a value on the server through the plain socket.
    void StoreValue(const std::string& extension, const std::string& bytes) {
        // The row with the extension goes first and the bytes second. The leading 7 and 8 come
        // back at the front of the replies, so the comparison also shows that each reply belongs
        // to its command.
        const std::string row_ = "<OPROP_ID type=\"integer\">" + std::to_string(row) + "</OPROP_ID>";
        ASSERT_EQ(test::AskWithData(peer, "7 updateObjProperty", "",
                                    "<DATASET><R>" + row_ + "<DATA type=\"string\">Scan</DATA><EXTENSION type=\"string\">" +
                                        extension + "</EXTENSION></R></DATASET>"),
                  "7 objPropertyUpdated");
        ASSERT_EQ(test::AskWithData(peer, "8 updateObjDataBinary", KeyParam(), bytes),
                  "8 objDataBinaryUpdated " + KeyParam());
    }
    // The value as the server holds it; "<empty>" when it holds none.
    std::string ServerValue() {
        // The header line comes first and the payload is read only when there is one; an empty
        // value is answered by the header alone.
        const std::string header = Ask("9 getObjPropBinary " + KeyParam());
        if (header.find("objPropBinaryEmpty") != std::string::npos) return "<empty>";
        return test::FramePayload(peer, header);
    }

    TObjPropData PropData(int16_t kind, const std::string& extension) const {
        TObjPropData data;
        data.Key = {0, row};
        data.OwnerKey = {1, object};
        data.Kind = kind;
        data.Name = "Scan";
        data.Extension = extension;
        return data;
    }
    // A host bound to the value and loaded; withData false makes it read
    // the property itself.
    std::unique_ptr<TRecordingHost> Load(const TObjPropData* data) {
        auto host = std::make_unique<TRecordingHost>();
        TfrmDocFrame::TBinding binding;
        binding.Key = {0, row};
        // The binding holds a bare pointer. The tests declare their data before the host, so it is
        // still alive when the host goes.
        binding.PropData = data;
        host->Initialize(nullptr, rec.get(), binding, {});
        host->BeginLoad();
        // The end of loading is not the same as success: a failed load stops IsLoading too, so a
        // test that needs the shown document checks for it itself.
        EXPECT_TRUE(WaitUntil([&] { return !host->IsLoading(); })) << ::testing::PrintToString(host->sent);
        return host;
    }
    // Posts and waits until the post is done.
    static bool Post(TRecordingHost& host) {
        host.Post();
        // Both conditions are needed: a refused post may stop being busy but leaves the edit
        // marked as modified, and then this times out and returns false.
        return WaitUntil([&] { return !host.IsLoading() && !host.Modified(); });
    }
    fs::path CacheFolder() const { return ClientFolders().CacheFolder; }

    // The order of these members matters, as they are destroyed from the bottom up: first the
    // session list, then the connection record, the manager and ui, and only later the socket and
    // the server they talked to.
    test::TestFolderRoots roots;
    test::TServerProcess server;
    test::TLineClient peer;
    test::TempDir cacheDir;
    test::RecordingUi ui;
    TConnectionsManager manager;
    std::unique_ptr<TConnectionRec> rec;  // outlives the session list
    TKartexOpenDatabaseList list;
    std::string database;
    int64_t object = 0, row = 0;
};

TEST_F(DocFrame, CachedValueIsCheckedNotDownloadedAndAChangedOneIsFetchedAgain) {
    StoreValue("pdf", kPdf);
    const TObjPropData data = PropData(kPkDocument, "pdf");
    // The working file is named after the key: row 17 gives objprop_0_17.pdf.
    const fs::path working = CacheFolder() / ("objprop_0_" + std::to_string(row) + ".pdf");

    auto first = Load(&data);
    EXPECT_TRUE(first->Sent("getObjPropBinary")) << ::testing::PrintToString(first->sent);
    EXPECT_FALSE(first->Sent("getDataBinaryCrc"));
    EXPECT_EQ(first->FileName(), working);
    EXPECT_EQ(ReadFile(working), kPdf);
    EXPECT_EQ(fs::status(working).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(CacheFolder()).permissions() & fs::perms::all, fs::perms::owner_all);
    // The host is gone before the next load, so the second one can only profit from what was left
    // in the cache folder.
    first.reset();

    auto second = Load(&data);
    // The exact list matters: one checksum query and no download, so the bytes below come from the
    // cache.
    EXPECT_EQ(second->sent, std::vector<std::string>{"getDataBinaryCrc"});
    EXPECT_EQ(ReadFile(working), kPdf);
    second.reset();

    // The extra line changes the checksum, and it is stored through the plain socket, so the
    // client learns of it only by asking. The third load then sends the query first and the
    // download after it.
    const std::string changed = kPdf + "% changed\n";
    StoreValue("pdf", changed);
    auto third = Load(&data);
    EXPECT_EQ(third->sent, (std::vector<std::string>{"getDataBinaryCrc", "getObjPropBinary"}));
    EXPECT_EQ(ReadFile(working), changed);
}

TEST_F(DocFrame, AnUnsafeServerExtensionNeverLeavesTheCacheFolder) {
    StoreValue("../x", kPdf);
    // Without PropData the host has to ask the server for the property, and so it receives the
    // stored extension ../x instead of one chosen by the test.
    auto host = Load(nullptr);
    EXPECT_TRUE(host->Sent("getObjectProperty")) << ::testing::PrintToString(host->sent) << host->ErrorText();
    EXPECT_TRUE(host->Sent("getObjPropBinary"));
    // The extension counted as empty; the content says what it is.
    EXPECT_EQ(host->Extension(), "pdf");
    EXPECT_EQ(host->FileName(), CacheFolder() / ("objprop_0_" + std::to_string(row) + ".pdf"));
    EXPECT_EQ(ReadFile(host->FileName()), kPdf);
    EXPECT_FALSE(fs::exists(CacheFolder().parent_path() / "x"));
    EXPECT_FALSE(fs::exists(CacheFolder() / ".." / ("objprop_0_" + std::to_string(row) + ".x")));
    // The two checks above name particular places; this walk covers the whole test root and also
    // catches .x in the middle of a file name.
    for (const auto& entry : fs::recursive_directory_iterator(roots.root()))
        EXPECT_EQ(entry.path().filename().string().find(".x"), std::string::npos) << entry.path();
}

TEST_F(DocFrame, AnOpenedPictureIsPostedAndReadsBackTheSame) {
    test::TempDir dir;
    const fs::path png = dir / "photo.png";
    { std::ofstream(png, std::ios::binary) << ImageBytes("PNG", Qt::red); }
    // The extension is left empty here, so the png expected below can only come from the opened
    // file.
    const TObjPropData data = PropData(kPkImage, "");
    auto host = Load(&data);
    host->LoadExternalFile(png);
    EXPECT_TRUE(host->Modified());
    EXPECT_EQ(host->Extension(), "png");
    ASSERT_TRUE(Post(*host)) << ::testing::PrintToString(host->boxes);
    EXPECT_TRUE(host->boxes.empty()) << ::testing::PrintToString(host->boxes);

    // Guards the step back by two from the end, which would be invalid on a shorter list. Loading
    // has already added its own commands, so only the tail belongs to the post.
    ASSERT_GE(host->sent.size(), 2u);
    const std::vector<std::string> tail(host->sent.end() - 2, host->sent.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"updateObjProperty", "updateObjDataBinary"}));
    const fs::path rowFile = dir / "row.xml";
    { std::ofstream(rowFile, std::ios::binary) << host->streams.at(host->streams.size() - 2); }
    // An exit code of 0 means the row is well-formed XML. The field names below are searched
    // without a closing bracket because attributes may follow them.
    EXPECT_EQ(test::RunProcess({"xmllint", "--noout", rowFile.string()}).exitCode, 0) << ReadFile(rowFile);
    const std::string rowText = ReadFile(rowFile);
    for (const char* field : {"<SOL_ID", "<OPROP_ID", "<DATA", "<EXTENSION"})
        EXPECT_NE(rowText.find(field), std::string::npos) << field << rowText;
    EXPECT_NE(rowText.find(">png<"), std::string::npos) << rowText;

    const fs::path back = dir / "back.png";
    { std::ofstream(back, std::ios::binary) << ServerValue(); }
    // cmp compares byte by byte, so the picture must have been stored as it was, not decoded and
    // encoded again.
    EXPECT_EQ(test::RunProcess({"cmp", png.string(), back.string()}).exitCode, 0);
    EXPECT_EQ(Value("select extension as V from object_props where oprop_id=" + std::to_string(row)),
              "png");
}

TEST_F(DocFrame, ClearedAndPostedValueHasNoBinary) {
    StoreValue("pdf", kPdf);
    const TObjPropData data = PropData(kPkDocument, "pdf");
    auto host = Load(&data);
    ASSERT_TRUE(fs::exists(host->FileName()));
    // A copy of the path, since Clear also drops the extension and the host's own name may change
    // with it.
    const fs::path old = host->FileName();
    host->Clear();
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(host->Modified());
    EXPECT_EQ(host->Extension(), "");
    host->sent.clear();
    ASSERT_TRUE(Post(*host)) << ::testing::PrintToString(host->boxes);
    // No updateObjDataBinary is sent: the second row update names DATA_BINARY and so empties the
    // value.
    EXPECT_EQ(host->sent, (std::vector<std::string>{"updateObjProperty", "updateObjProperty"}));
    EXPECT_NE(host->streams.back().find("DATA_BINARY"), std::string::npos);

    // The select turns null into visible text. An extension stored as an empty string would come
    // back as empty, not as the dash, and fail the check.
    const auto rows = Isql().Query("select case when data_binary is null then 'NULL' else 'SET' end as B, "
                               "coalesce(extension, '-') as E from object_props where oprop_id=" +
                               std::to_string(row) + ";");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("B"), "NULL");
    EXPECT_EQ(rows[0].at("E"), "-");
    EXPECT_EQ(ServerValue(), "<empty>");
}

TEST_F(DocFrame, NoInCloseQueryLeavesTheServerValueAndDropsTheEdit) {
    StoreValue("pdf", kPdf);
    test::TempDir dir;
    const fs::path other = dir / "other.pdf";
    { std::ofstream(other, std::ios::binary) << kPdf + "% edited\n"; }
    const TObjPropData data = PropData(kPkDocument, "pdf");
    auto host = Load(&data);
    host->LoadExternalFile(other);
    ASSERT_TRUE(host->Modified());
    // Kept for the check after the host is destroyed.
    const fs::path edited = host->FileName();
    host->sent.clear();
    // Cancel keeps the document open and the edit in place, so the second CloseQuery has to ask
    // again; hence two boxes.
    host->answer = IDCANCEL;
    EXPECT_FALSE(host->CloseQuery());
    host->answer = IDNO;
    EXPECT_TRUE(host->CloseQuery());
    EXPECT_EQ(host->boxes.size(), 2u);
    // Lets queued events run first, so a command sent late from the event loop would still be
    // caught.
    test::DrainEvents();
    EXPECT_TRUE(host->sent.empty()) << ::testing::PrintToString(host->sent);
    host.reset();
    EXPECT_FALSE(fs::exists(edited));
    EXPECT_EQ(ServerValue(), kPdf);
}

TEST_F(DocFrame, PastingAPictureIntoAJpegValueSavesBmp) {
    StoreValue("jpg", ImageBytes("JPG", Qt::blue));
    const TObjPropData data = PropData(kPkImage, "jpg");
    auto host = Load(&data);
    ASSERT_NE(host->DocFrame(), nullptr) << host->ErrorText();
    // Remembered before the paste, because the change from jpg to bmp gives the working file a new
    // name and the old file must disappear.
    const fs::path jpeg = host->FileName();
    ASSERT_TRUE(fs::exists(jpeg));
    QImage pasted(12, 8, QImage::Format_RGB32);
    pasted.fill(Qt::green);
    QApplication::clipboard()->setImage(pasted);
    host->Paste();
    EXPECT_EQ(host->Extension(), "bmp");
    EXPECT_EQ(host->FileName().extension(), ".bmp");
    EXPECT_TRUE(fs::exists(host->FileName()));
    EXPECT_FALSE(fs::exists(jpeg));
    EXPECT_TRUE(host->Modified());
    ASSERT_TRUE(Post(*host)) << ::testing::PrintToString(host->boxes);
    EXPECT_EQ(Value("select extension as V from object_props where oprop_id=" + std::to_string(row)),
              "bmp");
    // The server must hold the very bytes of the new working file, not the earlier JPEG under a
    // new extension.
    EXPECT_EQ(ServerValue(), ReadFile(host->FileName()));
}

}  // namespace
}  // namespace kx
