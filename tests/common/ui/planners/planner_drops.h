#pragma once
// Dragging a planner's items over another planner and dropping them there,
// as the drag and drop of the platform delivers it.
#include <QApplication>
#include <QDropEvent>
#include <QMimeData>

#include "common/ui/planners/sp_base_planner.h"

namespace kx::test {

inline void DragOver(TSPBasePlanner* target, QMimeData* mime, const QPoint& p) {
    QDragEnterEvent enter(p, Qt::MoveAction, mime, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    QDragMoveEvent move(p, Qt::MoveAction, mime, Qt::LeftButton, {});
    QApplication::sendEvent(target, &move);
}

// Frees mime.
inline void DropAt(TSPBasePlanner* target, QMimeData* mime, const QPoint& p) {
    DragOver(target, mime, p);
    QDropEvent drop(p, Qt::MoveAction, mime, Qt::LeftButton, {});
    QApplication::sendEvent(target, &drop);
    delete mime;
}

}  // namespace kx::test
