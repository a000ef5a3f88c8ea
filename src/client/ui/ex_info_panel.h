#pragma once
// The extended information's items as the actions of an action panel: one
// action per item of the chosen kinds, captioned, ordered and shown as the
// item says.
#include <QIcon>

#include <functional>
#include <vector>

class QAction;
class QWidget;

namespace kx {

class TKX_ExInfoList;
struct TKX_ExInfo;

// Clears the panel (a TActionPanel; other controls are left alone) and adds
// every item of each kind, kinds ascending, items in list order; imageOf
// gives an item's picture. The panel's earlier item actions are freed.
void FillActionPanel(const TKX_ExInfoList& list, std::vector<int> kinds, QWidget* control,
                     const std::function<QIcon(const TKX_ExInfo&)>& imageOf = {});
// The item an action of such a panel stands for; null for other actions.
const TKX_ExInfo* ExInfoOfAction(const QAction* action);

}  // namespace kx
