#pragma once
// TfrmFilters4: the window in which a user finds objects by filter
// templates. So far only what the options need of it: the filter designer
// on the panel pFltDef, made when the window is, and its refresh after the
// options changed.
#include <string>

#include "client/ui/framework/qvc_form.h"

namespace kx {

class TfrmFilterDesigner;

class TfrmFilters4 : public TQVC_Form {
    Q_OBJECT
public:
    explicit TfrmFilters4(QWidget* parent = nullptr);

    std::string ClassName() const override { return "TfrmFilters4"; }

    // After the options changed: the designer, when there is one, places
    // its tool bar by the options.
    void RefreshDesigner();

    QWidget* pFltDef;
    TfrmFilterDesigner* Designer = nullptr;  // owned by pFltDef
};

}  // namespace kx
