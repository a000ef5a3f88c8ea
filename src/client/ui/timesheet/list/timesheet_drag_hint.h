#pragma once
// The drag hint of the time sheet windows: one small window for all of them
// that shows a text just above the mouse while something is dragged. A hide
// skips the next show, so that the mouse-up ending a drag does not bring it
// back at once.
#include <QPoint>
#include <string>

class QWidget;

namespace kx {

void ShowTimeSheetDragHint(const QPoint& screenPoint, const std::string& text);
void HideTimeSheetDragHint();
// The hint window; null before the first show.
QWidget* TimeSheetDragHintWindow();

}  // namespace kx
