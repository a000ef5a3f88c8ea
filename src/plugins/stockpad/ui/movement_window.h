#pragma once
// TfrmMovement: the small modal editor of one item of a movement document:
// its quantity (never more than its source holds), its price and the
// extended property values of its destination material. The item changes
// only on OK.
#include <QLabel>
#include <QPushButton>

#include <limits>
#include <memory>
#include <vector>

#include "common/ui/kx_form_base.h"
#include "common/ui/virtual_tree/virtual_tree.h"
#include "plugins/stockpad/model/moveable.h"
#include "plugins/stockpad/model/property_db.h"

namespace kx::stockpad {

class TfrmMovement : public TKxFormBase {
    Q_OBJECT
public:
    TfrmMovement(bool showPrice, bool priceEditable, bool withExProps, QWidget* parent = nullptr);
    ~TfrmMovement() override;

    void LoadFromMovement(TMovement& item);
    void SaveToMovement(TMovement& item);
    void UpdateOkButton();
    // Starts editing the value of node when it can be edited there, else
    // gives OK the focus: the user types value after value and lands on OK.
    void EditNext(PVirtualNode node);
    bool CanEdit(PVirtualNode node) const;

    long double Quantity = 0, Price = 0;
    std::string QuantityUnit, PriceUnit;
    long double Limit = std::numeric_limits<long double>::max();  // no limit
    std::vector<std::unique_ptr<TExProp>> ExPropCopies;
    bool HasExPropCopies = false;  // the item has a destination material whose values are edited

    QLabel* lblCaption;
    QLabel* lblHint;
    QLabel* imgHeader;
    TVirtualStringTree* vstParams;
    QPushButton* sbOK;
    QPushButton* sbCancel;
    QPushButton* btnHelp;
    PVirtualNode QuantityNode = nullptr;
    PVirtualNode PriceNode = nullptr;

protected:
    void showEvent(QShowEvent* event) override;

private:
    TExProp* CopyOf(PVirtualNode node) const;
    std::string CellText(PVirtualNode node, int column) const;
    void CreateEditor(PVirtualNode node, int column, std::shared_ptr<IVTEditLink>& link);
    void NewText(PVirtualNode node, const std::string& text);
    bool AllExPropsFilled() const;

    const bool showPrice_, priceEditable_, withExProps_;
    bool started_ = false;
};

// Edits the item in the window; true (and the item changed) on OK.
bool EditMovement(TMovement& item, bool showPrice, bool priceEditable, bool withExProps);

}  // namespace kx::stockpad
