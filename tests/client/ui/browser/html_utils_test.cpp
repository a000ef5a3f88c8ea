/*
 * Runs the loading, editing and saving helpers against a live browser and checks what they leave
 * in the page, in the command state or on disk. A typical test makes its own browser, loads a
 * small page and waits for it, calls a helper and reads the result back through GetWebDocumentHtml
 * or the saved file. Editing needs an order: design mode goes on first, then an element is
 * selected, then the command runs, because commands and their queries act on the current
 * selection. Other tests fix the answers given without a browser, or with one that vanishes during
 * a call.
 */
#include <gtest/gtest.h>

#include <QTcpServer>
#include <QTimer>

#include <sys/stat.h>

#include <filesystem>
#include <functional>
#include <sstream>

#include "browser_fixture.h"
#include "client/ui/browser/html_commands.h"
#include "client/ui/browser/html_loading.h"
#include "client/ui/browser/html_saving.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

TEST(HtmlUtils, EmptyPageLoadsAndReadsBack) {
    auto browser = test::NewBrowser();
    EXPECT_FALSE(HasHtmlDocument(browser.get()));
    ASSERT_TRUE(LoadBlankHtmlPage(browser.get()));
    EXPECT_TRUE(HasHtmlDocument(browser.get()));
    const std::string html = GetWebDocumentHtml(browser.get());
    // A blank page is not an empty document: it already declares its charset and font.
    EXPECT_NE(html.find("charset=windows-1250"), std::string::npos) << html;
    EXPECT_NE(html.find("font-family:Tahoma, Arial"), std::string::npos) << html;
    EXPECT_FALSE(IsDesignMode(browser.get()));
    EXPECT_TRUE(SetDesignMode(browser.get(), true));
    EXPECT_TRUE(IsDesignMode(browser.get()));
    EXPECT_TRUE(SetDesignMode(browser.get(), false));
    EXPECT_FALSE(IsDesignMode(browser.get()));
    EXPECT_TRUE(NavigateToBlank(browser.get()));
    EXPECT_EQ(GetWebDocumentText(browser.get()), "");
}

TEST(HtmlUtils, WithoutABrowserEverythingAnswersNo) {
    std::ostringstream out;
    EXPECT_FALSE(HasHtmlDocument(nullptr));
    EXPECT_FALSE(NavigateAndWait(nullptr, "about:blank"));
    EXPECT_FALSE(LoadBlankHtmlPage(nullptr));
    EXPECT_FALSE(SaveWebDocumentToStream(nullptr, out));
    EXPECT_FALSE(SaveWebDocument(nullptr, "/tmp/x.htm"));
    EXPECT_FALSE(ExecCommand(nullptr, "Bold"));
    EXPECT_FALSE(GetCommandState(nullptr, "Bold"));
    // A number query that cannot be answered falls back to a default for its command: size 2,
    // white background, black text.
    EXPECT_EQ(GetCommandNumber(nullptr, "FontSize"), 2);
    EXPECT_EQ(GetCommandNumber(nullptr, "BackColor"), 0xFFFFFF);
    EXPECT_EQ(GetCommandNumber(nullptr, "ForeColor"), 0);
    EXPECT_EQ(GetCommandText(nullptr, "FontName"), "");
    EXPECT_EQ(WriteWebDocumentSourceFile(nullptr), "");
}

// The connection is accepted, so it is not refused at once, but no reply follows; only the limit
// of 300 passed below can end the wait. The system picks the port, as listen is given none.
TEST(HtmlUtils, NavigationGivesUpAtItsTimeLimit) {
    QTcpServer silent;  // accepts and never answers
    ASSERT_TRUE(silent.listen(QHostAddress::LocalHost));
    auto browser = test::NewBrowser();
    EXPECT_FALSE(NavigateAndWait(browser.get(), "http://127.0.0.1:" + std::to_string(silent.serverPort()) + "/", 300));
}

TEST(HtmlUtils, EditingCommandsActOnTheSelection) {
    auto browser = test::NewBrowser();
    // The last paragraph holds two font sizes on purpose, for the query that has no single answer.
    ASSERT_TRUE(test::LoadPage(*browser,
                               "<html><body><p id=b>plain <b id=bold>bold</b></p>"
                               "<p><font size=5 id=big>big</font></p><p id=mixed><font size=5>a</font>"
                               "<font size=1>b</font></p></body></html>"));
    ASSERT_TRUE(SetDesignMode(browser.get(), true));
    browser->setFocus();

    ASSERT_TRUE(test::SelectElement(*browser, "bold"));
    EXPECT_TRUE(GetCommandState(browser.get(), "Bold"));
    EXPECT_FALSE(GetCommandState(browser.get(), "Italic"));
    EXPECT_TRUE(IsCommandEnabled(browser.get(), "Italic"));
    EXPECT_TRUE(ExecCommand(browser.get(), "Italic"));
    EXPECT_TRUE(GetCommandState(browser.get(), "Italic"));
    EXPECT_TRUE(ExecCommand(browser.get(), "ForeColor", 0x0000FF));
    // Colour numbers keep red in the lowest byte, so 0x0000FF is red, not blue.
    EXPECT_EQ(GetCommandNumber(browser.get(), "ForeColor"), 0x0000FF);
    EXPECT_EQ(GetCommandNumber(browser.get(), "BackColor"), 0xFFFFFF);
    EXPECT_TRUE(ExecCommand(browser.get(), "JustifyCenter"));
    EXPECT_TRUE(GetCommandState(browser.get(), "JustifyCenter"));

    ASSERT_TRUE(test::SelectElement(*browser, "big"));
    EXPECT_EQ(GetCommandNumber(browser.get(), "FontSize"), 5);
    // Font sizes run from 1 to 7. A size just outside that range is accepted without an error but
    // leaves the text at 5.
    for (const int outOfRange : {0, 8}) {
        EXPECT_TRUE(ExecCommand(browser.get(), "FontSize", outOfRange));
        EXPECT_EQ(GetCommandNumber(browser.get(), "FontSize"), 5);
    }
    EXPECT_TRUE(ExecCommand(browser.get(), "FontSize", 3));
    EXPECT_EQ(GetCommandNumber(browser.get(), "FontSize"), 3);

    ASSERT_TRUE(test::SelectElement(*browser, "b"));
    // Block formats are set and reported by their display names, not by tags such as h2.
    EXPECT_TRUE(ExecCommand(browser.get(), "FormatBlock", "Heading 2"));
    EXPECT_EQ(GetCommandText(browser.get(), "FormatBlock"), "Heading 2");
    std::vector<std::string> formats;
    GetBlockFormats(browser.get(), formats);
    EXPECT_EQ(formats.front(), "Normal");

    EXPECT_TRUE(CreateBookmark(browser.get(), "here"));
    EXPECT_NE(GetWebDocumentHtml(browser.get()).find("<a name=\"here\">"), std::string::npos);
    ASSERT_TRUE(test::SelectElement(*browser, "bold"));  // now inside the bookmark
    // The name is found from an element within the anchor, so the lookup goes outward from the
    // selection.
    EXPECT_EQ(GetBookmarkName(browser.get()), "here");

    // A page that sets no background answers white.
    EXPECT_EQ(GetBackgroundColor(browser.get()), 0xFFFFFF);
    EXPECT_TRUE(SetBackgroundColor(browser.get(), 0x00FF80));
    // The number's lowest byte is red while the attribute puts red first: 0x00FF80 splits into 80,
    // FF and 00 from the low end and is written as #80FF00.
    EXPECT_NE(GetWebDocumentHtml(browser.get()).find("bgcolor=\"#80FF00\""), std::string::npos);

    ASSERT_TRUE(test::SelectElement(*browser, "mixed"));
    // Sizes 5 and 1 are both selected, so the answer is the same default as without a browser.
    EXPECT_EQ(GetCommandNumber(browser.get(), "FontSize"), 2);
    EXPECT_TRUE(IsTextSelection(browser.get()));
    EXPECT_TRUE(PasteHtml(browser.get(), "<i id=pasted>new</i>"));
    // The id went in without quotes and comes back with them, because the HTML is written out from
    // the document and not kept as typed.
    EXPECT_NE(GetWebDocumentHtml(browser.get()).find("<i id=\"pasted\">new</i>"), std::string::npos);
    // Absolute positioning is refused, while showing zero borders is carried out through a helper
    // style sheet.
    EXPECT_FALSE(ExecEditorCommand(browser.get(), kEditorAbsolutePosition, true));
    EXPECT_TRUE(ExecEditorCommand(browser.get(), kEditorShowZeroBorders, true));
    // The helper sheet is not part of the page and is never saved.
    EXPECT_EQ(GetWebDocumentHtml(browser.get()).find("outline"), std::string::npos);
}

// Each question to the page waits for its answer and runs events meanwhile,
// so the window holding the browser may close under the first one; the
// questions after it must not touch the deleted browser.
TEST(HtmlUtils, ABrowserDeletedWhileThePageAnswersEndsTheQuestionsAfterIt) {
    // The answer is what the call must give once its browser is gone: the default size 2 for the
    // query, and 0, meaning false, for the command.
    const struct {
        const char* what;
        std::function<int(TKxWebBrowser*)> ask;
        int answer;
    } cases[] = {
        {"font size", [](TKxWebBrowser* b) { return GetCommandNumber(b, "FontSize"); }, 2},
        {"size kept", [](TKxWebBrowser* b) { return int(ExecCommand(b, "FontSize", 0)); }, 0},
    };
    for (const auto& c : cases) {
        std::unique_ptr<TKxWebBrowser> browser = test::NewBrowser();
        ASSERT_TRUE(test::LoadPage(*browser, "<html><body><p id=t>Text</p></body></html>"));
        ASSERT_TRUE(test::SelectElement(*browser, "t"));
        // The plain pointer is taken before the timer can empty the unique_ptr; it is what the
        // call still holds after the deletion.
        TKxWebBrowser* raw = browser.get();
        // A zero timer fires as soon as events run. Nothing between here and the call runs them,
        // so the deletion falls inside the first wait of the question itself.
        QTimer::singleShot(0, [&] { browser.reset(); });
        EXPECT_EQ(c.ask(raw), c.answer) << c.what;
        // Without this check the case could pass with the browser still alive, proving nothing.
        EXPECT_EQ(browser, nullptr) << c.what << ": deleted in the first wait";
    }
}

TEST(HtmlUtils, BaseElementComesAndGoes) {
    auto browser = test::NewBrowser();
    ASSERT_TRUE(test::LoadPage(*browser, "<html><body><p>x</p></body></html>"));
    const std::string before = GetWebDocumentHtml(browser.get());
    // The result tells whether the page has a base element afterwards, so an empty address gives
    // false both here, where there was none to remove, and below, where one is taken away.
    EXPECT_FALSE(SetBaseHref(browser.get(), ""));
    EXPECT_EQ(GetWebDocumentHtml(browser.get()), before);
    EXPECT_EQ(GetBaseHref(browser.get()), "");
    // The quote must survive the way into the page and back without ending the attribute or the
    // script text early.
    EXPECT_TRUE(SetBaseHref(browser.get(), "http://example.org/\"x"));
    EXPECT_EQ(GetBaseHref(browser.get()), "http://example.org/\"x");
    // A second address replaces the first instead of adding another base element.
    EXPECT_TRUE(SetBaseHref(browser.get(), "http://example.org/y/"));
    EXPECT_EQ(GetBaseHref(browser.get()), "http://example.org/y/");
    EXPECT_FALSE(SetBaseHref(browser.get(), ""));
    EXPECT_EQ(GetBaseHref(browser.get()), "");
}

TEST(HtmlUtils, SavesTextHtmlAndArchiveByExtension) {
    test::TempDir dir;
    auto browser = test::NewBrowser();
    // "Kč" has windows-1250 bytes, the arrow and the ideograph do not.
    ASSERT_TRUE(test::LoadPage(*browser, "<html><head><meta charset=utf-8></head><body><p>Kč → 漢</p></body></html>"));

    ASSERT_TRUE(SaveWebDocument(browser.get(), (dir / "page.htm").string()));
    const std::string html = test::ReadFile(dir / "page.htm");
    // The byte E8 is "č" in windows-1250. The other two become decimal references: the arrow is
    // U+2192, or 8594, and the ideograph U+6F22, or 28450.
    EXPECT_NE(html.find("K\xE8 &#8594; &#28450;"), std::string::npos) << html;
    // rfind from position 0 is a test for the beginning: nothing may stand before the html tag.
    EXPECT_EQ(html.rfind("<html>", 0), 0u);
    // The page declared utf-8; the file must declare the charset its bytes are really in, or it
    // would be misread on opening.
    EXPECT_NE(html.find("<meta charset=\"windows-1250\">"), std::string::npos) << html;
    // Written as it declares itself, it reads back the same.
    auto reader = test::NewBrowser();
    ASSERT_TRUE(NavigateAndWait(reader.get(), "file://" + (dir / "page.htm").string()));
    EXPECT_EQ(GetWebDocumentText(reader.get()), "Kč → 漢");
    // The page in the browser keeps its own declaration.
    EXPECT_NE(GetWebDocumentHtml(browser.get()).find("<meta charset=\"utf-8\">"), std::string::npos);

    // The extension is matched without regard to case. Plain text has no character references, so
    // each character outside windows-1250 becomes a question mark.
    ASSERT_TRUE(SaveWebDocument(browser.get(), (dir / "page.TXT").string()));
    EXPECT_EQ(test::ReadFile(dir / "page.TXT"), "K\xE8 ? ?");

    ASSERT_TRUE(SaveWebDocument(browser.get(), (dir / "page.mht").string()));
    const std::string mht = test::ReadFile(dir / "page.mht");
    EXPECT_NE(mht.find("Content-Type: multipart/related"), std::string::npos);
    EXPECT_NE(mht.find("&#8594;"), std::string::npos);

    EXPECT_FALSE(SaveWebDocument(browser.get(), (dir / "no" / "such" / "x.mht").string()));
}

// Each call makes a new file, readable and writable by its owner alone, and leaves it behind; the
// caller has to remove it.
TEST(HtmlUtils, SourceViewWritesAPrivateFileWithTheHtml) {
    auto browser = test::NewBrowser();
    ASSERT_TRUE(test::LoadPage(*browser, "<html><body><p>source <i>view</i></p></body></html>"));
    const std::string first = WriteWebDocumentSourceFile(browser.get());
    const std::string second = WriteWebDocumentSourceFile(browser.get());
    ASSERT_FALSE(first.empty());
    EXPECT_NE(first, second);
    struct stat info {};
    ASSERT_EQ(::stat(first.c_str(), &info), 0);
    // The mask drops the file type bits that st_mode also holds.
    EXPECT_EQ(info.st_mode & 0777, 0600u);
    EXPECT_NE(test::ReadFile(first).find("<p>source <i>view</i></p>"), std::string::npos);
    std::filesystem::remove(first);
    std::filesystem::remove(second);
}

TEST(HtmlUtils, Cp1250HtmlKeepsEveryCharacter) {
    // Ž, ť and € have the bytes 8E, 9D and 80; the snowman, U+2603, has none and is written as
    // 9731.
    EXPECT_EQ(Utf8ToCp1250Html("Žluť € ☃"), "\x8Elu\x9D \x80 &#9731;");
    // FF cannot occur in UTF-8, so it turns into one question mark and the text after it is kept.
    EXPECT_EQ(Utf8ToCp1250Html("a\xFFz"), "a?z");
}

}  // namespace
}  // namespace kx
