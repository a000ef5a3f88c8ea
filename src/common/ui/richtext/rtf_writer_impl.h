#pragma once
// The RTF writer's parts: the document, its tables and paragraphs
// (rtf_writer.cpp), runs, fields and pictures (rtf_writer_runs.cpp),
// characters and numbers (rtf_writer_text.cpp).
#include <QColor>
#include <QList>
#include <QString>
#include <QStringList>

#include <string>

#include "common/ui/richtext/rich_text_format.h"
#include "common/ui/richtext/rtf_writer.h"

class QTextBlock;
class QTextCharFormat;
class QTextDocument;
class QTextFragment;

namespace kx::rtf {

struct TRunState {
    int font = 0;
    int halfPoints = 24;
    bool bold = false;
    bool italic = false;
    bool strike = false;
    TUnderlineKind underline = TUnderlineKind::None;
    int foreground = 0;
    int background = 0;
    int vertical = 0;
};

// rtf_writer_text.cpp
// Appends text for a font of codePage: its own bytes as \'hh, other
// characters as \uN\'3f, RTF's own characters escaped.
void AppendRtfText(std::string& out, const QString& text, int codePage);
// The label Rich Edit shows for number n of a list ("3", "c", "iii").
std::string NumberLabel(TNumbering numbering, int n);

class TRtfWriter {
public:
    TRtfWriter(const QTextDocument& document, const TRtfDefaults& defaults);
    std::string Run();

private:
    // rtf_writer.cpp
    void CollectTables();
    int FontIndex(const QTextCharFormat& format) const;
    int ColourIndex(const QColor& colour) const;
    void WriteHeader();
    void WriteBlock(const QTextBlock& block);
    void WriteNumbering(const QTextBlock& block);

    // rtf_writer_runs.cpp
    TRunState StateOf(const QTextCharFormat& format) const;
    void WriteState(const TRunState& next);
    void EndParagraphFormats();
    void WriteFragment(const QTextFragment& fragment);
    void SwitchField(const QString& field);
    void WriteImage(const QTextCharFormat& format);

    const QTextDocument& document_;
    TRtfDefaults defaults_;
    int charset_ = 238;
    int codePage_ = 1250;
    QStringList fonts_;
    int symbolFont_ = -1;
    QList<QColor> colours_;
    std::string out_;
    TRunState current_;
    TRunState beforeField_;
    QString field_;  // the open field's instruction
};

}  // namespace kx::rtf
