// The control words of the text: destinations, special characters, the
// character and paragraph formats and the document's code page.
#include <QFont>
#include <QTextBlockFormat>
#include <QTextOption>

#include <algorithm>
#include <unordered_map>
#include <unordered_set>

#include "common/ui/richtext/rtf_reader_impl.h"

namespace kx::rtf {

namespace {

// Destinations whose content is not shown.
bool IsSkippedDestination(std::string_view word) {
    // \pntext and \listtext repeat the marker as plain text; since numbering is read from \pn and
    // \ls, showing them would print it twice. Likewise \nonshppict holds a second copy of a
    // picture.
    static const std::unordered_set<std::string_view> skipped = {
        "nonshppict", "pntext",   "listtext",   "stylesheet", "info",        "header",    "headerl",   "headerr",
        "headerf",    "footer",   "footerl",    "footerr",    "footerf",     "footnote",  "annotation", "xe",
        "tc",         "txe",      "rxe",        "comment",    "private",     "generator", "themedata", "colorschememapping",
        "latentstyles", "datastore", "xmlnstbl", "rsidtbl",   "revtbl",      "filetbl",   "pgdsctbl",  "objdata",
        "objclass",   "bkmkstart", "bkmkend",   "fontemb",    "falt",        "panose",    "template",  "title",
        "subject",    "author",   "operator",   "keywords",   "doccomm",     "company",   "creatim",   "revtim",
        "printim",    "buptim",   "userprops",  "docvar",     "atnid",       "atnauthor", "ftnsep",    "ftnsepc",
        "ftncn",      "aftnsep",  "aftnsepc",   "aftncn",     "listpicture", "pnseclvl",  "blipuid",   "picprop",
        "shpinst",    "mmathPr",  "wgrffmtfilter", "pgptbl",  "protusertbl", "passwordhash", "ftnalt", "fldtype"};
    return skipped.count(word) > 0;
}

// Words that stand for one character.
const std::unordered_map<std::string_view, char16_t>& SpecialCharacters() {
    // \cell gives a tab and SpecialCharWord ends the paragraph at \row, so a table row becomes one
    // line with tabs between its cells. \line gives the Unicode line separator, which breaks the
    // line but stays in the paragraph.
    static const std::unordered_map<std::string_view, char16_t> chars = {
        {"line", 0x2028},    {"tab", u'\t'},      {"cell", u'\t'},     {"emdash", 0x2014},  {"endash", 0x2013},
        {"bullet", 0x2022},  {"lquote", 0x2018},  {"rquote", 0x2019},  {"ldblquote", 0x201C}, {"rdblquote", 0x201D},
        {"emspace", 0x2003}, {"enspace", 0x2002}, {"qmspace", 0x2005}, {"~", 0x00A0},       {"-", 0x00AD},
        {"_", 0x2011},       {"\\", u'\\'},       {"{", u'{'},         {"}", u'}'}};
    return chars;
}

const std::unordered_map<std::string_view, TUnderlineKind>& UnderlineWords() {
    static const std::unordered_map<std::string_view, TUnderlineKind> words = {
        {"ul", TUnderlineKind::Single},          {"ulw", TUnderlineKind::Words},
        {"uldb", TUnderlineKind::Double},        {"uld", TUnderlineKind::Dotted},
        {"uldash", TUnderlineKind::Dash},        {"uldashd", TUnderlineKind::DashDot},
        {"uldashdd", TUnderlineKind::DashDotDot}, {"ulwave", TUnderlineKind::Wave},
        {"ulth", TUnderlineKind::Thick},         {"ulhair", TUnderlineKind::Hair},
        {"ulnone", TUnderlineKind::None}};
    return words;
}

// A bare \b and \b1 switch on, \b0 switches off.
bool IsSwitchOn(const TToken& token) { return !token.hasParam || token.param != 0; }

// These are the words that AllowedIn may refuse. A destination newly handled in DestinationWord
// belongs here too, or it would also open inside a kept picture or object.
bool IsOwnDestination(std::string_view word) {
    static const std::unordered_set<std::string_view> own = {
        "fonttbl", "colortbl", "listtable", "listoverridetable", "pn", "field", "fldinst", "fldrslt",
        "pict",    "object",   "result",    "shppict"};
    return own.count(word) > 0;
}

// Inside a kept item only its own parts open: text that its groups hold
// must not reach the document, or it would be there twice when written.
bool AllowedIn(TDest dest, std::string_view word) {
    if (dest == TDest::Picture) return false;
    if (dest == TDest::Object) return word == "result";
    if (dest == TDest::ObjectResult) return word == "pict" || word == "shppict";
    return true;
}

}  // namespace

// Turns the current group into the destination by changing its state in place. True means that the
// word is dealt with, be it opened or skipped; false leaves it to others.
bool TRtfReader::DestinationWord(const TToken& token) {
    const std::string_view word = token.word;
    TGroupState& group = Top();
    if (IsSkippedDestination(word) || (IsOwnDestination(word) && !AllowedIn(group.dest, word))) {
        SkipGroup();
        return true;
    }
    if (word == "fonttbl") {
        group.dest = TDest::FontTable;
    } else if (word == "colortbl") {
        group.dest = TDest::ColourTable;
    } else if (word == "listtable") {
        group.dest = TDest::ListTable;
    } else if (word == "listoverridetable") {
        group.dest = TDest::ListOverrides;
    } else if (word == "pn") {
        group.dest = TDest::Numbering;
        // The group may carry the numbering of the text around it, so it is set afresh. A \pn with
        // \pnstart3 and no kind word thus ends as Decimal from 3.
        group.para.numbering = TNumbering::Decimal;
        group.para.numberingStart = 1;
    } else if (word == "field") {
        group.dest = TDest::Field;
        // The group keeps an index, not a pointer, as fields_ can grow when another field opens
        // inside this one.
        fields_.emplace_back();
        group.field = int(fields_.size() - 1);
    } else if (word == "fldinst") {
        // An instruction outside a field has no entry in fields_ to be stored in.
        if (group.field < 0) SkipGroup();
        else group.dest = TDest::FieldInstruction;
    } else if (word == "fldrslt") {
        // The result is read as normal body text that carries the index of its field. CharFormat
        // looks up the instruction through it, so \fldinst has to be read before the text of the
        // result.
        if (group.dest != TDest::Field) {
            SkipGroup();
        } else {
            group.dest = TDest::Body;
            group.chars.field = group.field;
        }
    } else if (word == "pict") {
        group.dest = TDest::Picture;
        // Moves the start from the brace to the word itself; CloseSpecialGroup cuts the source
        // text from here and puts a new "{" in front.
        group.start = token.pos;
        // One build is enough, because AllowedIn lets no other destination open inside a picture.
        picture_ = TPictureBuild();
    } else if (word == "object") {
        group.dest = TDest::Object;
        group.start = token.pos;
        objects_.emplace_back();
    } else if (word == "result") {
        if (group.dest == TDest::Object) group.dest = TDest::ObjectResult;
        else SkipGroup();
    } else if (word != "shppict") {
        // \shppict is accepted but changes nothing, so the \pict within it opens as it would
        // anywhere else.
        return false;
    }
    return true;
}

bool TRtfReader::SpecialCharWord(const TToken& token) {
    const std::string_view word = token.word;
    if (word == "par" || word == "sect" || word == "page" || word == "row") {
        // The paragraph takes the formats in force at its end, not at its start: in "\ql a\qc
        // b\par" both letters are centred. Outside the body the word is used up without effect.
        if (Top().dest == TDest::Body) builder_.EndParagraph(BlockFormat(Top().para), ListOf(Top().para));
        return true;
    }
    if (word == "u") {
        int32_t value = token.param;
        if (value < 0) value += 65536;
        if (!token.hasParam || value < 0 || value > 0xFFFF) value = 0xFFFD;
        AddUnits(QString(QChar(char16_t(value))));
        fallbackLeft_ = Top().unicodeSkip;
        return true;
    }
    if (word == "uc") {
        // The count belongs to the group, so the outer value is back in force when the group
        // closes.
        Top().unicodeSkip = std::clamp(token.param, 0, 16);
        return true;
    }
    const auto& chars = SpecialCharacters();
    const auto found = chars.find(word);
    if (found == chars.end()) return false;
    AddUnits(QString(QChar(found->second)));
    return true;
}

bool TRtfReader::CharWord(const TToken& token) {
    const std::string_view word = token.word;
    TCharState& chars = Top().chars;
    const auto underline = UnderlineWords().find(word);
    if (underline != UnderlineWords().end()) {
        chars.underline = IsSwitchOn(token) ? underline->second : TUnderlineKind::None;
    } else if (word == "plain") {
        // \plain resets the format, but being part of a field's result is not a format. Without
        // this the rest of a link's text would lose its target.
        const int field = chars.field;
        chars = TCharState();
        chars.field = field;
    } else if (word == "f") {
        chars.font = token.param;
    } else if (word == "fs") {
        // A size of 0 or less is ignored and the old one stays; the upper limit is 1638 points.
        if (token.param > 0) chars.halfPoints = std::min(token.param, 3276);
    } else if (word == "b") {
        chars.bold = IsSwitchOn(token);
    } else if (word == "i") {
        chars.italic = IsSwitchOn(token);
    } else if (word == "strike") {
        chars.strike = IsSwitchOn(token);
    } else if (word == "cf") {
        chars.foreground = token.param;
    } else if (word == "cb" || word == "highlight") {
        chars.background = token.param;
    } else if (word == "super") {
        // Both positions share one value, so \super replaces \sub, and \super0 also ends a
        // subscript.
        chars.vertical = IsSwitchOn(token) ? 1 : 0;
    } else if (word == "sub") {
        chars.vertical = IsSwitchOn(token) ? 2 : 0;
    } else if (word == "nosupersub") {
        chars.vertical = 0;
    } else {
        return false;
    }
    return true;
}

bool TRtfReader::ParaWord(const TToken& token) {
    const std::string_view word = token.word;
    TParaState& para = Top().para;
    // \pard also clears tabs, numbering and the list reference. Each \tx adds to the tabs, so
    // without \pard they pile up from one paragraph to the next. \ilvl is clamped to 0 to 8, which
    // keeps the unsigned cast in ListOf valid.
    if (word == "pard") para = TParaState();
    else if (word == "ql") para.align = 0;
    else if (word == "qc") para.align = 1;
    else if (word == "qr") para.align = 2;
    else if (word == "qj") para.align = 3;
    else if (word == "li" || word == "lin") para.left = token.param;
    else if (word == "ri" || word == "rin") para.right = token.param;
    else if (word == "fi") para.first = token.param;
    else if (word == "tx") para.tabs.push_back(token.param);
    else if (word == "ls") para.listOverride = token.param;
    else if (word == "ilvl") para.listLevel = std::clamp(token.param, 0, 8);
    else return false;
    return true;
}

void TRtfReader::DocumentWord(const TToken& token) {
    const std::string_view word = token.word;
    // The last of these words wins, so \ansicpg after \mac replaces 10000. The code page serves
    // font names whose entry gives none.
    if (word == "ansicpg" && token.param > 0) documentCodePage_ = token.param;
    else if (word == "deff") defaultFont_ = token.param;
    else if (word == "mac") documentCodePage_ = 10000;
    else if (word == "pc") documentCodePage_ = 437;
    else if (word == "pca") documentCodePage_ = 850;
}

// Builds the Qt format for the current character state and keeps the last one, as runs of text
// often share it.
QTextCharFormat TRtfReader::CharFormat() {
    const TCharState& chars = Top().chars;
    // The state holds indexes, not the fonts, colours and instructions behind them. The comparison
    // therefore relies on those being read before the text that uses them.
    if (formatBuilt_ && formatOf_ == chars) return format_;
    QTextCharFormat format;
    // A number that the font table lacks, or a font without a name, sets no family, so the text
    // falls back to the document's font.
    const auto font = fonts_.find(chars.font < 0 ? defaultFont_ : chars.font);
    if (font != fonts_.end() && !font->second.name.isEmpty()) format.setFontFamilies(QStringList{font->second.name});
    // Sizes count half points: 24 is 12 points and 17 is 8.5.
    format.setFontPointSize(chars.halfPoints / 2.0);
    if (chars.bold) format.setFontWeight(QFont::Bold);
    if (chars.italic) format.setFontItalic(true);
    if (chars.strike) format.setFontStrikeOut(true);
    if (chars.underline != TUnderlineKind::None) SetUnderlineKind(format, chars.underline);
    const auto colour = [this](int index) {
        // Index 0, a negative one and one past the table all give an invalid colour, for which no
        // brush is set below.
        return index > 0 && size_t(index) < colours_.size() ? colours_[size_t(index)] : QColor();
    };
    if (colour(chars.foreground).isValid()) format.setForeground(colour(chars.foreground));
    if (colour(chars.background).isValid()) format.setBackground(colour(chars.background));
    if (chars.vertical == 1) format.setVerticalAlignment(QTextCharFormat::AlignSuperScript);
    if (chars.vertical == 2) format.setVerticalAlignment(QTextCharFormat::AlignSubScript);
    if (chars.field >= 0) {
        const QString link = FieldLink(chars.field);
        if (!link.isEmpty()) {
            format.setAnchor(true);
            format.setAnchorHref(link);
        } else {
            // A field that is no link keeps its raw instruction on the text, so that it is not
            // lost.
            format.setProperty(richtext::kFieldInstructionProperty, fields_[size_t(chars.field)].trimmed());
        }
    }
    format_ = format;
    formatOf_ = chars;
    formatBuilt_ = true;
    return format_;
}

QTextBlockFormat TRtfReader::BlockFormat(const TParaState& para) const {
    // The order must follow the numbers of TParaState::align.
    static const Qt::Alignment aligns[] = {Qt::AlignLeft, Qt::AlignHCenter, Qt::AlignRight, Qt::AlignJustify};
    QTextBlockFormat block;
    block.setAlignment(aligns[std::clamp(para.align, 0, 3)]);
    // A point has 20 twips, so \li720 becomes a margin of 36.
    block.setLeftMargin(para.left / 20.0);
    block.setRightMargin(para.right / 20.0);
    block.setTextIndent(para.first / 20.0);
    if (!para.tabs.empty()) {
        QList<QTextOption::Tab> tabs;
        for (const int tab : para.tabs) tabs.append(QTextOption::Tab(tab / 20.0, QTextOption::LeftTab));
        block.setTabPositions(tabs);
    }
    return block;
}

// Finds the list that a paragraph belongs to; an empty key means none. \ls takes precedence over
// \pn.
TListKey TRtfReader::ListOf(const TParaState& para) const {
    if (para.listOverride > 0) {
        const auto over = overrides_.find(para.listOverride);
        // If either step of the lookup fails, the paragraph gets no list; \pn is not tried
        // instead.
        const auto list = over == overrides_.end() ? lists_.end() : lists_.find(over->second);
        if (list == lists_.end() || list->second.empty()) return {};
        // A level deeper than the list defines falls back to its last one: \ilvl5 in a list with
        // one level gives level 0, and the key carries that 0.
        const size_t level = std::min(size_t(para.listLevel), list->second.size() - 1);
        const TListLevel& found = list->second[level];
        return {found.numbering, found.start, int(level)};
    }
    if (para.numbering == TNumbering::None) return {};
    return {para.numbering, para.numberingStart, 0};
}

}  // namespace kx::rtf
