#pragma once
// TX2_GlowButton: the client's Office-style push button with a two-tone glow
// fill, a rounded frame, an image, a caption with note lines under it and an
// optional drop-down part (split or whole). It can act as a check button or
// as one of a group of which one stays down. Painted with QPainter
// (glow_button_paint.cpp); colour presets in glow_button_styles.cpp; the
// linked action, context menu, hint and key tip in glow_button_links.cpp.
#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <string>
#include <vector>

#include "common/text/colour_utils.h"

class QLabel;

namespace kx {

class TImageList;

enum TAdvButtonStyle { bsButton, bsCheck };
enum TButtonLayout {
    blGlyphLeft,
    blGlyphTop,
    blGlyphRight,
    blGlyphBottom,
    blGlyphLeftAdjusted,
    blGlyphRightAdjusted,
    blGlyphTopAdjusted,
    blGlyphBottomAdjusted
};
enum TDropDownDirection { ddDown, ddRight };
enum TDropDownButtonPosition { dpRight, dpBottom };
enum TButtonFrame { bfNormal, bfHalfCircle, bfCircle };
enum TFocusType { ftBorder, ftHot, ftHotBorder, ftNone };
enum TButtonPosition { bpStandalone, bpLeft, bpMiddle, bpRight };
enum TShortCutHintPos { shpLeft, shpTop, shpRight, shpBottom };
enum TGDIPGradient { ggRadial, ggVertical, ggDiagonalForward, ggDiagonalBackward };

// The button's look states (the flags of mouse and keys are kept apart).
inline constexpr int kGlowNormal = 0, kGlowDisabled = 1, kGlowPressed = 2, kGlowChecked = 4;

// One colour set; colours in the stored form (red in the low byte).
struct TGlowColorSet {
    TColor Color = 0, ColorTo = 0, ColorMirror = 0, ColorMirrorTo = 0, BorderColor = 0;
    TGDIPGradient Gradient = ggVertical, GradientMirror = ggVertical;
    bool operator==(const TGlowColorSet&) const = default;
};

struct TGlowButtonAppearance {
    TGlowColorSet Normal, Hot, Down, Checked, Disabled;
    bool SystemFont = true;
};

// The hint shown as the button's tooltip: a bold title over note lines.
struct TAdvHintInfo {
    std::string Title;
    std::vector<std::string> Notes;
    bool operator==(const TAdvHintInfo&) const = default;
};

// Where the parts of the button lie inside its client rectangle.
struct TGlowButtonGeometry {
    bool ImageOnly = false;  // too small for more than the image
    QRect Image, Text, DropDown;
};

class TX2_GlowButton : public QWidget {
    Q_OBJECT
public:
    explicit TX2_GlowButton(QWidget* parent = nullptr);

    TGlowButtonAppearance Appearance;
    int AntiAlias = 1;    // 1 ClearType, 2 anti-alias
    int BorderStyle = 1;  // 1 single, 0 none
    TButtonFrame ButtonFrame = bfNormal;
    TFocusType FocusType = ftBorder;
    TButtonPosition Position = bpStandalone;
    TDropDownDirection DropDownDirection = ddDown;
    TDropDownButtonPosition DropDownPosition = dpRight;
    bool DropDownButton = false;
    bool DropDownSplit = true;
    int DropDownSize = 13;
    QPointer<QMenu> DropDownMenu;
    TAdvButtonStyle Style = bsButton;
    int GroupIndex = 0;
    bool AllowAllUp = false;
    TButtonLayout Layout = blGlyphLeft;
    Qt::TextElideMode Trimming = Qt::ElideNone;
    bool WordWrap = true;
    bool TabStop = false;
    QFont NotesFont{"Tahoma", 8};
    QColor NotesColor{Qt::black};
    // The image lists are not owned; DisabledImages and HotImages are optional.
    const TImageList* Images = nullptr;
    const TImageList* DisabledImages = nullptr;
    const TImageList* HotImages = nullptr;
    // The images of the linked action's list: they win while the action has
    // an image (its "imageIndex" property).
    const TImageList* ActionImages = nullptr;
    // Shown on a right click or the context-menu key; not owned.
    QPointer<QMenu> PopupMenu;

    std::function<void(TX2_GlowButton&)> OnClick, OnDropDown;

    // Setters that change the content also recompute the automatic size.
    const std::string& Caption() const { return caption_; }
    void SetCaption(const std::string& value);
    const std::vector<std::string>& Notes() const { return notes_; }
    void SetNotes(std::vector<std::string> value);
    int ImageIndex() const { return imageIndex_; }
    void SetImageIndex(int value);
    int MarginVert() const { return marginVert_; }
    void SetMarginVert(int value);
    int MarginHorz() const { return marginHorz_; }
    void SetMarginHorz(int value);
    int Spacing() const { return spacing_; }
    void SetSpacing(int value);
    bool ShowCaption() const { return showCaption_; }
    void SetShowCaption(bool value);
    bool AutoSize() const { return autoSize_; }
    void SetAutoSize(bool value);

    // The linked action lends the button its caption, enabled state,
    // visibility and image, and a click triggers it.
    QAction* Action() const { return action_; }
    void SetAction(QAction* action);
    const TAdvHintInfo& OfficeHint() const { return officeHint_; }
    void SetOfficeHint(TAdvHintInfo value);
    // The key tip shown beside the button while Alt is held.
    const std::string& ShortCutHint() const { return shortCutHint_; }
    void SetShortCutHint(const std::string& value);
    TShortCutHintPos ShortCutHintPos = shpTop;
    // Where the key tip of the given size goes, in screen coordinates.
    QRect ShortCutHintRect(const QSize& tip) const;

    bool Down() const { return down_; }
    void SetDown(bool value);
    // The look state: kGlowNormal, kGlowDisabled, kGlowPressed or kGlowChecked.
    int State() const { return isEnabled() ? state_ : kGlowDisabled; }
    bool MouseInside() const { return mouseInside_; }
    bool MouseInDropDown() const { return mouseInDropDown_; }

    // Runs OnClick, or triggers the linked action when there is no OnClick.
    void Click();
    // Shows the drop-down menu under (or right of) the button.
    void DoDropDown(bool byMouse);
    // Colour presets 0..9; other numbers only repaint.
    void SetComponentStyle(int style);

    // The colour set the current state paints with.
    TGlowColorSet CurrentColorSet() const;
    TGlowButtonGeometry Geometry() const;
    // The size the automatic size gives for the current content.
    QSize ContentSize() const;

protected:
    bool event(QEvent* e) override;
    bool eventFilter(QObject* watched, QEvent* e) override;
    void contextMenuEvent(QContextMenuEvent* e) override;
    void hideEvent(QHideEvent* e) override;
    void paintEvent(QPaintEvent* e) override;
    void enterEvent(QEnterEvent* e) override;
    void leaveEvent(QEvent* e) override;
    void mouseMoveEvent(QMouseEvent* e) override;
    void mousePressEvent(QMouseEvent* e) override;
    void mouseReleaseEvent(QMouseEvent* e) override;
    void keyPressEvent(QKeyEvent* e) override;
    void keyReleaseEvent(QKeyEvent* e) override;

private:
    // Another button of the parent went down in group.
    void GroupButtonDown(int group, const TX2_GlowButton* sender);
    void BroadcastDown();
    bool InDropDownPart(const QPoint& p) const;
    bool PressOpensDropDown(const QPoint& p) const;
    int RestingState() const;
    void ContentChanged();
    template <class T>
    void SetContentValue(T& field, T value) {
        if (field == value) return;
        field = value;
        ContentChanged();
    }
    void SetState(int state);
    void ActionChanged();
    // ActionImages while the linked action has an image, else null.
    const TImageList* ActionImageList() const;
    void ShowShortCutHint(bool show);
    QString DisplayCaption() const;
    QString DisplayNotes() const;
    const TImageList* PaintImages() const;
    QSize ImageSize() const;

    std::string caption_;
    std::vector<std::string> notes_;
    int imageIndex_ = -1;
    int marginVert_ = 2, marginHorz_ = 2, spacing_ = 2;
    bool showCaption_ = true;
    bool autoSize_ = false;
    bool down_ = false;
    int state_ = kGlowNormal;
    bool mouseInside_ = false, mouseInDropDown_ = false, leftHeld_ = false, keyHeld_ = false;
    int shortcutId_ = 0;
    QPointer<QAction> action_;
    TAdvHintInfo officeHint_;
    std::string shortCutHint_;
    QLabel* shortCutHintLabel_ = nullptr;
};

}  // namespace kx
