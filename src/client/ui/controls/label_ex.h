#pragma once
// A label that takes another font and cursor while the mouse is over it,
// and colours tool tips while inside.
#include <QColor>
#include <QCursor>
#include <QFont>
#include <QLabel>
#include <functional>

namespace kx {

class TLabelEx : public QLabel {
public:
    explicit TLabelEx(QWidget* parent = nullptr);

    bool HotTrack = false;
    QFont HotTrackFont;
    QCursor HotTrackCursor;
    QColor HintColor;
    std::function<void(TLabelEx&)> OnMouseEnter;
    std::function<void(TLabelEx&)> OnMouseLeave;

    bool MouseInside() const { return inside_; }

protected:
    void enterEvent(QEnterEvent* event) override;
    void leaveEvent(QEvent* event) override;

private:
    bool inside_ = false;
    QFont savedFont_;
    QColor savedHintColor_;
};

}  // namespace kx
