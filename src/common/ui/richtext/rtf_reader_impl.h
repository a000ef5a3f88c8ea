/*
 * Declares the reader that makes one pass over the bytes and fills one document. The lexer
 * supplies tokens, the group stack decides what they mean, and the builder receives the result.
 * Tables and half-built pictures, fields and objects live in members rather than on the stack, so
 * they outlast the group that fills them.
 */
#pragma once
// The RTF reader's parts: the token loop and groups (rtf_reader.cpp), the
// words of the text (rtf_reader_words.cpp), the tables, lists and fields
// (rtf_reader_tables.cpp), pictures and objects (rtf_reader_pictures.cpp).
#include <QTextCharFormat>

#include <map>
#include <string>
#include <string_view>
#include <vector>

#include "common/ui/richtext/rtf_doc_builder.h"
#include "common/ui/richtext/rtf_lexer.h"
#include "common/ui/richtext/rtf_read_result.h"
#include "common/ui/richtext/rtf_reader_state.h"

class QTextDocument;

namespace kx::rtf {

// Bounds the memory that open groups can take, since each one copies its parent's state.
inline constexpr size_t kMaxGroupDepth = 1000;
// 64 * 1,048,576 = 67,108,864 bytes, counted after hex decoding.
inline constexpr size_t kMaxPictureBytes = 64u << 20;

class TRtfReader {
public:
    // The lexer keeps a view, so the bytes must outlive the reader.
    TRtfReader(std::string_view bytes, QTextDocument& document);
    // For one call per reader: it consumes the lexer and finishes the builder.
    TRtfReadResult Run();

private:
    // rtf_reader.cpp
    void OpenGroup(const TToken& token);
    void CloseGroup(const TToken& token);
    void SkipGroup();
    void OnWord(const TToken& token);
    void OnText(std::string_view bytes);
    void OnHex(int byte);
    void AddBytes(std::string_view bytes);
    void FlushBytes();
    void AddUnits(const QString& text);
    bool TakeFallback();
    int CodePage() const;
    void Warn(std::string text);
    // Needs a non-empty stack; Run stops as soon as the last group is closed.
    TGroupState& Top() { return stack_.back(); }

    // rtf_reader_words.cpp
    bool DestinationWord(const TToken& token);
    bool SpecialCharWord(const TToken& token);
    bool CharWord(const TToken& token);
    bool ParaWord(const TToken& token);
    void DocumentWord(const TToken& token);
    QTextCharFormat CharFormat();
    QTextBlockFormat BlockFormat(const TParaState& para) const;
    TListKey ListOf(const TParaState& para) const;

    // rtf_reader_tables.cpp
    void FontTableWord(const TToken& token);
    void FontTableText(std::string_view bytes);
    void ColourTableWord(const TToken& token);
    void ColourTableText(std::string_view bytes);
    void ListTableWord(const TToken& token);
    void ListOverrideWord(const TToken& token);
    void NumberingWord(const TToken& token);
    void CloseSpecialGroup(const TToken& close);
    QString FieldLink(int field) const;

    // rtf_reader_pictures.cpp
    void PictureWord(const TToken& token);
    void PictureText(std::string_view bytes);
    void PictureBinary(std::string_view bytes);
    void ObjectWord(const TToken& token);
    void FinishPicture(std::string_view group);
    void FinishObject(std::string_view group, bool shown);
    void AddKeptItem(std::string_view group, const QImage& shown, const QString& kind, int goalWidth, int goalHeight);

    TRtfLexer lexer_;
    QTextDocument& document_;
    TRtfDocBuilder builder_;
    TRtfReadResult result_;
    bool stop_ = false;
    std::vector<TGroupState> stack_;
    // Text bytes not yet converted, all in pendingCodePage_.
    std::string pending_;
    int pendingCodePage_ = 0;
    // Characters still to be ignored as a fallback; a brace that opens or closes a group resets
    // it.
    int fallbackLeft_ = 0;
    QTextCharFormat format_;
    TCharState formatOf_;
    bool formatBuilt_ = false;

    int documentCodePage_ = 1252;
    // Stands in wherever the character state has a negative font number.
    int defaultFont_ = 0;
    std::map<int, TFont> fonts_;
    int tableFont_ = -1;
    std::string tableFontName_;
    std::vector<QColor> colours_;
    QColor colour_ = QColor(0, 0, 0);
    bool colourSet_ = false;
    std::map<int, std::vector<TListLevel>> lists_;  // by \listid
    std::vector<TListLevel> listBuild_;
    int listId_ = 0;
    size_t listDepth_ = 0;
    std::map<int, int> overrides_;  // \ls to \listid
    int overrideId_ = 0;
    // A group's field number is an index into this list, negative outside fields.
    std::vector<QString> fields_;  // instructions
    TPictureBuild picture_;
    // Objects still open, the innermost last.
    std::vector<TObjectBuild> objects_;
};

}  // namespace kx::rtf
