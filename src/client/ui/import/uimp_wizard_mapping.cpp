// The mapping grid of the wizard: one row per mapping item, list and text
// editors in place, the identification and update switches toggled by a
// double click or space, constant rows added and deleted.
#include <QComboBox>
#include <QCursor>
#include <QKeyEvent>
#include <QPushButton>

#include "client/core/import/import_grid_rules.h"
#include "client/ui/import/uimp_wizard.h"
#include "common/language/language_manager.h"
#include "client/ui/pickers/class_popup.h"
#include "client/ui/pickers/object_popup.h"
#include "client/ui/pickers/picker_placement.h"
#include "client/ui/pickers/prop_popup.h"
#include "client/ui/pickers/rel_popup.h"
#include "common/ui/virtual_tree/virtual_tree.h"
#include "common/ui/virtual_tree/vt_button_links.h"
#include "common/ui/virtual_tree/vt_combo_link.h"
#include "common/ui/virtual_tree/vt_edit_links.h"

namespace kx {

namespace uimp_mapping {

// These four turn the number stored in an item into its display text: the number is appended to
// the key, so OptionText(3) looks up UIMP_COL_OPT_3.
std::string OptionText(int n) { return LangConst("UIMP_COL_OPT_" + std::to_string(n)); }
std::string AddOptionText(int n) { return LangConst("UIMP_COL_ADD_" + std::to_string(n)); }
std::string UpdateText(int n) { return LangConst("UIMP_COL_UPD_" + std::to_string(n)); }
std::string SideText(int n) { return LangConst("UIMP_COL_OBJREL_" + std::to_string(n)); }

// Space toggles the focused switch as a double click does.
class TSpaceFilter : public QObject {
public:
    TSpaceFilter(TVirtualStringTree* tree, QObject* parent) : QObject(parent), tree_(tree) {}
    bool eventFilter(QObject* watched, QEvent* event) override {
        // While an editor is open, space must reach it as a typed character, so the filter steps
        // aside.
        if (event->type() == QEvent::KeyPress && static_cast<QKeyEvent*>(event)->key() == Qt::Key_Space &&
            tree_->FocusedNode() && !tree_->IsEditing()) {
            const int column = tree_->FocusedColumn();
            if (column == 3 || column == 4) {
                // EditNode leads to OnCreateEditor, which flips the switch for columns 3 and 4 and
                // leaves the link empty. Returning true then keeps the tree from handling the same
                // key.
                tree_->EditNode(tree_->FocusedNode(), column);
                return true;
            }
        }
        return QObject::eventFilter(watched, event);
    }

private:
    TVirtualStringTree* tree_;
};

}  // namespace uimp_mapping

// An item's position is also the number of its source column. With 3 columns in the table, a
// non-constant item at p = 3 has no column behind it; a constant there is no orphan. Orphans
// cannot be edited but may be deleted.
bool TfrmUImpWiz::IsOrphan(int p) const {
    const TImportColumn& item = items_[size_t(p)];
    return !item.isConstant() && p >= table_.columnCount();
}

std::string TfrmUImpWiz::MappingCellText(int p, int column) const {
    if (p < 0 || p >= int(items_.size())) return {};
    const TImportColumn& item = items_[size_t(p)];
    switch (column) {
        case 0:
            return std::to_string(p + 1) + ". " + (item.isConstant() ? item.ConstVal : item.Name);
        case 1:
            // Numbers above 14 show the text of 14; the other capped cells work the same way with
            // their own limits.
            return uimp_mapping::OptionText(std::min<int>(item.Option, 14));
        case 2:
            // A set additional option hides OptValue; only with AddOpt 0 does the cell show that
            // text, which is where a picked property's name is read from.
            return item.AddOpt ? uimp_mapping::AddOptionText(std::min<int>(item.AddOpt, 8)) : item.OptValue;
        case 3:
            return item.Ident ? std::to_string(item.Ident) : std::string();
        case 4:
            return ImportUpdateSwitchAvailable(item.Option) && item.UpdOpt
                       ? uimp_mapping::UpdateText(std::min<int>(item.UpdOpt, 2))
                       : std::string();
        case 5:
            return uimp_mapping::SideText(std::min<int>(item.RelOpt, 2));
        default:
            return {};
    }
}

// The row must exist, as p is not tested here. The result pairs each text with the number to
// store, and is empty for columns without a list.
std::vector<std::pair<std::string, int>> TfrmUImpWiz::GetMapItemList(int p, int column) const {
    std::vector<std::pair<std::string, int>> list;
    const TImportColumn& item = items_[size_t(p)];
    const int rowKind = cbRowKind->currentIndex();
    uint32_t mask = 0;
    std::string (*text)(int) = nullptr;
    if (column == 1) {
        mask = ImportOptionMask(rowKind, item.isConstant());
        text = uimp_mapping::OptionText;
    } else if (column == 2) {
        mask = ImportAddOptionMask(item.Option, rowKind);
        text = uimp_mapping::AddOptionText;
    } else if (column == 5) {
        mask = 0x7;
        text = uimp_mapping::SideText;
    }
    // Bit n of the mask allows choice n: a mask of 5 offers choices 0 and 2, and the 0x7 of the
    // side column offers 0, 1 and 2.
    for (int n = 0; n < 16 && text; ++n)
        if (mask & (1u << n)) list.emplace_back(text(n), n);
    return list;
}

void TfrmUImpWiz::SetupMappingGrid() {
    for (int c = 0; c < 6; ++c) vstMapping->AddColumn({}, c == 0 || c == 1 ? 160 : 90);
    vstMapping->installEventFilter(new uimp_mapping::TSpaceFilter(vstMapping, vstMapping));
    vstMapping->OnGetCellData = [this](PVirtualNode node, int column, int role) -> QVariant {
        if (role != Qt::DisplayRole) return {};
        return QString::fromStdString(MappingCellText(int(node->Index), column));
    };
    vstMapping->OnCreateEditor = [this](TVirtualStringTree*, PVirtualNode node, int column,
                                        std::shared_ptr<IVTEditLink>& link) {
        const int p = int(node->Index);
        // Returning with the link unset means that no editor opens.
        if (p >= int(items_.size()) || IsOrphan(p)) return;
        TImportColumn& item = items_[size_t(p)];
        if (column == 3 || column == 4) {
            // Switches change the item at once; no editor opens.
            if (column == 3 ? ToggleImportIdent(item) : ToggleImportUpdate(item)) vstMapping->viewport()->update();
            return;
        }
        if (!ImportCellEditable(item, column, cbRowKind->currentIndex(), false)) return;
        // A picker button replaces the plain editor for constants whose value is a record, and for
        // options that need a property.
        const bool picker = column == 0 ? ImportValueEditor(item, cbRowKind->currentIndex()) != ivText
                                        : column == 2 && ImportPropertyPickerOption(item.Option);
        if (picker) {
            // The callback keeps the row number and not the item reference, because items_ is a
            // vector and its elements move when rows are added or deleted.
            link = TButtonEditLinkExProp::Create(
                vstMapping->Color, false, column == 0 ? item.ConstVal : item.OptValue,
                [this, p](TVirtualStringTree*, PVirtualNode, int cell, std::string& text) {
                    // PickForRow writes the pick into the item itself; the cell text is only
                    // copied from there afterwards, and stays as it was when nothing was picked.
                    if (!PickForRow(p, cell, QCursor::pos())) return;
                    const TImportColumn& picked = items_[size_t(p)];
                    text = cell == 0 ? picked.ConstVal : picked.OptValue;
                    vstMapping->setFocus();
                },
                {}, 2, {}, true);
            return;
        }
        if (column == 0) {
            link = TStringEditLinkExProp::Create(vstMapping->Color, false, item.ConstVal);
            return;
        }
        const auto choices = GetMapItemList(p, column);
        // An option without additional choices gets no empty drop-down.
        if (column == 2 && choices.empty()) return;
        QStringList texts;
        int current = -1;
        const int value = column == 1 ? item.Option : column == 2 ? item.AddOpt : item.RelOpt;
        for (const auto& [choice, n] : choices) {
            // The size before the append is the list position of this choice. With choices 0, 2
            // and 5 and a stored 5, current becomes 2; it stays -1 if the stored value is not on
            // offer.
            if (n == value) current = texts.size();
            texts << QString::fromStdString(choice);
        }
        link = TComboEditLinkExProp::Create(vstMapping->Color, csDropDownList, texts,
                                            current >= 0 ? texts[current].toStdString() : std::string(), current, 16);
    };
    // Takes the text an editor leaves behind and stores it in the item.
    vstMapping->OnNewText = [this](TVirtualStringTree*, PVirtualNode node, int column, const std::string& text) {
        const int p = int(node->Index);
        if (p >= int(items_.size())) return;
        TImportColumn& item = items_[size_t(p)];
        if (column == 0) {
            item.ConstVal = text;
        } else if (column == 2 && ImportPropertyPickerOption(item.Option)) {
            // The picker has set the property already.
        } else {
            // The combo box hands back only a text, so the list is built again to find its number.
            // If two choices had the same text, the lower number would win.
            for (const auto& [choice, n] : GetMapItemList(p, column)) {
                if (choice != text) continue;
                if (column == 1) SetImportItemOption(item, uint8_t(n));
                if (column == 2) SetImportItemAddOpt(item, uint8_t(n));
                if (column == 5) item.RelOpt = uint8_t(n);
                break;
            }
        }
        vstMapping->viewport()->update();
    };
    SetupGridPickers();
    connect(sbAddConst, &QPushButton::clicked, this, [this] { acAddConstExecute(); });
    connect(sbDelItem, &QPushButton::clicked, this, [this] { acDelColumnExecute(); });
}

void TfrmUImpWiz::SetupGridPickers() {
    Pickers.Property = [this](QPoint at, const TRPL_KEY& start, TPropertyData& picked) {
        SelectPropertyOfClass(GetConnection(), at, &start, nullptr, "", picked);
        // The pick is judged by the key, which is empty in the fresh record that PickForRow passes
        // in.
        return !picked.Key.IsEmpty();
    };
    Pickers.Relation = [this](QPoint at, const TRPL_KEY& start, TRelationData& picked) {
        // A square of 255 pixels to the left of and below the point: (600, 300) gives left 345,
        // top 300, right 600, bottom 555.
        const TPickerRect square{at.x() - 255, at.y(), at.x(), at.y() + 255};
        SelectRelation(GetConnection(), square, &start, false, picked);
        return !picked.Key.IsEmpty();
    };
    Pickers.Class = [this](QPoint at, const TRPL_KEY& start, TClassData& picked) {
        // The start key travels in the record itself, here and for objects. The key may thus be
        // filled before any choice is made, so the dialog's return value decides and not the key.
        picked.Key = start;
        return SelectClass(GetConnection(), at, picked, "");
    };
    Pickers.Object = [this](QPoint at, const TRPL_KEY& start, TObjectData& picked) {
        picked.Key = start;
        return SelectObjectKeyAt(GetConnection(), at, picked, "", "", "");
    };
}

// Asks the picker that fits the cell and lets the matching Apply function change the item. A
// picker that is not set, a cancelled one and a cell without a picker all give false and leave the
// row alone.
bool TfrmUImpWiz::PickForRow(int p, int column, QPoint at) {
    if (p < 0 || p >= int(items_.size())) return false;
    TImportColumn& item = items_[size_t(p)];
    bool changed = false;
    if (column == 2 && ImportPropertyPickerOption(item.Option)) {
        TPropertyData picked;
        // The current key is the starting point, so the picker can open at the property chosen
        // before.
        if (Pickers.Property && Pickers.Property(at, item.OptKey, picked))
            changed = ApplyPickedProperty(item, picked.Key, picked.Name, picked.Kind);
    } else if (column == 0) {
        // The same test as in OnCreateEditor, so the picker opened always fits the constant's
        // present option and row kind.
        switch (ImportValueEditor(item, cbRowKind->currentIndex())) {
            case ivRelationPicker: {
                TRelationData picked;
                if (Pickers.Relation && Pickers.Relation(at, item.ConstKey, picked))
                    changed = ApplyPickedRelation(item, picked.Key, picked.Name);
                break;
            }
            case ivClassPicker: {
                TClassData picked;
                if (Pickers.Class && Pickers.Class(at, item.ConstKey, picked))
                    changed = ApplyPickedClass(item, picked.Key, picked.Name);
                break;
            }
            case ivObjectPicker: {
                TObjectData picked;
                if (Pickers.Object && Pickers.Object(at, item.ConstKey, picked))
                    changed = ApplyPickedObject(item, picked.Key, picked.ClassName, picked.Name);
                break;
            }
            default:
                break;
        }
    }
    if (changed) vstMapping->viewport()->update();
    return changed;
}

// Rebuilds the grid with one node per item in the same order; every callback relies on node->Index
// being the position in items_. The open editor is ended first because Clear removes its node.
void TfrmUImpWiz::RefreshMapping() {
    vstMapping->EndEditNode();
    vstMapping->Clear();
    for (size_t i = 0; i < items_.size(); ++i) vstMapping->AddChild(nullptr);
    // The relation side matters for relation rows only.
    vstMapping->setColumnHidden(5, cbRowKind->currentIndex() != rkRelations);
    vstMapping->viewport()->update();
}

void TfrmUImpWiz::acAddConstExecute() {
    TImportColumn item;
    item.Kind = ikConstant;
    item.ConstVal = "?";
    // The item goes in before its node, so that a callback for the new node already finds an item
    // at its index.
    items_.push_back(item);
    PVirtualNode node = vstMapping->AddChild(nullptr);
    vstMapping->SetFocusedNode(node);
    vstMapping->SetFocusedColumn(0);
    vstMapping->EditNode(node, 0);
}

bool TfrmUImpWiz::acDelColumnEnabled() const {
    PVirtualNode node = vstMapping->FocusedNode();
    if (!node || int(node->Index) >= int(items_.size())) return false;
    // A row with a source column behind it must stay, since its position is what ties it to that
    // column.
    return items_[node->Index].isConstant() || IsOrphan(int(node->Index));
}

void TfrmUImpWiz::acDelColumnExecute() {
    if (!acDelColumnEnabled()) return;
    // The editor is closed while the indexes still match; after the erase, a late text would land
    // in the row that moved up.
    vstMapping->EndEditNode();
    // Read before RefreshMapping, which discards the focused node.
    const int p = int(vstMapping->FocusedNode()->Index);
    items_.erase(items_.begin() + p);
    RefreshMapping();
    // The row before keeps the focus; after the first, the first position.
    PVirtualNode focus = vstMapping->GetFirst();
    // Deleting row 4 takes 3 steps and focuses row 3; deleting row 0 or 1 takes none and focuses
    // row 0. With no rows left, focus is null and nothing is focused.
    for (int i = 0; focus && i < std::max(0, p - 1); ++i) focus = vstMapping->GetNextSibling(focus);
    if (focus) vstMapping->SetFocusedNode(focus);
}

}  // namespace kx
