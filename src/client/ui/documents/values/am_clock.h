#pragma once
// TAMClock: an analog clock over a dial picture with three hands. While it
// runs it follows the time of day on a timer thread (the ticks reach the GUI
// thread); while it is stopped the user sets the time by dragging a hand's
// tip: the hours hand to a whole hour (with Shift the afternoon one), the
// minutes and seconds hands to a whole minute or second.
#include <QColor>
#include <QPixmap>
#include <QPoint>
#include <QTime>
#include <QWidget>

#include <cstdint>
#include <functional>
#include <memory>

namespace kx {

class TThrSimpleTimer;

// A hand: a line of Radius pixels from the centre in its direction and a
// tail of BackRadius pixels the other way, Width pixels wide.
struct THand {
    int BackRadius = 10;
    QColor Color = Qt::red;
    int Radius = 90;
    int Width = 2;
};

class TAMClock : public QWidget {
    Q_OBJECT
public:
    enum THandKind { hkNone = 0, hkHours = 1, hkMinutes = 2, hkSeconds = 3 };

    explicit TAMClock(QWidget* parent = nullptr);
    ~TAMClock() override;

    const THand& Hand(THandKind kind) const;
    void SetHand(THandKind kind, const THand& hand);
    QPoint Center() const { return Center_; }
    // Moves the centre; AutoCenter goes off.
    void SetCenter(QPoint center);
    bool AutoCenter() const { return AutoCenter_; }
    void SetAutoCenter(bool value);
    bool ClockEnabled() const { return ClockEnabled_; }
    void SetClockEnabled(bool value);
    uint16_t Interval() const { return Interval_; }
    void SetInterval(uint16_t value);
    bool Transparent() const { return Transparent_; }
    void SetTransparent(bool value);
    QColor TransparentColor() const { return TransparentColor_; }
    void SetTransparentColor(const QColor& value);
    const QPixmap& Picture() const { return Picture_; }
    // isBitmap false: a picture kept as drawn (no transparent colour).
    void SetPicture(const QPixmap& picture, bool isBitmap = true);
    QTime CurrentTime() const { return QTime(Hour, Minute, Second); }
    // Ignored while the clock runs.
    void SetCurrentTime(const QTime& time);
    // The hand being dragged (hkNone outside a drag).
    THandKind DraggedHand() const { return Dragged; }

    // The tip of a hand of radius r at the angle (radians, clockwise from
    // twelve o'clock) around the centre.
    QPoint PointAt(double angle, int radius) const;
    // The default dial: a face with hour and minute marks.
    static QPixmap DefaultDial(QSize size);

    std::function<void(uint16_t)> OnHour, OnMinute, OnSecond;
    std::function<void()> OnTimer, OnMouseEnter, OnMouseLeave, OnMouseUp;

    // One tick of the running clock (the timer's, on the GUI thread).
    void Tick();

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void changeEvent(QEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    double HourAngle() const;
    void DrawHand(class QPainter& painter, const THand& hand, double angle) const;
    THandKind HandAt(QPoint at) const;
    bool DragTo(QPoint at, bool shift);

    THand Hours, Minutes, Seconds;
    QPoint Center_{50, 50};
    bool AutoCenter_ = true, ClockEnabled_ = false, Transparent_ = true, PictureIsBitmap = true;
    uint16_t Interval_ = 250;
    QColor TransparentColor_{0x80, 0x80, 0x00};
    QPixmap Picture_;
    uint16_t Hour = 0, Minute = 0, Second = 0;
    uint16_t LastHour = 0, LastMinute = 0, LastSecond = 0;
    THandKind Dragged = hkNone;
    std::unique_ptr<TThrSimpleTimer> Timer;
};

}  // namespace kx
