#pragma once
// The main window's window bar: a panel with a bevel line, one tab per
// window the window list shows, and the progress indicator at its right.
// Its look follows the desktop's tab style, position and tab width; it is
// shown or hidden as a whole. What a double click on a tab and a drag over
// the tabs do is the owner's.
#include <QObject>
#include <QPoint>
#include <QPointer>

#include <functional>
#include <string>

class QAction;
class QFrame;
class QLabel;
class QMovie;
class QVBoxLayout;
class QWidget;

namespace kx {

class TPwTabControl;
class TQVC_Form;
class TWindowList;

class TWindowTabs : public QObject {
public:
    // The panel goes last into column, its widgets children of owner under
    // the window's component names; the list shows its tabs in it.
    TWindowTabs(QWidget& owner, QVBoxLayout& column, TWindowList& list);
    // The list lets go of the tabs, which go with it.
    ~TWindowTabs() override;

    QWidget& Panel() const { return *panel_; }
    TPwTabControl& Tabs() const;
    QFrame& Bevel() const { return *bevel_; }
    QLabel& Progress() const { return *progress_; }

    // A tab style (0..4, EKxError outside), a position (1 top, 0 bottom) and
    // a tab width: on top the panel follows under, at the bottom it comes
    // right before over (both widgets of the column).
    void ApplyLayout(int style, int position, int tabWidth, QWidget* under, QWidget* over);
    // The panel is visible in its window (the owner's own visibility aside).
    bool Shown() const;
    // The panel and its tabs; the action bound checks or unchecks with them.
    void SetShown(bool shown);
    void BindShowAction(QAction* action) { showAction_ = action; }
    // The animated indicator from the file; false (and none) when it is no
    // animation that plays.
    bool LoadProgressIndicator(const std::string& file);
    bool HasProgressIndicator() const { return movie_ != nullptr; }
    // The listed window of the tab at position (of the tabs); null off the tabs.
    TQVC_Form* WindowAt(QPoint position) const;

    // A tab was double-clicked.
    std::function<void()> OnDoubleClick;
    // Something is dragged over the tabs (nothing is ever dropped on them).
    std::function<void(QPoint position)> OnDragOver;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    QWidget& owner_;
    QVBoxLayout& column_;
    TWindowList& list_;
    QWidget* panel_ = nullptr;
    QFrame* bevel_ = nullptr;
    QPointer<TPwTabControl> tabs_;
    QLabel* progress_ = nullptr;
    QMovie* movie_ = nullptr;
    QPointer<QAction> showAction_;
};

}  // namespace kx
