/*
 * Copies an action's caption, enabled state and visibility into an outlook item, then keeps them
 * in step through the action's changed signal. The constructor's snapshot in last_ is the baseline
 * that ActionChanged compares the item with.
 */
#include "common/ui/controls/outlook_item_action_link.h"

#include <QAction>

#include "common/ui/controls/outlook_bar.h"

namespace kx {

TGXItemActionLink::TGXItemActionLink(TGXOutlookItem* client, QAction* action)
    : client_(client), action_(action), last_(Of(*action)) {
    client_->SetCaption(last_.caption);
    client_->SetEnabled(last_.enabled);
    client_->SetVisible(last_.visible);
    client_->OnClick = nullptr;
    connect(action, &QAction::changed, this, &TGXItemActionLink::ActionChanged);
}

TGXItemActionLink::Values TGXItemActionLink::Of(const QAction& action) {
    return {action.text(), action.isEnabled(), action.isVisible()};
}

void TGXItemActionLink::Execute() {
    // The QPointer becomes null once the action is destroyed, so a later call does nothing.
    if (action_) action_->trigger();
}

void TGXItemActionLink::ActionChanged() {
    const Values now = Of(*action_);
    const Values was = last_;
    // The baseline moves on even for values the item keeps as its own.
    last_ = now;
    if (client_->Caption() == was.caption) client_->SetCaption(now.caption);
    if (client_->Enabled() == was.enabled) client_->SetEnabled(now.enabled);
    if (client_->Visible() == was.visible) client_->SetVisible(now.visible);
}

}  // namespace kx
