/*
 * Marks the bracket at the caret and its partner with two Scintilla indicators, one for the box
 * and one for the text colour. PaintBracketMatch first clears the old marks, then tests the two
 * places beside the caret. Positions are byte offsets in the document, not characters.
 */
#include "client/ui/scripting/script_editor_brackets.h"

#include <QColor>
#include <Qsci/qscilexer.h>
#include <Qsci/qsciscintilla.h>

#include <string_view>

namespace kx {
namespace {

using SciBracket = QsciScintillaBase;

long SendToEditor(QsciScintilla* editor, unsigned int message, long wParam = 0, long lParam = 0) {
    return editor->SendScintilla(message, static_cast<unsigned long>(wParam), lParam);
}

void DefineBracketIndicators(QsciScintilla* editor) {
    editor->indicatorDefine(QsciScintilla::FullBoxIndicator, kBracketBoxIndicator);
    editor->setIndicatorForegroundColor(QColor(0x00, 0xFF, 0xFF), kBracketBoxIndicator);
    editor->SendScintilla(SciBracket::SCI_INDICSETALPHA, kBracketBoxIndicator, 255);
    editor->SendScintilla(SciBracket::SCI_INDICSETOUTLINEALPHA, kBracketBoxIndicator, 255);
    // The box is opaque, so it has to be drawn under the text or it would cover the bracket.
    editor->setIndicatorDrawUnder(true, kBracketBoxIndicator);
    editor->indicatorDefine(QsciScintilla::TextColorIndicator, kBracketTextIndicator);
    editor->setIndicatorForegroundColor(QColor(0x00, 0x00, 0x00), kBracketTextIndicator);
}

void HighlightBracket(QsciScintilla* editor, long pos) {
    for (int indicator : {kBracketBoxIndicator, kBracketTextIndicator}) {
        // The fill call works on the current indicator, so that must be chosen first. A length of
        // 1 is enough, as a bracket takes one byte.
        SendToEditor(editor, SciBracket::SCI_SETINDICATORCURRENT, indicator);
        SendToEditor(editor, SciBracket::SCI_INDICATORFILLRANGE, pos, 1);
    }
}

void ClearBracketHighlight(QsciScintilla* editor) {
    // No earlier position is remembered, and edits may have moved the marks, so the whole document
    // is cleared.
    const long length = SendToEditor(editor, SciBracket::SCI_GETLENGTH);
    for (int indicator : {kBracketBoxIndicator, kBracketTextIndicator}) {
        SendToEditor(editor, SciBracket::SCI_SETINDICATORCURRENT, indicator);
        SendToEditor(editor, SciBracket::SCI_INDICATORCLEARRANGE, 0, length);
    }
}

// The highlighter has styled pos as an operator, not as comment or text.
bool IsBracketSymbolAt(QsciScintilla* editor, long pos) {
    // Scintilla styles text only as needed, so the text up to and including pos is styled before
    // its style is read. The editor must have a lexer, and its description of the style must
    // contain "Operator".
    SendToEditor(editor, SciBracket::SCI_COLOURISE, 0, pos + 1);
    const int style = static_cast<int>(SendToEditor(editor, SciBracket::SCI_GETSTYLEAT, pos));
    return editor->lexer()->description(style).contains(QLatin1String("Operator"), Qt::CaseInsensitive);
}

bool IsBracketAt(QsciScintilla* editor, long pos) {
    // Covers both ends: a caret at 0 also asks for -1, and a caret at the end asks for the length
    // itself.
    if (pos < 0 || pos >= SendToEditor(editor, SciBracket::SCI_GETLENGTH)) return false;
    const char c = static_cast<char>(SendToEditor(editor, SciBracket::SCI_GETCHARAT, pos));
    return std::string_view("(){}[]").find(c) != std::string_view::npos && IsBracketSymbolAt(editor, pos);
}

}  // namespace

void PaintBracketMatch(QsciScintilla* editor, int mode) {
    if (!editor) return;
    if (!editor->property("kxBracketIndicators").toBool()) {
        DefineBracketIndicators(editor);
        editor->setProperty("kxBracketIndicators", true);
    }
    ClearBracketHighlight(editor);
    if (mode != 1 || editor->hasSelectedText() || !editor->lexer()) return;
    const long caret = SendToEditor(editor, SciBracket::SCI_GETCURRENTPOS);
    // The bracket after the caret goes first: in "a)(b" with the caret at 2, "(" is marked and ")"
    // is not. A bracket without a partner is marked alone.
    for (long pos : {caret, caret - 1}) {
        if (!IsBracketAt(editor, pos)) continue;
        HighlightBracket(editor, pos);
        const long partner = SendToEditor(editor, SciBracket::SCI_BRACEMATCH, pos, 0);
        if (partner >= 0) HighlightBracket(editor, partner);
        return;
    }
}

}  // namespace kx
