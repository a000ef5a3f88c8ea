/*
 * Passes the buffer's text and selection requests straight to a QScintilla editor it does not own,
 * which must outlive the adapter.
 */
#include "client/ui/designer/buffer/ufd_scintilla_editor.h"

#include <Qsci/qsciscintilla.h>

namespace kx {

std::string TScintillaCodeEditor::GetText() const { return editor_->text().toStdString(); }

void TScintillaCodeEditor::SetText(const std::string& text) { editor_->setText(QString::fromStdString(text)); }

int TScintillaCodeEditor::SelStart() const {
    return int(editor_->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONSTART));
}

int TScintillaCodeEditor::SelEnd() const {
    return int(editor_->SendScintilla(QsciScintillaBase::SCI_GETSELECTIONEND));
}

void TScintillaCodeEditor::SetSelection(int start, int end) {
    const long length = editor_->SendScintilla(QsciScintillaBase::SCI_GETLENGTH);
    // Keeps both ends inside the text: with a length of 10, SetSelection(-3, 50) selects 0 to 10.
    // SCI_SETSEL gives negative positions a meaning of their own.
    const auto clamp = [length](int at) { return at < 0 ? 0L : at > length ? length : long(at); };
    editor_->SendScintilla(QsciScintillaBase::SCI_SETSEL, clamp(start), clamp(end));
}

}  // namespace kx
