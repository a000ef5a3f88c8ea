// The time sheet's parameter page: one row per parameter (caption and
// value), editors by kind, the pickers of special parameters, and the
// designers' actions that add, change and delete parameters.
#include <QAction>
#include <QToolBar>
#include <QVBoxLayout>

#include "client/ui/connections/empty_text_tree.h"
#include "client/ui/lang_text.h"
#include "client/ui/timesheet/editors/timesheet_editors.h"
#include "client/ui/timesheet/editors/named_widget.h"
#include "common/logging/errors.h"
#include "common/ui/virtual_tree/vt_button_links.h"
#include "common/ui/virtual_tree/vt_combo_link.h"
#include "common/ui/virtual_tree/vt_memo_date_links.h"

namespace kx {

namespace {

// The comparison is exact, including case. A special kind outside this list gets no editor, and as
// ParamsNewText refuses special parameters, its value cannot be changed in the tree.
bool IsPickerSpecial(const std::string& special) {
    for (const char* kind : {"CLASS", "OBJECT", "PROPERTY", "RELATION", "ICON", "THEME"})
        if (special == kind) return true;
    return false;
}

// Column 1: the value alias of a special parameter, the caption of the
// chosen entry, or the display text by type.
std::string ParamValueText(const TQueryParam& param) {
    if (!param.Special.empty()) return param.ValueAlias;
    // The index is -1 when the value matches no entry, as after typing a value of one's own into
    // the drop-down; the cell then shows the value by its type.
    const int entry = IndexOfQueryParamEnumValue(param, param.Value);
    return entry >= 0 ? param.EnumItems[entry].Text : QueryParamDisplayText(param);
}

// A typed text through the parameter's conversion; a text it rejects
// leaves the value.
void SetConvertedText(TQueryParam& param, const std::string& text) {
    // The exception must not escape into the tree's edit callback. ParamsNewText redraws the row
    // from the parameter afterwards, so a rejected text disappears from the cell.
    try {
        SetQueryParamText(param, text);
    } catch (const std::exception&) {
    }
}

}  // namespace

// Stacks the toolbar, hidden at first, above the tree, which takes the remaining height. The rows
// themselves come from FillParams.
void TTimeSheetEditors::CreateParamsPage() {
    // Without a parent until the window places it on its navigator page.
    pParams_ = new QWidget;
    pParams_->setObjectName("pParams");
    auto* layout = new QVBoxLayout(pParams_);
    layout->setContentsMargins(0, 0, 0, 0);
    acAddParam = NamedWidget<QAction>(pParams_.data(), "acAddParam");
    acEditParam = NamedWidget<QAction>(pParams_.data(), "acEditParam");
    acDelParam = NamedWidget<QAction>(pParams_.data(), "acDelParam");
    connect(acAddParam, &QAction::triggered, this, [this] { acAddParamExecute(); });
    connect(acEditParam, &QAction::triggered, this, [this] { acEditParamExecute(); });
    connect(acDelParam, &QAction::triggered, this, [this] { acDelParamExecute(); });
    tlbParameters = NamedWidget<QToolBar>(pParams_.data(), "tlbParameters");
    tlbParameters->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction* action : {acAddParam, acEditParam, acDelParam}) tlbParameters->addAction(action);
    tlbParameters->setVisible(false);
    layout->addWidget(tlbParameters);
    // The local pointer keeps the concrete type, because the lambda below sets EmptyText through
    // it.
    auto* tree = new TEmptyTextVTree(pParams_);
    vstParams = tree;
    vstParams->setObjectName("vstParams");
    vstParams->setAccessibleName("vstParams");
    layout->addWidget(vstParams, 1);
    SetupPropertyTree(
        vstParams, pParams_, false, [this](PVirtualNode node, std::shared_ptr<IVTEditLink>& link) {
            // Nodes and Params are separate and are matched by index alone, so each callback
            // checks the index before it touches Params.
            if (node->Index < Params.size()) ParamsCreateEditor(node, link);
        },
        [this](PVirtualNode node, const std::string& text) {
            if (node->Index < Params.size()) ParamsNewText(node, text);
        });
    const auto noParams = [tree] { tree->EmptyText = LangText("TS_NOPARAMS", "Bez parametrů"); };
    noParams();
    // The text is fetched again whenever the designers are shown. Passing the tree as context ends
    // the connection when the tree is destroyed, so the captured pointer is not used after that.
    connect(this, &TTimeSheetEditors::DesignersShown, tree, noParams);
    // The handler in place at this point is kept and wrapped, so this has to follow
    // SetupPropertyTree. Only the tooltip of a row that has a parameter is answered here, with its
    // description; other requests go on to the kept handler.
    auto cellData = vstParams->OnGetCellData;
    vstParams->OnGetCellData = [this, cellData](PVirtualNode node, int column, int role) -> QVariant {
        if (role == Qt::ToolTipRole && node->Index < Params.size())
            return QString::fromStdString(Params[node->Index].Description);
        return cellData(node, column, role);
    };
}

// Makes row n show Params[n] and must run after every change to the number or order of parameters.
// An open editor is cancelled first, since its row may be deleted or come to stand for another
// parameter.
void TTimeSheetEditors::FillParams() {
    vstParams->CancelEditNode();
    // Surplus nodes go from the end. When the first of three parameters is erased, the third node
    // is deleted and the other two get new texts.
    while (vstParams->TotalCount() > Params.size()) {
        PVirtualNode last = vstParams->GetFirst();
        while (vstParams->GetNextSibling(last)) last = vstParams->GetNextSibling(last);
        vstParams->DeleteNode(last);
    }
    while (vstParams->TotalCount() < Params.size()) vstParams->AddChild(nullptr);
    for (PVirtualNode node = vstParams->GetFirst(); node; node = vstParams->GetNextSibling(node))
        node->Texts = {Params[node->Index].Alias, ParamValueText(Params[node->Index])};
    vstParams->viewport()->update();
    UpdateActions();
}

void TTimeSheetEditors::ParamsChanged() { FillParams(); }

// The order of the tests decides: a special kind comes before a list of entries, and a list before
// the type. A text parameter with entries therefore gets the drop-down and not the memo.
void TTimeSheetEditors::ParamsCreateEditor(PVirtualNode node, std::shared_ptr<IVTEditLink>& link) {
    const TQueryParam& param = Params[node->Index];
    if (!param.Special.empty()) {
        if (IsPickerSpecial(param.Special))
            link = TButtonEditLinkExProp::Create(
                clWindow, false, param.ValueAlias,
                [this](TVirtualStringTree*, PVirtualNode edited, int, std::string& text) { PickParamValue(edited, text); },
                QPixmap(), 2, param.Description, true);
        return;
    }
    if (!param.EnumItems.empty()) {
        // A fixed list gets no editor, so its value stays as it is.
        if (param.EnumStyle == qesFixed) return;
        QStringList items;
        for (const TQueryParamEnum& entry : param.EnumItems) items << QString::fromStdString(entry.Text);
        const std::string current = ParamValueText(param);
        link = TComboEditLinkExProp::Create(clWindow, csDropDown, items, current,
                                            int(items.indexOf(QString::fromStdString(current))), 12);
        return;
    }
    switch (param.Type) {
    case qptText:
        link = TMemoEditLinkEx::Create(clWindow, false, false, true, ssVertical, QueryParamDisplayText(param), 0, 80);
        return;
    case qptDate:
    case qptTime:
    case qptDateTime:
        // The two flags ask for the date part and the time part: qptDate gives true and false,
        // qptTime false and true, qptDateTime true for both.
        link = TDateTimeLinkEx::Create(clWindow, QueryParamAsFloat(param), param.Type != qptTime,
                                       param.Type != qptDate, param.DtFormat);
        return;
    default: link = TStringEditLinkExProp::Create(clWindow, false, QueryParamDisplayText(param));
    }
}

// Stores an edited value and reports it through ParameterEdited. It does not mark the template as
// modified; that is left to adding, changing and deleting parameters.
void TTimeSheetEditors::ParamsNewText(PVirtualNode node, const std::string& text) {
    TQueryParam& param = Params[node->Index];
    if (!param.Special.empty()) return;  // changed by its picker only
    const int entry = IndexOfQueryParamEnumText(param, text);
    // The text of an entry stands for its value: with an entry "High" of value "3", choosing or
    // typing "High" stores "3". Other texts, and parameters of other types, go on to the branches
    // below.
    if (entry >= 0 && (param.Type == qptString || param.Type == qptInteger || param.Type == qptFloat)) {
        param.Value = param.EnumItems[entry].Value;
    } else if (param.Type == qptText) {
        param.Value = text;
    } else if (param.Type == qptInteger || param.Type == qptFloat) {
        // An invalid number returns before anything is stored, redrawn or reported.
        if (!IsValidQueryParamText(param, text)) return;
        SetConvertedText(param, text);
    } else {
        SetConvertedText(param, text);
    }
    // The cell is rebuilt from the parameter and not from the typed text, so it shows the
    // converted form or the entry's caption.
    node->Texts = {param.Alias, ParamValueText(param)};
    vstParams->viewport()->update();
    ParameterChanged();
}

// Called by the button of a special parameter's editor. It lets PickParam choose, then updates the
// parameter, the editor's text and the row together.
void TTimeSheetEditors::PickParamValue(PVirtualNode node, std::string& text) {
    if (!node || node->Index >= Params.size() || !PickParam) return;
    TQueryParam& param = Params[node->Index];
    // The picker starts from the current key but works on copies, so a cancelled choice leaves the
    // parameter as it was.
    std::string key = param.Value, alias;
    if (!PickParam(param, CellCorner(vstParams, node), key, alias)) return;
    param.Value = key;
    param.ValueAlias = alias;
    text = alias;
    node->Texts = {param.Alias, alias};
    vstParams->viewport()->update();
    ParameterChanged();
}

void TTimeSheetEditors::ParameterChanged() { emit ParameterEdited(); }

void TTimeSheetEditors::acAddParamExecute() {
    if (!open_ || !EditParam) return;
    // The parameter is added before the dialog opens, because EditParam fills an element of Params
    // in place and is positioned at that element's row.
    Params.emplace_back();
    FillParams();
    PVirtualNode node = vstParams->GetFirst();
    while (vstParams->GetNextSibling(node)) node = vstParams->GetNextSibling(node);
    // A refused dialog takes the new element out again and refills the tree, so the list ends as
    // it began and is not marked as modified.
    if (!EditParam(Params.back(), CellCorner(vstParams, node))) {
        Params.pop_back();
        FillParams();
        return;
    }
    // The first fill showed the still empty parameter; this one shows what the dialog entered.
    FillParams();
    SetModified(true);
    vstParams->setFocus();
}

void TTimeSheetEditors::acEditParamExecute() {
    PVirtualNode node = vstParams->FocusedNode();
    if (!node || node->Index >= Params.size() || !EditParam) return;
    vstParams->CancelEditNode();
    // A false answer skips both the refill and the modified mark.
    if (!EditParam(Params[node->Index], CellCorner(vstParams, node))) return;
    FillParams();
    SetModified(true);
    vstParams->setFocus();
}

void TTimeSheetEditors::acDelParamExecute() {
    PVirtualNode node = vstParams->FocusedNode();
    if (!node || node->Index >= Params.size()) return;
    // The edit ends before the erase shifts the indices: after deleting row 1 of three, the former
    // row 2 is row 1, and an editor still open would write to the wrong parameter.
    vstParams->CancelEditNode();
    Params.erase(Params.begin() + node->Index);
    FillParams();
    SetModified(true);
}

}  // namespace kx
