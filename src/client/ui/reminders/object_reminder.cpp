/*
 * Builds a reminder record from an object or a key and, once the user confirms it, hands it to the
 * open session of the connection. Both entry points give ConfirmReminder a builder, not a finished
 * record, because the record depends on the version and id of the session found there. The record
 * then passes through the reminder dialog, which changes it in place, and on to the session.
 */
#include "client/ui/reminders/object_reminder.h"

#include "client/core/connections/connection_rec.h"
#include "client/core/session/open_databases.h"
#include "client/core/session/session_info.h"
#include "client/ui/reminders/reminder_dialog.h"
#include "common/text/date_time.h"
#include "common/text/str_utils.h"

#include <functional>

namespace kx {

TReminderData KeyReminderRecord(TConnectionRec& connection, int dbVersion, int solId, const TRPL_KEY& key,
                                TDateTime date, TDateTime dateTime, const std::string& text) {
    TReminderData r;
    // The user logged in; the stored connection names one only when it keeps the credentials.
    r.SenderName = r.RecipientName = connection.LoginUser.empty() ? connection.UserName.str() : connection.LoginUser.str();
    // A text of white space alone counts as none and the sender's name takes its place; any other
    // text is kept untrimmed.
    r.Subject = TrimWhiteSpace(text).empty() ? r.SenderName : text;
    r.Sent = dbVersion >= 4 ? date : dateTime;
    if (dbVersion >= 4 && !key.IsEmpty()) {
        // The reminder opens its object.
        r.Command = "showObject " + std::to_string(solId) + "," + std::to_string(key.ID);
        r.CommandSolId = solId;
        r.CommandObjectId = key.ID;
    }
    return r;
}

TReminderData ObjectReminderRecord(TConnectionRec& connection, int dbVersion, int solId, const TObjectData& object,
                                   QDate date, const std::string& text) {
    // An invalid date becomes 0, which the dialog takes as no time given: it then derives no
    // remind day from it.
    const TDateTime day = date.isValid() ? EncodeDate(date.year(), date.month(), date.day()) : 0;
    TReminderData r = KeyReminderRecord(connection, dbVersion, solId, object.Key, day, day, text);
    r.ClassKey = object.ClassKey;
    r.IconKey = object.IconKey;
    return r;
}

namespace {

// The dialog starts from the record build gives; on OK the session stores it.
bool ConfirmReminder(TConnectionRec* connection, QWidget* parent,
                     const std::function<TReminderData(int dbVersion, int solId)>& build) {
    TKartexOpenDatabaseList* sessions = OpenDatabases();
    // Without a connection, a session list or a matching session the result is false and no dialog
    // appears.
    TKartexOpenDatabase* session = connection && sessions ? sessions->FindByConnection(connection, true) : nullptr;
    if (!session) return false;
    const int dbVersion = session->Generation();
    TReminderData r = build(dbVersion, session->SolIdValue());
    if (!ExecuteReminderDialog(dbVersion, r, parent)) return false;
    session->InsertMessage(r);
    return true;
}

}  // namespace

bool NewReminder(TConnectionRec* connection, const TRPL_KEY& key, TDateTime date, TDateTime dateTime,
                 const std::string& text, QWidget* parent) {
    // The captures by reference hold because build runs before ConfirmReminder returns, and a null
    // connection is turned away before build is called.
    return ConfirmReminder(connection, parent, [&](int dbVersion, int solId) {
        return KeyReminderRecord(*connection, dbVersion, solId, key, date, dateTime, text);
    });
}

bool NewObjectReminder(TConnectionRec* connection, const TObjectData& object, QDate date, const std::string& text,
                       QWidget* parent) {
    return ConfirmReminder(connection, parent, [&](int dbVersion, int solId) {
        return ObjectReminderRecord(*connection, dbVersion, solId, object, date, text);
    });
}

}  // namespace kx
