/*
 * Mirrors a shortcut list as a column of group bars and as a menu with one submenu per group, and
 * runs a shortcut when its entry in either is clicked. Notices from the list enter at
 * ShortCutsChanged, which picks a full, group or single update by the kind of node and then
 * rebuilds the menu. Items and menu entries hold plain pointers to shortcuts, so they must be
 * brought in step before they are used again. A click locks the column, and a timer unlocks it
 * once no connection or command is under way.
 */
#include "client/ui/shortcuts/shortcut_bar.h"

#include <QAction>
#include <QMenu>
#include <QScrollArea>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "client/core/caches/shortcut_list.h"
#include "client/ui/main/windows/desktop_layout_settings.h"
#include "client/ui/picture_icons.h"
#include "client/ui/shortcuts/shortcut_drag_rules.h"
#include "client/ui/shortcuts/shortcut_group_bar.h"
#include "client/ui/shortcuts/shortcut_lookup.h"
#include "common/language/language_manager.h"
#include "common/text/param_list.h"
#include "common/text/str_utils.h"

namespace kx {

namespace {

// Also the polling step for unlocking: if a command ends 400 ms after the click, the column comes
// back at the tick near 450 ms.
constexpr int kDoubleClickGuardMs = 150;
// Names the property that carries the shortcut's pointer on a menu action; RebuildShortCutMenu
// writes it and ShortCutOf reads it.
constexpr const char* kMenuShortCut = "shortCut";

QString ShortCutBarText(const std::string& text) { return QString::fromStdString(text); }

[[noreturn]] void BarInternalError(const char* what) { throw EKxError(std::string("Shortcut bar: ") + what); }

}  // namespace

TShortCutBar::TShortCutBar(QWidget* host, TKX_ShortCutList& list, TShortCutBarHooks hooks)
    : QObject(host), list_(list), hooks_(std::move(hooks)) {
    setObjectName("ShortCutBar");
    pShortcuts = new QWidget(host);
    pShortcuts->setObjectName("pShortcuts");
    auto* panel = new QVBoxLayout(pShortcuts);
    panel->setContentsMargins(0, 0, 0, 0);
    sbWinXP = new QScrollArea(pShortcuts);
    sbWinXP->setObjectName("sbWinXP");
    sbWinXP->setWidgetResizable(true);
    sbWinXP->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    // Hidden explicitly, as SetShowShortcuts takes this state as the sign that the bars have not
    // been styled yet.
    sbWinXP->hide();
    panel->addWidget(sbWinXP);
    pWinXPBar = new QWidget(sbWinXP);
    pWinXPBar->setObjectName("pWinXPBar");
    pWinXPBar->setContextMenuPolicy(Qt::CustomContextMenu);
    auto* bars = new QVBoxLayout(pWinXPBar);
    bars->setContentsMargins(5, 5, 5, 5);
    // The stretch keeps the bars at the top and must remain the layout's last entry: BarCount
    // subtracts it and new bars are inserted before it.
    bars->addStretch(1);
    sbWinXP->setWidget(pWinXPBar);
    pShortcuts->hide();
    pumShortcuts = new QMenu(pShortcuts);
    pumShortcuts->setObjectName("pumShortcuts");
    connect(pWinXPBar, &QWidget::customContextMenuRequested, this,
            [this](QPoint at) { PopupAt(pWinXPBar->mapToGlobal(at)); });
    miOpen = new QMenu(host);
    miOpen->setObjectName("miOpen");
    tbShortcuts = new QToolButton(host);
    tbShortcuts->setObjectName("tbShortcuts");
    tbShortcuts->setCheckable(true);
    connect(tbShortcuts, &QToolButton::clicked, this, [this] { tbShortcutsClick(); });
    TimerDblClick.setInterval(kDoubleClickGuardMs);
    connect(&TimerDblClick, &QTimer::timeout, this, [this] { TimerDblClickTimer(); });
    // Registered under this object's address, the same key the destructor uses to remove the
    // listener.
    list_.Notifier.AddListener(this, "TfrmMain", [this](void* node) { ShortCutsChanged(node); }, "AfterChange");
}

TShortCutBar::~TShortCutBar() {
    // The list is held by reference, which does not show whether it still exists, so the hook is
    // asked before the list is touched.
    if (!hooks_.ListAlive || hooks_.ListAlive()) list_.Notifier.RemoveListeners(this);
}

// ---- keeping the bars in step ----

void TShortCutBar::ShortCutsChanged(void* sender) {
    // The visibility texts are read first, so the hook and the updates below work with the list's
    // current state.
    list_.GetVisibility(GroupsShow, ItemsShow);
    if (hooks_.VisibilityRead) hooks_.VisibilityRead(GroupsShow, ItemsShow);
    // The cast from void gives a valid address only if the notifier passed a TKX_ShortCutBase
    // pointer, not one to a derived type.
    auto* node = static_cast<TKX_ShortCutBase*>(sender);
    if (node == &list_) RebuildAll();
    else if (auto* group = dynamic_cast<TKX_ShortCutGroup*>(node)) UpdateGroup(*group);
    else if (auto* shortCut = dynamic_cast<TKX_ShortCut*>(node)) UpdateShortCut(*shortCut);
    else BarInternalError("unknown node");
    // Menu entries name their shortcuts: none may outlive its shortcut.
    RebuildShortCutMenu();
}

void TShortCutBar::RebuildAll() {
    if (hooks_.Save) hooks_.Save();
    // The nodes may have been replaced as a whole, so the remembered pointer is dropped before
    // anything can use it.
    CurrentShortCut = nullptr;
    FreePanelControls();
    for (const auto& group : list_.Groups) {
        TShortCutGroupBar* bar = FindOrCreateBar(group.get());
        for (const auto& shortCut : group->ShortCuts) AddShortCutItem(*bar, *shortCut);
    }
}

// Works in two passes. The first puts the group's shortcuts in order, the second deletes what is
// left over. With items A, B, C and a group holding C, A, the first pass moves C to the front,
// giving C, A, B, and the second removes B.
void TShortCutBar::UpdateGroup(TKX_ShortCutGroup& group) {
    TShortCutGroupBar* bar = FindBarByGroup(&group);
    if (bar) bar->Setup(&group);
    else bar = FindOrCreateBar(&group);
    for (int i = 0; i < group.GetCount(); ++i) {
        TKX_ShortCut& shortCut = *group.GetItem(i);
        TShortCutBarItem* item = bar->FindItem(&shortCut);
        if (item) FillItem(*bar, *item);
        else item = bar->AddItem(&shortCut), FillItem(*bar, *item);
        // After this step items 0 to i stand in the group's order, so later moves do not disturb
        // them.
        if (bar->IndexOfItem(item) != i) bar->MoveItem(item, i);
    }
    // Runs from the end, so a deletion does not shift the indexes still to be visited.
    for (int i = bar->ItemCount() - 1; i >= 0; --i) {
        TKX_ShortCut* shortCut = bar->Item(i)->ShortCut;
        if (group.IndexOf(shortCut) >= 0) continue;
        // Cleared before the item goes, or the popup's commands could reach a shortcut that has
        // left the group.
        if (CurrentShortCut == shortCut) CurrentShortCut = nullptr;
        bar->DeleteItem(i);
    }
    StyleBar(*bar);
}

void TShortCutBar::UpdateShortCut(TKX_ShortCut& shortCut) {
    TShortCutGroupBar* bar = FindBarByGroup(shortCut.Group);
    // A shortcut's notice relies on its group having a bar already; a missing one is an internal
    // error, not a reason to create it here.
    if (!bar) BarInternalError("no bar for the shortcut's group");
    if (TShortCutBarItem* item = bar->FindItem(&shortCut)) FillItem(*bar, *item);
    else AddShortCutItem(*bar, shortCut);
}

void TShortCutBar::FillItem(TShortCutGroupBar& bar, TShortCutBarItem& item) {
    int index = -1;
    try {
        index = item.ShortCut->GetImageIndex();
    } catch (const EKxError&) {
        // A broken icon shows no picture; the shortcut still runs.
    }
    // The bar's icon size chooses the list: 16 pixels takes the small images, 32 the large ones.
    // After a failed lookup the index is still -1.
    bar.FillItem(item, PictureIcon(bar.IconPixels <= 16 ? list_.SmallImages : list_.LargeImages, index));
}

void TShortCutBar::AddShortCutItem(TShortCutGroupBar& bar, TKX_ShortCut& shortCut) {
    TShortCutBarItem* item = bar.AddItem(&shortCut);
    if (!item) BarInternalError("the item cannot be added");
    FillItem(bar, *item);
    if (Importing) AddToVisibleItems(shortCut);
}

void TShortCutBar::AddToVisibleItems(const TKX_ShortCut& shortCut) {
    // A hidden shortcut stays hidden when an update merges.
    if (shortCut.Visible) AddVisibleShortcutEntry(ItemsShow, shortCut.Group->Caption, shortCut.Caption);
}

// ---- bars ----

TShortCutGroupBar* TShortCutBar::FindBarByCaption(const std::string& caption) const {
    for (int i = 0; i < BarCount(); ++i)
        if (Bar(i)->Header->text() == ShortCutBarText(caption)) return Bar(i);
    return nullptr;
}

TShortCutGroupBar* TShortCutBar::FindBarByGroup(const TKX_ShortCutGroup* group) const {
    for (int i = 0; i < BarCount(); ++i)
        if (Bar(i)->Group == group) return Bar(i);
    return nullptr;
}

TShortCutGroupBar* TShortCutBar::FindOrCreateBar(TKX_ShortCutGroup* group) {
    // The match is by caption, not by pointer, so a new group object with a known caption takes
    // over the existing bar instead of adding a second one.
    if (TShortCutGroupBar* bar = FindBarByCaption(group->Caption)) {
        bar->Setup(group);
        return bar;
    }
    auto* bar = new TShortCutGroupBar(group, pWinXPBar);
    bar->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(bar, &QWidget::customContextMenuRequested, this, [this, bar](QPoint at) { PopupAt(bar->mapToGlobal(at)); });
    bar->OnItemClick = [this](TShortCutBarItem* item) { obShortcutsItemClick(item); };
    bar->OnDragOver = [this](const QMimeData* data, QObject* source, TShortCutBarItem* target) {
        return DragOver(data, source, target);
    };
    bar->OnDrop = [this, bar](QObject* source, const QMimeData* data) {
        // The group is read from the bar at the time of the drop, so it is the one the bar shows
        // then, not the one it was created for.
        if (hooks_.CreateShortCut) hooks_.CreateShortCut(bar->Group, source, data);
    };
    auto* bars = static_cast<QVBoxLayout*>(pWinXPBar->layout());
    bars->insertWidget(bars->count() - 1, bar);  // below the others, above the stretch
    StyleBar(*bar);
    return bar;
}

// With three bars the layout holds four entries, the last being the stretch.
int TShortCutBar::BarCount() const { return pWinXPBar->layout()->count() - 1; }

TShortCutGroupBar* TShortCutBar::Bar(int index) const {
    QLayoutItem* entry = pWinXPBar->layout()->itemAt(index);
    // An index past the end has no entry, and the stretch has no widget; both give null.
    return entry ? qobject_cast<TShortCutGroupBar*>(entry->widget()) : nullptr;
}

void TShortCutBar::FreePanelControls() {
    // Deleting a widget also takes it out of the layout, so going backwards keeps the remaining
    // indexes valid.
    for (int i = BarCount() - 1; i >= 0; --i) delete Bar(i);
}

void TShortCutBar::StyleBar(TShortCutGroupBar& bar) {
    if (hooks_.Style) hooks_.Style(bar, list_.IndexOf(bar.Group));
}

void TShortCutBar::RestyleShortCutBars() {
    for (int i = 0; i < BarCount(); ++i) {
        // Styling comes before the icons, because FillItem chooses the image list by the bar's
        // icon size, which the style hook may change.
        StyleBar(*Bar(i));
        for (int j = 0; j < Bar(i)->ItemCount(); ++j) FillItem(*Bar(i), *Bar(i)->Item(j));
    }
    sbWinXP->show();
}

// ---- miOpen ----

void TShortCutBar::RebuildShortCutMenu() {
    // Clearing a menu removes its actions but does not delete submenus, which are children of
    // miOpen; without this step they would pile up with each rebuild.
    for (QMenu* submenu : miOpen->findChildren<QMenu*>(QString(), Qt::FindDirectChildrenOnly)) delete submenu;
    miOpen->clear();
    for (const auto& group : list_.Groups) {
        auto* submenu = new QMenu(ShortCutBarText(group->Caption), miOpen);
        submenu->setToolTip(ShortCutBarText(group->Hint));
        // A hidden group still gets its submenu, only with the menu entry hidden.
        submenu->menuAction()->setVisible(group->GetVisible());
        miOpen->addMenu(submenu);
        for (const auto& shortCut : group->ShortCuts) {
            int index = -1;
            try {
                index = shortCut->GetImageIndex();
            } catch (const EKxError&) {
            }
            QAction* item = submenu->addAction(PictureIcon(list_.SmallImages, index), ShortCutBarText(shortCut->Caption));
            item->setToolTip(ShortCutBarText(shortCut->Hint));
            item->setVisible(shortCut->Visible);
            // A plain pointer, valid until the shortcut is deleted, which is why each list notice
            // ends in a rebuild.
            item->setProperty(kMenuShortCut, QVariant::fromValue(static_cast<void*>(shortCut.get())));
            connect(item, &QAction::triggered, this, [this, item] { obShortcutsItemClick(item); });
        }
    }
    // Hidden submenus count as actions too, so miOpen disappears only when the list has no groups
    // at all.
    miOpen->menuAction()->setVisible(!miOpen->actions().isEmpty());
    if (hooks_.MenuRebuilt) hooks_.MenuRebuilt();
}

// ---- the column's button, popup and clicks ----

void TShortCutBar::tbShortcutsClick() { SetShowShortcuts(!ShowShortcuts); }

void TShortCutBar::SetShowShortcuts(bool shown) {
    ShowShortcuts = shown;
    pShortcuts->setProperty("tag", shown ? 1 : 0);
    pShortcuts->setVisible(shown);
    // True at the first showing; RestyleShortCutBars shows the scroll box, so later calls skip the
    // styling. isHidden tells the box's own state, whereas isVisible would also depend on its
    // parents.
    if (shown && sbWinXP->isHidden()) {
        sbWinXP->setFrameShadow(QFrame::Sunken);
        RestyleShortCutBars();
    }
    // Keeps the button right when the call comes from code. setChecked does not emit clicked, so
    // it does not lead back here.
    tbShortcuts->setChecked(shown);
    if (hooks_.Shown) hooks_.Shown(shown);
}

void TShortCutBar::pumShortcutsPopup(QPoint globalPoint) {
    // Reset first, so a point beside the items leaves no current shortcut.
    CurrentShortCut = nullptr;
    for (int i = 0; i < BarCount(); ++i) {
        TShortCutGroupBar* bar = Bar(i);
        const QPoint at = bar->mapFromGlobal(globalPoint);
        if (!bar->isVisible() || !bar->rect().contains(at)) continue;
        if (TShortCutBarItem* item = bar->ItemAt(at)) CurrentShortCut = item->ShortCut;
        // The bar under the point ends the search, even when the point hits none of its items.
        return;
    }
}

void TShortCutBar::PopupAt(QPoint globalPoint) {
    // The current shortcut must be known before the menu opens, as popup returns at once and the
    // menu's commands come later.
    pumShortcutsPopup(globalPoint);
    pumShortcuts->popup(globalPoint);
}

TKX_ShortCut* TShortCutBar::ShortCutOf(QObject* sender) const {
    if (auto* item = qobject_cast<TShortCutBarItem*>(sender)) return item->ShortCut;
    if (auto* action = qobject_cast<QAction*>(sender); action && action->property(kMenuShortCut).isValid())
        return static_cast<TKX_ShortCut*>(action->property(kMenuShortCut).value<void*>());
    return CurrentShortCut;
}

void TShortCutBar::obShortcutsItemClick(QObject* sender) {
    const auto warn = [this](const std::string& text) {
        if (hooks_.Warn) hooks_.Warn(text);
    };
    if (hooks_.Connecting && hooks_.Connecting())
        return warn(LangConst("STR_SHORTCUT_WAIT_CONNECT", "Právě probíhá připojování databáze, vyčkejte."));
    // The column's state is checked as well, because clicks in miOpen do not pass through the
    // disabled column and would otherwise get around the double click guard.
    if ((hooks_.CommandBusy && hooks_.CommandBusy()) || !pShortcuts->isEnabled())
        return warn(LangConst("STR_SHORTCUT_WAIT_COMMAND", "Právě probíhá zpracování předchozího požadavku, vyčkejte."));
    TKX_ShortCut* shortCut = ShortCutOf(sender);
    if (!shortCut) return;
    // The column is locked and the timer started before the command runs, so a second click
    // arriving during Run is already held off.
    pShortcuts->setEnabled(false);
    TimerDblClick.start();
    if (hooks_.Run) hooks_.Run(*shortCut);
}

void TShortCutBar::TimerDblClickTimer() {
    // The timer repeats, so returning here simply means asking again at the next tick.
    if ((hooks_.Connecting && hooks_.Connecting()) || (hooks_.CommandBusy && hooks_.CommandBusy())) return;
    TimerDblClick.stop();
    pShortcuts->setEnabled(true);
}

bool TShortCutBar::DragOver(const QMimeData*, QObject* source, TShortCutBarItem* target) const {
    return ShortCutDragAccepted(DescribeDragSource(source), target != nullptr);
}

QString TShortCutBar::GetShortcutGroups() const { return ShortCutBarText(kx::GetShortcutGroups(list_)); }

}  // namespace kx
