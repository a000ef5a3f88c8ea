#include "client/ui/reminders/object_reminder.h"

#include "client/core/connections/connection_rec.h"
#include "client/core/session/open_databases.h"
#include "client/core/session/session_info.h"
#include "client/ui/reminders/reminder_dialog.h"
#include "common/text/date_time.h"
#include "common/text/str_utils.h"

namespace kx {

TReminderData ObjectReminderRecord(TConnectionRec& connection, int dbVersion, int solId, const TObjectData& object,
                                   QDate date, const std::string& text) {
    TReminderData r;
    r.SenderName = r.RecipientName = connection.UserName.str();
    r.Subject = TrimWhiteSpace(text).empty() ? r.SenderName : text;
    r.ClassKey = object.ClassKey;
    r.IconKey = object.IconKey;
    if (date.isValid()) r.Sent = EncodeDate(date.year(), date.month(), date.day());
    if (dbVersion >= 4 && !object.Key.IsEmpty()) {
        // The reminder opens its object.
        r.Command = "showObject " + std::to_string(solId) + "," + std::to_string(object.Key.ID);
        r.CommandSolId = solId;
        r.CommandObjectId = object.Key.ID;
    }
    return r;
}

bool NewObjectReminder(TConnectionRec* connection, const TObjectData& object, QDate date, const std::string& text,
                       QWidget* parent) {
    TKartexOpenDatabaseList* sessions = OpenDatabases();
    TKartexOpenDatabase* session = connection && sessions ? sessions->FindByConnection(connection, true) : nullptr;
    if (!session) return false;
    const int dbVersion = session->Generation();
    TReminderData r = ObjectReminderRecord(*connection, dbVersion, session->SolIdValue(), object, date, text);
    if (!ExecuteReminderDialog(dbVersion, r, parent)) return false;
    session->InsertMessage(r);
    return true;
}

}  // namespace kx
