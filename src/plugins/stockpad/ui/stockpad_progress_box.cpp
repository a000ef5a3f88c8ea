/*
 * Keeps the block's centre in position_ and its signed speed in step_. Advance, called from
 * outside for each tick, changes them and requests a repaint, and paintEvent draws from position_
 * without changing anything.
 */
#include "plugins/stockpad/ui/stockpad_progress_box.h"

#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>

#include <algorithm>
#include <cstdlib>

namespace kx::stockpad {
namespace {

const QColor kLight(255, 211, 168);
const QColor kDark(255, 169, 83);
const QColor kFrame(128, 128, 128);
constexpr int kHalfBlock = 20;
constexpr int kRadius = 5;

}  // namespace

TStockpadProgressBox::TStockpadProgressBox(QWidget* parent) : QWidget(parent) { setFixedHeight(20); }

void TStockpadProgressBox::Restart() {
    step_ = std::abs(step_);
    position_ = 0;
    update();
}

void TStockpadProgressBox::Advance() {
    // The clamp makes the centre land exactly on an edge, which the test below relies on: at width
    // 105, 100 + 10 gives 105, the step becomes -10 and the next tick gives 95.
    position_ = std::clamp(position_ + step_, 0, width());
    if (position_ == 0 || position_ == width()) step_ = -step_;
    update();
}

void TStockpadProgressBox::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRect box = rect();
    painter.fillRect(box, Qt::white);
    const QRect inner = box.adjusted(1, 1, -1, -1);
    // QRect corners are inclusive, so a whole block is 41 pixels wide; near an edge the part
    // outside the frame is cut off.
    const QRect block = QRect(QPoint(position_ - kHalfBlock, inner.top()), QPoint(position_ + kHalfBlock, inner.bottom()))
                            .intersected(inner);
    if (!block.isEmpty()) {
        QPainterPath rounded;
        rounded.addRoundedRect(block, kRadius, kRadius);
        painter.setClipPath(rounded);
        const int middle = block.top() + block.height() / 2;
        QLinearGradient upper(0, block.top(), 0, middle);
        upper.setColorAt(0, kLight);
        upper.setColorAt(1, kDark);
        painter.fillRect(QRect(block.left(), block.top(), block.width(), middle - block.top()), upper);
        QLinearGradient lower(0, middle, 0, block.bottom());
        lower.setColorAt(0, kDark);
        lower.setColorAt(1, kLight);
        // bottom() is the last row inside the block, hence the + 1 to paint that row too.
        painter.fillRect(QRect(block.left(), middle, block.width(), block.bottom() - middle + 1), lower);
        painter.setClipping(false);
    }
    painter.setPen(kFrame);
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5), kRadius, kRadius);
}

}  // namespace kx::stockpad
