#pragma once
// A new reminder about one object, as the object lists create it: the
// reminder dialog prefilled with the object's text and day, and on 4.x
// databases the object's link, stored through the session when the user
// confirms.
#include <QDate>

#include <string>

#include "common/records/object_records.h"
#include "common/text/date_time.h"

class QWidget;

namespace kx {

struct TConnectionRec;
struct TReminderData;

// The record the dialog starts from; the user name where the text is blank.
TReminderData ObjectReminderRecord(TConnectionRec& connection, int dbVersion, int solId, const TObjectData& object,
                                   QDate date, const std::string& text);
// The record of a reminder about a key (a time sheet item's object; none
// when empty): on 4.x databases the day and the object's link, on 3.x the
// day and time.
TReminderData KeyReminderRecord(TConnectionRec& connection, int dbVersion, int solId, const TRPL_KEY& key,
                                TDateTime date, TDateTime dateTime, const std::string& text);
// True when the user confirmed and the reminder was sent; false without a
// session or when cancelled.
bool NewReminder(TConnectionRec* connection, const TRPL_KEY& key, TDateTime date, TDateTime dateTime,
                 const std::string& text, QWidget* parent = nullptr);
bool NewObjectReminder(TConnectionRec* connection, const TObjectData& object, QDate date, const std::string& text,
                       QWidget* parent = nullptr);

}  // namespace kx
