// The entries of the action panel: their buttons, group buttons and the
// items of the panel's menu.
#include <QAction>
#include <QMenu>
#include <QToolButton>

#include <algorithm>

#include "client/ui/framework/action_panel.h"
#include "common/logging/kx_assert.h"
#include "common/text/param_list.h"
#include "common/text/str_utils.h"
#include "common/ui/model/component_model.h"

namespace kx {

namespace {

StringList CategoryParts(const std::string& category) { return SplitStr(category, "\\", true); }

// Items that stand for an action carry it as their data; category menus
// carry none.
bool HasTag(const QAction* item) { return item->data().isValid(); }

// Owner entries placed after a disabled separator stay at the bottom.
QAction* FirstDisabledSeparator(QMenu* menu) {
    // A null result is valid for the callers: Qt's insertMenu and insertAction append at the end
    // when they are given no item to insert before.
    for (QAction* item : menu->actions())
        if (item->isSeparator() && !item->isEnabled()) return item;
    return nullptr;
}

struct TSubMenu {
    QMenu* menu;
    bool created;
};

// The category menu of that caption under parent, made when missing.
TSubMenu SubMenu(QMenu* parent, const QString& caption, bool beforeSeparator) {
    // Looks among direct items only and skips tagged ones, so an action captioned like the
    // category is not taken for it. A menu the owner already put there is reused and reported as
    // not created, which keeps it out of what ClearActions deletes.
    for (QAction* item : parent->actions())
        if (!HasTag(item) && item->menu() && item->text() == caption) return {item->menu(), false};
    auto* menu = new QMenu(caption, parent);
    parent->insertMenu(beforeSeparator ? FirstDisabledSeparator(parent) : nullptr, menu);
    return {menu, true};
}

}  // namespace

TActionObject* TActionPanel::FindAction(const QAction* action) const {
    for (const auto& entry : actions_)
        if (!entry->IsCategory && entry->Action == action) return entry.get();
    return nullptr;
}

QIcon TActionPanel::ImageOf(QAction* action) {
    QIcon icon;
    if (OnGetActionImage) OnGetActionImage(*this, action, icon);
    return icon;
}

// The entry is stored even when it ends up hidden, so adding the same action again does nothing.
// Without a properties handler, visible stays avHidden and neither a button nor a menu item is
// made.
void TActionPanel::AddAction(QAction* action, bool asCheck) {
    if (!action || FindAction(action)) return;
    auto entry = std::make_unique<TActionObject>();
    entry->Action = action;
    int visible = avHidden;
    if (OnGetActionProperties)
        OnGetActionProperties(action, entry->Caption, entry->Hint, entry->Category, visible, entry->Order);
    // Taken before the move: the object stays at the same address when the unique_ptr moves or
    // actions_ grows, so this reference and the plain pointers in buttons_ remain good until
    // actions_ is cleared.
    TActionObject& added = *entry;
    actions_.push_back(std::move(entry));
    if (visible == avButtonAndMenu) {
        if (added.Category.empty() || !groupByCategory_) {
            added.Button = MakeActionButton(added, asCheck);
            buttons_.push_back(&added);
        } else {
            AddToGroup(added);
        }
    }
    if (visible == avButtonAndMenu || visible == avMenuOnly) AddMenuItem(added);
    Relayout();
}

QToolButton* TActionPanel::MakeActionButton(TActionObject& entry, bool asCheck) {
    auto* button = new QToolButton(inner_);
    button->setText(ToQString(entry.Caption));
    button->setToolTip(ToQString(entry.Hint));
    button->setToolButtonStyle(buttonLayout_);
    // Group entries have no action, so they skip the icon and both connections and get a plain
    // button.
    if (QAction* action = entry.Action) {
        button->setIcon(ImageOf(action));
        button->setCheckable(asCheck);
        auto follow = [button, action, asCheck] {
            button->setEnabled(action->isEnabled());
            if (asCheck) button->setChecked(action->isChecked());
        };
        follow();
        // The button is the context object, so Qt drops this connection when the button is deleted
        // and follow cannot run on a deleted button.
        connect(action, &QAction::changed, button, follow);
        // A checkable button flips its own check mark when clicked, so follow runs after the
        // handler and sets the mark back to what the action really says.
        connect(button, &QToolButton::clicked, this, [this, action, follow] {
            if (OnActionClick) OnActionClick(*this, action);
            if (action) follow();
        });
    }
    button->resize(ButtonWidth(button), actionButtonHeight_);
    button->show();
    return button;
}

// The group button of a top category, made on first use.
TActionObject* TActionPanel::GroupFor(const std::string& caption, int order) {
    // An existing group keeps the order of the entry that first created it; the order passed later
    // is ignored.
    for (TActionObject* entry : buttons_)
        if (entry->IsCategory && entry->Caption == caption) return entry;
    auto group = std::make_unique<TActionObject>();
    group->IsCategory = true;
    group->Caption = caption;
    group->Order = order;
    group->Button = MakeActionButton(*group, false);
    // setMenu does not take ownership, so the button is made the parent. Deleting the button then
    // removes the menu with its submenus and items.
    group->Button->setMenu(new QMenu(group->Button));
    group->Button->setPopupMode(QToolButton::InstantPopup);
    TActionObject* made = group.get();
    actions_.push_back(std::move(group));
    buttons_.push_back(made);
    return made;
}

// The first part of the category names the group button and the others nested menus:
// "Edit\Text\Case" puts the item in Case, under Text, in the menu of the Edit button. The item
// belongs to that menu and is not kept in MenuItem, so it goes away with the group button.
void TActionPanel::AddToGroup(TActionObject& entry) {
    const StringList parts = CategoryParts(entry.Category);
    TActionObject* group = GroupFor(parts.front(), entry.Order);
    QMenu* menu = group->Button->menu();
    for (size_t i = 1; i < parts.size(); ++i) menu = SubMenu(menu, ToQString(parts[i]), false).menu;
    menu->addAction(MakeItem(entry, menu));
}

QAction* TActionPanel::MakeItem(const TActionObject& entry, QObject* parent) {
    auto* item = new QAction(ToQString(entry.Caption), parent);
    item->setToolTip(ToQString(entry.Hint));
    item->setStatusTip(ToQString(entry.Hint));
    QAction* action = entry.Action;
    item->setIcon(ImageOf(action));
    // This data is the tag HasTag looks for. The cast to QObject* stores the pointer as a type
    // QVariant already knows.
    item->setData(QVariant::fromValue(static_cast<QObject*>(action)));
    connect(item, &QAction::triggered, this, [this, action] {
        if (OnActionClick && action) OnActionClick(*this, action);
    });
    return item;
}

void TActionPanel::AddMenuItem(TActionObject& entry) {
    KxAssert(menu_ != nullptr, "TActionPanel: an action is shown in the menu, but no menu is set");
    QMenu* menu = menu_;
    if (!entry.Category.empty()) {
        for (const std::string& part : CategoryParts(entry.Category)) {
            const TSubMenu sub = SubMenu(menu, ToQString(part), true);
            // A new category menu is recorded in the entry that caused it; later entries with the
            // same category find it and record nothing, so each menu is listed once.
            if (sub.created) {
                sub.menu->setIcon(ImageOf(nullptr));
                entry.CategoryItems.emplace_back(sub.menu);
            }
            menu = sub.menu;
        }
    }
    entry.MenuItem = MakeItem(entry, menu);
    menu->insertAction(FirstDisabledSeparator(menu), entry.MenuItem);
}

// Deleting a group button also deletes its menu and the items in it. Category menus follow, and
// only those directly under menu_ are deleted here, since a menu nested in one of them is its
// child and goes with it. The entries are cleared last because they hold the pointers used by both
// loops.
void TActionPanel::ClearActions() {
    for (const auto& entry : actions_) {
        delete entry->Button.data();
        delete entry->MenuItem.data();
    }
    for (const auto& entry : actions_)
        for (const QPointer<QMenu>& category : entry->CategoryItems)
            if (category && category->parent() == menu_) delete category.data();
    actions_.clear();
    buttons_.clear();
    scrollOffset_ = 0;
    Relayout();
}

// Only the buttons are reordered; menu items keep the order in which they were added. A negative
// result puts a before b, and since result starts at 0 and the sort is stable, entries the handler
// calls equal keep their places.
void TActionPanel::SortActions() {
    if (!OnCompare || buttons_.empty()) return;
    std::stable_sort(buttons_.begin(), buttons_.end(), [this](const TActionObject* a, const TActionObject* b) {
        int result = 0;
        OnCompare(a->Order, b->Order, a->Caption, b->Caption, result);
        return result < 0;
    });
    Relayout();
}

}  // namespace kx
