#pragma once
// The vertical navigation bar of the pickers: a stack of button bars, one of
// them open with its list of items (image and caption) between the bars
// above and below it. Clicking another bar slides it open; clicking an item
// selects and clicks it; the list scrolls with small arrows; a caption can
// be edited in place. Painted through an off-screen image.
#include <QImage>
#include <QPixmap>
#include <QPointer>
#include <QTimer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <vector>

#include "common/text/colour_utils.h"
#include "common/ui/model/component_model.h"
#include "common/ui/model/component_stream.h"

class QAction;
class QImageList;
class QLineEdit;

namespace kx {

class TGXCustomOutlookBar;
class TGXItemActionLink;

enum TGXSlideBorder : uint8_t { sbSingle, sbBevel };
enum TGXIconLayout : uint8_t { ilTop, ilLeft };
enum TGXOutlookFrameStyle : uint8_t {
    fsRaised, fsLowered, fsButton, fsNone, fsRowRaised, fsRowLowered, fsRowButton, fsFrameButton, fsFrame
};
enum TGXScrollBtnStyle : uint8_t { sbButton, sbSlider };
// Hit kinds: 0 none, 1 button bar, 2 item frame, 3 scroll button, 4 item text.
using TGXHitKind = uint8_t;

// Per channel t * c1 + (1 - t) * c2, system colours resolved first.
TColor MixColors(TColor c1, TColor c2, double t);

class TGXOutlookItem : public TCollectionItem {
    Q_OBJECT
    Q_PROPERTY(QString Caption READ Caption WRITE SetCaption)
    Q_PROPERTY(bool Enabled READ Enabled WRITE SetEnabled)
    Q_PROPERTY(int ImageIndex READ ImageIndex WRITE SetImageIndex)
    Q_PROPERTY(int Tag READ Tag WRITE SetTag)
    Q_PROPERTY(bool Visible READ Visible WRITE SetVisible)
    Q_PROPERTY(QString Hint READ Hint WRITE SetHint)
public:
    TGXOutlookItem(int id, QObject* parent);
    ~TGXOutlookItem() override;
    QString Caption() const { return caption_; }
    void SetCaption(const QString& v);
    bool Enabled() const { return enabled_; }
    void SetEnabled(bool v);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int v);
    int Tag() const { return tag_; }
    void SetTag(int v) { tag_ = v; }
    bool Visible() const { return visible_; }
    void SetVisible(bool v);
    QString Hint() const { return hint_; }
    void SetHint(const QString& v) { hint_ = v; }
    void Assign(const TGXOutlookItem& other);
    // The linked action (null for none); linking takes over its values.
    QAction* Action() const;
    void SetAction(QAction* action);
    TGXItemActionLink* ActionLink() const { return actionLink_.get(); }

    QRect ItemRect, TextRect;  // of the last painting; empty when not drawn
    intptr_t Data = 0;         // the owner program's values, not stored
    std::array<std::string, 4> Params;
    std::function<void(QObject* sender)> OnClick;

private:
    void Changed();
    QString caption_;
    bool enabled_ = true;
    int imageIndex_ = -1;
    int tag_ = 0;
    bool visible_ = true;
    QString hint_;
    std::unique_ptr<TGXItemActionLink> actionLink_;
};

// One button of the bar with its items.
class TGXOutlookItems : public TCollection {
    Q_OBJECT
public:
    TGXOutlookItems(TGXCustomOutlookBar* bar, int index);
    TGXCustomOutlookBar* Bar() const { return bar_; }
    TGXOutlookItem* Add() { return static_cast<TGXOutlookItem*>(TCollection::Add()); }
    TGXOutlookItem* GetItem(int index) const { return static_cast<TGXOutlookItem*>(Item(index)); }
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& caption);
    bool Visible() const { return visible_; }
    void SetVisible(bool visible);
    TColor Color() const { return color_; }
    void SetColor(TColor color);
    void Assign(const TGXOutlookItems& other);
    int Index = 0;
    QRect ButtonRect{QPoint(-1, -1), QPoint(-2, -2)};
    std::string Hint;

protected:
    TCollectionItem* CreateItem(int id) override { return new TGXOutlookItem(id, this); }

private:
    TGXCustomOutlookBar* bar_;
    std::string caption_;
    bool visible_ = true;
    TColor color_ = clNone;
};

class TGXCustomOutlookBar : public QWidget, public IDefinedProperties {
    Q_OBJECT
public:
    explicit TGXCustomOutlookBar(QWidget* parent = nullptr);
    ~TGXCustomOutlookBar() override;

    TGXOutlookItems* AddButton();
    void ClearButtons();
    TGXOutlookItems* GetButtons(int index) const;
    int GetButtonCount() const { return static_cast<int>(buttons_.size()); }

    int SelectedButton() const { return selectedButton_; }
    int SelectedItem() const { return selectedItem_; }
    virtual void SetSelectedButton(int value);
    virtual void SetSelectedItem(int value);
    int TopItem() const { return topItem_; }
    int ButtonHeight() const { return buttonHeight_; }
    QRect ScrollUpRect, ScrollDownRect, ItemsRect;
    bool Animating() const { return animating_; }

    void HitTest(int x, int y, int& index, TGXHitKind& kind) const;

    // Published values.
    TColor Color = clNone;  // set to the button shadow colour by the constructor
    TColor ButtonColor;
    TGXSlideBorder SlideBorder = sbSingle;
    TGXIconLayout IconLayout = ilTop;
    int Spacing = 10;
    int TopSpacing = 4;
    int ButtonMargin = 4;
    bool WordWrap = false;
    bool SmoothScrolling = true;
    int ScrollDelay = 5;
    bool AllowEditing = false;
    bool StripAccChar = true;
    TGXScrollBtnStyle ScrollBtnStyle = sbButton;
    TGXOutlookFrameStyle FrameStyle() const { return frameStyle_; }
    void SetFrameStyle(TGXOutlookFrameStyle style);
    TColor ItemHightlightColor() const { return itemHighlightColor_; }
    void SetItemHightlightColor(TColor color);
    QFont ButtonFont, SelectedFont, ItemHightlightFont;
    // Tiled over the open button's item area instead of its colour.
    const QPixmap& Background() const { return background_; }
    void SetBackground(const QPixmap& picture);
    // Scales the bar's size and fonts, the three extra fonts included, by m/d.
    void ScaleBy(int m, int d);
    QSize ImageSize{32, 32};  // of the image list; no images are drawn without one
    std::vector<QPixmap> Images;

    TColor HighlightTint = 0, ItemHotColor = 0, ItemDownColor = 0;

    std::function<void(QObject*)> OnItemClick, OnItemTextClick, OnChange, OnItemTextChange;
    std::function<void(QObject*, bool& canChange)> OnChanging;

    // The list of buttons as stored ("List").
    void WriteDefinedProperties(std::vector<TComponentProperty>& out) const override;
    bool ReadDefinedProperty(const TComponentProperty& property) override;

    virtual void Changed();
    virtual void DoChange();
    virtual void DoItemTextChange();
    // The off-screen image of the last painting.
    const QImage& Buffer() const { return buffer_; }
    void RenderBuffer();
    void ButtonVisibilityChanged(TGXOutlookItems* button);
    bool Editing() const { return editing_; }

protected:
    void paintEvent(QPaintEvent* e) override;
    void resizeEvent(QResizeEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void changeEvent(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;

private:
    QRect ClientRect() const { return rect().adjusted(1, 1, -1, -1); }
    void UpdateDerivedColours();
    void DrawBar(QPainter& p, TGXOutlookItems* button, int index, const QRect& r);
    void DrawItems(QPainter& p, TGXOutlookItems* button, const QRect& area);
    void DrawScrollButton(QPainter& p, const QRect& r, bool up, bool pressed, TColor face);
    void SelectButtonNow(int value);
    void AnimateToButton(int newIndex);
    void AnimationStep();
    void ClickItem(TGXOutlookItem* item);
    void StartEdit(int index);
    void EndEdit(bool keep);
    bool MayChange();

    std::vector<std::unique_ptr<TGXOutlookItems>> buttons_;
    int selectedButton_ = -1;
    int selectedItem_ = -1;
    int topItem_ = 0;
    int buttonHeight_ = 0;
    TGXOutlookFrameStyle frameStyle_ = fsRaised;
    TColor itemHighlightColor_ = clNone;
    TGXHitKind pressedKind_ = 0, hotKind_ = 0;
    int pressedIndex_ = -1, hotIndex_ = -1;
    int animFrom_ = -1, animTo_ = -1;
    int animOffset_ = 0, animDistance_ = 0;
    bool animating_ = false;
    QTimer animTimer_;
    QImage buffer_;
    int editItem_ = -1;
    bool editing_ = false;
    QLineEdit* editor_ = nullptr;
    QString savedHint_;
    int hiddenButtons_ = 0;
    QPixmap background_;
};

class TFEGXOutlookBar : public TGXCustomOutlookBar {
    Q_OBJECT
public:
    using TGXCustomOutlookBar::TGXCustomOutlookBar;
};

}  // namespace kx
