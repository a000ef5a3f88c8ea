// The objects window's server replies: text replies and data blocks sent
// on to their readers, the object answer, and failures.

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/net/prc_response.h"
#include "client/core/records/client_records.h"
#include "client/core/records/record_keys.h"
#include "client/core/records/record_readers.h"
#include "client/core/caches/user_record_lists.h"
#include "client/core/session/open_databases.h"
#include "client/ui/objects/objects_window.h"
#include "common/language/language_manager.h"
#include "common/logging/logger.h"
#include "common/text/text_case.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/xml/xml_utils.h"

namespace kx {

namespace {

// Splits at the first blank: "objectChildren abc" returns objectChildren and leaves abc in rest.
// Without a blank the whole text is the name and rest is emptied.
std::string ObjectReplyName(const std::string& text, std::string& rest) {
    const size_t blank = text.find(' ');
    rest = blank == std::string::npos ? std::string() : text.substr(blank + 1);
    return text.substr(0, blank);
}

XmlNode FirstObjectRow(const XmlDocument& doc) { return doc.root().child("R"); }

bool ObjectsCommandIs(const std::string& text, std::string_view command) {
    // Only the beginning is compared, ignoring case, so the command's parameters may follow.
    return text.size() >= command.size() && SameTextAscii(std::string_view(text).substr(0, command.size()), command);
}

}  // namespace

// The position of a parse error and its reason, as the format errors show them.
void TfrmObjects4::FormatError(const std::string& reply, const std::string& stream, const std::string& detail) {
    std::string text = detail;
    // The stream is examined for a parse error only if the caller brought no explanation of its
    // own.
    if (text.empty()) {
        const TXMLParseErrorRec error = ReadXMLParseError(stream);
        text = error.Reason + "\r\nFilePos: " + std::to_string(error.FilePos);
    }
    ShowMessage(mtError, "Interní chyba - vadný formát datového paketu " + reply + ".", text);
}

// ------------------------------------------------------------------ text replies

void TfrmObjects4::ProcessCommand(TPrcResponse& response) {
    if (!HasSession()) return;
    const std::string& event = response.Event;
    const std::string& text = response.Params;
    const auto is = [&](const char* name) { return SameTextAscii(event, name); };
    if (is("classPath")) {
        // The reply holds just the path and no key, so it is taken for the object in the detail,
        // provided that object is still in the tree.
        if (!DetailKey.IsEmpty() && FindNode(DetailKey)) {
            DetailClassPath = text;
            vstSysEdit->viewport()->update();
        }
    } else if (is("rowsAffected")) {
        // The property editor is told first, because a post from there need not have a LoadingNode
        // and the next line would leave.
        SysEditPostAnswered(true);
        if (!LoadingNode) return;
        PVirtualNode node = LoadingNode;
        // The member is cleared before the focus moves, so the node no longer counts as loading in
        // what follows.
        LoadingNode = nullptr;
        if (detailVisible_) {
            ClearCurrentDetail();
            // The focus is dropped first so that focusing the same node again is a real change.
            vstTree->SetFocusedNode(nullptr);
            FocusTreeNode(node);
            TimerDetail.start();
        }
        ShowNodeState(node);
    } else if (is("newObject")) {
        MakeNewObject(text);
    } else if (is("newObjects")) {
        MakeNewObjects(text);
    } else if (is("objectDeleted")) {
        ObjectDeleted(text);
    } else if (is("objectMoved")) {
        const TRPL_KEY key = KeyFromParams(text);
        // The parent travels as a named parameter beside the object's own key.
        ReloadAfterMove(key, KeyFromNamedParam("parentKey", text));
        Announce(7, {key}, false);
    } else if (is("objectIndexChanged")) {
        const TRPL_KEY key = KeyFromParams(text);
        // A change of order names no parent; the empty key makes ReloadAfterMove use the present
        // one.
        ReloadAfterMove(key, {});
        Announce(7, {key}, false);
    } else if (is("objectsRelationLinked")) {
        if (!detailVisible_) return;
        const TRPL_KEY from = KeyFromNamedParam("ObjectKeyFrom", text), to = KeyFromNamedParam("ObjectKeyTo", text);
        // The relation concerns the detail if its object stands at either end.
        if (!SameKey(from, DetailKey) && !SameKey(to, DetailKey)) return;
        if (PVirtualNode group = FindSysEditGroup(secRelations)) {
            DeleteSysEditChildren(group);
            // The old rows are deleted and the group marked as due, so the timer loads the
            // relations anew.
            SysEditRow(group)->LoadMark = slmDue;
            TimerSysEditGroups.start();
        }
        // Previews are renewed only if they had been loaded.
        if (PreviewLoaded) {
            PreviewLoaded = false;
            TimerPreviews.start();
        }
    } else if (is("objectHistoryDeleted")) {
        TimerObjHistRefresh.start();
    } else if (is("commandFail") || is("commandWarning") || is("Error")) {
        CommandFailed(response, true);
    } else if (is("cli_canceled")) {
        LevelCanceled(text);
        // A cancelled level request is settled by LevelCanceled alone. Passing it on as well would
        // also abort a running locate and reset waits that belong to other commands. Other
        // cancelled commands get the same cleanup as a failure, but without a message.
        if (!ObjectsCommandIs(text, "getObjectChildren")) CommandFailed(response, false);
    }
}

void TfrmObjects4::CommandFailed(const TPrcResponse& response, bool withMessage) {
    // The waiting flags are reset before any early return, or a later answer would be taken for
    // the one that failed.
    LookupRunning = false;
    AwaitPropertyQuery = false;
    SysEditPostAnswered(false);
    // A failure during locating ends the locate and nothing else: no message appears, and
    // LoadingNode stays as it is.
    if (Locating) {
        CancelLocate();
        return;
    }
    if (LoadingNode) {
        PVirtualNode node = LoadingNode;
        // LoadingNode is cleared before ShowNodeState, so the node's state is shown as no longer
        // loading.
        LoadingNode = nullptr;
        ShowNodeState(node);
    } else if (UpRoot) {
        UpRoot = false;
        UpRootKey = {};
    }
    TimerSysEditGroups.stop();
    const std::string last = LastCommand();
    // The history list is read again even after a failed deletion, so it shows what the server
    // still holds.
    if (SameTextAscii(last, "deleteObjectHistory")) TimerObjHistRefresh.start();
    if (!withMessage) return;
    const std::string& text = response.Params;
    // The server's text is searched for the name of the violated rule. The two known rules get a
    // wording of their own; anything else is shown with the last command and the raw text.
    if (text.find("EXCEPT_CHILD_TYPE") != std::string::npos)
        ShowMessage(mtWarning, "Požadované umístění objektu není povoleno \\n(pravidlo dle typu objektu).");
    else if (text.find("EXCEPT_FLAG_TREE_2") == std::string::npos)
        ShowMessage(mtWarning, "Chyba při zpracování příkazu '" + last + "' .", text);
    else
        ShowMessage(mtError, LangConst("STR_EXCEPT_FLAG_TREE_2",
                                       "Vybrané umístění nesmí obsahovat podřízené objekty\n(pravidlo omezení stromu)."));
}

// A level request that the client dropped: its node leaves both lists, so
// it can be expanded again and the refresh comes back.
void TfrmObjects4::LevelCanceled(const std::string& text) {
    LogMsg("cli_canceled: " + text);
    if (!ObjectsCommandIs(text, "getObjectChildren")) return;
    const size_t blank = text.find(' ');
    const TRPL_KEY key = KeyFromParams(blank == std::string::npos ? std::string() : text.substr(blank + 1));
    TTreeUpdate<TObjectData> update(*Nodes);
    // The node is looked up before the keys are removed, since afterwards neither list could give
    // it.
    PVirtualNode node = static_cast<PVirtualNode>(PendingLevels.FindNodeByKey(key));
    if (!node) node = static_cast<PVirtualNode>(AwaitedLevels.FindNodeByKey(key));
    PendingLevels.RemoveKey(key);
    AwaitedLevels.RemoveKey(key);
    if (!node) return;
    if (node == LoadingNode) LoadingNode = nullptr;
    // The counter is raised just around the collapse and lowered again at once, so nested loading
    // keeps its own count.
    ++levelLoading_;
    // A node that already has children stays expanded.
    if (node->ChildCount() == 0) vstTree->SetExpanded(node, false);
    --levelLoading_;
    ShowNodeState(node);
}

void TfrmObjects4::Announce(int kind, const TRPL_KEYS& keys, bool whole) {
    TRefreshEvent event;
    event.Sender = this;
    event.SenderType = rstWindow;
    // With whole set the keys are ignored and the event covers the entire kind; otherwise it names
    // the given objects.
    event.Key = whole ? TDataKey::Whole(Connection, kind) : TDataKey::ForKeys(Connection, keys, kind);
    BroadcastRefresh(event);
}

// ------------------------------------------------------------------ data blocks

void TfrmObjects4::ProcessStream(TPrcResponse& response) {
    if (!HasSession()) return;
    std::string rest;
    const std::string name = ObjectReplyName(response.StreamName, rest);
    const std::string& stream = response.Stream;
    const auto is = [&](const char* reply) { return SameTextAscii(name, reply); };
    if (is("object")) {
        // The flag is copied and reset before loading, so it applies to this one answer even if
        // loading ends early.
        const bool times = AwaitTimes;
        AwaitTimes = false;
        LoadObjectFromStream(stream, times);
    } else if (is("objectChildren")) {
        const TRPL_KEY parent = KeyFromParams(rest);
        // Refreshing is tested before ExpandingAll, so a refresh wins if both are set.
        if (Refreshing)
            LoadChildrenRefresh(parent, stream);
        else if (ExpandingAll)
            LoadChildrenExpandAll(parent, stream);
        else
            LoadChildren(parent, stream);
    } else if (is("deletedObjects")) {
        LoadDeletedObjects(stream);
    } else if (is("movedObjects") || is("objectsIndexChanged")) {
        LoadMovedObjects(stream);
    } else if (is("objectSysEdit")) {
        ReadSysEditAnswer(rest, stream);
    } else if (is("propertyDefForObject") || is("propertyDefForRelation")) {
        ReadPropertyDefAnswer(rest, stream);
    } else if (is("relationDefForObject")) {
        ReadRelationDefAnswer(rest, stream);
    } else if (SameTextAscii(name, "HistoryForObject")) {
        ReadObjectHistory(stream);
    } else if (response.StreamName.empty()) {
        // The answers of sqlSelect: the locate path, else the property-value query.
        if (Locating) {
            LoadObjectPath(stream);
        } else if (AwaitPropertyQuery) {
            // The answer is only stored here; it is not parsed within this call.
            PropertyQueryAnswer = stream;
            StartTimerWait(3);
        }
    }
}

void TfrmObjects4::LoadObjectFromStream(const std::string& stream, bool times) {
    const char* reply = times ? "Note" : "object";
    // The destructor runs on every way out, so no return can leave LoadingNode set. It is declared
    // before the tree update and therefore destroyed after it, which means ShowNodeState runs once
    // the update has ended.
    struct TEnd {
        TfrmObjects4& w;
        ~TEnd() {
            w.LoadingNode = nullptr;
            w.ShowNodeState(nullptr);
        }
    } end{*this};
    TTreeUpdate<TObjectData> update(*Nodes);
    const XmlDocument doc = LoadXMLDocumentFromStream(stream);
    if (!HasDocumentElement(doc)) {
        FormatError(reply, stream);
        return;
    }
    const int gen = GetDbVersion();
    const XmlNode row = FirstObjectRow(doc);
    // The detail is cleared before its node goes, and the window closes only if the tree is empty
    // afterwards. CloseLater is used because the reply is still being processed.
    const auto recordNotFound = [&](PVirtualNode node) {
        ClearCurrentDetail();
        DeleteTreeNode(node);
        ShowMessage(mtWarning, LangConst("MT_RECORDNOTFOUND"));
        if (!vstTree->GetFirst()) CloseLater();
    };
    if (!row) {
        // An answer without a row carries no key, so only LoadingNode can tell which object is
        // gone.
        if (LoadingNode) recordNotFound(LoadingNode);
        return;
    }
    // If no node was waiting, the row's own key finds it; an object that is not in the tree is
    // ignored.
    if (!LoadingNode) {
        TRPL_KEY key;
        ReadRplKey(row, key, KeyNames(ktOBJECTS, gen));
        LoadingNode = FindNode(key);
        if (!LoadingNode) return;
    }
    PVirtualNode node = LoadingNode;
    TObjectData& data = Nodes->Data(node);
    ReadObjectData(gen, row, &data, !times);
    if (times) LoadingNode = nullptr;
    // An object in this state leaves the tree. If it is the only top-level node, the user also
    // gets the message and the emptied window closes; otherwise it disappears without one. The
    // reference data must not be used after the deletion.
    if (data.StateFlag == 1) {
        if (vstTree->RootNode()->ChildCount() == 1 && IsTopLevel(node))
            recordNotFound(node);
        else
            DeleteTreeNode(node);
        return;
    }
    data.ImageIndex = OpenDatabase->IconImageIndex(data.IconKey);
    // The answer for times only needs a repaint: order, history, focus and detail are left alone.
    if (times) {
        vstTree->viewport()->update();
        vstSysEdit->viewport()->update();
        return;
    }
    // The fresh data may have changed what the level is sorted by. Null stands for the top level.
    SortLevel(IsTopLevel(node) ? nullptr : node->Parent);
    // Only the current history entry is brought up to date, and only if it is this object; older
    // entries keep the label they were added with.
    if (NavIndex >= 0 && NavIndex < static_cast<int>(NavHistory.size()) &&
        NavHistory[static_cast<size_t>(NavIndex)].Key == data.Key) {
        NavHistory[static_cast<size_t>(NavIndex)].Label = RecordText(data);
        NavHistory[static_cast<size_t>(NavIndex)].ImageIndex = data.ImageIndex;
    }
    // This completes a focus that was requested by key before the node's data had arrived.
    if (!FocusKey.IsEmpty() && SameKey(FocusKey, data.Key)) FocusTreeNode(node);
    // The detail is started last, after the focus has settled on its node.
    TimerDetail.start();
}

}  // namespace kx
