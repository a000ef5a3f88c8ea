#pragma once
// The bar between two aligned panels that the user drags to resize one of
// them, drawn with its own bevel.
#include <QWidget>

#include <functional>

#include "common/text/colour_utils.h"

namespace kx {

enum TAlign : uint8_t { alNone, alTop, alBottom, alLeft, alRight, alClient };

class TSplitterEx : public QWidget {
    Q_OBJECT
public:
    explicit TSplitterEx(QWidget* parent = nullptr);
    TAlign Align = alLeft;
    bool Beveled = false;
    TColor Color = SystemColor(15);  // button face
    int MinSize = 30;
    // The panel the splitter resizes (it lies before the splitter in its
    // alignment: left of a left-aligned one, above a top-aligned one).
    QWidget* Control = nullptr;
    std::function<void(QObject*, int& newSize, bool& accept)> OnCanResize;
    std::function<void(QObject*)> OnMoved;
    std::function<void(QObject*, QPainter&)> OnPaint;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;

private:
    bool Vertical() const { return Align == alLeft || Align == alRight; }
    int dragStart_ = -1;
    int startSize_ = 0;
};

}  // namespace kx
