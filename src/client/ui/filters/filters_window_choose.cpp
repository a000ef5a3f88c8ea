// The filters window answers the designer's request for the key of a
// condition field with the record picker of its kind, or with the record
// dropped on the field's link.
#include <QPoint>

#include <optional>

#include "client/core/connections/connection_rec.h"
#include "client/core/records/client_records.h"
#include "client/core/records/record_keys.h"
#include "client/core/session/open_databases.h"
#include "client/ui/filters/filters_window.h"
#include "client/ui/pickers/cache_pickers.h"
#include "client/ui/pickers/class_popup4.h"
#include "client/ui/pickers/object_popup.h"
#include "client/ui/pickers/prop_popup.h"
#include "client/ui/pickers/rel_popup.h"
#include "client/ui/records_mime_data.h"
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

// How a field stores a key: classes of the own solution by the macro, on
// 4.x the record part alone (themes keep both parts), on 3.x both parts.
std::string KeyText(const std::string& tag, const TRPL_KEY& key, bool v4, int solId) {
    if (tag == "CLASS")
        return v4 && key.DbID != 0 && key.DbID == solId ? "$SOL_ID," + std::to_string(key.ID) : BothParts(key);
    return v4 && tag != "THEME" ? std::to_string(key.ID) : BothParts(key);
}

}  // namespace

bool TfrmFilters4::ChooseConditionValue(int, int, TConditionItemField& f, QPoint at, const TRecordsMimeData* dropped) {
    if (!Connection) return false;
    TRPL_KEY current;
    TFilterTemplate::ParseFilterKeyText(f.Key, current, "$SOL_ID", SolId);
    std::optional<TPicked> picked;
    if (dropped) {
        if (f.Tag == "CLASS" && !dropped->Classes.empty())
            picked = TPicked{dropped->Classes[0].Key, dropped->Classes[0].Name};
        else if (f.Tag == "OBJECT" && !dropped->Objects.empty())
            picked = TPicked{dropped->Objects[0].Key, dropped->Objects[0].Name};
        else if (f.Tag == "PROPERTY" && !dropped->Properties.empty())
            picked = TPicked{dropped->Properties[0].Key, dropped->Properties[0].Name};
        else if (f.Tag == "ICON" && !dropped->Icons.empty() && OpenDatabase) {
            const TRPL_KEY& key = dropped->Icons[0].Key;
            if (auto icon = OpenDatabase->Icons.GetIconData(MakeRplConnKey(key.DbID, key.ID, Connection->Socket.get())))
                picked = TPicked{icon->Key, icon->Name};
        }
    } else if (f.Tag == "CLASS") {
        TClassData data;
        if (SelectClassEx(Connection, 2, at, nullptr, data, f.Text)) picked = TPicked{data.Key, data.Name};
    } else if (f.Tag == "OBJECT") {
        TObjectData data;
        data.Key = current;
        if (SelectObjectKeyAt(Connection, at, data, f.Text, {}, {})) picked = TPicked{data.Key, data.Name};
    } else if (f.Tag == "PROPERTY") {
        TPropertyData data;
        if (SelectProperty(Connection, at, data, f.Text, nullptr, {})) picked = TPicked{data.Key, data.Name};
    } else if (f.Tag == "ICON") {
        TIconData initial, data;
        initial.Key = current;
        initial.Name = f.Text;
        if (SelectIcon(OpenDatabase, PickerRectAt(at), &initial, data)) picked = TPicked{data.Key, data.Name};
    } else if (f.Tag == "RELATION") {
        TRelationData data;
        SelectRelation(Connection, PickerRectAt(at), &current, false, data);
        picked = TPicked{data.Key, data.Name};
    } else if (f.Tag == "THEME") {
        TThemeData data;
        if (SelectTheme(OpenDatabase, PickerRectAt(at), &current, data)) picked = TPicked{data.Key, data.Name};
    }
    // A class chosen counts even when it is the same; other keys only when set and new.
    if (!picked || (f.Tag != "CLASS" && IsEmptyKey(picked->Key))) return false;
    const std::string value = KeyText(f.Tag, picked->Key, GetDbVersion() >= 4, SolId);
    if (f.Tag != "CLASS" && f.Tag != "OBJECT" && value == f.Key) return false;
    f.Text = picked->Name;
    f.Key = value;
    return true;
}

}  // namespace kx
