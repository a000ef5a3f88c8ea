#pragma once
// The received-records banner: a light yellow strip in the middle of the
// screen, frameless and on top, with the number of records so far.
#include <QWidget>

namespace kx::beamget {

class TReceiveBanner : public QWidget {
    Q_OBJECT
public:
    explicit TReceiveBanner(QWidget* parent = nullptr);
    void Start();
    void Update(int records);
    void End();
    QString Text() const;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    int records_ = 0;
};

// ShowReceiveOverlay: start, update with a count, end.
void ShowReceiveOverlay(TReceiveBanner& banner, int step, int records = 0);

}  // namespace kx::beamget
