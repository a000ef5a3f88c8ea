/*
 * Moves rich text between editors, the clipboard and stored bytes, with RTF as the common form.
 * Copying takes the data Qt offers and adds RTF written from a temporary document that holds the
 * selection. Pasting reads RTF into a temporary document first and falls back on Qt's own handling
 * when that yields nothing. The two free functions do the same for whole documents, in any
 * QTextEdit.
 */
#include "common/ui/richtext/rich_text_edit.h"

#include <QMimeData>
#include <QTextBlock>
#include <QTextCursor>
#include <QTextDocument>
#include <QTextDocumentFragment>
#include <QTextImageFormat>
#include <QUrl>

#include <memory>

#include "common/ui/richtext/rich_text_load.h"
#include "common/ui/richtext/rtf_reader.h"

namespace kx {

namespace {

// The images that the formats of a document name, from another document:
// fragments carry the formats, not the resources.
void CopyImageResources(const QTextDocument& from, QTextDocument& to) {
    // The document that receives the images is the one searched for names, so its text must be in
    // place before the call.
    for (QTextBlock block = to.begin(); block.isValid(); block = block.next()) {
        for (auto it = block.begin(); !it.atEnd(); ++it) {
            const QTextCharFormat format = it.fragment().charFormat();
            if (!format.isImageFormat()) continue;
            const QUrl name(format.toImageFormat().name());
            const QVariant image = from.resource(QTextDocument::ImageResource, name);
            if (image.isValid()) to.addResource(QTextDocument::ImageResource, name, image);
        }
    }
}

}  // namespace

TRichTextEdit::TRichTextEdit(QWidget* parent) : QTextEdit(parent) { setAcceptRichText(true); }

QMimeData* TRichTextEdit::createMimeDataFromSelection() const {
    // Qt's own data names a fixed list of formats: its formats are copied
    // into plain data that can name one more.
    const std::unique_ptr<QMimeData> qt(QTextEdit::createMimeDataFromSelection());
    // The new data passes to the caller, while Qt's own is freed on return.
    auto* data = new QMimeData;
    for (const QString& format : qt->formats()) data->setData(format, qt->data(format));
    QTextDocument selected;
    QTextCursor(&selected).insertFragment(textCursor().selection());
    CopyImageResources(*document(), selected);
    const std::string rtf = WriteRtf(selected, defaults_);
    data->setData(QString::fromLatin1(kRtfMimeType), QByteArray(rtf.data(), qsizetype(rtf.size())));
    return data;
}

bool TRichTextEdit::canInsertFromMimeData(const QMimeData* source) const {
    return source->hasFormat(QString::fromLatin1(kRtfMimeType)) || QTextEdit::canInsertFromMimeData(source);
}

void TRichTextEdit::insertFromMimeData(const QMimeData* source) {
    // RTF is preferred over the other formats on offer, but only where the editor may be changed
    // and takes rich text.
    if (isReadOnly() || !source->hasFormat(QString::fromLatin1(kRtfMimeType)) || !acceptRichText())
        return QTextEdit::insertFromMimeData(source);
    const QByteArray rtf = source->data(QString::fromLatin1(kRtfMimeType));
    QTextDocument pasted;
    // Only a failed read that gave no text falls back. What was read before an error is still
    // pasted.
    if (!ReadRtf(std::string_view(rtf.constData(), size_t(rtf.size())), pasted).ok && pasted.isEmpty())
        return QTextEdit::insertFromMimeData(source);
    CopyImageResources(pasted, *document());
    textCursor().insertFragment(QTextDocumentFragment(&pasted));
    ensureCursorVisible();
}

TRtfReadResult LoadRichTextInto(QTextEdit& edit, std::string_view bytes) {
    edit.setAcceptRichText(true);
    const TRtfReadResult result = LoadRichText(bytes, *edit.document());
    // Puts the cursor, and with it the view, at the beginning of the new text.
    edit.moveCursor(QTextCursor::Start);
    return result;
}

std::string RichTextBytes(const QTextEdit& edit) {
    // The cast gives null for an editor of another class, which is then written with default
    // settings.
    const auto* ours = qobject_cast<const TRichTextEdit*>(&edit);
    return WriteRtf(*edit.document(), ours ? ours->RtfDefaults() : TRtfDefaults());
}

}  // namespace kx
