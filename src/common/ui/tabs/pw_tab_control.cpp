// The tab control's model: defaults, setters, the tab change protocol and
// the collection control's tab editing.
#include "common/ui/tabs/pw_tab_control.h"
#include "common/ui/tabs/pw_tab_accessible.h"

#include <QEvent>
#include <QFontDatabase>
#include <QFontInfo>
#include <QPaintEvent>
#include <QResizeEvent>

#include <QShortcut>

#include <algorithm>
#include <set>

#include "common/ui/controls/colour_drawing.h"
#include "common/ui/tabs/pw_tab_buttons.h"
#include "common/ui/tabs/pw_tab_colours.h"
#include "common/ui/tabs/pw_tab_text.h"

namespace kx {
namespace {

// Stores value; true when it changed.
template <class T>
bool PwStore(T& field, const T& value) {
    // Setters chain UpdateTabs or a repaint on the result, so storing an equal value must report
    // false or each repeated call would cause a new layout.
    if (field == value) return false;
    field = value;
    return true;
}

// The parent's colour; the button face keeps its system colour name.
TColor PwParentColour(const QWidget& parent) {
    const TColor c = FromQColor(parent.palette().color(QPalette::Window));
    return c == ColorToRGB(clBtnFace) ? clBtnFace : c;
}

}  // namespace

int TPwImageList::Add(const QPixmap& image) {
    images_.push_back(image);
    return Count() - 1;
}

void TPwImageList::Replace(int index, const QPixmap& image) {
    if (index >= 0 && index < Count()) images_[static_cast<size_t>(index)] = image;
}

// An index outside the list, such as the default -1 of a tab item, gives a null pixmap instead of
// an error.
QPixmap TPwImageList::Image(int index) const {
    return index >= 0 && index < Count() ? images_[static_cast<size_t>(index)] : QPixmap();
}

void TPwTabColors::Set(TColor& field, TColor value) {
    if (PwStore(field, value) && owner_) owner_->ColoursChanged();
}

void TPwTextColors::Set(TColor& field, TColor value) {
    if (PwStore(field, value) && owner_) owner_->ColoursChanged();
}

TPwTabData::TPwTabData(TPwCustomTabControl* owner) : Owner(owner) {
    if (!owner) throw EPwTabControlError("Assertion failure");
}

// Returns the animation slot through Owner, so a tab must be destroyed while its control's slot
// list still exists.
TPwTabData::~TPwTabData() {
    if (AniSlot >= 0) Owner->ReleaseAniSlot(AniSlot);
}

TPwCustomTabControl::TPwCustomTabControl(QWidget* parent) : QWidget(parent) {
    InstallTabAccessibility();
    resize(300, 100);
    setMouseTracking(true);
    setFocusPolicy(Qt::StrongFocus);
    setAttribute(Qt::WA_OpaquePaintEvent);
    hoverTimer_.OnTimer = [this] { HoverPoll(); };
    dragTimer_.OnTimer = [this] { AutoScrollTick(); };
    if (parent) backgroundColor_ = PwParentColour(*parent);
    clock_ = DefaultTimerClock();
    scroller_ = new TPwTabScroller(this);
    scroller_->OnUpRightClick = [this] { ScrollerClicked(true); };
    scroller_->OnDownLeftClick = [this] { ScrollerClicked(false); };
    scroller_->hide();
}

TPwCustomTabControl::~TPwCustomTabControl() {
    // Set first: it keeps the tabs destroyed below from hiding their icons, and SetAnimationSource
    // from doing anything.
    destroying_ = true;
    hoverTimer_.Stop();
    dragTimer_.Stop();
    // Cleared by hand because aniSlots_ is declared after tabs_ and would be destroyed before it,
    // while the destructor of a tab with a slot still calls ReleaseAniSlot.
    tabs_.clear();
    // An icon whose host is the parent widget would outlive the control. If the parent has deleted
    // it already, its QPointer is null and the delete does nothing.
    for (auto& slot : aniSlots_) delete slot->Icon.data();
}

namespace {
// A copy of the source's animation for a slot.
std::unique_ptr<QMovie> CopyAnimation(const QMovie& source) {
    auto movie = std::make_unique<QMovie>(source.fileName(), source.format());
    movie->setCacheMode(QMovie::CacheAll);
    return movie;
}
}  // namespace

void TPwCustomTabControl::SetAnimationSource(QMovie* source) {
    if (destroying_) return;
    animationSource_ = source;
    for (auto& slot : aniSlots_) {
        if (!slot->Icon) continue;
        // The label does not own its movie; it must let go before the assignment below deletes the
        // old copy.
        slot->Icon->setMovie(nullptr);
        slot->Movie = source ? CopyAnimation(*source) : nullptr;
        if (slot->Movie) {
            slot->Icon->setMovie(slot->Movie.get());
            if (slot->InUse) slot->Movie->start();
        }
    }
}

QLabel* TPwCustomTabControl::AnimatedIcon(int slot) const {
    return slot >= 0 && slot < static_cast<int>(aniSlots_.size()) ? aniSlots_[static_cast<size_t>(slot)]->Icon.data()
                                                                 : nullptr;
}

bool TPwCustomTabControl::AnimatedIconInUse(int slot) const {
    return slot >= 0 && slot < static_cast<int>(aniSlots_.size()) && aniSlots_[static_cast<size_t>(slot)]->InUse;
}

// The entry stays in the list since tabs hold slots by index; clearing the flag is what lets
// TakeAniSlot hand it out again. An index outside the list is ignored.
void TPwCustomTabControl::ReleaseAniSlot(int slot) {
    if (slot < 0 || slot >= static_cast<int>(aniSlots_.size())) return;
    TAniIconItem& item = *aniSlots_[static_cast<size_t>(slot)];
    item.InUse = false;
    if (item.Movie) item.Movie->stop();
    if (item.Icon && !destroying_) item.Icon->hide();
}

int TPwCustomTabControl::TakeAniSlot() {
    // Free slots are reused before a new one is made, even when there is no source. One whose
    // label was deleted along with its host is passed over.
    for (size_t i = 0; i < aniSlots_.size(); ++i)
        if (!aniSlots_[i]->InUse && aniSlots_[i]->Icon) {
            aniSlots_[i]->InUse = true;
            return static_cast<int>(i);
        }
    if (!animationSource_) return -1;
    auto item = std::make_unique<TAniIconItem>();
    // The label sits beside the control in its parent when there is one, which is why
    // ShowAnimatedIcon adds pos() and raises it.
    QWidget* host = parentWidget() ? parentWidget() : this;
    item->Icon = new QLabel(host);
    item->Icon->setObjectName(objectName() + "_AniIco" + QString::number(aniSlots_.size()));
    item->Icon->setAttribute(Qt::WA_TranslucentBackground);
    item->Icon->hide();
    item->Movie = CopyAnimation(*animationSource_);
    item->Icon->setMovie(item->Movie.get());
    item->InUse = true;
    aniSlots_.push_back(std::move(item));
    return static_cast<int>(aniSlots_.size()) - 1;
}

void TPwCustomTabControl::ShowAnimatedIcon(TPwTabData& tab, const QPoint& at) {
    // A slot is taken at the first showing. If none is to be had, AniSlot stays -1 and the next
    // call tries again.
    if (tab.AniSlot < 0) tab.AniSlot = TakeAniSlot();
    QLabel* icon = AnimatedIcon(tab.AniSlot);
    if (!icon) return;
    const QPoint place = icon->parentWidget() == this ? at : pos() + at;
    const QSize size = images_ ? images_->Size() : QSize(16, 16);
    icon->setGeometry(QRect(place, size));
    icon->show();
    icon->raise();
    if (QMovie* movie = icon->movie(); movie && movie->state() != QMovie::Running) movie->start();
}

void TPwCustomTabControl::SetTimerClock(TPwManualClock* clock) {
    clock_ = clock;
    hoverTimer_.SetClock(clock);
    dragTimer_.SetClock(clock);
    scroller_->RepeatTimer().SetClock(clock);
}

const TPwTabData& TPwCustomTabControl::Tab(int index) const {
    if (index < 0 || index >= TabCount())
        throw EPwTabControlError("Tab index " + std::to_string(index) + " out of bounds (" +
                                 std::to_string(TabCount()) + " tabs)");
    return *tabs_[static_cast<size_t>(index)];
}

// --- setters that change the layout ---
#define KX_PW_LAYOUT_SETTER(Name, Type, field)                      \
    void TPwCustomTabControl::Set##Name(Type v) {                   \
        if (PwStore(field, v)) UpdateTabs();                          \
    }
// Each setter made here does nothing for an equal value and otherwise calls the virtual
// UpdateTabs, so a collection control re-reads its items too. TabOverlap belongs here and not with
// the count setters below, as negative values such as its default -1 must be storable.
KX_PW_LAYOUT_SETTER(TabSequence, TPwTabSequence, tabSequence_)
KX_PW_LAYOUT_SETTER(SoftCorners, bool, softCorners_)
KX_PW_LAYOUT_SETTER(MultiLine, bool, multiLine_)
KX_PW_LAYOUT_SETTER(ImagePosition, TPwImagePosition, imagePosition_)
KX_PW_LAYOUT_SETTER(ImageAlignment, TPwHorizontalAlignment, imageAlignment_)
KX_PW_LAYOUT_SETTER(ImageAlignmentVertical, TPwVerticalAlignment, imageAlignmentVertical_)
KX_PW_LAYOUT_SETTER(TextAlignment, TPwHorizontalAlignment, textAlignment_)
KX_PW_LAYOUT_SETTER(TextAlignmentVertical, TPwVerticalAlignment, textAlignmentVertical_)
KX_PW_LAYOUT_SETTER(BoldCurrentTab, bool, boldCurrentTab_)
KX_PW_LAYOUT_SETTER(ShowCard, bool, showCard_)
KX_PW_LAYOUT_SETTER(ShowCardFrame, bool, showCardFrame_)
KX_PW_LAYOUT_SETTER(TabOverlap, int, tabOverlap_)
KX_PW_LAYOUT_SETTER(Images, const TPwImageList*, images_)
#undef KX_PW_LAYOUT_SETTER

// Layout values that ignore negative numbers.
#define KX_PW_COUNT_SETTER(Name, field)                             \
    void TPwCustomTabControl::Set##Name(int v) {                    \
        if (v >= 0 && PwStore(field, v)) UpdateTabs();                \
    }
KX_PW_COUNT_SETTER(TabHeight, tabHeight_)
KX_PW_COUNT_SETTER(TabWidth, tabWidth_)
KX_PW_COUNT_SETTER(RowIndent, rowIndent_)
KX_PW_COUNT_SETTER(RowOverlap, rowOverlap_)
KX_PW_COUNT_SETTER(Margin, margin_)
KX_PW_COUNT_SETTER(ImageMargin, imageMargin_)
KX_PW_COUNT_SETTER(TabWidthMin, tabWidthMin_)
KX_PW_COUNT_SETTER(TabWidthMax, tabWidthMax_)
#undef KX_PW_COUNT_SETTER

// --- setters that only repaint ---
#define KX_PW_PAINT_SETTER(Name, Type, field)                       \
    void TPwCustomTabControl::Set##Name(Type v) {                   \
        if (PwStore(field, v)) InvalidateTabs();                      \
    }
KX_PW_PAINT_SETTER(HotTrackColor, TColor, hotTrackColor_)
KX_PW_PAINT_SETTER(HotTrackColorType, TPwHotTrackColorType, hotTrackColorType_)
KX_PW_PAINT_SETTER(HotTrackStyle, TPwTabHotTrackStyle, hotTrackStyle_)
KX_PW_PAINT_SETTER(UseColoredTabs, bool, useColoredTabs_)
KX_PW_PAINT_SETTER(UseGradients, bool, useGradients_)
KX_PW_PAINT_SETTER(Transparent, bool, transparent_)
#undef KX_PW_PAINT_SETTER

void TPwCustomTabControl::SetTabStyle(TPwTabStyle v) {
    if (PwStore(tabStyle_, v)) UpdateTabs();
}

void TPwCustomTabControl::SetTabOrientation(TPwTabOrientation v) {
    if (!PwStore(tabOrientation_, v)) return;
    scroller_->SetVertical(v == TPwTabOrientation::toLeft || v == TPwTabOrientation::toRight);
    if (!loading_) UpdateTabs();
}

void TPwCustomTabControl::SetCutCornerSize(int v) {
    if (v < 0 || !PwStore(cutCornerSize_, v)) return;
    // The size is kept under every style, but a new layout follows only for these two; a later
    // SetTabStyle calls UpdateTabs itself.
    if (tabStyle_ == TPwTabStyle::tsDoubleSlant || tabStyle_ == TPwTabStyle::tsCutCorner) UpdateTabs();
}

void TPwCustomTabControl::SetAlignTabs(bool v) {
    if (PwStore(alignTabs_, v) && multiLine_) UpdateTabs();
}

void TPwCustomTabControl::SetShowFullFrame(bool v) {
    if (!PwStore(showFullFrame_, v)) return;
    // The shadow needs the full frame: this line and its counterpart in SetShowShadow keep
    // showShadow_ from being true while showFullFrame_ is false. The fields are written directly,
    // so neither setter calls the other and one UpdateTabs covers both.
    if (!v) showShadow_ = false;
    UpdateTabs();
}

void TPwCustomTabControl::SetShowShadow(bool v) {
    if (!PwStore(showShadow_, v)) return;
    if (v) showFullFrame_ = true;
    UpdateTabs();
}

void TPwCustomTabControl::SetShowCloseButton(bool v) {
    if (!PwStore(showCloseButton_, v)) return;
    // The button is made at the first showing, so closeButton_ is null until then and other code
    // has to test it.
    if (!closeButton_) {
        closeButton_ = new TPwTabCloseButton(this);
        closeButton_->OnClose = [this] { CloseClicked(); };
    }
    closeButton_->setVisible(v);
    UpdateTabs();
}

void TPwCustomTabControl::SetShowMenuButton(bool v) {
    if (!PwStore(showMenuButton_, v)) return;
    if (!menuButton_) menuButton_ = new TPwTabMenuButton(this);
    menuButton_->setVisible(v);
    UpdateTabs();
}

void TPwCustomTabControl::SetShowFocusRect(bool v) {
    if (PwStore(showFocusRect_, v)) update();
}

void TPwCustomTabControl::SetFlatColor(TColor v) {
    if (PwStore(flatColor_, v)) InvalidateTabs();
}

void TPwCustomTabControl::SetFlatColorAdjustment(int v) {
    if (PwStore(flatColorAdjustment_, v)) InvalidateTabs();
}

TColor TPwCustomTabControl::FrameColor() const { return pwtab::AdjustColor(flatColor_, flatColorAdjustment_); }

void TPwCustomTabControl::StopHoverIfIdle(bool wasOn) {
    // Hot tracking and tab hints share the timer, so it stops only when both are off. Switching
    // one on starts nothing here.
    if (wasOn && !hotTrack_ && !tabHints_) hoverTimer_.Stop();
}

void TPwCustomTabControl::SetHotTrack(bool v) {
    const bool was = hotTrack_;
    if (PwStore(hotTrack_, v)) StopHoverIfIdle(was);
}

void TPwCustomTabControl::SetTabHints(bool v) {
    const bool was = tabHints_;
    if (PwStore(tabHints_, v)) StopHoverIfIdle(was);
}

void TPwCustomTabControl::SetBackgroundColor(TColor v) {
    if (!PwStore(backgroundColor_, v)) return;
    // An explicit colour ends following the parent; ParentColorChanged writes the field directly
    // so as not to clear this flag.
    parentBackgroundColor_ = false;
    InvalidateTabs();
}

void TPwCustomTabControl::SetParentBackgroundColor(bool v) {
    parentBackgroundColor_ = v;
    // Turning this on takes the parent's colour at once; the flag must already be set, since
    // ParentColorChanged returns without it.
    if (v && parentWidget()) ParentColorChanged(PwParentColour(*parentWidget()));
}

void TPwCustomTabControl::ParentColorChanged(TColor parentColor) {
    if (!parentBackgroundColor_) return;
    if (PwStore(backgroundColor_, parentColor)) InvalidateTabs();
}

void TPwCustomTabControl::SetColor(TColor v) {
    if (PwStore(color_, v) && !useColoredTabs_) InvalidateTabs();
}

void TPwCustomTabControl::SetTextOrientation(TPwTextOrientation v) {
    if (!PwStore(textOrientation_, v)) return;
    // Rotated text needs a scalable font.
    if (!loading_ && !QFontDatabase::isSmoothlyScalable(QFontInfo(font()).family())) {
        QFont f = font();
        f.setFamily("Verdana");
        setFont(f);
    }
    UpdateTabs();
}

void TPwCustomTabControl::SetRegionCacheSize(int v) {
    if (v != -1 && v <= 0) return;
    if (!PwStore(regionCacheSize_, v)) return;
    regionCache_.SetCapacity(v);
}

// --- operations ---

void TPwCustomTabControl::UpdateTabs() {
    UpdateAccelerators();
    SetLayoutDirty(true);
}

void TPwCustomTabControl::UpdateAccelerators() {
    // The accelerators of the captions work anywhere in the window, as
    // dialog characters do.
    std::set<char32_t> wanted;
    // Hidden and disabled tabs count too, and a letter shared by several captions gets one
    // shortcut; AcceleratorSelect then chooses the tab.
    for (const auto& tab : tabs_)
        if (const char32_t c = pwtab::CaptionAccelerator(tab->Caption)) wanted.insert(c);
    // Leaves in wanted only the letters that still need a shortcut. With F and E present and E and
    // V wanted, F is deleted, E is kept and V is made below.
    for (auto it = accelerators_.begin(); it != accelerators_.end();) {
        if (wanted.count(it->first)) {
            wanted.erase(it->first);
            ++it;
        } else {
            delete it->second.data();
            it = accelerators_.erase(it);
        }
    }
    for (char32_t c : wanted) {
        const QString key = QString::fromUcs4(&c, 1);
        auto* shortcut = new QShortcut(QKeySequence("Alt+" + key), this);
        shortcut->setContext(Qt::WindowShortcut);
        connect(shortcut, &QShortcut::activated, this, [this, key] { AcceleratorSelect(key.at(0)); });
        accelerators_[c] = shortcut;
    }
}

void TPwCustomTabControl::SetLayoutDirty(bool v) {
    layoutDirty_ = v;
    if (v) InvalidateTabs();
}

void TPwCustomTabControl::InvalidateTabs() {
    update();
}

void TPwCustomTabControl::EnsureLayout() {
    if (layoutDirty_) RecalcLayout();
}

bool TPwCustomTabControl::CanSelectTab(int index) {
    if (tabs_.empty() || index < 0 || index >= TabCount()) return false;
    const TPwTabData& tab = *tabs_[static_cast<size_t>(index)];
    if (!tab.Visible || !tab.Enabled) return false;
    // Staying on the current tab raises no OnChanging. A current tab that is hidden or disabled
    // has already been refused above.
    if (index == tabIndex_) return true;
    // Without a handler the change is allowed; AskClose starts from false instead, so there a
    // close needs a handler that agrees.
    bool allow = true;
    if (OnChanging) OnChanging(this, index, allow);
    return allow;
}

void TPwCustomTabControl::SetTabIndexAsked(int v, bool asked) {
    // While loading, the index is stored unchecked and without events; Loaded then starts over
    // from TabIndexDefault.
    if (loading_) {
        tabIndex_ = v;
        return;
    }
    // An index outside the list means no tab. Neither OnChanging nor OnChange is called on this
    // path, which the collection control uses when its list has shrunk.
    if (v < 0 || v >= TabCount()) {
        if (tabIndex_ != -1) {
            tabIndex_ = -1;
            update();
        }
        return;
    }
    // A true asked skips CanSelectTab, so a caller that has already been through it does not raise
    // OnChanging twice. The current index passes too, which lets a repeated selection scroll its
    // tab into view.
    if (!(v == tabIndex_ || asked || CanSelectTab(v))) return;
    const bool changed = v != tabIndex_;
    const int oldFirst = firstShownTab_;
    tabIndex_ = v;
    if (!scrollNeeded_) {
        if (multiLine_ && changed) RotateRows(v);
    } else if (v < firstShownTab_) {
        firstShownTab_ = v;
    } else {
        // Moves the first shown tab on, one visible tab at a time, until v is fully shown. From
        // tab 2, with 3 hidden and v = 5, it tries 4 and then 5. The guard ends the loop after
        // TabCount steps at the latest.
        for (int guard = 0; !TabFullyShown(v) && guard < TabCount(); ++guard) {
            int next = firstShownTab_ + 1;
            while (next < TabCount() && !tabs_[static_cast<size_t>(next)]->Visible) ++next;
            if (next >= TabCount()) break;
            firstShownTab_ = next;
        }
    }
    if (changed || oldFirst != firstShownTab_) InvalidateTabs();
    // Runs after index, rows and scroll position are settled, so handlers see the new state;
    // selecting the current tab again raises no event.
    if (changed) DoChange();
    if (closeButton_) closeButton_->update();
    if (menuButton_) menuButton_->update();
}

void TPwCustomTabControl::DoChange() {
    if (OnChange) OnChange(this);
    if (OnAfterChange) OnAfterChange(this);
}

void TPwCustomTabControl::DoTabClick() {
    if (OnTabClick) OnTabClick(this);
}

void TPwCustomTabControl::DoTabOrderChange(int oldIndex, int newIndex) {
    if (OnTabOrderChange) OnTabOrderChange(this, oldIndex, newIndex);
}

bool TPwCustomTabControl::AskClose(int index) {
    bool allow = false;
    if (OnClose) OnClose(this, index, allow);
    return allow;
}

void TPwCustomTabControl::Loaded() {
    loading_ = false;
    rememberedHint_ = toolTip();
    SetLayoutDirty(true);
    const int index = TabIndexDefault;
    // Emptied first so that SetTabIndex sees a change and runs the full protocol, events included,
    // even if the same index was stored while loading.
    tabIndex_ = -1;
    SetTabIndex(index);
}

void TPwCustomTabControl::resizeEvent(QResizeEvent* e) {
    QWidget::resizeEvent(e);
    // New contents margins come as a resize of the same size.
    if (e->size() != e->oldSize()) UpdateTabs();
}

void TPwCustomTabControl::changeEvent(QEvent* e) {
    QWidget::changeEvent(e);
    if (e->type() == QEvent::FontChange) UpdateTabs();
    // The parent's colour reaches the control with its palette.
    if ((e->type() == QEvent::ParentChange || e->type() == QEvent::PaletteChange) && parentWidget())
        ParentColorChanged(PwParentColour(*parentWidget()));
}

// --- the collection control ---

TPwCollectionTabControl::TPwCollectionTabControl(QWidget* parent) : TPwCustomTabControl(parent) {}

// Rebuilds the tabs from the items, index for index, hidden ones included. Clearing first also
// hands back the animation slots through the tabs' destructors. Pointers and references to the old
// tabs are dead afterwards.
void TPwCollectionTabControl::UpdateTabs() {
    tabs_.clear();
    for (int i = 0; i < tabsCollection_.Count(); ++i) {
        const TPwTabCollectionItem& item = tabsCollection_.Item(i);
        auto tab = std::make_unique<TPwTabData>(this);
        tab->Caption = item.Caption();
        tab->Color = item.Color();
        tab->Enabled = item.Enabled();
        tab->Visible = item.Visible();
        tab->Hint = item.Hint();
        tab->ImageIndex = item.ImageIndex();
        tab->DisabledIndex = item.DisabledIndex();
        tab->Animated = item.Animated();
        tab->DataLink = item.DataLink();
        tabs_.push_back(std::move(tab));
    }
    // Checked after the rebuild because TabCount reads the new list; with 3 tabs left, index 3
    // becomes -1.
    if (TabIndex() >= TabCount()) SetTabIndex(-1);
    TPwCustomTabControl::UpdateTabs();
}

void TPwCollectionTabControl::ImageDrawn(int index, const TPwRect& rect) {
    // ImageRect is a plain field, so writing it reports no change; going through a notifying
    // setter would ask for a new layout each time an image is drawn.
    if (index >= 0 && index < tabsCollection_.Count()) tabsCollection_.Item(index).ImageRect = rect;
}

void TPwCollectionTabControl::SetTabs(const TPwTabCollection& tabs) {
    tabsCollection_.Assign(tabs);
    UpdateTabs();
}

// Expects the item to be gone from the count already. With tab 4 current, deleting 2 gives 3.
// Deleting the current tab selects the one before it, or at index 0 the one that moved up. A
// deletion after the current tab changes nothing.
void TPwCollectionTabControl::ItemDeleted(int index) {
    int current = TabIndex();
    if (current < index) return;
    const int remaining = tabsCollection_.Count();
    if (remaining == 0)
        current = -1;
    else if (current > 0)
        --current;
    StoreTabIndex(current);
}

// Neither this nor CloseTab asks OnClose; a caller that wants to allow a refusal has to go through
// AskClose first.
void TPwCollectionTabControl::CloseCurrentTab() {
    if (TabIndex() == -1) return;
    tabsCollection_.Delete(TabIndex());
    DoChange();
}

void TPwCollectionTabControl::CloseTab(int index) {
    if (index == -1) return;
    tabsCollection_.Delete(index);
    DoChange();
}

void TPwCollectionTabControl::MoveCurrentTab(int index) {
    if (TabIndex() < 0 || index < 0 || index >= tabsCollection_.Count()) return;
    const int from = TabIndex();
    // Stored before the move, so that the re-read it triggers already finds the moved tab current.
    StoreTabIndex(index);
    tabsCollection_.Move(from, index);
}

void TPwCollectionTabControl::HideAllTabs() {
    // Without the update bracket every item that changes would make the control rebuild all its
    // tabs; this way the change is told once at the end.
    tabsCollection_.BeginUpdate();
    for (int i = 0; i < tabsCollection_.Count(); ++i) tabsCollection_.Item(i).SetVisible(false);
    tabsCollection_.EndUpdate();
}

void TPwCollectionTabControl::ShowAllTabs() {
    tabsCollection_.BeginUpdate();
    for (int i = 0; i < tabsCollection_.Count(); ++i) tabsCollection_.Item(i).SetVisible(true);
    tabsCollection_.EndUpdate();
}

}  // namespace kx
