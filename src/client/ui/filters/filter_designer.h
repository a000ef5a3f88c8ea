#pragma once
// TfrmFilterDesigner: the editor of one filter template that the filters
// window embeds. So far only its condition page: the condition view with its
// tool bar, which stands above or below the view as the user's options say.
#include <string>

#include "client/ui/framework/qvc_frame.h"

class QToolBar;
class QVBoxLayout;

namespace kx {

class TfrmFilterDesigner : public TQVC_Frame {
    Q_OBJECT
public:
    // Builds the frame inside the host's panel.
    explicit TfrmFilterDesigner(QWidget* parentPanel);

    std::string ClassName() const override { return "TfrmFilterDesigner"; }

    // The condition tool bar at the bottom when FilterCondPanelPos is 1,
    // otherwise at the top.
    void ApplyToolbarPosition();
    // Whether it stands below the condition view.
    bool ToolbarAtBottom() const;

    QWidget* tsCondition;
    QToolBar* tlbCondition;
    QWidget* wbCondition;

private:
    QVBoxLayout* conditionLayout_;
};

}  // namespace kx
