// The parameters as the status area reaches them: a click on the summary
// opens the parameter page editing the value, and a value can be cleared.
#include <QAction>
#include <QEvent>
#include <QLabel>
#include <QMenu>
#include <QMouseEvent>
#include <QTabWidget>
#include <QToolBar>

#include "client/ui/timesheet/editors/timesheet_editors.h"
#include "client/ui/timesheet/timesheet_window.h"

namespace kx {

namespace {

// A plain label answers a left click.
class TLabelClick : public QObject {
public:
    // The label becomes the parent, so Qt deletes the filter together with it and the caller need
    // not keep the pointer.
    TLabelClick(QLabel* label, std::function<void()> onClick) : QObject(label), onClick_(std::move(onClick)) {
        label->installEventFilter(this);
        label->setCursor(Qt::PointingHandCursor);
    }

protected:
    bool eventFilter(QObject*, QEvent* event) override {
        // Acts on the release and returns true, so the label itself does not see that event; other
        // buttons and events pass through.
        if (event->type() == QEvent::MouseButtonRelease &&
            static_cast<QMouseEvent*>(event)->button() == Qt::LeftButton) {
            onClick_();
            return true;
        }
        return false;
    }

private:
    std::function<void()> onClick_;
};

}  // namespace

void TfrmTimeSheet::lbParamsInfoClick() {
    SetShowNavigators(true);
    pcNavigators->setCurrentWidget(tsParameters);
    TVirtualStringTree* params = Editors->vstParams;
    // Without a focused row the first one is taken, so that the edit below has a node. With no
    // parameters at all the node stays null and just the page is shown.
    if (!params->FocusedNode() && params->GetFirst()) {
        params->SetFocusedNode(params->GetFirst());
        params->SetSelected(params->GetFirst(), true);
    }
    params->setFocus();
    if (PVirtualNode node = params->FocusedNode(); node && !params->IsEditing()) params->EditNode(node, 1);
}

void TfrmTimeSheet::acClearParamExecute() {
    TVirtualStringTree* params = Editors->vstParams;
    // An open editor is ended before the value is cleared, so that its text cannot land on top of
    // the empty value afterwards.
    params->EndEditNode();
    PVirtualNode node = params->FocusedNode();
    // A node's index doubles as the index into Params, so the tree must list the parameters flat
    // and in the same order.
    if (!node || node->Index >= Editors->Params.size()) return;
    TQueryParam& param = Editors->Params[node->Index];
    // Empties the value and its alias together; the parameter itself stays in the list.
    param.Value.clear();
    param.ValueAlias.clear();
    Editors->ParamsChanged();
    SetModified(true);
    UpdateStatus(usParams);
    params->setFocus();
}

// The parameter tree's menu; none while its tool bar is hidden (no designer).
void TfrmTimeSheet::BindParamsArea() {
    new TLabelClick(lbParamsInfo, [this] { lbParamsInfoClick(); });
    TVirtualStringTree* params = Editors->vstParams;
    for (QAction* a : {Editors->acAddParam, Editors->acEditParam, Editors->acDelParam}) pumParams->addAction(a);
    pumParams->addSeparator();
    pumParams->addAction(acClearParam);
    params->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(params, &QWidget::customContextMenuRequested, this, [this, params](QPoint at) {
        // Checked at each request, because the tool bar may be hidden or shown after the binding.
        if (Editors->tlbParameters->isHidden()) return;
        acClearParam->setEnabled(params->FocusedNode() != nullptr);
        // A scroll area reports the point in viewport coordinates, hence the mapping through the
        // viewport.
        pumParams->popup(params->viewport()->mapToGlobal(at));
    });
}

}  // namespace kx
