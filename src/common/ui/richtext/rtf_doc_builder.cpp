/*
 * Buffers text into runs and writes paragraphs into the document through one cursor. Text and
 * items go into the current block, and EndParagraph gives that block its format and list. The next
 * block is only marked as pending and is opened by whatever comes next, so a paragraph end at the
 * very end leaves no empty block behind. The constructor opens the edit block and Finish closes
 * it, so each builder needs its Finish.
 */
#include "common/ui/richtext/rtf_doc_builder.h"

#include <QImage>
#include <QTextDocument>
#include <QTextImageFormat>
#include <QTextList>
#include <QUrl>

#include <atomic>

namespace kx::rtf {

// One edit block for the whole read: the document lays itself out once, and
// the read is not a step of the document's undo history.
TRtfDocBuilder::TRtfDocBuilder(QTextDocument& document)
    : document_(document), cursor_(&document), undo_(document.isUndoRedoEnabled()) {
    document_.setUndoRedoEnabled(false);
    cursor_.beginEditBlock();
}

void TRtfDocBuilder::AddText(const QString& text, const QTextCharFormat& format) {
    if (text.isEmpty()) return;
    OpenPendingBlock();
    if (!(format == runFormat_)) {
        FlushRun();
        runFormat_ = format;
    }
    run_ += text;
    blockHasContent_ = true;
}

void TRtfDocBuilder::AddItem(const QImage& image, QTextImageFormat format) {
    OpenPendingBlock();
    // Buffered text stands before the item, so it has to be inserted first.
    FlushRun();
    // Names unique in the process: a pasted document's items join another's.
    static std::atomic<int> items{0};
    const QString name = QStringLiteral("kx-rtf-item:%1").arg(++items);
    document_.addResource(QTextDocument::ImageResource, QUrl(name), image);
    format.setName(name);
    cursor_.insertImage(format);
    blockHasContent_ = true;
}

void TRtfDocBuilder::EndParagraph(const QTextBlockFormat& block, const TListKey& list) {
    OpenPendingBlock();
    FlushRun();
    // The block format comes before the list, because Qt stores list membership in the block
    // format and setting it later would take the block out of its list.
    cursor_.setBlockFormat(block);
    if (list.kind == TNumbering::None) {
        // A paragraph without numbering ends the list; equal numbering after it starts a new one.
        list_ = nullptr;
    } else if (list_ && listKey_ == list) {
        list_->add(cursor_.block());
    } else {
        QTextListFormat format;
        format.setStyle(QTextListFormat::Style(ListStyleOf(list.kind)));
        format.setIndent(list.level + 1);
        if (list.start != 1) format.setProperty(richtext::kListStartProperty, list.start);
        list_ = cursor_.createList(format);
        listKey_ = list;
    }
    blockPending_ = true;
    blockHasContent_ = false;
    anyParagraph_ = true;
}

void TRtfDocBuilder::Finish(const QTextBlockFormat& block, const TListKey& list) {
    // After "a\par b\par" the last block is finished and nothing is added; after "a\par b" the "b"
    // still needs its paragraph end.
    if (blockHasContent_ || !anyParagraph_) EndParagraph(block, list);
    FlushRun();
    cursor_.endEditBlock();
    document_.setUndoRedoEnabled(undo_);
}

void TRtfDocBuilder::FlushRun() {
    if (run_.isEmpty()) return;
    cursor_.insertText(run_, runFormat_);
    run_.clear();
}

void TRtfDocBuilder::OpenPendingBlock() {
    if (!blockPending_) return;
    FlushRun();
    // Empty formats keep the new block from inheriting the previous paragraph's settings and list.
    cursor_.insertBlock(QTextBlockFormat(), QTextCharFormat());
    blockPending_ = false;
}

}  // namespace kx::rtf
