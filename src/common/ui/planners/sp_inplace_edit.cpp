/*
 * Sets up a text box that starts hidden, and turns the ways an edit can end into one signal,
 * Finished. It neither stores the text nor hides itself; that is left to whoever listens.
 */
#include "common/ui/planners/sp_inplace_edit.h"

#include <QKeyEvent>

namespace kx {

TSPInplaceEdit::TSPInplaceEdit(QWidget* parent) : QPlainTextEdit(parent) {
    setFrameStyle(QFrame::NoFrame);
    setFocusPolicy(Qt::ClickFocus);
    setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    setLineWrapMode(QPlainTextEdit::WidgetWidth);
    setViewportMargins(2, 0, 2, 0);
    document()->setDocumentMargin(0);
    hide();
}

void TSPInplaceEdit::keyPressEvent(QKeyEvent* event) {
    const bool enter = event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter;
    // Returning before the base class sees the key keeps a line break out of the text.
    if (enter && !(event->modifiers() & Qt::ShiftModifier)) {
        emit Finished(true);
        return;
    }
    if (event->key() == Qt::Key_Escape) {
        emit Finished(false);
        return;
    }
    QPlainTextEdit::keyPressEvent(event);
}

void TSPInplaceEdit::focusOutEvent(QFocusEvent* event) {
    QPlainTextEdit::focusOutEvent(event);
    // Losing the focus while already hidden emits nothing, so hiding the editor to end an edit
    // brings no second Finished.
    if (isVisible()) emit Finished(true);
}

}  // namespace kx
