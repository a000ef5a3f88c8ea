#pragma once
// The grids of the home page editor: cells of 144 x 96 pixels, each showing
// one button (icon, caption in bold, description), with drag and drop of
// cells between the grids. What a cell holds and what a drop does is the
// editor's.
#include <QTableWidget>
#include <functional>

namespace kx {

class THEButton;

inline constexpr int kHPCellWidth = 144;
inline constexpr int kHPCellHeight = 96;

struct THPGridSize {
    int Columns = 1, Rows = 1;
};
// Columns that fit the width (at least 1), no more than the items when
// limitToCount (the category grid); rows enough for the items (at least 1).
THPGridSize HPGridGeometry(int width, int count, bool limitToCount);

class THPGrid : public QTableWidget {
    Q_OBJECT
public:
    explicit THPGrid(QWidget* parent = nullptr);

    // The button of a cell (null: nothing drawn) and whether a cell holds an item.
    std::function<THEButton*(int column, int row)> ButtonAt;
    std::function<bool(int column, int row)> HasItemAt;
    std::function<bool(THPGrid* source)> CanDrop;
    std::function<void(THPGrid* source, int column, int row)> Drop;
    // After a change of size: the editor lays the grid out again.
    std::function<void()> Resized;

    // Lays the grid out for count items over its current width.
    void Arrange(int count, bool limitToCount);
    int Index(int column, int row) const { return row * columnCount() + column; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    int pressColumn_ = -1, pressRow_ = -1;
};

// Draws a button into a cell rectangle.
void PaintHomeButton(QPainter& painter, const QRect& cell, THEButton& button);

}  // namespace kx
