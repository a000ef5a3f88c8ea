/*
 * Lays out, paints and operates a row of tabs with slanted edges that hang from the top line.
 * Changes to captions, selection or first tab only set fields and ask for a repaint; Render then
 * does the layout, fills positions_ and visibleTabs_, sets up the scroller and draws into an image
 * that paintEvent copies out. Mouse hits are tested against the positions of that last layout. The
 * scroller reports a step through its OnClick, which sets the first tab, and Render hands the
 * first tab back to the scroller.
 */
#include "common/ui/controls/tab_set_ex.h"

#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

#include "common/ui/controls/colour_drawing.h"
#include "common/ui/controls/system_colours.h"

namespace kx {
namespace {

// The room between two neighbouring tabs, shared by the right slant of one and the left slant of
// the next.
constexpr int kEdgeWidth = 9;

void Line(QPainter& p, QPoint a, QPoint b) {
    // The class library's lines leave out their end point.
    if (a == b) return;
    const QPoint d = b - a;
    // Steps back one pixel on each axis that moves: (0,0) to (4,0) paints x 0 to 3, and (4,1) to
    // (9,h+1) ends at (8,h).
    const QPoint end = b - QPoint(d.x() == 0 ? 0 : (d.x() > 0 ? 1 : -1), d.y() == 0 ? 0 : (d.y() > 0 ? 1 : -1));
    p.drawLine(a, end);
}

// A joint left out by one segment is painted as the start of the next, so just the end of the last
// segment stays open.
void Polyline(QPainter& p, std::initializer_list<QPoint> points) {
    const QPoint* prev = nullptr;
    for (const QPoint& pt : points) {
        if (prev) Line(p, *prev, pt);
        prev = &pt;
    }
}

void Polygon(QPainter& p, std::initializer_list<QPoint> points, const QColor& fill) {
    // Pen and brush share the colour so that the outline pixels are filled too. The pen stays
    // changed afterwards, which is why callers set their own before drawing lines.
    p.setPen(fill);
    p.setBrush(fill);
    p.drawPolygon(QPolygon(QList<QPoint>(points)));
    p.setBrush(Qt::NoBrush);
}

}  // namespace

// ---- scroller ------------------------------------------------------------

TScroller::TScroller(QWidget* parent) : QWidget(parent) { setFixedSize(pWidth - 1, pHeight); }

void TScroller::resizeEvent(QResizeEvent* e) { QWidget::resizeEvent(e); }

void TScroller::SetMin(int value) {
    // Strictly below the maximum, so on an empty range such as 0 to 0 SetMin(0) changes nothing.
    if (value < max_) min_ = value;
    update();
}

void TScroller::SetMax(int value) {
    // A value equal to the minimum is taken only if the range is already empty; a range once
    // opened cannot be closed again here.
    if (value > min_ || (value == min_ && max_ == min_)) max_ = value;
    update();
}

void TScroller::SetPosition(int value) {
    // The inner max keeps the upper bound from falling below the lower one, which std::clamp
    // requires. A step past the end, 3 + 1 with a maximum of 3, comes back as 3 and so does not
    // reach OnClick.
    value = std::clamp(value, min_, std::max(min_, max_));
    if (value == position_) return;
    position_ = value;
    update();
    if (OnClick) OnClick(this);
}

void TScroller::DrawArrow(QPainter& p, bool left) {
    // Two boxes 12 wide at 0 and 11 share column 11, which adds up to the widget's 23 pixels. A
    // sunk box swaps its light and dark sides and shifts the arrow by one pixel.
    const int x0 = left ? 0 : 11;
    const bool enabled = Enabled(left);
    const bool sunk = pressed_ && down_ && currentLeft_ == left;
    const QRect box(x0, 0, 12, 13);
    p.fillRect(box, ToQColor(clBtnFace));
    p.setPen(ToQColor(sunk ? clBtnShadow : clBtnHighlight));
    p.drawLine(box.topLeft(), box.topRight());
    p.drawLine(box.topLeft(), box.bottomLeft());
    p.setPen(ToQColor(sunk ? clBtnHighlight : clBtnShadow));
    p.drawLine(box.bottomLeft(), box.bottomRight());
    p.drawLine(box.topRight(), box.bottomRight());
    const QColor ink = enabled ? palette().color(QPalette::ButtonText) : ToQColor(clBtnShadow);
    const QPoint c = box.center() + (sunk ? QPoint(1, 1) : QPoint());
    QPolygon arrow;
    if (left) {
        arrow << QPoint(c.x() - 2, c.y()) << QPoint(c.x() + 1, c.y() - 3) << QPoint(c.x() + 1, c.y() + 3);
    } else {
        arrow << QPoint(c.x() + 2, c.y()) << QPoint(c.x() - 1, c.y() - 3) << QPoint(c.x() - 1, c.y() + 3);
    }
    p.setPen(ink);
    p.setBrush(ink);
    p.drawPolygon(arrow);
}

void TScroller::paintEvent(QPaintEvent*) {
    QPainter p(this);
    DrawArrow(p, true);
    DrawArrow(p, false);
}

void TScroller::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return;
    const bool left = e->position().x() < 12;
    if (!Enabled(left)) return;
    currentLeft_ = left;
    pressed_ = down_ = true;
    // With the mouse grabbed, moves and the release still arrive here once the pointer has left
    // the small widget.
    grabMouse();
    update();
}

// Qt reports the second of two quick presses as a double click; taking it as a press lets fast
// clicking step each time.
void TScroller::mouseDoubleClickEvent(QMouseEvent* e) { mousePressEvent(e); }

void TScroller::mouseMoveEvent(QMouseEvent* e) {
    if (!pressed_) return;
    const QRect half(currentLeft_ ? 0 : 12, 0, 12, 13);
    const bool inside = half.contains(e->position().toPoint());
    if (inside != down_) {
        // The arrow pops up while the pointer is off its half and sinks again on return; a release
        // while it is up makes no step.
        down_ = inside;
        update();
    }
}

void TScroller::mouseReleaseEvent(QMouseEvent* e) {
    if (!pressed_ || e->button() != Qt::LeftButton) return;
    releaseMouse();
    pressed_ = false;
    const bool wasDown = down_;
    down_ = false;
    update();
    // Comes last, after the press state is cleared, because SetPosition may run the OnClick
    // handler.
    if (wasDown) SetPosition(position_ + (currentLeft_ ? -Change : Change));
}

// ---- tab list --------------------------------------------------------------

TTabList::TTabList(TTabSetEx* tabSet) : TStrings(tabSet), tabSet_(tabSet) {}

void TTabList::SetLines(const QStringList& lines) {
    lines_ = lines;
    tabSet_->TabsChanged();
}

int TTabList::Add(const QString& s) {
    lines_.append(s);
    tabSet_->TabsChanged();
    return lines_.size() - 1;
}

void TTabList::Insert(int index, const QString& s) {
    // The index must lie between 0 and the list's size; the size itself appends.
    lines_.insert(index, s);
    tabSet_->TabInserted(index);
}

void TTabList::Delete(int index) {
    if (index < 0 || index >= lines_.size()) return;
    lines_.removeAt(index);
    tabSet_->TabDeleted(index);
}

void TTabList::Put(int index, const QString& s) {
    if (index < 0 || index >= lines_.size()) return;
    lines_[index] = s;
    tabSet_->TabsChanged();
}

void TTabList::Clear() {
    lines_.clear();
    tabSet_->TabsCleared();
}

void TTabList::AddStrings(const QStringList& lines) {
    tabSet_->setUpdatesEnabled(false);  // one repaint for the lot
    lines_.append(lines);
    tabSet_->setUpdatesEnabled(true);
    tabSet_->TabsChanged();
}

// ---- tab set ---------------------------------------------------------------

TTabSetEx::TTabSetEx(QWidget* parent) : QWidget(parent), tabs_(new TTabList(this)), scroller_(new TScroller(this)) {
    resize(185, 21);
    setAttribute(Qt::WA_OpaquePaintEvent);
    setFocusPolicy(Qt::StrongFocus);
    scroller_->move(0, 3);
    scroller_->hide();
    scroller_->OnClick = [this](QObject*) { SetFirstIndex(scroller_->Position()); };
    UpdateTabHeight();
}

void TTabSetEx::UpdateTabHeight() {
    // Owner-drawn tabs take the height given; standard ones follow the font, so a "T" box 9 pixels
    // high gives 13.
    actualTabHeight_ = Style == tsOwnerDraw ? TabHeight : QFontMetrics(font()).boundingRect("T").height() + 4;
}

void TTabSetEx::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange || e->type() == QEvent::PaletteChange) {
        UpdateTabHeight();
        update();
    }
}

void TTabSetEx::Click() {
    if (OnClick) OnClick(this);
}

void TTabSetEx::TabsChanged() { update(); }

void TTabSetEx::TabInserted(int index) {
    // Keeps the same tab selected when one is put at or before it: with 2 selected, an insertion
    // at 1 makes it 3. With no selection, -1, nothing moves.
    if (index <= tabIndex_) ++tabIndex_;
    update();
}

void TTabSetEx::TabDeleted(int index) {
    // The caption is already gone from the list, so this is the new count; with the last tab
    // deleted the selection ends at -1.
    const int count = tabs_->Count();
    if (tabIndex_ >= count) tabIndex_ = count - 1;
    if (firstIndex_ >= count) firstIndex_ = std::max(0, count - 1);
    update();
    if (index == tabIndex_ || (tabIndex_ == count - 1 && index == count)) Click();
}

void TTabSetEx::TabsCleared() {
    // Resets directly, without asking OnChange or reporting OnClick.
    tabIndex_ = -1;
    firstIndex_ = 0;
    update();
}

void TTabSetEx::SetTabs(const QStringList& strings) {
    tabs_->SetLines(strings);
    if (tabIndex_ >= strings.size()) {
        // Cleared first, so that if OnChange refuses tab 0 the set is left without a selection
        // instead of with an index past the end.
        tabIndex_ = -1;
        if (!strings.isEmpty()) SetTabIndex(0);
    }
}

void TTabSetEx::SetTabIndex(int value) {
    if (value == tabIndex_) return;
    // -1 is valid and means no selection. The checks come before any change: a bad index throws,
    // and a refusal by OnChange leaves selection and row as they were.
    if (value < -1 || value >= tabs_->Count()) throw ETabSetError("Tab index out of bounds");
    bool allow = true;
    if (OnChange) OnChange(this, value, allow);
    if (!allow) return;
    tabIndex_ = value;
    FixTabPos();
    Click();
    update();
}

void TTabSetEx::SetFirstIndex(int value) {
    // An index out of range is ignored here, not thrown as in SetTabIndex. The scroller is not
    // touched; the next Render passes it the new value.
    if (value < 0 || value >= tabs_->Count()) return;
    firstIndex_ = value;
    update();
}

void TTabSetEx::DrawTab(QPainter& canvas, QRect r, int index, bool selected) {
    if (OnDrawTab) OnDrawTab(this, canvas, r, index, selected);
}

void TTabSetEx::MeasureTab(int index, int& width) {
    if (OnMeasureTab) OnMeasureTab(this, index, width);
}

int TTabSetEx::TabWidth(const QFontMetrics& fm, int index) {
    int w = fm.horizontalAdvance(tabs_->At(index)) + 4;
    // The handler gets the caption's width plus 4 as a starting value and may change it in place.
    if (Style == tsOwnerDraw) MeasureTab(index, w);
    return w;
}

int TTabSetEx::CalcTabPositions(int start, int stop, const QFontMetrics& fm, int first) {
    positions_.clear();
    for (int i = first; start < stop && i < tabs_->Count(); ++i) {
        const int w = TabWidth(fm, i);
        // A tab is kept only with its right slant. From 14 to 180 with tabs 40 wide, they start at
        // 14, 63 and 112; the next would need 161 + 49 = 210. That sum also ends the loop, so no
        // later tab slips in and positions_[i] always belongs to tab first + i.
        if (start + w + kEdgeWidth <= stop) positions_.emplace_back(start, w);
        start += w + kEdgeWidth;
    }
    return static_cast<int>(positions_.size());
}

void TTabSetEx::FixTabPos() {
    const int count = tabs_->Count();
    if (count == 0) return;
    const QFontMetrics fm(font());
    // Depends on visibleTabs_ from the latest layout, and only moves the row if the selected tab
    // lies outside it.
    if (tabIndex_ > firstIndex_ + visibleTabs_ - 1) {
        int start = width() - EndMargin;
        if (AutoScroll && visibleTabs_ < count - 1) start -= scroller_->width() + 4;
        const int stop = StartMargin + kEdgeWidth;
        int index = tabIndex_;
        // Walks back from the selected tab to find how many fit before it. At width 185 with five
        // 40-pixel tabs, three visible and tab 4 selected, start goes 153, 104, 55, 6; 6 is below
        // 14, so index 2 is raised and the row begins at tab 3.
        while (start >= stop && index >= 0) {
            start -= TabWidth(fm, index) + kEdgeWidth;
            if (start >= stop) --index;
        }
        if (start < stop || index < 0) ++index;
        firstIndex_ = std::clamp(index, 0, count - 1);
    } else if (tabIndex_ >= 0 && tabIndex_ < firstIndex_) {
        firstIndex_ = tabIndex_;
    }
}

void TTabSetEx::DrawEdgePart(QPainter& p, int part, int x) {
    const int h = actualTabHeight_ - 1;
    const QColor shadow = ToQColor(clBtnShadow), highlight = ToQColor(clBtnHighlight);
    p.save();
    p.translate(x, 0);
    // Parts 0 and 1 are the left slants of a selected and an unselected tab, 2 and 3 the right
    // slants. The fill goes first, as its own outline would cover the shadow lines.
    switch (part) {
    case 0:
        Polygon(p, {{3, 0}, {8, h}, {9, h}, {9, 0}, {3, 0}}, ToQColor(SelectedColor));
        p.setPen(shadow);
        Line(p, {0, 0}, {4, 0});
        p.setPen(highlight);
        Line(p, {4, 1}, {9, h + 1});
        p.setPen(shadow);
        Polyline(p, {{0, 0}, {3, 0}, {8, h}, {9, h}});
        break;
    case 1:
        p.setPen(shadow);
        Line(p, {0, 0}, {10, 0});
        Polygon(p, {{3, 1}, {8, h}, {9, h}, {9, 1}, {3, 1}}, ToQColor(UnselectedColor));
        p.setPen(shadow);
        Polyline(p, {{0, 0}, {10, 0}, {3, 0}, {8, h}, {9, h}});
        break;
    case 2:
        Polygon(p, {{6, 1}, {2, h}, {0, h}, {0, 0}, {10, 0}}, ToQColor(SelectedColor));
        p.setPen(shadow);
        Polyline(p, {{9, 1}, {7, 1}, {2, h}, {-1, h}});
        break;
    case 3:
        p.setPen(shadow);
        Line(p, {-1, 0}, {10, 0});
        Polygon(p, {{6, 1}, {1, h}, {0, h}, {0, 1}, {6, 1}}, ToQColor(UnselectedColor));
        p.setPen(shadow);
        Line(p, {-1, 0}, {10, 0});
        Polyline(p, {{0, 0}, {10, 0}, {7, 0}, {2, h}, {-1, h}});
        break;
    }
    p.restore();
}

void TTabSetEx::DrawEdge(QPainter& p, int type, int x) {
    // Each edge type is one part or two laid over each other.
    static const int parts[8][2] = {{-1, -1}, {0, -1}, {1, -1}, {2, -1}, {3, -1}, {3, 0}, {1, 2}, {1, 3}};
    if (type < 1 || type > 7) return;
    p.save();
    // Some part lines run from -1 to 10; the clip keeps them off the neighbouring tabs.
    p.setClipRect(QRect(x, 0, kEdgeWidth, actualTabHeight_));
    // The later part lies on top, so the selected tab's slant comes second: type 5 draws 3, then
    // 0, and type 6 draws 1, then 2.
    for (int part : parts[type])
        if (part >= 0) DrawEdgePart(p, part, x);
    p.restore();
}

QImage TTabSetEx::Render() {
    // Style and TabHeight are plain fields, so a change to them takes effect here, at the next
    // painting.
    UpdateTabHeight();
    const int h = std::max(height(), actualTabHeight_ + 5);
    QImage image(width(), h, QImage::Format_RGB32);
    QPainter p(&image);
    p.setFont(font());
    const QFontMetrics fm(font());
    scroller_->move(width() - scroller_->width() - 2, 3);
    int stop = width() - EndMargin;
    visibleTabs_ = CalcTabPositions(StartMargin + kEdgeWidth, stop, fm, firstIndex_);
    const int count = tabs_->Count();
    // Also true when the row is shifted and the rest fits, so the arrows stay available for going
    // back. The layout is then repeated with less room, to leave space for them.
    if (AutoScroll && visibleTabs_ < count) {
        stop -= scroller_->width() - 4;
        visibleTabs_ = CalcTabPositions(StartMargin + kEdgeWidth, stop, fm, firstIndex_);
        scroller_->SetMin(0);
        // With five tabs and three visible the maximum is 2, where tabs 2 to 4 show.
        scroller_->SetMax(count - visibleTabs_);
        scroller_->blockSignals(true);
        // The handler is taken away during the call; otherwise a new position would run
        // SetFirstIndex and request another repaint from within this one.
        auto onClick = std::move(scroller_->OnClick);
        scroller_->SetPosition(firstIndex_);
        scroller_->OnClick = std::move(onClick);
        scroller_->blockSignals(false);
        scroller_->show();
    } else {
        scroller_->hide();
    }
    // Set by a resize. The fix waits until here because it needs the visible count for the new
    // width, and the tabs are laid out again since it may move the first one.
    if (doFix_) {
        FixTabPos();
        visibleTabs_ = CalcTabPositions(StartMargin + kEdgeWidth, stop, fm, firstIndex_);
        doFix_ = false;
    }
    // The background: a brush of 8 x 8 pixels, dithered with white.
    QImage brush(8, 8, QImage::Format_RGB32);
    brush.fill(ToQColor(BackgroundColor));
    if (DitherBackground)
        for (int y = 0; y < 8; ++y)
            for (int x = 0; x < 8; ++x)
                if ((x % 2) == (y % 2)) brush.setPixelColor(x, y, Qt::white);
    p.fillRect(image.rect(), QBrush(brush));
    p.setPen(ToQColor(clBtnShadow));
    Line(p, {0, 0}, {width() + 1, 0});
    for (int i = 0; i < visibleTabs_; ++i) {
        const auto [start, w] = positions_[static_cast<size_t>(i)];
        const int index = i + firstIndex_;
        const bool selected = index == tabIndex_;
        // The edge to the left of a tab depends on both neighbours: 7 between two unselected tabs,
        // 6 just after the selected one, 5 just before it, 1 or 2 at the start of the row.
        int edge = 7;
        if (i == 0) {
            edge = selected ? 1 : 2;
        } else if (index - 1 == tabIndex_) {
            edge = 6;
        } else if (selected) {
            edge = 5;
        }
        DrawEdge(p, edge, start - kEdgeWidth);
        const QRect r(start, 0, w, actualTabHeight_);
        p.fillRect(r, ToQColor(selected ? SelectedColor : UnselectedColor));
        if (Style == tsOwnerDraw) {
            DrawTab(p, r, index, selected);
        } else {
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(r.adjusted(2, 2, 0, 2), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine | Qt::TextShowMnemonic,
                       tabs_->At(index));
        }
        // Only the last visible tab draws its own right edge; the others get theirs with the next
        // tab's left edge.
        if (i == visibleTabs_ - 1) DrawEdge(p, selected ? 3 : 4, start + w);
        p.setPen(ToQColor(clBtnShadow));
        Line(p, {start, actualTabHeight_ - 1}, {start + w, actualTabHeight_ - 1});
        // The selected tab gets no top line, and its fill has covered the one drawn across the
        // width, so it opens to the area above.
        if (!selected) Line(p, {start, 0}, {start + w + 1, 0});
    }
    return image;
}

void TTabSetEx::paintEvent(QPaintEvent*) {
    const QImage image = Render();
    QPainter p(this);
    p.drawImage(0, 0, image);
}

void TTabSetEx::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    const int count = tabs_->Count();
    if (count > 1) {
        const QFontMetrics fm(font());
        const auto kept = positions_;
        const int fit = CalcTabPositions(StartMargin + kEdgeWidth, width() - EndMargin, fm, 0);
        // CalcTabPositions overwrites positions_; this call only measures, so the positions on
        // screen are put back for mouse hits before the next painting.
        positions_ = kept;
        if (tabIndex_ == count || fit > visibleTabs_ || fit == count) SetFirstIndex(count - fit);
        doFix_ = true;
    }
    update();
}

void TTabSetEx::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    const QPoint pt = e->position().toPoint();
    if (pt.y() > actualTabHeight_) return;
    // Part of the slant counts as the tab. Twice 4 is less than the 9 pixels between tabs, so the
    // ranges never overlap: with tabs at 14 and 63, both 40 wide, the lower half gives the first
    // 10 to 57 and the second 59 onward.
    const int tolerance = pt.y() < actualTabHeight_ / 2 ? 3 : 4;
    for (int i = 0; i < visibleTabs_; ++i) {
        const auto [start, w] = positions_[static_cast<size_t>(i)];
        if (pt.x() >= start - tolerance && pt.x() < start + w + tolerance) {
            SetTabIndex(i + firstIndex_);
            return;
        }
    }
}

void TTabSetEx::keyPressEvent(QKeyEvent* e) {
    // A tab's accelerator (Alt + its marked letter) selects it.
    if ((e->modifiers() & Qt::AltModifier) && !e->text().isEmpty()) {
        const QChar c = e->text().at(0).toUpper();
        for (int i = 0; i < tabs_->Count(); ++i) {
            const QString caption = tabs_->At(i);
            const int amp = caption.indexOf('&');
            // Only the first "&" counts, and one at the very end marks no letter. The first
            // matching tab wins, and the key is used up even if OnChange refuses the switch.
            if (amp >= 0 && amp + 1 < caption.size() && caption.at(amp + 1).toUpper() == c) {
                if (i != tabIndex_) SetTabIndex(i);
                update();
                return;
            }
        }
    }
    QWidget::keyPressEvent(e);
}

}  // namespace kx
