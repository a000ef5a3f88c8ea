/*
 * Draws a column of buttons, of which the selected one opens its list of items, and turns the
 * mouse into selecting, clicking, scrolling and caption editing. RenderBuffer paints into an
 * off-screen image and records the rectangles of buttons, items, captions and scroll arrows as it
 * goes. HitTest, StartEdit and SetSelectedItem read those rectangles, so they reflect the last
 * rendering. A press remembers its target for drawing, while the release tests the position again
 * and acts on what it finds. Buttons and their items can also be written to and read from a stored
 * property named List.
 */
#include "common/ui/controls/outlook_bar.h"

#include <QApplication>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMouseEvent>
#include <QPainter>
#include <QStyle>
#include <QToolTip>

#include <cmath>

#include "common/text/text_case.h"
#include "common/ui/controls/colour_drawing.h"
#include "common/ui/controls/control_scaling.h"
#include "common/ui/controls/outlook_item_action_link.h"
#include "common/ui/controls/system_colours.h"

namespace kx {
namespace {

// A rectangle from edges, right and bottom exclusive as the layout counts.
QRect Edges(int left, int top, int right, int bottom) { return QRect(QPoint(left, top), QPoint(right - 1, bottom - 1)); }

// Raised (light top-left) or sunken frame one pixel wide.
void Frame3D(QPainter& p, const QRect& r, TColor topLeft, TColor bottomRight) {
    p.setPen(ToQColor(topLeft));
    p.drawLine(r.topLeft(), r.topRight());
    p.drawLine(r.topLeft(), r.bottomLeft());
    // Drawn second, so the bottom-left and top-right corner pixels take this colour.
    p.setPen(ToQColor(bottomRight));
    p.drawLine(r.bottomLeft(), r.bottomRight());
    p.drawLine(r.topRight(), r.bottomRight());
}

void FrameRect(QPainter& p, const QRect& r, TColor colour) {
    p.setPen(ToQColor(colour));
    p.setBrush(Qt::NoBrush);
    // The pen covers one pixel more than the rectangle's size; shrinking it keeps the frame inside
    // r.
    p.drawRect(r.adjusted(0, 0, -1, -1));
}

QString StripAmpersands(const QString& text) {
    QString out = text;
    out.remove('&');
    return out;
}

// Tiles from the area's top-left corner; the last tiles of a row and of a
// column are cut at the area's edges, not shrunk.
void TileOver(QPainter& p, const QPixmap& tile, const QRect& area) {
    // The tile must not be empty, or the loops would not advance; DrawItems checks for a null
    // picture first. A tile 40 wide over an area 100 wide is drawn as 40, 40 and 20.
    const int w = tile.width(), h = tile.height();
    for (int y = area.top(); y <= area.bottom(); y += h) {
        for (int x = area.left(); x <= area.right(); x += w) {
            const int partW = std::min(w, area.right() + 1 - x), partH = std::min(h, area.bottom() + 1 - y);
            p.drawPixmap(x, y, tile, 0, 0, partW, partH);
        }
    }
}

}  // namespace

// t is the share of c1: channels 100 and 200 mixed at 0.4 give 40 + 120 = 160. Results are rounded
// to the nearest integer, so 0 and 255 at 0.5 give 128.
TColor MixColors(TColor c1, TColor c2, double t) {
    const TColor a = ColorToRGB(c1), b = ColorToRGB(c2);
    const auto mix = [t](int x, int y) { return static_cast<uint8_t>(std::lround((t * x / 255.0 + (1 - t) * y / 255.0) * 255)); };
    return RGBColor(mix(RedOf(a), RedOf(b)), mix(GreenOf(a), GreenOf(b)), mix(BlueOf(a), BlueOf(b)));
}

// ---- items and buttons -------------------------------------------------------

TGXOutlookItem::TGXOutlookItem(int id, QObject* parent) : TCollectionItem(id, parent) {}

// Defined here, where the include has made the link's type complete, as the unique_ptr needs to
// delete it.
TGXOutlookItem::~TGXOutlookItem() = default;

QAction* TGXOutlookItem::Action() const { return actionLink_ ? actionLink_->Action() : nullptr; }

void TGXOutlookItem::SetAction(QAction* action) {
    if (action == Action()) return;
    // The old link is dropped before a new one is made, and a null action just unlinks the item.
    actionLink_.reset();
    if (!action) return;
    actionLink_ = std::make_unique<TGXItemActionLink>(this, action);
    // An action that goes away leaves the item unlinked.
    connect(action, &QObject::destroyed, actionLink_.get(), [this] { actionLink_.reset(); });
}

void TGXOutlookItem::Changed() {
    // An item whose parent is not a TGXOutlookItems changes without any repaint.
    if (auto* items = qobject_cast<TGXOutlookItems*>(parent())) items->Bar()->Changed();
}

void TGXOutlookItem::SetCaption(const QString& v) {
    if (caption_ == v) return;
    caption_ = v;
    Changed();
}
void TGXOutlookItem::SetEnabled(bool v) {
    if (enabled_ == v) return;
    enabled_ = v;
    Changed();
}
void TGXOutlookItem::SetImageIndex(int v) {
    if (imageIndex_ == v) return;
    imageIndex_ = v;
    Changed();
}
void TGXOutlookItem::SetVisible(bool v) {
    if (visible_ == v) return;
    visible_ = v;
    Changed();
}

void TGXOutlookItem::Assign(const TGXOutlookItem& o) {
    // Linking comes first because it can alter the item, for one by clearing its handler; the
    // copies below then put the source's values in place. The fields are set directly, so the bar
    // is told once at the end.
    SetAction(o.Action());
    imageIndex_ = o.imageIndex_;
    caption_ = o.caption_;
    hint_ = o.hint_;
    enabled_ = o.enabled_;
    visible_ = o.visible_;
    Data = o.Data;
    Params = o.Params;
    tag_ = o.tag_;
    OnClick = o.OnClick;
    Changed();
}

TGXOutlookItems::TGXOutlookItems(TGXCustomOutlookBar* bar, int index) : TCollection(nullptr), Index(index), bar_(bar) {}

void TGXOutlookItems::SetCaption(const std::string& caption) {
    caption_ = caption;
    bar_->Changed();
}

void TGXOutlookItems::SetColor(TColor color) {
    color_ = color;
    bar_->Changed();
}

void TGXOutlookItems::SetVisible(bool visible) {
    if (visible_ == visible) return;
    // visible_ has to change before the call below, which reads Visible() to count up or down. The
    // early return keeps that count right, since a repeated value must not be counted twice.
    visible_ = visible;
    bar_->ButtonVisibilityChanged(this);
    bar_->Changed();
}

void TGXOutlookItems::Assign(const TGXOutlookItems& other) {
    caption_ = other.caption_;
    Hint = other.Hint;
    color_ = other.color_;
    // The list is emptied before the copying starts, so other must be a different list. Visibility
    // is not copied.
    Clear();
    for (int i = 0; i < other.Count(); ++i) Add()->Assign(*other.GetItem(i));
    bar_->Changed();
}

// ---- the bar ---------------------------------------------------------------

TGXCustomOutlookBar::TGXCustomOutlookBar(QWidget* parent) : QWidget(parent), ButtonColor(clBtnFace) {
    // The buffer covers the whole widget, so Qt need not erase the background before painting.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setMouseTracking(true);
    ButtonFont = SelectedFont = ItemHightlightFont = font();
    SetFrameStyle(fsFrameButton);
    Color = clBtnShadow;
    resize(100, 300);
    savedHint_ = toolTip();
    // Needed although SetFrameStyle may have done it already: Color was assigned after that, and
    // ItemHotColor depends on it.
    UpdateDerivedColours();
    animTimer_.setSingleShot(false);
    connect(&animTimer_, &QTimer::timeout, this, [this] { AnimationStep(); });
}

TGXCustomOutlookBar::~TGXCustomOutlookBar() = default;

// The first argument's share is the number given: the tint is 30% highlight and 70% white, and the
// pressed colour is half of each. The hot colour is 40% bar colour and 60% of a pale mix holding
// 16% highlight.
void TGXCustomOutlookBar::UpdateDerivedColours() {
    HighlightTint = MixColors(itemHighlightColor_, RGBColor(255, 255, 255), 0.3);
    ItemHotColor = MixColors(Color, MixColors(itemHighlightColor_, RGBColor(255, 255, 255), 0.16), 0.4);
    ItemDownColor = MixColors(itemHighlightColor_, RGBColor(255, 255, 255), 0.5);
}

void TGXCustomOutlookBar::SetFrameStyle(TGXOutlookFrameStyle style) {
    // These two styles draw with the highlight colour, so clNone is replaced. This runs before the
    // early return and so also applies when the style stays the same.
    if ((style == fsFrameButton || style == fsFrame) && itemHighlightColor_ == clNone)
        SetItemHightlightColor(clHighlight);
    if (frameStyle_ == style) return;
    frameStyle_ = style;
    update();
}

void TGXCustomOutlookBar::SetBackground(const QPixmap& picture) {
    background_ = picture;
    update();
}

void TGXCustomOutlookBar::ScaleBy(int m, int d) {
    if (m == d || d == 0) return;
    ScaleControl(*this, m, d);
    // These three fonts are separate from the widget's own font, so each is scaled here by the
    // same ratio m / d.
    for (QFont* f : {&SelectedFont, &ItemHightlightFont, &ButtonFont}) ScaleFontSize(*f, m, d);
    update();
}

void TGXCustomOutlookBar::SetItemHightlightColor(TColor color) {
    if (itemHighlightColor_ == color) return;
    itemHighlightColor_ = color;
    UpdateDerivedColours();
    update();
}

TGXOutlookItems* TGXCustomOutlookBar::AddButton() {
    // The index is the count before the insertion. The vector holds pointers, so the returned
    // button stays at its address as more are added; it belongs to the bar and lives until
    // ClearButtons or the bar's end.
    buttons_.push_back(std::make_unique<TGXOutlookItems>(this, GetButtonCount()));
    if (selectedButton_ < 0) selectedButton_ = 0;
    Changed();
    return buttons_.back().get();
}

void TGXCustomOutlookBar::ClearButtons() {
    // An open editor is closed and its text dropped while the buttons still exist.
    EndEdit(false);
    buttons_.clear();
    selectedItem_ = -1;
    selectedButton_ = -1;
    hiddenButtons_ = 0;
    update();
}

TGXOutlookItems* TGXCustomOutlookBar::GetButtons(int index) const {
    // Out of range gives null, which callers rely on when selectedButton_ is -1.
    return index >= 0 && index < GetButtonCount() ? buttons_[static_cast<size_t>(index)].get() : nullptr;
}

void TGXCustomOutlookBar::Changed() {
    if (selectedButton_ < 0 && !buttons_.empty()) selectedButton_ = 0;
    update();
}

void TGXCustomOutlookBar::DoChange() {
    if (OnChange) OnChange(this);
}

void TGXCustomOutlookBar::DoItemTextChange() {
    if (OnItemTextChange) OnItemTextChange(this);
}

// Expects the button's flag to be changed already. If button 2 of 0 to 3 is selected and gets
// hidden, 1 and 0 are tried, then 3; with none visible the selection becomes -1. MayChange is not
// asked and no slide is played.
void TGXCustomOutlookBar::ButtonVisibilityChanged(TGXOutlookItems* button) {
    hiddenButtons_ += button->Visible() ? 1 : -1;
    const int index = static_cast<int>(std::find_if(buttons_.begin(), buttons_.end(),
                                                    [button](const auto& b) { return b.get() == button; }) -
                                       buttons_.begin());
    if (button->Visible() || index != selectedButton_) return;
    // The selection moves to the nearest visible button before, else after.
    for (int i = index - 1; i >= 0; --i)
        if (GetButtons(i)->Visible()) return SelectButtonNow(i);
    for (int i = index + 1; i < GetButtonCount(); ++i)
        if (GetButtons(i)->Visible()) return SelectButtonNow(i);
    SelectButtonNow(-1);
}

void TGXCustomOutlookBar::SelectButtonNow(int value) {
    selectedButton_ = value;
    // The selected item and the scroll position are indexes into the list just closed, so both
    // start afresh. OnChange runs last and sees the finished state.
    selectedItem_ = -1;
    topItem_ = 0;
    Changed();
    DoChange();
}

void TGXCustomOutlookBar::SetSelectedButton(int value) {
    if (value < 0) {
        value = -1;
        for (const auto& b : buttons_)
            if (b->Visible()) {
                value = 0;
                break;
            }
    }
    if (value >= GetButtonCount() || value == selectedButton_) return;
    // A slide needs an open list to shrink and a visible widget. selectedButton_ then changes, and
    // OnChange fires, only when the slide has ended.
    if (SmoothScrolling && value != -1 && selectedButton_ >= 0 && isVisible()) {
        AnimateToButton(value);
    } else {
        SelectButtonNow(value);
    }
}

void TGXCustomOutlookBar::SetSelectedItem(int value) {
    if (value < 0) value = -1;
    TGXOutlookItems* button = GetButtons(selectedButton_);
    if (!button && value != -1) return;
    // A hidden item cannot be selected; asking for one clears the selection, while an index past
    // the end is ignored below.
    if (button && value >= 0 && value < button->Count() && !button->GetItem(value)->Visible()) value = -1;
    if (value == selectedItem_ || (button && value >= button->Count())) return;
    selectedItem_ = value;
    // A selection at or above the first shown item scrolls the list up to it.
    if (value != -1 && value <= topItem_) topItem_ = value;
    if (value > topItem_) {
        // Scroll until the new selection's caption ends inside the list.
        for (int guard = 0; guard < value; ++guard) {
            // Each pass draws with the new topItem_ to obtain fresh rectangles. An item that did
            // not fit has an empty TextRect, so the list moves on by one; the counter stops this
            // after value passes even if the caption can never fit.
            RenderBuffer();
            const QRect text = button->GetItem(value)->TextRect;
            if (!text.isEmpty() && text.bottom() < ItemsRect.bottom() - 4) break;
            ++topItem_;
        }
    }
    update();
    DoChange();
}

// Without a handler the change is allowed. mouseReleaseEvent asks this for buttons and items;
// SetSelectedButton and SetSelectedItem do not.
bool TGXCustomOutlookBar::MayChange() {
    bool canChange = true;
    if (OnChanging) OnChanging(this, canChange);
    return canChange;
}

// ---- slide -------------------------------------------------------------------

void TGXCustomOutlookBar::AnimateToButton(int newIndex) {
    animating_ = true;
    animFrom_ = selectedButton_;
    animTo_ = newIndex;
    animOffset_ = 0;
    RenderBuffer();
    // ItemsRect is left alone while animating_ is set, so this is the height of the list as last
    // drawn open.
    animDistance_ = ItemsRect.height();
    animTimer_.start(std::max(0, ScrollDelay));
}

void TGXCustomOutlookBar::AnimationStep() {
    animOffset_ += 5;
    // The slide ends once another step would pass the distance. With 203 pixels, offset 195 is
    // still drawn, and at 200 the new button is selected.
    if (animOffset_ + 5 > animDistance_) {
        animTimer_.stop();
        // Cleared before the selection, so the next rendering draws the items again.
        animating_ = false;
        SelectButtonNow(animTo_);
        return;
    }
    update();
}

// ---- painting ----------------------------------------------------------------

void TGXCustomOutlookBar::RenderBuffer() {
    // Computed on each rendering, so a changed font or margin takes effect with the next repaint.
    buttonHeight_ = QFontMetrics(ButtonFont).height() + 2 * ButtonMargin;
    if (buffer_.size() != size()) buffer_ = QImage(size(), QImage::Format_RGB32);
    QPainter p(&buffer_);
    p.fillRect(rect(), ToQColor(Color));
    Frame3D(p, rect(), clBtnShadow, clBtnHighlight);
    const QRect c = ClientRect();
    int visibleCount = 0;
    for (const auto& b : buttons_) visibleCount += b->Visible() ? 1 : 0;
    // What the visible buttons leave over: a client height of 296 with four buttons of 24 leaves
    // 200. Too many buttons leave 0, and then no list is drawn.
    const int itemsHeight = std::max(0, c.height() - visibleCount * buttonHeight_);
    int y = c.top();
    for (int i = 0; i < GetButtonCount(); ++i) {
        TGXOutlookItems* button = GetButtons(i);
        if (!button->Visible()) {
            // An empty rectangle, so a hidden button is not hit at its former place.
            button->ButtonRect = QRect(QPoint(-1, -1), QPoint(-2, -2));
            continue;
        }
        const QRect bar = Edges(c.left(), y, c.right() + 1, y + buttonHeight_);
        button->ButtonRect = bar;
        DrawBar(p, button, i, bar);
        y += buttonHeight_;
        // The open list; while sliding the old one shrinks as the new grows.
        int area = 0;
        if (animating_) {
            // The two heights add up to animDistance_, so buttons outside the moving pair stay
            // put: at offset 50 of 200 the new list has 50 and the old one 150.
            area = i == animTo_ ? animOffset_ : i == animFrom_ ? animDistance_ - animOffset_ : 0;
        } else if (i == selectedButton_) {
            area = itemsHeight;
        }
        if (area > 0) {
            const QRect items = Edges(c.left(), y, c.right() + 1, y + area);
            if (!animating_) ItemsRect = items;
            p.save();
            // The frame drawn by DrawItems reaches a pixel beyond the area; the clip keeps it and
            // long contents off the neighbouring buttons.
            p.setClipRect(items);
            DrawItems(p, button, items);
            p.restore();
            y += area;
        }
    }
}

void TGXCustomOutlookBar::DrawBar(QPainter& p, TGXOutlookItems* button, int index, const QRect& r) {
    const bool pressed = pressedKind_ == 1 && pressedIndex_ == index;
    p.fillRect(r, ToQColor(button->Color() != clNone ? button->Color() : ButtonColor));
    p.setFont(ButtonFont);
    // Swapping light and shadow makes the button look sunken, and the caption moves by one pixel
    // with it.
    if (pressed) {
        Frame3D(p, r, clBtnShadow, clBtnHighlight);
    } else {
        Frame3D(p, r, clBtnHighlight, clBtnShadow);
    }
    p.setPen(palette().color(QPalette::ButtonText));
    p.drawText(r.translated(pressed ? 1 : 0, pressed ? 1 : 0), Qt::AlignCenter | Qt::TextSingleLine,
               QString::fromStdString(button->Caption()));
}

void TGXCustomOutlookBar::DrawScrollButton(QPainter& p, const QRect& r, bool up, bool pressed, TColor face) {
    // These two styles show a press by the highlight colours instead of a sunken frame.
    const bool frameStyles = frameStyle_ == fsFrameButton || frameStyle_ == fsFrame;
    p.fillRect(r, ToQColor(pressed && frameStyles ? ItemDownColor : face));
    if (pressed) {
        if (frameStyles) {
            FrameRect(p, r, itemHighlightColor_);
        } else {
            Frame3D(p, r, clBtnShadow, clBtnHighlight);
        }
    } else {
        Frame3D(p, r, clBtnHighlight, clBtnShadow);
    }
    // A triangle 6 pixels wide and 3 tall, centred.
    const QPoint c = r.center() + (pressed ? QPoint(1, 1) : QPoint());
    QPolygon arrow;
    if (up) {
        arrow << QPoint(c.x() - 3, c.y() + 1) << QPoint(c.x() + 3, c.y() + 1) << QPoint(c.x(), c.y() - 2);
    } else {
        arrow << QPoint(c.x() - 3, c.y() - 1) << QPoint(c.x() + 3, c.y() - 1) << QPoint(c.x(), c.y() + 2);
    }
    p.setPen(ToQColor(cl3DDkShadow));
    p.setBrush(ToQColor(cl3DDkShadow));
    p.drawPolygon(arrow);
    // The caller goes on using the same painter, so the brush is put back to none.
    p.setBrush(Qt::NoBrush);
}

void TGXCustomOutlookBar::DrawItems(QPainter& p, TGXOutlookItems* button, const QRect& area) {
    // All rectangles are cleared first, so items scrolled away or not fitting cannot be hit, and
    // SetSelectedItem can tell that they were not drawn.
    for (int i = 0; i < button->Count(); ++i) button->GetItem(i)->ItemRect = button->GetItem(i)->TextRect = QRect();
    ScrollUpRect = ScrollDownRect = QRect();
    const TColor face = button->Color() != clNone ? button->Color() : Color;
    if (background_.isNull()) {
        p.fillRect(area, ToQColor(face));
    } else {
        TileOver(p, background_, area);
    }
    const QRect framed = area.adjusted(-1, 0, 1, 0);
    if (SlideBorder == sbBevel) {
        Frame3D(p, framed.adjusted(0, -1, 0, 1), clBtnShadow, clBtnHighlight);
    } else {
        Frame3D(p, framed, cl3DDkShadow, clBtnHighlight);
    }
    // During a slide only the background and the frame are drawn; items have no rectangles then
    // and do not react to the mouse.
    if (animating_) return;
    const QRect c = ClientRect();
    p.setFont(font());
    const QFontMetrics fm(font());
    int y = area.top() + TopSpacing;
    const int imageW = ImageSize.width(), imageH = ImageSize.height();
    bool needUp = false;
    // Hidden items above the top do not count: an up arrow appears only if scrolling back would
    // reveal something.
    for (int i = 0; i < topItem_ && i < button->Count(); ++i) needUp |= button->GetItem(i)->Visible();
    for (int i = topItem_; i < button->Count(); ++i) {
        TGXOutlookItem* item = button->GetItem(i);
        if (!item->Visible()) continue;
        const QString text = StripAccChar ? StripAmpersands(item->Caption()) : item->Caption();
        const int captionH = WordWrap ? fm.boundingRect(QRect(0, 0, c.width() - 4, 1000), Qt::TextWordWrap | Qt::AlignHCenter, text).height()
                                      : fm.height();
        int h = imageH + 4;
        // With an image 32 high and a caption of 15, the icon above the caption takes 36 + 15 =
        // 51, the icon beside it max(36, 15) = 36.
        h = IconLayout == ilLeft ? std::max(h, captionH) : h + captionH;
        QRect t = Edges(c.left() + 2, y, c.right() - 1, y + h + Spacing);
        // An item that would touch the bottom is not drawn even in part. The down arrow takes its
        // place and the loop ends, leaving the remaining items without rectangles.
        if (t.bottom() + 1 >= area.bottom() + 1) {
            ScrollDownRect = ScrollBtnStyle == sbSlider
                                 ? Edges(area.left(), area.bottom() + 1 - 10, area.right() + 1, area.bottom() + 2)
                                 : QRect(area.right() + 1 - 4 - style()->pixelMetric(QStyle::PM_ScrollBarExtent),
                                         area.bottom() + 1 - 4 - style()->pixelMetric(QStyle::PM_ScrollBarExtent),
                                         style()->pixelMetric(QStyle::PM_ScrollBarExtent),
                                         style()->pixelMetric(QStyle::PM_ScrollBarExtent));
            DrawScrollButton(p, ScrollDownRect, false, pressedKind_ == 3 && pressedIndex_ == 0, face);
            break;
        }
        // Centres the image with a margin of 4 on each side: a client width of 100 and an image of
        // 32 give an offset of 34 - 4 = 30 and a frame 40 wide.
        const int fl = c.left() + (c.width() - imageW) / 2 - 4;
        QRect f = Edges(fl, t.top(), fl + imageW + 8, t.top() + imageH + 8);
        const QRect imageFrame = f;
        // The comparison relies on the row styles coming last in the enum. Their frame spans the
        // width and takes in the caption, except with AllowEditing: HitTest checks ItemRect first,
        // so the caption must stay outside to be hit on its own.
        if (frameStyle_ >= fsRowRaised) {
            f.setLeft(1);
            f.setRight(c.right());
            if (!AllowEditing) f.setBottom(t.bottom());
        }
        item->ItemRect = f;
        p.setFont(font());
        const bool hot = hotKind_ == 2 && hotIndex_ == i;
        const bool pressed = pressedKind_ == 2 && pressedIndex_ == i;
        const bool anyPressed = pressedKind_ == 2;
        if (hot || pressed) {
            if (itemHighlightColor_ != clNone) {
                p.fillRect(f, ToQColor(frameStyle_ >= fsFrameButton ? HighlightTint : itemHighlightColor_));
                p.setFont(ItemHightlightFont);
            }
            if (frameStyle_ == fsFrameButton || frameStyle_ == fsFrame) {
                FrameRect(p, f, itemHighlightColor_);
            } else if (frameStyle_ != fsNone) {
                if (pressed || frameStyle_ == fsLowered || frameStyle_ == fsRowLowered) {
                    Frame3D(p, f, clBtnShadow, clBtnHighlight);
                } else {
                    Frame3D(p, f, cl3DLight, cl3DDkShadow);
                }
            }
        }
        // While some item is pressed, the selected one loses its selected look unless it is the
        // pressed one.
        if ((i == selectedItem_ && !anyPressed) || pressed) {
            if (frameStyle_ == fsButton || frameStyle_ == fsRowButton) {
                Frame3D(p, f, clBtnShadow, clBtnHighlight);
                p.setFont(SelectedFont);
            } else if (frameStyle_ == fsFrameButton) {
                // Drawn inside the frame, over the tint laid down above for a hot item.
                p.fillRect(f.adjusted(1, 1, -1, -1), ToQColor(hot || anyPressed ? ItemDownColor : ItemHotColor));
                FrameRect(p, f, itemHighlightColor_);
                if (hot || anyPressed) p.setFont(SelectedFont);
            } else if (frameStyle_ == fsFrame && anyPressed) {
                p.fillRect(f.adjusted(1, 1, -1, -1), ToQColor(ItemDownColor));
                FrameRect(p, f, itemHighlightColor_);
                p.setFont(SelectedFont);
            }
        }
        const int imageIndex = item->ImageIndex();
        // An index of -1 or past the end of Images leaves the place of the image blank.
        if (imageIndex >= 0 && imageIndex < static_cast<int>(Images.size())) {
            const QPoint at = IconLayout == ilLeft ? QPoint(t.left() + 1, Spacing / 2 + t.top() + 2)
                                                   : QPoint(imageFrame.left() + 4, imageFrame.top() + 4);
            p.drawPixmap(at, Images[static_cast<size_t>(imageIndex)]);
        }
        if (IconLayout == ilLeft) {
            t.setLeft(t.left() + imageW + 4);
            // Shrinks the rectangle around its middle to the caption's height. With captionH 15, h
            // 36 and Spacing 5, d is -13, so 13 pixels come off the top and the bottom and 41
            // becomes 15.
            const int d = (captionH - h - Spacing) / 2;
            t.adjust(0, -d, 0, d);
        } else {
            t.setTop(t.top() + imageH + 8);
        }
        // Kept after the layout adjustments, because HitTest and the caption editor use the place
        // where the text really is.
        item->TextRect = t;
        p.setPen(palette().color(QPalette::WindowText));
        const int align = (IconLayout == ilTop ? Qt::AlignHCenter : Qt::AlignLeft) | Qt::AlignTop;
        if (WordWrap) {
            p.drawText(t, align | Qt::TextWordWrap, text);
        } else {
            p.drawText(t, align | Qt::TextSingleLine, fm.elidedText(text, Qt::ElideRight, t.width()));
        }
        y += h + Spacing;
    }
    // Drawn after the items, so the arrow lies on top of them; HitTest tries the arrows first for
    // the same reason.
    if (needUp) {
        const int s = style()->pixelMetric(QStyle::PM_ScrollBarExtent);
        ScrollUpRect = ScrollBtnStyle == sbSlider ? Edges(area.left(), area.top() - 1, area.right() + 1, area.top() + 10)
                                                  : QRect(area.right() + 1 - 4 - s, area.top() + 4, s, s);
        DrawScrollButton(p, ScrollUpRect, true, pressedKind_ == 3 && pressedIndex_ == 1, face);
    }
}

void TGXCustomOutlookBar::paintEvent(QPaintEvent*) {
    // Rendering on every paint also renews the rectangles, so after a repaint hit tests match the
    // screen.
    RenderBuffer();
    QPainter p(this);
    p.drawImage(0, 0, buffer_);
}

void TGXCustomOutlookBar::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    update();
}

void TGXCustomOutlookBar::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::PaletteChange) {
        // The mixed colours are stored values, so they must be computed again when the colours
        // they came from may have changed.
        UpdateDerivedColours();
        update();
    }
}

// ---- hit test and mouse -----------------------------------------------------

void TGXCustomOutlookBar::HitTest(int x, int y, int& index, TGXHitKind& kind) const {
    const QPoint pt(x, y);
    index = -1;
    kind = 0;
    if (ScrollUpRect.contains(pt)) {
        kind = 3, index = 1;
        return;
    }
    if (ScrollDownRect.contains(pt)) {
        kind = 3, index = 0;
        return;
    }
    for (int i = 0; i < GetButtonCount(); ++i) {
        if (GetButtons(i)->ButtonRect.contains(pt)) {
            kind = 1, index = i;
            return;
        }
    }
    TGXOutlookItems* button = GetButtons(selectedButton_);
    if (!button) return;
    for (int i = 0; i < button->Count(); ++i) {
        if (button->GetItem(i)->ItemRect.contains(pt)) {
            kind = 2, index = i;
            return;
        }
        if (button->GetItem(i)->TextRect.contains(pt)) {
            kind = 4, index = i;
            return;
        }
    }
}

void TGXCustomOutlookBar::mousePressEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mousePressEvent(e);
    int index = -1;
    TGXHitKind kind = 0;
    HitTest(e->position().toPoint().x(), e->position().toPoint().y(), index, kind);
    // Text in an open editor is kept. EndEdit stores it in the selected item, so it runs here,
    // before the release can move the selection.
    EndEdit(true);
    if (AllowEditing) {
        if (kind != 2 && kind != 4) {
            editItem_ = -1;
        } else if (kind == 4 && index == editItem_) {
            StartEdit(index);
        } else {
            editItem_ = index;
        }
    }
    pressedKind_ = kind;
    pressedIndex_ = index;
    hotKind_ = 0;
    update();
}

void TGXCustomOutlookBar::mouseReleaseEvent(QMouseEvent* e) {
    if (e->button() != Qt::LeftButton) return QWidget::mouseReleaseEvent(e);
    int index = -1;
    TGXHitKind kind = 0;
    HitTest(e->position().toPoint().x(), e->position().toPoint().y(), index, kind);
    // Arrows and captions do not ask MayChange; for them the OnChanging handler is not called.
    const bool allowed = (kind != 1 && kind != 2) || MayChange();
    TGXOutlookItems* button = GetButtons(selectedButton_);
    if (allowed) {
        if (kind == 1) {
            SetSelectedButton(index);
        } else if (kind == 2 && button) {
            // Cleared before the selection and the handlers run, since SetSelectedItem may render
            // the bar on the way.
            pressedKind_ = hotKind_ = 0;
            TGXOutlookItem* item = button->GetItem(index);
            // A disabled item is neither selected nor clicked, yet OnItemClick below still fires
            // for it.
            if (item->Enabled()) {
                SetSelectedItem(index);
                ClickItem(item);
            }
            if (OnItemClick) OnItemClick(this);
        } else if (kind == 3 && button) {
            const int step = index == 1 ? -1 : 1;
            // Moves the top to the next visible item in the arrow's direction. From top 2 with
            // item 3 hidden, a step down goes to 4; with no visible item that way the top stays.
            for (int i = topItem_ + step; i >= 0 && i < button->Count(); i += step) {
                if (button->GetItem(i)->Visible()) {
                    topItem_ = i;
                    break;
                }
            }
        } else if (kind == 4 && button) {
            // A click on the caption selects the item but does not run its click handler or
            // action.
            if (button->GetItem(index)->Enabled()) SetSelectedItem(index);
            if (OnItemTextClick) OnItemTextClick(this);
        }
    }
    pressedKind_ = hotKind_ = 0;
    pressedIndex_ = hotIndex_ = -1;
    update();
}

void TGXCustomOutlookBar::mouseMoveEvent(QMouseEvent* e) {
    int index = -1;
    TGXHitKind kind = 0;
    HitTest(e->position().toPoint().x(), e->position().toPoint().y(), index, kind);
    // Moves within the same target cause no repaint and no new hint.
    if (kind == hotKind_ && index == hotIndex_) return;
    hotKind_ = kind;
    hotIndex_ = index;
    update();
    QString hint = savedHint_;
    TGXOutlookItems* button = GetButtons(selectedButton_);
    // Buttons and items show their own hint, even an empty one; elsewhere the hint kept by the
    // constructor returns.
    if (index >= 0 && kind == 1) hint = QString::fromStdString(GetButtons(index)->Hint);
    if (index >= 0 && (kind == 2 || kind == 4) && button) hint = button->GetItem(index)->Hint();
    setToolTip(hint);
    // Closes a tip still showing the previous target's text.
    QToolTip::hideText();
}

void TGXCustomOutlookBar::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
    // Kind 2 is the only hot state that is drawn, so leaving from anything else needs no repaint.
    if (hotKind_ == 2) {
        hotKind_ = 0;
        update();
    }
}

void TGXCustomOutlookBar::ClickItem(TGXOutlookItem* item) {
    // Linking clears the item's handler: one set afterwards is the item's own
    // and runs instead of the action.
    if (item->OnClick) {
        item->OnClick(item);
    } else if (item->ActionLink()) {
        item->ActionLink()->Execute();
    }
}

// ---- caption editing --------------------------------------------------------

void TGXCustomOutlookBar::StartEdit(int index) {
    TGXOutlookItems* button = GetButtons(selectedButton_);
    if (!button || index < 0 || index >= button->Count()) return;
    editing_ = true;
    // The editor is created on first use and then reused; as a child of the bar it is deleted with
    // it. The event filter lets the bar catch Return and Escape.
    if (!editor_) {
        editor_ = new QLineEdit(this);
        editor_->setFrame(false);
        editor_->installEventFilter(this);
    }
    const QRect t = button->GetItem(index)->TextRect;
    // The place comes from the last rendering, the height from the editor itself.
    editor_->setGeometry(t.left(), t.top(), t.width(), editor_->sizeHint().height());
    editor_->setText(button->GetItem(index)->Caption());
    editor_->selectAll();
    editor_->show();
    editor_->setFocus();
}

void TGXCustomOutlookBar::EndEdit(bool keep) {
    if (!editing_) return;
    // Cleared before hide(), so a nested call caused by the focus change returns at once.
    editing_ = false;
    editor_->hide();
    TGXOutlookItems* button = GetButtons(selectedButton_);
    // With keep false, or without a valid selected item, the text is dropped and OnItemTextChange
    // does not fire.
    if (keep && button && selectedItem_ >= 0 && selectedItem_ < button->Count()) {
        button->GetItem(selectedItem_)->SetCaption(editor_->text());
        setFocus();
        DoItemTextChange();
    }
}

bool TGXCustomOutlookBar::eventFilter(QObject* watched, QEvent* e) {
    if (watched == editor_ && e->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Return || key == Qt::Key_Enter || key == Qt::Key_Escape) {
            EndEdit(key != Qt::Key_Escape);
            // Swallowed, so the line edit does not handle these keys as well. Return and Enter
            // keep the text, Escape discards it.
            return true;
        }
    }
    return QWidget::eventFilter(watched, e);
}

// ---- stored form ----------------------------------------------------------------

void TGXCustomOutlookBar::WriteDefinedProperties(std::vector<TComponentProperty>& out) const {
    // A bar without buttons stores nothing at all.
    if (buttons_.empty()) return;
    // The list alternates a button's caption with the collection of its items, for example "Mail",
    // its items, "Tools", its items. ReadDefinedProperty depends on this order.
    TComponentValue list = TComponentValue::MakeList({});
    for (const auto& button : buttons_) {
        list.list.push_back(TComponentValue::MakeString(button->Caption()));
        TComponentValue items;
        items.kind = TComponentValue::Collection;
        for (int i = 0; i < button->Count(); ++i) {
            const TGXOutlookItem* item = button->GetItem(i);
            // Only values that differ from the defaults are stored. An item with all defaults
            // still adds an empty entry, which keeps the number and order of items.
            std::vector<TComponentProperty> props;
            if (!item->Caption().isEmpty()) props.push_back({"Caption", TComponentValue::MakeString(item->Caption().toStdString())});
            if (!item->Enabled()) props.push_back({"Enabled", TComponentValue::MakeIdent("False")});
            if (item->ImageIndex() != -1) props.push_back({"ImageIndex", TComponentValue::MakeInteger(item->ImageIndex())});
            if (item->Tag() != 0) props.push_back({"Tag", TComponentValue::MakeInteger(item->Tag())});
            if (!item->Visible()) props.push_back({"Visible", TComponentValue::MakeIdent("False")});
            if (!item->Hint().isEmpty()) props.push_back({"Hint", TComponentValue::MakeString(item->Hint().toStdString())});
            items.items.push_back(std::move(props));
        }
        list.list.push_back(std::move(items));
    }
    out.push_back({"List", std::move(list)});
}

bool TGXCustomOutlookBar::ReadDefinedProperty(const TComponentProperty& property) {
    // False tells the caller that the property is not one handled here.
    if (!SameTextAscii(property.Name, "List")) return false;
    // Holds the button still waiting for its items. A string starts a new button, the collection
    // after it fills that button, and a collection without a string before it gets a button with
    // no caption. Buttons are added to those already in the bar.
    TGXOutlookItems* button = nullptr;
    for (const TComponentValue& v : property.Value.list) {
        if (v.kind == TComponentValue::Collection) {
            if (!button) button = AddButton();
            for (const auto& props : v.items) {
                TGXOutlookItem* item = button->Add();
                for (const auto& p : props) {
                    // A property that cannot be set stops the reading with an exception; buttons
                    // and items added up to then stay in the bar.
                    if (SetPropertyFromText(item, p.Name, p.Value.AsText()) != kPropertySet)
                        throw EComponentError("Property " + p.Name + " does not exist in TGXOutlookItem.");
                }
            }
            // Reset so that a second collection in a row opens a button of its own instead of
            // adding to the last one.
            button = nullptr;
            continue;
        }
        button = AddButton();
        button->SetCaption(v.AsText());
    }
    return true;
}

}  // namespace kx
