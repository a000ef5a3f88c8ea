#pragma once
// The small flat button of the cell editors: the standard button, and when
// flat a thin edge, raised or sunken while down.
#include <QToolButton>

namespace kx {

class TThinSpeedButton : public QToolButton {
    Q_OBJECT
public:
    explicit TThinSpeedButton(QWidget* parent = nullptr);
    bool Flat = true;

protected:
    void paintEvent(QPaintEvent* e) override;
};

}  // namespace kx
