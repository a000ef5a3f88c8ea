// Locating objects in the objects window: the ancestors asked of the
// server, then the levels opened one after another on TimerWait until the
// object's node can be focused; the property-value query; the deferred
// steps of TimerWait.
#include <QAction>

#include "client/core/connections/connection_rec.h"
#include "client/core/records/record_keys.h"
#include "client/core/records/record_readers.h"
#include "client/core/session/open_databases.h"
#include "client/ui/objects/object_queries.h"
#include "client/ui/objects/objects_window.h"
#include "common/logging/logger.h"
#include "common/xml/xml_utils.h"

namespace kx {

// One timer and one tag serve all deferred steps, so a later call replaces the step still waiting.
void TfrmObjects4::StartTimerWait(int tag) {
    TimerWaitTag = tag;
    TimerWait.start();
}

void TfrmObjects4::TimerWaitTick() {
    TimerWait.stop();
    switch (TimerWaitTag) {
    // Polls until acEdit is enabled and then triggers it; without a focused node the wait ends.
    case 0:
        UpdateObjectActions();
        if (acEdit->isEnabled())
            acEdit->trigger();
        else if (vstTree->FocusedNode())
            StartTimerWait(0);
        break;
    case 1: LocateStep(); break;
    case 2: tbLookupClick(); break;
    case 3: ReadPropertyQueryAnswer(); break;
    default: break;
    }
}

// Focuses the object if its node is loaded and returns true. Otherwise it asks the server for the
// ancestors and returns false, which also covers a missing session; LoadObjectPath and LocateStep
// carry the search on.
bool TfrmObjects4::LocateObject(const TRPL_KEY& key) {
    TRPL_KEY wanted = key;
    if (GetDbVersion() >= 4) wanted.DbID = SolId;
    if (PVirtualNode node = FindNode(wanted)) {
        vstTree->clearSelection();
        vstTree->SetFocusedNode(nullptr);
        vstTree->SetFocusedNode(node);
        vstTree->SetSelected(node, true);
        vstTree->scrollTo(vstTree->currentIndex(), QAbstractItemView::PositionAtCenter);
        return true;
    }
    if (!HasSession()) return false;
    LocateKey = wanted;
    LocatePath.clear();
    LocateStarted = false;
    LocateNode = nullptr;
    Locating = true;
    // Counts the answers to come, as a newer locate does not recall an older query. With two under
    // way the first answer lowers 2 to 1 and is ignored, the second reaches 0 and is used.
    ++PendingLocateQueries;
    SendCommand("sqlSelect", ObjectParentsQuery(GetDbVersion(), SolId, wanted));
    return false;
}

void TfrmObjects4::CancelLocate() {
    Locating = false;
    PendingLocateQueries = 0;
    LocatePath.clear();
    LocateNode = nullptr;
}

void TfrmObjects4::LoadObjectPath(const std::string& stream) {
    // The answer of a locate that a newer one replaced.
    if (--PendingLocateQueries > 0) return;
    // An answer that comes after CancelLocate gets here with -1, hence the reset; LocateStep then
    // returns because Locating is off.
    PendingLocateQueries = 0;
    try {
        const XmlDocument doc = LoadXMLDocumentFromStream(stream);
        if (!HasDocumentElement(doc)) {
            FormatError("objectShowEx", stream);
            CancelLocate();
            return;
        }
        LocatePath.clear();
        for (const XmlNode& row : doc.root().children("R")) {
            TRPL_KEY key;
            ReadRplKeyPair(row, key);
            // Rows keep the answer's order. LocateStep reads the list from its end, so the topmost
            // ancestor has to come last and the direct parent first.
            LocatePath.push_back(key);
        }
        LocateStarted = false;
        StartTimerWait(1);
    } catch (const std::exception& e) {
        LogMsg(std::string("LoadObjectPath: ") + e.what());
        CancelLocate();
    }
}

// Goes down the path over several ticks, waiting while a level is queued or awaited. With path {P,
// G, R}, root R and G loaded under it, the first step passes R and G and asks for G's level, the
// second finds P and asks for its level, the third finds the object under P and focuses it.
void TfrmObjects4::LocateStep() {
    if (!Locating) return;
    if (TimerRefreshing.isActive() || PendingLevels.Count() > 0 || AwaitedLevels.Count() > 0) {
        StartTimerWait(1);
        return;
    }
    try {
        if (!LocateStarted) {
            LocateStarted = true;
            LocateNode = nullptr;
            PVirtualNode q = vstTree->GetFirst();
            const size_t n = LocatePath.size();
            if (q && n > 0) {
                const TObjectData* data = NodeData(q);
                const bool unloaded = q->ChildCount() == 0 && (!data || data->HasChildren);
                if (unloaded || PendingLevels.ContainsNode(q) || AwaitedLevels.ContainsNode(q)) {
                    // A root level nobody asks for would be waited for for ever.
                    if (unloaded && !PendingLevels.ContainsNode(q) && !AwaitedLevels.ContainsNode(q) &&
                        q != LoadingNode)
                        QueueLevelLoad(q, false);
                    // Nothing is settled yet, so the next tick runs this first part again.
                    LocateStarted = false;
                    StartTimerWait(1);
                    return;
                }
                if (!SameKey(NodeData(q)->Key, LocatePath[n - 1])) q = FindChildNode(q, LocatePath[n - 1]);
            }
            if (!q && n > 0) {
                // The tree may be rooted below the topmost ancestor. With path {P, G, R} and root
                // G, R matches no top-level node, G does, and the path is cut to {P, G}.
                for (size_t i = n; i-- > 0 && !q;)
                    for (PVirtualNode top = vstTree->GetFirst(); top; top = vstTree->GetNextSibling(top))
                        if (SameKey(NodeData(top)->Key, LocatePath[i])) {
                            q = top;
                            LocatePath.resize(i + 1);
                            break;
                        }
            }
            // An empty path is accepted only under the database root, the node with the empty key.
            if (!q || (n == 0 && !NodeData(q)->Key.IsEmpty())) {
                CancelLocate();
                return;
            }
            // Levels that are loaded already are passed without a request.
            if (!LocatePath.empty()) LocatePath.pop_back();
            while (!LocatePath.empty())
                if (PVirtualNode child = FindChildNode(q, LocatePath.back())) {
                    q = child;
                    LocatePath.pop_back();
                } else {
                    break;
                }
            LocateNode = q;
            QueueLevelLoad(q, false);
            StartTimerWait(1);
            return;
        }
        // The node may have been deleted between two ticks, so it is checked before use.
        if (!LocateNode || !Nodes->Contains(LocateNode)) {
            CancelLocate();
            return;
        }
        if (!LocatePath.empty()) {
            PVirtualNode q = FindChildNode(LocateNode, LocatePath.back());
            if (!q) {
                CancelLocate();
                return;
            }
            LocatePath.pop_back();
            LocateNode = q;
            QueueLevelLoad(q, false);
            StartTimerWait(1);
            return;
        }
        PVirtualNode q = FindChildNode(LocateNode, LocateKey);
        if (!q) {
            CancelLocate();
            return;
        }
        CancelLocate();
        vstTree->clearSelection();
        vstTree->SetFocusedNode(nullptr);
        vstTree->SetFocusedNode(q);
        vstTree->SetSelected(q, true);
        vstTree->scrollTo(vstTree->currentIndex(), QAbstractItemView::PositionAtCenter);
    } catch (const std::exception& e) {
        LogMsg(std::string("LocateStep: ") + e.what());
    }
}

// ------------------------------------------------------------------ property-value query

void TfrmObjects4::ShowObjectsWithPropertyValue(const TRPL_KEY& propertyKey, const std::string& value) {
    if (!HasSession()) return;
    const std::string query = PropertyValueQuery(GetDbVersion(), SolId, propertyKey, value);
    if (query.empty()) return;
    // Set before sending, as LocateObject uses the same sqlSelect command and the command alone
    // does not tell the answers apart.
    AwaitPropertyQuery = true;
    SendCommand("sqlSelect", query);
}

void TfrmObjects4::ReadPropertyQueryAnswer() {
    AwaitPropertyQuery = false;
    // Only the first object of the answer is shown; an empty tree is rooted at it, as there is
    // nothing to search from.
    const TRPL_KEY key = FirstObjectKeyOfAnswer(PropertyQueryAnswer, GetDbVersion());
    PropertyQueryAnswer.clear();
    if (key.IsEmpty()) return;
    if (vstTree->GetFirst())
        LocateObject(key);
    else
        ShowFromObject(&key);
}

}  // namespace kx
