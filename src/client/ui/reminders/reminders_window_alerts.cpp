// The alert presentation of the reminders window: the popup's messages from
// the session's cache, where the popup goes, and the step from one message
// to another, which marks the reminder seen on 4.x databases.
#include <QDateTime>

#include "client/core/records/record_keys.h"
#include "client/core/reminders/reminder_statements.h"
#include "client/core/reminders/reminder_times.h"
#include "client/core/session/open_databases.h"
#include "client/ui/lang_text.h"
#include "client/ui/reminders/reminder_alerts.h"
#include "client/ui/reminders/reminders_window.h"
#include "common/ui/dialogs/shell_dialogs.h"

namespace kx {

namespace {

// Stands in when there is no reminder to show, so the popup's message list is not left empty by
// clearing it or by taking away its last message.
TAlertMessage Placeholder() {
    return {-1, -2, "<BR/><BR/><IND x=\"4\">" + AlertMarkupEscape(LangConst("NO_REMINDERS", "Žádná připomenutí"))};
}

// The limit is strict: a message that stood for exactly 3000 ms does not count as seen, one that
// stood for 3001 ms does.
constexpr int64_t kMarkAfterMs = 3000;

}  // namespace

// The message must already exist in the popup. Its Tag ties it to a position in the cache, not in
// the popup, so a change in the cache's order calls for the messages to be built again.
void TfrmReminders::FillAlertMessage(size_t message, int index, const TReminderData& r) {
    TAlertMessage& m = aaReminders->Messages[message];
    m.Tag = index;
    m.ImageIndex = r.ImageIndex;
    std::string note, colour;
    // Without a Sent time there is no due note, and the subject keeps the plain bold form.
    if (r.Sent != 0) {
        const TReminderDueNote due = ReminderDueNote(r, Clock ? Clock() : Now());
        note = DueNoteText(due);
        if (due.Overdue()) colour = "#880000";
    }
    // Subjects and bodies are the users' texts: the markup cannot come from them.
    const std::string subject = AlertMarkupEscape(r.Subject), body = AlertMarkupEscape(r.Body);
    m.Text = colour.empty() ? "<B>" + subject + "</B><BR/>" + body
                            : "<B><FONT color=\"" + colour + "\">" + subject + "</FONT></B><BR/>" + body;
    if (!note.empty()) m.Text += "<BR/>" + AlertMarkupEscape(note);
}

void TfrmReminders::ClearAlertMessages() {
    aaReminders->Messages.assign(1, Placeholder());
    aaReminders->SetActive(0);
}

// A position out of range removes nothing, and the remaining messages keep the Tag they had. With
// one message or none left, the placeholder takes over whatever the position is.
void TfrmReminders::RemoveAlertMessage(int position) {
    auto& messages = aaReminders->Messages;
    if (messages.size() <= 1) {
        messages.assign(1, Placeholder());
    } else if (position >= 0 && position < static_cast<int>(messages.size())) {
        messages.erase(messages.begin() + position);
    }
    aaReminders->Refresh();
}

// The placeholder goes in first and the due reminders are appended behind it, so it is still there
// if none is due.
void TfrmReminders::RebuildAlertMessages() {
    PendingIcons.clear();
    ClearAlertMessages();
    const std::vector<TReminderData>* cache = Cache();
    const TDateTime now = Clock ? Clock() : Now();
    for (size_t i = 0; cache && i < cache->size(); ++i) {
        const TReminderData& r = (*cache)[i];
        // A reminder without a delivery time is shown at once, and one due exactly now is shown
        // too.
        if (r.DeliverAt != 0 && r.DeliverAt > now) continue;
        aaReminders->Messages.emplace_back();
        // The cache index goes in separately because skipped reminders shift the two lists. With
        // cache entry 0 still in the future and entry 1 due, the first real message carries Tag 1.
        FillAlertMessage(aaReminders->Messages.size() - 1, static_cast<int>(i), r);
        // A known icon whose large picture is not loaded yet waits.
        if (r.ImageIndex >= 0 && r.IconKey.ID != 0 && OpenDatabase &&
            OpenDatabase->GetLargeImages().Picture(r.ImageIndex).empty())
            PendingIcons.push_back(r.IconKey);
    }
    auto& messages = aaReminders->Messages;
    const bool next = OpenDatabase && OpenDatabase->NextReminder.Key.ID != 0;
    // On a version 4 database without a next reminder the placeholder stays in front and becomes
    // the active message. Two due reminders then give three messages, otherwise two.
    if (messages.size() > 1 && (GetDbVersion() != 4 || next)) messages.erase(messages.begin());
    IconsPending = !PendingIcons.empty();
    aaReminders->SetActive(0);
}

void TfrmReminders::PlaceAlerts() {
    QRect work;
    GetDesktopWorkArea(work);
    TfrmReminders* reference = nullptr;
    bool anchored = false;
    for (TfrmReminders* other : RemindersWindows()) {
        if (other == this || !other->aaReminders || !other->aaReminders->isVisible()) continue;
        // The windows come newest first, so the popup is stacked against the newest other one that
        // is visible, while the anchor may belong to any of them.
        if (!reference) reference = other;
        anchored = anchored || other->aaReminders->Anchor;
    }
    if (reference && anchored) {
        aaReminders->Anchor = false;
        aaReminders->move(StackedAlertPosition(reference->aaReminders->geometry(), work, TReminderAlertPopup::kMarginY));
        return;
    }
    aaReminders->Anchor = true;
    QPoint remembered;
    if (RememberedAlertPosition(remembered)) {
        aaReminders->move(remembered);
        return;
    }
    aaReminders->move(work.x() + work.width() - aaReminders->width() - TReminderAlertPopup::kMarginX,
                      work.y() + work.height() - aaReminders->height() - TReminderAlertPopup::kMarginY);
}

void TfrmReminders::ShowAlerts() {
    KeepMainWindowZOrder() = true;
    auto closeHandler = std::move(aaReminders->OnCloseButton);
    // The close handler is held outside the popup during this call and put back afterwards, so it
    // survives whatever ShowPopup does to it.
    aaReminders->ShowPopup();
    aaReminders->OnCloseButton = std::move(closeHandler);
    // Reading time of the first message counts from here; MessageChanged measures against this
    // moment.
    lastChange_ = Ticks ? Ticks() : QDateTime::currentMSecsSinceEpoch();
    lastActive_ = aaReminders->Active();
}

void TfrmReminders::DoClose(TCloseAction& action) {
    TQVC_Form::DoClose(action);
    // The action is tested after the base class has had its chance to change it, so a refused
    // close leaves the popup up.
    if (aaReminders && (action == caHide || action == caFree)) aaReminders->hide();
}

void TfrmReminders::MessageChanged() {
    const int active = aaReminders->Active();
    const int64_t now = Ticks ? Ticks() : QDateTime::currentMSecsSinceEpoch();
    // Before ShowAlerts has run lastActive_ is -1 and nothing is marked.
    if (lastActive_ >= 0 && now - lastChange_ > kMarkAfterMs && GetDbVersion() == 4) {
        const int index = SelectedReminderIndex(false);
        if (index >= 0) {
            const TReminderData& r = (*Cache())[static_cast<size_t>(index)];
            SendSql(reminder_sql::MarkShown(static_cast<int>(r.Key.ID), Clock ? Clock() : Now(), r.Received == 0));
        }
        // With no reminder selected the index is -1 and the next one is cache entry 0. After the
        // last entry, 4 of 5, position 5 is past the end and an empty reminder is stored.
        // RebuildAlertMessages reads this value to decide about the placeholder.
        const size_t next = static_cast<size_t>(index + 1);
        if (OpenDatabase && Cache())
            OpenDatabase->NextReminder = next < Cache()->size() ? (*Cache())[next] : TReminderData();
        BroadcastRefresh(TRefreshEvent{this, 3, TDataKey::Whole(Connection, 0)});
    }
    lastActive_ = active;
    lastChange_ = now;
}

}  // namespace kx
