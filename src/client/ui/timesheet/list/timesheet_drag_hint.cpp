/*
 * Shows and moves a single label, kept with a flag in one static state that all callers share. A
 * show makes the label if there is none, fits it to the wrapped text and places it over the given
 * screen point. A hide sets the flag even if nothing was visible, and the next show only clears it
 * and returns.
 */
#include "client/ui/timesheet/list/timesheet_drag_hint.h"

#include <QFontMetrics>
#include <QLabel>
#include <QPointer>

#include "common/ui/controls/colour_drawing.h"

namespace kx {

namespace {

constexpr int kDragHintMaxWidth = 320;
constexpr TColor kDragHintColor = 0x91C5FF;

struct TTimeSheetDragHintState {
    // The label has no parent. Should it be deleted elsewhere, the pointer turns null and the next
    // show makes a new one.
    QPointer<QLabel> Window;
    bool SkipNext = false;
};

TTimeSheetDragHintState& TheDragHint() {
    static TTimeSheetDragHintState hint;
    return hint;
}

}  // namespace

QWidget* TimeSheetDragHintWindow() { return TheDragHint().Window.data(); }

void ShowTimeSheetDragHint(const QPoint& screenPoint, const std::string& text) {
    TTimeSheetDragHintState& hint = TheDragHint();
    if (hint.SkipNext) {
        hint.SkipNext = false;
        return;
    }
    if (!hint.Window) {
        hint.Window = new QLabel(nullptr, Qt::ToolTip | Qt::FramelessWindowHint);
        hint.Window->setObjectName("TimeSheetDragHint");
        hint.Window->setWordWrap(true);
        hint.Window->setMargin(2);
        hint.Window->setAutoFillBackground(true);
        QPalette palette = hint.Window->palette();
        palette.setColor(QPalette::Window, ToQColor(kDragHintColor));
        hint.Window->setPalette(palette);
    }
    const QString shown = QString::fromStdString(text);
    hint.Window->setText(shown);
    const QRect bounds = hint.Window->fontMetrics().boundingRect(QRect(0, 0, kDragHintMaxWidth, 10000), Qt::TextWordWrap, shown);
    const QSize size(bounds.width() + 8, bounds.height() + 6);
    // A text measuring 100 by 28 gives a window of 108 by 34. For a mouse at y 500 its top is 500
    // - 8 - 34 = 458, which leaves 8 pixels between the hint and the mouse.
    hint.Window->setGeometry(QRect(QPoint(screenPoint.x(), screenPoint.y() - 8 - size.height()), size));
    hint.Window->show();
}

void HideTimeSheetDragHint() {
    TTimeSheetDragHintState& hint = TheDragHint();
    if (hint.Window) hint.Window->hide();
    hint.SkipNext = true;
}

}  // namespace kx
