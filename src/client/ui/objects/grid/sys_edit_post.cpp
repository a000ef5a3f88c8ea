// Posting the system edit: the checks over every value and link, one update
// document for the object, and what the answer does. The rows keep their
// changes until the server confirms them, so a refused post loses nothing.
#include "client/core/forms/data_mapping.h"
#include "client/ui/objects/objects_window.h"
#include "client/ui/objects/grid/sys_edit_checks.h"
#include "client/ui/objects/grid/sys_edit_post_document.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

namespace {

// Borrows the property from the row, so the row must outlive the input. An invisible node is how
// the grid keeps a deleted row until it is posted, hence Hidden.
TSysEditPostValue PostValue(const TSysEditRow& row, PVirtualNode node) {
    return {row.Property.get(), row.State, !node->Visible};
}

}  // namespace

// Walks only the top level of the grid and goes down by hand: object values are plain rows there,
// while property values sit under their group and relation values two levels below theirs. Hidden
// rows are collected as well, because they become the deletions. The result points into the rows
// and is valid only while they stay unchanged.
TSysEditPostInput TfrmObjects4::SysEditPostInput() const {
    TSysEditPostInput in;
    in.V4 = GetDbVersion() >= 4;
    in.SolId = GetSolId();
    for (PVirtualNode n = vstSysEdit->GetFirst(); n; n = vstSysEdit->GetNextSibling(n)) {
        const TSysEditRow* row = SysEditRow(n);
        if (!row) continue;
        if (!row->IsGroup && row->Category == secObject) {
            in.Object = row->Object;
            // Object rows with code 0 are left out even when modified.
            if (row->State != rsUnchanged && row->Code != 0) in.ModifiedCodes.push_back(row->Code);
        } else if (row->IsGroup && row->Category == secProperties) {
            for (const auto& child : n->Children)
                if (const TSysEditRow* value = SysEditRow(child.get()); value && value->Property)
                    in.Values.push_back(PostValue(*value, child.get()));
        } else if (row->IsGroup && row->Category == secRelations) {
            for (const auto& child : n->Children) {
                const TSysEditRow* link = SysEditRow(child.get());
                if (!link || !link->Relation) continue;
                TSysEditPostLink post{link->Relation.get(), link->State, !child->Visible, {}};
                for (const auto& grand : child->Children)
                    if (const TSysEditRow* value = SysEditRow(grand.get()); value && value->Property)
                        post.Values.push_back(PostValue(*value, grand.get()));
                in.Links.push_back(std::move(post));
            }
        }
    }
    return in;
}

bool TfrmObjects4::CheckSysEditRows() {
    TCheckMsgs msgs;
    // GetNext walks the children too, so values under relation links are checked like the rest.
    // Hidden rows are skipped: what is about to be deleted need not be valid. All messages are
    // gathered first and shown in one box.
    for (PVirtualNode n = vstSysEdit->GetFirst(); n; n = vstSysEdit->GetNext(n)) {
        const TSysEditRow* row = SysEditRow(n);
        if (!row || row->IsGroup || !n->Visible) continue;
        if (row->Property)
            CheckSysEditPropertyValue(*row->Property, msgs);
        else if (row->Relation)
            CheckSysEditRelation(*row->Relation, msgs);
    }
    if (msgs.Count() == 0) return true;
    MessageBox(mtWarning, LangConst("MT_INVALIDVALUES", "Některé údaje jsou chybně zadány."), msgs.GetText());
    return false;
}

void TfrmObjects4::acPostExecute() {
    // Open cell editors are closed first, so that what was typed last is in the rows before they
    // are checked and collected.
    vstTree->EndEditNode();
    vstSysEdit->EndEditNode();
    if (!CheckSysEditRows()) return;
    const TSysEditPostInput input = SysEditPostInput();
    // Cleared ahead of sending and set again on each path that fails. When there is nothing to
    // send it stays cleared.
    SetSysEditModified(false);
    if (!input.Object || !SysEditHasChanges(input)) return;
    // An object without a key cannot be looked up and ends in the same warning as one missing from
    // the tree.
    PVirtualNode node = input.Object->Key.IsEmpty() ? nullptr : FindNode(input.Object->Key);
    if (!node) {
        // Nothing can be sent for an object the tree no longer shows; the
        // changes stay, and the user is told why they were not saved.
        SetSysEditModified(true);
        MessageBox(mtWarning, LangConst("MT_POSTNOOBJECTROW", "Objekt už není ve stromu zobrazen, změny nelze uložit."),
                   {});
        return;
    }
    std::string document;
    try {
        document = SysEditPostDocument(input, ClientDataSetOptions());
    } catch (const std::exception& e) {
        SetSysEditModified(true);
        MessageBox(mtError, e.what(), {});
        return;
    }
    LoadingNode = node;
    // Set before sending, because SysEditPostAnswered ignores an answer that comes while this is
    // false.
    SysEditPosting = true;
    CloseDocPreview(true);
    CloseHistDocPreview(true);
    vstSysEdit->viewport()->update();
    SendStream(document, "updateObjects", {});
}

void TfrmObjects4::SysEditPostAnswered(bool ok) {
    if (!SysEditPosting) return;
    SysEditPosting = false;
    // Taken and cleared before the result is looked at, so a class change waiting for a refused
    // post cannot start after some later one.
    const bool changeClass = ChangeClassAfterPost;
    ChangeClassAfterPost = false;
    if (!ok) {
        // The rows still hold what was refused: it can be mended and posted again.
        SetSysEditModified(true);
        return;
    }
    if (changeClass) TimerChangeClass.start();
}

// Refreshes the tree and the detail after a form was posted. When the key is not in the tree, the
// first selected node stands in for it, and the cases below then depend on whether that node is
// the one shown in the detail.
void TfrmObjects4::FormWasPosted(const TRPL_KEY& key, bool refreshChildren) {
    PVirtualNode node = FindNode(key);
    if (!node) {
        const std::vector<PVirtualNode> selected = vstTree->SelectedNodes();
        node = selected.empty() ? nullptr : selected.front();
    }
    const TObjectData* data = NodeData(node);
    if (!data) return;
    const bool current = !DetailKey.IsEmpty() && data->Key == DetailKey;
    const auto reload = [&](bool children) {
        ClearCurrentDetail();
        RequestObject(node);
        if (children) QueueLevelLoad(node, false);
    };
    // The posted object itself was found: it is requested anew, with its children only if the key
    // is not empty.
    if (data->Key == key) {
        reload(refreshChildren && !key.IsEmpty());
    } else if (!data->Key.IsEmpty() && !current) {
        reload(false);
    } else if (current) {
        ClearCurrentDetail();
        TimerDetail.start();
        if (refreshChildren) QueueLevelLoad(node, false);
    }
}

}  // namespace kx
