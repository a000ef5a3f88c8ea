#pragma once
// The highlight of the bracket pair at the caret of a code editor.
class QsciScintilla;

namespace kx {

// The editor's indicators that carry the highlight: the aqua box and the
// black text over it.
inline constexpr int kBracketBoxIndicator = 30;
inline constexpr int kBracketTextIndicator = 31;

// Mode 0 (before the editor paints) removes an earlier highlight; mode 1
// (after) highlights, black on aqua, the bracket at the caret or just before
// it and its partner, when the editor has a highlighter, nothing is
// selected and the highlighter marks the bracket as an operator (not inside
// a comment or string).
void PaintBracketMatch(QsciScintilla* editor, int mode);

}  // namespace kx
