// The rich editor's clipboard and drops carry RTF: what is copied reads back
// with its formats, what is pasted or dropped keeps them.
#include <gtest/gtest.h>

#include <QApplication>
#include <QClipboard>
#include <QDropEvent>
#include <QMimeData>
#include <QTextCursor>

#include "common/ui/components/component_registry.h"
#include "common/ui/richtext/rich_text_edit.h"
#include "common/ui/richtext/rich_text_fixture.h"

namespace kx {
namespace {

using test::DumpRichText;

// A line ending in \n in the search also pins the end of the run, so a format too many after it
// makes the search fail.
bool DumpHas(const std::string& dump, const std::string& line) { return dump.find(line) != std::string::npos; }

TEST(RichTextEdit, CopyPutsRtfWithItsRuns) {
    TRichTextEdit edit;
    LoadRichTextInto(edit, test::FixtureBytes("richedit.rtf"));
    QTextCursor cursor = edit.textCursor();
    // Moves to the second paragraph and then selects to its end, so the copy holds several formats
    // but nothing of the first paragraph.
    cursor.movePosition(QTextCursor::NextBlock);
    cursor.movePosition(QTextCursor::EndOfBlock, QTextCursor::KeepAnchor);  // "tučné kurzíva dvojité café"
    edit.setTextCursor(cursor);
    edit.copy();
    const QMimeData* data = QApplication::clipboard()->mimeData();
    ASSERT_NE(data, nullptr);
    ASSERT_TRUE(data->hasFormat(QString::fromLatin1(kRtfMimeType))) << data->formats().join(u',').toStdString() << edit.textCursor().selectedText().toStdString();
    const QByteArray rtf = data->data(QString::fromLatin1(kRtfMimeType));
    // Reads the clipboard's RTF back through the parser. The runs are checked by their formats and
    // not by the exact bytes written.
    const std::string dump = test::DumpOf(rtf.toStdString());
    EXPECT_TRUE(DumpHas(dump, "R \"tučné\" font=Tahoma size=10 b\n")) << dump;
    EXPECT_TRUE(DumpHas(dump, "R \"kurzíva\" font=Tahoma size=10 i\n")) << dump;
    EXPECT_TRUE(DumpHas(dump, "R \"dvojité\" font=Tahoma size=10 ul=double\n")) << dump;
    // Příliš belongs to the first paragraph. Finding it would mean that the whole document was
    // copied instead of the selection.
    EXPECT_FALSE(DumpHas(dump, "Příliš")) << dump;
}

// Offers the same content twice, as RTF and as a plain text with other words, so that a test can
// tell which one the editor took. The caller owns the result.
QMimeData* WordFixtureData() {
    auto* data = new QMimeData;
    const std::string rtf = test::FixtureBytes("word.rtf");
    // The size is passed along, since the bytes would otherwise end at the first zero byte.
    data->setData(QString::fromLatin1(kRtfMimeType), QByteArray(rtf.data(), qsizetype(rtf.size())));
    data->setText(QStringLiteral("plain only"));
    return data;
}

void ExpectWordRuns(const TRichTextEdit& edit) {
    const std::string dump = DumpRichText(*edit.document());
    EXPECT_TRUE(DumpHas(dump, "R \"Nadpis \" font=Arial size=14 b\n")) << dump;
    EXPECT_TRUE(DumpHas(dump, "R \"kurzívou\" font=Arial size=14 i\n")) << dump;
    EXPECT_TRUE(DumpHas(dump, "link=http://www.example.cz/stranka?a=1")) << dump;
    EXPECT_TRUE(DumpHas(dump, "picture=png 30x45")) << dump;
    // The plain text must be absent: it would appear if the editor had preferred it to the RTF or
    // inserted both.
    EXPECT_FALSE(DumpHas(dump, "plain only"));
}

TEST(RichTextEdit, PastingRtfKeepsItsFormats) {
    TRichTextEdit edit;
    // The clipboard takes ownership of the data, so nothing is deleted here.
    QApplication::clipboard()->setMimeData(WordFixtureData());
    edit.paste();
    ExpectWordRuns(edit);
    // And written again, the pasted picture is there.
    EXPECT_TRUE(DumpHas(test::DumpOf(RichTextBytes(edit)), "picture=png 30x45"));
}

TEST(RichTextEdit, DroppingRtfKeepsItsFormats) {
    TRichTextEdit edit;
    edit.resize(300, 200);
    edit.show();
    // Unlike the clipboard, the drag events don't take the data over. The pointer keeps it alive
    // until the last one has been handled.
    std::unique_ptr<QMimeData> data(WordFixtureData());
    const QPointF at(10, 10);
    // The events follow the order of a real drag: enter, move, drop. They go to the viewport,
    // where a scroll area receives its drops.
    QDragEnterEvent enter(at.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &enter);
    QDragMoveEvent move(at.toPoint(), Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &move);
    QDropEvent drop(at, Qt::CopyAction, data.get(), Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(edit.viewport(), &drop);
    ExpectWordRuns(edit);
}

TEST(RichTextEdit, ReadOnlyOrPlainEditorsTakeNoRtf) {
    TRichTextEdit edit;
    // With rich text refused, the same data must come in through its plain text, and the RTF
    // beside it is ignored.
    edit.setAcceptRichText(false);
    QApplication::clipboard()->setMimeData(WordFixtureData());
    edit.paste();
    EXPECT_EQ(edit.toPlainText(), u"plain only");
}

TEST(RichTextEdit, StoredFormsMakeItForTRichEdit30) {
    // Looks the class up by the name that stored forms use. The check for null comes first because
    // the next line calls Make through the pointer.
    const TComponentClass* found = FindFormComponentClass("TRichEdit30");
    ASSERT_NE(found, nullptr);
    std::unique_ptr<QObject> made(found->Make());
    // The registry returns a plain QObject, so the cast shows that the name leads to the rich
    // editor and not to some other component.
    EXPECT_NE(qobject_cast<TRichTextEdit*>(made.get()), nullptr);
}

}  // namespace
}  // namespace kx
