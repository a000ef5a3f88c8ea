// The tab control's geometry: measuring, rows, placement, scrolling, the
// strip-to-client mapping, tab shapes, the card and the button group.
#include <QFontInfo>
#include <QFontMetrics>
#include <QPolygon>

#include <algorithm>
#include <cstdlib>

#include "common/ui/tabs/pw_tab_buttons.h"
#include "common/ui/tabs/pw_tab_control.h"
#include "common/ui/tabs/pw_tab_text.h"

namespace kx {
namespace {

using PwStyle = TPwTabStyle;
using PwSide = TPwTabOrientation;

bool IsRoundOrRect(PwStyle s) { return s == PwStyle::tsRoundCorners || s == PwStyle::tsRectangle; }

}  // namespace

bool TPwCustomTabControl::Horizontal() const {
    return tabOrientation_ == PwSide::toTop || tabOrientation_ == PwSide::toBottom;
}

QFont TPwCustomTabControl::TabFont(bool bold) const {
    QFont f = font();
    if (bold) f.setBold(true);
    return f;
}

QSize TPwCustomTabControl::TextSize(const std::string& caption) const {
    return TextSize(caption, QFontMetrics(TabFont(boldCurrentTab_)));
}

QSize TPwCustomTabControl::TextSize(const std::string& caption, const QFontMetrics& fm) const {
    const bool vertical = textOrientation_ == TPwTextOrientation::orVertical;
    int w = 0, h = 0;
    for (const std::string& line : pwtab::CaptionLines(caption)) {
        const QString text = QString::fromStdString(pwtab::MeasuredLineText(line));
        const int lw = fm.horizontalAdvance(text), lh = fm.height();
        if (vertical) {
            w += lh;
            h = std::max(h, lw);
        } else {
            w = std::max(w, lw);
            h += lh;
        }
    }
    return {w, h};
}

QSize TPwCustomTabControl::ReferenceSize() const {
    const QFont f = TabFont(boldCurrentTab_);
    const QFontMetrics fm(f);
    const int w = fm.horizontalAdvance(tabStyle_ == PwStyle::tsRoundCorners ? "WWW" : "W");
    const int h = QFontInfo(f).pixelSize();
    return textOrientation_ == TPwTextOrientation::orVertical ? QSize(h, w) : QSize(w, h);
}

QSize TPwCustomTabControl::ContentSize(const TPwTabData& tab, const QSize& ref, const QFontMetrics& fm) const {
    if (!tab.Visible) return {0, 0};
    const QSize image = images_ && tab.ImageIndex != -1 ? images_->Size() : QSize(0, 0);
    const QSize text = TextSize(tab.Caption, fm);
    QSize size;
    switch (imagePosition_) {
        case TPwImagePosition::ipLeft:
        case TPwImagePosition::ipRight:
            size = {imageMargin_ + image.width() + text.width(), std::max(image.height(), text.height())};
            break;
        case TPwImagePosition::ipTop:
        case TPwImagePosition::ipBottom:
            size = {std::max(image.width(), text.width()), imageMargin_ + image.height() + text.height()};
            break;
        case TPwImagePosition::ipBack: size = image.expandedTo(text); break;
        case TPwImagePosition::ipStretch: size = text; break;
    }
    if (tabWidth_ == 0) size.setWidth(std::max(size.width(), ref.width()));
    if (tabHeight_ == 0) size.setHeight(std::max(size.height(), ref.height()));
    return size;
}

QSize TPwCustomTabControl::TabSizeFromContent(QSize content) const {
    const int a = content.width(), b = content.height(), cc = cutCornerSize_;
    const bool vertical = textOrientation_ == TPwTextOrientation::orVertical;
    switch (tabStyle_) {
        case PwStyle::tsDoubleSlant: {
            const int step = (tabOverlap_ + cc) / 2, along = 2 + 2 * step + cc - tabOverlap_ + 4;
            return Horizontal() ? QSize(a + along, b + 6) : QSize(a + 6, b + along);
        }
        case PwStyle::tsCutCorner:
            if (Horizontal()) return vertical ? QSize(a + 10, b + cc + 7) : QSize(a + 2 * cc + 8, b + 7);
            return vertical ? QSize(a + 7, b + 2 * cc + 8) : QSize(a + cc + 7, b + 10);
        case PwStyle::tsRoundCorners: return vertical ? QSize(a + 6, b + 16) : QSize(a + 16, b + 6);
        default: {
            const bool slant = tabStyle_ != PwStyle::tsRectangle;
            if (Horizontal()) {
                const int s = slant ? (b + 6) / 2 : tabOverlap_;
                return {a + 6 + 2 * s + tabHeight_ / 2, b + 6};
            }
            const int s = slant ? (a + 6) / 2 : tabOverlap_;
            return {a + 6, b + 6 + 2 * s + tabHeight_ / 2};
        }
    }
}

int TPwCustomTabControl::TabStep(int size) const {
    switch (tabStyle_) {
        case PwStyle::tsSingleSlant:
        case PwStyle::tsBackSlant: return size / 2;
        case PwStyle::tsDoubleSlant: return (tabOverlap_ + cutCornerSize_) / 2;
        default: return tabOverlap_;
    }
}

int TPwCustomTabControl::StripDepth() const {
    if (showCard_)
        return (IsRoundOrRect(tabStyle_) ? 3 : 0) + fixedDimension_ + (fixedDimension_ - rowOverlap_) * (rowCount_ - 1);
    const int whole = Horizontal() ? height() - 1 : width() - 1;
    const bool farSide = tabOrientation_ == PwSide::toBottom || tabOrientation_ == PwSide::toRight;
    return whole - (IsRoundOrRect(tabStyle_) && farSide ? 1 : 0);
}

TPwRect TPwCustomTabControl::TabAreaRect() const {
    const int w = width() - 1, h = height() - 1, depth = StripDepth();
    switch (tabOrientation_) {
        case PwSide::toTop:
            return {0, 0, w - (showShadow_ && tabSequence_ == TPwTabSequence::tsStandard ? 2 : 0), depth};
        case PwSide::toBottom: return {0, h - depth, w, h};
        case PwSide::toLeft: return {0, 0, depth, h};
        case PwSide::toRight: return {w - depth, 0, w, h};
    }
    return {};
}

int TPwCustomTabControl::StripLength() const {
    const TPwRect area = TabAreaRect();
    return Horizontal() ? area.Width() : area.Height();
}

int TPwCustomTabControl::FirstVisibleTab() const {
    for (int i = 0; i < TabCount(); ++i)
        if (tabs_[static_cast<size_t>(i)]->Visible) return i;
    return -1;
}

int TPwCustomTabControl::LastVisibleTab() const {
    for (int i = TabCount() - 1; i >= 0; --i)
        if (tabs_[static_cast<size_t>(i)]->Visible) return i;
    return -1;
}

int TPwCustomTabControl::ButtonSize() const { return buttonSize_; }

int TPwCustomTabControl::MeasureButtonSize() const {
    const QFontMetrics fm(TabFont(boldCurrentTab_));
    const bool vertical = textOrientation_ == TPwTextOrientation::orVertical;
    int size = fm.height() + 4 + (vertical ? 2 : 0);
    const bool fixed = Horizontal() ? (!vertical && tabHeight_ > 0) : (vertical && tabWidth_ > 0);
    size = fixed ? std::max(size, fixedDimension_ - 2) : std::min(size, fixedDimension_ - 2);
    return std::min(size, 13);
}

namespace {
// A button of the group measures only while shown and there are tabs.
int ShownButtonSize(bool shown, int count, int size) { return shown && count > 0 ? size : 0; }
}  // namespace

int TPwCustomTabControl::AvailableLength() const {
    int length = StripLength() - 2 * margin_;
    if (multiLine_) return length - (rowCount_ - 1) * rowIndent_;
    const int size = ButtonSize();
    if (showCloseButton_) length -= ShownButtonSize(true, TabCount(), size) + 2;
    if (showMenuButton_) length -= ShownButtonSize(true, TabCount(), size) + 2;
    return length - (2 * size + 2);
}

int TPwCustomTabControl::CountRows(const std::vector<int>& lengths) {
    if (!multiLine_ || lengths.empty()) return 1;
    const int step = TabStep(fixedDimension_);
    for (int rows = 1; rows <= static_cast<int>(lengths.size()); ++rows) {
        const int limit = StripLength() - 2 * margin_ - (rows - 1) * rowIndent_;
        int row = 0, pos = margin_;
        bool empty = true, fits = true;
        for (int v : lengths) {
            if (!(pos + v < limit) && !empty) {
                if (++row >= rows) {
                    fits = false;
                    break;
                }
                pos = margin_;
                empty = true;
            }
            // A tab too long for an empty row stays alone in it.
            pos = pos + v < limit ? pos + v - step + 1 : limit;
            empty = false;
        }
        if (fits) return row + 1;
    }
    return static_cast<int>(lengths.size());
}

void TPwCustomTabControl::RecalcLayout() {
    layoutDirty_ = false;
    const QSize ref = ReferenceSize();
    const QFontMetrics fm(TabFont(boldCurrentTab_));
    // Each tab is measured once per layout.
    std::vector<QSize> contents;
    contents.reserve(tabs_.size());
    for (const auto& tab : tabs_) contents.push_back(ContentSize(*tab, ref, fm));
    QSize largestContent(0, 0), largestTab(0, 0);
    bool anyVisible = false;
    for (size_t i = 0; i < tabs_.size(); ++i) {
        if (!tabs_[i]->Visible) continue;
        anyVisible = true;
        const QSize content = contents[i];
        largestContent = largestContent.expandedTo(content);
        largestTab = largestTab.expandedTo(TabSizeFromContent(content.expandedTo(ref)));
    }
    if (tabWidth_ > 0) largestTab.setWidth(tabWidth_);
    if (tabHeight_ > 0) largestTab.setHeight(tabHeight_);
    fixedDimension_ = anyVisible ? (Horizontal() ? largestTab.height() : largestTab.width()) : 0;
    buttonSize_ = MeasureButtonSize();
    rowCount_ = 1;
    PlaceTabs(largestContent, contents);
    JustifyRows();
    regionCache_.Clear();
    scrollNeeded_ = false;
    if (!multiLine_ && anyVisible) {
        const int size = ButtonSize();
        const int limit = StripLength() - 2 * margin_ - (showCloseButton_ ? size + 2 : 0) -
                          (showMenuButton_ ? size + 2 : 0);
        const int edge = tabSequence_ == TPwTabSequence::tsStandard
                             ? tabs_[static_cast<size_t>(LastVisibleTab())]->Rect.Right
                             : tabs_[static_cast<size_t>(FirstVisibleTab())]->Rect.Right;
        scrollNeeded_ = edge > limit;
    }
    ChooseFirstShownTab();
    FixCurrentTab();
    AlignChildren();
}

void TPwCustomTabControl::PlaceTabs(QSize largestContent, const std::vector<QSize>& contents) {
    // The length of each visible tab along the strip.
    std::vector<int> lengths(tabs_.size(), 0);
    std::vector<int> visibleLengths;
    auto measure = [&](int available) {
        visibleLengths.clear();
        for (size_t i = 0; i < tabs_.size(); ++i) {
            if (!tabs_[i]->Visible) continue;
            QSize content = contents[i];
            if (Horizontal())
                content.setHeight(std::max(content.height(), largestContent.height()));
            else
                content.setWidth(std::max(content.width(), largestContent.width()));
            QSize size = TabSizeFromContent(content);
            int w = size.width();
            if (tabWidth_ >= 1) {
                w = tabWidth_;
            } else {
                if (tabWidthMax_ > 0) w = std::min(w, tabWidthMax_);
                if (tabWidthMin_ > 0) w = std::max(w, tabWidthMin_);
            }
            size.setWidth(w);
            if (tabHeight_ > 0) size.setHeight(tabHeight_);
            const int cut = available - (tabStyle_ == PwStyle::tsRoundCorners ? 4 : 0);
            lengths[i] = std::max(0, std::min(Horizontal() ? size.width() : size.height(), cut));
            visibleLengths.push_back(lengths[i]);
        }
    };
    measure(AvailableLength());
    rowCount_ = CountRows(visibleLengths);
    const int available = AvailableLength();
    measure(available);

    const int fd = fixedDimension_, step = TabStep(fd), depth = StripDepth();
    auto rowTop = [&](int row) { return depth - fd - row * (fd - rowOverlap_); };
    const bool standard = tabSequence_ == TPwTabSequence::tsStandard;
    int pos = standard ? margin_ : -margin_, row = 0;
    bool rowEmpty = true;
    for (size_t i = 0; i < tabs_.size(); ++i) {
        TPwTabData& tab = *tabs_[i];
        if (!tab.Visible) {
            tab.Rect = {};
            tab.Row = 0;
            continue;
        }
        const int v = lengths[i];
        const bool full = standard ? pos + v >= available : pos - v <= -available;
        if (multiLine_ && full && !rowEmpty) {
            ++row;
            pos = standard ? margin_ : -margin_;
        }
        const int top = rowTop(row);
        tab.Row = row;
        if (standard) {
            tab.Rect = {pos, top, pos + v, top + fd};
            pos += v - step + 1;
        } else {
            tab.Rect = {pos - v, top, pos, top + fd};
            pos += -v + step - 1;
        }
        rowEmpty = false;
    }
    if (!standard) {
        const int shift = multiLine_ ? width() : std::abs(pos);
        for (auto& tab : tabs_)
            if (tab->Visible) tab->Rect.Left += shift, tab->Rect.Right += shift;
    }
    // The current tab's row touches the card, also after a new layout.
    if (multiLine_ && tabIndex_ >= 0 && tabIndex_ < TabCount() && tabs_[static_cast<size_t>(tabIndex_)]->Visible)
        RotateRows(tabIndex_);
}

void TPwCustomTabControl::JustifyRows() {
    if (!multiLine_ || !alignTabs_ || (Horizontal() ? tabWidth_ != 0 : tabHeight_ != 0)) return;
    const bool standard = tabSequence_ == TPwTabSequence::tsStandard;
    for (int row = 0; row < rowCount_; ++row) {
        std::vector<TPwTabData*> members;
        for (auto& tab : tabs_)
            if (tab->Visible && tab->Row == row) members.push_back(tab.get());
        if (members.empty()) continue;
        int start = members.front()->Rect.Left, end = members.front()->Rect.Right;
        for (TPwTabData* t : members) start = std::min(start, t->Rect.Left), end = std::max(end, t->Rect.Right);
        const int length = end - start + (tabStyle_ == PwStyle::tsRoundCorners ? 4 : 0);
        const int spare = StripLength() - 2 * margin_ - (rowCount_ - 1) * rowIndent_ - length;
        if (spare < 1) continue;
        const int n = static_cast<int>(members.size());
        int shift = 0;
        for (int k = 0; k < n; ++k) {
            const int extra = spare / n + (k < spare % n ? 1 : 0);
            TPwRect& r = members[static_cast<size_t>(k)]->Rect;
            if (standard) {
                r.Left += shift;
                r.Right += shift + extra;
            } else {
                r.Right -= shift;
                r.Left -= shift + extra;
            }
            shift += extra;
        }
    }
}

void TPwCustomTabControl::ChooseFirstShownTab() {
    const int first = FirstVisibleTab();
    if (!scrollNeeded_ || first < 0) {
        firstShownTab_ = first;
        return;
    }
    const int previous = std::clamp(firstShownTab_, 0, TabCount() - 1);
    for (int i = previous; i < TabCount(); ++i) {
        firstShownTab_ = i;
        if (TabFullyShown(i)) return;
    }
    for (int i = previous - 1; i >= 0; --i) {
        firstShownTab_ = i;
        if (TabFullyShown(i)) return;
    }
    firstShownTab_ = first;
}

void TPwCustomTabControl::FixCurrentTab() {
    if (FirstVisibleTab() < 0 || tabIndex_ == -1 || tabIndex_ >= TabCount()) return;
    int found = -1;
    for (int i = tabIndex_; i < TabCount() && found < 0; ++i)
        if (CanSelectTab(i)) found = i;
    for (int i = tabIndex_; i >= 0 && found < 0; --i)
        if (CanSelectTab(i)) found = i;
    if (found >= 0 && found != tabIndex_) SetTabIndexAsked(found, true);
}

void TPwCustomTabControl::RotateRows(int index) {
    const int rowOfNew = tabs_[static_cast<size_t>(index)]->Row;
    if (rowOfNew == 0) return;
    int highest = 0;
    for (auto& tab : tabs_)
        if (tab->Visible) highest = std::max(highest, tab->Row);
    const int fd = fixedDimension_, depth = StripDepth();
    for (auto& tab : tabs_) {
        if (!tab->Visible) continue;
        tab->Row = (tab->Row + highest - rowOfNew + 1) % (highest + 1);
        tab->Rect.Top = depth - fd - tab->Row * (fd - rowOverlap_);
        tab->Rect.Bottom = tab->Rect.Top + fd;
    }
    regionCache_.Clear();
}

int TPwCustomTabControl::ScrollOffset() const {
    if (firstShownTab_ < 0 || firstShownTab_ >= TabCount()) return 0;
    const TPwRect& r = tabs_[static_cast<size_t>(firstShownTab_)]->Rect;
    const int extra = margin_ + (tabStyle_ == PwStyle::tsRoundCorners ? 2 : 0);
    return tabSequence_ == TPwTabSequence::tsStandard ? r.Left - extra : r.Right + extra;
}

bool TPwCustomTabControl::TabFullyShown(int index) const {
    if (index < 0 || index >= TabCount() || !tabs_[static_cast<size_t>(index)]->Visible) return false;
    if (!scrollNeeded_) return true;
    const int size = ButtonSize();
    const int room = StripLength() - 2 * size - 2 * margin_ - (showCloseButton_ ? size + 2 : 0) -
                     (showMenuButton_ ? size + 2 : 0);
    const int offset = ScrollOffset();
    const TPwRect& r = tabs_[static_cast<size_t>(index)]->Rect;
    if (tabSequence_ == TPwTabSequence::tsStandard) return r.Left >= offset && r.Right - offset <= room;
    return offset >= r.Right && offset - r.Left <= room;
}

QPoint TPwCustomTabControl::StripToClient(QPoint p) const {
    const TPwRect a = TabAreaRect();
    const int x = p.x(), y = p.y(), off = ScrollOffset();
    const bool standard = tabSequence_ == TPwTabSequence::tsStandard;
    switch (tabOrientation_) {
        case PwSide::toTop: return {(standard ? a.Left : a.Right) + x - off, a.Top + y};
        case PwSide::toLeft: return {a.Left + y, (standard ? a.Bottom : a.Top) + off - x};
        case PwSide::toBottom: return {(standard ? a.Left : a.Right) + x - off, a.Bottom - y};
        case PwSide::toRight: return {a.Right - y, (standard ? a.Top : a.Bottom) + x - off};
    }
    return p;
}

namespace {
// The strip rectangle a tab is drawn in: indented by its row, and the
// current round tab a little larger.
TPwRect ShiftedStripRect(const TPwTabData& tab, bool current, int rowIndent, bool reverse, bool round) {
    TPwRect r = tab.Rect;
    const int shift = tab.Row * rowIndent * (reverse ? -1 : 1);
    r.Left += shift;
    r.Right += shift;
    if (round && current) r.Left -= 2, r.Right += 2, r.Top -= 2;
    return r;
}
}  // namespace

TPwRect TPwCustomTabControl::TabClientRect(int index) const {
    const TPwTabData& tab = Tab(index);
    const TPwRect r = ShiftedStripRect(tab, index == tabIndex_, rowIndent_,
                                       tabSequence_ == TPwTabSequence::tsReverse, tabStyle_ == PwStyle::tsRoundCorners);
    const QPoint a = StripToClient({r.Left, r.Top}), b = StripToClient({r.Right, r.Bottom});
    return {std::min(a.x(), b.x()), std::min(a.y(), b.y()), std::max(a.x(), b.x()), std::max(a.y(), b.y())};
}

std::vector<QPoint> TPwCustomTabControl::TabShape(int index) const {
    const TPwTabData& tab = Tab(index);
    const TPwRect r = ShiftedStripRect(tab, index == tabIndex_, rowIndent_,
                                       tabSequence_ == TPwTabSequence::tsReverse, tabStyle_ == PwStyle::tsRoundCorners);
    const int L = r.Left, T = r.Top, R = r.Right, B = r.Bottom, D = B - T, CC = cutCornerSize_;
    std::vector<QPoint> p;
    switch (tabStyle_) {
        case PwStyle::tsSingleSlant:
            if (softCorners_)
                p = {{L, B}, {L, T + 2}, {L + 2, T}, {R - D - 4, T}, {R - D + 2, T + 2}, {R, B}};
            else
                p = {{L, B}, {L, T + 2}, {L + 2, T}, {R - D, T}, {R, B}};
            break;
        case PwStyle::tsDoubleSlant:
            if (softCorners_)
                p = {{L, B}, {L + CC - 2, T + 2}, {L + CC + 4, T}, {R - CC - 4, T}, {R - CC + 2, T + 2}, {R, B}};
            else
                p = {{L, B}, {L + CC, T}, {R - CC, T}, {R, B}};
            break;
        case PwStyle::tsCutCorner: p = {{L, B}, {L, T}, {R - CC, T}, {R, T + CC}, {R, B}}; break;
        case PwStyle::tsRoundCorners: p = {{L, B}, {L, T + 2}, {L + 2, T}, {R - 2, T}, {R, T + 2}, {R, B}}; break;
        case PwStyle::tsBackSlant:
            if (softCorners_)
                p = {{L, B}, {L + D - 2, T + 2}, {L + D + 4, T}, {R - 2, T}, {R, T + 2}, {R, B}};
            else
                p = {{L, B}, {L + D, T}, {R - 2, T}, {R, T + 2}, {R, B}};
            break;
        case PwStyle::tsRectangle: p = {{L, B}, {L, T + 1}, {R, T + 1}, {R, B}}; break;
    }
    for (QPoint& point : p) point = StripToClient(point);
    return p;
}

QRegion TPwCustomTabControl::TabRegion(int index) {
    const TPwRect rect = TabClientRect(index);
    if (const QRegion* cached = regionCache_.Find(rect)) return *cached;
    const std::vector<QPoint> points = TabShape(index);
    if (points.size() < 3) return {};
    QPolygon polygon;
    for (const QPoint& point : points) polygon << point;
    return regionCache_.Add(rect, QRegion(polygon, Qt::OddEvenFill));
}

TPwRect TPwCustomTabControl::CardArea(int row) const {
    const int l = 0, t = 0, r = width() - 1, b = height() - 1;
    if (!showCard_) {
        switch (tabOrientation_) {
            case PwSide::toTop: return {l - 3, StripDepth(), r + 3, b + 3};
            case PwSide::toBottom: return {l - 3, t - 3, r + 3, b - StripDepth()};
            case PwSide::toLeft: return {StripDepth(), t - 3, r + 3, b + 3};
            case PwSide::toRight: return {l - 3, t - 3, r - StripDepth(), b + 3};
        }
    }
    if (FirstVisibleTab() < 0) return {l, t, r, b};
    const int d = row * (fixedDimension_ - rowOverlap_), s = StripDepth() - d;
    int i1 = row * rowIndent_, i2 = (rowCount_ - row - 1) * rowIndent_;
    if (tabSequence_ == TPwTabSequence::tsReverse) std::swap(i1, i2);
    TPwRect c;
    switch (tabOrientation_) {
        case PwSide::toTop: c = {l + i1, t + s, r - i2, b - d}; break;
        case PwSide::toLeft: c = {l + s, t + i2, r - d, b - i1}; break;
        case PwSide::toBottom: c = {l + i1, t + d, r - i2, b - s}; break;
        case PwSide::toRight: c = {l + d, t + i1, r - s, b - i2}; break;
    }
    if (c.Right < c.Left || c.Bottom < c.Top) return {};
    return c;
}

TPwRect TPwCustomTabControl::GetCardRect() {
    EnsureLayout();
    if (!showCard_) return {-2, -2, -1, -1};
    TPwRect c = CardArea(0);
    if (showCardFrame_ && showFullFrame_) {
        c.Left += 1;
        c.Top += 1;
        if (tabOrientation_ == PwSide::toTop && tabSequence_ == TPwTabSequence::tsStandard && showShadow_)
            c.Right -= 2, c.Bottom -= 2;
    } else {
        c.Right += 1;
        c.Bottom += 1;
        if (showCardFrame_) {
            if (tabOrientation_ == PwSide::toTop) c.Top += 1;
        } else if (!showFullFrame_) {
            if (tabOrientation_ == PwSide::toLeft) c.Left -= 1;
            if (tabOrientation_ == PwSide::toBottom) c.Bottom += 1;
            if (tabOrientation_ == PwSide::toRight) c.Right += 1;
        }
    }
    return c;
}

void TPwCustomTabControl::AlignChildren() {
    const TPwRect card = showCard_ ? GetCardRect() : TPwRect{0, 0, width(), height()};
    if (card == lastCardRect_) return;
    lastCardRect_ = card;
    setContentsMargins(std::max(card.Left, 0), std::max(card.Top, 0), std::max(width() - card.Right, 0),
                       std::max(height() - card.Bottom, 0));
}

void TPwCustomTabControl::PlaceButtons() {
    const int size = ButtonSize(), m = margin_;
    const TPwRect a = TabAreaRect();
    const bool standard = tabSequence_ == TPwTabSequence::tsStandard;
    const int k = tabOrientation_ == PwSide::toTop && showShadow_ ? -1 : 1;
    // The outermost place of a button w by h, moved inwards by shift.
    auto place = [&](int w, int h, int shift) -> QPoint {
        switch (tabOrientation_) {
            case PwSide::toTop:
                return standard ? QPoint(a.Right - m + k - w - shift, a.Bottom - h - 2) : QPoint(a.Left + m + shift, a.Bottom - h - 2);
            case PwSide::toBottom:
                return standard ? QPoint(a.Right - m + 1 - w - shift, a.Top + 2) : QPoint(a.Left + m + shift, a.Top + 2);
            case PwSide::toLeft:
                return standard ? QPoint(a.Right - w - 2, a.Top + m + shift) : QPoint(a.Right - w - 2, a.Bottom - m + 1 - h - shift);
            case PwSide::toRight:
                return standard ? QPoint(a.Left + 2, a.Bottom - m + 1 - h - shift) : QPoint(a.Left + 2, a.Top + m + shift);
        }
        return {};
    };
    int shift = 0;
    const int count = TabCount();
    if (closeButton_) {
        const int s = ShownButtonSize(showCloseButton_, count, size);
        QPoint at = place(s, s, shift);
        if (hotTrack_) {
            if (hotTab_ < 0 || hotTab_ >= count) {
                closeButton_->setGeometry(at.x(), at.y(), 0, 0);
            } else {
                if (Horizontal()) {
                    const TPwRect hot = TabClientRect(hotTab_);
                    at.setX(hot.Right - s - 4 - (tabStyle_ == PwStyle::tsSingleSlant ? 16 : 0));
                    const bool towardsCard = tabStyle_ == PwStyle::tsSingleSlant || tabStyle_ == PwStyle::tsBackSlant ||
                                             (tabStyle_ == PwStyle::tsRoundCorners && hotTab_ != tabIndex_);
                    if (towardsCard) at.ry() += tabOrientation_ == PwSide::toTop ? 1 : -1;
                }
                closeButton_->setGeometry(at.x(), at.y(), s, s);
            }
        } else {
            closeButton_->setGeometry(at.x(), at.y(), s, s);
        }
        if (s > 0) shift += s + 2;
    }
    if (menuButton_) {
        const int s = ShownButtonSize(showMenuButton_, count, size);
        const int w = Horizontal() || s == 0 ? s : s + 1;
        const QPoint at = place(w, s, shift);
        menuButton_->setGeometry(at.x(), at.y(), w, s);
        if (s > 0) shift += (Horizontal() ? w : s) + 2;
    }
    const int length = 2 * size - 1;
    const int w = Horizontal() ? length : size, h = Horizontal() ? size : length;
    if (scrollNeeded_) {
        const QPoint at = place(w, h, shift);
        scroller_->setGeometry(at.x(), at.y(), w, h);
        scroller_->show();
    } else {
        scroller_->setGeometry(-w, -h, w, h);
        scroller_->hide();
    }
}

}  // namespace kx
