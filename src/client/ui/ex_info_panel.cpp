/*
 * Fills an action panel with one action for each list item of the wanted kinds. Every such action
 * carries a pointer to its item, which ExInfoOfAction reads back and the property handler uses to
 * describe the action. The list must therefore outlive the actions and keep its items in place.
 */
#include "client/ui/ex_info_panel.h"

#include <QAction>

#include <algorithm>

#include "client/core/session/ex_info_list.h"
#include "client/ui/framework/action_panel.h"

namespace kx {

namespace {

// Serves twice: on an action it holds the item's pointer, on a panel the flag that the handler is
// hooked.
constexpr const char* kItemProperty = "kxExInfoItem";

// Once per panel: item actions take caption, hint, category, visibility and
// order from their item, unless the panel's own handler says otherwise; other
// actions keep what that handler says.
void HookItemProperties(TActionPanel& panel) {
    if (panel.property(kItemProperty).toBool()) return;
    panel.setProperty(kItemProperty, true);
    // The panel's own handler must be set before the first fill: one set later replaces this hook,
    // and the flag prevents another.
    auto owner = panel.OnGetActionProperties;
    panel.OnGetActionProperties = [owner](QAction* action, std::string& caption, std::string& hint,
                                          std::string& category, int& visible, int& order) {
        if (const TKX_ExInfo* item = ExInfoOfAction(action)) {
            caption = item->Name;
            hint = item->Description;
            category = item->Cathegory;
            visible = item->Visible ? avButtonAndMenu : avHidden;
            order = item->Order;
        }
        // Runs last, so that it can override the item's values.
        if (owner) owner(action, caption, hint, category, visible, order);
    };
}

}  // namespace

const TKX_ExInfo* ExInfoOfAction(const QAction* action) {
    return action ? static_cast<const TKX_ExInfo*>(action->property(kItemProperty).value<void*>()) : nullptr;
}

void FillActionPanel(const TKX_ExInfoList& list, std::vector<int> kinds, QWidget* control,
                     const std::function<QIcon(const TKX_ExInfo&)>& imageOf) {
    auto* panel = dynamic_cast<TActionPanel*>(control);
    if (!panel) return;
    panel->setUpdatesEnabled(false);
    panel->ClearActions();
    // Only actions made from items are deleted; the panel's other child actions survive a refill.
    for (QAction* old : panel->findChildren<QAction*>(Qt::FindDirectChildrenOnly))
        if (ExInfoOfAction(old)) delete old;
    HookItemProperties(*panel);
    // Sorted and made unique, so that {3, 1, 3} becomes {1, 3} and no item is added twice.
    std::sort(kinds.begin(), kinds.end());
    kinds.erase(std::unique(kinds.begin(), kinds.end()), kinds.end());
    for (const int kind : kinds)
        for (int i = 0; i < list.GetCount(); ++i) {
            const TKX_ExInfo& item = list.GetItem(i);
            if (item.Kind != kind) continue;
            auto* action = new QAction(QString::fromStdString(item.Name), panel);
            action->setToolTip(QString::fromStdString(item.Description));
            action->setProperty(kItemProperty, QVariant::fromValue<void*>(const_cast<TKX_ExInfo*>(&item)));
            if (imageOf) action->setIcon(imageOf(item));
            panel->AddAction(action);
        }
    panel->SortActions();
    panel->setUpdatesEnabled(true);
}

}  // namespace kx
