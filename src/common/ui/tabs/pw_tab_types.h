#pragma once
// The vocabulary of the tab control: its enumerations, colour sets, error
// class, image list and the per-tab data it lays out and draws.
#include <QObject>
#include <QPixmap>
#include <QRect>
#include <QSize>

#include <functional>
#include <string>
#include <vector>

#include "common/logging/errors.h"
#include "common/text/colour_utils.h"
#include "common/ui/controls/system_colours.h"

namespace kx {

class EPwTabControlError : public EKxError {
public:
    using EKxError::EKxError;
};

enum class TPwTabStyle { tsSingleSlant, tsDoubleSlant, tsCutCorner, tsRoundCorners, tsBackSlant, tsRectangle };
enum class TPwTabSequence { tsStandard, tsReverse };
enum class TPwTabOrientation { toTop, toLeft, toBottom, toRight };
enum class TPwImagePosition { ipLeft, ipTop, ipRight, ipBottom, ipBack, ipStretch };
enum class TPwHorizontalAlignment { haLeft, haCenter, haRight };
enum class TPwVerticalAlignment { vaTop, vaCenter, vaBottom };
enum class TPwTabHotTrackStyle { htsTab, htsText };
enum class TPwHotTrackColorType { htctComplement, htctActual };
enum class TPwTextOrientation { orHorizontal, orVertical };
enum class TPwTextStyle { tcsHot, tcsSelected, tcsUnselected, tcsDisabledHighlight, tcsDisabledShadow };

// A rectangle as the layout computes it: right and bottom exclusive.
struct TPwRect {
    int Left = 0, Top = 0, Right = 0, Bottom = 0;
    int Width() const { return Right - Left; }
    int Height() const { return Bottom - Top; }
    bool Empty() const { return Right <= Left || Bottom <= Top; }
    QRect ToQRect() const { return QRect(Left, Top, Right - Left, Bottom - Top); }
    bool Contains(int x, int y) const { return x >= Left && x < Right && y >= Top && y < Bottom; }
    bool operator==(const TPwRect&) const = default;
};

// Images of one size, referred to by index; the owner of the list tells
// the controls that show it of a change.
class TPwImageList {
public:
    explicit TPwImageList(QSize size = QSize(16, 16)) : size_(size) {}
    QSize Size() const { return size_; }
    int Count() const { return static_cast<int>(images_.size()); }
    int Add(const QPixmap& image);
    void Replace(int index, const QPixmap& image);
    void Clear() { images_.clear(); }
    // A null pixmap out of range.
    QPixmap Image(int index) const;

private:
    QSize size_;
    std::vector<QPixmap> images_;
};

class TPwCustomTabControl;

// Colours of tabs and card; a change repaints the owner.
class TPwTabColors {
public:
    explicit TPwTabColors(TPwCustomTabControl* owner) : owner_(owner) {}
    TColor HighlightBar() const { return highlightBar_; }
    TColor Shadow() const { return shadow_; }
    TColor Unselected() const { return unselected_; }
    TColor Selected() const { return selected_; }
    TColor UnselectedBorder() const { return unselectedBorder_; }
    TColor SelectedBorder() const { return selectedBorder_; }
    TColor HighlightBorder() const { return highlightBorder_; }
    void SetHighlightBar(TColor v) { Set(highlightBar_, v); }
    void SetShadow(TColor v) { Set(shadow_, v); }
    void SetUnselected(TColor v) { Set(unselected_, v); }
    void SetSelected(TColor v) { Set(selected_, v); }
    void SetUnselectedBorder(TColor v) { Set(unselectedBorder_, v); }
    void SetSelectedBorder(TColor v) { Set(selectedBorder_, v); }
    void SetHighlightBorder(TColor v) { Set(highlightBorder_, v); }

private:
    void Set(TColor& field, TColor value);
    TPwCustomTabControl* owner_;
    TColor highlightBar_ = clHighlight, shadow_ = clBtnFace, unselected_ = clBtnFace, selected_ = clWindow,
           unselectedBorder_ = clNone, selectedBorder_ = clNone, highlightBorder_ = clNone;
};

class TPwTextColors {
public:
    explicit TPwTextColors(TPwCustomTabControl* owner) : owner_(owner) {}
    TColor DisabledHighlight() const { return disabledHighlight_; }
    TColor DisabledShadow() const { return disabledShadow_; }
    TColor Selected() const { return selected_; }
    TColor Unselected() const { return unselected_; }
    void SetDisabledHighlight(TColor v) { Set(disabledHighlight_, v); }
    void SetDisabledShadow(TColor v) { Set(disabledShadow_, v); }
    void SetSelected(TColor v) { Set(selected_, v); }
    void SetUnselected(TColor v) { Set(unselected_, v); }

private:
    void Set(TColor& field, TColor value);
    TPwCustomTabControl* owner_;
    TColor disabledHighlight_ = clBtnHighlight, disabledShadow_ = clBtnShadow, selected_ = clBtnText,
           unselected_ = clBtnText;
};

// One tab as the control lays it out and draws it.
struct TPwTabData {
    explicit TPwTabData(TPwCustomTabControl* owner);
    // Gives back its animated-icon slot.
    ~TPwTabData();
    TPwTabData(const TPwTabData&) = delete;
    TPwTabData& operator=(const TPwTabData&) = delete;
    TPwCustomTabControl* Owner;
    std::string Caption;
    TColor Color = clBtnFace;
    int DisabledIndex = -1;
    bool Enabled = true;
    std::string Hint;
    int ImageIndex = -1;
    TPwRect Rect;  // strip coordinates
    bool Visible = true;
    int Row = 0;
    bool Animated = false;
    int AniSlot = -1;  // the animated-icon slot in use
    QObject* DataLink = nullptr;
};

}  // namespace kx
