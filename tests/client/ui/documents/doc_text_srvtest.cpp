// The text frame inside the document host against the real KxSrv4: a
// windows-1250 value with CR LF line ends opens in the text frame, what the
// user types is posted, and the server then holds the text in its own bytes.
#include <gtest/gtest.h>

#include <Qsci/qsciscintilla.h>

#include "client/ui/documents/doc_frame.h"
#include "client/ui/documents/doc_text.h"
#include "client/ui/documents/doc_value_server.h"
#include "common/files/folders.h"
#include "common/text/code_pages.h"
#include "common/ui/dialogs/message_dialog.h"
#include "support/folder_roots.h"

namespace kx {
namespace {

using test::WaitUntil;

constexpr int16_t kTextDocumentKind = 10;
constexpr int kTextPostWaitMs = 60000;

// A host that answers its message boxes itself.
class TTextValueHost : public TfrmDocFrame {
public:
    int AskUser(const std::string& text, const std::string&, int, const std::string& detail) override {
        boxes.push_back(text + "|" + detail);
        return IDNO;
    }
    std::vector<std::string> boxes;
};

class DocTextServer : public ::testing::Test {
protected:
    void SetUp() override {
        InitClientFolders();
        ASSERT_NO_THROW(srv.Start());
    }
    std::unique_ptr<TTextValueHost> Load(const TObjPropData& data) {
        auto host = std::make_unique<TTextValueHost>();
        TfrmDocFrame::TBinding binding;
        binding.Key = srv.Key();
        binding.PropData = &data;
        host->Initialize(nullptr, srv.rec.get(), binding, {});
        host->BeginLoad();
        EXPECT_TRUE(WaitUntil([&] { return !host->IsLoading(); }, kTextPostWaitMs));
        return host;
    }

    test::TestFolderRoots roots;
    test::TDocValueServer srv;
};

TEST_F(DocTextServer, DocTextTypedTextIsPostedInTheValuesOwnBytes) {
    const std::string stored = Utf8ToCp1250("Žádost o přidělení\r\nčíslo 12\r\n");
    ASSERT_NO_THROW(srv.StoreValue("txt", stored));
    const TObjPropData data = srv.PropData(kTextDocumentKind, "txt");
    auto host = Load(data);
    auto* text = dynamic_cast<TfrmDocText*>(host->DocFrame());
    ASSERT_NE(text, nullptr) << ::testing::PrintToString(host->boxes);
    EXPECT_EQ(text->seDocument->text().toStdString(), "Žádost o přidělení\r\nčíslo 12\r\n");
    EXPECT_FALSE(host->Modified());

    text->seDocument->setCursorPosition(2, 0);
    text->seDocument->insert(QString::fromUtf8("Vyřízeno."));
    EXPECT_TRUE(host->Modified());
    host->Post();
    ASSERT_TRUE(WaitUntil([&] { return !host->IsLoading() && !host->Modified(); }, kTextPostWaitMs));
    EXPECT_TRUE(host->boxes.empty()) << ::testing::PrintToString(host->boxes);
    EXPECT_EQ(srv.ServerValue(), Utf8ToCp1250("Žádost o přidělení\r\nčíslo 12\r\nVyřízeno."));
    EXPECT_EQ(srv.Value("select extension as V from object_props where oprop_id=" + std::to_string(srv.row)), "txt");
}

}  // namespace
}  // namespace kx
