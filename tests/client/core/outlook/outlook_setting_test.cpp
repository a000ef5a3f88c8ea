// The stored setting and range: round trips through DATASET documents,
// both in one stream, documents without rows or with other sections, the
// move of a common setting to a solution, and the class lookups.
#include <gtest/gtest.h>

#include "client/core/outlook/outlook_setting.h"
#include "common/records/dataset_fields.h"
#include "common/xml/xml_document.h"

namespace kx {
namespace {

// Checks how settings and ranges are written as rows, read back and searched by class key, without
// a server. Most tests start from this sample, which has two contact classes of different
// solutions, one task, one inbox and one appointment class. Its values are chosen to collide or
// differ on purpose: {2, -20} is both a contact and an appointment, and classes without a SolID
// stand for solution 0. Saving appends rows to a stream and loading picks out the rows of its own
// section, so a setting and a range can share one document.
TOutlSyncSetting SampleSetting() {
    TOutlSyncSetting s;
    s.ContactsLocation.SetName("Adresář");
    s.ContactsLocation.SetKeyText("3;120");
    s.TasksLocation.SetKeyText("3;121");
    s.DeleteTasks = true;
    s.SentMailLocation.SetName("Odeslané");
    s.InboxFolders = {"inbox-id", "inbox-sub-id"};
    s.SentFolders = {"sent-id"};
    TClassContactDB* person = s.AddContactClass();
    person->SolID = 2;
    person->ClassID = -20;
    person->GetProperty(3)->PropertyID = -7;
    TClassContactDB* company = s.AddContactClass();
    company->SolID = 7;
    company->ClassID = -21;
    company->IsCompany = true;
    TClassTaskDB* task = s.AddTaskClass();
    task->ClassID = -30;
    task->GetProperty(8)->PropertyID = 55;
    s.AddInboxClass()->ClassID = -40;
    TClassAppointmentDB* appointment = s.AddAppointmentClass();
    appointment->ClassID = -20;  // also a contact class key: appointment wins
    appointment->SolID = 2;
    return s;
}

TEST(OutlookSettingStream, SettingRoundTrip) {
    const TOutlSyncSetting s = SampleSetting();
    std::string stream;
    ASSERT_TRUE(s.SaveToStream(stream));
    const XmlDocument doc = XmlDocument::LoadMemory(stream);
    const std::vector<XmlNode> rows = doc.root().children("R");
    // The row count and the positions used below are part of the stored form; an added or moved
    // row shows up here.
    ASSERT_EQ(rows.size(), 19u);
    EXPECT_EQ(GetFieldAsString(rows[0].child("NAME")), "Contacts");
    EXPECT_EQ(GetFieldAsString(rows[18].child("NAME")), "DBContact");
    EXPECT_EQ(rows[4].child("DATA").attr("type"), "integer");
    std::string folders;
    GetFieldAsStream(rows[12].child("DATA_BINARY"), folders);
    // Each folder id is followed by a line end, the last one too.
    EXPECT_EQ(folders, "inbox-id\r\ninbox-sub-id\r\n");
    std::string contacts;
    GetFieldAsStream(rows[18].child("DATA_BINARY"), contacts);
    // The 28 characters are 11 for the heading, 2 for its line end, 14 for the key line and the
    // carriage return after it, so a longer key such as 2;-200 would not match.
    EXPECT_EQ(contacts.substr(0, 28), "[Contact_0]\r\nClassKey=2;-20\r");

    TOutlSyncSetting back;
    back.AddSentMailClass()->ClassID = 99;  // cleared by the load
    ASSERT_TRUE(back.LoadFromStream(stream));
    EXPECT_EQ(back.ContactsLocation.Name, "Adresář");
    EXPECT_EQ(back.ContactsLocation.GetKeyText(), "3;120");
    EXPECT_EQ(back.TasksLocation.GetKeyText(), "3;121");
    EXPECT_TRUE(back.DeleteTasks);
    // Never set in the sample; together with DeleteTasks it shows that the flags are not mixed up.
    EXPECT_FALSE(back.DeleteAppointments);
    EXPECT_EQ(back.SentMailLocation.Name, "Odeslané");
    EXPECT_EQ(back.InboxFolders, s.InboxFolders);
    EXPECT_EQ(back.SentFolders, s.SentFolders);
    ASSERT_EQ(back.ContactClassCount(), 2);
    EXPECT_EQ(back.ContactClasses(0)->GetKey(), (TRPL_KEY{2, -20}));
    EXPECT_EQ(back.ContactClasses(0)->GetProperty(3)->PropertyID, -7);
    EXPECT_FALSE(back.ContactClasses(0)->IsCompany);
    EXPECT_TRUE(back.ContactClasses(1)->IsCompany);
    ASSERT_EQ(back.TaskClassCount(), 1);
    EXPECT_EQ(back.TaskClasses(0)->GetProperty(8)->PropertyID, 55);
    EXPECT_EQ(back.InboxClassCount(), 1);
    EXPECT_EQ(back.SentMailClassCount(), 0);
    // With two classes the valid indexes are 0 and 1; an index on either side of them gives null.
    EXPECT_EQ(back.ContactClasses(2), nullptr);
    EXPECT_EQ(back.ContactClasses(-1), nullptr);
}

TEST(OutlookSettingStream, DocumentsWithoutRowsOrOfAnotherSection) {
    TOutlSyncSetting s = SampleSetting();
    // Without rows the load reports false and leaves the setting as it was, so both contact
    // classes survive.
    EXPECT_FALSE(s.LoadFromStream("<DATASET/>"));
    EXPECT_EQ(s.ContactClassCount(), 2);
    // One row is enough for the load to succeed and clear the setting, but a row of another
    // section is not read, even under the known name DBContact.
    EXPECT_TRUE(s.LoadFromStream("<DATASET><R><SECTION>Other</SECTION><NAME>DBContact</NAME></R></DATASET>"));
    EXPECT_EQ(s.ContactClassCount(), 0);
    EXPECT_EQ(s.ContactsLocation.Name, "");
    // Text that is not well-formed XML throws instead of returning false.
    EXPECT_THROW(s.LoadFromStream("<DATASET><R>"), EKxError);
}

TEST(OutlookSettingStream, SettingAndRangeInOneStream) {
    TOutlSyncRange range;
    range.SyncTasks = true;
    range.TasksRange = true;
    range.TasksFrom = EncodeDate(2024, 5, 1);
    range.TasksTo = 0.5;  // a time alone
    range.InContactsLocation.SetKeyText("3;7");
    range.FSSentMailLocation.SetName("Pošta");
    std::string stream;
    SampleSetting().SaveToStream(stream);
    // The second save adds its rows to the document already in the stream, giving 49 in one root.
    range.SaveToStream(stream);
    const XmlDocument doc = XmlDocument::LoadMemory(stream);
    EXPECT_EQ(doc.root().children("R").size(), 19u + 30u);

    TOutlSyncSetting setting;
    ASSERT_TRUE(setting.LoadFromStream(stream));
    EXPECT_EQ(setting.ContactClassCount(), 2);
    TOutlSyncRange back;
    ASSERT_TRUE(back.LoadFromStream(stream));
    EXPECT_TRUE(back.SyncTasks);
    EXPECT_TRUE(back.TasksRange);
    // The setting's section has a Contacts row as well, holding a folder name; reading it here by
    // name alone would mix the two up.
    EXPECT_FALSE(back.SyncContacts);
    EXPECT_EQ(back.TasksFrom, EncodeDate(2024, 5, 1));
    EXPECT_EQ(back.TasksTo, 0.5);
    EXPECT_EQ(back.AppsFrom, 0);
    EXPECT_EQ(back.InContactsLocation.GetKeyText(), "3;7");
    EXPECT_EQ(back.FSSentMailLocation.Name, "Pošta");

    // A document that lacks a row keeps the field as it was.
    TOutlSyncRange kept;
    // Unlike the setting, whose load clears it first, the range changes just the fields that have
    // a row: Tasks is set and TasksFrom stays 123.
    kept.TasksFrom = 123;
    ASSERT_TRUE(kept.LoadFromStream("<DATASET><R><SECTION>OutlSync.Range</SECTION><NAME>Tasks</NAME>"
                                    "<DATA type=\"integer\">1</DATA></R></DATASET>"));
    EXPECT_EQ(kept.TasksFrom, 123);
    EXPECT_TRUE(kept.SyncTasks);
}

TEST(OutlookSettingClasses, CommonSettingTakenOverBySolution) {
    TOutlSyncSetting s = SampleSetting();
    s.AddTaskClass()->ClassID = -31;  // solution 0
    // Solution 5 takes over the contact class of solution 2 and the one of solution 7 is removed,
    // which leaves one contact class.
    s.RemoveClass(5);
    ASSERT_EQ(s.ContactClassCount(), 1);
    EXPECT_EQ(s.ContactClasses(0)->GetKey(), (TRPL_KEY{5, -20}));  // was solution 2
    EXPECT_EQ(s.TaskClassCount(), 2);                               // solution 0 stays
    EXPECT_EQ(s.TaskClasses(0)->GetKey(), (TRPL_KEY{0, -30}));
}

TEST(OutlookSettingClasses, Lookups) {
    TOutlSyncSetting s = SampleSetting();
    // The key is listed under contacts and appointments, and the appointment is the one reported.
    EXPECT_EQ(s.SyncKindOfClass({2, -20}), oskAppointment);
    EXPECT_EQ(s.SyncKindOfClass({7, -21}), oskContact);
    EXPECT_EQ(s.SyncKindOfClass({0, -40}), oskInbox);
    // The inbox class has a sync kind, yet HasSyncClass does not count it.
    EXPECT_FALSE(s.HasSyncClass({0, -40}));
    EXPECT_TRUE(s.HasSyncClass({0, -30}));
    // Class -20 exists under solution 2 only; both parts of the key must match.
    EXPECT_FALSE(s.HasSyncClass({0, -20}));
    EXPECT_EQ(s.IndexOfClass({7, -21}, oskContact), 1);
    // Kinds 0 and 6 have no class list here, so the search gives -1 rather than failing.
    EXPECT_EQ(s.IndexOfClass({7, -21}, 0), -1);
    EXPECT_EQ(s.IndexOfClass({7, -21}, 6), -1);
    TClassContactDB* second = s.ContactClasses(1);
    // A class that is not in the list gives -1 and nothing is removed; the right list returns the
    // index it had, 1.
    EXPECT_EQ(s.RemoveTaskClass(second), -1);
    EXPECT_EQ(s.RemoveContactClass(second), 1);
    EXPECT_EQ(s.ContactClassCount(), 1);
}

TEST(OutlookSettingStream, Parameters) {
    EXPECT_EQ(OutlSyncGetConfParams(5, kOutlSyncSettingSection), "sol_id=5,cfg=sol,section=OutlSync.Setting,dataset=1");
    // The set form puts the section pair in quotes, while the get form above leaves it bare.
    EXPECT_EQ(OutlSyncSetConfParams(5, kOutlSyncRangeSection), "sol_id=5,cfg=sol,\"section=OutlSync.Range\",dataset=1");
}

}  // namespace
}  // namespace kx
