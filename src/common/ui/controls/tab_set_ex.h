#pragma once
// A row of tabs under a page area in a flat look: the selected tab merges
// with the area above, the others lie behind; when not all fit, a small
// two-arrow scroller at the right end shifts the row.
#include <QImage>
#include <QWidget>

#include <functional>
#include <utility>
#include <vector>

#include "common/logging/errors.h"
#include "common/text/colour_utils.h"
#include "common/ui/model/component_model.h"

namespace kx {

class TTabSetEx;

class ETabSetError : public EKxError {
public:
    using EKxError::EKxError;
};

enum TTabStyle : uint8_t { tsStandard, tsOwnerDraw };

// The two arrows that shift the tab row.
class TScroller : public QWidget {
    Q_OBJECT
public:
    explicit TScroller(QWidget* parent = nullptr);
    int Min() const { return min_; }
    int Max() const { return max_; }
    int Position() const { return position_; }
    void SetMin(int value);  // only below Max
    void SetMax(int value);  // only above Min
    void SetPosition(int value);
    int Change = 1;
    std::function<void(QObject*)> OnClick;
    static constexpr int pWidth = 24;
    static constexpr int pHeight = 13;

protected:
    void paintEvent(QPaintEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;

private:
    bool Enabled(bool left) const { return left ? position_ > min_ : position_ < max_; }
    void DrawArrow(QPainter& p, bool left);
    int min_ = 0, max_ = 0, position_ = 0;
    bool pressed_ = false, down_ = false, currentLeft_ = true;
};

// The tab captions; every change shows on the tab set.
class TTabList : public TStrings {
    Q_OBJECT
public:
    explicit TTabList(TTabSetEx* tabSet);
    QStringList Lines() const override { return lines_; }
    void SetLines(const QStringList& lines) override;
    int Add(const QString& s);
    void Insert(int index, const QString& s);
    void Delete(int index);
    void Put(int index, const QString& s);
    void Clear();
    void AddStrings(const QStringList& lines);
    QString At(int index) const { return lines_.value(index); }

private:
    TTabSetEx* tabSet_;
    QStringList lines_;
};

class TTabSetEx : public QWidget {
    Q_OBJECT
public:
    explicit TTabSetEx(QWidget* parent = nullptr);

    TTabList* Tabs() const { return tabs_; }
    void SetTabs(const QStringList& strings);
    int TabIndex() const { return tabIndex_; }
    void SetTabIndex(int value);
    int FirstIndex() const { return firstIndex_; }
    void SetFirstIndex(int value);
    int VisibleTabs() const { return visibleTabs_; }
    int ActualTabHeight() const { return actualTabHeight_; }
    TScroller* Scroller() const { return scroller_; }
    // Start and width of each tab shown at the last painting.
    const std::vector<std::pair<int, int>>& TabPositions() const { return positions_; }

    int StartMargin = 5;
    int EndMargin = 5;
    TColor SelectedColor = SystemColor(15);
    TColor UnselectedColor = SystemColor(5);
    TColor BackgroundColor = SystemColor(15);
    bool DitherBackground = true;
    bool AutoScroll = true;
    TTabStyle Style = tsStandard;
    int TabHeight = 20;
    std::function<void(QObject*, int index, int& width)> OnMeasureTab;
    std::function<void(QObject*, QPainter& canvas, QRect r, int index, bool selected)> OnDrawTab;
    std::function<void(QObject*, int newTab, bool& allowChange)> OnChange;
    std::function<void(QObject*)> OnClick;

    // Called by the tab list.
    void TabsChanged();
    void TabInserted(int index);
    void TabDeleted(int index);
    void TabsCleared();
    // The off-screen image of the last painting.
    QImage Render();

protected:
    virtual void DrawTab(QPainter& canvas, QRect r, int index, bool selected);
    virtual void MeasureTab(int index, int& width);
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void changeEvent(QEvent* e) override;

private:
    void UpdateTabHeight();
    int TabWidth(const QFontMetrics& fm, int index);
    int CalcTabPositions(int start, int stop, const QFontMetrics& fm, int first);
    void FixTabPos();
    void DrawEdge(QPainter& p, int type, int x);
    void DrawEdgePart(QPainter& p, int part, int x);
    void Click();

    TTabList* tabs_;
    TScroller* scroller_;
    int tabIndex_ = -1;
    int firstIndex_ = 0;
    int visibleTabs_ = 0;
    int actualTabHeight_ = 20;
    bool doFix_ = false;
    std::vector<std::pair<int, int>> positions_;
};

}  // namespace kx
