// The filters window answers the designer's request for the key of a
// condition field with the record picker of its kind.
#include <QPoint>

#include "client/core/connections/connection_rec.h"
#include "client/core/records/client_records.h"
#include "client/ui/filters/filters_window.h"
#include "client/ui/pickers/cache_pickers.h"
#include "client/ui/pickers/class_popup4.h"
#include "client/ui/pickers/object_popup.h"
#include "client/ui/pickers/prop_popup.h"
#include "client/ui/pickers/rel_popup.h"
#include "common/templates/filters/filter_template.h"

namespace kx {

namespace {

std::string BothParts(const TRPL_KEY& key) { return std::to_string(key.DbID) + "," + std::to_string(key.ID); }

// Icon, relation and theme pickers open in this rectangle from the point.
TPickerRect PickerRectAt(QPoint at) { return {at.x(), at.y(), at.x() + 192, at.y() + 225}; }

struct TPicked {
    TRPL_KEY Key;
    std::string Name;
};

}  // namespace

bool TfrmFilters4::ChooseConditionValue(int, int, TConditionItemField& f, QPoint at) {
    if (!Connection) return false;
    TRPL_KEY current;
    TFilterTemplate::ParseFilterKeyText(f.Key, current, "$SOL_ID", SolId);
    const bool v4 = GetDbVersion() >= 4;
    if (f.Tag == "CLASS") {
        TClassData data;
        if (!SelectClassEx(Connection, 2, at, nullptr, data, f.Text)) return false;
        f.Text = data.Name;
        f.Key = v4 && data.Key.DbID != 0 && data.Key.DbID == SolId ? "$SOL_ID," + std::to_string(data.Key.ID)
                                                                    : BothParts(data.Key);
        return true;
    }
    if (f.Tag == "OBJECT") {
        TObjectData data;
        data.Key = current;
        if (!SelectObjectKeyAt(Connection, at, data, f.Text, {}, {}) || data.Key.IsEmpty()) return false;
        f.Text = data.Name;
        f.Key = v4 ? std::to_string(data.Key.ID) : BothParts(data.Key);
        return true;
    }
    TPicked picked;
    if (f.Tag == "PROPERTY") {
        TPropertyData data;
        if (SelectProperty(Connection, at, data, f.Text, nullptr, {})) picked = {data.Key, data.Name};
    } else if (f.Tag == "ICON") {
        TIconData initial, data;
        initial.Key = current;
        initial.Name = f.Text;
        if (SelectIcon(OpenDatabase, PickerRectAt(at), &initial, data)) picked = {data.Key, data.Name};
    } else if (f.Tag == "RELATION") {
        TRelationData data;
        SelectRelation(Connection, PickerRectAt(at), &current, false, data);
        picked = {data.Key, data.Name};
    } else if (f.Tag == "THEME") {
        TThemeData data;
        if (SelectTheme(OpenDatabase, PickerRectAt(at), &current, data)) picked = {data.Key, data.Name};
    } else {
        return false;
    }
    if (IsEmptyKey(picked.Key)) return false;
    // Themes keep both parts of their key on every database.
    const std::string value = v4 && f.Tag != "THEME" ? std::to_string(picked.Key.ID) : BothParts(picked.Key);
    if (value == f.Key) return false;
    f.Text = picked.Name;
    f.Key = value;
    return true;
}

}  // namespace kx
