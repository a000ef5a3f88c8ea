// The preview frame on the real engine offscreen: the preview container
// unpacked into its folder (entries outside it written nowhere), in-program
// links handed to the host once, web links followed, message pages, the
// previews list's arranging and the default previews.
#include <gtest/gtest.h>

#include <QListWidget>
#include <QMenu>
#include <QToolBar>

#include <filesystem>

#include "client/core/caches/user_record_lists.h"
#include "client/ui/admin/classes/class_tree3.h"
#include "client/ui/browser/kx_web_browser.h"
#include "client/ui/app_link.h"
#include "common/files/folders.h"
#include "common/ui/components/component_registry.h"
#include "client/ui/browser/http_folder_server.h"
#include "preview_fixture.h"
#include "support/qt/qt_wait.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::WaitUntil;

// Feeds container replies, pages and clicks to a live preview frame and checks what its web view,
// tool bar and previews list show afterwards. The fixture points the frame at one object.
// ShowContainer hands it a reply and returns once the expected page has loaded, so clicks and
// checks that follow act on a finished page. The list of default previews behind
// UserObjectPreviews outlives a test, so it is emptied before and after each one. PreviewsList
// reuses the fixture unchanged and only groups the tests of the list.
class PreviewFrame : public ::testing::Test {
protected:
    void SetUp() override {
        test::UseCzechTexts();
        InitClientFolders();
        UserObjectPreviews().clear();
        // NewFrameHost fills in the frame pointer as well. Only host is an owning pointer here;
        // frame must not be deleted or used after host is gone.
        host = test::NewFrameHost(frame);
        // Kind and Key end up in the name of the preview folder, here PREVIEW_1_2_1508. ClassKey
        // {1, 1} is what a default preview is stored and found under.
        frame->Current.Kind = 1;
        frame->Current.Key = {2, 1508};
        frame->Current.ClassKey = {1, 1};
    }
    void TearDown() override { UserObjectPreviews().clear(); }

    // The container reply as the server sends it, shown by the frame.
    bool ShowContainer(const std::vector<std::pair<std::string, std::string>>& entries, const QString& title) {
        TPrcResponse reply;
        reply.IsMfStream = true;
        reply.Stream = test::MakeContainer(entries);
        frame->ProcessStream(reply);
        // Both conditions are needed: the ready state may still be 4 from the page shown before,
        // and the title can be known before the load is complete. A test that shows several pages
        // therefore needs a different title for each.
        return WaitUntil([&] { return frame->wbPreview->title() == title && frame->wbPreview->ReadyState() == 4; });
    }
    // The result tells only that the script ran. Navigation follows later through the event loop,
    // so callers wait for its effect. The id is pasted into the script as it is and must hold no
    // quote.
    bool Click(const std::string& id) {
        QVariant done;
        return frame->wbPreview->RunScript(
            QString::fromStdString("document.getElementById('" + id + "').click(); true"), done);
    }
    static TPreviewEntry Entry(const std::string& name, const std::string& location, const std::string& user = {}) {
        TPreviewEntry entry;
        entry.Item.Header.Kind = tkReport;
        entry.Item.Header.Name = name;
        entry.Item.Storage.Location = location;
        entry.Item.Storage.User = user;
        return entry;
    }

    // Declared before host so that it is destroyed after it: the folders outlast the frame that
    // uses them.
    test::TestFolderRoots roots;
    std::unique_ptr<QWidget> host;
    TfrmPreviewFrame* frame = nullptr;
};

TEST_F(PreviewFrame, ContainerEntriesOutsideThePreviewFolderAreWrittenNowhere) {
    const fs::path folder = frame->PreviewFolder();
    EXPECT_EQ(folder.filename(), "PREVIEW_1_2_1508");
    const fs::path outside = fs::path(ClientFolders().ReportsFolder) / "evil";
    const test::TempDir other;
    const fs::path absolute = fs::path(other.str()) / "abs_evil";
    // Both relative names lead to the same place: "../evil" goes up one level, and
    // "sub/../../evil" goes down one and up two, although it does not begin with dots. The
    // acceptable img/pic.txt comes last, so its presence proves that a refused entry does not stop
    // the unpacking.
    ASSERT_TRUE(ShowContainer({{"INLINEREPORT_Main.htm", "<html><head><title>Hlavni</title></head><body>ok</body></html>"},
                               {"../evil", "x"},
                               {"sub/../../evil", "x"},
                               {absolute.string(), "x"},
                               {"img/pic.txt", "p"}},
                              "Hlavni"));
    // The main page is stored without its INLINEREPORT_ prefix.
    EXPECT_TRUE(fs::exists(folder / "Main.htm"));
    EXPECT_TRUE(fs::exists(folder / "img" / "pic.txt"));
    EXPECT_FALSE(fs::exists(outside));
    EXPECT_FALSE(fs::exists(absolute));
    EXPECT_FALSE(frame->BlankShown);
    EXPECT_FALSE(frame->MessageShown);
}

TEST_F(PreviewFrame, ContainerWithoutMainFileShowsTemplateNotFound) {
    TPrcResponse reply;
    // The reply is still flagged as a container stream, as in ShowContainer, so only its bytes
    // make the difference.
    reply.IsMfStream = true;
    reply.Stream = "not a container";
    frame->ProcessStream(reply);
    // Without a connection message pages are empty.
    ASSERT_TRUE(WaitUntil([&] { return frame->MessageShown && frame->wbPreview->ReadyState() == 4; }));
    EXPECT_EQ(test::PageText(*frame), "");
}

TEST_F(PreviewFrame, HostPagesShowTheirFileOrTheirTextWithoutScripts) {
    // A host's error page (the class tree's) keeps a server's markup as text.
    frame->ShowPageHtml(ClassPreviewErrorPage("<script>document.title='ran'</script>x"));
    ASSERT_TRUE(WaitUntil([&] { return frame->MessageShown && frame->wbPreview->ReadyState() == 4; }));
    EXPECT_EQ(test::PageText(*frame), "<script>document.title='ran'</script>x");
    // Had the markup been parsed, the script would have changed the title and its tags would be
    // missing from the page text.
    EXPECT_NE(frame->wbPreview->title(), "ran");
    // A host's own page file is shown as the document.
    test::TempDir temp;
    const std::string file = (temp / "db.htm").string();
    test::WriteFile(file, "<html><head><title>Databaze</title></head><body>db</body></html>");
    frame->ShowPageFile(file);
    ASSERT_TRUE(WaitUntil([&] { return frame->wbPreview->title() == "Databaze" && frame->wbPreview->ReadyState() == 4; }));
    // The message page above had set this flag, so showing a file must reset it. Kind 0 means the
    // frame no longer stands for an object.
    EXPECT_FALSE(frame->MessageShown);
    EXPECT_EQ(frame->Current.Kind, 0);
}

TEST_F(PreviewFrame, InProgramLinkIsCancelledAndReachesTheHostOnce) {
    std::vector<std::string> links;
    // The handler leaves cancel as it got it, false. That the page stays put is therefore the
    // frame's own doing and does not depend on the host.
    frame->OnNavigateLink = [&](QObject* browser, const std::string& url, bool& cancel) {
        EXPECT_EQ(browser, frame->wbPreview);
        EXPECT_FALSE(cancel);
        links.push_back(url);
    };
    ASSERT_TRUE(ShowContainer({{"INLINEREPORT_L.htm", "<html><head><title>Odkazy</title></head><body>"
                                                      "<a id=\"a\" href=\"app:showObject 2,7\">x</a></body></html>"}},
                              "Odkazy"));
    const QUrl shown = frame->wbPreview->url();
    ASSERT_TRUE(Click("a"));
    ASSERT_TRUE(WaitUntil([&] { return !links.empty(); }));
    // Gives a second delivery of the same link the chance to arrive before the links are counted.
    test::DrainEvents();
    ASSERT_EQ(links.size(), 1u);
    // The link holds a space, which a URL may carry escaped, so the text is decoded before it is
    // compared.
    EXPECT_EQ(DecodeAppLinkText(links[0]), "app:showObject 2,7");
    EXPECT_EQ(frame->wbPreview->url(), shown);
}

TEST_F(PreviewFrame, InProgramLinkWithoutHandlerIsDropped) {
    ASSERT_TRUE(ShowContainer({{"INLINEREPORT_L.htm", "<html><head><title>Bez</title></head><body>"
                                                      "<a id=\"a\" href=\"tsp?cmd=1\">x</a></body></html>"}},
                              "Bez"));
    const QUrl shown = frame->wbPreview->url();
    ASSERT_TRUE(Click("a"));
    ASSERT_TRUE(WaitUntil([&] { return !frame->TimerNavigate.isActive(); }));
    test::DrainEvents();
    // The link is relative and has no "app:" prefix. Followed as an ordinary address it would have
    // changed the page's URL.
    EXPECT_EQ(frame->wbPreview->url(), shown);
}

TEST_F(PreviewFrame, WebLinkNavigatesInsideTheFrame) {
    const test::TempDir site;
    test::WriteFile(fs::path(site.str()) / "page.htm", "<html><head><title>Venku</title></head><body>web</body></html>");
    // Declared after site, so the server is gone before the folder it serves is removed.
    test::HttpFolderServer http(site.str());
    ASSERT_NE(http.Port(), 0);
    const std::string url = http.Url("page.htm");
    ASSERT_TRUE(ShowContainer({{"INLINEREPORT_W.htm", "<html><head><title>Web</title></head><body><a id=\"h\" href=\"" +
                                                          url + "\">web</a></body></html>"}},
                              "Web"));
    ASSERT_TRUE(Click("h"));
    EXPECT_TRUE(WaitUntil([&] { return frame->wbPreview->url().toString().toStdString() == url; }));
}

TEST_F(PreviewFrame, ClearingTwiceShowsTheEmptyPageOnce) {
    int pages = 0;
    // Counts the pages the frame reports as finished. The second ClearPreview finds the blank page
    // already shown and must not report another.
    frame->OnPreviewEnd = [&](TfrmPreviewFrame*) { ++pages; };
    frame->ClearPreview();
    frame->ClearPreview();
    EXPECT_EQ(pages, 1);
    EXPECT_TRUE(frame->BlankShown);
    EXPECT_EQ(frame->Current.Kind, 0);
    EXPECT_TRUE(frame->Current.Key.IsEmpty());
    // Other kinds of node data, or none, clear it too.
    const TPreviewTarget other{5, nullptr, nullptr};
    // Kind 5 and a null target both end in the same clearing, which is already done, so the count
    // stays at one.
    frame->ShowObjectPreview(&other);
    frame->ShowObjectPreview(nullptr);
    EXPECT_EQ(pages, 1);
}

TEST_F(PreviewFrame, EmbeddedFrameHidesTheToolBarButKeepsThePopupItems) {
    frame->SetEmbedded(true);
    EXPECT_FALSE(frame->tlbPreviewsBar->isVisible());
    EXPECT_FALSE(frame->acOPPrint->isVisible());
    QStringList items;
    // The popup has items of its own: acOPPrint was just found hidden, yet a visible item with its
    // text is expected here.
    for (QAction* item : frame->internalPreviews->actions())
        if (!item->isSeparator() && item->isVisible()) items << item->text();
    EXPECT_EQ(items.size(), 7);
    EXPECT_TRUE(items.contains(frame->acOPPrint->text()));
    EXPECT_TRUE(items.contains(frame->acOPSendAsAttach->text()));
    frame->SetEmbedded(false);
    EXPECT_TRUE(frame->tlbPreviewsBar->isVisible());
}

class PreviewsList : public PreviewFrame {};

TEST_F(PreviewsList, OneEntryIsListedOnlyWhileAMessagePageShows) {
    frame->Previews = {Entry("Karta", "Karta")};
    ASSERT_TRUE(ShowContainer({{"INLINEREPORT_K.htm", "<html><head><title>Karta</title></head></html>"}}, "Karta"));
    // The shown entry is marked in Previews itself, and GetLocation answers from that choice. A
    // single entry offers nothing to choose, so the list stays hidden until a message page takes
    // the preview's place.
    EXPECT_TRUE(frame->Previews[0].Shown);
    EXPECT_EQ(frame->GetLocation(), "Karta");
    EXPECT_FALSE(frame->pPreviewList->isVisible());
    frame->ShowMessagePage(TfrmPreviewFrame::mkText, "zprava");
    EXPECT_TRUE(frame->pPreviewList->isVisible());
}

TEST_F(PreviewsList, HiddenByTheUserStaysHiddenUntilShownAgain) {
    frame->Previews = {Entry("A", "a"), Entry("B", "b")};
    ASSERT_TRUE(ShowContainer({{"INLINEREPORT_K.htm", "<html><head><title>a</title></head></html>"}}, "a"));
    EXPECT_TRUE(frame->pPreviewList->isVisible());
    EXPECT_TRUE(frame->Previews[0].Shown);
    EXPECT_FALSE(frame->Previews[1].Shown);
    frame->SetLocationListVisible(false);
    EXPECT_FALSE(frame->GetLocationListVisible());
    EXPECT_FALSE(frame->pPreviewList->isVisible());
    frame->SetLocationListVisible(true);
    EXPECT_TRUE(frame->pPreviewList->isVisible());
    // The index counts from zero. One past the end gives an empty text instead of failing.
    EXPECT_EQ(frame->GetPreviewLocation(1), "b");
    EXPECT_EQ(frame->GetPreviewLocation(2), "");
}

TEST_F(PreviewsList, DefaultPreviewIsCutSetAndUnset) {
    // Both texts are longer than what is kept: 70 characters are cut to 60 and 40 to 31.
    const std::string location(70, 'L'), user(40, 'U');
    frame->Previews = {Entry("Dlouhy", location, user)};
    frame->ChoosePreview(0, false);
    ASSERT_EQ(UserObjectPreviews().size(), 1u);
    // A reference into the list, good only until the list changes, so it is not used after the
    // second choice below.
    const TUserObjectPreview& entry = UserObjectPreviews()[0];
    EXPECT_EQ(entry.LangId, "CZ");
    EXPECT_EQ(entry.Location, location.substr(0, 60));
    EXPECT_EQ(entry.User, user.substr(0, 31));
    // The entry is found by language and class key, not by the object's own key, so the choice
    // holds for the whole class.
    EXPECT_EQ(IndexOfUserObjectPreview(UserObjectPreviews(), "CZ", {1, 1}), 0);
    // Choosing again changes the same entry.
    frame->Previews = {Entry("Kratky", "K")};
    frame->ChoosePreview(0, false);
    ASSERT_EQ(UserObjectPreviews().size(), 1u);
    EXPECT_EQ(UserObjectPreviews()[0].Location, "K");
    // QAction::trigger does nothing on a disabled action, so it is enabled by hand first.
    frame->acPreviewUnsetDefault->setEnabled(true);
    frame->acPreviewUnsetDefault->trigger();
    EXPECT_EQ(IndexOfUserObjectPreview(UserObjectPreviews(), "CZ", {1, 1}), -1);
    const test::TempDir dir;
    const fs::path file = fs::path(dir.str()) / "_Previews_.ini";
    SaveUserObjectPreviews(UserObjectPreviews(), file);
    EXPECT_EQ(test::ReadTextFile(file.string()), "");
}

TEST_F(PreviewFrame, UserFormsMakeTheFrameAsTheirComponentClass) {
    RegisterPreviewFrame();
    const TComponentClass* cls = FindFormComponentClass("TfrmPreviewFrame");
    ASSERT_NE(cls, nullptr);
    EXPECT_FALSE(cls->Placeholder);
    // Make returns a new object that the caller owns.
    std::unique_ptr<QObject> made(cls->Make());
    auto* component = qobject_cast<TfrmPreviewFrame*>(made.get());
    ASSERT_NE(component, nullptr);
    EXPECT_EQ(component->property("LocationsCount").toInt(), 0);
    // The pane maker is set for the whole program, so it is cleared for the tests that run after
    // this one.
    SetPreviewPaneMaker(nullptr);
}

TEST_F(PreviewsList, ScriptPropertiesReadTheList) {
    frame->Previews = {Entry("A", "a"), Entry("B", "b")};
    EXPECT_EQ(frame->property("LocationsCount").toInt(), 2);
    QString second;
    // invokeMethod finds the method by name and argument types at run time and returns false when
    // there is none, which would leave second empty.
    ASSERT_TRUE(QMetaObject::invokeMethod(frame, "Locations", Q_RETURN_ARG(QString, second), Q_ARG(int, 1)));
    EXPECT_EQ(second, "b");
    EXPECT_TRUE(frame->property("LocationListVisible").toBool());
    // Written by property name and read through the C++ getter, which shows that both work on the
    // same state.
    frame->setProperty("ToolBarVisible", false);
    EXPECT_FALSE(frame->GetToolBarVisible());
}

}  // namespace
}  // namespace kx
