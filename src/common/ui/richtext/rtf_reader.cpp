/*
 * Turns the lexer's tokens into calls on the document builder. Braces push and pop a TGroupState,
 * and words, text and hex bytes are handled according to the destination of the top state. Text
 * bytes gather in pending_ and pass through FlushBytes and AddUnits, which use the state of that
 * moment, so they are flushed before a word or brace can change it. Setting stop_ ends the loop,
 * after which Run finishes the last paragraph with the settings it saved or finds on the stack.
 */
#include "common/ui/richtext/rtf_reader.h"

#include <QTextDocument>

#include <algorithm>

#include "common/text/code_pages.h"
#include "common/ui/richtext/rich_text_load.h"
#include "common/ui/richtext/rtf_reader_impl.h"

namespace kx {

namespace rtf {

namespace {

// Called in the member initialisers, so the document is empty before the builder takes its cursor
// and opens the edit block.
QTextDocument& Cleared(QTextDocument& document) {
    document.clear();
    return document;
}

}  // namespace

TRtfReader::TRtfReader(std::string_view bytes, QTextDocument& document)
    : lexer_(bytes), document_(document), builder_(Cleared(document)) {}

TRtfReadResult TRtfReader::Run() {
    if (!IsRtf(lexer_.Bytes())) {
        result_.ok = false;
        result_.error = "not an RTF document (it does not begin with {\\rtf)";
        // The builder's edit block is open since construction, so a refused read must close it
        // too.
        builder_.Finish(QTextBlockFormat(), {});
        return result_;
    }
    TParaState lastPara;
    while (!stop_) {
        const TToken token = lexer_.Next();
        switch (token.kind) {
            case TTokenKind::End: stop_ = true; break;
            case TTokenKind::Error:
                result_.ok = false;
                result_.error = "\\bin data run past the end of the document";
                stop_ = true;
                break;
            case TTokenKind::GroupOpen: OpenGroup(token); break;
            case TTokenKind::GroupClose:
                // CloseGroup pops the outermost state, and Finish still needs its paragraph
                // settings.
                if (stack_.size() == 1) lastPara = Top().para;
                CloseGroup(token);
                if (stack_.empty()) stop_ = true;  // what follows the document is not read
                break;
            case TTokenKind::Word: OnWord(token); break;
            case TTokenKind::Hex:
                if (token.hasParam) OnHex(token.param);
                break;
            case TTokenKind::Text: OnText(token.text); break;
            case TTokenKind::Binary:
                if (!stack_.empty() && Top().dest == TDest::Picture) PictureBinary(token.text);
                break;
        }
    }
    FlushBytes();
    if (!stack_.empty()) {
        if (result_.ok) Warn("the document ends inside a group; it is read as far as it goes");
        // Searches from the innermost group outwards: when the text breaks off inside a picture,
        // the last paragraph takes its settings from the nearest body group.
        const auto body = std::find_if(stack_.rbegin(), stack_.rend(),
                                       [](const TGroupState& g) { return g.dest == TDest::Body; });
        if (body != stack_.rend()) lastPara = body->para;
    }
    builder_.Finish(BlockFormat(lastPara), ListOf(lastPara));
    return result_;
}

void TRtfReader::OpenGroup(const TToken& token) {
    if (stack_.size() >= kMaxGroupDepth) {
        result_.ok = false;
        result_.error = "groups nested deeper than " + std::to_string(kMaxGroupDepth);
        stop_ = true;
        return;
    }
    // Pending bytes belong to the outer group and must leave with its format.
    FlushBytes();
    fallbackLeft_ = 0;
    // A group starts as a copy of its parent, so its changes vanish with the pop. Only the start
    // offset and the star are its own.
    stack_.push_back(stack_.empty() ? TGroupState() : Top());
    Top().start = token.pos;
    Top().starred = false;
}

void TRtfReader::CloseGroup(const TToken& token) {
    FlushBytes();
    fallbackLeft_ = 0;
    // This still needs the closing group's state, so the pop comes last.
    CloseSpecialGroup(token);
    stack_.pop_back();
}

// Drops the rest of the current group. Its opening brace is already read, so depth starts at 1: in
// "{\*\foo {a}b}" it runs 1, 2, 1, 0. The closing brace is consumed here as well, so Run never
// sees it, and the state is popped here without CloseSpecialGroup.
void TRtfReader::SkipGroup() {
    size_t depth = 1;
    while (depth > 0) {
        const TToken token = lexer_.Next();
        switch (token.kind) {
            case TTokenKind::GroupOpen:
                if (stack_.size() + depth >= kMaxGroupDepth) {
                    result_.ok = false;
                    result_.error = "groups nested deeper than " + std::to_string(kMaxGroupDepth);
                    stop_ = true;
                    return;
                }
                ++depth;
                break;
            case TTokenKind::GroupClose: --depth; break;
            case TTokenKind::End: stop_ = true; return;
            case TTokenKind::Error:
                result_.ok = false;
                result_.error = "\\bin data run past the end of the document";
                stop_ = true;
                return;
            default: break;
        }
    }
    stack_.pop_back();
    fallbackLeft_ = 0;
    if (stack_.empty()) stop_ = true;
}

void TRtfReader::OnWord(const TToken& token) {
    FlushBytes();
    // The star says nothing by itself; it is kept for the next word, which is skipped with its
    // group if DestinationWord does not take it.
    if (token.word == "*") {
        Top().starred = true;
        return;
    }
    // A whole control word counts as one fallback character and is dropped unread.
    if (TakeFallback()) return;
    const bool starred = Top().starred;
    Top().starred = false;
    if (DestinationWord(token)) return;
    if (starred) return SkipGroup();  // a destination we do not know
    switch (Top().dest) {
        case TDest::Body:
            if (!SpecialCharWord(token) && !CharWord(token) && !ParaWord(token)) DocumentWord(token);
            break;
        case TDest::FieldInstruction: SpecialCharWord(token); break;
        case TDest::FontTable: FontTableWord(token); break;
        case TDest::ColourTable: ColourTableWord(token); break;
        case TDest::ListTable: ListTableWord(token); break;
        case TDest::ListOverrides: ListOverrideWord(token); break;
        case TDest::Numbering: NumberingWord(token); break;
        case TDest::Picture: PictureWord(token); break;
        case TDest::Object:
        case TDest::ObjectResult: ObjectWord(token); break;
        case TDest::Field: break;
    }
}

void TRtfReader::OnText(std::string_view bytes) {
    switch (Top().dest) {
        case TDest::FontTable: return FontTableText(bytes);
        case TDest::ColourTable: return ColourTableText(bytes);
        case TDest::Picture: return PictureText(bytes);
        case TDest::Body:
        case TDest::FieldInstruction: {
            // The fallback may end inside this text: with one character left, "?abc" adds only
            // "abc".
            const size_t skipped = std::min<size_t>(size_t(fallbackLeft_), bytes.size());
            fallbackLeft_ -= int(skipped);
            return AddBytes(bytes.substr(skipped));
        }
        default: return;
    }
}

void TRtfReader::OnHex(int byte) {
    const char c = char(byte);
    if (Top().dest == TDest::FontTable) return FontTableText(std::string_view(&c, 1));
    if (Top().dest != TDest::Body && Top().dest != TDest::FieldInstruction) return;
    if (TakeFallback()) return;
    AddBytes(std::string_view(&c, 1));
}

// Gathers bytes across tokens as long as the code page stays the same, so a double-byte character
// written as two \'hh escapes is converted whole.
void TRtfReader::AddBytes(std::string_view bytes) {
    const int codePage = CodePage();
    if (codePage != pendingCodePage_) FlushBytes();
    pendingCodePage_ = codePage;
    // Control characters are not text; a literal tab stands for \tab.
    size_t from = 0;
    for (size_t i = 0; i < bytes.size(); ++i) {
        if (static_cast<unsigned char>(bytes[i]) >= 0x20) continue;
        pending_.append(bytes.substr(from, i - from));
        from = i + 1;
        if (bytes[i] == '\t') {
            FlushBytes();
            AddUnits(QStringLiteral("\t"));
        }
    }
    pending_.append(bytes.substr(from));
}

void TRtfReader::FlushBytes() {
    if (pending_.empty()) return;
    std::u16string units = StringToWideString(pending_, unsigned(pendingCodePage_));
    // A code page we cannot convert (a symbol font's): the document's, so
    // that no character is lost.
    if (units.empty()) units = StringToWideString(pending_, unsigned(documentCodePage_));
    // The last resort, when the document's code page gives nothing either.
    if (units.empty()) units = StringToWideString(pending_, 1252);
    pending_.clear();
    AddUnits(QString::fromStdU16String(units));
}

// Body text goes to the document and instruction text to its field; for other destinations it is
// dropped.
void TRtfReader::AddUnits(const QString& text) {
    if (stack_.empty()) return;
    if (Top().dest == TDest::Body) {
        builder_.AddText(text, CharFormat());
    } else if (Top().dest == TDest::FieldInstruction && Top().field >= 0) {
        fields_[size_t(Top().field)] += text;
    }
}

// Uses up one fallback character if any is due, and tells the caller to ignore its token.
bool TRtfReader::TakeFallback() {
    if (fallbackLeft_ <= 0) return false;
    --fallbackLeft_;
    return true;
}

// A negative font means that none was chosen, so the default font counts. A font that is not in
// the table, or has no positive code page, leaves the document's.
int TRtfReader::CodePage() const {
    const int font = stack_.back().chars.font < 0 ? defaultFont_ : stack_.back().chars.font;
    const auto found = fonts_.find(font);
    return found != fonts_.end() && found->second.codePage > 0 ? found->second.codePage : documentCodePage_;
}

// Equal texts are reported once, however many pictures cause them.
void TRtfReader::Warn(std::string text) {
    if (std::find(result_.warnings.begin(), result_.warnings.end(), text) == result_.warnings.end())
        result_.warnings.push_back(std::move(text));
}

}  // namespace rtf

TRtfReadResult ReadRtf(std::string_view bytes, QTextDocument& document) {
    return rtf::TRtfReader(bytes, document).Run();
}

}  // namespace kx
