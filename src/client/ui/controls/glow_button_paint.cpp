// Measuring and painting of the glow button.
#include <QPainter>
#include <QPainterPath>

#include <algorithm>

#include "client/ui/connections/image_list.h"
#include "client/ui/controls/glow_button.h"
#include "common/ui/controls/colour_drawing.h"

namespace kx {
namespace {

constexpr TColor kGlowFocusFrame = 0xE4AD89;
constexpr TColor kGlowDisabledText = 0x808080;

// Each channel at 90 percent: the half of a split button the mouse is not over.
TColor Darker90(TColor color) {
    const TColor c = ColorToRGB(color);
    return RGBColor(static_cast<uint8_t>(RedOf(c) * 0.9), static_cast<uint8_t>(GreenOf(c) * 0.9),
                    static_cast<uint8_t>(BlueOf(c) * 0.9));
}

TGlowColorSet DarkerSet(TGlowColorSet set) {
    for (TColor* c : {&set.Color, &set.ColorTo, &set.ColorMirror, &set.ColorMirrorTo}) *c = Darker90(*c);
    return set;
}

// The two characters \n stand for a line break.
QString WithLineBreaks(const std::string& text) {
    return QString::fromStdString(text).replace(QStringLiteral("\\n"), QStringLiteral("\n"));
}

QBrush GlowBrush(const QRectF& half, TGDIPGradient kind, TColor outer, TColor inner, bool upper) {
    if (kind == ggRadial) {
        QRadialGradient g(QPointF(0.5, upper ? 0.0 : 1.0), 1.0);
        g.setCoordinateMode(QGradient::ObjectMode);
        g.setColorAt(0, ToQColor(inner));
        g.setColorAt(1, ToQColor(outer));
        return QBrush(g);
    }
    QLinearGradient g = kind == ggDiagonalForward    ? QLinearGradient(half.topLeft(), half.bottomRight())
                        : kind == ggDiagonalBackward ? QLinearGradient(half.topRight(), half.bottomLeft())
                                                     : QLinearGradient(half.topLeft(), half.bottomLeft());
    g.setColorAt(0, ToQColor(upper ? inner : outer));
    g.setColorAt(1, ToQColor(upper ? outer : inner));
    return QBrush(g);
}

// Fills the part of the outline inside clip: upper half ColorTo to Color,
// lower half ColorMirror to ColorMirrorTo.
void FillGlow(QPainter& p, const QPainterPath& outline, const QRectF& clip, const TGlowColorSet& set) {
    const QRectF box = outline.boundingRect();
    const QRectF upper(box.left(), box.top(), box.width(), box.height() / 2);
    const QRectF lower(box.left(), upper.bottom(), box.width(), box.height() - upper.height());
    QPainterPath clipPath;
    clipPath.addRect(clip);
    for (const bool isUpper : {true, false}) {
        const QRectF half = isUpper ? upper : lower;
        QPainterPath halfPath;
        halfPath.addRect(half);
        const QPainterPath area = outline.intersected(halfPath).intersected(clipPath);
        const TGDIPGradient kind = isUpper ? set.Gradient : set.GradientMirror;
        const QBrush brush = isUpper ? GlowBrush(half, kind, set.Color, set.ColorTo, true)
                                     : GlowBrush(half, kind, set.ColorMirror, set.ColorMirrorTo, false);
        p.fillPath(area, brush);
    }
}

// A solid triangle of rows (or columns) of 5, 3 and 1 pixels, lit by white
// pixels along its far edge.
void DrawArrow(QPainter& p, const QRect& part, bool pointsRight, bool disabled) {
    const int x0 = part.left() + (part.width() - 5) / 2 + 1, y0 = part.top() + (part.height() - 5) / 2 + 1;
    const QColor ink = disabled ? ToQColor(kGlowDisabledText) : QColor(Qt::black);
    for (int i = 0; i < 3; ++i) {
        const int length = 5 - 2 * i;
        if (pointsRight) {
            p.fillRect(x0 + i, y0 + i, 1, length, ink);
            p.fillRect(x0 + i + 1, y0 + i + length, 1, 1, Qt::white);
        } else {
            p.fillRect(x0 + i, y0 + i, length, 1, ink);
            p.fillRect(x0 + i + length, y0 + i + 1, 1, 1, Qt::white);
        }
    }
}

int TextFlags(bool wordWrap) {
    return Qt::AlignLeft | Qt::AlignTop | Qt::TextShowMnemonic | (wordWrap ? Qt::TextWordWrap : 0);
}

}  // namespace

QString TX2_GlowButton::DisplayCaption() const { return showCaption_ ? WithLineBreaks(caption_) : QString(); }

QString TX2_GlowButton::DisplayNotes() const {
    std::string text;
    for (const std::string& line : notes_) text += line + "\r\n";
    if (text.size() >= 2) text.resize(text.size() - 2);  // the trailing CR LF
    return WithLineBreaks(text).remove(QLatin1Char('\r'));
}

const TImageList* TX2_GlowButton::PaintImages() const {
    if (const TImageList* images = ActionImageList()) return images;
    if (!isEnabled() && DisabledImages) return DisabledImages;
    if (mouseInside_ && HotImages) return HotImages;
    return Images;
}

QSize TX2_GlowButton::ImageSize() const {
    const TImageList* images = PaintImages();
    return images && imageIndex_ >= 0 && imageIndex_ < images->Count() ? images->Size() : QSize(0, 0);
}

TGlowColorSet TX2_GlowButton::CurrentColorSet() const {
    TGlowColorSet set;
    const int state = State();
    if (state == kGlowDisabled)
        set = Appearance.Disabled;
    else if (state == kGlowPressed && Style == bsButton)
        set = Appearance.Down;
    else if (state == kGlowChecked || state == kGlowPressed)
        set = Appearance.Checked;
    else if ((mouseInside_ || hasFocus()) && !keyHeld_)
        set = Appearance.Hot;
    else
        set = Appearance.Normal;
    if (Position != bpStandalone && leftHeld_) set.BorderColor = Appearance.Normal.BorderColor;
    return set;
}

QSize TX2_GlowButton::ContentSize() const {
    const QSize image = ImageSize();
    const QString caption = DisplayCaption(), notes = DisplayNotes();
    const QRect unbounded(0, 0, 100000, 100000);
    const QSize captionSize =
        caption.isEmpty() ? QSize() : fontMetrics().boundingRect(unbounded, TextFlags(false), caption).size();
    const QSize notesSize =
        notes.isEmpty() ? QSize() : QFontMetrics(NotesFont).boundingRect(unbounded, TextFlags(false), notes).size();
    const int gap = caption.isEmpty() && notes.isEmpty() ? 0 : spacing_;
    const int textWidth = std::max(captionSize.width(), notesSize.width());
    const int textHeight = captionSize.height() + notesSize.height();
    const bool across = Layout == blGlyphTop || Layout == blGlyphBottom || Layout == blGlyphTopAdjusted ||
                        Layout == blGlyphBottomAdjusted;
    const int contentWidth = across ? std::max(image.width(), textWidth) : image.width() + gap + textWidth;
    const int contentHeight = across ? image.height() + gap + textHeight : std::max(image.height(), textHeight);
    int w = 3 * spacing_ + contentWidth + 2 * marginHorz_ + 2;
    int h = 2 * spacing_ + contentHeight + 2 * marginVert_;
    if (DropDownButton) (DropDownPosition == dpRight ? w : h) += DropDownSize;
    return {w, h};
}

TGlowButtonGeometry TX2_GlowButton::Geometry() const {
    TGlowButtonGeometry g;
    const int x = 0, y = 0, w = width() - 1, h = height();
    const int mh = marginHorz_, mv = marginVert_, dd = DropDownSize;
    const QSize image = ImageSize();
    const int iw = image.width(), ih = image.height();
    const int gap = DisplayCaption().isEmpty() && notes_.empty() ? 0 : spacing_;
    const int gd = DropDownButton ? spacing_ : 0;
    const bool partRight = DropDownButton && DropDownPosition == dpRight;
    const bool partBottom = DropDownButton && DropDownPosition == dpBottom;
    if (DropDownButton)
        g.DropDown = partRight ? QRect(x + w - dd, y, dd, h) : QRect(x, y + h - dd, w, dd);
    if (w < iw + gap + (partRight ? gd + dd : 0) || h < ih + 2 * mv + (partBottom ? gd + dd : 0)) {
        g.ImageOnly = true;
        g.Image = QRect(x + mh, y + mv, iw, ih);
        return g;
    }
    switch (Layout) {
    case blGlyphLeft:
    case blGlyphLeftAdjusted:
        g.Image = QRect(x + mh, y + (h - ih) / 2, iw, ih);
        g.Text = QRect(g.Image.left() + iw + gap, y + mv, w - iw - mh - dd - gd, h - 2 * mv);
        break;
    case blGlyphRight:
    case blGlyphRightAdjusted:
        g.Text = QRect(x + mh, y + mv, w - iw - mh - dd - gd - gap, h - 2 * mv);
        g.Image = QRect(g.Text.left() + g.Text.width() + gap, y + (h - ih) / 2, iw, ih);
        break;
    case blGlyphTop:
    case blGlyphTopAdjusted:
        g.Image = QRect(x + (w - iw) / 2, y + mv, iw, ih);
        g.Text = QRect(x + mh, g.Image.top() + ih + gap, w - 2 * mh, h - ih - mh - dd - gd);
        break;
    case blGlyphBottom:
    case blGlyphBottomAdjusted:
        g.Text = QRect(x + mh, y + mv, w - 2 * mh, h - ih - mh - dd - gd - gap);
        g.Image = QRect(x + (w - iw) / 2, g.Text.top() + g.Text.height() + gap, iw, ih);
        break;
    }
    return g;
}

void TX2_GlowButton::paintEvent(QPaintEvent*) {
    QPainter p(this);
    p.setRenderHint(QPainter::Antialiasing);
    const TGlowButtonGeometry g = Geometry();
    const QRectF box(0.5, 0.5, width() - 2, height() - 1);
    const qreal radius = ButtonFrame == bfHalfCircle ? std::max(0.0, height() / 2.0 - 2) : 3.0;
    QPainterPath outline;
    if (ButtonFrame == bfCircle)
        outline.addEllipse(box);
    else
        outline.addRoundedRect(box, radius, radius);

    const TGlowColorSet set = CurrentColorSet();
    const bool split = DropDownButton && DropDownSplit;
    if (split) {
        const QRectF part(g.DropDown);
        const QRectF main = DropDownPosition == dpRight ? QRectF(0, 0, part.left(), height())
                                                        : QRectF(0, 0, width(), part.top());
        const bool darkenMain = mouseInside_ && mouseInDropDown_, darkenPart = mouseInside_ && !mouseInDropDown_;
        FillGlow(p, outline, main, darkenMain ? DarkerSet(set) : set);
        FillGlow(p, outline, part, darkenPart ? DarkerSet(set) : set);
    } else {
        FillGlow(p, outline, rect(), set);
    }
    if (BorderStyle == 1) p.strokePath(outline, QPen(ToQColor(set.BorderColor), 1));
    if (hasFocus() && FocusType == ftBorder) {
        QPainterPath inner;
        inner.addRoundedRect(box.adjusted(1, 1, -1, -1), radius, radius);
        p.strokePath(inner, QPen(ToQColor(kGlowFocusFrame), 1));
    }
    p.setRenderHint(QPainter::Antialiasing, false);

    if (const TImageList* images = PaintImages(); images && !g.Image.isEmpty()) {
        const QIcon icon = images->Image(imageIndex_);
        const bool greyed = !isEnabled() && images != DisabledImages;
        p.drawPixmap(g.Image.topLeft(), icon.pixmap(images->Size(), greyed ? QIcon::Disabled : QIcon::Normal));
    }
    if (!g.ImageOnly) {
        QFont captionFont = font();
        captionFont.setStyleStrategy(QFont::PreferAntialias);
        QFont notesFont = NotesFont;
        notesFont.setStyleStrategy(QFont::PreferAntialias);
        const QColor captionColor = isEnabled() ? palette().color(QPalette::WindowText) : ToQColor(kGlowDisabledText);
        const QColor notesColor = isEnabled() ? NotesColor : ToQColor(kGlowDisabledText);
        const int flags = TextFlags(WordWrap);
        QString caption = DisplayCaption();
        const QString notes = DisplayNotes();
        if (Trimming != Qt::ElideNone && !WordWrap)
            caption = QFontMetrics(captionFont).elidedText(caption, Trimming, g.Text.width(), Qt::TextShowMnemonic);
        const QSize captionSize = QFontMetrics(captionFont).boundingRect(g.Text, flags, caption).size();
        const QSize notesSize =
            notes.isEmpty() ? QSize() : QFontMetrics(notesFont).boundingRect(g.Text, flags, notes).size();
        QRect captionRect;
        if (notes.isEmpty()) {
            captionRect = QRect(g.Text.left() + std::max(0, (g.Text.width() - captionSize.width()) / 2),
                                g.Text.top() + std::max(0, (g.Text.height() - captionSize.height()) / 2),
                                g.Text.width(), g.Text.height());
        } else {
            const int top =
                g.Text.top() + std::max(0, (g.Text.height() - captionSize.height() - notesSize.height()) / 2);
            captionRect = QRect(g.Text.left(), top, g.Text.width(), captionSize.height());
            p.setFont(notesFont);
            p.setPen(notesColor);
            p.drawText(QRect(g.Text.left(), top + captionSize.height(), g.Text.width(), notesSize.height()), flags,
                       notes);
        }
        p.setFont(captionFont);
        p.setPen(captionColor);
        p.drawText(captionRect, flags, caption);
    }
    if (DropDownButton) {
        if (split) {
            p.setPen(ToQColor(set.BorderColor));
            if (DropDownPosition == dpRight)
                p.drawLine(g.DropDown.left(), 1, g.DropDown.left(), height() - 2);
            else
                p.drawLine(1, g.DropDown.top(), width() - 2, g.DropDown.top());
        }
        DrawArrow(p, g.DropDown, DropDownDirection == ddRight, !isEnabled());
    }
}

}  // namespace kx
