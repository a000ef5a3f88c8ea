/*
 * Builds four lookup tables, one per record type, that pair each member's name as text with a
 * pointer to that member. A caller walks a table, reads the name, and visits the variant to reach
 * the value in whatever record it holds, so the same loop can show or fill a record without naming
 * its members. The tables hold no record data and are not changed after they are built. Nothing
 * links them to the structs, so a member added to a record has to be entered here by hand.
 */
#include "client/core/pim/pim_record_fields.h"

namespace kx {
// The order of the entries is the order in which a caller walking the table meets the fields. It
// differs from no rule in the record itself, so entries can be placed freely as far as this
// function is concerned.
const std::vector<TPimField<TAppointmentItem>>& AppointmentFields() {
    using R = TAppointmentItem;
    // Built on the first call and kept until the program ends, so the returned reference stays
    // valid. The names are views of string literals and need no owner.
    static const std::vector<TPimField<R>> fields = {
        {"EntryID", &R::EntryID},
        {"Organizer", &R::Organizer},
        {"Subject", &R::Subject},
        {"AllDayEvent", &R::AllDayEvent},
        {"Start", &R::Start},
        {"End", &R::End},
        {"BusyStatus", &R::BusyStatus},
        {"Importance", &R::Importance},
        {"Categories", &R::Categories},
        {"Location", &R::Location},
        {"Body", &R::Body},
        {"ReminderTime", &R::ReminderTime},
        {"Key", &R::Key},
        {"LastSync", &R::LastSync},
    };
    return fields;
}

const std::vector<TPimField<TTaskItem>>& TaskFields() {
    using R = TTaskItem;
    // The member's type picks the variant alternative: PercentComplete becomes an int pointer,
    // DueDate a TDateTime pointer. A member of a type outside the variant would not compile here.
    static const std::vector<TPimField<R>> fields = {
        {"EntryID", &R::EntryID},
        {"Delegator", &R::Delegator},
        {"DelegationState", &R::DelegationState},
        {"StartDate", &R::StartDate},
        {"DueDate", &R::DueDate},
        {"DateCompleted", &R::DateCompleted},
        {"Importance", &R::Importance},
        {"Status", &R::Status},
        {"PercentComplete", &R::PercentComplete},
        {"Categories", &R::Categories},
        {"Subject", &R::Subject},
        {"Body", &R::Body},
        {"ReminderTime", &R::ReminderTime},
        {"Key", &R::Key},
        {"LastSync", &R::LastSync},
    };
    return fields;
}

const std::vector<TPimField<TContactItem>>& ContactFields() {
    using R = TContactItem;
    static const std::vector<TPimField<R>> fields = {
        {"EntryID", &R::EntryID},
        {"CompanyName", &R::CompanyName},
        {"Title", &R::Title},
        {"FirstName", &R::FirstName},
        {"LastName", &R::LastName},
        {"Suffix", &R::Suffix},
        {"Email1Address", &R::Email1Address},
        {"BusinessTelephoneNumber", &R::BusinessTelephoneNumber},
        {"BusinessFaxNumber", &R::BusinessFaxNumber},
        {"MobileTelephoneNumber", &R::MobileTelephoneNumber},
        {"MailingAddressStreet", &R::MailingAddressStreet},
        {"MailingAddressCity", &R::MailingAddressCity},
        {"MailingAddressPostalCode", &R::MailingAddressPostalCode},
        {"OrganizationalIDNumber", &R::OrganizationalIDNumber},
        {"Birthday", &R::Birthday},
        {"Gender", &R::Gender},
        {"GovernmentIDNumber", &R::GovernmentIDNumber},
        {"Categories", &R::Categories},
        {"Key", &R::Key},
        {"LastSync", &R::LastSync},
    };
    return fields;
}

const std::vector<TPimField<TMailItem>>& MailFields() {
    using R = TMailItem;
    // Mail has no LastSync entry, because TMailItem has no such member; code shared by the four
    // tables cannot count on finding one.
    static const std::vector<TPimField<R>> fields = {
        {"EntryID", &R::EntryID},
        {"Subject", &R::Subject},
        {"ReceivedTime", &R::ReceivedTime},
        {"SentOn", &R::SentOn},
        {"UnRead", &R::UnRead},
        {"Importance", &R::Importance},
        {"Categories", &R::Categories},
        {"SenderAddress", &R::SenderAddress},
        {"SenderName", &R::SenderName},
        {"RecipientAddresses", &R::RecipientAddresses},
        {"RecipientNames", &R::RecipientNames},
        {"Body", &R::Body},
        {"ReminderTime", &R::ReminderTime},
        {"Key", &R::Key},
    };
    return fields;
}

}  // namespace kx
