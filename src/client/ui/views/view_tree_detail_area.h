#pragma once
// The body of the tree view: the tree and, while shown, the detail panel
// either at the right at its own width or along the bottom at its own
// height, with the splitter between them. The panel keeps the size that the
// splitter, the desktop or the program gave it in each placement, so that a
// smaller window squeezes it only for as long as it is small.
#include <QWidget>

#include "common/ui/controls/splitter_ex.h"

namespace kx {

class TViewDetailArea : public QWidget {
    Q_OBJECT
public:
    TViewDetailArea(QWidget* parent, QWidget* list, QWidget* panel);
    TSplitterEx* Splitter;
    static constexpr int kSplitterSize = 7;
    void SetPlacement(bool shown, bool atRight);
    // The panel's size at the right and below, as last chosen.
    int PanelWidth() const { return width_; }
    int PanelHeight() const { return height_; }

protected:
    void resizeEvent(QResizeEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    void Adopt();
    void Arrange();
    QWidget* list_;
    QWidget* panel_;
    bool shown_ = false;
    bool atRight_ = true;
    int width_ = 240;
    int height_ = 180;
    QSize arranged_;  // the panel's size as Arrange left it
    bool arranging_ = false;
};

}  // namespace kx
