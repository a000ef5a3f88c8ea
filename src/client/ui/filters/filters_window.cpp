#include "client/ui/filters/filters_window.h"

#include <QVBoxLayout>

#include "client/ui/filters/filter_designer.h"

namespace kx {

TfrmFilters4::TfrmFilters4(QWidget* parent) : TQVC_Form(parent) {
    setObjectName("frmFilters4");
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    pFltDef = new QWidget(this);
    pFltDef->setObjectName("pFltDef");
    auto* panelLayout = new QVBoxLayout(pFltDef);
    panelLayout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pFltDef);
    Designer = new TfrmFilterDesigner(pFltDef);
}

void TfrmFilters4::RefreshDesigner() {
    if (Designer) Designer->ApplyToolbarPosition();
}

}  // namespace kx
