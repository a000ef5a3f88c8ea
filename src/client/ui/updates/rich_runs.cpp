/*
 * Turns coloured, sized and indented runs into paragraphs at the end of a text edit; AppendRuns
 * moves one cursor through all runs, so each continues where the last one stopped.
 */
#include "client/ui/updates/rich_runs.h"

#include <QColor>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>
#include <QTextEdit>

namespace kx {

QColor RunColour(TRunColour colour) {
    switch (colour) {
        case TRunColour::Blue: return QColor(0, 0, 255);
        case TRunColour::Red: return QColor(255, 0, 0);
        case TRunColour::Maroon: return QColor(128, 0, 0);
        case TRunColour::Black: break;
    }
    // Black and any value outside the enum end here.
    return QColor(0, 0, 0);
}

namespace {

// Line breaks start new paragraphs, each with the run's indent.
void VerInsertRun(QTextCursor& cursor, const TRichRun& run) {
    QTextCharFormat chars;
    chars.setFontFamilies({QStringLiteral("Arial")});
    chars.setFontPointSize(run.points);
    chars.setForeground(RunColour(run.colour));
    QTextBlockFormat block = cursor.blockFormat();
    // Indents come in points, margins in pixels at 96 per inch: 32 becomes 42.67.
    block.setLeftMargin(run.indent * 96.0 / 72.0);
    // Applies to the paragraph the cursor stands in, including text an earlier run left there.
    cursor.setBlockFormat(block);
    const QString text = QString::fromStdString(run.text).remove(QLatin1Char('\r'));
    // "\nA\n" gives "", "A" and "": two new paragraphs, the last one empty for the next run.
    const QStringList lines = text.split(QLatin1Char('\n'));
    for (qsizetype i = 0; i < lines.size(); ++i) {
        if (i > 0) cursor.insertBlock(block, chars);
        cursor.insertText(lines[i], chars);
    }
}

}  // namespace

void AppendRuns(QTextEdit& edit, const TRichRuns& runs) {
    // A cursor of its own, so the user's selection in the edit stays.
    QTextCursor cursor(edit.document());
    cursor.movePosition(QTextCursor::End);
    for (const TRichRun& run : runs) VerInsertRun(cursor, run);
}

}  // namespace kx
