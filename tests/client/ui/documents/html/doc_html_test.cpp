// The HTML document frame on the real engine: what a save writes for each
// kind of page and file name, the point sizes of the font dialog, which
// keystrokes mark the page modified, loading a web archive, and the host
// finding the frame once the program has handed it over.
#include <gtest/gtest.h>

#include <QFile>
#include <QLineEdit>
#include <QMenu>
#include <QToolBar>

#include <QTest>
#include <QTimer>

#include <filesystem>
#include <optional>

#include "browser_fixture.h"
#include "doc_html_fixture.h"
#include "page_typing.h"
#include "client/ui/browser/active_content.h"
#include "client/ui/browser/html_commands.h"
#include "client/ui/browser/html_loading.h"
#include "client/ui/browser/html_saving.h"
#include "client/ui/browser/kx_web_browser.h"
#include "client/ui/browser/page_scripts.h"
#include "client/ui/documents/doc_kind_frames.h"
#include "client/ui/documents/html/doc_html.h"
#include "client/ui/documents/html/doc_html_rules.h"
#include "client/ui/documents/html/html_table.h"
#include "common/ui/components/component_registry.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;
using test::DocHtmlFrame;

TEST(DocHtml, PointSizesMapToHtmlSizes) {
    // Points between two steps take the lower one: 11 stay at size 2, 17 stay at 4 and 18 begin 5.
    // Both ends are clamped, so 6 gives 1 as 8 does, and 40 gives 7 as 36 does.
    const std::pair<int, int> cases[] = {{6, 1}, {8, 1}, {10, 2}, {11, 2}, {14, 4}, {17, 4},
                                         {18, 5}, {36, 7}, {40, 7}};
    for (const auto& [points, size] : cases) EXPECT_EQ(HtmlFontSizeForPoints(points), size) << points;
    EXPECT_EQ(PointsForHtmlFontSize(4), 14);
    EXPECT_EQ(PointsForHtmlFontSize(0), 8);
}

TEST(DocHtml, SaveTargetByExtensionPartsAndAutoConvert) {
    struct Case {
        const char* ext;
        bool parts, autoConvert;
        const char* target;
    } const cases[] = {
        {"html", false, false, "htm"}, {"htm", true, false, "htm"}, {"htm", true, true, "mht"},
        {"eml", true, false, "eml"},   {"mht", false, true, "htm"}, {"mht", true, false, "mht"},
        {"html", true, false, "mht"},
    };
    // Without parts, html and even mht end as htm. With parts, htm and eml keep their names, but
    // autoConvert turns htm into mht, and html goes to mht even without it.
    for (const Case& c : cases)
        EXPECT_EQ(HtmlSaveTarget(c.ext, c.parts, c.autoConvert), c.target) << c.ext << c.parts << c.autoConvert;
}

TEST(DocHtml, KeysThatChangeThePage) {
    const struct {
        int key, modifiers;
        bool changes;
    } cases[] = {
        {Qt::Key_A, 0, true},        {Qt::Key_Space, 0, true},    {Qt::Key_Backspace, 0, true},
        {Qt::Key_Return, 0, true},   {Qt::Key_Delete, 0, true},   {Qt::Key_Left, 0, false},
        {Qt::Key_Down, 0, false},    {Qt::Key_F3, 0, false},      {Qt::Key_Shift, Qt::ShiftModifier, false},
        {Qt::Key_S, Qt::ControlModifier, false}, {Qt::Key_A, Qt::ShiftModifier, true},
    };
    for (const auto& c : cases) EXPECT_EQ(KeyChangesPage(c.key, c.modifiers), c.changes) << c.key;
}

TEST_F(DocHtmlFrame, PlainPageUnderAnotherNameAsksForHtmAndWritesNothing) {
    const fs::path page = Write("x.html", "<html><body><p>Jen text</p></body></html>");
    ASSERT_TRUE(frame.LoadFromFile(page.string()));
    EXPECT_TRUE(IsDesignMode(frame.wbHtml));
    // Counted after the load, so only files left by the refused save could change it. The name
    // out.html maps to htm for a page without parts; the frame reports that through
    // OnExtensionChanged and returns false instead of writing.
    const size_t before = FileCount();
    EXPECT_FALSE(frame.SaveToFile((dir / "out.html").string()));
    EXPECT_EQ(extensionAsked, "htm");
    EXPECT_EQ(FileCount(), before);
}

TEST_F(DocHtmlFrame, PageWithImagesStaysHtmlUnlessAutoConvert) {
    PngFile();
    const fs::path page = Write("x.htm", "<html><body><p>Obr</p><img src=\"pic.png\"></body></html>");
    ASSERT_TRUE(frame.LoadFromFile(page.string()));
    // Marked by hand, since nothing was typed: the check after the save then shows that a
    // successful save clears the mark.
    frame.SetSelfModified(true);
    ASSERT_TRUE(frame.SaveToFile(page.string()));
    EXPECT_FALSE(extensionAsked);
    EXPECT_FALSE(frame.SelfModified());
    EXPECT_NE(test::ReadFile(page).find("pic.png"), std::string::npos);
    // With the option on, the same page and name map to mht, so the save is refused and the new
    // extension asked for. The save before it had left extensionAsked empty.
    frame.AutoConvert = true;
    EXPECT_FALSE(frame.SaveToFile(page.string()));
    EXPECT_EQ(extensionAsked, "mht");
}

TEST_F(DocHtmlFrame, MailNameWithStyleSheetGetsAMimeArchiveEmailReads) {
    Write("style.css", "p { color: rgb(0, 128, 0); }\n");
    const fs::path page =
        Write("x.htm", "<html><head><link rel=stylesheet href=\"style.css\"></head><body><p>Zelená</p></body></html>");
    ASSERT_TRUE(frame.LoadFromFile(page.string()));
    const fs::path mail = dir / "x.eml";
    ASSERT_TRUE(frame.SaveToFile(mail.string()));
    EXPECT_FALSE(extensionAsked);
    // Python's own mail parser reads the file, independent of the frame's code. It prints the
    // content type first, and the space at the end of the expected prefix keeps longer type names
    // from matching.
    const std::string got = test::RunPython(
        "import email, sys\n"
        "m = email.message_from_binary_file(open(sys.argv[1], 'rb'))\n"
        "print(m.get_content_type(), len(m.get_payload()))\n",
        {QString::fromStdString(mail.string())});
    EXPECT_EQ(got.rfind("multipart/related ", 0), 0u) << got;
}

TEST_F(DocHtmlFrame, LoadingAnArchiveLeavesNoCopyBesideIt) {
    Write("style.css", "p { color: rgb(0, 128, 0); }\n");
    const fs::path page =
        Write("x.htm", "<html><head><link rel=stylesheet href=\"style.css\"></head><body><p>Archiv</p></body></html>");
    ASSERT_TRUE(frame.LoadFromFile(page.string()));
    frame.AutoConvert = true;
    const fs::path archive = dir / "x.mht";
    ASSERT_TRUE(frame.SaveToFile(archive.string()));
    // The archive itself is already in this count, so any file the load unpacked into the folder
    // and left there would raise it.
    const size_t before = FileCount();
    ASSERT_TRUE(frame.LoadFromFile(archive.string()));
    EXPECT_NE(GetWebDocumentText(frame.wbHtml).find("Archiv"), std::string::npos);
    EXPECT_EQ(FileCount(), before);
}

// The first refresh after a load shows the page's body without its border;
// the page itself keeps it, so a save writes it as it was.
TEST_F(DocHtmlFrame, TheFirstRefreshShowsTheBodyWithoutItsBorderAndTheSavedPageKeepsIt) {
    const fs::path page =
        Write("x.htm", "<html><body style=\"border: 5px solid red\"><p>Ohraniceni</p></body></html>");
    ASSERT_TRUE(frame.LoadFromFile(page.string()));
    // The computed style tells what is displayed, while the saved file is searched for the style
    // attribute; the two differ here because the border is hidden for display only.
    const auto shownBorder = [&] {
        return PageScriptText(frame.wbHtml, QStringLiteral("getComputedStyle(document.body).borderTopStyle")).toStdString();
    };
    // The refresh comes on its own after the load, so its effect is awaited rather than expected
    // at once.
    EXPECT_TRUE(test::WaitUntil([&] { return shownBorder() == "none"; })) << shownBorder();
    const fs::path saved = dir / "saved.htm";
    ASSERT_TRUE(frame.SaveToFile(saved.string()));
    EXPECT_NE(test::ReadFile(saved).find("border: 5px solid red"), std::string::npos) << test::ReadFile(saved);
    EXPECT_FALSE(frame.SelfModified());
}

// A page's own scripts never run in the editor, whatever the browser's
// setting for local pages; the editor's commands still work on it.
TEST_F(DocHtmlFrame, APagesOwnScriptsNeverRunWhileItIsEdited) {
    // Local pages may run scripts in the browser, as the user's option can say.
    ApplyLocalActiveContent(BrowserProfile(), true);
    // Its destructor runs on every way out, a failed ASSERT included, so later tests find the
    // stored setting on the shared browser profile again.
    struct TStoredAgain {
        ~TStoredAgain() { ApplyStoredActiveContent(BrowserProfile()); }
    } again;
    const fs::path page = Write("x.htm",
                                "<html><body onload=\"document.body.setAttribute('data-ran', 'onload')\">"
                                "<p id=t>Skript</p><script>document.title = 'ran';</script></body></html>");
    ASSERT_TRUE(frame.LoadFromFile(page.string()));
    EXPECT_EQ(PageScriptText(frame.wbHtml, QStringLiteral("document.title")).toStdString(), "");
    // getAttribute gives null when the onload handler has not set the attribute, and String()
    // turns that into the text "null", which can be compared.
    EXPECT_EQ(PageScriptText(frame.wbHtml, QStringLiteral("String(document.body.getAttribute('data-ran'))")).toStdString(),
              "null");
    ASSERT_TRUE(test::SelectElement(*frame.wbHtml, "t"));
    EXPECT_TRUE(ExecCommand(frame.wbHtml, "Bold"));
    EXPECT_TRUE(GetCommandState(frame.wbHtml, "Bold"));
}

TEST_F(DocHtmlFrame, ArrowKeysLeaveThePageUnmodifiedALetterMarksItOnce) {
    int marks = 0;
    frame.OnSelfModified = [&] { ++marks; };
    // The events go straight to the frame's handler, so no text enters the page and the key alone
    // decides whether it is marked.
    frame.BrowserKeyEvent(Qt::Key_Right, Qt::NoModifier, true, false, frame.wbHtml);
    frame.BrowserKeyEvent(Qt::Key_Down, Qt::NoModifier, true, false, frame.wbHtml);
    EXPECT_FALSE(frame.SelfModified());
    frame.BrowserKeyEvent(Qt::Key_K, Qt::NoModifier, true, false, frame.wbHtml);
    // The second letter finds the page already marked, so OnSelfModified is not called again and
    // marks stays at 1.
    frame.BrowserKeyEvent(Qt::Key_L, Qt::NoModifier, true, false, frame.wbHtml);
    EXPECT_TRUE(frame.SelfModified());
    EXPECT_EQ(marks, 1);
}

TEST_F(DocHtmlFrame, TypedTextIsSavedAsHtml) {
    int marks = 0;
    frame.OnSelfModified = [&] { ++marks; };
    ASSERT_TRUE(test::TypeIntoPage(frame.wbHtml, "Ahoj"));
    EXPECT_TRUE(frame.SelfModified());
    EXPECT_EQ(marks, 1);
    const fs::path page = dir / "typed.htm";
    ASSERT_TRUE(frame.SaveToFile(page.string()));
    EXPECT_NE(test::ReadFile(page).find("Ahoj"), std::string::npos);
}

TEST_F(DocHtmlFrame, FontDialogSizesAndGrowAtTheTop) {
    const fs::path page = Write("x.htm", "<html><body><p id=t>Velikost</p></body></html>");
    ASSERT_TRUE(frame.LoadFromFile(page.string()));
    ASSERT_TRUE(test::SelectElement(*frame.wbHtml, "t"));
    for (const auto& [points, size] : {std::pair{6, 1}, {11, 2}, {40, 7}, {14, 4}}) {
        frame.ApplyFontPoints(points);
        EXPECT_EQ(GetCommandNumber(frame.wbHtml, "FontSize"), size) << points;
    }
    frame.ApplyFontPoints(40);
    frame.findChild<QAction*>("acFontGrow")->trigger();
    EXPECT_EQ(GetCommandNumber(frame.wbHtml, "FontSize"), 7);
}

TEST_F(DocHtmlFrame, TableCaptionFollowsTheDialogsEdit) {
    const THtmlElementRef table = TableOnPage();
    ASSERT_TRUE(table);
    TfrmHtmlTable dialog(table);
    EXPECT_EQ(dialog.edCaption->text(), "");
    for (const std::string& text : {std::string("Prehled"), std::string("Souhrn"), std::string()}) {
        dialog.edCaption->selectAll();
        // keyClicks with an empty string would press nothing and leave the previous caption, so
        // the last round deletes the selected text with a key instead.
        if (text.empty()) QTest::keyClick(dialog.edCaption, Qt::Key_Delete);
        else QTest::keyClicks(dialog.edCaption, QString::fromStdString(text));
        EXPECT_EQ(TableCaption(table), text);
    }
    // An emptied caption must be gone from the table's markup, not kept as an empty element.
    EXPECT_EQ(ElementOuterHtml(table).find("caption"), std::string::npos) << ElementOuterHtml(table);
    SetTableCaption(table, "Rozpočet");
    // The caption was changed without the dialog; UpdateTable carries it from the table into the
    // edit, the opposite direction to the typing above.
    dialog.UpdateTable();
    EXPECT_EQ(dialog.edCaption->text(), QString::fromUtf8("Rozpočet"));
}

TEST_F(DocHtmlFrame, ReadOnlyEndsDesignModeAndPasteNeverAsksForASave) {
    const fs::path page = Write("x.htm", "<html><body><p>Text</p></body></html>");
    ASSERT_TRUE(frame.LoadFromFile(page.string()));
    EXPECT_FALSE(frame.ReadOnly());
    std::string ext;
    EXPECT_FALSE(frame.PasteFromClipboard({}, ext));
    frame.SetReadOnly(true);
    EXPECT_TRUE(frame.ReadOnly());
    EXPECT_FALSE(IsDesignMode(frame.wbHtml));
    EXPECT_FALSE(frame.CanPaste());
    // A load makes the page editable again.
    ASSERT_TRUE(frame.LoadFromFile(page.string()));
    EXPECT_TRUE(IsDesignMode(frame.wbHtml));
}

TEST_F(DocHtmlFrame, ParagraphStylesAndToolBarsToHide) {
    const fs::path page = Write("x.htm", "<html><body><p id=t>Nadpis</p></body></html>");
    ASSERT_TRUE(frame.LoadFromFile(page.string()));
    ASSERT_TRUE(test::SelectElement(*frame.wbHtml, "t"));
    frame.UpdateActions();
    // back() on an empty list is undefined, so the menu must be known to have entries before its
    // last one is taken.
    ASSERT_FALSE(frame.pumParaStyle->isEmpty());
    int marks = 0;
    frame.OnSelfModified = [&] { ++marks; };
    QAction* last = frame.pumParaStyle->actions().back();
    last->trigger();
    EXPECT_EQ(marks, 1);
    EXPECT_EQ(GetCommandText(frame.wbHtml, "FormatBlock"), last->text().toStdString());
    // Each bar hides by its item of the bars' menu: common, misc, text.
    ASSERT_EQ(frame.pumCustomize->actions().size(), 3);
    // The entry is a toggle: the first trigger hides the misc bar and leaves the text bar alone,
    // the second shows the misc bar again.
    frame.pumCustomize->actions()[1]->trigger();
    EXPECT_FALSE(frame.tbMisc->isVisible());
    EXPECT_TRUE(frame.tbText->isVisible());
    frame.pumCustomize->actions()[1]->trigger();
    EXPECT_TRUE(frame.tbMisc->isVisible());
}

TEST(DocHtml, AFrameClosedWhileItsActionsRefreshStopsTheRefresh) {
    test::TempDir dir;
    test::WriteFile(dir / "x.htm", "<html><body><p>Zavreno</p></body></html>");
    // On the heap and outside the fixture, because the timer deletes it; the fixture's frame is a
    // member and could not be deleted this way.
    auto* frame = new TfrmDocHtml;
    frame->show();
    ASSERT_TRUE(frame->LoadFromFile((dir / "x.htm").string()));
    // The window closes while the refresh waits for the page's first answer.
    QTimer::singleShot(1, frame, [frame] { delete frame; });
    // The timer fires while UpdateActions waits for the page, and frees the frame in the middle of
    // the call. The false result tells the caller to stop, and nothing may touch frame after this
    // line.
    EXPECT_FALSE(frame->UpdateActions());
}

TEST(DocHtml, TheHostOpensHtmlInTheEditorOnceHandedOver) {
    RegisterHtmlDocFrame();
    EXPECT_TRUE(IsDocFrameClassAvailable(TDocFrameClass::Html));
    const TDocKindFrameParts parts = CreateDocKindFrame(TDocFrameClass::Html, nullptr);
    // The frame is made without a parent, so the test must own the widget; parts.Frame is only
    // borrowed and must not be deleted as well.
    std::unique_ptr<QWidget> owner(parts.Widget);
    auto* html = dynamic_cast<TfrmDocHtml*>(parts.Frame);
    ASSERT_NE(html, nullptr);
    EXPECT_NE(html->ContextMenu(), nullptr);
    // A preview still shows the page read-only.
    EXPECT_EQ(GetDocumentFrameClass("page.htm", true), TDocFrameClass::Cmm);
    // A stored form's frame of that class is the editor; a placeholder again afterwards.
    struct TPlaceholderAgain {
        // The registration outlasts the test, so the placeholder is put back on every way out. The
        // object made below is declared later and is therefore destroyed first, while the editor
        // class is still registered.
        ~TPlaceholderAgain() { RegisterPlaceholderClass("TfrmDocHtml"); }
    } again;
    const TComponentClass* stored = FindFormComponentClass("TfrmDocHtml");
    ASSERT_NE(stored, nullptr);
    EXPECT_FALSE(stored->Placeholder);
    std::unique_ptr<QObject> made(stored->Make());
    EXPECT_NE(qobject_cast<TfrmDocHtml*>(made.get()), nullptr);
}

}  // namespace
}  // namespace kx
