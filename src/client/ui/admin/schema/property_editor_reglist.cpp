// The property editor's code list: the code-list types of the database, the
// values of the chosen type in a tree by parent, and their edits, which the
// property document carries. The values live in the session's code-list
// cache; a list edited here and not saved is read again on its next use.
#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QRadioButton>
#include <QSignalBlocker>
#include <QTreeWidget>

#include "client/core/records/record_keys.h"
#include "client/core/records/reg_lists.h"
#include "client/core/session/open_databases.h"
#include "client/ui/admin/schema/property_editor.h"
#include "client/ui/admin/schema/reg_list_value_dialog.h"
#include "client/ui/pickers/picker_layout.h"
#include "common/language/language_manager.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace property_editor_reglist {

// Shows the code list of the chosen type from the session's cache and writes the user's edits
// straight into the cached values. A chosen type goes through RegListTypeChosen, which fills the
// tree from the cache or asks the server; the answer lands in ReadRegList, which sends the editors
// of that type through RegListTypeChosen again. Adding, editing and deleting change the cached
// list, note its type in editedRegLists_, set State.RegListChanged and refill by the same path.
// The noted types are what ForgetUnsavedRegLists marks to be read again.
constexpr int kRegValueRole = Qt::UserRole + 2;

// The value of a row, looked up by its key: the cached list may have been
// read again (by another editor) since the tree was filled.
TRegListValue* RegValueOf(const TRegList* list, const QTreeWidgetItem* item) {
    return list && item ? list->FindByKey(item->data(0, kRegValueRole).toString().toStdString()) : nullptr;
}

// Adds the value and, by recursion, the values below it. A deleted value returns before its
// children are reached, so its whole branch is left out of the tree. The row keeps the LIST_ID and
// no pointer, which RegValueOf turns back into the value.
void AddRegRow(QTreeWidget* tree, QTreeWidgetItem* parent, TRegListValue* value) {
    if (value->deleted) return;
    auto* item = parent ? new QTreeWidgetItem(parent) : new QTreeWidgetItem(tree);
    item->setText(0, QString::fromStdString(value->NAME_SHORT));
    item->setText(1, QString::fromStdString(value->NAME));
    item->setText(2, QString::fromStdString(value->NAME_LONG));
    item->setText(3, QString::number(value->SUBTYPE_ID));
    item->setText(4, QString::fromStdString(value->NOTE));
    item->setData(0, kRegValueRole, QString::fromStdString(value->LIST_ID));
    for (int i = 0; i < value->Count(); ++i) AddRegRow(tree, item, value->Items(i));
}

}  // namespace property_editor_reglist

using namespace property_editor_reglist;

void TfrmProperty::ConnectRegList() {
    // A choice of the user is a change; a refill after the types arrive is not.
    connect(cbRegListType, &QComboBox::currentIndexChanged, this, [this] {
        if (!fillingRegTypes_) RegListTypeChosen();
    });
    // Unlike currentIndexChanged, activated comes only from the user, and also when the same type
    // is picked again.
    connect(cbRegListType, &QComboBox::activated, this, [this] {
        SpecialTouched = true;
        UpdateActions();
    });
    connect(vstRegList, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
    connect(vstRegList, &QTreeWidget::itemDoubleClicked, this, [this] { EditCodeListValue(); });
}

// isHidden tells whether the tree itself was hidden, so the list still counts as shown while
// another tab covers the page.
bool TfrmProperty::RegListShown() const { return State.SpecialKind == 4 && !vstRegList->isHidden(); }

// Null without a session, without a chosen type, or when the cache has no list of that type;
// callers check for it. The lookup does not create a list, as ForceList does in ReadRegList.
TRegList* TfrmProperty::CurrentRegList() const {
    if (!OpenDatabase || !State.RegTypeId) return nullptr;
    return OpenDatabase->RegLists.FindList(*State.RegTypeId);
}

void TfrmProperty::ReadRegListTypes(const std::string& stream) {
    if (!OpenDatabase) return;
    try {
        const XmlDocument doc = XmlDocument::LoadMemory(stream, "regListTypes");
        if (doc.root())
            for (XmlNode row = doc.root().child(); row; row = row.nextSibling()) OpenDatabase->RegLists.LoadRowFromXML(row);
    } catch (const EKxError&) {
        // The types read so far are offered.
    }
    // Taken before the clear below, which would lose the choice.
    const QVariant before = cbRegListType->currentData();
    {
        fillingRegTypes_ = true;
        const QSignalBlocker quiet(cbRegListType);
        cbRegListType->clear();
        const TRegLists& lists = OpenDatabase->RegLists;
        for (int i = 0; i < lists.Count(); ++i) {
            const TRegList* list = lists.Items(i);
            cbRegListType->addItem(QString::fromStdString(std::to_string(list->REG_TYPE_ID) + " - " + list->Name),
                                   list->REG_TYPE_ID);
        }
        // The earlier choice wins if its type is still offered, then the type stored in the
        // property. If neither is found the index is -1, and RegListTypeChosen then clears
        // State.RegTypeId.
        int index = before.isValid() ? cbRegListType->findData(before) : -1;
        if (index < 0 && State.RegTypeId) index = cbRegListType->findData(*State.RegTypeId);
        cbRegListType->setCurrentIndex(index);
        fillingRegTypes_ = false;
    }
    // The signals were blocked during the refill, so the choice is applied here, once.
    RegListTypeChosen();
}

void TfrmProperty::RegListTypeChosen() {
    if (Destroying() || !OpenDatabase) return;
    vstRegList->clear();
    const QVariant chosen = cbRegListType->currentData();
    if (!chosen.isValid()) {
        State.RegTypeId.reset();
        FillRegList();
        return;
    }
    State.RegTypeId = chosen.toInt();
    const TRegList* list = CurrentRegList();
    // A list that is missing or must be read again leaves the tree empty until ReadRegList brings
    // the answer. Nothing is asked for while the code-list choice is hidden.
    if (list && !list->MustReadAgain())
        FillRegList();
    else if (!rbRegList->isHidden())
        SendCommand("getRegList", "\"key=" + std::to_string(*State.RegTypeId) + "\"");
    UpdateActions();
}

void TfrmProperty::ReadRegList(const std::string& params, const std::string& stream) {
    if (!OpenDatabase) return;
    // The type comes from the answer's own parameters, because another type may have been chosen
    // since the request was sent.
    const int32_t type = static_cast<int32_t>(KeyFromParams(params).ID);
    TRegList* list = OpenDatabase->RegLists.ForceList(type);
    try {
        const XmlDocument doc = XmlDocument::LoadMemory(stream, "regList");
        if (doc.root()) list->LoadValuesFromXML(doc.root());
    } catch (const EKxError&) {
        // The values read so far are shown.
    }
    RefillRegListEditors(*OpenDatabase, type);
}

// Windows on their way out take no part.
void RefillRegListEditors(TKartexOpenDatabase& session, int32_t type) {
    // The editor that made the change is among the windows found here, so edits need no refill of
    // their own. Editors of another session or showing another type are passed over.
    for (QWidget* w : QApplication::allWidgets())
        if (auto* editor = qobject_cast<TfrmProperty*>(w);
            editor && !editor->Destroying() && !editor->Closing && !editor->Saving && editor->OpenDatabase == &session &&
            editor->State.RegTypeId &&
            *editor->State.RegTypeId == type)
            editor->RegListTypeChosen();  // from the cache, or read again
}

void TfrmProperty::FillRegList() {
    if (Destroying() || !OpenDatabase) return;
    vstRegList->clear();
    if (TRegList* list = CurrentRegList())
        for (int i = 0; i < list->RootCount(); ++i) AddRegRow(vstRegList, nullptr, list->RootValues(i));
    vstRegList->expandAll();
    ShowEmptyListText(vstRegList, EmptyListText(PendingReplies > 0, Connection != nullptr));
    UpdateActions();
}

// The new value goes under the first selected row, or to the root without a selection. A list
// waiting to be read again takes no additions, matching the state of acAddValue.
void TfrmProperty::AddCodeListValue() {
    TRegList* list = CurrentRegList();
    if (!list || list->MustReadAgain()) return;
    const auto selected = vstRegList->selectedItems();
    const TRegListValue* parent = selected.isEmpty() ? nullptr : RegValueOf(list, selected.front());
    auto value = std::make_unique<TRegListValue>();
    if (!kx::EditRegListValue(*value, *list)) return;
    value->LIST_PARENT_ID = parent ? parent->LIST_ID : std::string();
    // A parent at level 2 gives level 3. No parent, or one with an empty LIST_ID, gives level 0
    // and an empty LIST_PARENT_ID.
    value->LIST_LEVEL = parent && !parent->LIST_ID.empty() ? parent->LIST_LEVEL + 1 : 0;
    // DeleteCodeListValues tells by this mark that the value can be dropped outright.
    value->insert = true;
    list->AppendValue2(std::move(value));
    editedRegLists_.insert(list->REG_TYPE_ID);
    State.RegListChanged = true;
    RefillRegListEditors(*OpenDatabase, list->REG_TYPE_ID);
}

void TfrmProperty::EditCodeListValue() {
    TRegList* list = CurrentRegList();
    const auto selected = vstRegList->selectedItems();
    if (!list || selected.isEmpty()) return;
    TRegListValue* value = RegValueOf(list, selected.front());
    // The dialog works on the cached value itself; when it returns false, nothing is marked as
    // changed.
    if (!value || !kx::EditRegListValue(*value, *list)) return;
    value->Modified = true;
    editedRegLists_.insert(list->REG_TYPE_ID);
    State.RegListChanged = true;
    RefillRegListEditors(*OpenDatabase, list->REG_TYPE_ID);
}

void TfrmProperty::DeleteCodeListValues() {
    TRegList* list = CurrentRegList();
    const auto selected = vstRegList->selectedItems();
    if (!list || selected.isEmpty()) return;
    // The rows are needed for their keys until the loop ends, so the tree is refilled only
    // afterwards. A stored value stays in the list with its mark, and AddRegRow leaves it out.
    for (QTreeWidgetItem* item : selected) {
        TRegListValue* value = RegValueOf(list, item);
        if (!value) continue;
        if (value->insert)
            list->Delete(value, 0);  // never stored: it simply goes
        else
            value->deleted = true;
    }
    editedRegLists_.insert(list->REG_TYPE_ID);
    State.RegListChanged = true;
    RefillRegListEditors(*OpenDatabase, list->REG_TYPE_ID);
}

// Several types can be noted, since the user may edit one list and then choose another type.
void TfrmProperty::ForgetUnsavedRegLists() {
    if (!OpenDatabase) return;
    // The set is emptied before the refills start, so nothing they call finds these types still
    // noted. The clear is needed because a moved-from set has no guaranteed content.
    const std::set<int32_t> edited = std::move(editedRegLists_);
    editedRegLists_.clear();
    for (int32_t type : edited)
        if (TRegList* list = OpenDatabase->RegLists.FindList(type)) {
            // Marked before the refill, because RegListTypeChosen decides by this mark whether to
            // ask the server.
            list->MarkToReadAgain();
            RefillRegListEditors(*OpenDatabase, type);
        }
}

}  // namespace kx
