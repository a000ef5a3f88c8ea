// Tables found and made at the selection, the find dialog and the special
// tag glyphs on a real offscreen engine.
#include <gtest/gtest.h>

#include <QCoreApplication>
#include <QDialog>
#include <QLineEdit>
#include <QPushButton>
#include <QWebEngineFindTextResult>
#include <QWebEnginePage>

#include "browser_fixture.h"
#include "client/ui/browser/html_elements.h"
#include "client/ui/browser/html_loading.h"
#include "client/ui/browser/html_saving.h"

namespace kx {
namespace {

// A script that cannot be run gives the text "<no answer>", so a comparison with a real value
// fails visibly instead of meeting an empty string.
QString PageRun(TKxWebBrowser& browser, const QString& script) {
    QVariant result;
    return browser.RunScript(script, result) ? result.toString() : QStringLiteral("<no answer>");
}

const char* kTablePage = "<html><body><p id=p>text <b id=b>bold</b></p>"
                         "<table id=t><tr><td>x</td></tr></table></body></html>";

TEST(HtmlUtils, TablesAtTheSelection) {
    auto browser = test::NewBrowser();
    ASSERT_TRUE(test::LoadPage(*browser, kTablePage));
    // selectNode puts the table element itself in the range, not just its contents, and that is
    // what makes it count as a selected table.
    PageRun(*browser, "(function(){const r=document.createRange(); r.selectNode(document.getElementById('t'));"
                  " const s=getSelection(); s.removeAllRanges(); s.addRange(r); return true;})()");
    const THtmlElementRef table = GetSelectedTable(browser.get());
    ASSERT_TRUE(table);
    EXPECT_EQ(ElementTagName(table), "table");
    EXPECT_NE(ElementOuterHtml(table).find("<td>x</td>"), std::string::npos);

    ASSERT_TRUE(test::SelectElement(*browser, "b"));
    EXPECT_FALSE(GetSelectedTable(browser.get())) << "text is selected, not a table";
    const THtmlElementRef added = InsertTableAtSelection(browser.get());
    ASSERT_TRUE(added);
    // The tag carries no attributes, so any mark used to find the new element again is gone by the
    // time the reference is returned.
    EXPECT_EQ(ElementOuterHtml(added), "<table></table>");
    EXPECT_EQ(PageRun(*browser, "document.getElementById('b').lastElementChild.tagName"), "TABLE");
    EXPECT_EQ(GetWebDocumentHtml(browser.get()).find("kxRef"), std::string::npos) << "the page keeps no mark";

    // With no range left there is no place to insert at, so the reference comes back empty.
    PageRun(*browser, "(function(){getSelection().removeAllRanges(); return true;})()");
    EXPECT_FALSE(InsertTableAtSelection(browser.get()));
    EXPECT_FALSE(GetSelectedTable(nullptr));
}

TEST(HtmlUtils, FindDialogSearchesTheDocument) {
    EXPECT_FALSE(ShowFindDialog(nullptr));
    auto browser = test::NewBrowser();
    ASSERT_TRUE(test::LoadPage(*browser, kTablePage));
    ASSERT_TRUE(ShowFindDialog(browser.get()));
    ASSERT_TRUE(ShowFindDialog(browser.get()));
    const auto dialogs = browser->findChildren<QDialog*>("dlgFind");
    ASSERT_EQ(dialogs.size(), 1) << "one dialog a browser";
    // -1 stands for no result yet. Zero would be a real answer, so the wait below ends at any
    // value from 0 up and a failed search shows as 0 against the expected 1.
    int matches = -1;
    // Connected before the click so that the result cannot arrive unseen.
    QObject::connect(browser->page(), &QWebEnginePage::findTextFinished,
                     [&](const QWebEngineFindTextResult& r) { matches = r.numberOfMatches(); });
    dialogs[0]->findChild<QLineEdit*>("edFind")->setText("bold");
    dialogs[0]->findChild<QPushButton*>("btnFindNext")->click();
    EXPECT_TRUE(test::WaitUntil([&] { return matches >= 0; }));
    EXPECT_EQ(matches, 1);
}

TEST(HtmlUtils, GlyphsMarkSpecialTagsWithoutChangingThePage) {
    const std::string program = QCoreApplication::applicationFilePath().section('/', -1).toStdString();
    // The second argument picks the side of the tag: 0 is the opening one, drawn before the
    // element, and 1 the closing one, drawn after it as "/p".
    EXPECT_EQ(BuildGlyphEntry("P", 0, "GLYPH_P", 12, 15),
              "%%P^^%%res://" + program + "/GLYPH_P^^%%0^^%%3^^%%3^^%%4^^%%12^^%%15^^%%12^^%%15^^**");
    auto browser = test::NewBrowser();
    ASSERT_TRUE(test::LoadPage(*browser, kTablePage));
    const QString before = "getComputedStyle(document.getElementById('p'),'::before').content";
    const QString after = "getComputedStyle(document.getElementById('p'),'::after').content";
    // The third entry has a blank in its tag name and a letter where a number belongs. It must
    // neither fail the call nor spoil the two good entries ahead of it.
    ASSERT_TRUE(AddGlyphs(browser.get(), BuildGlyphEntry("P", 0, "A", 8, 15) + BuildGlyphEntry("P", 1, "B", 8, 15) +
                                             "%%bad tag^^%%x^^%%0^^**"));
    // The computed value of a content string includes its quotes.
    EXPECT_EQ(PageRun(*browser, before), "\"p\"");
    EXPECT_EQ(PageRun(*browser, after), "\"/p\"");
    // The glyphs come from a style rule, and that rule must stay out of the HTML that is read back
    // for saving.
    EXPECT_EQ(GetWebDocumentHtml(browser.get()).find("content"), std::string::npos);
    ASSERT_TRUE(ClearGlyphTable(browser.get()));
    EXPECT_EQ(PageRun(*browser, before), "none");
}

}  // namespace
}  // namespace kx
