// Link targets of a user form: the record a control points to, chosen in the
// object picker, from a list's selected row, by a drop of an object, or
// cleared; every way ends in AssignTargetToComponent, which writes the
// target into each mapping entry of the control's binding.
#include "client/ui/userforms/functions/ufd_link_targets.h"

#include <QComboBox>
#include <QListWidget>
#include <QMenu>
#include <QTableWidget>
#include <QTreeWidget>
#include <QVariant>

#include <vector>

#include "client/core/records/record_keys.h"
#include "client/core/records/record_readers.h"
#include "client/ui/pickers/object_popup.h"
#include "client/ui/records_mime_data.h"
#include "client/ui/scripting/script_sender_helpers.h"
#include "client/ui/userforms/ufd_binding_rules.h"
#include "client/ui/userforms/ufd_controls.h"
#include "client/ui/userforms/ufd_form.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace kx {

// For example, "10,20; 30" gives the default "10,20" and the filter "30", while "##, 12 ,13" gives
// the default "12" and keeps the whole text as the filter. Only the first semicolon divides.
TUfdPickerPlaces UfdPickerPlaces(const std::string& selPlace) {
    const size_t semicolon = selPlace.find(';');
    if (semicolon != std::string::npos)
        return {TrimWhiteSpace(selPlace.substr(0, semicolon)), TrimWhiteSpace(selPlace.substr(semicolon + 1))};
    // The default stays empty when the text holds nothing but blanks and "##".
    TUfdPickerPlaces places{{}, selPlace};
    for (const std::string& place : SplitStr(selPlace, ",", false)) {
        const std::string trimmed = TrimWhiteSpace(place);
        if (!trimmed.empty() && trimmed != "##") {
            places.DefaultPlace = trimmed;
            break;
        }
    }
    return places;
}

// The menu is found as the action's parent, and whoever opens it must have set kxPopupComponent.
// Without that property the result is null, which callers have to expect.
QObject* UfdPopupComponentOf(QObject* sender) {
    if (auto* action = qobject_cast<QAction*>(sender))
        if (auto* menu = qobject_cast<QMenu*>(action->parent())) return menu->property("kxPopupComponent").value<QObject*>();
    return sender;
}

namespace {

// The object's name as a link shows it: 4.x its name, 3.x its classes and name.
std::string TargetNameOf(const TObjectData& object, int gen) {
    // Trimming removes the blank that would be left in front when the class name is empty.
    return gen >= 4 ? object.Name : TrimWhiteSpace(object.ClassName + " " + object.Name);
}

// The selected row of a list control: its index (-1 without one) and text.
int SelectedRow(QObject* control, std::string& text) {
    const auto take = [&text](int index, const QString& shown) {
        text = shown.toStdString();
        return index;
    };
    // A combo box gives its text even at index -1, so words typed into an editable one still reach
    // the caller.
    if (auto* combo = qobject_cast<QComboBox*>(control)) return take(combo->currentIndex(), combo->currentText());
    if (auto* list = qobject_cast<QListWidget*>(control))
        return list->currentItem() ? take(list->currentRow(), list->currentItem()->text()) : -1;
    if (auto* view = qobject_cast<QTreeWidget*>(control)) {
        QTreeWidgetItem* item = view->currentItem();
        // Only top-level items count as rows: a nested item gives -1, though its text is taken.
        return item ? take(view->indexOfTopLevelItem(item), item->text(0)) : -1;
    }
    if (auto* grid = qobject_cast<QTableWidget*>(control)) {
        const int row = grid->currentRow();
        // A row whose first cell has no item keeps its index and leaves the text untouched.
        return row >= 0 && grid->item(row, 0) ? take(row, grid->item(row, 0)->text()) : row;
    }
    return -1;
}

// The key of two columns (an id column alone without dbColumn).
TRPL_KEY ColumnsKey(const XmlNode& row, const char* dbColumn, const char* idColumn) {
    TRPL_KEY key;
    // Without a database column DbID keeps its initial value and only ID is read.
    if (dbColumn) ReadRplKeyByColumns(dbColumn, idColumn, row, key);
    else key.ID = ColumnNumber(GetColumnText(row, idColumn));
    return key;
}

// The key of the row's children at positions db and id (from 0), when key is empty.
TRPL_KEY OrChildrenKey(const TRPL_KEY& key, const XmlNode& row, size_t db, size_t id) {
    if (!IsEmptyKey(key)) return key;
    const std::vector<XmlNode> cells = row.children();
    // Both positions must exist: for 3 and 4 the row needs at least five children, otherwise the
    // empty key is returned.
    return cells.size() > std::max(db, id) ? TRPL_KEY{ColumnNumber(cells[db].text()), ColumnNumber(cells[id].text())}
                                           : key;
}

}  // namespace

// Finds the mapping by the control's object name. The mapping may be used only after a true
// result, which also assures callers that Template is there.
bool TfrmUFDForm::ValidMappingOf(const QObject* control, TUserFormMapping& mapping) const {
    if (!control || !Template || !Template->HasRoot()) return false;
    Template->FindMapping(control->objectName().toStdString(), mapping);
    return IsValidUserFormMapping(mapping);
}

// Moves the template's own mapping cursor, so it must not be called from inside another walk over
// the mappings. Callers loop over the finished list, which such a walk cannot disturb. Template is
// not tested here; ValidMappingOf has to succeed first.
std::vector<TUserFormMapping> TfrmUFDForm::BindingOf(const TUserFormMapping& mapping) const {
    std::vector<TUserFormMapping> binding;
    TUserFormMapping m;
    for (Template->FirstMapping(m); !Template->MappingEOF(); Template->NextMapping(m))
        if (m.Element && SameMapping(m, mapping)) binding.push_back(m);
    return binding;
}

void TfrmUFDForm::AssignTargetToComponent(QObject* control, const std::string& targetName, bool clearTarget,
                                          const TRPL_KEY& iconKey, const TRPL_KEY& targetKey) {
    TUserFormMapping mapping;
    // A record cannot become its own link target; such a call ends without a change.
    if (SameKey(targetKey, ObjectKey) || !ValidMappingOf(control, mapping)) return;
    const bool gen4 = SchemaVersion() >= 4;
    TRPL_KEY current;
    ReadRplKeyByColumns(gen4 ? "SOL_ID" : "TARGET_DB", "TARGET_ID", mapping.Element, current);
    // A stored 4.x target without a solution belongs to the form's own: with solution 7, {0, 15}
    // is compared as {7, 15}. Otherwise choosing the same record again would count as a change.
    if (gen4 && current.DbID == 0 && current.ID != 0) current.DbID = GetSolId();
    // An unchanged key ends the call, so a new name or icon for the same target is not written
    // either.
    if (SameKey(current, targetKey)) return;
    for (TUserFormMapping entry : BindingOf(mapping)) {
        entry.Element.setAttr("modified", "1");
        SetColumnText(entry.Element, "TARGET_NAME", targetName, true);
        if (!gen4) {
            // Older schemas do not look at clearTarget: the keys are written as given, so a caller
            // that clears has to pass empty ones.
            WriteRplKeyByColumns("TARGET_DB", "TARGET_ID", entry.Element, true, targetKey);
            WriteRplKeyByColumns("TARGET_ICON_DB", "TARGET_ICON_ID", entry.Element, true, iconKey);
        } else {
            WriteRplKeyByColumns("SOL_ID", "TARGET_ID", entry.Element, true, clearTarget ? TRPL_KEY{} : targetKey);
            // Clearing with clearTarget leaves the stored icon ID in place.
            if (!clearTarget) SetColumnText(entry.Element, "TARGET_ICON_ID", std::to_string(iconKey.ID), true);
        }
        QObject* shown = FindControl(entry.Tag);
        // An entry without a control on the form has its XML changed all the same; only the
        // display is skipped.
        if (!shown) continue;
        AssignDataToDFMComponent(shown, entry, false);
        ExtraCheckModified(shown);
        // The mapping's modified attribute carries the change.
        SetControlTag(shown, 0);
    }
}

void TfrmUFDForm::SelectALinkedObject(QObject* sender) {
    TUserFormMapping mapping;
    if (!ValidMappingOf(sender, mapping) || !GetConnection()) return;
    const bool gen4 = SchemaVersion() >= 4;
    TObjectData object;
    // The stored target goes in as the picker's starting object, and the same variable brings back
    // the choice.
    ReadRplKeyByColumns(gen4 ? "SOL_ID" : "TARGET_DB", "TARGET_ID", mapping.Element, object.Key);
    const TUfdPickerPlaces places = UfdPickerPlaces(mapping.SelPlace);
    if (!SelectObjectDataAt(GetConnection(), ScriptPickerPoint(sender), object, mapping.SelCondData, {},
                            places.DefaultPlace, places.FilterPlaces))
        return;
    AssignTargetToComponent(sender, TargetNameOf(object, SchemaVersion()), false, object.IconKey, object.Key);
}

// Accepts source tags 106 and 107 only. Count is tested beside the number of objects, so one
// object alone is not enough when the drag's total differs.
bool TfrmUFDForm::TargetDragOver(const QMimeData* data) {
    const TRecordsMimeData* records = TRecordsMimeData::Of(data);
    return records && (records->SourceTag == 106 || records->SourceTag == 107) && records->Objects.size() == 1 &&
           records->Count() == 1;
}

// Takes the first object without asking for the source or the number; the drop filter has checked
// these through TargetDragOver.
void TfrmUFDForm::TargetDragDrop(QObject* sender, const QMimeData* data) {
    const TRecordsMimeData* records = TRecordsMimeData::Of(data);
    if (!sender || !records || records->Objects.empty()) return;
    const TObjectData& object = records->Objects.front();
    AssignTargetToComponent(sender, TargetNameOf(object, SchemaVersion()), false, object.IconKey, object.Key);
}

void TfrmUFDForm::miEmptyRelClick(QObject* sender) {
    // An empty target key does the clearing. As clearTarget is false, the icon ID is overwritten
    // too, and a link that is already empty is not marked as modified.
    AssignTargetToComponent(UfdPopupComponentOf(sender), {}, false, {}, {});
}

void TfrmUFDForm::miGotoRelClick(QObject* sender) {
    QObject* control = UfdPopupComponentOf(sender);
    if (!control || !Template || !Template->HasRoot()) return;
    // The path is built from the control's name in capitals: lnkOwner on a 4.x schema is read from
    // FORM/MAPPING/LNKOWNER/SOL_ID and the TARGET_ID beside it. A missing node counts as 0.
    const std::string base = "FORM/MAPPING/" + AsciiUpperCase(control->objectName().toStdString());
    const auto number = [this](const std::string& path) {
        const XmlNode node = Template->Document().selectOne(path);
        return node ? ColumnNumber(node.text()) : 0;
    };
    const TRPL_KEY key{number(base + (SchemaVersion() >= 4 ? "/SOL_ID" : "/TARGET_DB")), number(base + "/TARGET_ID")};
    if (!IsEmptyKey(key) && OnShowObject) OnShowObject(GetConnection(), key);
}

// The mapping is not checked for validity here, since AssignTargetToComponent does that before it
// writes.
void TfrmUFDForm::AssignTargetFromSelection(QObject* sender) {
    if (!sender || !Template || !Template->HasRoot()) return;
    TUserFormMapping mapping;
    Template->FindMapping(sender->objectName().toStdString(), mapping);
    std::string text;
    const int index = SelectedRow(sender, text);
    XmlNode row;
    if (index >= 0 && mapping.Selection.Kind == 1) {
        row = FindSelectStatementRows(Template->Document(), mapping.Selection.Name);
        // Rows are matched by position, so the control must list them in the order of the XML:
        // index 2 takes two steps from the first row. Running out of rows ends with no row.
        for (int i = 0; row && i < index; ++i) row = row.nextSibling();
    }
    // Without a row both keys stay empty, so a stored target is cleared while the control's text
    // becomes its name.
    TRPL_KEY target, icon;
    if (row) {
        const bool gen4 = SchemaVersion() >= 4;
        target = ColumnsKey(row, gen4 ? "SOL_ID" : "TARGET_DB", "TARGET_ID");
        // The key is sought in steps, each only while it is still empty: the target columns, on
        // older schemas the RPL_GUID pair, and last the row's first two children.
        if (!gen4 && IsEmptyKey(target)) target = ColumnsKey(row, "RPL_GUID_DB", "RPL_GUID_ID");
        target = OrChildrenKey(target, row, 0, 1);
        icon = ColumnsKey(row, gen4 ? nullptr : "TARGET_ICON_DB", "TARGET_ICON_ID");
        if (IsEmptyKey(icon)) icon = ColumnsKey(row, gen4 ? nullptr : "ICONS_DB", gen4 ? "ICON_ID" : "ICONS_ID");
        // Positions count from 0, so the icon's last resort is the fourth and fifth child.
        icon = OrChildrenKey(icon, row, 3, 4);
    }
    AssignTargetToComponent(sender, text, false, icon, target);
}

}  // namespace kx
