#include "client/ui/filters/filter_designer.h"

#include <QToolBar>
#include <QVBoxLayout>

#include "client/core/options/kartex_conf.h"

namespace kx {

TfrmFilterDesigner::TfrmFilterDesigner(QWidget* parentPanel) : TQVC_Frame(parentPanel) {
    setObjectName("frmFilterDesigner");
    if (parentPanel && parentPanel->layout()) parentPanel->layout()->addWidget(this);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    tsCondition = new QWidget(this);
    tsCondition->setObjectName("tsCondition");
    layout->addWidget(tsCondition);
    conditionLayout_ = new QVBoxLayout(tsCondition);
    conditionLayout_->setContentsMargins(0, 0, 0, 0);
    tlbCondition = new QToolBar(tsCondition);
    tlbCondition->setObjectName("tlbCondition");
    wbCondition = new QWidget(tsCondition);
    wbCondition->setObjectName("wbCondition");
    conditionLayout_->addWidget(tlbCondition);
    conditionLayout_->addWidget(wbCondition, 1);
    ApplyToolbarPosition();
}

void TfrmFilterDesigner::ApplyToolbarPosition() {
    const bool bottom = KartexConf().FilterCondPanelPos == 1;
    conditionLayout_->removeWidget(tlbCondition);
    conditionLayout_->insertWidget(bottom ? 1 : 0, tlbCondition);
    // The edge lines on the three sides away from the view.
    tlbCondition->setStyleSheet(bottom ? "QToolBar { border: 1px solid palette(mid); border-top: none; }"
                                       : "QToolBar { border: 1px solid palette(mid); border-bottom: none; }");
}

bool TfrmFilterDesigner::ToolbarAtBottom() const { return conditionLayout_->indexOf(tlbCondition) == 1; }

}  // namespace kx
