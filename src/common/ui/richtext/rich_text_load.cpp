/*
 * Loads stored bytes into a Qt document and gives a document's plain text back. LoadRichText lets
 * IsRtf choose the way: ReadRtf for RTF, otherwise PlainTextOf and setPlainText, a path that
 * reports ok without warnings. RichTextToPlain runs the same load on a document of its own and
 * drops the read result, so its caller learns nothing of errors.
 */
#include "common/ui/richtext/rich_text_load.h"

#include <QTextDocument>

#include <cctype>

#include "common/text/code_pages.h"
#include "common/ui/richtext/rtf_reader.h"

namespace kx {

namespace {

QString PlainTextOf(std::string_view bytes) {
    static constexpr std::string_view kBom = "\xEF\xBB\xBF";
    QString text = bytes.substr(0, kBom.size()) == kBom
                       ? QString::fromUtf8(bytes.data() + kBom.size(), qsizetype(bytes.size() - kBom.size()))
                       : QString::fromStdString(Cp1250ToUtf8(bytes));
    // CRLF goes first; the other way round, one CRLF would become two line ends.
    text.replace(QStringLiteral("\r\n"), QStringLiteral("\n"));
    text.replace(u'\r', u'\n');
    return text;
}

}  // namespace

bool IsRtf(std::string_view bytes) {
    static constexpr std::string_view kStart = "{\\rtf";
    if (bytes.size() < kStart.size()) return false;
    for (size_t i = 0; i < kStart.size(); ++i)
        if (char(std::tolower(static_cast<unsigned char>(bytes[i]))) != kStart[i]) return false;
    return true;
}

TRtfReadResult LoadRichText(std::string_view bytes, QTextDocument& document) {
    if (IsRtf(bytes)) return ReadRtf(bytes, document);
    document.setPlainText(PlainTextOf(bytes));
    return {};
}

std::string DocumentToPlain(const QTextDocument& document) {
    QString text = document.toPlainText();
    // Qt's plain text holds U+FFFC where an inline picture or kept item stands.
    text.remove(QChar::ObjectReplacementCharacter);
    return text.toStdString();
}

std::string RichTextToPlain(std::string_view bytes) {
    QTextDocument document;
    LoadRichText(bytes, document);
    return DocumentToPlain(document);
}

}  // namespace kx
