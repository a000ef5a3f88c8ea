#pragma once
// Steps that need the whole form read: the tab order among siblings, the
// hints that show as tool tips and the labels that size to their text.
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
// A label sizes to its text (AutoSize, on unless stored off) where its
// stored text gives no width or height of its own; a wrapping label keeps
// its width.
void ApplyLabelAutoSize(const std::vector<QObject*>& read);

}  // namespace kx
