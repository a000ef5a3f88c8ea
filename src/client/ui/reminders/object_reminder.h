#pragma once
// A new reminder about one object, as the object lists create it: the
// reminder dialog prefilled with the object's text and day, and on 4.x
// databases the object's link, stored through the session when the user
// confirms.
#include <QDate>

#include <string>

#include "common/records/object_records.h"

class QWidget;

namespace kx {

struct TConnectionRec;
struct TReminderData;

// The record the dialog starts from; the user name where the text is blank.
TReminderData ObjectReminderRecord(TConnectionRec& connection, int dbVersion, int solId, const TObjectData& object,
                                   QDate date, const std::string& text);
// True when the user confirmed and the reminder was sent; false without a
// session or when cancelled.
bool NewObjectReminder(TConnectionRec* connection, const TObjectData& object, QDate date, const std::string& text,
                       QWidget* parent = nullptr);

}  // namespace kx
