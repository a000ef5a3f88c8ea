#pragma once
// Steps that need the whole form read: the tab order among siblings and the
// hints that show as tool tips.
#include <QObject>

#include <vector>

namespace kx {

// Within each parent, the controls read take the focus in their stored
// TabOrder.
void ApplyTabOrder(const std::vector<QObject*>& read);
// A hint shows as a tool tip only where ShowHint holds: the control's own,
// or through ParentShowHint (the default) its parent's; a window shows none
// unless told. Stored user forms keep scripts in hints, which must not show.
void ApplyHints(const std::vector<QObject*>& read);

}  // namespace kx
