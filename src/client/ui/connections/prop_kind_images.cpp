#include "client/ui/connections/prop_kind_images.h"

#include <QFont>
#include <QIcon>
#include <QPainter>
#include <QPixmap>

#include <algorithm>

namespace kx {

namespace {

// The mark of each kind: string, integer, real, date, time, date and time,
// logic, image, audio, multimedia, document, link label, file link,
// barcode, e-contact, 3D document, long text.
constexpr const char* kMarks[kPropKindImageCount] = {"ab", "12", "1,5", "D", "T", "DT", "?", "Im", "Au",
                                                     "AV", "Dc", "Ln", "FL", "|||", "@",  "3D", "Tx"};

QPixmap KindPixmap(int kind, QSize size) {
    QPixmap pixmap(size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const QRectF rect = QRectF(QPointF(0, 0), QSizeF(size)).adjusted(0.5, 0.5, -0.5, -0.5);
    const QColor colour = QColor::fromHsv((kind * 360) / kPropKindImageCount, 160, 190);
    painter.setPen(colour.darker(160));
    painter.setBrush(colour);
    painter.drawRoundedRect(rect, size.width() / 6.0, size.height() / 6.0);
    QFont font = painter.font();
    font.setPixelSize(std::max(6, size.height() * (kMarks[kind][2] ? 5 : 7) / 12));
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(rect, Qt::AlignCenter, QString::fromLatin1(kMarks[kind]));
    return pixmap;
}

}  // namespace

void FillPropKindImages(TImageList& list) {
    for (int kind = 0; kind < kPropKindImageCount; ++kind) list.Add(QIcon(KindPixmap(kind, list.Size())));
}

const TImageList& PropKindImages16() {
    static const TImageList list = [] {
        TImageList images(16);
        FillPropKindImages(images);
        return images;
    }();
    return list;
}

}  // namespace kx
