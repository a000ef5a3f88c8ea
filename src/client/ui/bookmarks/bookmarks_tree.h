#pragma once
// The bookmarks window's list: a string tree that paints a text while it
// has no rows, finds a row by the leading letters typed into it and keeps
// its sort column and direction, which the desktop stores through
// "vstList.Header".
#include <functional>

#include "client/ui/connections/search_text_tree.h"

namespace kx {

class TRecordsMimeData;

class TBookmarksTree : public TSearchTextVTree {
    Q_OBJECT
public:
    explicit TBookmarksTree(QWidget* parent = nullptr);

    int SortColumn = 0;
    bool SortDescending = false;
    // The sort column or direction was set from outside (the desktop).
    std::function<void()> OnSortChanged;
    // Drags of the client's records: what a drag from the list carries,
    // whether a drag over it is taken, and the drop.
    std::function<TRecordsMimeData*()> MakeDrag;
    std::function<bool(const TRecordsMimeData&)> Accepts;
    std::function<void(const TRecordsMimeData&)> Dropped;

protected:
    void startDrag(Qt::DropActions actions) override;
    void dragEnterEvent(QDragEnterEvent* e) override;
    void dragMoveEvent(QDragMoveEvent* e) override;
    void dropEvent(QDropEvent* e) override;

private:
    const TRecordsMimeData* Taken(const QMimeData* data) const;
};

// "vstList.Header": the column widths, the sort column and the sort
// direction (0 ascending, 1 descending) as desktop paths.
class TBookmarksHeaderPath : public QObject {
    Q_OBJECT
    Q_PROPERTY(QObject* Columns READ Columns)
    Q_PROPERTY(int SortColumn READ SortColumn WRITE SetSortColumn)
    Q_PROPERTY(int SortDirection READ SortDirection WRITE SetSortDirection)
public:
    explicit TBookmarksHeaderPath(TBookmarksTree* tree);
    QObject* Columns() const;
    int SortColumn() const { return tree_->SortColumn; }
    void SetSortColumn(int column);
    int SortDirection() const { return tree_->SortDescending ? 1 : 0; }
    void SetSortDirection(int direction);

private:
    void Changed();
    TBookmarksTree* tree_;
};

}  // namespace kx
