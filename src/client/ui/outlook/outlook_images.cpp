/*
 * Draws the wizard's letter tiles and fills its two image lists. The position in a list is the
 * meaning of an image, so the order of the Add calls has to follow the item kinds and action
 * codes, and the lists have to be empty at the start.
 */
#include "client/ui/outlook/outlook_images.h"

#include <QPainter>

#include "client/core/outlook/outlook_compare.h"

namespace kx {

namespace {

// A small tile with a letter: the kind and action marks.
QIcon OutlookLetterTile(QColor colour, QChar letter) {
    QPixmap pixmap(16, 16);
    pixmap.fill(Qt::transparent);
    QPainter p(&pixmap);
    p.setRenderHint(QPainter::Antialiasing);
    p.setBrush(colour);
    p.setPen(colour.darker(150));
    // The half-pixel offset puts the one-pixel outline on whole pixels: around 0.5 it covers 0 to
    // 1, around 15.5 it covers 15 to 16.
    p.drawRoundedRect(QRectF(0.5, 0.5, 15, 15), 3, 3);
    p.setPen(Qt::white);
    QFont font = p.font();
    font.setPixelSize(11);
    font.setBold(true);
    p.setFont(font);
    p.drawText(pixmap.rect(), Qt::AlignCenter, QString(letter));
    return QIcon(pixmap);
}

}  // namespace

int CopyImageListIcon(const TImageList& source, TImageList& target, int index) {
    return target.Add(source.Image(index));
}

void FillOutlookImages(TImageList& ilOutlook, const TImageList& actions) {
    // Kontakty, Úkoly, Schůzky, Přijatá and Odeslaná pošta.
    static const char16_t letters[] = {u'K', u'U', u'S', u'P', u'O'};
    // The empty icon takes index 0, which moves the five letters to 1 to 5 and the marks to 6 to
    // 8.
    ilOutlook.Add(QIcon());
    for (char16_t letter : letters) ilOutlook.Add(OutlookLetterTile(QColor(0x60, 0x7d, 0x8b), QChar(letter)));
    for (int action : kOutlookMarkActionImages) CopyImageListIcon(actions, ilOutlook, action);
}

void FillSyncActionImages(TImageList& list) {
    const QColor outlook(0x2e, 0x7d, 0x32), database(0x15, 0x65, 0xc0);
    // Codes that get no tile below keep a null icon, which is still added so that later codes stay
    // at their index.
    QIcon images[saConflict + 1];
    images[saInsOutlook] = OutlookLetterTile(outlook, u'+');
    images[saInsDB] = OutlookLetterTile(database, u'+');
    images[saUpdOutlook] = OutlookLetterTile(outlook, u'>');
    images[saUpdDB] = OutlookLetterTile(database, u'<');
    images[saDelOutlook] = OutlookLetterTile(QColor(0xc6, 0x28, 0x28), u'x');
    images[saConflict] = OutlookLetterTile(QColor(0xef, 0x6c, 0x00), u'!');
    for (const QIcon& image : images) list.Add(image);
}

}  // namespace kx
