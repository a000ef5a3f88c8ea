// The HTML frame inside the document host against the real KxSrv4: a page
// value opens in the editor, what the user types is posted, and the server
// then holds the page with the typed text.
#include <gtest/gtest.h>

#include <QPointer>
#include <QThread>
#include <QTimer>

#include "client/ui/browser/html_commands.h"
#include "client/ui/browser/html_loading.h"
#include "client/ui/browser/html_saving.h"
#include "client/ui/browser/kx_web_browser.h"
#include "client/ui/documents/doc_frame.h"
#include "client/ui/documents/doc_value_server.h"
#include "client/ui/documents/html/doc_html.h"
#include "common/files/folders.h"
#include "common/text/code_pages.h"
#include "common/ui/dialogs/message_dialog.h"
#include "page_typing.h"
#include "support/folder_roots.h"

namespace kx {
namespace {

constexpr int16_t kDocumentKind = 10;
constexpr int kPostWaitMs = 60000;

// A host that answers its message boxes itself.
class THtmlValueHost : public TfrmDocFrame {
public:
    int AskUser(const std::string& text, const std::string&, int, const std::string& detail) override {
        boxes.push_back(text + "|" + detail);
        return IDNO;
    }
    std::vector<std::string> boxes;
};

TEST(DocHtmlServer, TypedTextIsPostedWithThePage) {
    // The folders first: the cache must be the test's own, not the user's.
    test::TestFolderRoots roots;
    InitClientFolders();
    RegisterHtmlDocFrame();
    test::TDocValueServer srv;
    ASSERT_NO_THROW(srv.Start());
    // A page without a charset of its own is read in windows-1250.
    ASSERT_NO_THROW(srv.StoreValue("htm", Utf8ToCp1250("<html><body><p>Žádost o přidělení</p></body></html>")));
    const TObjPropData data = srv.PropData(kDocumentKind, "htm");
    THtmlValueHost host;
    TfrmDocFrame::TBinding binding;
    binding.Key = srv.Key();
    binding.PropData = &data;
    host.Initialize(nullptr, srv.rec.get(), binding, {});
    host.resize(800, 600);
    host.show();
    host.BeginLoad();
    ASSERT_TRUE(test::WaitUntil([&] { return !host.IsLoading(); }, kPostWaitMs));
    auto* html = dynamic_cast<TfrmDocHtml*>(host.DocFrame());
    ASSERT_NE(html, nullptr) << ::testing::PrintToString(host.boxes);
    ASSERT_TRUE(test::WaitUntil([&] {
        return GetWebDocumentText(html->wbHtml).find("Žádost") != std::string::npos && IsDesignMode(html->wbHtml);
    })) << GetWebDocumentHtml(html->wbHtml) << " design " << IsDesignMode(html->wbHtml) << " "
        << html->wbHtml->url().toString().toStdString();
    EXPECT_FALSE(host.Modified());
    EXPECT_FALSE(html->SelfModified());
    EXPECT_FALSE(html->ReadOnly());

    ASSERT_TRUE(test::TypeIntoPage(html->wbHtml, "Vyrizeno"));
    EXPECT_TRUE(host.Modified());
    host.Post();
    ASSERT_TRUE(test::WaitUntil([&] { return !host.IsLoading() && !host.Modified(); }, kPostWaitMs));
    EXPECT_TRUE(host.boxes.empty()) << ::testing::PrintToString(host.boxes);
    const std::string stored = srv.ServerValue();
    EXPECT_NE(stored.find("Vyrizeno"), std::string::npos) << stored;
    EXPECT_NE(stored.find("<p>"), std::string::npos) << stored;
    EXPECT_EQ(srv.Value("select extension as V from object_props where oprop_id=" + std::to_string(srv.row)), "htm");
}

// The editor answers what it offers by running a script, and the wait for
// the answer lets other events through: a window closed then goes while the
// host is still taking the server's answer to its post.
TEST(DocHtmlServer, AHostDeletedWhileThePageAnswersAfterAPostGoesQuietly) {
    // The folders first: the cache must be the test's own, not the user's.
    test::TestFolderRoots roots;
    InitClientFolders();
    RegisterHtmlDocFrame();
    test::TDocValueServer srv;
    ASSERT_NO_THROW(srv.Start());
    ASSERT_NO_THROW(srv.StoreValue("htm", "<html><body><p>Puvodni</p></body></html>"));
    const TObjPropData data = srv.PropData(kDocumentKind, "htm");
    auto* window = new QWidget;
    auto* host = new THtmlValueHost;
    TfrmDocFrame::TBinding binding;
    binding.Key = srv.Key();
    binding.PropData = &data;
    host->Initialize(window, srv.rec.get(), binding, {});
    window->resize(800, 600);
    window->show();
    host->BeginLoad();
    ASSERT_TRUE(test::WaitUntil([&] { return !host->IsLoading(); }, kPostWaitMs));
    auto* html = dynamic_cast<TfrmDocHtml*>(host->DocFrame());
    ASSERT_NE(html, nullptr);
    ASSERT_TRUE(test::WaitUntil([&] { return IsDesignMode(html->wbHtml); }));
    ASSERT_TRUE(test::TypeIntoPage(html->wbHtml, "Hotovo"));
    host->Post();
    const QPointer<QWidget> alive(window);
    bool inWait = false;
    QTimer closer;
    QObject::connect(&closer, &QTimer::timeout, [&] {
        // Only inside a wait for the page's answer, after the server's.
        if (QThread::currentThread()->loopLevel() == 0 || srv.ServerValue().find("Hotovo") == std::string::npos) return;
        inWait = true;
        delete alive.data();
    });
    closer.start(0);
    ASSERT_TRUE(test::WaitUntil([&] { return alive.isNull(); }, kPostWaitMs));
    EXPECT_TRUE(inWait);
    QTest::qWait(200);
    EXPECT_NE(srv.ServerValue().find("Hotovo"), std::string::npos);
}

}  // namespace
}  // namespace kx
