#pragma once
// The state the RTF reader keeps per group, and what the document's tables
// and pictures collect while they are read.
#include <QColor>
#include <QImage>
#include <QString>

#include <cstddef>
#include <map>
#include <string>
#include <vector>

#include "common/ui/richtext/rich_text_format.h"

namespace kx::rtf {

// Where the text of a group goes.
enum class TDest {
    Body,
    FontTable,
    ColourTable,
    ListTable,
    ListOverrides,
    Numbering,  // {\*\pn ...}
    FieldInstruction,
    Field,
    Picture,
    Object,
    ObjectResult,
};

struct TCharState {
    int font = -1;  // -1: the default font
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool strike = false;
    TUnderlineKind underline = TUnderlineKind::None;
    int foreground = 0;  // colour table index, 0 automatic
    int background = 0;
    int vertical = 0;  // 1 superscript, 2 subscript
    int field = -1;    // the field whose result this text is
    bool operator==(const TCharState&) const = default;
};

struct TParaState {
    int align = 0;  // 0 left, 1 centre, 2 right, 3 justified
    int left = 0;   // twips
    int right = 0;
    int first = 0;
    std::vector<int> tabs;
    TNumbering numbering = TNumbering::None;
    int numberingStart = 1;
    int listOverride = 0;  // \ls
    int listLevel = 0;     // \ilvl
};

struct TGroupState {
    TDest dest = TDest::Body;
    TCharState chars;
    TParaState para;
    int unicodeSkip = 1;  // \uc
    int field = -1;
    size_t start = 0;  // where the group's "{" is; a picture's or object's: its word
    bool starred = false;
};

struct TFont {
    QString name;
    int codePage = -1;
};

struct TListLevel {
    TNumbering numbering = TNumbering::Decimal;
    int start = 1;
};

struct TPictureBuild {
    std::string kind;  // png, jpeg, dib, wmf, emf, pict, bitmap
    std::string data;
    int nibble = -1;
    int width = 0, height = 0;          // \picw \pich
    int goalWidth = 0, goalHeight = 0;  // twips
    int scaleX = 100, scaleY = 100;
    bool tooLarge = false;
};

struct TObjectBuild {
    QImage image;  // its result picture
    int width = 0, height = 0;  // \objw \objh, twips
};

}  // namespace kx::rtf
