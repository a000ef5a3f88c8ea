/*
 * Paints bevels, captions and pictures, and places radio buttons and scrolled children by hand.
 * The paint handlers read public fields directly, and assigning such a field repaints nothing, so
 * code that changes one on a visible widget has to call update() itself. The radio group takes its
 * selection from its direct QRadioButton children and rearranges them when items, columns or size
 * change. The scroll box sizes its inner widget from the children that are not aligned.
 */
#include "common/ui/components/component_factory_widgets.h"

#include <QEvent>
#include <QPainter>
#include <QRadioButton>
#include <QResizeEvent>
#include <QScrollBar>

#include "common/ui/components/component_factory_state.h"

namespace kx {

namespace {

// Shrinks rect by width on each side as it draws, so the caller goes on inside the bevel: width 2
// turns 100x50 into 96x46. bvSpace takes the same room without drawing, while bvNone takes none.
void DrawCut(QPainter& painter, QRect& rect, TBevelCut cut, int width, const QPalette& palette) {
    if (cut == bvNone) return;
    for (int i = 0; i < width; ++i) {
        if (cut != bvSpace) {
            const QColor light = palette.color(QPalette::Light), dark = palette.color(QPalette::Dark);
            const QColor& topLeft = cut == bvRaised ? light : dark;
            const QColor& bottomRight = cut == bvRaised ? dark : light;
            painter.setPen(topLeft);
            painter.drawLine(rect.topLeft(), rect.topRight());
            painter.drawLine(rect.topLeft(), rect.bottomLeft());
            painter.setPen(bottomRight);
            painter.drawLine(rect.bottomLeft(), rect.bottomRight());
            painter.drawLine(rect.topRight(), rect.bottomRight());
        }
        rect.adjust(1, 1, -1, -1);
    }
}

}  // namespace

// ---- panel ----

TVclPanel::TVclPanel() { setAttribute(Qt::WA_NoSystemBackground, false); }

int TVclPanel::EdgeWidth() const {
    // Has to add up to what paintEvent takes off each side, since aligned children start at this
    // distance. With BorderWidth 2, BevelWidth 1 and both bevels set the edge is 4.
    return BorderWidth + (BevelOuter != bvNone ? BevelWidth : 0) + (BevelInner != bvNone ? BevelWidth : 0);
}

bool TVclPanel::event(QEvent* e) {
    // The caption is painted from the window title, so a new title needs a repaint to show.
    if (e->type() == QEvent::WindowTitleChange) update();
    return QFrame::event(e);
}

void TVclPanel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    QRect rect = this->rect();
    DrawCut(painter, rect, BevelOuter, BevelWidth, palette());
    rect.adjust(BorderWidth, BorderWidth, -BorderWidth, -BorderWidth);
    DrawCut(painter, rect, BevelInner, BevelWidth, palette());
    if (windowTitle().isEmpty()) return;
    painter.setPen(palette().color(QPalette::WindowText));
    painter.drawText(rect, static_cast<int>(CaptionAlignment | Qt::AlignVCenter) | Qt::TextSingleLine, windowTitle());
}

// ---- bevel ----

TVclBevel::TVclBevel() = default;

void TVclBevel::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    const QColor light = palette().color(QPalette::Light), dark = palette().color(QPalette::Dark);
    const QColor& first = Raised ? light : dark;
    const QColor& second = Raised ? dark : light;
    const QRect r = rect().adjusted(0, 0, -1, -1);
    // Draws two touching lines, the second moved by offset. The bottom and right shapes start one
    // pixel further in, so that their second line lands on the edge of r and not beyond it.
    auto line = [&](QPoint a, QPoint b, QPoint offset) {
        painter.setPen(first);
        painter.drawLine(a, b);
        painter.setPen(second);
        painter.drawLine(a + offset, b + offset);
    };
    switch (Shape) {
        case bsBox: {
            QRect box = r;
            DrawCut(painter, box, Raised ? bvRaised : bvLowered, 1, palette());
            break;
        }
        case bsFrame: {
            QRect outer = r, inner = r.adjusted(1, 1, 0, 0);
            painter.setPen(first);
            painter.drawRect(outer.adjusted(0, 0, -1, -1));
            painter.setPen(second);
            painter.drawRect(inner.adjusted(0, 0, -1, -1));
            break;
        }
        case bsTopLine: line(r.topLeft(), r.topRight(), {0, 1}); break;
        case bsBottomLine: line(r.bottomLeft() - QPoint(0, 1), r.bottomRight() - QPoint(0, 1), {0, 1}); break;
        case bsLeftLine: line(r.topLeft(), r.bottomLeft(), {1, 0}); break;
        case bsRightLine: line(r.topRight() - QPoint(1, 0), r.bottomRight() - QPoint(1, 0), {1, 0}); break;
        case bsSpacer: break;
    }
}

// ---- image ----

TVclImage::TVclImage() = default;

void TVclImage::SetPicture(const QPixmap& picture) {
    picture_ = picture;
    update();
}

void TVclImage::paintEvent(QPaintEvent*) {
    if (picture_.isNull()) return;
    QPainter painter(this);
    QSize size = picture_.size();
    if (Stretch) {
        // Proportional fits the picture inside the widget: 200x100 in a 100x100 widget becomes
        // 100x50. Without it the picture fills the widget and may be distorted.
        size = Proportional ? size.scaled(this->size(), Qt::KeepAspectRatio) : this->size();
    } else if (Proportional && (size.width() > width() || size.height() > height())) {
        size = size.scaled(this->size(), Qt::KeepAspectRatio);
    }
    QPoint origin(0, 0);
    // The offset is negative for a picture larger than the widget, which crops both sides evenly:
    // 200 wide in 100 starts at -50.
    if (Center) origin = QPoint((width() - size.width()) / 2, (height() - size.height()) / 2);
    painter.drawPixmap(QRect(origin, size), picture_);
}

// ---- radio group ----

TVclRadioGroup::TVclRadioGroup() = default;

void TVclRadioGroup::SetItems(const QStringList& items) {
    // The index has to be read before the buttons are deleted. If the new list is too short for
    // it, no button ends up checked.
    const int index = ItemIndex();
    // Deleted at once, not with deleteLater, because SetItemIndex and Arrange search the children
    // again and would still count the old buttons.
    for (QRadioButton* b : findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly)) delete b;
    items_ = items;
    for (const QString& item : items) (new QRadioButton(item, this))->show();
    SetItemIndex(index);
    Arrange();
}

void TVclRadioGroup::SetColumns(int columns) {
    // At least one column, because Arrange divides by this value.
    columns_ = qBound(1, columns, 16);
    Arrange();
}

int TVclRadioGroup::ItemIndex() const {
    const auto buttons = findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
    for (int i = 0; i < buttons.size(); ++i)
        if (buttons[i]->isChecked()) return i;
    return -1;
}

void TVclRadioGroup::SetItemIndex(int index) {
    const auto buttons = findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
    for (int i = 0; i < buttons.size(); ++i) {
        // An auto-exclusive button that is checked refuses to be unchecked, so exclusivity is off
        // during the change. This lets -1, or any index out of range, clear the whole group.
        buttons[i]->setAutoExclusive(false);
        buttons[i]->setChecked(i == index);
        buttons[i]->setAutoExclusive(true);
    }
}

void TVclRadioGroup::resizeEvent(QResizeEvent* e) {
    QGroupBox::resizeEvent(e);
    Arrange();
}

void TVclRadioGroup::Arrange() {
    // As the class library does: items fill the columns top-down, evenly
    // spread over the height below the caption.
    const auto buttons = findChildren<QRadioButton*>(QString(), Qt::FindDirectChildrenOnly);
    if (buttons.isEmpty()) return;
    // Rounded up: 5 items in 2 columns give 3 rows, so the first column holds 3 and the second 2.
    // Item 4 then goes to column 1, row 1. The return above keeps rows from being zero.
    const int rows = (static_cast<int>(buttons.size()) + columns_ - 1) / columns_;
    const int top = fontMetrics().height();
    const int columnWidth = (width() - 10) / columns_;
    const int rowHeight = qMax(1, (height() - top - 4) / rows);
    for (int i = 0; i < buttons.size(); ++i) {
        const int column = i / rows, row = i % rows;
        buttons[i]->setGeometry(8 + column * columnWidth, top + row * rowHeight, columnWidth,
                                qMin(rowHeight, buttons[i]->sizeHint().height()));
    }
}

// ---- scroll box ----

TVclScrollBox::TVclScrollBox() {
    setWidget(new QWidget);
    // UpdateRange sets the inner widget's size itself, so the scroll area must not resize it.
    setWidgetResizable(false);
    setFrameShape(QFrame::StyledPanel);
}

void TVclScrollBox::UpdateRange() {
    QSize extent(0, 0);
    for (QObject* child : Inner()->children()) {
        auto* w = qobject_cast<QWidget*>(child);
        if (!w || w->isHidden()) continue;
        const TComponentState* state = TComponentState::Of(w);
        // Aligned children take their size from the inner widget, so counting them would keep it
        // from shrinking again.
        if (state && state->Align != alNone) continue;
        // right() and bottom() name the last pixel inside, hence the + 1: a child at x 10, 50
        // wide, with margin 5 needs 65.
        extent = extent.expandedTo(QSize(w->geometry().right() + 1 + HorzMargin, w->geometry().bottom() + 1 + VertMargin));
    }
    const QSize area = viewport()->size();
    Inner()->resize(extent.expandedTo(area));
}

void TVclScrollBox::resizeEvent(QResizeEvent* e) {
    QScrollArea::resizeEvent(e);
    UpdateRange();
}

}  // namespace kx
