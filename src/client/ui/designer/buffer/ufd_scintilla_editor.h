#pragma once
// The designer's code editor as the code generation buffer sees it: the
// text and the selection of a QScintilla editor (positions in bytes).
#include "client/core/forms/code_gen_entries.h"

class QsciScintilla;

namespace kx {

class TScintillaCodeEditor : public ICodeEditor {
public:
    explicit TScintillaCodeEditor(QsciScintilla* editor) : editor_(editor) {}
    std::string GetText() const override;
    void SetText(const std::string& text) override;
    int SelStart() const override;
    int SelEnd() const override;
    void SetSelection(int start, int end) override;

private:
    QsciScintilla* editor_;
};

}  // namespace kx
