// The font, colour and list tables, Rich Edit numbering, fields, and what
// happens when the group of a destination closes.
#include <algorithm>
#include <string>

#include "common/text/charset_code_page.h"
#include "common/text/code_pages.h"
#include "common/ui/richtext/rtf_reader_impl.h"

namespace kx::rtf {

namespace {

// Values without a case, 0 among them, become Decimal, so a level loses its marker only when the
// file says 255.
TNumbering WordNumbering(int levelNfc) {
    switch (levelNfc) {
        case 1: return TNumbering::UpperRoman;
        case 2: return TNumbering::LowerRoman;
        case 3: return TNumbering::UpperAlpha;
        case 4: return TNumbering::LowerAlpha;
        case 23: return TNumbering::Bullet;
        case 255: return TNumbering::None;
        default: return TNumbering::Decimal;
    }
}

// The target of HYPERLINK "url" [\l "place"], or "#place" alone.
QString HyperlinkTarget(const QString& instruction) {
    // The instruction is split at spaces outside quotes, then read from left to right. HYPERLINK
    // "a b" \l "c" gives the tokens HYPERLINK, a b, \l and c, and the result a b#c. An empty
    // result means that the field is no link.
    QStringList tokens;
    QString current;
    bool quoted = false;
    for (const QChar c : instruction) {
        if (c == u'"') {
            // A closing quote adds its token even when it is empty, so "" still counts as the
            // argument of the switch before it and the url after it is not swallowed.
            if (quoted) tokens.append(current);
            else if (!current.isEmpty()) tokens.append(current);
            current.clear();
            quoted = !quoted;
        } else if (c.isSpace() && !quoted) {
            if (!current.isEmpty()) tokens.append(current);
            current.clear();
        } else {
            current += c;
        }
    }
    if (!current.isEmpty()) tokens.append(current);
    if (tokens.isEmpty() || tokens.first().compare(u"HYPERLINK", Qt::CaseInsensitive) != 0) return {};
    QString url, place;
    for (qsizetype i = 1; i < tokens.size(); ++i) {
        if (tokens[i] == u"\\l" && i + 1 < tokens.size()) place = tokens[++i];
        else if (tokens[i].startsWith(u'\\')) ++i;  // a switch and its argument
        else if (url.isEmpty()) url = tokens[i];
    }
    return place.isEmpty() ? url : url + u'#' + place;
}

}  // namespace

// \f selects the entry that the words and the name after it fill in. Charset words before the
// first \f have no entry to go to and are ignored; of \fcharset and \cpg the later one wins.
void TRtfReader::FontTableWord(const TToken& token) {
    if (token.word == "f") {
        tableFont_ = token.param;
        fonts_[tableFont_];
        tableFontName_.clear();
    } else if (tableFont_ >= 0 && token.word == "fcharset") {
        fonts_[tableFont_].codePage = CharsetToCodePage(token.param);
    } else if (tableFont_ >= 0 && token.word == "cpg" && token.param > 0) {
        fonts_[tableFont_].codePage = token.param;
    }
}

// The name is collected as raw bytes, which may come in several calls, and is decoded only at its
// ";". By then the charset words of the entry are known.
void TRtfReader::FontTableText(std::string_view bytes) {
    for (const char c : bytes) {
        if (c != ';') {
            if (tableFontName_.size() < 256) tableFontName_ += c;
            continue;
        }
        // The first name of a font number stays; a later entry with the same number can still
        // change the code page.
        if (tableFont_ >= 0 && fonts_[tableFont_].name.isEmpty()) {
            const int codePage = fonts_[tableFont_].codePage > 0 ? fonts_[tableFont_].codePage : documentCodePage_;
            std::u16string name = StringToWideString(tableFontName_, unsigned(codePage));
            if (name.empty()) name = StringToWideString(tableFontName_, 1252);
            fonts_[tableFont_].name = QString::fromStdU16String(name).trimmed();
        }
        tableFontName_.clear();
    }
}

// Components out of range are clamped, so \red300 counts as 255. The colour is stored only when
// ColourTableText meets its ";".
void TRtfReader::ColourTableWord(const TToken& token) {
    const int value = std::clamp(token.param, 0, 255);
    if (token.word == "red") colour_.setRed(value);
    else if (token.word == "green") colour_.setGreen(value);
    else if (token.word == "blue") colour_.setBlue(value);
    else return;
    colourSet_ = true;
}

void TRtfReader::ColourTableText(std::string_view bytes) {
    for (const char c : bytes) {
        if (c != ';') continue;
        // An entry without components is stored as an invalid colour, and CharFormat sets no brush
        // for it. In "{\colortbl ;\red255;}" index 0 is invalid and index 1 is red, with green and
        // blue left at 0 by the reset below.
        if (colours_.size() < 65536) colours_.push_back(colourSet_ ? colour_ : QColor());
        colour_ = QColor(0, 0, 0);
        colourSet_ = false;
    }
}

void TRtfReader::ListTableWord(const TToken& token) {
    const std::string_view word = token.word;
    if (word == "list") {
        listBuild_.clear();
        listId_ = 0;
        // The depth of the \list group is noted because \listid may follow the levels: the list
        // can be stored only when this very group closes, not at the end of a level inside it.
        listDepth_ = stack_.size();
    } else if (word == "listlevel") {
        // Nine levels match the range 0 to 8 that ParaWord allows for \ilvl.
        if (listBuild_.size() < 9) listBuild_.emplace_back();
    } else if ((word == "levelnfc" || word == "levelnfcn") && !listBuild_.empty()) {
        listBuild_.back().numbering = WordNumbering(token.param);
    } else if (word == "levelstartat" && !listBuild_.empty()) {
        listBuild_.back().start = token.param;
    } else if (word == "listid") {
        listId_ = token.param;
    }
}

// \listid has to come before \ls in an override, as the id is held until \ls files it. ListOf
// later goes from \ls to the id and from there to the list.
void TRtfReader::ListOverrideWord(const TToken& token) {
    if (token.word == "listid") overrideId_ = token.param;
    else if (token.word == "ls") overrides_[token.param] = overrideId_;
}

// The words change only the paragraph state of the \pn group; CloseSpecialGroup hands it to the
// group outside.
void TRtfReader::NumberingWord(const TToken& token) {
    static const std::pair<std::string_view, TNumbering> kinds[] = {
        {"pnlvlblt", TNumbering::Bullet},    {"pndec", TNumbering::Decimal},      {"pnlcltr", TNumbering::LowerAlpha},
        {"pnucltr", TNumbering::UpperAlpha}, {"pnlcrm", TNumbering::LowerRoman}, {"pnucrm", TNumbering::UpperRoman}};
    TParaState& para = Top().para;
    for (const auto& [word, kind] : kinds)
        if (token.word == word) para.numbering = kind;
    if (token.word == "pnstart") para.numberingStart = token.param;
}

// The index is not checked here, so callers must rule out -1 first, as CharFormat does.
QString TRtfReader::FieldLink(int field) const { return HyperlinkTarget(fields_[size_t(field)]); }

// Must run while the closing group is still on the stack: Top() is that group, and the one below
// it receives the result.
void TRtfReader::CloseSpecialGroup(const TToken& close) {
    const TGroupState& closed = Top();
    const TDest parent = stack_.size() >= 2 ? stack_[stack_.size() - 2].dest : TDest::Body;
    // A kept item is its group from its destination word on: what the group
    // held before that word (text, formats) is the document's, not the item's.
    const auto group = [&] { return "{" + std::string(lexer_.Bytes().substr(closed.start, close.pos + 1 - closed.start)); };
    switch (closed.dest) {
        case TDest::FontTable:
            // The added ";" completes a last name that came without one. This needs the font still
            // selected, so tableFont_ is reset afterwards.
            if (!tableFontName_.empty()) FontTableText(";");
            tableFont_ = -1;
            break;
        case TDest::ListTable:
            // Depth 0 can match no closing group, so after the reset the list is not stored a
            // second time.
            if (listDepth_ == stack_.size()) {
                lists_[listId_] = listBuild_;
                listDepth_ = 0;
            }
            break;
        case TDest::Numbering:
            // Only the outermost numbering group passes its values on. Without the copy they would
            // be lost with the group, before the \par that needs them.
            if (parent != TDest::Numbering && stack_.size() >= 2) {
                TParaState& outer = stack_[stack_.size() - 2].para;
                outer.numbering = closed.para.numbering;
                outer.numberingStart = closed.para.numberingStart;
            }
            break;
        case TDest::Picture:
            // A group nested in the picture has Picture as its parent and must not finish it
            // early.
            if (parent == TDest::Body || parent == TDest::ObjectResult) FinishPicture(group());
            break;
        case TDest::Object:
            if (parent != TDest::Object) FinishObject(group(), parent == TDest::Body);
            break;
        default: break;
    }
}

}  // namespace kx::rtf
