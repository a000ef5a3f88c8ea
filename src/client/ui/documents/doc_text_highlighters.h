#pragma once
// The text frame's highlighters: 32 languages, each with its name, its
// default file filter and, where the editor component has one, its lexer.
// A language without a lexer still names the document's extension.
#include <string>
#include <string_view>

class QObject;
class QsciLexer;

namespace kx {

struct TTextHighlighter {
    const char* Component;  // the frame's name for it
    const char* Language;
    const char* DefaultFilter;
    QsciLexer* (*Create)(QObject* owner);  // null: no lexer
};

// In the frame's component order (Python first, HTML last).
int TextHighlighterCount();
const TTextHighlighter& TextHighlighterAt(int index);
// The extension a chosen highlighter gives the document: its filter after
// the first "*." up to the first of ")", ",", ";", "|", lower case.
std::string HighlighterExtension(const TTextHighlighter& highlighter);
// The first highlighter (component order) whose patterns hold ".ext" as a
// whole pattern; -1 when none.
int FindHighlighterForExtension(std::string_view ext);

}  // namespace kx
