/*
 * Computes and paints a moving progress bar. The timer's Tick advances Position and asks for a
 * repaint; paintEvent derives the segments afresh from the current size, so resizing needs no
 * stored layout. The arithmetic stands in free functions that need no widget.
 */
#include "plugins/mailvault/ui/mailvault_working_bar.h"

#include <QLinearGradient>
#include <QPainter>

namespace mailvault {
namespace {
// Rounds up; a divisor of 0, as for a bar of no height, gives 0 instead of a division by zero.
int CeilDiv(int a, int b) { return b <= 0 ? 0 : (a + b - 1) / b; }
}  // namespace

// For 200 by 20: segment width 13, step 14, 14 segments (196 / 14) and 16 positions (200 / 13
// rounded up).
TBarGeometry BarGeometry(int width, int height) {
    TBarGeometry g;
    g.SegmentWidth = height * 2 / 3;
    g.Step = g.SegmentWidth + 1;
    g.Segments = CeilDiv(width - 4, g.Step);
    g.Positions = CeilDiv(width, g.SegmentWidth);
    return g;
}

int NextBarPosition(int position, int width, int height) {
    return position + 1 < BarGeometry(width, height).Positions ? position + 1 : 0;
}

// The second modulo is needed because position may exceed n: with n 14, position 15 and i 0, the
// first gives -1, the second 13, which is unlit.
bool SegmentLit(int i, int n, int position) { return n > 0 && ((((i - position + n) % n) + n) % n) / 5 == 0; }

QString BarCounterText(int done, int total) {
    return total > 0 ? QStringLiteral("%1 / %2").arg(done).arg(total) : QString();
}

TWorkingBar::TWorkingBar(QWidget* parent) : QWidget(parent) {
    setObjectName("pbProcess");
    Timer.setInterval(100);
    connect(&Timer, &QTimer::timeout, this, &TWorkingBar::Tick);
}

void TWorkingBar::Tick() {
    Position = NextBarPosition(Position, width(), height());
    update();
}

void TWorkingBar::paintEvent(QPaintEvent*) {
    QPainter p(this);
    const int w = width(), h = height();
    p.fillRect(rect(), palette().color(QPalette::Window));
    p.setPen(palette().color(QPalette::Light));
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 1, 1);
    p.setPen(palette().color(QPalette::Shadow));
    p.drawRoundedRect(QRectF(0.5, 0.5, w - 1, h - 1), 3, 3);
    const TBarGeometry g = BarGeometry(w, h);
    const QColor dark(0x29, 0xD3, 0x31), light(0xAD, 0xEF, 0xAD);
    // Cuts a last segment that would run over the right border.
    p.setClipRect(QRect(0, 0, w - 2, h));
    for (int i = 0; i < g.Segments; ++i) {
        if (!SegmentLit(i, g.Segments, Position)) continue;
        const int x = 2 + i * g.Step, segH = h - 4, half = segH / 2;
        QLinearGradient upper(0, 2, 0, 2 + half);
        upper.setColorAt(0, dark);
        upper.setColorAt(1, light);
        p.fillRect(QRect(x, 2, g.SegmentWidth, half), upper);
        QLinearGradient lower(0, 2 + half, 0, 2 + segH);
        lower.setColorAt(0, light);
        lower.setColorAt(1, dark);
        // Takes the odd pixel: a height of 21 gives 17, split into 8 and 9.
        p.fillRect(QRect(x, 2 + half, g.SegmentWidth, segH - half), lower);
    }
    p.setClipping(false);
    const QString counter = BarCounterText(Done, Total);
    if (!counter.isEmpty()) {
        p.setPen(palette().color(QPalette::WindowText));
        p.drawText(rect().adjusted(0, 0, -3, -1), Qt::AlignRight | Qt::AlignBottom, counter);
    }
}

}  // namespace mailvault
