/*
 * Declares the four item records and the functions that reset them, compare their content and
 * shift their dates. The records own their texts and can be copied freely; default construction
 * gives an empty item with Importance 1. EntryID names the item in its store, while Key ties it to
 * a record identified by a DbID and ID pair. A caller can clear a record, fill it, then compare it
 * with another copy to see whether the content differs.
 */
#pragma once
// The plain records that the mail-client layer moves items into and out of,
// and the helpers that clear and compare them. Texts are UTF-8, dates are
// date-time values with 0 for no date.
#include <string>

#include "common/records/rpl_key.h"
#include "common/text/date_time.h"

namespace kx {

// The mail client's value for no date (4501-01-01).
inline constexpr TDateTime kOutlookNoDate = 949998.0;

// Mail is not a kind here; the store interface reaches mails through folders and separate calls.
enum class TPimKind { Appointment, Task, Contact };

// The one record without LastSync: a mail carries a tie in Key but no time of synchronisation.
struct TMailItem {
    std::string EntryID;
    std::string Subject;
    TDateTime ReceivedTime = 0;
    TDateTime SentOn = 0;
    bool UnRead = false;
    int Importance = 1;
    std::string Categories;
    std::string SenderAddress;
    std::string SenderName;
    std::string RecipientAddresses;
    std::string RecipientNames;
    std::string Body;
    TDateTime ReminderTime = 0;
    TRPL_KEY Key;
};

// Start and End are compared to the minute by SameAppointmentItem, so seconds do not make two
// appointments differ.
struct TAppointmentItem {
    std::string EntryID;
    std::string Organizer;
    std::string Subject;
    bool AllDayEvent = false;
    TDateTime Start = 0;
    TDateTime End = 0;
    int BusyStatus = 0;
    int Importance = 1;
    std::string Categories;
    std::string Location;
    std::string Body;
    TDateTime ReminderTime = 0;
    TRPL_KEY Key;
    TDateTime LastSync = 0;
};

// The three task dates are compared by day, though the members can hold a time as well.
struct TTaskItem {
    std::string EntryID;
    std::string Delegator;
    int DelegationState = 0;
    TDateTime StartDate = 0;
    TDateTime DueDate = 0;
    TDateTime DateCompleted = 0;
    int Importance = 1;
    int Status = 0;
    int PercentComplete = 0;
    std::string Categories;
    std::string Subject;
    std::string Body;
    TDateTime ReminderTime = 0;
    TRPL_KEY Key;
    TDateTime LastSync = 0;
};

// Unlike the other records it has no Importance, Body or ReminderTime.
struct TContactItem {
    std::string EntryID;
    std::string CompanyName;
    std::string Title;
    std::string FirstName;
    std::string LastName;
    std::string Suffix;
    std::string Email1Address;
    std::string BusinessTelephoneNumber;
    std::string BusinessFaxNumber;
    std::string MobileTelephoneNumber;
    std::string MailingAddressStreet;
    std::string MailingAddressCity;
    std::string MailingAddressPostalCode;
    std::string OrganizationalIDNumber;
    TDateTime Birthday = 0;
    int Gender = 0;
    std::string GovernmentIDNumber;
    std::string Categories;
    TRPL_KEY Key;
    TDateTime LastSync = 0;
};

// With resetKey false the tie survives the clearing; with true it returns to its default. EntryID
// is emptied in both cases.
void ClearMailItem(TMailItem& item, bool resetKey);
// This and the next two keep EntryID whatever resetKey says, so the cleared record still names the
// same item.
void ClearAppointmentItem(TAppointmentItem& item, bool resetKey);
void ClearTaskItem(TTaskItem& item, bool resetKey);
void ClearContactItem(TContactItem& item, bool resetKey);

bool SameAppointmentItem(const TAppointmentItem& a, const TAppointmentItem& b);
bool SameTaskItem(const TTaskItem& a, const TTaskItem& b);
// Not symmetric: an empty CompanyName in a matches any company in b.
bool SameContactItem(const TContactItem& a, const TContactItem& b);
bool SameItemKey(const TRPL_KEY& a, const TRPL_KEY& b);
// Both parts must be 0; a key with one part set is not empty.
bool IsEmptyItemKey(const TRPL_KEY& key);

TDateTime TruncToMinute(TDateTime date);
// Amounts may be negative or exceed their unit, such as 90 minutes or 25 hours.
TDateTime IncTime(TDateTime date, int hours, int minutes, int seconds, int milliseconds);
TDateTime IncMinutes(TDateTime date, int minutes);

}  // namespace kx
