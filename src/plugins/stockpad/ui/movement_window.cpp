/*
 * Edits one movement item through working copies: LoadFromMovement reads the item into the
 * window's fields and gives the tree one row per value, the editors change only those fields and
 * copies, and SaveToMovement writes them back. EditMovement joins the steps and skips the write
 * unless the dialog ends with mrOk. NewText takes each finished edit, refreshes the cell and the
 * OK button and then queues EditNext, so the focus travels down the rows.
 */
#include "plugins/stockpad/ui/movement_window.h"

#include <QApplication>
#include <QHBoxLayout>
#include <QLocale>
#include <QScreen>
#include <QTimer>
#include <QVBoxLayout>

#include <cmath>

#include "common/language/language_manager.h"
#include "common/text/str_utils.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/model/translate_form.h"
#include "common/ui/virtual_tree/vt_number_link.h"
#include "plugins/stockpad/model/display_format.h"
#include "plugins/stockpad/model/material.h"
#include "plugins/stockpad/ui/stockpad_help.h"
#include "plugins/stockpad/ui/stockpad_window_parts.h"

namespace kx::stockpad {
namespace {

std::string FigureText(long double value, const std::string& unit) {
    return std::string(TrimControlsView(FormatDisplayFloat(value) + " " + unit));
}

}  // namespace

// Builds the window with an empty tree; the rows come with LoadFromMovement, which uses the flags
// stored here.
TfrmMovement::TfrmMovement(bool showPrice, bool priceEditable, bool withExProps, QWidget* parent)
    : TKxFormBase(parent), showPrice_(showPrice), priceEditable_(priceEditable), withExProps_(withExProps) {
    setObjectName("frmMovement");
    setWindowTitle(QString::fromStdString(LangConst("STR_MOVEMENT_CAPTION")));
    auto* layout = new QVBoxLayout(this);
    QWidget* header = MakeHeader(this, lblCaption, lblHint);
    imgHeader = new QLabel(header);
    imgHeader->setObjectName("imgHeader");
    header->layout()->addWidget(imgHeader);
    lblCaption->setText(QString::fromStdString(LangConst("STR_MOVEMENT_CAPTION")));
    lblHint->setText(QString::fromStdString(LangConst("STR_MOVEMENT_HINT")));
    layout->addWidget(header);

    vstParams = new TVirtualStringTree(this);
    vstParams->setObjectName("vstParams");
    vstParams->AddColumn(LangConst("STR_COL_PARAMETER"), 150);
    vstParams->AddColumn(LangConst("STR_COL_VALUE"), 150);
    vstParams->Header()->setStretchLastSection(true);  // the value column takes the rest
    ScaleTree(*vstParams, ScreenScale(this));
    vstParams->OnCreateEditor = [this](TVirtualStringTree*, PVirtualNode node, int column,
                                       std::shared_ptr<IVTEditLink>& link) { CreateEditor(node, column, link); };
    vstParams->OnNewText = [this](TVirtualStringTree*, PVirtualNode node, int, const std::string& text) {
        NewText(node, text);
    };
    layout->addWidget(vstParams, 1);

    auto* bar = new QHBoxLayout;
    btnHelp = new QPushButton(QString::fromStdString(LangConst("STR_BTN_HELP")), this);
    btnHelp->setObjectName("btnHelp");
    sbOK = new QPushButton(QString::fromStdString(LangConst("STR_BTN_OK")), this);
    sbOK->setObjectName("sbOK");
    sbOK->setDefault(true);
    sbCancel = new QPushButton(QString::fromStdString(LangConst("STR_BTN_CANCEL")), this);
    sbCancel->setObjectName("sbCancel");
    bar->addWidget(btnHelp);
    bar->addStretch(1);
    bar->addWidget(sbOK);
    bar->addWidget(sbCancel);
    layout->addLayout(bar);
    // Both buttons only set the modal result; EditMovement decides by it whether the values reach
    // the item.
    connect(sbOK, &QPushButton::clicked, this, [this] { SetModalResult(mrOk); });
    connect(sbCancel, &QPushButton::clicked, this, [this] { SetModalResult(mrCancel); });
    connect(btnHelp, &QPushButton::clicked, this, [] { OpenStockpadHelp(); });
    resize(420, 260);
    TranslateForm(this);
}

TfrmMovement::~TfrmMovement() {
    BeginDestroy();
    // An editor may still be open. The tree is a child widget and outlives this class's own
    // fields, so the editor is ended here, while the fields its callbacks use still exist.
    vstParams->CancelEditNode();
}

void TfrmMovement::LoadFromMovement(TMovement& item) {
    Limit = std::numeric_limits<long double>::max();
    Quantity = item.Quantity;
    QuantityUnit = item.QuantityUnit;
    Price = item.Price;
    PriceUnit = item.PriceUnit;
    // With 7 left at the source and 3 already in this item the limit is 10. An item without a
    // source keeps the largest long double, which stands for no limit.
    if (item.Source) {
        // What the source holds now plus what this item takes from it already.
        Limit = item.Source->Quantity + item.Quantity;
        // Only an item without a price takes over the source's price; one entered earlier is kept.
        if (Price == 0) Price = item.Source->Price;
    }
    vstParams->Clear();
    ExPropCopies.clear();
    HasExPropCopies = withExProps_ && item.Destination;
    if (HasExPropCopies) {
        for (const TExProp* value : item.Destination->ExProps) {
            ExPropCopies.push_back(TExProp::Copy(*value));
            // Data holds the copy's index plus one, 1 for the first copy and 2 for the second, so
            // that 0 can mean a row without a copy. CopyOf reverses this.
            vstParams->AddChild(nullptr)->Data = static_cast<intptr_t>(ExPropCopies.size());
        }
    }
    QuantityNode = vstParams->AddChild(nullptr);
    PriceNode = showPrice_ ? vstParams->AddChild(nullptr) : nullptr;
    // The texts are filled last because CellText recognises the rows by QuantityNode and
    // PriceNode, which have to be set by then.
    for (PVirtualNode node = vstParams->GetFirst(); node; node = vstParams->GetNext(node))
        node->Texts = {CellText(node, 0), CellText(node, 1)};
    vstParams->viewport()->update();
    UpdateOkButton();
}

void TfrmMovement::SaveToMovement(TMovement& item) {
    item.SetQuantityAndPrice(Quantity, Price);
    if (HasExPropCopies && item.Destination) {
        // Values go back by position, in the order LoadFromMovement copied them; the first
        // position without a value ends the loop.
        for (size_t i = 0; i < ExPropCopies.size(); ++i) {
            TExProp* value = item.Destination->GetExProp(static_cast<int>(i));
            if (!value) break;
            value->Data = ExPropCopies[i]->Data;
            value->DataTo = ExPropCopies[i]->DataTo;
            value->Extension = ExPropCopies[i]->Extension;
        }
    }
    // The copies are used up: until the next load CopyOf finds none for the extended property
    // rows.
    ExPropCopies.clear();
    HasExPropCopies = false;
}

// True for an empty list as well, so an item without extended values is not held back.
bool TfrmMovement::AllExPropsFilled() const {
    for (const auto& copy : ExPropCopies)
        if (copy->Data.empty()) return false;
    return true;
}

void TfrmMovement::UpdateOkButton() {
    // Quantity 2 with price 0 keeps OK disabled when the price is shown and editable, but not when
    // it is hidden.
    bool ok = Quantity > 0;
    if (showPrice_ && priceEditable_) ok = ok && Price > 0;
    if (withExProps_) ok = ok && AllExPropsFilled();
    sbOK->setEnabled(ok);
}

TExProp* TfrmMovement::CopyOf(PVirtualNode node) const {
    // With two copies, Data 2 gives the second one, while 0 and 3 give null.
    if (!node || node->Data <= 0 || static_cast<size_t>(node->Data) > ExPropCopies.size()) return nullptr;
    return ExPropCopies[static_cast<size_t>(node->Data) - 1].get();
}

// Reads the window's working values, not the item, so a cell shows edits that are not saved yet.
std::string TfrmMovement::CellText(PVirtualNode node, int column) const {
    if (const TExProp* copy = CopyOf(node))
        return column == 0 ? (copy->Property ? copy->Property->Name : std::string()) : copy->ValueText();
    if (node == QuantityNode)
        return column == 0 ? LangConst("STR_COUNT", "Mnozstvi") : FigureText(Quantity, QuantityUnit);
    if (node == PriceNode) return column == 0 ? LangConst("STR_PRICE", "Cena") : FigureText(Price, PriceUnit);
    return {};
}

bool TfrmMovement::CanEdit(PVirtualNode node) const {
    // PriceNode is null while the price is hidden, so a null node would match it in the comparison
    // below.
    if (!node) return false;
    return node == QuantityNode || (node == PriceNode && priceEditable_) || withExProps_;
}

void TfrmMovement::CreateEditor(PVirtualNode node, int column, std::shared_ptr<IVTEditLink>& link) {
    if (!CanEdit(node)) return;
    if (column != 1) {
        // The value is always what is edited.
        vstParams->SetFocusedColumn(1);
        // The tree is still asking for an editor for the other column at this point, so the
        // value's editor is opened from the event loop, after this call has returned with link
        // untouched.
        QTimer::singleShot(0, this, [this, node] { vstParams->EditNode(node, 1); });
        return;
    }
    const double noMaximum = std::numeric_limits<double>::max();
    if (TExProp* copy = CopyOf(node)) {
        link = TStringEditLinkEx::Create(clWindow, true, copy->Data);
    } else if (node == PriceNode) {
        link = TExtendedEditLinkEx::Create(clWindow, true, static_cast<double>(Price), {}, false, 0, noMaximum);
    } else if (node == QuantityNode) {
        // The editor counts in double. A limit at or above the largest double, such as the
        // no-limit value, is replaced by that maximum instead of being cast out of range.
        const double max = Limit >= static_cast<long double>(noMaximum) ? noMaximum : static_cast<double>(Limit);
        link = TExtendedEditLinkEx::Create(clWindow, true, static_cast<double>(Quantity), {}, false, 0, max);
    }
}

void TfrmMovement::NewText(PVirtualNode node, const std::string& text) {
    if (TExProp* copy = CopyOf(node)) {
        copy->Data = text;
    } else if (node == QuantityNode || node == PriceNode) {
        const std::optional<long double> number = ParseEnteredNumber(text);
        if (!number) {
            // The field keeps its old value, and the refresh below puts that value back into the
            // cell.
            MsgDlg(mtError, LangConst("STR_NOT_A_NUMBER"), text);
        } else if (node == QuantityNode) {
            // Typing 12 with a limit of 10 stores 10. A negative number is stored as it is and
            // leaves OK disabled through UpdateOkButton.
            Quantity = std::min(Limit, *number);
        } else {
            Price = *number;
        }
    } else {
        return;
    }
    // The cell shows the value as the window holds it, not the typed text.
    node->Texts.resize(2);
    node->Texts[1] = CellText(node, 1);
    vstParams->viewport()->update();
    UpdateOkButton();
    PVirtualNode next = vstParams->GetNext(node);
    // Queued, so that this edit can finish before the next editor opens. After the last row next
    // is null and EditNext turns to OK.
    QTimer::singleShot(0, this, [this, next] { EditNext(next); });
}

void TfrmMovement::EditNext(PVirtualNode node) {
    // Another editor may have been opened since the call was queued; it is left alone.
    if (vstParams->IsEditing()) return;
    if (node && CanEdit(node)) {
        vstParams->SetFocusedNode(node);
        vstParams->SetFocusedColumn(1);
        vstParams->setFocus();
        // If the tree opens no editor, the focus goes to OK just as it does after the last row.
        if (vstParams->EditNode(node, 1)) return;
    }
    sbOK->setFocus();
}

void TfrmMovement::showEvent(QShowEvent* event) {
    TKxFormBase::showEvent(event);
    // A window can be shown more than once; only the first time starts the run through the rows.
    if (started_) return;
    started_ = true;
    QTimer::singleShot(0, this, [this] { EditNext(vstParams->GetFirst()); });
}

bool EditMovement(TMovement& item, bool showPrice, bool priceEditable, bool withExProps) {
    TfrmMovement window(showPrice, priceEditable, withExProps);
    // Loading has to come before ShowModal, because the first show starts editing at the first
    // row. Saving has to come before the return, because the copies live in the window.
    window.LoadFromMovement(item);
    CentreOnScreen(window);
    if (window.ShowModal() != mrOk) return false;
    window.SaveToMovement(item);
    return true;
}

}  // namespace kx::stockpad
