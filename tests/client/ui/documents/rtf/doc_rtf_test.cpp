/*
 * Checks the RTF document frame together with the free functions behind its editing rules.
 * Indents, numbering starts, font sizes and links are first tested as plain input and output
 * tables, and later tests drive the same rules through a live frame. Questions that would open a
 * dialog are replaced by callbacks on the frame, which also count what was asked. Formatting is
 * read back from the Qt document itself, in one test after a trip through a file.
 */
#include "client/ui/documents/rtf/doc_rtf.h"

#include <gtest/gtest.h>

#include <QComboBox>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextList>

#include "client/ui/documents/rtf/rtf_edit_rules.h"
#include "common/ui/dialogs/confirm_replace_dialog.h"
#include "common/ui/richtext/rich_text_edit.h"
#include "common/ui/richtext/rich_text_format.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// Without tabs the step is 36, and results stop at 0. A right-aligned paragraph moves by its right
// indent in the opposite sense: indenting takes 50 to 14 and 20 to 0, outdenting takes 50 to 86.
// Tabs replace the step: with {10, 30} the 50 moves by 30 to 20 or 80, and with {25, 40} a left
// indent of 10 grows by 25 to 35.
TEST(DocRtf, IndentSteps) {
    const std::tuple<double, double, bool, std::vector<double>, double, double, double, double> cases[] = {
        // left, right, right-aligned, tabs -> indent left, right; outdent left, right
        {0, 50, true, {}, 0, 14, 0, 86},
        {0, 20, true, {}, 0, 0, 0, 56},
        {0, 50, true, {10, 30}, 0, 20, 0, 80},
        {10, 0, false, {}, 46, 0, 0, 0},
        {10, 0, false, {25, 40}, 35, 0, 0, 0},
        {50, 0, false, {}, 86, 0, 14, 0},
    };
    for (const auto& [left, right, rightAligned, tabs, inL, inR, outL, outR] : cases) {
        const TParagraphIndent in = IndentParagraph({left, right}, rightAligned, tabs);
        const TParagraphIndent out = OutdentParagraph({left, right}, rightAligned, tabs);
        EXPECT_DOUBLE_EQ(in.Left, inL) << left << " " << right;
        EXPECT_DOUBLE_EQ(in.Right, inR) << left << " " << right;
        EXPECT_DOUBLE_EQ(out.Left, outL) << left << " " << right;
        EXPECT_DOUBLE_EQ(out.Right, outR) << left << " " << right;
    }
}

TEST(DocRtf, NumberingStartAndFontSizeTexts) {
    EXPECT_EQ(NumberingStartText(3, 1), "a");
    EXPECT_EQ(NumberingStartText(4, 3), "c");
    EXPECT_EQ(NumberingStartText(2, 7), "7");
    // Letters are read without regard to case, so "C" is 3 and "b" is 2. An answer that gives no
    // usable start, such as the empty one, falls back to 1.
    const std::tuple<int, const char*, int> starts[] = {
        {3, "C", 3}, {4, "b", 2}, {2, "12", 12}, {5, "x", 1}, {2, "", 1},
    };
    for (const auto& [numbering, answer, start] : starts) EXPECT_EQ(NumberingStartOf(numbering, answer), start) << answer;
    // The whole text must be a number apart from surrounding blanks; "9pt" is not read as 9 but
    // falls back to 8, as "abc" does.
    const std::pair<const char*, int> sizes[] = {{"abc", 8}, {"12", 12}, {" 14 ", 14}, {"", 8}, {"9pt", 8}};
    for (const auto& [text, size] : sizes) EXPECT_EQ(FontSizeOf(text), size) << text;
}

TEST(DocRtf, OnlyWebAndMailLinksMayOpen) {
    const std::pair<const char*, bool> cases[] = {
        {"http://example.cz/a", true}, {"HTTPS://example.cz", true}, {"mailto:eva@example.cz", true},
        {"file:///bin/sh", false},     {"/usr/bin/xterm", false},    {"javascript:alert(1)", false},
        {"http://", false},            {"ftp://example.cz", false},
    };
    for (const auto& [url, may] : cases) EXPECT_EQ(MayOpenDocumentLink(url), may) << url;
    TfrmDocRtf frame;
    std::vector<QString> asked, started;
    frame.AskOpenLink = [&](const QString& url) {
        asked.push_back(url);
        return url.contains("yes");
    };
    frame.StartLink = [&](const QString& url) {
        started.push_back(url);
        return true;
    };
    // A refused scheme returns before the user is asked, which is why three calls lead to only two
    // questions. A link starts only after both the rule and the user have agreed.
    EXPECT_FALSE(frame.OpenLink("file:///etc/passwd"));
    EXPECT_FALSE(frame.OpenLink("https://example.cz/no"));
    EXPECT_TRUE(frame.OpenLink("https://example.cz/yes"));
    EXPECT_EQ(asked.size(), 2u);
    EXPECT_EQ(started, std::vector<QString>{"https://example.cz/yes"});
}

TEST(DocRtf, FormatsSurviveSaveAndReload) {
    test::TempDir dir;
    const auto file = (dir / "letter.rtf").string();
    {
        // The writing frame lives in its own block, so it is gone before the reload and the second
        // frame can draw on nothing but the file.
        TfrmDocRtf frame;
        QTextCursor c(frame.reDocument->document());
        frame.reDocument->setTextCursor(c);
        frame.reDocument->insertPlainText("Nadpis");
        frame.reDocument->selectAll();
        frame.acBold->trigger();
        frame.SetUnderline(static_cast<int>(TUnderlineKind::Double));
        frame.SetAlignment(Qt::AlignHCenter);
        QTextCursor end = frame.reDocument->textCursor();
        end.movePosition(QTextCursor::End);
        // Drops the selection left by selectAll, so that the text inserted later does not replace
        // the title.
        frame.reDocument->setTextCursor(end);
        end.insertBlock();
        frame.reDocument->setTextCursor(end);
        // The new paragraph inherits the title's centring and has to be set back.
        frame.SetAlignment(Qt::AlignLeft);
        frame.SetNumbering(2);
        frame.reDocument->insertPlainText("první");
        ASSERT_TRUE(frame.SaveToFile(file));
    }
    TfrmDocRtf frame;
    ASSERT_TRUE(frame.LoadFromFile(file));
    QTextDocument* doc = frame.reDocument->document();
    const QTextBlock title = doc->firstBlock();
    EXPECT_EQ(title.text(), "Nadpis");
    EXPECT_TRUE(title.blockFormat().alignment() & Qt::AlignHCenter);
    const QTextCharFormat titleFormat = title.begin().fragment().charFormat();
    // Compares with at least Bold, so a heavier weight also passes.
    EXPECT_GE(titleFormat.fontWeight(), QFont::Bold);
    EXPECT_EQ(UnderlineKindOf(titleFormat), TUnderlineKind::Double);
    const QTextBlock item = title.next();
    EXPECT_EQ(item.text(), "první");
    ASSERT_NE(item.textList(), nullptr);
    EXPECT_EQ(NumberingOf(item.textList()->format().style()), TNumbering::Decimal);
    // Filling the document during a load must not count as a change by the user.
    EXPECT_FALSE(frame.SelfModified());
}

TEST(DocRtf, IndentOfARightAlignedParagraphLowersTheRightIndent) {
    TfrmDocRtf frame;
    frame.reDocument->setPlainText("vpravo");
    frame.SetAlignment(Qt::AlignRight);
    QTextCursor c = frame.reDocument->textCursor();
    QTextBlockFormat f = c.blockFormat();
    f.setRightMargin(50);
    // The format is written through a separate cursor; it edits the same document, so the frame
    // sees the new margin.
    c.setBlockFormat(f);
    frame.Indent();
    EXPECT_DOUBLE_EQ(frame.reDocument->textCursor().blockFormat().rightMargin(), 14);
    // 14 minus the step of 36 would be negative, so the margin stops at 0. The following Outdent
    // adds a full step to that and gives 36, not the earlier 14.
    frame.Indent();
    EXPECT_DOUBLE_EQ(frame.reDocument->textCursor().blockFormat().rightMargin(), 0);
    frame.Outdent();
    EXPECT_DOUBLE_EQ(frame.reDocument->textCursor().blockFormat().rightMargin(), 36);
}

TEST(DocRtf, NumberingStartOfALetterListAndTheSizeAbc) {
    TfrmDocRtf frame;
    frame.reDocument->setPlainText("položka");
    frame.SetNumbering(3);
    std::string shown;
    // The callback receives the present start as text and returns true to accept its answer; "C"
    // is then stored as 3.
    frame.AskNumberingStart([&](const std::string& text, std::string& answer) {
        shown = text;
        answer = "C";
        return true;
    });
    EXPECT_EQ(shown, "a");
    ASSERT_NE(frame.reDocument->textCursor().currentList(), nullptr);
    EXPECT_EQ(ListStartOf(frame.reDocument->textCursor().currentList()->format()), 3);

    // Without a selection the size would not be applied to the existing text, which is what the
    // next check reads.
    frame.reDocument->selectAll();
    frame.ApplyFontSizeText("abc");
    EXPECT_DOUBLE_EQ(frame.reDocument->document()->firstBlock().begin().fragment().charFormat().fontPointSize(), 8);
}

// The text has three matches. The replacement "aa" contains the search text "a", so three
// questions for "yes" show that inserted text is not searched again. "all" asks once and replaces
// the rest silently; "cancel" stops at the first question.
TEST(DocRtf, ReplaceLoop) {
    const std::tuple<const char*, int, const char*, int> cases[] = {
        // answer, -> text, questions
        {"all", crYesToAll, "aa b aa aa", 1},
        {"no", crNo, "a b a a", 3},
        {"yes", crYes, "aa b aa aa", 3},
        {"cancel", crCancel, "a b a a", 1},
    };
    for (const auto& [name, answer, text, asked] : cases) {
        TfrmDocRtf frame;
        frame.reDocument->setPlainText("a b a a");
        int questions = 0;
        // The answer is captured by an explicit copy because it is a structured binding, which
        // lambdas could not capture directly before C++20.
        frame.ConfirmReplace = [&, answer = answer](const QString&) {
            ++questions;
            return answer;
        };
        frame.SearchRun("a", "aa", true, false, false, false, false);
        EXPECT_EQ(frame.reDocument->toPlainText().toStdString(), text) << name;
        EXPECT_EQ(questions, asked) << name;
    }
    TfrmDocRtf frame;
    frame.reDocument->setPlainText("x a x");
    frame.SearchRun("x", {}, false, true, false, false, false);
    EXPECT_EQ(frame.reDocument->textCursor().selectionStart(), 4);  // backwards from the end
}

TEST(DocRtf, EmptyAndReadOnly) {
    TfrmDocRtf frame;
    EXPECT_FALSE(frame.CanPrint());
    EXPECT_FALSE(frame.CanPrintPreview());
    EXPECT_FALSE(frame.CanCopy());
    frame.reDocument->setPlainText("text");
    // Text set through the editor marks the frame as changed, in contrast to text that comes from
    // LoadFromFile.
    EXPECT_TRUE(frame.SelfModified());
    frame.SetReadOnly(true);
    frame.reDocument->selectAll();
    // The action is triggered directly on selected text; the weight below shows that read-only
    // mode blocks its effect.
    frame.acBold->trigger();
    EXPECT_LT(frame.reDocument->document()->firstBlock().begin().fragment().charFormat().fontWeight(), QFont::Bold);
    EXPECT_FALSE(frame.CanCut());
    EXPECT_TRUE(frame.CanCopy());
    EXPECT_FALSE(frame.acInsertObject->isVisible());
    EXPECT_FALSE(frame.acPasteSpecial->isVisible());
    test::TempDir dir;
    test::WriteFile(dir / "plain.txt", "jen text");
    // Read-only mode stops edits but not loading, and a file without RTF is taken as plain text.
    EXPECT_TRUE(frame.LoadFromFile((dir / "plain.txt").string()));
    EXPECT_EQ(frame.reDocument->toPlainText().toStdString(), "jen text");
    // A missing file loads as an empty document, so the text of the previous file must be gone.
    EXPECT_TRUE(frame.LoadFromFile((dir / "missing.rtf").string()));
    EXPECT_TRUE(frame.reDocument->toPlainText().isEmpty());
}

}  // namespace
}  // namespace kx
