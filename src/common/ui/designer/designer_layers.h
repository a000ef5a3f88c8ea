#pragma once
// The two layers the design surface paints on the designed form: the grid
// below every control and the grab handles and the rubber band above them.
// Neither takes mouse events nor belongs to the stored form.
#include <QRect>
#include <QWidget>

namespace kx {

class TFormDesigner;

class TDesignGridLayer : public QWidget {
    Q_OBJECT
public:
    TDesignGridLayer(QWidget* root, const TFormDesigner* designer);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TFormDesigner* designer_;
};

class TDesignHandleLayer : public QWidget {
    Q_OBJECT
public:
    TDesignHandleLayer(QWidget* root, const TFormDesigner* designer);
    // The rubber band or the rectangle of a control being inserted, in
    // root coordinates; empty when none.
    void SetBand(const QRect& band);

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    const TFormDesigner* designer_;
    QRect band_;
};

// Both layers cover root and keep their place in its stacking order.
void FitDesignLayers(QWidget* root, QWidget* grid, QWidget* handles);

}  // namespace kx
