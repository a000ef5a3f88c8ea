// The base painting of the five areas around the cells.
#include <QPainter>
#include <QPaintEvent>

#include "common/ui/controls/colour_drawing.h"
#include "common/ui/controls/gdi_drawing.h"
#include "common/ui/planners/sp_base_planner.h"
#include "common/ui/planners/sp_drawing.h"

namespace kx {
namespace {


void EtchedLine(QPainter& p, int x1, int y1, int x2, int y2) {
    p.setPen(ToQColor(kSPBtnShadow));
    p.drawLine(x1, y1, x2, y2);
    p.setPen(Qt::white);
    if (x1 == x2)
        p.drawLine(x1 + 1, y1, x2 + 1, y2);
    else
        p.drawLine(x1, y1 + 1, x2, y2 + 1);
}

}  // namespace

void TSPBasePlanner::paintEvent(QPaintEvent* event) {
    QPainter p(this);
    const QRect clip = event->rect();
    const QRect areas[] = {HeaderRect, AllDayRect, CornerRect, RulerRect, FooterRect, CellsRect};
    void (TSPBasePlanner::*painters[])(QPainter&, const QRect&) = {
        &TSPBasePlanner::PaintHeader, &TSPBasePlanner::PaintAllDayArea, &TSPBasePlanner::PaintCorner,
        &TSPBasePlanner::PaintRuler,  &TSPBasePlanner::PaintFooter,     &TSPBasePlanner::PaintCells};
    for (size_t i = 0; i < std::size(areas); ++i) {
        if (areas[i].isEmpty() || !areas[i].intersects(clip)) continue;
        p.save();
        p.setClipRect(areas[i]);
        p.setFont(font());
        (this->*painters[i])(p, areas[i]);
        p.restore();
    }
}

void TSPBasePlanner::PaintBackground(QPainter& p, const QRect& r) { p.fillRect(r, palette().color(QPalette::Button)); }

void TSPBasePlanner::PaintHeader(QPainter& p, const QRect& r) {
    PaintBackground(p, r);
    EtchedLine(p, r.left(), r.bottom() - 1, r.right(), r.bottom() - 1);
    const bool twoLines = GroupBy() != grNone && Resources().Count() > 0 && HeaderLines() >= 2;
    const int top = twoLines ? r.bottom() - (TextHeight() + 6) : r.top();
    if (twoLines) EtchedLine(p, r.left(), top - 1, r.right(), top - 1);
    for (int i = 0; i < ColumnCount(); ++i) {
        const TSPPlannerColumn& c = Columns(i);
        // The etched line of the previous column left its pen behind.
        p.setPen(palette().color(QPalette::ButtonText));
        const QRect cell(QPoint(c.Left, top), QPoint(c.Right, r.bottom()));
        const std::string& text =
            (c.Right - c.Left < static_cast<int>(c.Header.size() + 2) * CharWidth() && !c.ShortHeader.empty())
                ? c.ShortHeader
                : c.Header;
        QRect textRect = cell.adjusted(2, 3, -2, -3);
        QRect imageRect = cell.adjusted(2, 1, -2, -2);
        SPDrawLeadingImage(p, imageRect, ImageAt(c.ImageIndex), isRightToLeft(), 1);
        if (imageRect != cell.adjusted(2, 1, -2, -2)) {
            if (isRightToLeft())
                textRect.setRight(imageRect.right());
            else
                textRect.setLeft(imageRect.left());
        }
        p.drawText(textRect, Qt::AlignCenter | Qt::TextSingleLine, QString::fromStdString(text));
        if (i + 1 < ColumnCount()) EtchedLine(p, c.Right - 1, top + 2, c.Right - 1, r.bottom() - 3);
    }
}

void TSPBasePlanner::PaintAllDayArea(QPainter& p, const QRect& r) {
    FillGradientRect(&p, r, clBtnFace, kGradientHorizontal, kSPBtnShadow);
    if (selectedItems_.empty() && Selection().FirstRow == -1)
        for (int i = 0; i < ColumnCount(); ++i)
            if (IsCellSelected(i, -1)) p.fillRect(QRect(QPoint(Columns(i).Left, r.top()), QPoint(Columns(i).Right - 1, r.bottom())), Qt::white);
    p.setPen(ToQColor(kSPGray));
    for (int i = 0; i + 1 < ColumnCount(); ++i) p.drawLine(Columns(i).Right - 1, r.top(), Columns(i).Right - 1, r.bottom());
}

void TSPBasePlanner::PaintCorner(QPainter& p, const QRect& r) {
    PaintBackground(p, r);
    EtchedLine(p, r.right() - 1, r.top(), r.right() - 1, r.bottom());
    EtchedLine(p, r.left(), r.bottom() - 1, r.right(), r.bottom() - 1);
}

void TSPBasePlanner::PaintRuler(QPainter& p, const QRect& r) {
    PaintBackground(p, r);
    EtchedLine(p, r.right() - 1, r.top(), r.right() - 1, r.bottom());
}

void TSPBasePlanner::PaintCells(QPainter& p, const QRect& r) {
    PaintBackground(p, r);
    for (int i = 0; i < ColumnCount(); ++i) {
        const TSPPlannerColumn& c = Columns(i);
        const QRect cell(QPoint(c.Left, r.top()), QPoint(c.Right - 1, r.bottom()));
        if (c.BackColor != clNone) p.fillRect(cell, ToQColor(c.BackColor));
        EtchedLine(p, c.Right - 2, r.top(), c.Right - 2, r.bottom());
    }
}

void TSPBasePlanner::PaintFooter(QPainter& p, const QRect& r) {
    PaintBackground(p, r);
    EtchedLine(p, r.left(), r.top(), r.right(), r.top());
}

}  // namespace kx
