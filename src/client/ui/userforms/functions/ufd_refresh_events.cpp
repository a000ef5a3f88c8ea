/*
 * Builds the refresh events a form's scripts announce and hands arriving ones to the form's
 * handler. An operation's first letter sets the data kind, which joins the record key in the
 * event. For arriving events the status is 0 without a handler, 1 when finished and 2 to have it
 * delivered again. RefreshDeliveries counts refusals by event id between deliveries.
 */
#include "client/ui/userforms/functions/ufd_refresh_events.h"

#include <cctype>

#include "client/ui/userforms/ufd_form.h"
#include "common/language/language_manager.h"

namespace kx {

int UfdRefreshDataKind(const std::string& operation) {
    switch (operation.empty() ? 0 : std::toupper(static_cast<unsigned char>(operation.front()))) {
    case 'C': return 4;
    case 'D': return 5;
    case 'E': return 3;
    case 'M': return 7;
    case 'N': return 6;
    default: return 1;
    }
}

TRefreshEvent UfdRefreshEvent(TfrmUFDForm& form, int64_t db, int64_t id, const std::string& operation) {
    const int kind = UfdRefreshDataKind(operation);
    TConnectionRec* connection = form.GetConnection();
    TRefreshEvent event;
    event.Sender = &form;
    event.SenderType = rstWindow;
    event.Key = id != 0 ? TDataKey::ForKeys(connection, {TRPL_KEY{db, id}}, kind) : TDataKey::Whole(connection, kind);
    return event;
}

void TfrmUFDForm::DoRefreshEvent(const TRefreshEvent& event, int eventId, int& status) {
    if (!OnRefreshEvent) {
        status = 0;
        return;
    }
    // A handler that leaves the flag alone has accepted the event.
    bool handled = true;
    // Only the first key is passed on; an event for a whole kind gives an empty one.
    const TRPL_KEY key = event.Key.Keys.empty() ? TRPL_KEY{} : event.Key.Keys.front();
    OnRefreshEvent(event.Sender, event.SenderType, key.DbID, key.ID, handled);
    if (handled) {
        RefreshDeliveries.erase(eventId);
        status = 1;
        return;
    }
    // A handler that never accepts would have the event delivered for ever.
    if (++RefreshDeliveries[eventId] < kUfdRefreshDeliveries) {
        // With a limit of 5, refusals one to four end here and the fifth drops the event.
        status = 2;
        return;
    }
    RefreshDeliveries.erase(eventId);
    Log(LangFormat("UF_REFRESH_DROPPED", {std::to_string(kUfdRefreshDeliveries)},
                   "Událost obnovení zahozena: skript ji %s× nepřevzal."));
    status = 1;
}

}  // namespace kx
