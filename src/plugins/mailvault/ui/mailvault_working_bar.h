#pragma once
// The animated bar of the data box window's working page: a row of segments
// of which five neighbours are lit; the lit run moves one segment per tick
// and wraps round. While a run knows its total, "done / total" stands at
// the bar's bottom right.
#include <QTimer>
#include <QWidget>

namespace mailvault {

struct TBarGeometry {
    int SegmentWidth = 0;  // h * 2 div 3
    int Step = 0;          // segment width + 1
    int Segments = 0;      // segments drawn
    int Positions = 0;     // positions the lit run takes before wrapping
};
TBarGeometry BarGeometry(int width, int height);
// The position after one tick.
int NextBarPosition(int position, int width, int height);
// Whether segment i of n is lit at position.
bool SegmentLit(int i, int n, int position);
// The counter text; empty while the total is unknown (0).
QString BarCounterText(int done, int total);

class TWorkingBar : public QWidget {
    Q_OBJECT
public:
    explicit TWorkingBar(QWidget* parent = nullptr);

    int Position = 0;
    int Done = 0;
    int Total = 0;
    QTimer Timer;  // tmrProcess: 100 ms, off at start

    void Tick();

protected:
    void paintEvent(QPaintEvent*) override;
};

}  // namespace mailvault
