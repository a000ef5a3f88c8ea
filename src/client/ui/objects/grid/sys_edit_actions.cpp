// The actions of the system edit grid's popup menus: adding values and
// links (asked from the server as definitions), clearing and deleting
// values, unlinking and deleting links, going to a link's target and the
// grid as a report. They change rows only; posting sends them.
#include <QAction>
#include <QCursor>
#include <QMenu>

#include "client/core/connections/connection_rec.h"
#include "client/core/records/record_keys.h"
#include "client/core/records/record_readers.h"
#include "client/core/session/open_databases.h"
#include "client/ui/objects/objects_window.h"
#include "client/ui/picture_icons.h"
#include "client/ui/pickers/prop_popup.h"
#include "client/ui/pickers/rel_popup.h"
#include "client/ui/reports/list_report.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/xml/xml_document.h"
#include "common/xml/xml_utils.h"

namespace kx {

namespace {

// ReadPropertyDefAnswer uses this range to decide whether a value just added has to be posted at
// once.
bool IsStoredDocumentKind(int kind) { return kind >= 7 && kind <= 10; }

}  // namespace

// Builds the actions first, because the menus share them: a QAction hidden or disabled for one
// menu is so in the others too. The signals are connected after that, and the last call sets the
// first enabled states.
void TfrmObjects4::CreateSysEditActions() {
    // The action is assigned through the reference before it is connected, and the window is its
    // parent and deletes it.
    const auto make = [this](QAction*& action, const char* name, void (TfrmObjects4::*run)()) {
        action = new QAction(this);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, run);
    };
    make(acAddProperty, "acAddProperty", &TfrmObjects4::acAddPropertyExecute);
    make(acAddRelation, "acAddRelation", &TfrmObjects4::acAddRelationExecute);
    make(acClearProperty, "acClearProperty", &TfrmObjects4::acClearPropertyExecute);
    make(acDeleteProperty, "acDeleteProperty", &TfrmObjects4::acDeletePropertyExecute);
    make(acUnlinkRelation, "acUnlinkRelation", &TfrmObjects4::acUnlinkRelationExecute);
    make(acDeleteRelation, "acDeleteRelation", &TfrmObjects4::acDeleteRelationExecute);
    make(acGotoRelationTarget, "acGotoRelationTarget", &TfrmObjects4::acGotoRelationTargetExecute);
    make(acSysEditToReport, "acSysEditToReport", &TfrmObjects4::acSysEditToReportExecute);
    make(acSelectFile, "acSelectFile", &TfrmObjects4::acSelectFileExecute);
    make(acSelectFolder, "acSelectFolder", &TfrmObjects4::acSelectFolderExecute);
    pumSysEditProperties = new QMenu(vstSysEdit);
    pumSysEditProperties->setObjectName("pumSysEditProperties");
    pumSysEditProperties->addAction(acSelectFile);
    pumSysEditProperties->addAction(acSelectFolder);
    pumSysEditProperties->addSeparator();
    pumSysEditProperties->addAction(acClearProperty);
    pumSysEditProperties->addSeparator();
    pumSysEditProperties->addAction(acAddProperty);
    pumSysEditProperties->addAction(acDeleteProperty);
    pumSysEditProperties->addSeparator();
    pumSysEditProperties->addAction(acSysEditToReport);
    pumSysEditRelations = new QMenu(vstSysEdit);
    pumSysEditRelations->setObjectName("pumSysEditRelations");
    pumSysEditRelations->addAction(acGotoRelationTarget);
    pumSysEditRelations->addSeparator();
    pumSysEditRelations->addAction(acAddRelation);
    pumSysEditRelations->addAction(acUnlinkRelation);
    pumSysEditRelations->addAction(acDeleteRelation);
    pumSysEditRelations->addSeparator();
    pumSysEditRelations->addAction(acAddProperty);
    pumSysEditRelations->addSeparator();
    pumSysEditRelations->addAction(acSysEditToReport);
    pumSysEditCommon = new QMenu(vstSysEdit);
    pumSysEditCommon->setObjectName("pumSysEditCommon");
    pumSysEditCommon->addAction(acSysEditToReport);
    vstSysEdit->setAcceptDrops(true);
    vstSysEdit->viewport()->setAcceptDrops(true);
    sysEditViewport_ = vstSysEdit->viewport();
    // Qt delivers the mouse and drag events of a scroll area to its viewport, so the filter is
    // installed there and not on the grid.
    sysEditViewport_->installEventFilter(this);
    vstSysEdit->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(vstSysEdit, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) {
        // The row under the pointer is focused first, because SysEditContextMenu and the actions
        // work on the focused node. A click on empty space keeps the old focus.
        if (PVirtualNode node = vstSysEdit->NodeAt(at)) vstSysEdit->SetFocusedNode(node);
        if (QMenu* menu = SysEditContextMenu()) menu->popup(vstSysEdit->viewport()->mapToGlobal(at));
    });
    connect(vstSysEdit->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { UpdateSysEditActions(); });
    connect(vstSysEdit, &QAbstractItemView::doubleClicked, this, [this] {
        // The states are refreshed before the test, so a double click follows a link only if its
        // target can be reached now. On other rows it does nothing here.
        UpdateSysEditActions();
        if (acGotoRelationTarget->isEnabled()) acGotoRelationTarget->trigger();
    });
    UpdateSysEditActions();
}

// Picks the menu by the focused row, where a group header counts with its category, and sets the
// visibility of the shared actions for that menu. Without a focused row there is no menu.
QMenu* TfrmObjects4::SysEditContextMenu() {
    const TSysEditRow* row = SysEditRow(vstSysEdit->FocusedNode());
    if (!row) return nullptr;
    UpdateSysEditActions();
    if (row->Property || (row->IsGroup && row->Category == secProperties)) {
        // acAddProperty is in both menus and may have been hidden for the relations header, so it
        // has to be shown again here.
        acAddProperty->setVisible(true);
        // A header or a row without a property gets -1, which matches none of the kinds tested
        // below.
        const int kind = row->Property && !row->IsGroup ? row->Property->Kind : -1;
        acSelectFile->setVisible(kind == 11 || kind == 12);
        acSelectFolder->setVisible(kind == 12);
        return pumSysEditProperties;
    }
    if (row->Relation || (row->IsGroup && row->Category == secRelations)) {
        // On a single link a property can be added to that link. On the header there is no link to
        // add it to.
        acAddProperty->setVisible(!row->IsGroup);
        return pumSysEditRelations;
    }
    return pumSysEditCommon;
}

// System values are never deletable. For FlagArray 0 and 2 the answer depends on the other rows
// under the same parent; with other flags the value may go even if it is the last one.
bool TfrmObjects4::SysEditValueDeletable(PVirtualNode node) const {
    const TSysEditRow* row = SysEditRow(node);
    if (!row || !row->Property || row->Property->SystemFlag != 0) return false;
    const TObjPropData& p = *row->Property;
    if (p.FlagArray != 0 && p.FlagArray != 2) return true;
    // A property of one value (or of a kept first one) always keeps one.
    for (const auto& sibling : node->Parent->Children) {
        const TSysEditRow* other = SysEditRow(sibling.get());
        // A deleted value is only hidden, so hidden siblings must not count. With two values of
        // one property, deleting the first makes the second undeletable.
        if (sibling.get() != node && sibling->Visible && other && other->Property &&
            other->Property->PropertyKey.ID == p.PropertyKey.ID && other->Property->SystemFlag == 0)
            return true;
    }
    return false;
}

// Sets the enabled state of each action from the focused row. The Execute methods for clearing,
// deleting, unlinking and following call this and then use Property or Relation without a null
// test, so a condition loosened here must be guarded there.
void TfrmObjects4::UpdateSysEditActions() {
    // Nothing can be updated before CreateSysEditActions has made the actions.
    if (!acAddProperty) return;
    const bool connected = Connection != nullptr;
    const bool editable = connected && !SysEditReadOnly() && !SysEditPosting;
    PVirtualNode node = vstSysEdit->FocusedNode();
    const TSysEditRow* row = SysEditRow(node);
    // A group header yields neither value nor link, which turns off the actions that need one.
    const TObjPropData* value = row && !row->IsGroup ? row->Property.get() : nullptr;
    const TObjRelData* link = row && !row->IsGroup ? row->Relation.get() : nullptr;
    acAddProperty->setEnabled(editable && !DetailKey.IsEmpty());
    acAddRelation->setEnabled(editable && !DetailKey.IsEmpty());
    // There is nothing to clear when both Data and DataTo are empty, so an empty value is not
    // marked as changed for nothing.
    acClearProperty->setEnabled(editable && value && (!value->Data.empty() || !value->DataTo.empty()));
    acDeleteProperty->setEnabled(editable && value && SysEditValueDeletable(node));
    acUnlinkRelation->setEnabled(editable && link && !link->ToKey.IsEmpty());
    // Deleting needs a stored key, while unlinking above only needs a target.
    acDeleteRelation->setEnabled(editable && link && !link->Key.IsEmpty() && link->SystemFlag == 0);
    acGotoRelationTarget->setEnabled(connected && link && !link->TargetNA && !link->ToKey.IsEmpty());
    acSysEditToReport->setEnabled(vstSysEdit->TotalCount() > 0);
    acSelectFile->setEnabled(editable && value);
    acSelectFolder->setEnabled(editable && value);
}

// ------------------------------------------------------------------ adding

void TfrmObjects4::acAddPropertyExecute() {
    vstSysEdit->CancelEditNode();
    const QPoint at = QCursor::pos();
    PVirtualNode node = vstSysEdit->FocusedNode();
    const TSysEditRow* row = SysEditRow(node);
    TPropertyData chosen;
    PVirtualNode linkNode = nullptr;
    if (row && ((row->Property && node->Parent && SysEditRow(node->Parent) && SysEditRow(node->Parent)->IsGroup) ||
                (row->IsGroup && row->Category == secProperties))) {
        const TRPL_KEY* initial = row->Property ? &row->Property->PropertyKey : nullptr;
        SelectPropertyOfClass(Connection, at, initial, &DetailClassKey, DetailClassName, chosen);
    } else if (row && (row->Relation || (row->Property && SysEditRow(node->Parent)->Relation))) {
        // A value under a link stands for its link, so the new property goes to the parent node's
        // relation.
        linkNode = row->Relation ? node : node->Parent;
        const TObjRelData& link = *SysEditRow(linkNode)->Relation;
        const TRPL_KEY* initial = row->Property ? &row->Property->PropertyKey : nullptr;
        SelectPropertyForObject(Connection, at, &link.RelationKey, link.RelationName, initial, chosen);
    } else if (!row || (row->IsGroup && row->Category == secRelations)) {
        SelectPropertyOfClass(Connection, at, nullptr, nullptr, {}, chosen);
    } else {
        return;
    }
    // An empty key means that nothing was chosen. linkNode is still null when the property is for
    // the object itself.
    if (!chosen.Key.IsEmpty()) RequestPropertyDef(linkNode, chosen.Key);
}

// Asks for the definition in the context of a link or of the object. The two differ for the answer
// too: only the link form carries objrelkey, by which ReadPropertyDefAnswer finds the link's row
// again.
void TfrmObjects4::RequestPropertyDef(PVirtualNode linkNode, const TRPL_KEY& propertyKey) {
    std::string sol;
    AddSolIdParam(0, sol);
    const TSysEditRow* link = SysEditRow(linkNode);
    if (link && link->Relation)
        SendCommand("getPropertyDefForRelation", "\"relkey=" + KeyToStr(link->Relation->RelationKey) +
                                                     "\",\"propkey=" + KeyToStr(propertyKey) + "\",\"objrelkey=" +
                                                     KeyToStr(link->Relation->Key) + "\"" + sol);
    else
        SendCommand("getPropertyDefForObject",
                    "\"key=" + KeyToStr(DetailKey) + "\",\"propkey=" + KeyToStr(propertyKey) + "\"" + sol);
}

// Common start of both answers. An answer is dropped without a message when no object is shown or
// the shown one is no longer in the tree. Text that does not parse is reported with the packet's
// name.
bool TfrmObjects4::ReadDefinitionAnswer(const std::string& stream, const char* what, XmlDocument& doc) {
    if (DetailKey.IsEmpty() || !FindNode(DetailKey)) return false;
    doc = LoadXMLDocumentFromStream(stream);
    if (HasDocumentElement(doc)) return true;
    // The stream is read a second time only to get the reason and the position for the message.
    const TXMLParseErrorRec error = ReadXMLParseError(stream);
    ShowMessage(mtError, std::string("Interní chyba - vadný formát datového paketu ") + what + ".",
                error.Reason + "\r\nFilePos: " + std::to_string(error.FilePos));
    return false;
}

// Common end of both answers. The group is sorted and expanded in any case, but an answer without
// rows leaves first null, and then the grid is not marked as modified and the focus stays.
void TfrmObjects4::FinishAddedRows(PVirtualNode target, PVirtualNode first) {
    SortSysEditGroup(target);
    vstSysEdit->SetExpanded(target, true);
    if (!first) return;
    SetSysEditModified(true);
    vstSysEdit->clearSelection();
    vstSysEdit->SetFocusedNode(first);
    vstSysEdit->SetSelected(first, true);
    UpdateSysEditActions();
}

void TfrmObjects4::ReadPropertyDefAnswer(const std::string& params, const std::string& stream) {
    XmlDocument doc;
    // This must be read before the new rows are added, since FinishAddedRows marks the grid as
    // modified. It tells whether the user had changes of their own waiting.
    const bool hadChanges = acPost->isEnabled();
    if (!ReadDefinitionAnswer(stream, "AddProperty", doc)) return;
    const TRPL_KEY linkKey = KeyFromNamedParam("objrelkey", params);
    PVirtualNode target = nullptr;
    // Without objrelkey the value belongs to the object and goes under the properties group.
    // Otherwise the links are searched for the one with that key.
    if (linkKey.IsEmpty()) {
        target = FindSysEditGroup(secProperties);
    } else if (PVirtualNode relations = FindSysEditGroup(secRelations)) {
        for (PVirtualNode n = vstSysEdit->GetFirstChild(relations); n && !target; n = vstSysEdit->GetNextSibling(n))
            if (const TSysEditRow* r = SysEditRow(n); r && r->Relation && SameKey(r->Relation->Key, linkKey)) target = n;
    }
    // The link or group may have gone between request and answer, and the definition is then
    // dropped.
    if (!target) return;
    PVirtualNode first = nullptr;
    int lastKind = -1;
    vstSysEdit->BeginUpdate();
    for (const XmlNode& element : doc.root().children()) {
        TSysEditRow row;
        row.Category = secProperties;
        row.State = rsInserted;
        row.Property = std::make_unique<TObjPropData>();
        ReadObjPropData(GetDbVersion(), &OpenDatabase->PropertyValues, row.Property.get(), element,
                        &OpenDatabase->RegLists);
        // The key is emptied so that the row does not pass for a stored value. The owner is the
        // link or the object, matching the node the row is put under.
        row.Property->Key = {};
        row.Property->OwnerKey = linkKey.IsEmpty() ? DetailKey : linkKey;
        lastKind = row.Property->Kind;
        PVirtualNode added = AddSysEditRow(target, std::move(row));
        if (!first) first = added;
    }
    vstSysEdit->EndUpdate();
    FinishAddedRows(target, first);
    // lastKind is the kind of the last row read, so that row decides for an answer with several.
    if (!first || !IsStoredDocumentKind(lastKind)) return;
    // A stored document is written by its own window: the new value must exist first.
    if (hadChanges && MessageBox(mtQuestion, LangConst("MT_ADDBINPROPPOST"),
                                 {}) != IDYES)
        return;
    // Posting sends the whole grid. That is why the question above is asked only when there were
    // earlier changes, while a grid that holds just the new value is posted at once.
    acPostExecute();
}

// Offers the relations of the object's class, starting from the relation of the focused link if
// there is one. The picker gets a square at the pointer: for 300, 200 it reaches to 555, 455.
void TfrmObjects4::acAddRelationExecute() {
    vstSysEdit->CancelEditNode();
    const TSysEditRow* row = SysEditRow(vstSysEdit->FocusedNode());
    const TRPL_KEY* initial = row && !row->IsGroup && row->Relation ? &row->Relation->RelationKey : nullptr;
    const QPoint at = QCursor::pos();
    TRelationData chosen;
    SelectObjectRelation(Connection, DetailClassKey, {}, {at.x(), at.y(), at.x() + 255, at.y() + 255}, initial, false,
                         chosen);
    if (!chosen.Key.IsEmpty()) RequestRelationDef(chosen.Key);
}

// The key is taken by value because from version 4 on its DbID is replaced by the solution's id,
// which must not reach the caller's key.
void TfrmObjects4::RequestRelationDef(TRPL_KEY relationKey) {
    if (GetDbVersion() >= 4) relationKey.DbID = GetSolId();
    SendCommand("getRelationDefForObject",
                "\"relkey=" + KeyToStr(relationKey) + "\",\"objkey=" + KeyToStr(DetailKey) + "\"");
}

void TfrmObjects4::ReadRelationDefAnswer(const std::string& params, const std::string& stream) {
    XmlDocument doc;
    if (!ReadDefinitionAnswer(stream, "AddRelation", doc)) return;
    PVirtualNode group = FindSysEditGroup(secRelations);
    // An answer whose parameters name no relation is ignored, as is one that comes when the grid
    // has no relations group.
    if (!group || KeyFromNamedParam("relkey", params).IsEmpty()) return;
    PVirtualNode first = nullptr;
    vstSysEdit->BeginUpdate();
    for (const XmlNode& element : doc.root().children()) {
        TSysEditRow row;
        row.Category = secRelations;
        row.State = rsInserted;
        row.Relation = std::make_unique<TObjRelData>();
        ReadObjRelData(GetDbVersion(), GetSolId(), element, row.Relation.get());
        // A new link has no stored key yet, whatever the definition row carries:
        // deleting it must never name another link.
        row.Relation->Key = {};
        // The new link starts at the shown object, so acGotoRelationTargetExecute takes its ToKey
        // as the far end.
        row.Relation->FromKey = DetailKey;
        PVirtualNode added = AddSysEditRow(group, std::move(row));
        if (!first) first = added;
    }
    vstSysEdit->EndUpdate();
    FinishAddedRows(group, first);
}

// ------------------------------------------------------------------ changing rows

void TfrmObjects4::MarkSysEditRowChanged(PVirtualNode node) {
    TSysEditRow* row = SysEditRow(node);
    // An inserted row stays inserted, however often it is edited, because it does not exist on the
    // server yet and cannot be modified there.
    if (row->State != rsInserted) row->State = rsModified;
    // The node keeps its own copy of the four column texts, which would go on showing the old
    // value without this.
    for (int c = 0; c < 4; ++c) node->Texts[static_cast<size_t>(c)] = SysEditText(node, c);
    vstSysEdit->viewport()->update();
    SetSysEditModified(true);
    UpdateSysEditActions();
}

// Deletes a row by hiding it. The row object and its data stay in the tree, and other code tells
// the deletion by Visible being false.
void TfrmObjects4::HideSysEditRow(PVirtualNode node) {
    // The neighbour has to be found before the row is hidden, while its place among the visible
    // rows is still known.
    PVirtualNode previous = vstSysEdit->GetPreviousVisible(node);
    vstSysEdit->SetVisible(node, false);
    if (previous) {
        vstSysEdit->clearSelection();
        vstSysEdit->SetFocusedNode(previous);
        vstSysEdit->SetSelected(previous, true);
    }
    SetSysEditModified(true);
    UpdateSysEditActions();
}

void TfrmObjects4::acClearPropertyExecute() {
    // The enabled state is renewed first, because it may be older than the last change of the row
    // or the connection. After the test the focused row surely has a value.
    UpdateSysEditActions();
    if (!acClearProperty->isEnabled()) return;
    // An open cell editor is closed before the value under it changes.
    vstSysEdit->CancelEditNode();
    PVirtualNode node = vstSysEdit->FocusedNode();
    TObjPropData& p = *SysEditRow(node)->Property;
    p.Data.clear();
    p.DataTo.clear();
    MarkSysEditRowChanged(node);
}

void TfrmObjects4::acDeletePropertyExecute() {
    UpdateSysEditActions();
    if (!acDeleteProperty->isEnabled()) return;
    vstSysEdit->CancelEditNode();
    // SysEditValueDeletable has just been asked through the enabled state, so the rule about the
    // last value of a property holds here.
    HideSysEditRow(vstSysEdit->FocusedNode());
}

void TfrmObjects4::acUnlinkRelationExecute() {
    UpdateSysEditActions();
    if (!acUnlinkRelation->isEnabled()) return;
    vstSysEdit->CancelEditNode();
    PVirtualNode node = vstSysEdit->FocusedNode();
    TObjRelData& link = *SysEditRow(node)->Relation;
    // Only the target is emptied. The link keeps its own key and its relation, so the row stays in
    // the grid as a link to nothing, unlike in acDeleteRelationExecute.
    link.ToKey = {};
    link.TargetName.clear();
    link.TargetIconKey = {};
    // The value -1 means no icon, and the report passes it on as it is.
    link.TargetImageIndex = -1;
    MarkSysEditRowChanged(node);
}

void TfrmObjects4::acDeleteRelationExecute() {
    UpdateSysEditActions();
    if (!acDeleteRelation->isEnabled()) return;
    vstSysEdit->CancelEditNode();
    // A link may be hidden without looking at its siblings, since no rule keeps a last one.
    HideSysEditRow(vstSysEdit->FocusedNode());
}

void TfrmObjects4::acGotoRelationTargetExecute() {
    UpdateSysEditActions();
    if (!acGotoRelationTarget->isEnabled()) return;
    const TObjRelData& link = *SysEditRow(vstSysEdit->FocusedNode())->Relation;
    // A link can be shown from either of its ends, and the jump goes to the other one. For a link
    // from 5 to 9 shown at object 9, FromKey is not the shown object, so the jump goes to 5. From
    // version 4 on only the ID half of the key is compared.
    const bool fromHere = GetDbVersion() >= 4 ? link.FromKey.ID == DetailKey.ID : SameKey(link.FromKey, DetailKey);
    LocateObject(fromHere ? link.ToKey : link.FromKey);
}

// Prints the grid as it stands, under the name of the focused object. Without a focused object the
// title is empty.
void TfrmObjects4::acSysEditToReportExecute() {
    const TObjectData* object = NodeData(vstTree->FocusedNode());
    TListReport report;
    report.Title = object ? RecordText(*object) : std::string();
    report.Subtitle = ConnectionDisplayName(Connection, LangConst("STR_LOCALHOSTALIAS", "localhost"));
    report.TitleImage = "Report32.ico";
    report.SpecialImage = "DBOpened16.ico";
    const std::vector<QIcon> icons = SmallIconList();
    // The report holds only the address of this local list, so the list must live until
    // ShowListReport returns.
    report.Images = &icons;
    report.OnGetImageIndex = [this](TVirtualStringTree*, PVirtualNode node, int column) {
        const TSysEditRow* row = SysEditRow(node);
        // Icons appear only in column 1: a link shows its target's icon, an object row only when
        // its Code is 1, and the rest get -1 for none.
        if (column != 1 || !row || row->IsGroup) return -1;
        return row->Relation ? row->Relation->TargetImageIndex : row->Object && row->Code == 1 ? row->Object->ImageIndex : -1;
    };
    ShowListReport(vstSysEdit, report);
}

}  // namespace kx
