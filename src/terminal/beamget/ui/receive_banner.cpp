/*
 * Shows a small always-on-top strip with a running record count during a data read.
 * ShowReceiveOverlay maps its step number to Start, Update or End, and records_ carries the count
 * to the painting code.
 */
#include "terminal/beamget/ui/receive_banner.h"

#include <QGuiApplication>
#include <QPainter>
#include <QScreen>

namespace kx::beamget {

namespace {

constexpr const char* kBannerText = "Čtení dat z dataterminálu";

}  // namespace

TReceiveBanner::TReceiveBanner(QWidget* parent)
    : QWidget(parent, Qt::Tool | Qt::FramelessWindowHint | Qt::WindowStaysOnTopHint | Qt::WindowDoesNotAcceptFocus) {
    setObjectName("ReceiveBanner");
    setAttribute(Qt::WA_ShowWithoutActivating);
}

QString TReceiveBanner::Text() const { return QString("%1  Přijatá data : %2").arg(kBannerText).arg(records_); }

void TReceiveBanner::Start() {
    records_ = 0;
    int width = fontMetrics().horizontalAdvance(QString(kBannerText) + "  Přijatá data : 0   ") + 50;
    QRect screen(0, 0, 800, 600);
    if (const QScreen* s = QGuiApplication::primaryScreen()) screen = s->geometry();
    // A 300 pixel wide strip on a 1920 by 1080 screen at the origin gets x 810 and y 510.
    setGeometry(screen.x() + screen.width() / 2 - width / 2, screen.y() + screen.height() / 2 - 10 - 20, width, 40);
    show();
    // repaint() draws at once, so the strip appears even if the caller does not return to the
    // event loop soon.
    repaint();
}

void TReceiveBanner::Update(int records) {
    records_ = records;
    repaint();
}

void TReceiveBanner::End() { hide(); }

void TReceiveBanner::paintEvent(QPaintEvent*) {
    QPainter painter(this);
    painter.setPen(Qt::black);
    painter.setBrush(QColor(255, 255, 100));
    // The outline is drawn one pixel beyond the rectangle's size, so without the adjustment its
    // right and bottom edges would be cut off.
    painter.drawRect(rect().adjusted(0, 0, -1, -1));
    painter.drawText(rect(), Qt::AlignCenter, Text());
}

void ShowReceiveOverlay(TReceiveBanner& banner, int step, int records) {
    if (step == 0) banner.Start();
    else if (step == 1) banner.Update(records);
    else banner.End();
}

}  // namespace kx::beamget
