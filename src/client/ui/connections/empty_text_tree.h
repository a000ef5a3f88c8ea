#pragma once
// A tree widget that shows a centred text while it has no rows, so that an
// empty list is told apart from one still loading or failed to draw.
#include <QTreeWidget>

namespace kx {

class TEmptyTextTree : public QTreeWidget {
    Q_OBJECT

public:
    // Starts with the language's "empty" text.
    explicit TEmptyTextTree(QWidget* parent = nullptr);
    QString EmptyText;
    // Takes the text of the current language again.
    void LanguageChanged();

protected:
    void paintEvent(QPaintEvent* event) override;
};

}  // namespace kx
