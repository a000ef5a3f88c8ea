#include "client/core/outlook/outlook_sync_actions.h"

namespace kx {

bool IsMailSyncKind(int kind) { return kind == oskInbox || kind == oskSentMail; }

namespace {

void ToggleDatabaseSide(TSyncRow& d, TSyncRow& o) {
    if (SyncItemKey(d.Item).IsEmpty()) return;
    switch (d.Action) {
        case saNone:
            d.Action = o.OutlookIndex >= 1 ? saUpdOutlook : saInsOutlook;
            o.Action = saNone;
            break;
        case saInsOutlook:
        case saUpdOutlook: d.Action = saNone; break;
        case saConflict:
            d.Action = saUpdOutlook;
            o.Action = saNone;
            break;
        default: break;
    }
}

void ToggleKeyedOutlookSide(TSyncRow& d, TSyncRow& o) {
    switch (o.Action) {
        case saNone:
            o.Action = SyncItemKey(d.Item).IsEmpty() ? saInsDB : saUpdDB;
            d.Action = saNone;
            break;
        case saConflict:
            o.Action = saUpdDB;
            d.Action = saNone;
            break;
        case saInsDB:
        case saUpdDB: o.Action = saDelOutlook; break;
        case saDelOutlook:
            o.Action = saNone;
            d.Action = saNone;
            break;
        default: break;
    }
}

void ToggleUnkeyedOutlookSide(TSyncRow& d, TSyncRow& o) {
    switch (o.Action) {
        case saNone:
            o.Action = SyncItemKey(d.Item).IsEmpty() ? saInsDB : saDelOutlook;
            d.Action = saNone;
            break;
        case saInsDB: o.Action = saDelOutlook; break;
        case saDelOutlook:
            o.Action = saNone;
            d.Action = saNone;
            break;
        default: break;
    }
}

}  // namespace

void ToggleSyncAction(TSyncRow& d, TSyncRow& o, bool outlookSide) {
    if (IsMailSyncKind(o.Kind) || IsMailSyncKind(d.Kind)) {
        o.Action = o.Action == saInsDB ? saNone : saInsDB;
        return;
    }
    if (!outlookSide) {
        ToggleDatabaseSide(d, o);
    } else if (!SyncItemKey(o.Item).IsEmpty()) {
        ToggleKeyedOutlookSide(d, o);
    } else if (o.OutlookIndex >= 1) {
        ToggleUnkeyedOutlookSide(d, o);
    }
}

TSyncActionMenuState SyncActionMenuState(const TSyncRow& d, const TSyncRow& o) {
    TSyncActionMenuState s;
    if (IsMailSyncKind(o.Kind) || IsMailSyncKind(d.Kind)) {
        s.InsDB = true;
    } else if (SyncItemKey(d.Item).IsEmpty()) {
        s.DelOutlook = s.InsDB = true;
    } else if (!SyncItemKey(o.Item).IsEmpty()) {
        s.UpdOutlook = s.DelOutlook = s.UpdDB = true;
    } else if (o.OutlookIndex < 1) {
        s.InsOutlook = true;
    } else {
        s.UpdOutlook = s.DelOutlook = true;
    }
    return s;
}

void SetSyncAction(TSyncRow& d, TSyncRow& o, uint8_t action) {
    d.Action = saNone;
    o.Action = saNone;
    if (action == saInsOutlook || action == saUpdOutlook)
        d.Action = action;
    else if (action == saInsDB || action == saUpdDB || action == saDelOutlook)
        o.Action = action;
}

}  // namespace kx
