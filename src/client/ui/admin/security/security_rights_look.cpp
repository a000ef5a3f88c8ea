#include "client/ui/admin/security/security_rights_look.h"

#include <QMouseEvent>
#include <QPainter>

#include "client/ui/admin/security/security_rights_cells.h"
#include "common/ui/controls/colour_drawing.h"
#include "common/ui/controls/pager_styler.h"

namespace kx {
namespace {

constexpr int kRightsHeaderMargin = 4;

const char kRightsLetters[] = {'R', 'W', 'I', 'M'};

QPoint RightsHeaderPos(const QEvent* event) {
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove: return static_cast<const QHoverEvent*>(event)->position().toPoint();
    default: return static_cast<const QMouseEvent*>(event)->position().toPoint();
    }
}

}  // namespace

TRightsFrameDelegate::TRightsFrameDelegate(QObject* parent, int firstColumn)
    : TStyledRowsDelegate(parent), firstColumn_(firstColumn) {
    SetHotRows(true);
    SetFocusFrame(true);
    SetDropTargetFrame(false);
}

void TRightsFrameDelegate::PaintCell(QPainter* painter, const QStyleOptionViewItem& option,
                                     const QModelIndex& index) const {
    if (index.column() < firstColumn_) return TStyledRowsDelegate::PaintCell(painter, option, index);
    PaintCellBackground(painter, option);
    PaintRightsIcons(painter, option.rect, index.data(kRightsValuesRole).toList(),
                     option.state & QStyle::State_MouseOver);
}

TRightsHeaderView::TRightsHeaderView(QWidget* parent, int firstColumn)
    : QHeaderView(Qt::Horizontal, parent), firstColumn_(firstColumn) {
    // As the tree's own header: the last column fills the width.
    setStretchLastSection(true);
    viewport()->setMouseTracking(true);
    viewport()->setAttribute(Qt::WA_Hover);
}

void TRightsHeaderView::SetKind(TSecurityTableType kind) {
    kind_ = kind;
    viewport()->update();
}

QSize TRightsHeaderView::sectionSizeFromContents(int logicalIndex) const {
    QSize size = QHeaderView::sectionSizeFromContents(logicalIndex);
    // The caption and the letters' line below it.
    size.setHeight(std::max(size.height(), 2 * fontMetrics().height() + 2 * kRightsHeaderMargin));
    return size;
}

void TRightsHeaderView::paintSection(QPainter* painter, const QRect& rect, int logicalIndex) const {
    const TPagerStyler& styler = OfficePagerStyler();
    const TStylerGradient& look = logicalIndex == pressed_ ? styler.GlowButtonPressed
                                  : logicalIndex == hot_   ? styler.GlowButtonHot
                                                           : styler.GlowButton;
    painter->save();
    FillStylerGradient(painter, rect, look);
    painter->setRenderHint(QPainter::Antialiasing, false);
    if (logicalIndex != 0) {
        painter->setPen(ToQColor(styler.BorderSelected));
        painter->setBrush(Qt::NoBrush);
        painter->drawRect(rect.adjusted(0, 0, -1, -1));
    }
    painter->setPen(palette().color(QPalette::ButtonText));
    const int line = fontMetrics().height();
    const QRect text = rect.adjusted(kRightsHeaderMargin, kRightsHeaderMargin, -kRightsHeaderMargin, 0);
    const QString caption = model() ? model()->headerData(logicalIndex, orientation()).toString() : QString();
    painter->drawText(QRect(text.left(), text.top(), text.width(), line), Qt::AlignLeft | Qt::AlignVCenter,
                      fontMetrics().elidedText(caption, Qt::ElideRight, text.width()));
    if (logicalIndex >= firstColumn_)
        for (int i = 0; i < SecurityRightsCount(kind_); ++i)
            painter->drawText(QRect(text.left() + kRightsLetterOffsets[i], text.top() + line, line, line),
                              Qt::AlignLeft | Qt::AlignVCenter, QString(QChar(kRightsLetters[i])));
    painter->restore();
}

bool TRightsHeaderView::viewportEvent(QEvent* event) {
    const int hot = hot_, pressed = pressed_;
    switch (event->type()) {
    case QEvent::HoverEnter:
    case QEvent::HoverMove:
    case QEvent::MouseMove: hot_ = logicalIndexAt(RightsHeaderPos(event)); break;
    case QEvent::HoverLeave:
    case QEvent::Leave: hot_ = -1; break;
    case QEvent::MouseButtonPress: pressed_ = logicalIndexAt(RightsHeaderPos(event)); break;
    case QEvent::MouseButtonRelease: pressed_ = -1; break;
    default: break;
    }
    if (hot != hot_ || pressed != pressed_) viewport()->update();
    return QHeaderView::viewportEvent(event);
}

}  // namespace kx
