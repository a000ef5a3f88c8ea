// The property rows of the settings page: each row's caption names the item
// field whose property the row is bound to, and the company rule.
#include <gtest/gtest.h>

#include <set>

#include "client/core/outlook/outlook_display_texts.h"
#include "client/core/outlook/outlook_mapping.h"
#include "client/core/outlook/outlook_setting_rows.h"

namespace kx {
namespace {

// Runs a table of four kinds (0 contact, 1 task, 2 appointment, 3 mail) through the caption, index
// and property lookups, then checks row visibility separately. The caption texts are global state,
// so they are filled before any caption is asked for. For each row, the index lookup leads into
// the class's key list and the property lookup returns the object itself, and the two must agree
// with the table.
TEST(OutlookSettingRows, CaptionsNameTheFieldTheRowIsBoundTo) {
    // The callback returns the id it is given, so a caption comes back as its own text id and the
    // table can compare ids without any language file.
    FillOutlookDisplayTexts([](const std::string& id) { return id; });
    TClassContactDB contact;
    TClassTaskDB task;
    TClassAppointmentDB appointment;
    TClassInboxDB mail;
    struct Case {
        int kind;
        TClassFieldsDB* cls;
        int rows;
        std::vector<std::pair<const char*, const char*>> expected;  // caption id, field key, in row order
    };
    const Case cases[] = {
        {0, &contact, 17,
         {{"OTL_CONTACTNAMEPROP_0", "Title"}, {"OTL_CONTACTNAMEPROP_1", "FirstName"},
          {"OTL_CONTACTNAMEPROP_2", "LastName"}, {"OTL_CONTACTNAMEPROP_3", "Suffix"},
          {"OTL_CONTACTPROP_1", "CompanyName"}, {"OTL_CONTACTPROP_2", "Email1Address"},
          {"OTL_CONTACTPROP_3", "BusinessTelephoneNumber"}, {"OTL_CONTACTPROP_4", "BusinessFaxNumber"},
          {"OTL_CONTACTPROP_5", "MobileTelephoneNumber"}, {"OTL_CONTACTPROP_6", "MailingAddressStreet"},
          {"OTL_CONTACTPROP_7", "MailingAddressCity"}, {"OTL_CONTACTPROP_8", "MailingAddressPostalCode"},
          {"OTL_CONTACTPROP_9", "Categories"}, {"OTL_CONTACTPROP_10", "OrganizationalIDNumber"},
          {"OTL_CONTACTPROP_11", "GovernmentIDNumber"}, {"OTL_CONTACTPROP_12", "Gender"},
          {"OTL_CONTACTPROP_13", "Birthday"}}},
        {1, &task, 9,
         {{"OTL_TASKPROP_0", "Subject"}, {"OTL_TASKPROP_1", "Body"}, {"OTL_TASKPROP_2", "StartDate"},
          {"OTL_TASKPROP_3", "DueDate"}, {"OTL_TASKPROP_4", "DateComplete"}, {"OTL_TASKPROP_5", "Importance"},
          {"OTL_TASKPROP_6", "Status"}, {"OTL_TASKPROP_7", "PercentComplete"}, {"OTL_TASKPROP_8", "Categories"}}},
        {2, &appointment, 8,
         {{"OTL_APPPROP_0", "Subject"}, {"OTL_APPPROP_1", "Body"}, {"OTL_APPPROP_2", "StartTime"},
          {"OTL_APPPROP_3", "EndTime"}, {"OTL_APPPROP_4", "Location"}, {"OTL_APPPROP_5", "Importance"},
          {"OTL_APPPROP_6", "BusyStatus"}, {"OTL_APPPROP_7", "Categories"}}},
        {3, &mail, 8,
         {{"OTL_MAILPROP_0", "Subject"}, {"OTL_MAILPROP_1", "ReceivedTime"}, {"OTL_MAILPROP_2", "SentOn"},
          {"OTL_MAILPROP_5", "Body"}, {"OTL_MAILPROP_6", "Importance"}, {"OTL_MAILPROP_7", "Categories"},
          {"OTL_MAILPROP_8", "UnRead"}, {"OTL_MAILPROP_MESSAGE", "Message"}}},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.kind);
        // Both counts are asserted because the loop indexes the expected list by row; a larger
        // count would read past its end.
        ASSERT_EQ(SettingRowCount(c.kind), c.rows);
        ASSERT_EQ(c.cls->PropertyCount(), c.rows);
        std::set<TPropertyDB*> bound;
        for (int r = 0; r < c.rows; ++r) {
            EXPECT_EQ(MappingFieldCaption(c.kind, r), c.expected[size_t(r)].first) << r;
            const int index = SettingRowPropertyIndex(c.kind, r);
            // Must hold before the cast below, where a negative index would turn into a huge
            // size_t.
            ASSERT_GE(index, 0);
            EXPECT_EQ(c.cls->Keys()[size_t(index)], c.expected[size_t(r)].second) << r;
            bound.insert(SettingRowProperty(*c.cls, c.kind, r));
        }
        // A set drops duplicates, so two rows bound to one property would give 16 instead of 17
        // for contacts.
        EXPECT_EQ(bound.size(), size_t(c.rows));  // every property has one row
        // The first row past the end has no property and yields null.
        EXPECT_EQ(SettingRowProperty(*c.cls, c.kind, c.rows), nullptr);
    }
}

TEST(OutlookSettingRows, CompanyContactsShowCompanyNameToOrganisationId) {
    for (int r = 0; r < 17; ++r) {
        // With the table above, row 4 is CompanyName and row 13 OrganizationalIDNumber, so the
        // name rows 0 to 3 and the personal rows 14 to 16 are hidden.
        EXPECT_EQ(ContactRowVisible(true, r), r >= 4 && r <= 13) << r;
        // Row 13 is the only one a person's contact lacks.
        EXPECT_EQ(ContactRowVisible(false, r), r != 13) << r;
    }
}

}  // namespace
}  // namespace kx
