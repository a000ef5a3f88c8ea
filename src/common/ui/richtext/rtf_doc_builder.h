#pragma once
// Puts what the RTF reader finds into the document: runs of equal format
// joined, a paragraph's format set when its end is read, consecutive
// paragraphs of the same numbering in one list, inline items.
#include <QString>
#include <QTextBlockFormat>
#include <QTextCharFormat>
#include <QTextCursor>

#include "common/ui/richtext/rich_text_format.h"

class QImage;
class QTextDocument;
class QTextImageFormat;
class QTextList;

namespace kx::rtf {

struct TListKey {
    TNumbering kind = TNumbering::None;
    int start = 1;
    int level = 0;
    bool operator==(const TListKey&) const = default;
};

class TRtfDocBuilder {
public:
    explicit TRtfDocBuilder(QTextDocument& document);
    void AddText(const QString& text, const QTextCharFormat& format);
    // An inline picture or kept item; image is what it shows.
    void AddItem(const QImage& image, QTextImageFormat format);
    void EndParagraph(const QTextBlockFormat& block, const TListKey& list);
    // The last paragraph, when it has content or the document has none;
    // called once, at the end.
    void Finish(const QTextBlockFormat& block, const TListKey& list);

private:
    void FlushRun();
    void OpenPendingBlock();

    QTextDocument& document_;
    QTextCursor cursor_;
    QString run_;
    QTextCharFormat runFormat_;
    bool blockPending_ = false;
    bool blockHasContent_ = false;
    bool anyParagraph_ = false;
    QTextList* list_ = nullptr;
    TListKey listKey_;
    bool undo_ = true;
};

}  // namespace kx::rtf
