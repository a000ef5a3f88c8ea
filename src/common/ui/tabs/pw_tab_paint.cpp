// The tab control's painting: background, stacked cards, tab shapes with
// gradient or flat fills, images, captions, bars, outlines and the shadow,
// all into a back buffer copied to the screen in one step.
#include <QFocusEvent>
#include <QFontMetrics>
#include <QIcon>
#include <QPaintEvent>
#include <QPainter>

#include <algorithm>

#include "common/ui/controls/colour_drawing.h"
#include "common/ui/tabs/pw_tab_buttons.h"
#include "common/ui/tabs/pw_tab_colours.h"
#include "common/ui/tabs/pw_tab_control.h"
#include "common/ui/tabs/pw_tab_text.h"

namespace kx {
namespace {

using PwStyle = TPwTabStyle;
using PwSide = TPwTabOrientation;

TColor BorderOr(TColor border, TColor flat) { return border == clNone ? flat : border; }

// A line as the outline draws it: the end point is left to the next one.
void LineExcludingEnd(QPainter& p, QPoint from, QPoint to) {
    if (from == to) return;
    const int dx = to.x() - from.x(), dy = to.y() - from.y();
    const int steps = std::max(std::abs(dx), std::abs(dy));
    const QPoint before(to.x() - (std::abs(dx) == steps ? (dx > 0 ? 1 : -1) : 0),
                        to.y() - (std::abs(dy) == steps ? (dy > 0 ? 1 : -1) : 0));
    p.drawLine(from, before);
}

}  // namespace

void TPwCustomTabControl::paintEvent(QPaintEvent*) {
    paintedOnce_ = true;
    EnsureLayout();
    if (buffer_.size() != size()) buffer_ = QImage(size(), QImage::Format_RGB32);
    {
        QPainter p(&buffer_);
        PaintAll(p);
    }
    QPainter screen(this);
    screen.drawImage(0, 0, buffer_);
}

void TPwCustomTabControl::PaintAll(QPainter& p) {
    const QRect whole(0, 0, width(), height());
    bool handled = false;
    if (OnPaintBackground) OnPaintBackground(this, p, whole, handled);
    if (!handled) {
        if (transparent_) {
            if (QWidget* parent = parentWidget())
                parent->render(&p, -pos(), QRegion(geometry()), QWidget::DrawWindowBackground);
        } else {
            p.fillRect(whole, ToQColor(backgroundColor_));
        }
    }
    PlaceButtons();
    for (QWidget* button : {static_cast<QWidget*>(scroller_), static_cast<QWidget*>(closeButton_),
                            static_cast<QWidget*>(menuButton_)})
        if (button) button->update();
    PaintTabsAndCards(p);
    PaintDropMark(p);
}

void TPwCustomTabControl::PaintTabsAndCards(QPainter& p) {
    const int count = TabCount();
    int counter = rowCount_ - 1;
    if (count > 0) {
        int firstRow0 = -1;
        for (int i = 0; i < count && firstRow0 < 0; ++i)
            if (tabs_[static_cast<size_t>(i)]->Visible && tabs_[static_cast<size_t>(i)]->Row == 0) firstRow0 = i;
        const int start = ((firstRow0 < 0 ? 0 : firstRow0) - 1 + count) % count;
        // Backwards, so that every tab lies over its right neighbour and the
        // outer rows behind.
        for (int k = 0, i = start; k < count; ++k, i = (i - 1 + count) % count) {
            const TPwTabData& tab = *tabs_[static_cast<size_t>(i)];
            if (!tab.Visible || !TabFullyShown(i) || i < firstShownTab_ || i == tabIndex_) continue;
            if (tab.Row < counter && counter > 0) {
                PaintCard(p, counter);
                counter = tab.Row;
            }
            PaintTab(p, i);
        }
    }
    if (counter == 1) PaintCard(p, 1);
    if (tabIndex_ >= 0 && tabIndex_ < count && tabIndex_ >= firstShownTab_ && TabFullyShown(tabIndex_))
        PaintTab(p, tabIndex_);
    PaintCard(p, 0);
}

void TPwCustomTabControl::PaintCard(QPainter& p, int row) {
    TPwRect area = CardArea(row);
    if (area == TPwRect{}) return;
    if (showCard_) area.Right += 1, area.Bottom += 1;
    bool handled = false;
    if (OnPaintCardBackground) OnPaintCardBackground(this, p, row, area.ToQRect(), handled);
    if (!handled) {
        const bool coloured = useColoredTabs_ && tabIndex_ >= 0 && tabIndex_ < TabCount();
        p.fillRect(area.ToQRect(), ToQColor(coloured ? tabs_[static_cast<size_t>(tabIndex_)]->Color : color_));
    }
    if (!showCardFrame_) return;
    commands_.clear();
    AddCardFrame(row);
    ReplayCommands(p);
}

void TPwCustomTabControl::PaintTab(QPainter& p, int index) {
    const TPwRect r = TabClientRect(index);
    if (!r.ToQRect().intersects(QRect(QPoint(0, 0), buffer_.size()))) return;
    const QRegion region = TabRegion(index);
    if (!region.isEmpty()) {
        p.save();
        p.setClipRegion(region);
        PaintTabBackground(p, index, r);
        PaintTabContent(p, index, r);
        p.restore();
    }
    commands_.clear();
    commands_.push_back({index == tabIndex_ ? 20 : 21});
    commands_.push_back({0});
    AddTabOutline(index);
    ReplayCommands(p);
}

void TPwCustomTabControl::PaintTabBackground(QPainter& p, int index, const TPwRect& r) {
    bool handled = false;
    if (OnPaintTabBackground) OnPaintTabBackground(this, p, index, r.ToQRect(), handled);
    if (handled) return;
    const bool current = index == tabIndex_;
    const TColor face = useColoredTabs_ ? (current ? tabColors_.Selected() : tabColors_.Unselected()) : color_;
    const TColor unselected = tabColors_.Unselected();
    const bool hot = !current && hotTrack_ && hotTrackStyle_ == TPwTabHotTrackStyle::htsText && index == hotTab_;
    if (!(useGradients_ && FullColourScreen)) {
        TColor flat = current ? face : unselected;
        if (hot) flat = pwtab::AverageColors(pwtab::LightenColor(face, 30), unselected);
        p.fillRect(r.ToQRect(), ToQColor(flat));
        return;
    }
    TColor outer, card;
    if (current) {
        outer = face;
        card = tabOrientation_ == PwSide::toTop || tabOrientation_ == PwSide::toLeft ? tabColors_.Shadow() : unselected;
    } else {
        outer = unselected;
        card = tabColors_.Shadow();
        if (hot) outer = pwtab::LightenColor(outer, 12), card = pwtab::LightenColor(card, 12);
    }
    switch (tabOrientation_) {
        case PwSide::toTop: pwtab::FillGradient(p, r.ToQRect(), pwtab::kGradientUpward, 1, card, outer); break;
        case PwSide::toBottom: pwtab::FillGradient(p, r.ToQRect(), pwtab::kGradientUpward, 1, outer, card); break;
        case PwSide::toLeft: pwtab::FillGradient(p, r.ToQRect(), pwtab::kGradientLeftward, 1, card, outer); break;
        case PwSide::toRight: pwtab::FillGradient(p, r.ToQRect(), pwtab::kGradientLeftward, 1, outer, card); break;
    }
}

QRect TPwCustomTabControl::ContentBox(const TPwRect& tr) const {
    QRect r(QPoint(tr.Left, tr.Top), QPoint(tr.Right, tr.Bottom));  // as the edges stand
    auto shrink = [&r](int dx, int dy) { r.adjust(dx, dy, -dx, -dy); };
    const int W = tr.Width(), H = tr.Height(), cc = cutCornerSize_, half = (tabOverlap_ + cc) / 2;
    const bool vertical = textOrientation_ == TPwTextOrientation::orVertical;
    const PwSide side = tabOrientation_;
    const bool top = side == PwSide::toTop, left = side == PwSide::toLeft, right = side == PwSide::toRight;
    if (Horizontal()) {
        switch (tabStyle_) {
            case PwStyle::tsSingleSlant:
            case PwStyle::tsBackSlant:
                shrink(1, 1);
                if (tabStyle_ == PwStyle::tsSingleSlant)
                    r.adjust(3, 0, -(2 * (H / 2) + 2) + 3, 0);
                else
                    r.adjust(2 * (H / 2) + 2 - 3, 0, -3, 0);
                if (top) r.adjust(0, 1, 0, 0); else r.adjust(0, 1, 0, -1);
                shrink(1, 1);
                break;
            case PwStyle::tsDoubleSlant:
                r.adjust(-1, 1, 1, -1);
                r.adjust(half + 1, 0, -half + 1, 0);
                if (top) r.adjust(0, 2, 0, 0); else r.adjust(0, 1, 0, -1);
                shrink(1, 1);
                break;
            case PwStyle::tsCutCorner:
                if (!vertical) {
                    shrink(cc + 3, 1);
                    if (top) r.adjust(0, 3, 0, 0); else r.adjust(0, 0, 0, -3);
                } else {
                    shrink(4, 1);
                    if (top) r.adjust(0, cc + 3, 0, 0); else r.adjust(0, 0, 0, -(cc + 3));
                }
                if (!top) r.translate(0, 1);
                shrink(1, 1);
                break;
            default:
                vertical ? shrink(2, 4) : shrink(4, 2);
                shrink(1, 1);
                break;
        }
    } else {
        switch (tabStyle_) {
            case PwStyle::tsSingleSlant:
            case PwStyle::tsBackSlant: {
                shrink(1, 1);
                const int cut = 2 * (W / 2) + 2;
                const bool single = tabStyle_ == PwStyle::tsSingleSlant;
                if (left == single) r.adjust(0, cut, 0, 0), r.translate(0, -2);
                else r.adjust(0, 0, 0, -cut), r.translate(0, 2);
                r.translate(0, single ? 1 : -1);
                if (left) r.adjust(2, 0, 0, 0); else r.adjust(0, 0, -2, 0), r.translate(1, 0);
                shrink(1, 1);
                break;
            }
            case PwStyle::tsDoubleSlant:
                r.adjust(1, -1, -1, 1);
                r.adjust(0, half, 0, -half);
                r.adjust(0, 0, 0, 2);
                r.translate(0, 1);
                if (left) r.adjust(2, 0, 0, 0); else r.adjust(0, 0, -2, 0), r.translate(1, 0);
                shrink(1, 1);
                break;
            case PwStyle::tsCutCorner:
                if (vertical) {
                    shrink(1, cc + 3);
                    if (left) r.adjust(5, 0, 0, 0); else r.adjust(0, 0, -5, 0);
                } else {
                    shrink(1, 4);
                    if (left) r.adjust(cc + 5, 0, 0, 0); else r.adjust(0, 0, -(cc + 5), 0);
                }
                if (right) r.translate(1, 0);
                shrink(1, 1);
                break;
            default:
                vertical ? shrink(2, 4) : shrink(4, 2);
                shrink(1, 1);
                break;
        }
    }
    return QRect(r.left(), r.top(), std::max(r.right() - r.left(), 0), std::max(r.bottom() - r.top(), 0));
}

TColor TPwCustomTabControl::TextColour(int index, TPwTextStyle style, TColor fallback) {
    TColor colour = fallback;
    bool handled = false;
    if (OnGetTextColor) OnGetTextColor(this, index, style, colour, handled);
    return handled ? colour : fallback;
}

void TPwCustomTabControl::PaintBar(QPainter& p, const TPwRect& tr, TColor colour) {
    QRect r(QPoint(tr.Left - 1, tr.Top - 1), QPoint(tr.Right, tr.Bottom));  // grown by 1
    switch (tabOrientation_) {
        case PwSide::toTop: r.setHeight(6); break;
        case PwSide::toLeft: r.setWidth(6); break;
        case PwSide::toBottom: r.setTop(r.bottom() - 3); break;
        case PwSide::toRight: r.setLeft(r.right() - 3); break;
    }
    p.fillRect(r, ToQColor(colour));
}

void TPwCustomTabControl::PaintTabContent(QPainter& p, int index, const TPwRect& r) {
    const TPwTabData& tab = *tabs_[static_cast<size_t>(index)];
    const QRect content = ContentBox(r);
    const bool hasImage = images_ && tab.ImageIndex != -1;
    const QSize image = hasImage ? images_->Size() : QSize(0, 0);
    const int gap = tab.ImageIndex == -1 ? 0 : imageMargin_;
    QRect imageBox = content, textBox = content;
    switch (imagePosition_) {
        case TPwImagePosition::ipLeft:
            imageBox.setWidth(image.width());
            textBox.setLeft(content.left() + image.width() + gap);
            break;
        case TPwImagePosition::ipRight:
            imageBox.setLeft(content.right() + 1 - image.width());
            textBox.setRight(content.right() - image.width() - gap);
            break;
        case TPwImagePosition::ipTop:
            imageBox.setHeight(image.height());
            textBox.setTop(content.top() + image.height() + gap);
            break;
        case TPwImagePosition::ipBottom:
            imageBox.setTop(content.bottom() + 1 - image.height());
            textBox.setBottom(content.bottom() - image.height() - gap);
            break;
        default: break;
    }
    TPwTabData& data = *tabs_[static_cast<size_t>(index)];
    if (!data.Animated && data.AniSlot >= 0) {
        ReleaseAniSlot(data.AniSlot);
        data.AniSlot = -1;
    }
    if (hasImage) {
        QPoint at = imageBox.topLeft();
        if (imagePosition_ != TPwImagePosition::ipStretch) {
            const int dx = imageBox.width() - image.width(), dy = imageBox.height() - image.height();
            at.rx() += imageAlignment_ == TPwHorizontalAlignment::haLeft ? 0 : imageAlignment_ == TPwHorizontalAlignment::haCenter ? dx / 2 : dx;
            at.ry() += imageAlignmentVertical_ == TPwVerticalAlignment::vaTop ? 0 : imageAlignmentVertical_ == TPwVerticalAlignment::vaCenter ? dy / 2 : dy;
        }
        ImageDrawn(index, {at.x(), at.y(), at.x() + image.width(), at.y() + image.height()});
        if (data.Animated) {
            ShowAnimatedIcon(data, at);
        } else {
            const int entry = tab.DisabledIndex == -1 || tab.Enabled ? tab.ImageIndex : tab.DisabledIndex;
            QPixmap pixmap = images_->Image(entry);
            if (!pixmap.isNull()) {
                if (!tab.Enabled && tab.DisabledIndex == -1) pixmap = QIcon(pixmap).pixmap(image, QIcon::Disabled);
                p.drawPixmap(at, pixmap);
            }
        }
    }
    const bool current = index == tabIndex_;
    const bool bold = boldCurrentTab_ && current;
    if (tab.Enabled) {
        TColor colour;
        if (hotTrack_ && index == hotTab_) {
            const bool tabStyle = hotTrackStyle_ == TPwTabHotTrackStyle::htsTab;
            colour = TextColour(index, TPwTextStyle::tcsHot, tabStyle ? textColors_.Selected() : hotTrackColor_);
            if (tabStyle)
                PaintBar(p, r, hotTrackColorType_ == TPwHotTrackColorType::htctActual
                                   ? hotTrackColor_ : pwtab::ComplementColor(hotTrackColor_, 140));
        } else if (current) {
            colour = TextColour(index, TPwTextStyle::tcsSelected, textColors_.Selected());
            if (hotTrack_ && hotTrackStyle_ == TPwTabHotTrackStyle::htsTab) PaintBar(p, r, tabColors_.HighlightBar());
        } else {
            colour = TextColour(index, TPwTextStyle::tcsUnselected, textColors_.Unselected());
        }
        PaintCaption(p, tab, textBox, colour, bold);
    } else {
        PaintCaption(p, tab, textBox.translated(1, 1),
                     TextColour(index, TPwTextStyle::tcsDisabledHighlight, textColors_.DisabledHighlight()), bold);
        PaintCaption(p, tab, textBox, TextColour(index, TPwTextStyle::tcsDisabledShadow, textColors_.DisabledShadow()),
                     bold);
    }
    if (showFocusRect_ && current && hasFocus()) {
        QRect f = textBox;
        if (Horizontal()) f.adjust(-1, 0, 1, 1); else f.adjust(0, -1, 0, 1);
        if (tabStyle_ == PwStyle::tsRoundCorners) {
            if (tabOrientation_ == PwSide::toTop) f.adjust(0, 1, 0, 0);
            if (tabOrientation_ == PwSide::toLeft) f.adjust(2, 0, 0, 0);
            if (tabOrientation_ == PwSide::toBottom) f.adjust(0, 0, 0, -1);
            if (tabOrientation_ == PwSide::toRight) f.adjust(0, 0, -2, 0);
        }
        QPen pen(ToQColor(textColors_.Selected()));
        pen.setStyle(Qt::DotLine);
        p.setPen(pen);
        p.setBrush(Qt::NoBrush);
        p.drawRect(f.adjusted(0, 0, -1, -1));
    }
}

void TPwCustomTabControl::PaintCaption(QPainter& p, const TPwTabData& tab, QRect box, TColor colour, bool bold) {
    if (tab.Caption.empty()) return;
    const QFont font = TabFont(bold);
    const QFontMetrics fm(font);
    const QSize block = TextSize(tab.Caption);
    const bool vertical = textOrientation_ == TPwTextOrientation::orVertical;
    const bool down = tabOrientation_ == PwSide::toRight;
    if (!vertical) {
        if (textAlignmentVertical_ == TPwVerticalAlignment::vaCenter) {
            const int d = (box.height() - block.height()) / 2;
            box.adjust(0, d, 0, -d);
        } else if (textAlignmentVertical_ == TPwVerticalAlignment::vaBottom) {
            box.setTop(box.bottom() + 1 - block.height());
        }
    } else if (textAlignment_ == TPwHorizontalAlignment::haCenter) {
        const int d = (box.width() - block.width()) / 2;
        box.adjust(d, 0, -d, 0);
    } else if ((textAlignment_ == TPwHorizontalAlignment::haLeft) == down) {
        if (down) box.setWidth(block.width()); else box.setLeft(box.right() + 1 - block.width());
    }
    p.save();
    p.setClipRect(box, Qt::IntersectClip);
    p.setPen(ToQColor(colour));
    int column = 0;
    for (const std::string& line : pwtab::CaptionLines(tab.Caption)) {
        const pwtab::TCaptionParts parts = pwtab::SplitAccelerator(line);
        const int length = fm.horizontalAdvance(QString::fromStdString(pwtab::MeasuredLineText(line)));
        p.save();
        if (!vertical) {
            const int spare = box.width() - length;
            const int dx = textAlignment_ == TPwHorizontalAlignment::haLeft ? 0
                           : textAlignment_ == TPwHorizontalAlignment::haCenter ? spare / 2 : spare;
            p.translate(box.left() + dx, box.top() + column);
        } else {
            const int spare = box.height() - length;
            const int offset = textAlignmentVertical_ == TPwVerticalAlignment::vaTop ? 0
                               : textAlignmentVertical_ == TPwVerticalAlignment::vaCenter ? spare / 2 : spare;
            if (down) {
                p.translate(box.right() + 1 - column, box.top() + offset);
                p.rotate(90);
            } else {
                p.translate(box.left() + column, box.bottom() + 1 - (spare - offset));
                p.rotate(-90);
            }
        }
        int x = 0;
        for (int part = 0; part < 3; ++part) {
            const std::string& text = part == 0 ? parts.Before : part == 1 ? parts.Accelerator : parts.After;
            if (text.empty()) continue;
            QFont f = font;
            if (part == 1 && parts.Underlined) f.setUnderline(true);
            p.setFont(f);
            const QString s = QString::fromStdString(text);
            p.drawText(QPoint(x, fm.ascent()), s);
            x += QFontMetrics(f).horizontalAdvance(s);
        }
        p.restore();
        column += fm.height();
    }
    p.restore();
}

void TPwCustomTabControl::AddTabOutline(int index) {
    const std::vector<QPoint> pt = TabShape(index);
    const size_t n = pt.size();
    auto move = [this](QPoint q) { commands_.push_back({3, q.x(), q.y()}); };
    auto line = [this](QPoint q) { commands_.push_back({4, q.x(), q.y()}); };
    const bool soft = softCorners_;
    size_t expected = 0;
    switch (tabStyle_) {
        case PwStyle::tsSingleSlant: expected = soft ? 6 : 5; break;
        case PwStyle::tsDoubleSlant: expected = soft ? 6 : 4; break;
        case PwStyle::tsCutCorner: expected = 5; break;
        case PwStyle::tsRoundCorners: expected = 6; break;
        case PwStyle::tsBackSlant: expected = soft ? 6 : 5; break;
        case PwStyle::tsRectangle: expected = 4; break;
    }
    if (n != expected) throw EPwTabControlError("Wrong points count in tab shape");
    if (tabStyle_ == PwStyle::tsRectangle) {
        QPoint p0 = pt[0], p3 = pt[3];
        if (tabOrientation_ == PwSide::toBottom) p0.ry() += 1, p3.ry() += 1;
        move(p3);
        line(pt[2]);
        line(pt[1]);
        line(p0);
        line(p3);
        return;
    }
    if (tabStyle_ == PwStyle::tsRoundCorners) {
        auto segment = [&](int a, int b) {
            move(pt[static_cast<size_t>(a)]);
            line(pt[static_cast<size_t>(b)]);
        };
        if (tabOrientation_ == PwSide::toLeft) {
            segment(1, 0), segment(1, 2), segment(2, 3), segment(3, 4), segment(4, 5);
        } else {
            segment(4, 5), segment(4, 3), segment(3, 2), segment(2, 1), segment(1, 0);
        }
        return;
    }
    move(pt[0]);
    for (size_t i = 1; i < n; ++i) line(pt[i]);
}

void TPwCustomTabControl::AddCardFrame(int row) {
    const TPwRect area = CardArea(row);
    const QPoint c0(area.Left, area.Top), c1(area.Right, area.Top), c2(area.Right, area.Bottom),
        c3(area.Left, area.Bottom);
    const bool current = tabIndex_ >= 0 && tabIndex_ < TabCount();
    if (tabStyle_ == PwStyle::tsRectangle && current) return;
    commands_.push_back({2});
    commands_.push_back({0});
    auto move = [this](QPoint q) { commands_.push_back({3, q.x(), q.y()}); };
    auto line = [this](QPoint q) { commands_.push_back({4, q.x(), q.y()}); };
    const bool shadow = tabOrientation_ == PwSide::toTop && tabSequence_ == TPwTabSequence::tsStandard && showShadow_;
    // The corners in the order of the path: the side at the strip first.
    QPoint corners[4];
    switch (tabOrientation_) {
        case PwSide::toTop: corners[0] = c0, corners[1] = c1, corners[2] = c2, corners[3] = c3; break;
        case PwSide::toRight: corners[0] = c1, corners[1] = c2, corners[2] = c3, corners[3] = c0; break;
        case PwSide::toBottom: corners[0] = c2, corners[1] = c3, corners[2] = c0, corners[3] = c1; break;
        case PwSide::toLeft: corners[0] = c3, corners[1] = c0, corners[2] = c1, corners[3] = c2; break;
    }
    if (shadow) corners[1].rx() -= 2, corners[2].rx() -= 2, corners[2].ry() -= 2, corners[3].ry() -= 2;
    const bool gap = row == 0 && current && TabFullyShown(tabIndex_);
    if (gap) {
        const std::vector<QPoint> pt = TabShape(tabIndex_);
        const bool alongX = Horizontal();
        const int a = alongX ? pt.front().x() : pt.front().y(), b = alongX ? pt.back().x() : pt.back().y();
        const int widen = tabStyle_ == PwStyle::tsRoundCorners ? 1 : 0;
        const int lo = std::min(a, b) + 1 - widen, hi = std::max(a, b) - 1 + widen;  // pixels left open
        const QPoint from = corners[0], to = corners[1];
        const bool rising = alongX ? to.x() > from.x() : to.y() > from.y();
        auto at = [&](int v) { return alongX ? QPoint(v, from.y()) : QPoint(from.x(), v); };
        move(from);
        line(at(rising ? lo : hi));
        move(at(rising ? hi + 1 : lo - 1));
        line(to);
        if (showFullFrame_) line(corners[2]), line(corners[3]), line(corners[0]);
    } else if (showFullFrame_) {
        move(corners[0]);
        line(corners[1]), line(corners[2]), line(corners[3]), line(corners[0]);
    } else {
        move(c0);
        line(c1);
    }
    // Every paint redraws the whole buffer, so the shadow is drawn on hot
    // repaints too.
    if (shadow) {
        commands_.push_back({3, c1.x() - 1, c1.y() + 1});
        commands_.push_back({5, c2.x() - 1, c2.y() - 1});
        commands_.push_back({5, c3.x() + 1, c3.y() - 1});
        commands_.push_back({3, c1.x(), c1.y()});
        commands_.push_back({6, c2.x(), c2.y()});
        commands_.push_back({6, c3.x(), c3.y()});
    }
}

void TPwCustomTabControl::ReplayCommands(QPainter& p) {
    const TColor flat = FrameColor();
    outlineColour_ = flat;
    QImage background;
    for (const TPwPaintCommand& c : commands_)
        if (c.Code == 5 || c.Code == 6) {
            background = QImage(size(), QImage::Format_RGB32);
            background.fill(ToQColor(backgroundColor_));
            if (QWidget* parent = parentWidget()) {
                QPainter bp(&background);
                parent->render(&bp, -pos(), QRegion(geometry()), QWidget::DrawWindowBackground);
            }
            break;
        }
    QPoint pen(0, 0);
    p.save();
    p.setRenderHint(QPainter::Antialiasing, false);
    p.setBrush(Qt::NoBrush);
    for (const TPwPaintCommand& c : commands_) {
        const QPoint to(c.X, c.Y);
        switch (c.Code) {
            case 0: p.setPen(ToQColor(outlineColour_)); break;
            case 2:
            case 21: outlineColour_ = BorderOr(tabColors_.UnselectedBorder(), flat); break;
            case 20: outlineColour_ = BorderOr(tabColors_.SelectedBorder(), flat); break;
            case 22: outlineColour_ = BorderOr(tabColors_.HighlightBorder(), flat); break;
            case 3: pen = to; break;
            case 4:
                LineExcludingEnd(p, pen, to);
                pen = to;
                break;
            case 5:
            case 6: {
                const int strength = c.Code == 5 ? 30 : 15;
                const int dx = to.x() > pen.x() ? 1 : to.x() < pen.x() ? -1 : 0;
                const int dy = to.y() > pen.y() ? 1 : to.y() < pen.y() ? -1 : 0;
                // Pixels of one shade go out as one line.
                QPoint runStart = pen;
                QRgb runColour = 0;
                bool inRun = false;
                for (QPoint q = pen;; q += QPoint(dx, dy)) {
                    const bool inside = background.rect().contains(q);
                    const QRgb shade =
                        inside ? ToQColor(pwtab::BlendColors(RGBColor(0, 0, 0), FromQColor(background.pixelColor(q)), strength)).rgb()
                               : 0;
                    if (inRun && (!inside || shade != runColour)) {
                        p.setPen(QColor(runColour));
                        p.drawLine(runStart, q - QPoint(dx, dy));
                        inRun = false;
                    }
                    if (inside && !inRun) runStart = q, runColour = shade, inRun = true;
                    if (q == to || (dx == 0 && dy == 0)) break;
                }
                if (inRun) {
                    p.setPen(QColor(runColour));
                    p.drawLine(runStart, to);
                }
                pen = to;
                p.setPen(ToQColor(outlineColour_));
                break;
            }
            default: break;
        }
    }
    p.restore();
}

void TPwCustomTabControl::PaintDropMark(QPainter& p) {
    if (!dragging_ || dropTarget_ < 0 || dropMark_.Empty()) return;
    const QRect r = dropMark_.ToQRect();
    QPolygon wedge;
    switch (tabOrientation_) {
        case PwSide::toTop: wedge << r.topLeft() << r.topRight() << QPoint(r.center().x(), r.bottom()); break;
        case PwSide::toBottom: wedge << r.bottomLeft() << r.bottomRight() << QPoint(r.center().x(), r.top()); break;
        case PwSide::toLeft: wedge << r.topLeft() << r.bottomLeft() << QPoint(r.right(), r.center().y()); break;
        case PwSide::toRight: wedge << r.topRight() << r.bottomRight() << QPoint(r.left(), r.center().y()); break;
    }
    p.save();
    p.setCompositionMode(QPainter::RasterOp_SourceXorDestination);
    p.setPen(Qt::NoPen);
    p.setBrush(Qt::white);
    p.drawPolygon(wedge);
    p.restore();
}

void TPwCustomTabControl::focusInEvent(QFocusEvent* e) {
    QWidget::focusInEvent(e);
    update();
}

void TPwCustomTabControl::focusOutEvent(QFocusEvent* e) {
    QWidget::focusOutEvent(e);
    update();
}

}  // namespace kx
