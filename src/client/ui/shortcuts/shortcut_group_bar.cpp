/*
 * Shows one shortcut group as a header button over a column of item buttons, and passes clicks and
 * drops to callbacks its host sets. The items_ layout is the single record of the items and their
 * order: counting, searching, moving and deleting all go through it. AddItem makes a bare button
 * that FillItem then dresses from its shortcut. Drag events all pass through AcceptDrag, which
 * leaves the decision to OnDragOver.
 */
#include "client/ui/shortcuts/shortcut_group_bar.h"

#include <QDragMoveEvent>
#include <QDropEvent>
#include <QVBoxLayout>

#include "client/core/caches/shortcut_list.h"

namespace kx {

namespace {
constexpr int kTopSpace = 4;

QString GroupBarText(const std::string& text) { return QString::fromStdString(text); }
}  // namespace

// The button keeps a plain pointer and doesn't own the shortcut, so the shortcut must outlive it
// or the item must be deleted first.
TShortCutBarItem::TShortCutBarItem(TKX_ShortCut* shortCut, QWidget* parent) : QToolButton(parent), ShortCut(shortCut) {
    setAutoRaise(true);
    setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
    setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
}

TShortCutGroupBar::TShortCutGroupBar(TKX_ShortCutGroup* group, QWidget* parent) : QWidget(parent), Group(group) {
    setObjectName("TJvXPBar");
    setAcceptDrops(true);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, kTopSpace, 0, 0);
    layout->setSpacing(0);
    Header = new QToolButton(this);
    Header->setObjectName("barHeader");
    Header->setSizePolicy(QSizePolicy::Expanding, QSizePolicy::Fixed);
    Header->setToolButtonStyle(Qt::ToolButtonTextOnly);
    QFont bold = Header->font();
    bold.setBold(true);
    Header->setFont(bold);
    connect(Header, &QToolButton::clicked, this, [this] { SetCollapsed(!collapsed_); });
    layout->addWidget(Header);
    body_ = new QWidget(this);
    items_ = new QVBoxLayout(body_);
    items_->setContentsMargins(4, 2, 4, 4);
    items_->setSpacing(0);
    layout->addWidget(body_);
    // Comes last because Setup writes to Header, which must exist by then.
    Setup(group);
}

// Can be called again to refresh the bar or point it at another group. The group must not be null,
// and the item buttons are left as they are.
void TShortCutGroupBar::Setup(TKX_ShortCutGroup* group) {
    Group = group;
    Header->setText(GroupBarText(group->Caption));
    Header->setAccessibleName(GroupBarText(group->Caption));
    setAccessibleName(GroupBarText(group->Caption));
    setToolTip(GroupBarText(group->Hint));
    setVisible(group->GetVisible());
}

TShortCutBarItem* TShortCutGroupBar::FindItem(const TKX_ShortCut* shortCut) const {
    for (int i = 0; i < ItemCount(); ++i)
        if (Item(i)->ShortCut == shortCut) return Item(i);
    return nullptr;
}

TShortCutBarItem* TShortCutGroupBar::AddItem(TKX_ShortCut* shortCut) {
    auto* item = new TShortCutBarItem(shortCut, body_);
    // The callback is tested at the click, so the host may set OnItemClick after adding items. The
    // connection ends with the item, so the captured pointer can't outlive it.
    connect(item, &QToolButton::clicked, this, [this, item] {
        if (OnItemClick) OnItemClick(item);
    });
    items_->addWidget(item);
    return item;
}

void TShortCutGroupBar::FillItem(TShortCutBarItem& item, const QIcon& icon) {
    const TKX_ShortCut& shortCut = *item.ShortCut;
    item.setText(GroupBarText(shortCut.Caption));
    item.setAccessibleName(GroupBarText(shortCut.Caption));
    item.setToolTip(GroupBarText(shortCut.Hint));
    item.setIcon(icon);
    // A hidden shortcut keeps its button and its place in the layout, so indexes count hidden
    // items too.
    item.setVisible(shortCut.Visible);
}

int TShortCutGroupBar::ItemCount() const { return items_->count(); }

// An index out of range gives null. The static_cast relies on items_ holding nothing but the
// buttons put there by AddItem and MoveItem.
TShortCutBarItem* TShortCutGroupBar::Item(int index) const {
    QLayoutItem* entry = items_->itemAt(index);
    return entry ? static_cast<TShortCutBarItem*>(entry->widget()) : nullptr;
}

// Gives -1 for an item that is not in this bar.
int TShortCutGroupBar::IndexOfItem(const TShortCutBarItem* item) const {
    return items_->indexOf(const_cast<TShortCutBarItem*>(item));
}

// The index counts the items left after the removal: with A, B, C, moving A to 2 gives B, C, A. A
// negative index appends.
void TShortCutGroupBar::MoveItem(TShortCutBarItem* item, int index) {
    items_->removeWidget(item);
    items_->insertWidget(index, item);
}

void TShortCutGroupBar::DeleteItem(int index) {
    TShortCutBarItem* item = Item(index);
    items_->removeWidget(item);
    // The button is gone at once, so any pointer to it, such as one held by a running click
    // handler, must not be used afterwards.
    delete item;
}

TShortCutBarItem* TShortCutGroupBar::ItemAt(QPoint point) const {
    for (int i = 0; i < ItemCount(); ++i) {
        TShortCutBarItem* item = Item(i);
        // Items are children of body_, so their positions are mapped to the bar before the
        // comparison. In a collapsed bar isVisible is false for each item, so none is hit.
        if (item->isVisible() && QRect(item->mapTo(this, QPoint(0, 0)), item->size()).contains(point)) return item;
    }
    return nullptr;
}

void TShortCutGroupBar::SetCollapsed(bool collapsed) {
    collapsed_ = collapsed;
    body_->setVisible(!collapsed);
}

void TShortCutGroupBar::SetLook(int iconSize, const QColor& colour) {
    QPalette palette = this->palette();
    palette.setColor(QPalette::Window, colour);
    setPalette(palette);
    // A child widget doesn't paint its Window colour by itself; without this the colour set above
    // would not show.
    setAutoFillBackground(true);
    IconPixels = iconSize;
    for (int i = 0; i < ItemCount(); ++i) Item(i)->setIconSize(QSize(iconSize, iconSize));
}

// Without an OnDragOver callback each drag is refused. The target passed on is null over the
// header or empty space.
bool TShortCutGroupBar::AcceptDrag(QDropEvent& event) {
    TShortCutBarItem* target = ItemAt(event.position().toPoint());
    const bool accept = OnDragOver && OnDragOver(event.mimeData(), event.source(), target);
    if (accept) event.acceptProposedAction();
    else event.ignore();
    return accept;
}

void TShortCutGroupBar::dragEnterEvent(QDragEnterEvent* event) { AcceptDrag(*event); }
void TShortCutGroupBar::dragMoveEvent(QDragMoveEvent* event) { AcceptDrag(*event); }
// The accepted sources are those shortcuts can be made of: a drop makes one in this bar's group.
void TShortCutGroupBar::dropEvent(QDropEvent* event) {
    // Asks again at the drop's final position. The ignore also withdraws the acceptance AcceptDrag
    // has just given when no OnDrop is set.
    if (!AcceptDrag(*event) || !OnDrop) return event->ignore();
    OnDrop(event->source(), event->mimeData());
}

}  // namespace kx
