#pragma once
// TPwTabControl: an owner-drawn tab strip of six tab shapes on any side of
// the control, in one scrolling row or in several rows, with images,
// multi-line captions, a close button, a tab-list menu button, hot
// tracking, gradients, a shadow, a page area ("card") that child widgets
// fill, and tab reordering by dragging. The layout is computed lazily before
// the next paint; everything is painted into a back buffer.
#include <QFont>
#include <QImage>
#include <QLabel>
#include <QMovie>
#include <QPointer>
#include <QRegion>
#include <QWidget>

#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "common/ui/tabs/pw_tab_collection.h"
#include "common/ui/tabs/pw_tab_region_cache.h"
#include "common/ui/tabs/pw_tab_types.h"
#include "common/ui/tabs/pw_timer.h"

class QFontMetrics;
class QShortcut;
class QPainter;

namespace kx {

class TPwTabScroller;
class TPwTabCloseButton;
class TPwTabMenuButton;

// An outline command: 0 pen, 2/21 unselected border, 20 selected border,
// 22 highlight border, 3 move, 4 line, 5 and 6 shadow lines.
struct TPwPaintCommand {
    int Code = 0;
    int X = 0, Y = 0;
};

class TPwCustomTabControl : public QWidget {
    Q_OBJECT
public:
    explicit TPwCustomTabControl(QWidget* parent = nullptr);
    ~TPwCustomTabControl() override;

    // --- properties ---
    bool AlignTabs() const { return alignTabs_; }
    virtual void SetAlignTabs(bool v);
    bool AllowTabDragging = false;
    TColor BackgroundColor() const { return backgroundColor_; }
    virtual void SetBackgroundColor(TColor v);
    bool ParentBackgroundColor() const { return parentBackgroundColor_; }
    virtual void SetParentBackgroundColor(bool v);
    bool BoldCurrentTab() const { return boldCurrentTab_; }
    virtual void SetBoldCurrentTab(bool v);
    bool UseColoredTabs() const { return useColoredTabs_; }
    virtual void SetUseColoredTabs(bool v);
    int CutCornerSize() const { return cutCornerSize_; }
    virtual void SetCutCornerSize(int v);
    TColor FlatColor() const { return flatColor_; }
    virtual void SetFlatColor(TColor v);
    int FlatColorAdjustment() const { return flatColorAdjustment_; }
    virtual void SetFlatColorAdjustment(int v);
    TPwHorizontalAlignment ImageAlignment() const { return imageAlignment_; }
    virtual void SetImageAlignment(TPwHorizontalAlignment v);
    TPwVerticalAlignment ImageAlignmentVertical() const { return imageAlignmentVertical_; }
    virtual void SetImageAlignmentVertical(TPwVerticalAlignment v);
    int ImageMargin() const { return imageMargin_; }
    virtual void SetImageMargin(int v);
    TPwImagePosition ImagePosition() const { return imagePosition_; }
    virtual void SetImagePosition(TPwImagePosition v);
    bool HotTrack() const { return hotTrack_; }
    virtual void SetHotTrack(bool v);
    TColor HotTrackColor() const { return hotTrackColor_; }
    virtual void SetHotTrackColor(TColor v);
    TPwHotTrackColorType HotTrackColorType() const { return hotTrackColorType_; }
    virtual void SetHotTrackColorType(TPwHotTrackColorType v);
    TPwTabHotTrackStyle HotTrackStyle() const { return hotTrackStyle_; }
    virtual void SetHotTrackStyle(TPwTabHotTrackStyle v);
    const TPwImageList* Images() const { return images_; }
    // Not owned; a list that goes away must be set back to null.
    virtual void SetImages(const TPwImageList* v);
    // The owner of the image list tells of a change.
    void ImagesChanged() { UpdateTabs(); }
    int Margin() const { return margin_; }
    virtual void SetMargin(int v);
    bool MultiLine() const { return multiLine_; }
    virtual void SetMultiLine(bool v);
    int RowIndent() const { return rowIndent_; }
    virtual void SetRowIndent(int v);
    int RowOverlap() const { return rowOverlap_; }
    virtual void SetRowOverlap(int v);
    bool ShowCard() const { return showCard_; }
    virtual void SetShowCard(bool v);
    bool ShowCardFrame() const { return showCardFrame_; }
    virtual void SetShowCardFrame(bool v);
    bool ShowFullFrame() const { return showFullFrame_; }
    virtual void SetShowFullFrame(bool v);
    bool ShowShadow() const { return showShadow_; }
    virtual void SetShowShadow(bool v);
    bool ShowCloseButton() const { return showCloseButton_; }
    virtual void SetShowCloseButton(bool v);
    bool ShowMenuButton() const { return showMenuButton_; }
    virtual void SetShowMenuButton(bool v);
    bool ShowFocusRect() const { return showFocusRect_; }
    virtual void SetShowFocusRect(bool v);
    bool SoftCorners() const { return softCorners_; }
    virtual void SetSoftCorners(bool v);
    TPwTabColors& TabColors() { return tabColors_; }
    const TPwTabColors& TabColors() const { return tabColors_; }
    int TabHeight() const { return tabHeight_; }
    virtual void SetTabHeight(int v);
    int TabWidth() const { return tabWidth_; }
    virtual void SetTabWidth(int v);
    int TabWidthMin() const { return tabWidthMin_; }
    virtual void SetTabWidthMin(int v);
    int TabWidthMax() const { return tabWidthMax_; }
    virtual void SetTabWidthMax(int v);
    bool TabHints() const { return tabHints_; }
    virtual void SetTabHints(bool v);
    int TabIndex() const { return tabIndex_; }
    // The change protocol: OnChanging may refuse; OnChange follows a change.
    virtual void SetTabIndex(int v) { SetTabIndexAsked(v, false); }
    int TabIndexDefault = 0;
    TPwTabOrientation TabOrientation() const { return tabOrientation_; }
    virtual void SetTabOrientation(TPwTabOrientation v);
    int TabOverlap() const { return tabOverlap_; }
    virtual void SetTabOverlap(int v);
    TPwTabSequence TabSequence() const { return tabSequence_; }
    virtual void SetTabSequence(TPwTabSequence v);
    TPwTabStyle TabStyle() const { return tabStyle_; }
    virtual void SetTabStyle(TPwTabStyle v);
    TPwHorizontalAlignment TextAlignment() const { return textAlignment_; }
    virtual void SetTextAlignment(TPwHorizontalAlignment v);
    TPwVerticalAlignment TextAlignmentVertical() const { return textAlignmentVertical_; }
    virtual void SetTextAlignmentVertical(TPwVerticalAlignment v);
    TPwTextColors& TextColors() { return textColors_; }
    const TPwTextColors& TextColors() const { return textColors_; }
    TPwTextOrientation TextOrientation() const { return textOrientation_; }
    virtual void SetTextOrientation(TPwTextOrientation v);
    bool Transparent() const { return transparent_; }
    virtual void SetTransparent(bool v);
    bool UseGradients() const { return useGradients_; }
    virtual void SetUseGradients(bool v);
    // The control's own colour: the card and the faces without coloured tabs.
    TColor Color() const { return color_; }
    void SetColor(TColor v);
    // The parent's colour changed (a parent that keeps a colour tells it).
    void ParentColorChanged(TColor parentColor);
    int RegionCacheSize() const { return regionCacheSize_; }
    // -1 or positive; anything else is ignored.
    virtual void SetRegionCacheSize(int v);
    // The screen counts as having more than 256 colours (gradients allowed).
    bool FullColourScreen = true;

    // --- state of the layout ---
    int FixedDimension() const { return fixedDimension_; }
    int RowCount() const { return rowCount_; }
    int FirstShownTab() const { return firstShownTab_; }
    int HotTab() const { return hotTab_; }
    bool ScrollNeeded() const { return scrollNeeded_; }
    bool LayoutDirty() const { return layoutDirty_; }
    int TabCount() const { return static_cast<int>(tabs_.size()); }
    const TPwTabData& Tab(int index) const;

    // --- events ---
    std::function<void(QObject*)> OnChange, OnAfterChange, OnTabClick, OnDblClick;
    std::function<void(QObject*, int newIndex, bool& allowChange)> OnChanging;
    std::function<void(QObject*, int tabIdx, bool& allowClose)> OnClose;
    std::function<void(QObject*, int oldIndex, int newIndex)> OnTabOrderChange;
    std::function<void(QObject*, QPainter&, const QRect&, bool& handled)> OnPaintBackground;
    std::function<void(QObject*, QPainter&, int row, const QRect&, bool& handled)> OnPaintCardBackground;
    std::function<void(QObject*, QPainter&, int tabIndex, const QRect&, bool& handled)> OnPaintTabBackground;
    std::function<void(QObject*, int tabIndex, TPwTextStyle, TColor&, bool& handled)> OnGetTextColor;

    // --- operations ---
    virtual void UpdateTabs();
    virtual void InvalidateTabs();
    void SetLayoutDirty(bool v);
    // Lays out now when the layout is dirty (painting does it too).
    void EnsureLayout();
    // The page area; (-2,-2,-1,-1) without a card.
    TPwRect GetCardRect();
    int TabAtPos(int x, int y);
    virtual void CloseCurrentTab() {}
    virtual void CloseTab(int) {}
    virtual void MoveCurrentTab(int) {}
    virtual void HideAllTabs() {}
    virtual void ShowAllTabs() {}
    void ScrollTabs(bool forward);
    // The control finished loading: TabIndex becomes TabIndexDefault.
    void Loaded();

    // --- geometry, in client coordinates ---
    TPwRect TabClientRect(int index) const;
    // The outline points of a tab.
    std::vector<QPoint> TabShape(int index) const;
    bool TabFullyShown(int index) const;
    // As the last layout measured it.
    int ButtonSize() const;
    int TabStep(int size) const;
    int StripDepth() const;
    TPwRect TabAreaRect() const;
    int StripLength() const;
    TPwRect CardArea(int row) const;
    QPoint StripToClient(QPoint p) const;

    // The animation that animated tabs show (not owned; null: none). Each
    // animated tab plays a copy of it in a slot of its own.
    QMovie* AnimationSource() const { return animationSource_; }
    virtual void SetAnimationSource(QMovie* source);
    // The icon of an animated-icon slot; null for a slot that is not there.
    QLabel* AnimatedIcon(int slot) const;
    bool AnimatedIconInUse(int slot) const;
    // Gives a slot back: hidden, not playing.
    void ReleaseAniSlot(int slot);

    TPwTabScroller* Scroller() const { return scroller_; }
    TPwTabCloseButton* CloseButton() const { return closeButton_; }
    TPwTabMenuButton* MenuButton() const { return menuButton_; }
    // The timers of the control and its buttons run on this clock.
    void SetTimerClock(TPwManualClock* clock);
    // The tab a drag would drop on (-1 none) and the shown drop mark.
    int DropTarget() const { return dropTarget_; }
    const TPwRect& DropMark() const { return dropMark_; }
    bool Dragging() const { return dragging_; }
    // The colour of outlines and button frames.
    TColor FrameColor() const;
    // A tab whose region could be made.
    QRegion TabRegion(int index);

protected:
    // The current tab may be left for index (asks OnChanging).
    bool CanSelectTab(int index);
    virtual void DoChange();
    virtual void DoTabClick();
    virtual void DoTabOrderChange(int oldIndex, int newIndex);
    bool AskClose(int index);
    // Where the image of a tab was drawn.
    virtual void ImageDrawn(int, const TPwRect&) {}
    void SetTabIndexAsked(int v, bool asked);
    // Without events or repainting (the tab list is being edited).
    void StoreTabIndex(int v) { tabIndex_ = v; }
    std::vector<std::unique_ptr<TPwTabData>> tabs_;
    bool loading_ = false;

    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void changeEvent(QEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void mouseDoubleClickEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    bool event(QEvent* e) override;
    void focusInEvent(QFocusEvent* e) override;
    void focusOutEvent(QFocusEvent* e) override;

private:
    friend class TPwTabColors;
    friend class TPwTextColors;
    friend class TPwTabMenuButton;
    void ColoursChanged() { InvalidateTabs(); }
    void UpdateAccelerators();
    // Layout (pw_tab_layout.cpp).
    void RecalcLayout();
    QSize TextSize(const std::string& caption) const;
    QSize TextSize(const std::string& caption, const QFontMetrics& fm) const;
    QSize ReferenceSize() const;
    QSize ContentSize(const TPwTabData& tab, const QSize& ref, const QFontMetrics& fm) const;
    QSize TabSizeFromContent(QSize content) const;
    int CountRows(const std::vector<int>& lengths);
    void PlaceTabs(QSize largestContent, const std::vector<QSize>& contents);
    void JustifyRows();
    void ChooseFirstShownTab();
    void FixCurrentTab();
    void RotateRows(int index);
    int AvailableLength() const;
    int MeasureButtonSize() const;
    int ScrollOffset() const;
    bool Horizontal() const;
    int FirstVisibleTab() const;
    int LastVisibleTab() const;
    void PlaceButtons();
    void AlignChildren();
    QFont TabFont(bool bold) const;
    // Painting (pw_tab_paint.cpp).
    void PaintAll(QPainter& p);
    void PaintTabsAndCards(QPainter& p);
    void PaintCard(QPainter& p, int row);
    void PaintTab(QPainter& p, int index);
    void PaintTabBackground(QPainter& p, int index, const TPwRect& r);
    void PaintTabContent(QPainter& p, int index, const TPwRect& r);
    void PaintCaption(QPainter& p, const TPwTabData& tab, QRect box, TColor colour, bool bold);
    void PaintBar(QPainter& p, const TPwRect& r, TColor colour);
    void AddTabOutline(int index);
    void AddCardFrame(int row);
    void ReplayCommands(QPainter& p);
    QRect ContentBox(const TPwRect& r) const;
    TColor TextColour(int index, TPwTextStyle style, TColor fallback);
    void PaintDropMark(QPainter& p);
    void ShowAnimatedIcon(TPwTabData& tab, const QPoint& at);
    int TakeAniSlot();
    // Interaction (pw_tab_input.cpp).
    void HoverAt(QPoint pos);
    void EndHover();
    void HoverPoll();
    void CloseClicked();
    void ScrollerClicked(bool upRight);
    void KeySelect(int key);
public:
    // A dialog character: the first enabled visible tab with that
    // accelerator takes the focus and becomes current; false when none.
    bool AcceleratorSelect(QChar c);

private:
    void UpdateDrag(QPoint pos);
    void DropAt(QPoint pos);
    void AutoScrollTick();
    void EndDrag();
    void StopHoverIfIdle(bool wasOn);

    bool alignTabs_ = false, parentBackgroundColor_ = true, boldCurrentTab_ = false, useColoredTabs_ = false;
    TColor backgroundColor_ = clBtnFace, flatColor_ = clBtnShadow, hotTrackColor_ = RGBColor(240, 155, 20),
           color_ = clBtnFace;
    int cutCornerSize_ = 6, flatColorAdjustment_ = 0, imageMargin_ = 2, margin_ = 0, rowIndent_ = 5,
        rowOverlap_ = 5, tabHeight_ = 0, tabWidth_ = 0, tabWidthMin_ = 22, tabWidthMax_ = 200, tabIndex_ = -1,
        tabOverlap_ = -1, regionCacheSize_ = 1;
    TPwHorizontalAlignment imageAlignment_ = TPwHorizontalAlignment::haCenter,
                           textAlignment_ = TPwHorizontalAlignment::haCenter;
    TPwVerticalAlignment imageAlignmentVertical_ = TPwVerticalAlignment::vaCenter,
                         textAlignmentVertical_ = TPwVerticalAlignment::vaCenter;
    TPwImagePosition imagePosition_ = TPwImagePosition::ipLeft;
    bool hotTrack_ = true, multiLine_ = false, showCard_ = true, showCardFrame_ = true, showFullFrame_ = true,
         showShadow_ = true, showCloseButton_ = false, showMenuButton_ = false, showFocusRect_ = true,
         softCorners_ = false, tabHints_ = false, transparent_ = false, useGradients_ = true;
    TPwHotTrackColorType hotTrackColorType_ = TPwHotTrackColorType::htctActual;
    TPwTabHotTrackStyle hotTrackStyle_ = TPwTabHotTrackStyle::htsTab;
    const TPwImageList* images_ = nullptr;
    TPwTabOrientation tabOrientation_ = TPwTabOrientation::toTop;
    TPwTabSequence tabSequence_ = TPwTabSequence::tsStandard;
    TPwTabStyle tabStyle_ = TPwTabStyle::tsSingleSlant;
    TPwTextOrientation textOrientation_ = TPwTextOrientation::orHorizontal;
    TPwTabColors tabColors_{this};
    TPwTextColors textColors_{this};

    int fixedDimension_ = 0, buttonSize_ = 0, rowCount_ = 1, firstShownTab_ = -1, hotTab_ = -1;
    bool scrollNeeded_ = false, layoutDirty_ = true, paintedOnce_ = false;
    TPwTabRegionCache regionCache_{1};
    TPwRect lastCardRect_{-100, -100, -100, -100};
    QImage buffer_;
    std::vector<TPwPaintCommand> commands_;
    TColor outlineColour_ = 0;

    TPwTabScroller* scroller_ = nullptr;
    TPwTabCloseButton* closeButton_ = nullptr;
    TPwTabMenuButton* menuButton_ = nullptr;
    TPwManualClock* clock_ = nullptr;
    TPwTimer hoverTimer_{60};
    TPwTimer dragTimer_{400};
    QString rememberedHint_;
    int pressedTab_ = -1, dropTarget_ = -1;
    bool pressed_ = false, dragging_ = false;
    QPoint pressPos_, lastDragPos_;
    TPwRect dropMark_;
    // An animated-icon slot: its icon (a child of the parent) playing a copy
    // of the source, and whether a tab uses it.
    struct TAniIconItem {
        QPointer<QLabel> Icon;
        std::unique_ptr<QMovie> Movie;
        bool InUse = false;
    };
    QPointer<QMovie> animationSource_;
    std::vector<std::unique_ptr<TAniIconItem>> aniSlots_;
    bool destroying_ = false;
    std::map<char32_t, QPointer<QShortcut>> accelerators_;
};

// Takes its tabs from the collection Tabs and closes, moves, hides and
// shows them.
class TPwCollectionTabControl : public TPwCustomTabControl {
    Q_OBJECT
public:
    explicit TPwCollectionTabControl(QWidget* parent = nullptr);
    TPwTabCollection& Tabs() { return tabsCollection_; }
    const TPwTabCollection& Tabs() const { return tabsCollection_; }
    void SetTabs(const TPwTabCollection& tabs);
    void UpdateTabs() override;
    void CloseCurrentTab() override;
    void CloseTab(int index) override;
    void MoveCurrentTab(int index) override;
    void HideAllTabs() override;
    void ShowAllTabs() override;

protected:
    void ImageDrawn(int index, const TPwRect& rect) override;

private:
    friend class TPwTabCollection;
    void ItemDeleted(int index);
    void ItemMoved(int from, int to) { DoTabOrderChange(from, to); }
    TPwTabCollection tabsCollection_{this};
};

class TPwTabControl : public TPwCollectionTabControl {
    Q_OBJECT
public:
    explicit TPwTabControl(QWidget* parent = nullptr) : TPwCollectionTabControl(parent) {}
};

}  // namespace kx
