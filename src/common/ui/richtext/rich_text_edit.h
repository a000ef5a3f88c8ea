#pragma once
// The rich text editor of stored forms (TRichEdit30) and document frames: a
// QTextEdit whose clipboard and drops carry RTF ("text/rtf") through our
// reader and writer, beside Qt's own HTML and plain text.
#include <QTextEdit>

#include <string>
#include <string_view>

#include "common/ui/richtext/rtf_read_result.h"
#include "common/ui/richtext/rtf_writer.h"

namespace kx {

inline constexpr const char* kRtfMimeType = "text/rtf";

class TRichTextEdit : public QTextEdit {
    Q_OBJECT
public:
    explicit TRichTextEdit(QWidget* parent = nullptr);
    // The font that text without one is written in.
    void SetRtfDefaults(const TRtfDefaults& defaults) { defaults_ = defaults; }
    const TRtfDefaults& RtfDefaults() const { return defaults_; }

protected:
    QMimeData* createMimeDataFromSelection() const override;
    bool canInsertFromMimeData(const QMimeData* source) const override;
    void insertFromMimeData(const QMimeData* source) override;

private:
    TRtfDefaults defaults_;
};

// A stored value into any rich editor: RTF, or plain text when it is not.
TRtfReadResult LoadRichTextInto(QTextEdit& edit, std::string_view bytes);
// What a rich editor posts: its document as RTF (the editor's defaults when
// it is ours).
std::string RichTextBytes(const QTextEdit& edit);

}  // namespace kx
