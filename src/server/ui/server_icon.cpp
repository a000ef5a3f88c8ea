#include "server/ui/server_icon.h"

#include <QPainter>
#include <QPainterPath>
#include <QPixmap>

namespace kx {
namespace {

// One size of the icon, drawn on a 32 x 32 grid and scaled.
QPixmap DrawServer(int size) {
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(size / 32.0, size / 32.0);
    QPainterPath cabinet;
    cabinet.addRoundedRect(QRectF(6, 2, 20, 28), 3, 3);
    p.fillPath(cabinet, QColor(0x2f, 0x4f, 0x7f));
    p.setPen(QPen(QColor(0x1a, 0x2c, 0x47), 1.2));
    p.drawPath(cabinet);
    // Three drive bays.
    for (int bay = 0; bay < 3; ++bay) {
        const QRectF slot(9, 6 + bay * 6, 14, 3.5);
        p.fillRect(slot, QColor(0xc8, 0xd4, 0xe6));
    }
    // The light: the server is running.
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(0x3c, 0xd0, 0x4a));
    p.drawEllipse(QPointF(16, 25), 2.6, 2.6);
    return pixmap;
}

}  // namespace

QIcon ServerIcon() {
    QIcon icon;
    for (int size : {16, 22, 24, 32, 48, 64}) icon.addPixmap(DrawServer(size));
    return icon;
}

}  // namespace kx
