// Re-targeting the relation links of the system edit grid: by the object
// picker of a relation row or by dropping an object on it.
#include <QPoint>

#include "client/ui/objects/objects_window.h"
#include "client/ui/pickers/object_popup.h"
#include "common/text/rtf_html_text.h"
#include "common/text/str_utils.h"

namespace kx {

namespace {

// The new other end of a link: its key, shown text and icon.
void TakeTarget(TObjRelData& link, TRPL_KEY& end, const TObjectData& object, const std::string& text) {
    end = object.Key;
    link.TargetName = text;
    link.TargetIconKey = object.IconKey;
    link.TargetImageIndex = object.ImageIndex;
}

// An inserted copy of a relation property value, without its value key.
TObjPropData CopyRelationValue(const TObjPropData& p) {
    TObjPropData copy;
    copy.PropertyKey = p.PropertyKey;
    copy.Name = p.Name;
    copy.Kind = p.Kind;
    copy.SpecialKind = p.SpecialKind;
    copy.FixedValues = p.FixedValues;
    copy.StateFlag = p.StateFlag;
    copy.SystemFlag = p.SystemFlag;
    copy.Extension = p.Extension;
    copy.Data = p.Data;
    copy.DataTo = p.DataTo;
    copy.RowUpdate = p.RowUpdate;
    copy.LastUpdate = p.LastUpdate;
    copy.UpdatedBy = p.UpdatedBy;
    copy.Values = p.Values;
    copy.PropertyValues = p.PropertyValues;
    copy.RegList = p.RegList;
    return copy;
}

}  // namespace

void TfrmObjects4::_SetRelation(TVirtualStringTree* grid, PVirtualNode node, const TObjectData& object) {
    TSysEditRow* row = SysEditRow(node);
    if (!grid || !row || row->IsGroup || !row->Relation) return;
    TObjRelData& link = *row->Relation;
    if (object.Key == link.FromKey || object.Key == link.ToKey) return;
    const std::string text = GetDbVersion() >= 4 ? HtmlToText(object.Name, false)
                                                 : HtmlToText(TrimWhiteSpace(object.ClassName + " " + object.Name), false);
    if (link.FromKey == DetailKey) {
        TakeTarget(link, link.ToKey, object, text);
        if (row->State == rsUnchanged) {
            row->State = rsModified;
            SetSysEditModified(true);
            // An existing link gets a new target: its values belong to the old pair.
            if (!row->LoadedTargetKey.IsEmpty())
                for (const auto& child : node->Children)
                    if (TSysEditRow* value = SysEditRow(child.get())) value->Disabled = true;
        }
    } else if (row->State == rsInserted) {
        TakeTarget(link, link.FromKey, object, text);
    } else {
        // A link that points at this object cannot change its source: it goes, and a new one comes.
        vstSysEdit->SetVisible(node, false);
        TSysEditRow added;
        added.Category = secRelations;
        added.State = rsInserted;
        added.Relation = std::make_unique<TObjRelData>();
        TObjRelData& fresh = *added.Relation;
        fresh.RelationKey = link.RelationKey;
        fresh.Bidirectional = link.Bidirectional;
        fresh.SystemFlag = link.SystemFlag;
        fresh.RelationName = link.RelationName;
        fresh.ToKey = DetailKey;
        fresh.FlagEmpty = link.FlagEmpty;
        TakeTarget(fresh, fresh.FromKey, object, text);
        PVirtualNode group = node->Parent;
        PVirtualNode newNode = AddSysEditRow(group, std::move(added));
        for (const auto& child : node->Children) {
            const TSysEditRow* value = SysEditRow(child.get());
            if (!value || !value->Property) continue;
            TSysEditRow copy;
            copy.Category = secProperties;
            copy.State = rsInserted;
            copy.Property = std::make_unique<TObjPropData>(CopyRelationValue(*value->Property));
            AddSysEditRow(newNode, std::move(copy));
        }
        vstSysEdit->SetExpanded(newNode, true);
        SetSysEditModified(true);
    }
    for (int c = 0; c < 4; ++c) node->Texts[static_cast<size_t>(c)] = SysEditText(node, c);
    grid->viewport()->update();
}

void TfrmObjects4::RelBtnClick(PVirtualNode node) {
    TSysEditRow* row = SysEditRow(node);
    if (!row || !row->Relation || !Connection) return;
    const TObjRelData& link = *row->Relation;
    TObjectData chosen;
    chosen.Key = link.FromKey == DetailKey ? link.ToKey : link.FromKey;
    const QRect cell = vstSysEdit->CellRect(node, 1);
    const QPoint at = vstSysEdit->viewport()->mapToGlobal(cell.bottomRight());
    if (!SelectObjectKeyAt(Connection, at, chosen, {}, {}, {}) || chosen.Key.IsEmpty()) return;
    vstSysEdit->CancelEditNode();
    _SetRelation(vstSysEdit, node, chosen);
    vstSysEdit->setFocus();
}

}  // namespace kx
