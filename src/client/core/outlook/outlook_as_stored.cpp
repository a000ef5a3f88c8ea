/*
 * Predicts how a contact, task or appointment will read back from its object once the item has
 * been written there. Each function copies the incoming item, then puts the object's current value
 * back into the listed fields that the class does not map, since a write cannot change those. The
 * inputs stay untouched and the result is a new item. Without a class there is no mapping to
 * consult, so the item comes back as it is.
 */
#include "client/core/outlook/outlook_as_stored.h"

#include "client/core/outlook/outlook_sync_script.h"

namespace kx {

namespace {

// A property with PropertyID 0 counts as unmapped, just like a missing one.
bool Mapped(const TClassDB* cls, std::string_view field) {
    const TPropertyDB* property = MappedProperty(cls, field);
    return property && property->PropertyID != 0;
}

// Takes the object's value of every listed field the class does not map.
template <class Item, class Member>
void KeepUnmapped(Item& stored, const Item& object, const TClassDB* cls,
                  std::initializer_list<std::pair<std::string_view, Member Item::*>> fields) {
    // The text is the mapping's field name and may differ from the member's, as with
    // "DateComplete" and DateCompleted. One list holds members of a single type, so callers make a
    // separate call for text, dates and numbers.
    for (const auto& [field, member] : fields)
        if (!Mapped(cls, field)) stored.*member = object.*member;
}

}  // namespace

// Fields that no branch or list touches keep the item's value, so a new contact field needs an
// entry here if it can be unmapped.
TContactItem ContactAsStored(const TContactItem& item, const TContactItem& object, const TClassDB* cls) {
    if (!cls) return item;
    TContactItem stored = item;
    using Text = std::string;
    // The cast gives null for a class of another type, which is then handled as a person.
    const auto* contact = dynamic_cast<const TClassContactDB*>(cls);
    if (contact && contact->IsCompany) {
        // The company name goes to the object's name as well; a company's
        // object has no person's fields.
        for (Text TContactItem::*member : {&TContactItem::Title, &TContactItem::FirstName, &TContactItem::LastName,
                                           &TContactItem::Suffix, &TContactItem::GovernmentIDNumber})
            stored.*member = object.*member;
        // These two are not strings, so they cannot join the loop above.
        stored.Birthday = object.Birthday;
        stored.Gender = object.Gender;
    } else {
        // The organisation is a relation the run never writes; an unmapped
        // last name is read from the object's name, which the run composes.
        stored.CompanyName = object.CompanyName;
        // The name is composed from the incoming item, not from stored, whose CompanyName has just
        // been replaced by the object's. Taking object.LastName would bring back the name from
        // before the write.
        if (!Mapped(cls, "LastName")) stored.LastName = ContactObjectName(item);
        KeepUnmapped<TContactItem, Text>(stored, object, cls,
                                         {{"Title", &TContactItem::Title},
                                          {"FirstName", &TContactItem::FirstName},
                                          {"Suffix", &TContactItem::Suffix},
                                          {"GovernmentIDNumber", &TContactItem::GovernmentIDNumber}});
        KeepUnmapped<TContactItem, TDateTime>(stored, object, cls, {{"Birthday", &TContactItem::Birthday}});
        KeepUnmapped<TContactItem, int>(stored, object, cls, {{"Gender", &TContactItem::Gender}});
    }
    // These fields apply to companies and persons alike, so they follow the mapping in both cases.
    KeepUnmapped<TContactItem, Text>(stored, object, cls,
                                     {{"Email1Address", &TContactItem::Email1Address},
                                      {"BusinessTelephoneNumber", &TContactItem::BusinessTelephoneNumber},
                                      {"BusinessFaxNumber", &TContactItem::BusinessFaxNumber},
                                      {"MobileTelephoneNumber", &TContactItem::MobileTelephoneNumber},
                                      {"MailingAddressStreet", &TContactItem::MailingAddressStreet},
                                      {"MailingAddressCity", &TContactItem::MailingAddressCity},
                                      {"MailingAddressPostalCode", &TContactItem::MailingAddressPostalCode},
                                      {"OrganizationalIDNumber", &TContactItem::OrganizationalIDNumber},
                                      {"Categories", &TContactItem::Categories}});
    return stored;
}

// Subject and body always reach the object: its name and note when unmapped.
TTaskItem TaskAsStored(const TTaskItem& item, const TTaskItem& object, const TClassDB* cls) {
    if (!cls) return item;
    TTaskItem stored = item;
    // If the class maps only DueDate, the item's DueDate stays while StartDate and DateCompleted
    // come from the object.
    KeepUnmapped<TTaskItem, TDateTime>(stored, object, cls,
                                       {{"StartDate", &TTaskItem::StartDate},
                                        {"DueDate", &TTaskItem::DueDate},
                                        {"DateComplete", &TTaskItem::DateCompleted}});
    // Each field is decided by itself: with Status mapped and PercentComplete not, an item at 50
    // over an object at 0 gives the new status with 0 percent.
    KeepUnmapped<TTaskItem, int>(stored, object, cls,
                                 {{"Importance", &TTaskItem::Importance},
                                  {"Status", &TTaskItem::Status},
                                  {"PercentComplete", &TTaskItem::PercentComplete}});
    KeepUnmapped<TTaskItem, std::string>(stored, object, cls, {{"Categories", &TTaskItem::Categories}});
    return stored;
}

TAppointmentItem AppointmentAsStored(const TAppointmentItem& item, const TAppointmentItem& object,
                                     const TClassDB* cls) {
    if (!cls) return item;
    TAppointmentItem stored = item;
    // Start and End are looked up as "StartTime" and "EndTime"; using the member names here would
    // query different mapping fields.
    KeepUnmapped<TAppointmentItem, TDateTime>(stored, object, cls,
                                              {{"StartTime", &TAppointmentItem::Start},
                                               {"EndTime", &TAppointmentItem::End}});
    KeepUnmapped<TAppointmentItem, int>(stored, object, cls,
                                        {{"Importance", &TAppointmentItem::Importance},
                                         {"BusyStatus", &TAppointmentItem::BusyStatus}});
    // Appointment fields outside these three lists keep the incoming value whether or not they are
    // mapped.
    KeepUnmapped<TAppointmentItem, std::string>(stored, object, cls,
                                                {{"Location", &TAppointmentItem::Location},
                                                 {"Categories", &TAppointmentItem::Categories}});
    return stored;
}

}  // namespace kx
