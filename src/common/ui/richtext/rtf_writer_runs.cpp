// Runs of text with their character formats, fields and pictures.
#include <QBuffer>
#include <QImage>
#include <QPixmap>
#include <QTextDocument>
#include <QTextFragment>
#include <QTextImageFormat>
#include <QUrl>

#include "common/ui/richtext/rtf_writer_impl.h"

namespace kx::rtf {

namespace {

// An int control word when the value changed.
void NumberWordIfChanged(std::string& out, const char* name, int before, int after) {
    // The word is written without a delimiter. The backslash of the next word ends its number, or
    // the blank that WriteState adds after the last one.
    if (before != after) out += std::string("\\") + name + std::to_string(after);
}

// RTF switches turn on by the bare word and off by a 0 after it: \b, then \b0.
void SwitchWordIfChanged(std::string& out, const char* name, bool before, bool after) {
    if (before != after) out += std::string("\\") + name + (after ? "" : "0");
}

// The enumerator's value is the index, so the words must stay in the order of TUnderlineKind.
const char* UnderlineWord(TUnderlineKind kind) {
    static const char* const words[kUnderlineKindCount] = {"\\ulnone", "\\ul",       "\\ulw",     "\\uldb",
                                                           "\\uld",    "\\uldash",   "\\uldashd", "\\uldashdd",
                                                           "\\ulwave", "\\ulth",     "\\ulhair"};
    return words[int(kind)];
}

// A link's address wins over a stored field instruction. An empty result means the text belongs to
// no field, which is how SwitchField reads it.
QString FieldOf(const QTextCharFormat& format) {
    if (format.isAnchor() && !format.anchorHref().isEmpty())
        return QStringLiteral("HYPERLINK \"%1\"").arg(format.anchorHref());
    return format.stringProperty(richtext::kFieldInstructionProperty);
}

// Writes two hex digits a byte, 64 bytes to a line.
void AppendHex(std::string& out, const QByteArray& bytes) {
    static const char digits[] = "0123456789abcdef";
    for (qsizetype i = 0; i < bytes.size(); ++i) {
        // The break also comes at i = 0, where it ends the control word before the data; without
        // it the first digits would be read as part of that word's number.
        if (i % 64 == 0) out += "\r\n";
        const auto byte = static_cast<unsigned char>(bytes[i]);
        out += digits[byte >> 4];
        out += digits[byte & 15];
    }
}

}  // namespace

// What the format leaves unset keeps the defaults of TRunState, so plain text compares equal to
// the state a document starts with.
TRunState TRtfWriter::StateOf(const QTextCharFormat& format) const {
    TRunState state;
    state.font = FontIndex(format);
    // RTF counts font sizes in half points: 10.5 pt becomes 21. A format without a point size
    // takes the document default.
    state.halfPoints = qRound((format.fontPointSize() > 0 ? format.fontPointSize() : defaults_.fontSize) * 2);
    state.bold = format.fontWeight() >= QFont::Bold;
    state.italic = format.fontItalic();
    state.strike = format.fontStrikeOut();
    state.underline = UnderlineKindOf(format);
    // Index 0 stands for no colour of its own, so a brush is looked up only when the format really
    // has one.
    if (format.hasProperty(QTextFormat::ForegroundBrush)) state.foreground = ColourIndex(format.foreground().color());
    if (format.hasProperty(QTextFormat::BackgroundBrush)) state.background = ColourIndex(format.background().color());
    if (format.verticalAlignment() == QTextCharFormat::AlignSuperScript) state.vertical = 1;
    if (format.verticalAlignment() == QTextCharFormat::AlignSubScript) state.vertical = 2;
    return state;
}

// Writes only the differences from current_, which must therefore match what a reader has in force
// at this point of out_.
void TRtfWriter::WriteState(const TRunState& next) {
    const size_t before = out_.size();
    NumberWordIfChanged(out_, "f", current_.font, next.font);
    NumberWordIfChanged(out_, "fs", current_.halfPoints, next.halfPoints);
    SwitchWordIfChanged(out_, "b", current_.bold, next.bold);
    SwitchWordIfChanged(out_, "i", current_.italic, next.italic);
    SwitchWordIfChanged(out_, "strike", current_.strike, next.strike);
    if (current_.underline != next.underline) out_ += UnderlineWord(next.underline);
    NumberWordIfChanged(out_, "cf", current_.foreground, next.foreground);
    NumberWordIfChanged(out_, "highlight", current_.background, next.background);
    if (current_.vertical != next.vertical)
        out_ += next.vertical == 1 ? "\\super" : next.vertical == 2 ? "\\sub" : "\\nosupersub";
    // The blank ends the last control word and is swallowed by the reader; without it, text
    // starting with a digit would join the word's number. When no word was written, a blank would
    // show up as text.
    if (out_.size() != before) out_ += ' ';
    current_ = next;
}

// The switches end with their paragraph, as Rich Edit writes them: readers
// that keep them to the paragraph's end (unrtf) close them there.
void TRtfWriter::EndParagraphFormats() {
    // Font, size and colours stay in force across the paragraph end; the next WriteState compares
    // against them.
    TRunState next = current_;
    next.bold = next.italic = next.strike = false;
    next.underline = TUnderlineKind::None;
    next.vertical = 0;
    const size_t before = out_.size();
    WriteState(next);
    if (out_.size() != before) out_.pop_back();  // \par follows: no blank needed
}

// The field is switched before the state is written, because closing a field puts current_ back to
// what it was before the field opened.
void TRtfWriter::WriteFragment(const QTextFragment& fragment) {
    const QTextCharFormat format = fragment.charFormat();
    SwitchField(FieldOf(format));
    if (format.isImageFormat()) {
        // Equal neighbouring pictures share one fragment with one placeholder character each, so
        // the picture is written once per character.
        for (qsizetype i = 0; i < fragment.text().size(); ++i) WriteImage(format);
        return;
    }
    WriteState(StateOf(format));
    AppendRtfText(out_, fragment.text(), codePage_);
}

void TRtfWriter::SwitchField(const QString& field) {
    // Fragments that differ only in format stay inside one field.
    if (field == field_) return;
    if (!field_.isEmpty()) {
        // Closes the inner result group, \fldrslt and \field, in that order.
        out_ += "}}}";
        current_ = beforeField_;  // the field's groups end its formats
    }
    field_ = field;
    if (field_.isEmpty()) return;
    // Taken before the groups open. current_ itself stays as it is, since an RTF group inherits
    // the formats around it.
    beforeField_ = current_;
    out_ += "{\\field{\\*\\fldinst{";
    // The instruction is escaped like text, so a backslash in a path is doubled and a brace cannot
    // end the group.
    AppendRtfText(out_, field_, codePage_);
    out_ += "}}{\\fldrslt{";
}

// Tries three sources in turn: RTF kept from reading, written back unchanged; the stored bytes of
// a known picture kind; and last the document's image resource, encoded as PNG.
void TRtfWriter::WriteImage(const QTextCharFormat& format) {
    const QTextImageFormat image = format.toImageFormat();
    const QByteArray kept = image.property(richtext::kKeptRtfProperty).toByteArray();
    if (!kept.isEmpty()) {
        out_.append(kept.constData(), size_t(kept.size()));
        return;
    }
    const QVariant resource = document_.resource(QTextDocument::ImageResource, QUrl(image.name()));
    QImage picture = resource.value<QImage>();
    // The resource may hold a pixmap instead of an image.
    if (picture.isNull()) picture = resource.value<QPixmap>().toImage();
    QString kind = image.stringProperty(richtext::kPictureKindProperty);
    QByteArray data = image.property(richtext::kPictureDataProperty).toByteArray();
    if (data.isEmpty() || (kind != u"png" && kind != u"jpeg" && kind != u"dib")) {
        if (picture.isNull()) return;  // nothing to write: the picture is not in the document
        QBuffer buffer(&data);
        buffer.open(QIODevice::WriteOnly);
        picture.save(&buffer, "PNG");
        kind = QStringLiteral("png");
    }
    // Stored bytes can be written even when the resource gives no picture; the pixel size is then
    // 0.
    const int width = picture.isNull() ? 0 : picture.width();
    const int height = picture.isNull() ? 0 : picture.height();
    // Goal sizes are in twips, 1440 to the inch. A size set in the format counts 20 twips a unit,
    // a pixel 15 (96 to the inch): a width of 100 set there gives 2000, a picture 100 pixels wide
    // without one gives 1500.
    const int goalWidth = image.width() > 0 ? qRound(image.width() * 20) : width * 15;
    const int goalHeight = image.height() > 0 ? qRound(image.height() * 20) : height * 15;
    out_ += kind == u"png" ? "{\\pict\\pngblip" : kind == u"jpeg" ? "{\\pict\\jpegblip" : "{\\pict\\dibitmap0";
    out_ += "\\picw" + std::to_string(width) + "\\pich" + std::to_string(height) + "\\picwgoal" +
            std::to_string(goalWidth) + "\\pichgoal" + std::to_string(goalHeight);
    AppendHex(out_, data);
    out_ += "}";
}

}  // namespace kx::rtf
