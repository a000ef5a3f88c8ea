// The item requests on their way: one sent at a time, the others waiting;
// the replies of tsItemUpdate delete, undo or open what their request was
// for.
#include <QAction>
#include <QMetaObject>

#include <utility>

#include "client/ui/timesheet/items/timesheet_item_queue.h"
#include "client/ui/timesheet/items/timesheet_item_request.h"
#include "client/ui/timesheet/timesheet_window.h"
#include "common/language/language_manager.h"
#include "common/protocol/record_version.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/ui/planners/sp_source.h"

namespace kx {

namespace {

// Only the reply is lowered, so the word searched for must be given in small letters.
bool ItemReplyHas(const std::string& text, std::string_view what) {
    return AsciiLowerCase(text).find(what) != std::string::npos;
}

// Every item of the stored object (one object may show as several) is now
// as this change left it.
void TakeStoredStamp(TSPCustomSource& source, const TTSPlanItem& stored, double stamp) {
    for (int i = 0; i < source.Count(); ++i)
        if (auto* item = dynamic_cast<TTSPlanItem*>(source.Items(i)); item && item->Key == stored.Key)
            item->Stamp = stamp;
}

}  // namespace

// Creates the queue at first use. The const methods cannot do that and take a missing queue as an
// empty one.
TTSItemRequests& TfrmTimeSheet::ItemRequests() {
    if (!itemRequests_) itemRequests_ = std::make_shared<TTSItemRequests>();
    return *itemRequests_;
}

bool TfrmTimeSheet::ItemRequestOutstanding() const { return itemRequests_ && itemRequests_->Sent; }

// Counts the waiting requests without the one on its way: three in the queue with Sent set give 2.
int TfrmTimeSheet::QueuedItemRequests() const {
    if (!itemRequests_) return 0;
    return int(itemRequests_->Queue.size()) - (itemRequests_->Sent ? 1 : 0);
}

// The request goes out at once only when no other is on its way; otherwise the handling of an
// earlier reply sends it in its turn.
void TfrmTimeSheet::QueueItemRequest(TTSItemRequest&& request) {
    ItemRequests().Queue.push_back(std::move(request));
    SendNextItemRequest();
}

void TfrmTimeSheet::SendNextItemRequest() {
    TTSItemRequests& requests = ItemRequests();
    if (requests.Sent || requests.Queue.empty()) return;
    // Without a connection no reply could ever move the queue on, so everything waiting is
    // discarded.
    if (!Connection) {
        requests.Queue.clear();
        return;
    }
    TTSItemRequest& next = requests.Queue.front();
    UpdateStatus(usPanel0, next.Status);
    PendingItem = next.Item;
    DeletePending = next.Kind == TItemRequestKind::Delete;
    Reverting = false;
    // Set before the stream is sent, so that a request queued during that call waits instead of
    // going out as a second one.
    requests.Sent = true;
    SendStream(StampedItemRequest(next.Document, next.Item), "tsItemUpdate", next.Params);
}

// Takes the finished request off the queue, applies the reply to its item, resets the shared state
// and lets the next request go. The item may be null, for an insertion or when it was deleted
// meanwhile; the stamp and the deletion are then skipped.
void TfrmTimeSheet::ItemUpdateDone(const std::string& text) {
    TTSItemRequests& requests = ItemRequests();
    if (requests.Sent && !requests.Queue.empty()) {
        TTSPlanItem* item = requests.Queue.front().Item;
        requests.Queue.pop_front();
        // The new stamp must be in place before the next request is sent below: a waiting change
        // of the same item would otherwise carry the old stamp and be refused as stale. A reply
        // without a stamp leaves the old one.
        if (const double stamp = StampOfItemReply(text); item && stamp != 0) TakeStoredStamp(plSource, *item, stamp);
        if (ItemReplyHas(text, "delete") && item) {
            RemoveItemRow(item);
            if (plSource.IndexOf(item) >= 0) plSource.DeleteItem(item);
            // The status bar showed the time of the item now gone.
            UpdateStatus(usPanel3);
        }
    }
    requests.Sent = false;
    // The opening quote is part of both searches, so that "ckey=" is not taken for "key=". A reply
    // lacking either key opens nothing.
    if ((ItemReplyHas(text, "insert") || ItemReplyHas(text, "showform")) && text.find("\"key=") != std::string::npos &&
        text.find("\"ckey=") != std::string::npos) {
        PendingOpenText = text;
        // Posted, so that the object opens only after this reply is fully handled; its text waits
        // in PendingOpenText.
        QMetaObject::invokeMethod(this, [this] { WMOpenObject(); }, Qt::QueuedConnection);
    }
    Reverting = DeletePending = false;
    PendingItem = nullptr;
    UpdateStatus(usPanel0);
    if (ItemReplyHas(text, "refresh"))
        RunWait(twRefresh);
    else
        ApplyItemsFilter();
    // Must come last: it sets PendingItem, DeletePending and the status text for the next request,
    // which the resets above would wipe out.
    SendNextItemRequest();
}

// When no request was on its way, the default one stands in: an update without an item, which
// undoes nothing and only shows the message.
void TfrmTimeSheet::ItemUpdateFailed(const std::string& text) {
    TTSItemRequests& requests = ItemRequests();
    TTSItemRequest failed;
    if (requests.Sent && !requests.Queue.empty()) {
        failed = std::move(requests.Queue.front());
        requests.Queue.pop_front();
    }
    requests.Sent = false;
    ReplyText = text;
    UpdateStatus(usPanel0);
    // The reply carries line breaks as a backslash and an n; the message box needs real ones.
    const std::string detail = ReplaceAll(text, "\\n", "\n");
    // A stale record has its own ending, which undoes the change, reloads the view and sends the
    // next request, so nothing below may run as well.
    if (text.find(kStaleRecord) != std::string::npos) return ItemChangedMeanwhile(std::move(failed));
    switch (failed.Kind) {
    case TItemRequestKind::Delete: PostMessageText(0, LangConst("MT_ITEMUPDERROR"), detail); break;
    case TItemRequestKind::Update:
        if (failed.Item && failed.Revert && plSource.IndexOf(failed.Item) >= 0) {
            // While Reverting is set, plSourceItemSave returns at once. Without it, putting the
            // old values back could be taken for a new change and sent to the server.
            Reverting = true;
            failed.Revert->PutBack(*failed.Item);
            requests.DropWaitingUpdates(failed.Item);
            Reverting = false;
        }
        PostMessageText(0, LangConst("MT_ITEMUPDERROR"), detail);
        break;
    case TItemRequestKind::Insert:
        // These two refusals of an insertion have texts of their own; any other one shows the
        // server's text.
        if (text.find("EXCEPT_FLAG_TREE_2") != std::string::npos)
            PostMessageText(0, LangConst("STR_OBJECT_NEWFAILED_EXCEPT_FLAG_TREE_2"), {});
        else if (text.find("EXCEPT_CHILD_TYPE") != std::string::npos)
            PostMessageText(0, LangConst("STR_OBJECT_NEWFAILED_EXCEPT_CHILD_TYPE"), {});
        else
            PostMessageText(0, LangConst("MT_COMMONERROR"), detail);
        break;
    }
    DeletePending = false;
    PendingItem = nullptr;
    ApplyItemsFilter();
    SendNextItemRequest();
}

// Another user changed the item after this view read it: the change is not
// stored, the item goes back until the view, loaded again, shows his.
void TfrmTimeSheet::ItemChangedMeanwhile(TTSItemRequest&& failed) {
    TTSItemRequests& requests = ItemRequests();
    if (failed.Item && plSource.IndexOf(failed.Item) >= 0) {
        Reverting = true;
        // A refused deletion carries no old values, as the item was never changed; only its
        // waiting updates are dropped.
        if (failed.Revert) failed.Revert->PutBack(*failed.Item);
        requests.DropWaitingUpdates(failed.Item);
        Reverting = false;
    }
    PostMessageText(1, LangConst("MT_ITEMCHANGEDMEANWHILE"), {});
    DeletePending = false;
    PendingItem = nullptr;
    RunWait(twRefresh);
    SendNextItemRequest();
}

// Does nothing while a request is on its way, since PendingItem then belongs to it. Otherwise the
// field is emptied first, so that one edit causes at most one refresh, and only if the item is
// still in the source.
void TfrmTimeSheet::RefreshEditedItem() {
    if (ItemRequestOutstanding()) return;
    TTSPlanItem* item = std::exchange(PendingItem, nullptr);
    if (item && plSource.IndexOf(item) >= 0 && acRefresh->isEnabled()) acRefresh->trigger();
}

}  // namespace kx
