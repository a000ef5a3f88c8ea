#include "client/ui/framework/window_item.h"

#include <QEnterEvent>
#include <QMouseEvent>
#include <QPainter>

#include "client/ui/connections/image_list.h"
#include "common/ui/controls/colour_drawing.h"
#include "common/ui/controls/gdi_drawing.h"

namespace kx {
namespace {

const QColor kTileBlue(8, 55, 114);
const QColor kTileHot(254, 145, 78);

}  // namespace

TKXC_WindowItem::TKXC_WindowItem(QWidget* parent) : QWidget(parent) {
    resize(150, 200);
    setAttribute(Qt::WA_Hover);
    QPalette p = palette();
    p.setColor(QPalette::Window, ToQColor(clBtnFace));
    setPalette(p);
    setAutoFillBackground(true);
}

void TKXC_WindowItem::SetCaption(const std::string& value) {
    if (caption_ == value) return;
    caption_ = value;
    update();
}

void TKXC_WindowItem::SetDescription(const std::string& value) {
    description_.clear();
    size_t start = 0;
    for (;;) {
        const size_t end = value.find("\\n", start);
        description_.push_back(value.substr(start, end == std::string::npos ? std::string::npos : end - start));
        if (end == std::string::npos) break;
        start = end + 2;
    }
    update();
}

void TKXC_WindowItem::SetDown(bool value) {
    if (down_ == value) return;
    down_ = value;
    if (value && parentWidget())
        for (auto* sibling : parentWidget()->findChildren<TKXC_WindowItem*>(Qt::FindDirectChildrenOnly))
            if (sibling != this) sibling->SetDown(false);
    state_ = value ? TState::Down : TState::Up;
    update();
}

void TKXC_WindowItem::SetMargin(int value) {
    if (value < -1 || margin_ == value) return;
    margin_ = value;
    update();
}

bool TKXC_WindowItem::HasCloseButton() const { return SubBtnsImages && SubCloseBtnImageIndex >= 0; }

void TKXC_WindowItem::SetPicture(const QImage& picture) {
    picture_ = picture;
    update();
}

void TKXC_WindowItem::paintEvent(QPaintEvent*) {
    QPainter p(this);
    if (!isEnabled()) state_ = TState::Disabled;
    else if (state_ == TState::Disabled) state_ = down_ ? TState::Down : TState::Up;
    const int w = width(), h = height();
    FillGradientRect(&p, QRectF(1, 1, w - 2, 29), RGBColor(213, 220, 231), kGradientHorizontal, RGBColor(238, 244, 244));
    const bool hot = state_ == TState::Pressed || down_ || (mouseInside_ && isEnabled());
    const QColor frame = hot ? kTileHot : kTileBlue;
    if (!Icon.isNull()) p.drawPixmap(5, 5, Icon.pixmap(16, 16));
    if (HasCloseButton()) {
        const QPixmap image = SubBtnsImages->Pixmap(SubCloseBtnImageIndex);
        const QSize size = SubBtnsImages->Size();
        p.drawPixmap(w - size.width() - 1, 1, image);
        p.setPen(frame);
        p.setBrush(Qt::NoBrush);
        p.drawRect(QRect(QPoint(w - size.width() - 1, 0), QPoint(w - 1, size.height())));
    }
    QFont captionFont = font();
    captionFont.setPointSize(10);
    captionFont.setBold(true);
    p.setFont(captionFont);
    p.setPen(kTileBlue);
    const QRect captionRect(QPoint(25, 5), QPoint(w - 18, 29));
    p.drawText(captionRect, Qt::AlignLeft | Qt::AlignTop | Qt::TextSingleLine,
               QFontMetrics(captionFont).elidedText(QString::fromStdString(caption_), Qt::ElideNone, captionRect.width()));
    const int y = 5 + QFontMetrics(captionFont).height() + 8;
    if (!picture_.isNull()) p.drawImage(1, y, picture_);
    p.setPen(frame);
    p.drawLine(0, y, w - 1, y);
    p.drawLine(0, y + 1, w - 1, y + 1);
    if (!mouseInside_ || !isEnabled() || picture_.isNull()) {
        QFont text = font();
        text.setPointSize(8);
        text.setBold(false);
        p.setFont(text);
        const QFontMetrics fm(text);
        int line = y + 4;
        for (const std::string& d : description_) {
            const QString s = QString::fromStdString(d);
            const QRect r(25, line, fm.horizontalAdvance(s), fm.height());
            p.fillRect(r, palette().color(QPalette::Window));
            p.setPen(palette().color(QPalette::WindowText));
            p.drawText(r, Qt::AlignLeft | Qt::AlignTop, s);
            line += fm.height();
        }
    }
    p.setBrush(Qt::NoBrush);
    if (hot) {
        p.setPen(QPen(kTileHot, 2));
        p.drawRect(QRect(1, 1, w - 2, h - 2));
    } else {
        p.setPen(kTileBlue);
        p.drawRect(QRect(0, 0, w - 1, h - 1));
    }
}

void TKXC_WindowItem::mousePressEvent(QMouseEvent* e) {
    if (e->button() == Qt::LeftButton && isEnabled() && !down_) {
        state_ = TState::Pressed;
        update();
    }
    QWidget::mousePressEvent(e);
}

void TKXC_WindowItem::mouseReleaseEvent(QMouseEvent* e) {
    QWidget::mouseReleaseEvent(e);
    if (e->button() != Qt::LeftButton) return;
    if (state_ == TState::Pressed) state_ = down_ ? TState::Down : TState::Up;
    update();
    const QPoint pos = e->position().toPoint();
    if (!rect().contains(pos)) return;
    if (HasCloseButton() && pos.x() > width() - 16 && pos.y() < 16) {
        if (OnCloseClick) OnCloseClick(*this);
        return;
    }
    if (OnClick) OnClick(*this);
}

void TKXC_WindowItem::mouseDoubleClickEvent(QMouseEvent* e) {
    QWidget::mouseDoubleClickEvent(e);
    if (down_ && OnDblClick) OnDblClick(*this);
}

void TKXC_WindowItem::enterEvent(QEnterEvent* e) {
    QWidget::enterEvent(e);
    if (!isEnabled() || QWidget::mouseGrabber()) return;
    mouseInside_ = true;
    update();
}

void TKXC_WindowItem::leaveEvent(QEvent* e) {
    QWidget::leaveEvent(e);
    mouseInside_ = false;
    update();
}

void TKXC_WindowItem::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::EnabledChange || e->type() == QEvent::FontChange) update();
}

}  // namespace kx
