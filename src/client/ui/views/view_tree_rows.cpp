// The tree view's rows: adding objects through the main window, applying
// an object form's save, removing and updating rows the server names,
// opening, deleting and securing rows.
#include <QApplication>

#include "client/core/caches/user_record_lists.h"
#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/net/oms_request.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/records/client_records.h"
#include "client/core/records/record_keys.h"
#include "client/core/records/record_readers.h"
#include "client/core/session/open_databases.h"
#include "client/ui/admin/schema/class_editor.h"
#include "client/ui/views/view_tree_window.h"
#include "common/language/language_manager.h"
#include "common/records/dataset_writer.h"
#include "common/text/text_case.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/virtual_tree/vt_utils.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace {

std::string NotSupportedText() {
    return LangConst("MT_VIEW_NOTSUPPORTED", "Tato funkce zatím není pro tento druh záznamů podporována.");
}

// A fresh record of the kind whose key is key.
void SetRowKey(TCommonData& row, const TRPL_KEY& key) {
    // The key goes into whichever alternative row.Data holds at this moment, so the data for the
    // row's kind has to be in place before the call. With another alternative the row silently
    // stays without a key.
    if (auto* object = std::get_if<TObjectData>(&row.Data))
        object->Key = key;
    else if (auto* cls = std::get_if<TClassData>(&row.Data))
        cls->Key = key;
    else if (auto* any = std::get_if<TAnyData>(&row.Data))
        any->Key = key;
}

}  // namespace

// --- adding ---

void TfrmView_Tree::AddObject(int paramIndex) {
    // The index was captured by a menu action when the add menus were built, so it is checked
    // against the Params of today.
    if (paramIndex < 0 || paramIndex >= static_cast<int>(Params.size())) return;
    const TQueryParam& param = Params[static_cast<size_t>(paramIndex)];
    const TViewAddItem item = ReadViewAddItem(param.Formatted);
    // What should follow the save is parked here, because the form reports back later through
    // ApplyObjectChange, which reads and clears it.
    AfterAddAction = item.ActionAfter;
    if (AsciiLowerCase(param.Special) != "add_object" || !OnExecuteCommand) return;
    NewRowKind = uvkObject;
    OnExecuteCommand(this, "system.newObject", ViewNewObjectParams(item, Row(vstList->FocusedNode())));
}

// Decides from the parked action what a saved object does to the tree. An empty key or "refresh"
// reloads everything, "insertnode" and "addnode" create a row for the key, and "none" leaves the
// tree alone. Another action, including the empty one when no add came before, refreshes the
// detail of the current row.
void TfrmView_Tree::ApplyObjectChange(const TRPL_KEY& key) {
    const std::string action = AfterAddAction;
    AfterAddAction.clear();
    if (key.IsEmpty() || action == "refresh") {
        // Refresh is disabled without a connection or while a load is pending, so this test keeps
        // a second load from starting on top of the first.
        if (acRefresh->isEnabled()) Reload();
        return;
    }
    if (action == "insertnode" || action == "addnode") {
        PVirtualNode focused = vstList->FocusedNode();
        // "addnode" puts the new row under the focused one, "insertnode" beside it. With nothing
        // focused both give a null parent, which means the top level.
        PVirtualNode parent = action == "addnode" ? focused : focused ? focused->Parent : nullptr;
        // The root node is turned into null here so that top-level rows are added in one way only;
        // the sort below turns null back into the root.
        if (parent == vstList->RootNode()) parent = nullptr;
        PVirtualNode node = static_cast<PVirtualNode>(Nodes.AddChild(parent));
        if (action == "insertnode" && focused) {
            // The new last child goes before the focused row among its siblings.
            const PVirtualNode before = focused;
            vstList->SortChildren(parent ? parent : vstList->RootNode(), [&](PVirtualNode a, PVirtualNode b) {
                const auto rank = [&](PVirtualNode n) {
                    // Doubling the indexes leaves odd numbers free for the new row. If the focused
                    // row has index 2, the new one ranks 3, between index 1 (rank 2) and index 2
                    // (rank 4).
                    return n == node ? static_cast<int64_t>(before->Index) * 2 - 1 : static_cast<int64_t>(n->Index) * 2;
                };
                return rank(a) < rank(b);
            });
        }
        TCommonData& row = Nodes.Data(node);
        // The order counts: InitUniViewRow receives nothing but the row, so Kind is set first, and
        // the key is written last, into the data prepared for that kind.
        row.Kind = NewRowKind;
        InitUniViewRow(row);
        SetRowKey(row, key);
        Nodes.ShowText(node);
        FocusRow(node);
        // The row has just its kind and key so far. An update stream with the same kind and key
        // fills in the rest through UpdateListedRows.
        RequestDetail(node);
        UpdateCount();
        return;
    }
    if (action == "none") return;
    PVirtualNode node = vstList->FocusedNode();
    if (!node && !vstList->SelectedNodes().empty()) node = vstList->SelectedNodes().front();
    TCommonData* row = Row(node);
    if (!row) return;
    // If the saved object is the current row, its detail is asked for at once; otherwise the
    // delayed detail timer takes over.
    if (row->Kind == uvkObject && SameKey(UniViewRowKey(*row), key))
        RequestDetail(node);
    else
        TimerDetail.start();
}

void TfrmView_Tree::RequestDetail(PVirtualNode node) {
    TCommonData* row = Row(node);
    if (!row) return;
    std::string command, params;
    // A false result means the row's kind has no detail command, and the user is told so instead
    // of anything being sent.
    if (!UniViewRowDetailCommand(*row, command, params)) {
        Inform(NotSupportedText(), LangConst("MT_INFORMATION", "Informace"));
        return;
    }
    SetStatus(0, LangConst("PG_LOADINGDATA", "Načítání dat..."));
    SendCommand(command, params);
}

// --- removing and updating ---

PVirtualNode TfrmView_Tree::RemoveOne(PVirtualNode node, PVirtualNode& fallback) {
    // The neighbours are looked up while the node is still in the tree, since nothing can be
    // reached from it after DeleteNode. The result is null when no row follows.
    PVirtualNode next = VTGetNextNoChild(vstList, node);
    if (next && !vstList->IsVisible(next)) next = vstList->GetNextVisible(next);
    PVirtualNode previous = vstList->GetPreviousVisible(node);
    if (!fallback) fallback = previous;
    TCommonData* row = Row(node);
    // An object's stored user template goes with its row. It is filed under server and alias
    // joined by an underscore, so without a connection there is no name to look under.
    if (row && row->Kind == uvkObject && Connection)
        RemoveUserObjectTemplate(UserObjectTemplates(),
                                 Connection->Server.str() + "_" + Connection->Alias.str(),
                                 UniViewRowKey(*row));
    Nodes.DeleteNode(node);
    return next;
}

void TfrmView_Tree::RemoveRow(uint8_t kind, const TRPL_KEY& key) {
    PVirtualNode node = FindRow(kind, key);
    // The server may name a record that this tree does not show; then nothing changes, the status
    // text included.
    if (!node) return;
    PVirtualNode fallback = nullptr;
    PVirtualNode next = RemoveOne(node, fallback);
    PVirtualNode successor = next ? next : fallback;
    // Focus moves only if the removal left the tree without a focused or selected row, so a choice
    // the user has made elsewhere is kept.
    if (successor && (!vstList->FocusedNode() || vstList->SelectedNodes().empty())) FocusRow(successor);
    SetStatus(0, {});
    UpdateCount();
    UpdateActions();
}

void TfrmView_Tree::RemoveListedRows(int kind, const std::string& stream) {
    SetStatus(0, LangConst("PG_DELETINGRECORD", "Mazání záznamů..."));
    try {
        const XmlDocument doc = XmlDocument::LoadMemory(stream, "deleted");
        // The key columns are named differently by table and database version, so the names are
        // settled once for the whole list.
        const TRPL_KEY_NAMES names = KeyNames(NodeKindToKeyTable(kind), GetDbVersion());
        PVirtualNode fallback = nullptr, next = nullptr;
        for (const XmlNode& r : doc.root().children("R")) {
            TRPL_KEY key;
            // An entry with an unreadable key or a zero ID is skipped, and the rest of the list is
            // still worked through.
            if (!ReadRplKey(r, key, names) || key.ID == 0) continue;
            if (PVirtualNode node = FindRow(kind, key)) next = RemoveOne(node, fallback);
        }
        PVirtualNode successor = next ? next : fallback;
        if (successor && (!vstList->FocusedNode() || vstList->SelectedNodes().empty())) FocusRow(successor);
    } catch (const EKxError&) {
        // A list the window cannot read changes nothing.
    }
    SetStatus(0, {});
    UpdateCount();
    UpdateActions();
}

void TfrmView_Tree::UpdateListedRows(int kind, const std::string& stream) {
    SetStatus(0, LangConst("PG_LOADINGDATA", "Načítání dat..."));
    try {
        const XmlDocument doc = XmlDocument::LoadMemory(stream, "updated");
        // Only the first R element is read, so one call updates one record.
        const XmlNode first = doc.root().child("R");
        TRPL_KEY key;
        if (first && ReadRplKey(first, key, KeyNames(NodeKindToKeyTable(kind), GetDbVersion())) && key.ID != 0 &&
            OpenDatabase) {
            const TUniViewContext context = UniViewContextOf(*OpenDatabase);
            // The same record can stand in several places of the tree, so the walk goes on after
            // the first match and refills each row with that kind and key.
            for (PVirtualNode n = vstList->GetFirst(); n; n = vstList->GetNext(n))
                if (TCommonData* row = Row(n); row && row->Kind == kind && SameKey(UniViewRowKey(*row), key)) {
                    UniViewRowFromXml(first, *row, context);
                    Nodes.ShowText(n);
                }
            TCommonData* focused = Row(vstList->FocusedNode());
            // The preview shows the focused row, so it is asked for again when that row's record
            // has changed.
            if (focused && SameKey(UniViewRowKey(*focused), key)) TimerDetail.start();
        }
    } catch (const EKxError&) {
    }
    SetStatus(0, {});
    vstList->viewport()->update();
}

// --- the focused row ---

const TObjectData* TfrmView_Tree::GetFocusedObjectRow() const {
    // The focused row comes first; without one, the first selected row stands in for it.
    PVirtualNode node = vstList->FocusedNode();
    if (!node && !vstList->SelectedNodes().empty()) node = vstList->SelectedNodes().front();
    TCommonData* row = Row(node);
    // The pointer leads into the tree's own data and is good only until the row is removed or the
    // tree reloads.
    return row && row->Kind == uvkObject ? std::get_if<TObjectData>(&row->Data) : nullptr;
}

std::optional<TFocusedObjectRow> TfrmView_Tree::FocusedObjectRow() const {
    const TObjectData* object = GetFocusedObjectRow();
    if (!object) return std::nullopt;
    // The fields are copied out, so the caller can keep the result across a reload.
    TFocusedObjectRow row;
    row.Key = object->Key;
    row.ParentKey = object->ParentKey;
    row.ClassKey = object->ClassKey;
    row.IconKey = object->IconKey;
    row.ClassName = object->ClassName;
    row.Name = object->Name;
    return row;
}

void TfrmView_Tree::EditFocused() {
    if (!acEdit->isEnabled() || !Idle()) return;
    TCommonData* row = Row(vstList->FocusedNode());
    if (!row) return;
    // An object is opened through the open database, a class in the class editor. Rows of other
    // kinds are left alone.
    if (const auto* object = std::get_if<TObjectData>(&row->Data); object && row->Kind == uvkObject && OpenDatabase)
        OpenDatabase->OpenObject({}, {}, object->Key);
    else if (const auto* cls = std::get_if<TClassData>(&row->Data); cls && row->Kind == uvkClass)
        ShowClassEditor(nullptr, cls, 0, Connection, nullptr, {});
}

// Sends the deletion but takes no row out of the tree: that happens when the server's answer
// reaches RemoveRow or RemoveListedRows. A single row goes out as a command with parameters,
// several rows as one command with a dataset of their keys.
void TfrmView_Tree::DeleteSelected() {
    if (!Idle()) return;
    const std::vector<PVirtualNode> selected = vstList->SelectedNodes();
    if (selected.empty()) return;
    if (KartexConf().ConfirmDelete &&
        MsgBox(LangConst("MT_DELETERECORDS", "Smazat vybrané záznamy?"), LangConst("MT_QUESTION", "Dotaz"),
               MB_YESNO | MB_ICONQUESTION) != IDYES)
        return;
    std::string command, params;
    if (selected.size() == 1) {
        TCommonData* row = Row(selected.front());
        if (!row || !UniViewRowDeleteCommand(*row, command, params)) {
            Inform(NotSupportedText(), LangConst("MT_INFORMATION", "Informace"));
            return;
        }
        SetStatus(0, LangConst("PG_DELETINGRECORD", "Mazání záznamů..."));
        SendCommand(command, params);
        return;
    }
    // One command serves one kind, so the first row that can be deleted sets both. With two
    // objects and a class selected, and an object found first, the two objects are sent and the
    // class stays. A kind of -1 means that no row qualified.
    int kind = -1;
    for (PVirtualNode node : selected)
        if (TCommonData* row = Row(node); row && UniViewRowFlags(*row) != 1 && !UniViewRowKey(*row).IsEmpty() &&
                                          UniViewRowsDeleteCommand(*row, command)) {
            kind = row->Kind;
            break;
        }
    if (kind < 0) {
        Inform(NotSupportedText(), LangConst("MT_INFORMATION", "Informace"));
        return;
    }
    // The key columns of the kind's table for the database's generation:
    // the server reads them by name.
    const TRPL_KEY_NAMES names = KeyNames(NodeKindToKeyTable(kind), GetDbVersion());
    std::string out;
    TDataSetWriter writer(out, ClientDataSetOptions());
    writer.BeginDocument();
    for (PVirtualNode node : selected) {
        TCommonData* row = Row(node);
        // The tests match those that chose the kind, so rows with flags 1 or an empty key never
        // get into the dataset.
        if (!row || row->Kind != kind || UniViewRowFlags(*row) == 1 || UniViewRowKey(*row).IsEmpty()) continue;
        writer.BeginRow();
        writer.WriteIntegerField(names.DbName, UniViewRowKey(*row).DbID);
        writer.WriteIntegerField(names.IdName, UniViewRowKey(*row).ID);
        writer.EndRow();
    }
    writer.EndDocument();
    SetStatus(0, LangConst("PG_DELETINGRECORD", "Mazání záznamů..."));
    SendStream(out, command, {});
}

void TfrmView_Tree::SecurityOfFocused() {
    if (!Idle()) return;
    TCommonData* row = Row(vstList->FocusedNode());
    if (!row) return;
    // Each kind has its request word and the name of its key parameter: a class row becomes
    // "securityClass" with "ckey". UpdateActions enables the action for the same five kinds, so a
    // new kind has to be added in both places.
    static const std::tuple<uint8_t, const char*, const char*> kKinds[] = {{uvkObject, "Object", "key"},
                                                                           {uvkClass, "Class", "ckey"},
                                                                           {uvkRelation, "Relation", "rkey"},
                                                                           {uvkProperty, "Property", "pkey"},
                                                                           {uvkTheme, "Theme", "tkey"}};
    for (const auto& [kind, word, keyName] : kKinds) {
        if (row->Kind != kind) continue;
        auto request = std::make_unique<TOMS_Request>(std::string("security") + word);
        request->SetParam(keyName, KeyToStr(UniViewRowKey(*row), ','));
        request->SetParam("title", UniViewRowText(*row));
        ExecuteRequest(request);
        return;
    }
}

}  // namespace kx
