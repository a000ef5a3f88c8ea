/*
 * Paints the grid and the grab handles from the designer's current settings and selection, read
 * again on each paint, so the layers keep no copy that could go stale. Only the rubber band is
 * handed in, through SetBand. New or raised controls change the stacking order, so FitDesignLayers
 * has to run again after them, as it does after root changes size.
 */
#include "common/ui/designer/designer_layers.h"

#include <QPainter>

#include "common/ui/designer/form_designer.h"

namespace kx {

namespace {

void MakeLayer(QWidget* layer) {
    layer->setAttribute(Qt::WA_TransparentForMouseEvents);
    layer->setAttribute(Qt::WA_NoSystemBackground);
    layer->setFocusPolicy(Qt::NoFocus);
    layer->setObjectName(QString());
}

}  // namespace

TDesignGridLayer::TDesignGridLayer(QWidget* root, const TFormDesigner* designer) : QWidget(root), designer_(designer) {
    MakeLayer(this);
}

void TDesignGridLayer::paintEvent(QPaintEvent*) {
    if (!designer_->ShowGrid()) return;
    QPainter p(this);
    p.setPen(palette().color(QPalette::WindowText));
    // A step below 4 is drawn as 4, so a grid of 2 shows every second point. A step of 0 would
    // keep the loops below from ending.
    const int sx = designer_->GridX() < 4 ? 4 : designer_->GridX();
    const int sy = designer_->GridY() < 4 ? 4 : designer_->GridY();
    for (int y = 0; y < height(); y += sy)
        for (int x = 0; x < width(); x += sx) p.drawPoint(x, y);
}

TDesignHandleLayer::TDesignHandleLayer(QWidget* root, const TFormDesigner* designer)
    : QWidget(root), designer_(designer) {
    MakeLayer(this);
}

void TDesignHandleLayer::SetBand(const QRect& band) {
    band_ = band;
    update();
}

void TDesignHandleLayer::paintEvent(QPaintEvent*) {
    QPainter p(this);
    for (const QObject* control : designer_->Selection()) {
        if (control == designer_->Root()) continue;
        const QColor fill = designer_->HandleColourOf(control);
        for (int h = 0; h < 8; ++h) {
            const QRect r = designer_->HandleRect(control, h);
            p.fillRect(r, fill);
            p.setPen(designer_->BorderColour());
            // drawRect with a one pixel pen reaches one pixel past the right and bottom, hence the
            // cut.
            p.drawRect(r.adjusted(0, 0, -1, -1));
        }
    }
    if (!band_.isEmpty()) {
        p.setPen(QPen(palette().color(QPalette::WindowText), 1, Qt::DashLine));
        p.drawRect(band_.adjusted(0, 0, -1, -1));
    }
}

void FitDesignLayers(QWidget* root, QWidget* grid, QWidget* handles) {
    const QRect all(QPoint(0, 0), root->size());
    grid->setGeometry(all);
    handles->setGeometry(all);
    grid->lower();
    handles->raise();
}

}  // namespace kx
