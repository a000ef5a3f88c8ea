// The document host against the real KxSrv4 on loopback, on an
// installer-made database: what it downloads and caches, what it posts, and
// what a refused close leaves on the server. The host's own commands are
// recorded on their way out; a second plain socket reads what the server
// holds.
#include <gtest/gtest.h>

#include <QApplication>
#include <QBuffer>
#include <QClipboard>
#include <QAction>
#include <QImage>

#include <fstream>

#include "client/ui/documents/doc_value_server.h"
#include "client/ui/documents/doc_frame.h"
#include "common/files/folders.h"
#include "common/ui/dialogs/message_dialog.h"
#include "support/folder_roots.h"
#include "support/sample_documents.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::WaitUntil;

// Takes a document host through loading, editing and posting against a running server, then
// compares the commands it sent, the working file in the cache folder and the value the server
// holds. A test usually stores a value, describes it with PropData, gets an idle host from Load
// and sends the edit with Post. The host uses the connection in srv and a pointer to the test's
// data, so it has to go before both; tests declare data first and keep the host local.
constexpr int16_t kPkImage = 7, kPkDocument = 10;
// Generous: the machine may be busy with other builds.
constexpr int kWaitMs = 60000;

// A host that records what it sends and answers its message boxes itself.
class TRecordingHost : public TfrmDocFrame {
public:
    // Recorded before the call, so a command counts as sent even when sending it fails.
    int SendCommand(const std::string& command, const std::string& params, const std::string& id) override {
        sent.push_back(command);
        return TfrmDocFrame::SendCommand(command, params, id);
    }
    // sent gets an entry from both functions but streams only from this one, so their indexes do
    // not match; tests therefore count streams from the end. The view is copied because it need
    // not outlive the call.
    int SendStream(std::string_view stream, const std::string& command, const std::string& params,
                   const std::string& id, int kind) override {
        sent.push_back(command);
        streams.emplace_back(stream);
        return TfrmDocFrame::SendStream(stream, command, params, id, kind);
    }
    int AskUser(const std::string& text, const std::string&, int, const std::string& detail) override {
        boxes.push_back(text + "|" + detail);
        return answer;
    }
    bool Sent(const std::string& command) const { return std::count(sent.begin(), sent.end(), command) > 0; }

    std::vector<std::string> sent, streams, boxes;
    // Tests change this between calls to play a user who answers differently the next time.
    int answer = IDNO;
};

// Read in binary, byte for byte; a file that cannot be opened gives an empty string.
std::string ReadFile(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    return std::string(std::istreambuf_iterator<char>(in), {});
}

std::string ImageBytes(const char* format, Qt::GlobalColor color) {
    QImage image(16, 10, QImage::Format_RGB32);
    image.fill(color);
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes.toStdString();
}

// A real one-page PDF: the host shows it in its frame.
const std::string kPdf = test::SamplePdf("Scan");

class DocFrame : public ::testing::Test {
protected:
    void SetUp() override {
        InitClientFolders();
        ASSERT_NO_THROW(srv.Start());
        // Copied after Start, as the member stays 0 until then and file names and queries are
        // built from it.
        row = srv.row;
    }

    // A failed ASSERT in here ends only this helper, not the test that called it.
    void StoreValue(const std::string& extension, const std::string& bytes) {
        ASSERT_NO_THROW(srv.StoreValue(extension, bytes));
    }
    std::string ServerValue() { return srv.ServerValue(); }
    std::string Value(const std::string& select) const { return srv.Value(select); }
    TObjPropData PropData(int16_t kind, const std::string& extension) const { return srv.PropData(kind, extension); }

    // A host bound to the value and loaded; without data it reads the
    // property itself.
    std::unique_ptr<TRecordingHost> Load(const TObjPropData* data) {
        auto host = std::make_unique<TRecordingHost>();
        TfrmDocFrame::TBinding binding;
        binding.Key = srv.Key();
        binding.PropData = data;
        host->Initialize(nullptr, srv.rec.get(), binding, {});
        host->BeginLoad();
        // The wait also ends when loading fails, so a test has to look at the commands, the file
        // or the error text to know that it worked.
        EXPECT_TRUE(WaitUntil([&] { return !host->IsLoading(); }, kWaitMs)) << ::testing::PrintToString(host->sent);
        return host;
    }
    // Posts and waits until the post is done.
    static bool Post(TRecordingHost& host) {
        host.Post();
        // Being idle is not enough: a host that is idle but still modified has not had its edit
        // taken over. The result is false when the time runs out.
        return WaitUntil([&] { return !host.IsLoading() && !host.Modified(); }, kWaitMs);
    }
    fs::path CacheFolder() const { return ClientFolders().CacheFolder; }

    test::TestFolderRoots roots;
    test::TDocValueServer srv;
    int64_t row = 0;
};

TEST_F(DocFrame, CachedValueIsCheckedNotDownloadedAndAChangedOneIsFetchedAgain) {
    StoreValue("pdf", kPdf);
    const TObjPropData data = PropData(kPkDocument, "pdf");
    // The name is built from the key and the extension: row 12 gives objprop_0_12.pdf.
    const fs::path working = CacheFolder() / ("objprop_0_" + std::to_string(row) + ".pdf");

    auto first = Load(&data);
    EXPECT_TRUE(first->Sent("getObjPropBinary")) << ::testing::PrintToString(first->sent);
    // Nothing is cached yet, so there is no checksum to compare and the value is downloaded
    // straight away.
    EXPECT_FALSE(first->Sent("getDataBinaryCrc"));
    EXPECT_EQ(first->FileName(), working);
    EXPECT_EQ(ReadFile(working), kPdf);
    EXPECT_EQ(fs::status(working).permissions() & fs::perms::all, fs::perms::owner_read | fs::perms::owner_write);
    EXPECT_EQ(fs::status(CacheFolder()).permissions() & fs::perms::all, fs::perms::owner_all);
    // Ends the first host but leaves its unchanged file in the cache, which the second load
    // depends on.
    first.reset();

    auto second = Load(&data);
    // The whole list is compared: one checksum request and no download, because the cached file
    // still matches.
    EXPECT_EQ(second->sent, std::vector<std::string>{"getDataBinaryCrc"});
    EXPECT_EQ(ReadFile(working), kPdf);
    second.reset();

    const std::string changed = kPdf + "% changed\n";
    StoreValue("pdf", changed);
    auto third = Load(&data);
    // The file left by the second host no longer matches the stored value, so the checksum request
    // is followed by a download that replaces it.
    EXPECT_EQ(third->sent, (std::vector<std::string>{"getDataBinaryCrc", "getObjPropBinary"}));
    EXPECT_EQ(ReadFile(working), changed);
}

TEST_F(DocFrame, AnUnsafeServerExtensionNeverLeavesTheCacheFolder) {
    StoreValue("../x", kPdf);
    // Without data the host asks the server for the property, so the stored "../x" reaches it as
    // the server's answer.
    auto host = Load(nullptr);
    EXPECT_TRUE(host->Sent("getObjectProperty")) << ::testing::PrintToString(host->sent) << host->ErrorText();
    EXPECT_TRUE(host->Sent("getObjPropBinary"));
    // The extension counted as empty; the content says what it is.
    EXPECT_EQ(host->Extension(), "pdf");
    EXPECT_EQ(host->FileName(), CacheFolder() / ("objprop_0_" + std::to_string(row) + ".pdf"));
    EXPECT_EQ(ReadFile(host->FileName()), kPdf);
    EXPECT_FALSE(fs::exists(CacheFolder().parent_path() / "x"));
    EXPECT_FALSE(fs::exists(CacheFolder() / ".." / ("objprop_0_" + std::to_string(row) + ".x")));
    std::error_code ec;
    // The whole test root is searched, so a file that landed outside the cache folder would be
    // found too. The error code makes the walk stop at an unreadable entry instead of throwing.
    for (auto it = fs::recursive_directory_iterator(roots.root(), ec); !ec && it != fs::recursive_directory_iterator();
         it.increment(ec))
        EXPECT_NE(it->path().extension(), ".x") << it->path();  // other tools' ".xml" files may lie here
}

TEST_F(DocFrame, AnOpenedPictureIsPostedAndReadsBackTheSame) {
    test::TempDir dir;
    const fs::path png = dir / "photo.png";
    { std::ofstream(png, std::ios::binary) << ImageBytes("PNG", Qt::red); }
    const TObjPropData data = PropData(kPkImage, "");
    auto host = Load(&data);
    host->LoadExternalFile(png);
    EXPECT_TRUE(host->Modified());
    EXPECT_EQ(host->Extension(), "png");
    ASSERT_TRUE(Post(*host)) << ::testing::PrintToString(host->boxes);
    EXPECT_TRUE(host->boxes.empty()) << ::testing::PrintToString(host->boxes);

    ASSERT_GE(host->sent.size(), 2u);
    // Only the last two commands belong to the post; earlier ones come from the load. The size
    // check above keeps end() - 2 inside the vector.
    const std::vector<std::string> tail(host->sent.end() - 2, host->sent.end());
    EXPECT_EQ(tail, (std::vector<std::string>{"updateObjProperty", "updateObjDataBinary"}));
    const fs::path rowFile = dir / "row.xml";
    { std::ofstream(rowFile, std::ios::binary) << host->streams.at(host->streams.size() - 2); }
    // xmllint proves the row is well-formed XML, which the text searches below cannot tell.
    EXPECT_EQ(test::RunProcess({"xmllint", "--noout", rowFile.string()}).exitCode, 0) << ReadFile(rowFile);
    const std::string rowText = ReadFile(rowFile);
    // The tags are left open because attributes may follow the name.
    for (const char* field : {"<SOL_ID", "<OPROP_ID", "<DATA", "<EXTENSION"})
        EXPECT_NE(rowText.find(field), std::string::npos) << field << rowText;
    EXPECT_NE(rowText.find(">png<"), std::string::npos) << rowText;

    const fs::path back = dir / "back.png";
    { std::ofstream(back, std::ios::binary) << ServerValue(); }
    // cmp exits with 0 only when both files are identical, so the picture was stored as it was and
    // not encoded again.
    EXPECT_EQ(test::RunProcess({"cmp", png.string(), back.string()}).exitCode, 0);
    EXPECT_EQ(Value("select extension as V from object_props where oprop_id=" + std::to_string(row)),
              "png");
}

TEST_F(DocFrame, ClearedAndPostedValueHasNoBinary) {
    StoreValue("pdf", kPdf);
    const TObjPropData data = PropData(kPkDocument, "pdf");
    auto host = Load(&data);
    ASSERT_TRUE(fs::exists(host->FileName()));
    // Taken before Clear, which removes the file and empties the extension.
    const fs::path old = host->FileName();
    host->Clear();
    EXPECT_FALSE(fs::exists(old));
    EXPECT_TRUE(host->Modified());
    EXPECT_EQ(host->Extension(), "");
    host->sent.clear();
    ASSERT_TRUE(Post(*host)) << ::testing::PrintToString(host->boxes);
    // Clearing takes two row updates, the second of them setting DATA_BINARY to null;
    // updateObjDataBinary is not sent because there are no bytes.
    EXPECT_EQ(host->sent, (std::vector<std::string>{"updateObjProperty", "updateObjProperty"}));
    EXPECT_NE(host->streams.back().find("DATA_BINARY"), std::string::npos);

    // A null extension comes back as '-', which tells it apart from an empty text stored in the
    // column.
    const auto rows = srv.Isql().Query("select case when data_binary is null then 'NULL' else 'SET' end as B, "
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
    const fs::path edited = host->FileName();
    host->sent.clear();
    // Cancel refuses the close and keeps the edit, so the next CloseQuery has to ask again; that
    // makes the two boxes counted below.
    host->answer = IDCANCEL;
    EXPECT_FALSE(host->CloseQuery());
    host->answer = IDNO;
    EXPECT_TRUE(host->CloseQuery());
    EXPECT_EQ(host->boxes.size(), 2u);
    // Lets queued events run first, so a command sent late would still be recorded before the
    // check.
    test::DrainEvents();
    EXPECT_TRUE(host->sent.empty()) << ::testing::PrintToString(host->sent);
    host.reset();
    // The dropped edit must not stay in the cache, where it would lie under the name of a value it
    // no longer matches.
    EXPECT_FALSE(fs::exists(edited));
    EXPECT_EQ(ServerValue(), kPdf);
}

TEST_F(DocFrame, AnotherProgramsChangeToTheWorkingFileMakesTheValueModified) {
    StoreValue("pdf", kPdf);
    const TObjPropData data = PropData(kPkDocument, "pdf");
    auto host = Load(&data);
    // A check on the untouched file must not mark the value as modified; only then does the second
    // check prove anything.
    host->CheckFileChanged();
    EXPECT_FALSE(host->Modified());
    { std::ofstream(host->FileName(), std::ios::binary | std::ios::app) << "% saved elsewhere\n"; }
    // The host learns of the change through this call, and from then on it can be posted like an
    // edit of its own.
    host->CheckFileChanged();
    EXPECT_TRUE(host->Modified());
    EXPECT_TRUE(host->acPost->isEnabled());
    ASSERT_TRUE(Post(*host)) << ::testing::PrintToString(host->boxes);
    EXPECT_EQ(ServerValue(), kPdf + "% saved elsewhere\n");
}

TEST_F(DocFrame, PastingAPictureIntoAJpegValueSavesBmp) {
    StoreValue("jpg", ImageBytes("JPG", Qt::blue));
    const TObjPropData data = PropData(kPkImage, "jpg");
    auto host = Load(&data);
    ASSERT_NE(host->DocFrame(), nullptr) << host->ErrorText();
    const fs::path jpeg = host->FileName();
    ASSERT_TRUE(fs::exists(jpeg));
    QImage pasted(12, 8, QImage::Format_RGB32);
    pasted.fill(Qt::green);
    QApplication::clipboard()->setImage(pasted);
    host->Paste();
    // The pasted picture does not keep the JPEG type: the extension turns from jpg to bmp, a
    // format that stores the pixels without JPEG's loss.
    EXPECT_EQ(host->Extension(), "bmp");
    EXPECT_EQ(host->FileName().extension(), ".bmp");
    EXPECT_TRUE(fs::exists(host->FileName()));
    // The working file's name contains the extension, so the change makes a new file and the old
    // one has to go.
    EXPECT_FALSE(fs::exists(jpeg));
    EXPECT_TRUE(host->Modified());
    ASSERT_TRUE(Post(*host)) << ::testing::PrintToString(host->boxes);
    EXPECT_EQ(Value("select extension as V from object_props where oprop_id=" + std::to_string(row)),
              "bmp");
    // The bytes on the server are compared with the working file, which is still there after the
    // post.
    EXPECT_EQ(ServerValue(), ReadFile(host->FileName()));
}

}  // namespace
}  // namespace kx
