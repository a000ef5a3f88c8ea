// The preview frame on the objects window's preview page against the real
// KxSrv4: focusing an object asks for its preview, and the page's
// in-program links reach the window's preview link event.
#include <gtest/gtest.h>

#include "client/ui/browser/kx_web_browser.h"
#include "client/ui/objects/objects_server.h"
#include "client/ui/preview/preview_frame.h"
#include "common/language/language_manager.h"
#include "preview_fixture.h"

namespace kx {
namespace {

using test::SchemaGeneration;
using test::WaitUntil;

// RegisterPreviewFrame comes before the base SetUp, so the frame is known before any window is
// opened. The Czech texts give the identifier CZ that both the template's location and the
// expected request carry. TearDown takes the pane maker away again, as it would otherwise stay set
// for later tests in the process.
class ObjectsPreviewServer : public test::ObjectsServer {
protected:
    void SetUp() override {
        test::UseCzechTexts();
        RegisterPreviewFrame();
        ObjectsServer::SetUp();
    }
    void TearDown() override {
        SetPreviewPaneMaker(nullptr);
        ObjectsServer::TearDown();
    }
};

TEST_P(ObjectsPreviewServer, FocusingAnObjectShowsItsPreviewOnThePreviewPage) {
    const std::string report =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><REPORT name=\"Karta\"><MAIN "
        "kind=\"html\"><![CDATA[<html><head><title>Karta</title></head><body><a id=\"a\" href=\"app:showObject "
        "1,13\">x</a></body></html>]]></MAIN></REPORT>";
    // The language's generic preview, which the server chooses without a default.
    ASSERT_EQ(AskWithData("9", "uploadTemplate", report, "location=OBJPREVIEW_CZ,SOL_ID=1"),
              "9 templateUploaded location=OBJPREVIEW_CZ,SOL_ID=1");
    auto window = OpenWindow();
    ASSERT_TRUE(Settled(*window));
    auto* frame = dynamic_cast<TfrmPreviewFrame*>(window->PreviewFrame);
    ASSERT_NE(frame, nullptr);
    EXPECT_EQ(frame->parentWidget(), window->pPreview);
    EXPECT_TRUE(frame->Embedded());
    std::vector<std::string> links;
    // Only records the address and leaves the bool argument as it came.
    window->OnPreviewNavigate = [&](QObject*, const std::string& url, bool&) { links.push_back(url); };
    PVirtualNode beta = window->FindNode({1, 11});
    ASSERT_NE(beta, nullptr);
    // Drops what opening the window sent, so the single request expected below can only come from
    // the focus change.
    sent.clear();
    window->vstTree->SetFocusedNode(beta);
    ASSERT_TRUE(WaitUntil([&] { return frame->wbPreview->title() == "Karta"; })) << ui.AllConsole();
    ASSERT_FALSE(sent.empty());
    std::vector<std::string> previews;
    for (const std::string& line : sent)
        if (line.rfind("getObjectPreview ", 0) == 0) previews.push_back(line);
    EXPECT_EQ(previews, std::vector<std::string>{"getObjectPreview \"langid=CZ\",\"location=\",extension=rpt,"
                                                 "\"user=\",SOL_ID=1,\"OBJECT_ID=11\""});
    // Compares the last part of the path only; it ends in solution 1 and object 11, the key of the
    // focused node.
    EXPECT_EQ(frame->PreviewFolder().substr(frame->PreviewFolder().rfind('/') + 1), "PREVIEW_1_1_11");
    QVariant done;
    // click() returns undefined, so the closing true gives the script a definite result.
    ASSERT_TRUE(frame->wbPreview->RunScript("document.getElementById('a').click(); true", done));
    ASSERT_TRUE(WaitUntil([&] { return !links.empty(); }));
    EXPECT_EQ(links.size(), 1u);
}

// The tests run for the listed generations only; another one has to be added here.
INSTANTIATE_TEST_SUITE_P(Generations, ObjectsPreviewServer, ::testing::Values(SchemaGeneration::V4),
                         test::GenerationName);

}  // namespace
}  // namespace kx
