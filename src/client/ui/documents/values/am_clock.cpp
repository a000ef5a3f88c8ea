/*
 * Draws an analog clock over a dial picture and keeps the shown time in Hour, Minute and Second,
 * which painting, hit testing and CurrentTime() share. While the clock is enabled, the timer calls
 * Tick(), which reads the system time, repaints and reports changed units. While it is stopped, a
 * left press picks a hand through HandAt(), moves set the time through DragTo(), and the release
 * calls OnMouseUp before the drag ends. All hand positions come from PointAt(), so what is drawn
 * and what can be grabbed agree.
 */
#include "client/ui/documents/values/am_clock.h"

#include <QBitmap>
#include <QMouseEvent>
#include <QPainter>

#include <cmath>
#include <numbers>

#include "client/core/options/thr_simple_timer.h"

namespace kx {

namespace {

constexpr double kPi = std::numbers::pi;

// The grab area is a square of 2 * margin + 1 pixels a side around b, not a circle.
bool Near(QPoint a, QPoint b, int margin) {
    return std::abs(a.x() - b.x()) <= margin && std::abs(a.y() - b.y()) <= margin;
}

}  // namespace

TAMClock::TAMClock(QWidget* parent) : QWidget(parent), Timer(std::make_unique<TThrSimpleTimer>()) {
    setObjectName("amClock");
    // Qt does not erase the background of an opaque widget, so paintEvent() must cover every pixel
    // itself.
    setAttribute(Qt::WA_OpaquePaintEvent);
    resize(100, 100);
    Seconds = {10, Qt::red, 48, 1};
    // Integer arithmetic: the minutes hand is 43 pixels long and the hours hand 33, against 48 for
    // the seconds.
    Minutes = {0, Qt::black, 48 * 90 / 100, 2};
    Hours = {0, Qt::black, 48 * 70 / 100, 2};
    Timer->SetInterval(Interval_);
    Timer->OnTimer = [this](TThrSimpleTimer&) { Tick(); };
    Timer->SetEnabled(ClockEnabled_);
    SetPicture(DefaultDial(QSize(100, 100)));
    // Starting from the present time keeps the first tick from reporting an hour, minute or second
    // that has not changed.
    const QTime now = QTime::currentTime();
    LastHour = static_cast<uint16_t>(now.hour());
    LastMinute = static_cast<uint16_t>(now.minute());
    LastSecond = static_cast<uint16_t>(now.second());
}

// The callback captures this, so it is cleared before the members it uses are destroyed.
TAMClock::~TAMClock() { Timer->OnTimer = nullptr; }

QPixmap TAMClock::DefaultDial(QSize size) {
    QPixmap dial(size);
    dial.fill(QColor(0x80, 0x80, 0x00));
    QPainter p(&dial);
    p.setRenderHint(QPainter::Antialiasing);
    const QPointF c(size.width() / 2.0, size.height() / 2.0);
    const double r = std::min(size.width(), size.height()) / 2.0 - 1;
    p.setPen(QPen(QColor(0x60, 0x60, 0x60), 1.5));
    p.setBrush(Qt::white);
    p.drawEllipse(c, r, r);
    for (int i = 0; i < 60; ++i) {
        // The added 3/4 turn puts mark 0 at twelve o'clock; every fifth mark is an hour mark,
        // longer and thicker.
        const double a = i * 2 * kPi / 60 + 3 * kPi / 2;
        const bool hour = i % 5 == 0;
        const double inner = r - (hour ? 7 : 3);
        p.setPen(QPen(Qt::black, hour ? 2 : 1));
        p.drawLine(QPointF(c.x() + std::cos(a) * inner, c.y() + std::sin(a) * inner),
                   QPointF(c.x() + std::cos(a) * (r - 1), c.y() + std::sin(a) * (r - 1)));
    }
    return dial;
}

const THand& TAMClock::Hand(THandKind kind) const {
    return kind == hkHours ? Hours : kind == hkMinutes ? Minutes : Seconds;
}

void TAMClock::SetHand(THandKind kind, const THand& hand) {
    THand& target = kind == hkHours ? Hours : kind == hkMinutes ? Minutes : Seconds;
    target = hand;
    update();
}

void TAMClock::SetCenter(QPoint center) {
    Center_ = center;
    AutoCenter_ = false;
    update();
}

void TAMClock::SetAutoCenter(bool value) {
    AutoCenter_ = value;
    if (value) Center_ = QPoint(width() / 2, height() / 2);
    update();
}

void TAMClock::SetClockEnabled(bool value) {
    ClockEnabled_ = value;
    Timer->SetEnabled(value);
}

void TAMClock::SetInterval(uint16_t value) {
    Interval_ = value;
    Timer->SetInterval(value);
    update();
}

// Does nothing for a picture set with isBitmap false or when the state stays the same. Turning it
// on takes the bottom left pixel of the picture as the transparent colour, replacing the one set
// before.
void TAMClock::SetTransparent(bool value) {
    if (!PictureIsBitmap || value == Transparent_) return;
    Transparent_ = value;
    if (value && !Picture_.isNull()) TransparentColor_ = Picture_.toImage().pixelColor(0, Picture_.height() - 1);
    update();
}

// A valid colour also turns transparency on, but only for a bitmap; an invalid one leaves the
// transparency flag as it was.
void TAMClock::SetTransparentColor(const QColor& value) {
    TransparentColor_ = value;
    if (value.isValid()) Transparent_ = PictureIsBitmap;
    update();
}

void TAMClock::SetPicture(const QPixmap& picture, bool isBitmap) {
    Picture_ = picture;
    PictureIsBitmap = isBitmap;
    if (!picture.isNull()) resize(picture.size());
    // The centre is set here as well as in resizeEvent(), because resize() sends no event when the
    // size stays the same and delays it while the widget is hidden.
    if (AutoCenter_) Center_ = QPoint(width() / 2, height() / 2);
    if (!isBitmap) Transparent_ = false;
    update();
}

void TAMClock::SetCurrentTime(const QTime& time) {
    if (ClockEnabled_ || !time.isValid()) return;
    Hour = static_cast<uint16_t>(time.hour());
    Minute = static_cast<uint16_t>(time.minute());
    Second = static_cast<uint16_t>(time.second());
    update();
}

// The new time is stored before the handlers run, so CurrentTime() already gives it to them. The
// tests are for a difference, not an increase, so midnight and a clock set back are reported too.
// OnTimer comes last and on every tick, whether or not a unit changed.
void TAMClock::Tick() {
    const QTime now = QTime::currentTime();
    Hour = static_cast<uint16_t>(now.hour());
    Minute = static_cast<uint16_t>(now.minute());
    Second = static_cast<uint16_t>(now.second());
    update();
    if (Second != LastSecond) {
        LastSecond = Second;
        if (OnSecond) OnSecond(Second);
    }
    if (Minute != LastMinute) {
        LastMinute = Minute;
        if (OnMinute) OnMinute(Minute);
    }
    if (Hour != LastHour) {
        LastHour = Hour;
        if (OnHour) OnHour(Hour);
    }
    if (OnTimer) OnTimer();
}

// The hand creeps with the minutes and hours past twelve wrap round: 15:30 gives 15.5 * 30 = 465
// degrees, the same direction as 105.
double TAMClock::HourAngle() const { return (Hour + Minute / 60.0) * 2 * kPi / 12; }

QPoint TAMClock::PointAt(double angle, int radius) const {
    // Screen y grows downwards, so adding 3/4 of a turn makes angle 0 point up: with the centre at
    // (50, 50) and radius 40, angle 0 gives (50, 10) and a quarter turn gives (90, 50).
    const double a = angle + 3 * kPi / 2;
    return {Center_.x() + static_cast<int>(std::lround(std::cos(a) * radius)),
            Center_.y() + static_cast<int>(std::lround(std::sin(a) * radius))};
}

void TAMClock::DrawHand(QPainter& painter, const THand& hand, double angle) const {
    painter.setPen(QPen(hand.Color, hand.Width, Qt::SolidLine, Qt::RoundCap));
    painter.drawLine(Center_, PointAt(angle + kPi, hand.BackRadius));
    painter.drawLine(Center_, PointAt(angle, hand.Radius));
}

void TAMClock::paintEvent(QPaintEvent*) {
    // Everything is drawn on a pixmap first and copied in one step, so no half-drawn clock shows
    // on the screen.
    QPixmap canvas(size());
    canvas.fill(palette().color(backgroundRole()));
    QPainter painter(&canvas);
    if (!Picture_.isNull()) {
        if (Transparent_) {
            QPixmap dial = Picture_;
            // MaskInColor makes the pixels of this colour transparent, so the widget's background
            // shows through. The mask goes on a copy; Picture_ keeps its own pixels.
            dial.setMask(dial.createMaskFromColor(TransparentColor_, Qt::MaskInColor));
            painter.drawPixmap(0, 0, dial);
        } else {
            painter.drawPixmap(0, 0, Picture_);
        }
    }
    painter.setRenderHint(QPainter::Antialiasing);
    DrawHand(painter, Hours, HourAngle());
    DrawHand(painter, Minutes, Minute * 2 * kPi / 60);
    DrawHand(painter, Seconds, Second * 2 * kPi / 60);
    // The painter must let go of the canvas before the canvas is drawn onto the widget.
    painter.end();
    QPainter(this).drawPixmap(0, 0, canvas);
}

TAMClock::THandKind TAMClock::HandAt(QPoint at) const {
    // Tested in the reverse of the drawing order, so where tips overlap the hand on top is taken.
    if (Near(at, PointAt(Second * 2 * kPi / 60, Seconds.Radius), 4)) return hkSeconds;
    if (Near(at, PointAt(Minute * 2 * kPi / 60, Minutes.Radius), 4)) return hkMinutes;
    if (Near(at, PointAt(HourAngle(), Hours.Radius), 8)) return hkHours;
    return hkNone;
}

// Sets the dragged hand's unit when the pointer is near one of its whole positions and returns
// true; elsewhere the time stays as it is.
bool TAMClock::DragTo(QPoint at, bool shift) {
    if (Dragged == hkHours) {
        for (int i = 1; i <= 12; ++i) {
            if (!Near(at, PointAt(i * 2 * kPi / 12, Hours.Radius), 8)) continue;
            // Without Shift the hours are 1 to 12; with it 3 becomes 15 and 12 becomes 0.
            Hour = static_cast<uint16_t>(shift ? (i + 12) % 24 : i);
            return true;
        }
        return false;
    }
    const int radius = Dragged == hkMinutes ? Minutes.Radius : Seconds.Radius;
    for (int i = 0; i < 60; ++i) {
        if (!Near(at, PointAt(i * 2 * kPi / 60, radius), 4)) continue;
        (Dragged == hkMinutes ? Minute : Second) = static_cast<uint16_t>(i);
        return true;
    }
    return false;
}

void TAMClock::mousePressEvent(QMouseEvent* e) {
    // A running clock cannot be dragged, since the next tick would overwrite the time.
    Dragged = e->button() == Qt::LeftButton && !ClockEnabled_ ? HandAt(e->position().toPoint()) : hkNone;
    QWidget::mousePressEvent(e);
}

void TAMClock::mouseMoveEvent(QMouseEvent* e) {
    if (Dragged != hkNone && DragTo(e->position().toPoint(), e->modifiers() & Qt::ShiftModifier)) update();
    QWidget::mouseMoveEvent(e);
}

void TAMClock::mouseReleaseEvent(QMouseEvent* e) {
    // The handler still knows which hand was dragged.
    if (OnMouseUp) OnMouseUp();
    QWidget::mouseReleaseEvent(e);
    Dragged = hkNone;
}

void TAMClock::enterEvent(QEnterEvent* e) {
    if (OnMouseEnter) OnMouseEnter();
    QWidget::enterEvent(e);
}

void TAMClock::leaveEvent(QEvent* e) {
    if (OnMouseLeave) OnMouseLeave();
    QWidget::leaveEvent(e);
}

void TAMClock::changeEvent(QEvent* e) {
    // The background comes from the palette, whose colours can differ for a disabled widget.
    if (e->type() == QEvent::EnabledChange) update();
    QWidget::changeEvent(e);
}

void TAMClock::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    if (AutoCenter_) Center_ = QPoint(width() / 2, height() / 2);
}

}  // namespace kx
