// The RTF frame inside the document host against the real KxSrv4: a letter
// with a bold, doubly underlined, centred title and a numbered list is
// opened, posted again and read back from the server with the same dump.
#include <gtest/gtest.h>

#include <QTextCursor>
#include <QTextDocument>

#include "client/ui/documents/doc_frame.h"
#include "client/ui/documents/doc_value_server.h"
#include "client/ui/documents/rtf/doc_rtf.h"
#include "common/files/folders.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/richtext/rich_text_edit.h"
#include "common/ui/richtext/rich_text_format.h"
#include "common/ui/richtext/rich_text_load.h"
#include "common/ui/kxrtf/rich_text_dump.h"
#include "support/folder_roots.h"

namespace kx {
namespace {

using test::WaitUntil;

constexpr int16_t kRtfDocumentKind = 10;
constexpr int kRtfPostWaitMs = 60000;

// Answers No to every question in place of a dialog and keeps the text, so a test can run
// unattended and then assert that nothing was asked.
class TRtfValueHost : public TfrmDocFrame {
public:
    int AskUser(const std::string& text, const std::string&, int, const std::string& detail) override {
        boxes.push_back(text + "|" + detail);
        return IDNO;
    }
    std::vector<std::string> boxes;
};

// The letter as the RTF frame writes it.
std::string Letter() {
    TfrmDocRtf frame;
    frame.reDocument->insertPlainText("Nadpis");
    frame.reDocument->selectAll();
    frame.acBold->trigger();
    frame.SetUnderline(static_cast<int>(TUnderlineKind::Double));
    frame.SetAlignment(Qt::AlignHCenter);
    // textCursor() returns a copy, so the moved cursor has to be set back before the frame's
    // formatting calls act on the new paragraph.
    QTextCursor end = frame.reDocument->textCursor();
    end.movePosition(QTextCursor::End);
    end.insertBlock();
    frame.reDocument->setTextCursor(end);
    // A block inserted this way takes over the format of the one before it; without this line the
    // list would be centred like the title.
    frame.SetAlignment(Qt::AlignLeft);
    frame.SetNumbering(2);
    frame.reDocument->insertPlainText("první bod");
    end = frame.reDocument->textCursor();
    // The new block stays in the list of the block before it, so the second item needs no further
    // SetNumbering.
    end.insertBlock();
    frame.reDocument->setTextCursor(end);
    frame.reDocument->insertPlainText("druhý bod");
    return RichTextBytes(*frame.reDocument);
}

// Values are compared as dumps of the loaded document, so differences in the RTF bytes that do not
// alter the content do not matter.
std::string DumpOf(const std::string& bytes) {
    QTextDocument document;
    LoadRichText(bytes, document);
    return test::DumpRichText(document);
}

// The folder roots are declared before the server, so they are constructed first and destroyed
// last. If the server cannot start, the fatal assertion in SetUp keeps the test body from running.
class DocRtfServer : public ::testing::Test {
protected:
    void SetUp() override {
        InitClientFolders();
        ASSERT_NO_THROW(srv.Start());
    }
    test::TestFolderRoots roots;
    test::TDocValueServer srv;
};

TEST_F(DocRtfServer, DocRtfALetterSurvivesLoadPostAndReload) {
    const std::string letter = Letter();
    ASSERT_NO_THROW(srv.StoreValue("rtf", letter));
    const TObjPropData data = srv.PropData(kRtfDocumentKind, "rtf");
    TRtfValueHost host;
    TfrmDocFrame::TBinding binding;
    binding.Key = srv.Key();
    // The binding holds a pointer to data, which therefore has to live as long as the host uses
    // it.
    binding.PropData = &data;
    host.Initialize(nullptr, srv.rec.get(), binding, {});
    host.BeginLoad();
    // Loading goes on after BeginLoad returns, so the inner frame is fetched only when the host
    // has finished.
    ASSERT_TRUE(WaitUntil([&] { return !host.IsLoading(); }, kRtfPostWaitMs));
    auto* rtf = dynamic_cast<TfrmDocRtf*>(host.DocFrame());
    // If the expected frame is not there, the recorded questions go into the failure message.
    ASSERT_NE(rtf, nullptr) << ::testing::PrintToString(host.boxes);
    const std::string shown = test::DumpRichText(*rtf->reDocument->document());
    EXPECT_EQ(shown, DumpOf(letter));
    EXPECT_NE(shown.find("align=center"), std::string::npos) << shown;
    EXPECT_NE(shown.find("ul=double"), std::string::npos) << shown;
    EXPECT_NE(shown.find(" b"), std::string::npos) << shown;
    EXPECT_NE(shown.find("list=decimal"), std::string::npos) << shown;

    // Nothing was edited, so the document is marked as changed by hand to give Post something to
    // write.
    rtf->SetSelfModified(true);
    host.Post();
    // The post is over only when the host is idle and no longer modified.
    ASSERT_TRUE(WaitUntil([&] { return !host.IsLoading() && !host.Modified(); }, kRtfPostWaitMs));
    EXPECT_TRUE(host.boxes.empty()) << ::testing::PrintToString(host.boxes);
    // Reads the value from the server and not from the host, which proves that the posted letter
    // really arrived.
    EXPECT_EQ(DumpOf(srv.ServerValue()), shown);
}

}  // namespace
}  // namespace kx
