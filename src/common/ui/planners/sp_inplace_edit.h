#pragma once
// The editor of an item's text inside a planner: no frame, wrapped lines.
// Enter ends editing and saves (Shift+Enter breaks the line), Escape ends
// it and discards, losing the focus saves.
#include <QPlainTextEdit>

namespace kx {

class TSPInplaceEdit : public QPlainTextEdit {
    Q_OBJECT

public:
    explicit TSPInplaceEdit(QWidget* parent);

signals:
    void Finished(bool save);

protected:
    void keyPressEvent(QKeyEvent* event) override;
    void focusOutEvent(QFocusEvent* event) override;
};

}  // namespace kx
