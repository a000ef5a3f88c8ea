// The comparison: proposed actions, join grades, the object queries, the
// reading of object rows, and a range pass over a real folder store.
#include <gtest/gtest.h>

#include "client/core/outlook/outlook_compare.h"
#include "client/core/pim/outlook_ole_application.h"
#include "client/core/pim/pim_folder_store.h"
#include "common/language/language_manager.h"
#include "common/text/base64.h"
#include "common/xml/xml_document.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

using test::TempDir;

// Gives each test an empty store folder, an empty setting and a comparison over both. No server is
// needed: a test either calls the rules directly or answers the queries itself through SendSelect.
class OutlookCompareTest : public ::testing::Test {
protected:
    OutlookCompareTest() : outlook(std::make_unique<TPimFolderStore>(dir.path())), compare(setting, outlook) {
        compare.SolId = 3;
        // The 77 comes back in the expected SQL as the target of the relation that marks an object
        // as handled by the current user.
        compare.CurrentUserKey = {3, 77};
    }

    TSyncRow Row(int kind, TSyncItem item, uint8_t action = saNone) {
        TSyncRow row;
        row.Kind = kind;
        row.Item = std::move(item);
        row.Action = action;
        return row;
    }

    // The folder comes first because the store takes its path, and the comparison last because it
    // works on the setting and the Outlook object.
    TempDir dir;
    TOutlSyncSetting setting;
    TOutlookOLEApplication outlook;
    TOutlookSyncCompare compare;
};

// Two contacts made with the same arguments are equal in all fields. A table row therefore shows
// by its arguments exactly what differs between the two sides.
TContactItem Contact(TRPL_KEY key, TDateTime lastSync, std::string email = "a@b.cz", std::string company = "Firma") {
    TContactItem c;
    c.Key = key;
    c.LastSync = lastSync;
    c.FirstName = "Jan";
    c.LastName = "Novák";
    c.Email1Address = std::move(email);
    c.CompanyName = std::move(company);
    return c;
}

TTaskItem Task(TRPL_KEY key, TDateTime lastSync, int status = 0) {
    TTaskItem t;
    t.Key = key;
    t.LastSync = lastSync;
    t.Subject = "Úkol";
    t.Status = status;
    return t;
}

TAppointmentItem Appointment(TRPL_KEY key, TDateTime lastSync, int busy = 2) {
    TAppointmentItem a;
    a.Key = key;
    a.LastSync = lastSync;
    a.Subject = "Porada";
    a.BusyStatus = busy;
    return a;
}

// In the table d is the object's row and o the Outlook item's row. ProposeAction looks at both
// keys, then at the synchronisation times and the contents, and writes one action into each row.
TEST_F(OutlookCompareTest, ProposedActions) {
    const TRPL_KEY k{3, 17}, other{3, 18}, none{};
    struct Case {
        const char* what;
        int kind;
        TSyncItem d, o;
        bool deleteOption;
        uint8_t dAction, oAction;
    };
    // With equal keys the times decide first: 6 against 5 means the object is newer, so Outlook is
    // updated even though the e-mail differs too. At 5 against 5 the contents decide, and another
    // e-mail updates the database. A company name missing on one side does not count as a change.
    // With the delete option on, task status 2 or 4 and busy status 0 remove the Outlook item,
    // even when the object is newer, but a change made in Outlook goes first and is saved.
    const Case cases[] = {
        {"no keys", oskContact, Contact(none, 0), Contact(none, 0), false, saNone, saInsDB},
        {"object only", oskContact, Contact(k, 5), Contact(none, 0), false, saInsOutlook, saNone},
        {"item of an object not loaded", oskContact, Contact(none, 0), Contact(k, 5), false, saNone, saDelOutlook},
        {"object changed since (both changed)", oskContact, Contact(k, 6), Contact(k, 5, "x@y.cz"), false, saUpdOutlook,
         saNone},
        {"same time, same contents", oskContact, Contact(k, 5), Contact(k, 5), false, saNone, saNone},
        {"same time, other e-mail", oskContact, Contact(k, 5), Contact(k, 5, "x@y.cz"), false, saNone, saUpdDB},
        {"same time, company only in Outlook", oskContact, Contact(k, 5, "a@b.cz", ""), Contact(k, 5), false, saNone,
         saNone},
        {"keys differ", oskContact, Contact(k, 5), Contact(other, 5), false, saConflict, saConflict},
        {"finished task without partner", oskTask, Task(k, 5, 2), Task(none, 0), true, saNone, saNone},
        {"finished task, unchanged partner", oskTask, Task(k, 5, 2), Task(k, 5, 2), true, saNone, saDelOutlook},
        {"finished task, option off", oskTask, Task(k, 5, 2), Task(none, 0), false, saInsOutlook, saNone},
        {"deferred task, object changed", oskTask, Task(k, 6, 4), Task(k, 5, 4), true, saNone, saDelOutlook},
        {"task changed in Outlook", oskTask, Task(k, 5, 2), Task(k, 5, 1), true, saNone, saUpdDB},
        {"free appointment, unchanged", oskAppointment, Appointment(k, 5, 0), Appointment(k, 5, 0), true, saNone,
         saDelOutlook},
        {"busy appointment, unchanged", oskAppointment, Appointment(k, 5), Appointment(k, 5), true, saNone, saNone},
        {"mail", oskInbox, TMailItem{}, TMailItem{}, false, saNone, saInsDB},
    };
    for (const Case& c : cases) {
        // ProposeAction reads both options from the shared setting, so they are set anew for each
        // case.
        setting.DeleteTasks = setting.DeleteAppointments = c.deleteOption;
        // Both rows start with action 9, which none of the cases expects. A saNone in the result
        // was therefore really written and is not a leftover.
        TSyncRow d = Row(c.kind, c.d, 9), o = Row(c.kind, c.o, 9);
        compare.ProposeAction(d, o);
        EXPECT_EQ(d.Action, c.dAction) << c.what;
        EXPECT_EQ(o.Action, c.oAction) << c.what;
    }
}

// An unchanged pair whose item holds what the class does not keep settles:
// only the fields an update of the object writes are compared.
TEST_F(OutlookCompareTest, ProposedActionsCompareWhatTheClassKeeps) {
    // This class keeps title, first name, last name and e-mail. Properties are addressed by index,
    // so the numbers here depend on the order inside the class.
    TClassContactDB* person = setting.AddContactClass();
    person->SolID = 3;
    person->ClassID = -20;
    person->GetProperty(1)->PropertyID = -2;  // Title
    person->GetProperty(2)->PropertyID = -3;  // FirstName
    person->GetProperty(3)->PropertyID = -4;  // LastName
    person->GetProperty(5)->PropertyID = -10; // Email1Address
    // The last name has no property here, so the object's name is compared with a name composed
    // from the item.
    TClassContactDB* byName = setting.AddContactClass();  // the last name is the object's name
    byName->SolID = 3;
    byName->ClassID = -21;
    byName->GetProperty(2)->PropertyID = -3;
    TClassAppointmentDB* appointment = setting.AddAppointmentClass();
    appointment->SolID = 3;
    appointment->ClassID = -31;
    appointment->GetProperty(1)->PropertyID = -51;  // StartTime
    const TRPL_KEY k{3, 17};
    // Both sides get the same key and time, so the contents alone decide the action. The first
    // name stays Jan from the helper, which the composed names below rely on.
    const auto contact = [&](std::string last, std::string suffix, std::string company = {}) {
        TContactItem c = Contact(k, 5, "a@b.cz", std::move(company));
        c.Title = "Ing.";
        c.LastName = std::move(last);
        c.Suffix = std::move(suffix);
        return c;
    };
    const auto meeting = [&](TDateTime start, std::string location) {
        TAppointmentItem a = Appointment(k, 5);
        a.Start = start;
        a.Location = std::move(location);
        return a;
    };
    struct Case {
        const char* what;
        int kind;
        TRPL_KEY classKey;
        TSyncItem d, o;
        uint8_t oAction;
    };
    // The suffix shows the difference between the classes. Class -20 has no property for it, so
    // "Ph.D." in Outlook changes nothing. Class -21 composes "Novák Jan, Ing. Ph.D." from last
    // name, first name, title and suffix: an object with that very name is unchanged, while "Novák
    // Jan, Ing." leads to an update. With an empty class key all fields count, and the suffix
    // alone is enough for an update.
    const Case cases[] = {
        {"suffix the class does not keep", oskContact, {3, -20}, contact("Novák", ""), contact("Novák", "Ph.D."), saNone},
        {"mapped last name changed", oskContact, {3, -20}, contact("Novák", ""), contact("Nováková", ""), saUpdDB},
        {"organisation only on the object", oskContact, {3, -20}, contact("Novák", "", "Firma"), contact("Novák", ""),
         saNone},
        {"object name as composed", oskContact, {3, -21}, contact("Novák Jan, Ing. Ph.D.", ""),
         contact("Novák", "Ph.D."), saNone},
        {"object name differs", oskContact, {3, -21}, contact("Novák Jan, Ing.", ""), contact("Novák", "Ph.D."),
         saUpdDB},
        {"no class: every field", oskContact, {}, contact("Novák", ""), contact("Novák", "Ph.D."), saUpdDB},
        {"location the class does not keep", oskAppointment, {3, -31}, meeting(45000.5, ""), meeting(45000.5, "Sál"),
         saNone},
        {"mapped start moved", oskAppointment, {3, -31}, meeting(45000.5, ""), meeting(45000.75, ""), saUpdDB},
    };
    for (const Case& c : cases) {
        TSyncRow d = Row(c.kind, c.d), o = Row(c.kind, c.o);
        // The class key is what leads ProposeAction to the mapping, so it is set on both rows
        // before the call.
        d.ClassKey = o.ClassKey = c.classKey;
        compare.ProposeAction(d, o);
        // Times are equal throughout the table, so the object's side never gets an action.
        EXPECT_EQ(d.Action, saNone) << c.what;
        EXPECT_EQ(o.Action, c.oAction) << c.what;
    }
}

// Grade 1 is a full match, 2 a likely one and 0 none. The grade depends on the contents alone, as
// the items here have no keys.
TEST_F(OutlookCompareTest, JoinGrades) {
    const auto company = [](std::string name, std::string orgId = {}) {
        TContactItem c;
        c.CompanyName = std::move(name);
        c.OrganizationalIDNumber = std::move(orgId);
        return c;
    };
    // The company name stays empty, so these contacts are graded as persons and not as companies.
    const auto person = [](std::string title, std::string first, std::string last, std::string govId = {}) {
        TContactItem c;
        c.Title = std::move(title);
        c.FirstName = std::move(first);
        c.LastName = std::move(last);
        c.GovernmentIDNumber = std::move(govId);
        return c;
    };
    TTaskItem t1 = Task({}, 0), t2 = Task({}, 0);
    t1.StartDate = 100;
    t2.StartDate = 101;
    struct Case {
        const char* what;
        TSyncItem a, b;
        int grade;
    };
    // Upper and lower case are ignored for accented letters as well, so "ŽLUŤÁSEK" equals
    // "žluťásek". A name that begins the other one, or an equal id under different names, gives 2.
    // For persons a different title lowers the grade from 1 to 2. Two tasks with the same subject
    // give 1 when the start is also equal, as t1 with itself, and 2 when just one of them had its
    // start set to 100.
    const Case cases[] = {
        {"companies differing in case", company("ŽLUŤÁSEK s.r.o."), company("žluťásek S.R.O."), 1},
        {"company name begins the other", company("Firma"), company("Firma Novák a syn"), 2},
        {"other companies", company("Firma"), company("Jiná"), 0},
        {"equal organisation ids", company("Alfa", "123"), company("Beta", "123"), 2},
        {"same person", person("Ing.", "Jan", "Novák"), person("ing.", "JAN", "novák"), 1},
        {"other titles", person("Ing.", "Jan", "Novák"), person("Mgr.", "Jan", "Novák"), 2},
        {"same government id", person("", "Jan", "Novák", "750312/1234"), person("", "Honza", "N.", "750312/1234"), 2},
        {"other persons", person("", "Jan", "Novák"), person("", "Eva", "Malá"), 0},
        {"tasks on the same start", t1, Task({}, 0), 2},
        {"tasks on the same day value", t1, t1, 1},
        {"tasks of other subjects", t1, TTaskItem{}, 0},
        {"mail", TMailItem{}, TMailItem{}, 0},
    };
    for (const Case& c : cases) EXPECT_EQ(JoinMatchGrade(c.a, c.b), c.grade) << c.what;
    (void)t2;
}

TEST_F(OutlookCompareTest, ObjectQueriesOfEachClass) {
    // Few properties are mapped, so the expected statements also show that an unmapped property
    // leaves no column and no join behind.
    TClassContactDB* person = setting.AddContactClass();
    person->SolID = 3;
    person->ClassID = -20;
    person->GetProperty(2)->PropertyID = -3;   // FirstName
    person->GetProperty(5)->PropertyID = -10;  // Email1Address
    person->GetProperty(14)->PropertyID = -12; // Gender
    TClassContactDB* company = setting.AddContactClass();
    company->SolID = 3;
    company->ClassID = -21;
    company->IsCompany = true;
    TClassTaskDB* task = setting.AddTaskClass();
    task->SolID = 3;
    task->ClassID = -30;
    task->GetProperty(0)->PropertyID = -40;  // StartDate
    task->GetProperty(4)->PropertyID = -41;  // Status
    TClassAppointmentDB* appointment = setting.AddAppointmentClass();
    appointment->SolID = 3;
    appointment->ClassID = -31;
    appointment->GetProperty(7)->PropertyID = -50;  // Body

    // This column is expected for tasks and appointments but not for contacts. It finds the
    // relation between the object and the current user, and reading the row later depends on it.
    const std::string solve =
        ", (select relo.orel_id from object_rels_for_object(o.sol_id,o.object_id,0) relo where relo.relation_id=-24 "
        "and relo.target_id=77) as SOLVE";
    // The text begins with a blank and the parts before it end with one, so the statements hold
    // two blanks there. The comparison is exact, so both must stay.
    const std::string join = " left join object_props_for_object(o.sol_id,o.object_id,0) ";
    struct Case {
        int kind;
        TRPL_KEY classKey;
        bool single;
        std::string sql;
    };
    // The number in an alias belongs to the column and not to its position: op18 stands between
    // op6 and op15. It also names the matching time column, such as LAST_UPDATE_4 for op4. The
    // street number is read even for the company, which maps nothing. Values come from DATA, but
    // from DATA_TO for gender and status and from DATA_BINARY for a mapped body. A task without a
    // mapped body takes the object's note. A single object is read by its key 1234, while a list
    // starts from v_objects.
    const Case cases[] = {
        {oskContact, {3, -20}, true,
         "select o.sol_id, o.object_id, o.icon_id, o.LAST_UPDATE, O.O_NAME as LASTNAME, op4.DATA as FIRSTNAME, "
         "op4.last_update as LAST_UPDATE_4, (select relo.target from object_rels_for_object(o.sol_id,o.object_id,0) "
         "relo where relo.relation_id=-1) as COMPANYNAME, op6.DATA as EMAIL1ADDRESS, op6.last_update as LAST_UPDATE_6, "
         "op18.DATA as STREET_NUMBER, op18.last_update as LAST_UPDATE_18, op15.DATA_TO as GENDER, op15.last_update as "
         "LAST_UPDATE_15 from objects_by_key(3,1234) o " +
             join + "op4 on op4.property_id=-3" + join + "op6 on op6.property_id=-10" + join +
             "op18 on op18.property_id=-52" + join + "op15 on op15.property_id=-12 where o.object_id is not null"},
        {oskContact, {3, -21}, false,
         "select o.sol_id, o.object_id, o.icon_id, o.LAST_UPDATE, O.O_NAME as COMPANYNAME, op18.DATA as STREET_NUMBER, "
         "op18.last_update as LAST_UPDATE_18 from v_objects a left join objects_by_key(3,a.object_id) o on 1=1 " +
             join + "op18 on op18.property_id=-52 where o.object_id is not null"},
        {oskTask, {3, -30}, false,
         "select o.sol_id, o.object_id, o.icon_id, o.LAST_UPDATE" + solve +
             ", O.O_NAME as SUBJECT, O.NOTE as BODY, op3.DATA as STARTDATE, op3.last_update as LAST_UPDATE_3, "
             "op7.DATA_TO as STATUS, op7.last_update as LAST_UPDATE_7 from v_objects a left join "
             "objects_by_key(3,a.object_id) o on 1=1 " +
             join + "op3 on op3.property_id=-40" + join + "op7 on op7.property_id=-41 where o.object_id is not null"},
        {oskAppointment, {3, -31}, true,
         "select o.sol_id, o.object_id, o.icon_id, o.LAST_UPDATE" + solve +
             ", O.O_NAME as SUBJECT, op2.DATA_BINARY as BODY, op2.last_update as LAST_UPDATE_2 from "
             "objects_by_key(3,1234) o " +
             join + "op2 on op2.property_id=-50 where o.object_id is not null"},
    };
    for (const Case& c : cases) {
        TSyncRow row = Row(c.kind, NewSyncItem(c.kind));
        row.ClassKey = c.classKey;
        // The item is a variant, so the key is set through a visitor. The empty alternative has no
        // Key member, and the constexpr test keeps that line from being compiled for it.
        std::visit([](auto& i) {
            if constexpr (!std::is_same_v<std::decay_t<decltype(i)>, std::monostate>) i.Key = {3, 1234};
        }, row.Item);
        EXPECT_EQ(compare.BuildObjectSelect(row, c.single), c.sql) << c.kind;
    }

    // The range adds the class, the location and the period of the mapped dates.
    compare.Range.TasksRange = true;
    compare.Range.TasksFrom = EncodeDate(2024, 5, 1);
    // The end day is meant to be included: 31 May is written as '2024-06-01', so a task at 15:00
    // on that day still falls within the period.
    compare.Range.TasksTo = EncodeDate(2024, 5, 31);
    compare.Range.InTasksLocation.SetKeyText("3;500");
    const std::string range = compare.BuildRangeSelect(oskTask, *task);
    // The part before the condition is already covered by the table above, so only the text from
    // "where" on is compared.
    EXPECT_EQ(range.substr(range.find("where o.object_id")),
              "where o.object_id is not null and o.state_flag=0 and o.csol_id=3 and o.class_id=-30 and (select 1 from "
              "object_parents(o.sol_id,o.object_id) where sol_id=3 and parent_id=500)=1 and (op3.data between "
              "'2024-05-01' and '2024-06-01')");
    // With no date mapped the period has no effect.
    compare.Range.AppsRange = true;
    // This class maps nothing but the body. There is no date column to compare with, so switching
    // the period on adds no condition.
    const std::string apps = compare.BuildRangeSelect(oskAppointment, *appointment);
    EXPECT_EQ(apps.substr(apps.find("where o.object_id")),
              "where o.object_id is not null and o.state_flag=0 and o.csol_id=3 and o.class_id=-31");
}

TEST_F(OutlookCompareTest, ObjectRowsRead) {
    setting.AddTaskClass()->ClassID = -30;
    // Four rows, each read into a different kind of item below: a person with several times, a
    // company without a key, an appointment with SOLVE and a task without it. The body is Base64
    // text, as it comes from a binary column.
    const XmlDocument doc = XmlDocument::LoadMemory(
        "<DATASET>"
        "<R><SOL_ID>3</SOL_ID><OBJECT_ID>17</OBJECT_ID><ICON_ID>9</ICON_ID><LAST_UPDATE>2024-05-01 10:00:00</LAST_UPDATE>"
        "<LASTNAME>Novák</LASTNAME><FIRSTNAME>Jan</FIRSTNAME><MAILINGADDRESSSTREET>Dlouhá 5</MAILINGADDRESSSTREET>"
        "<STREET_NUMBER> 5 </STREET_NUMBER><GENDER>0</GENDER><LAST_UPDATE_4>2024-06-01 08:00:00</LAST_UPDATE_4></R>"
        "<R><MAILINGADDRESSSTREET>Dlouhá 5</MAILINGADDRESSSTREET><STREET_NUMBER>7</STREET_NUMBER><COMPANYNAME>Alfa"
        "</COMPANYNAME></R>"
        "<R><SUBJECT>Porada</SUBJECT><BUSYSTATUS>1</BUSYSTATUS><IMPORTANCE></IMPORTANCE><BODY>" +
        EncodeBase64("Text poznámky") +
        "</BODY><SOLVE>12</SOLVE></R>"
        "<R><SUBJECT>Cizí</SUBJECT><STATUS>3</STATUS></R></DATASET>");
    const std::vector<XmlNode> rows = doc.root().children("R");
    TSyncRow person = Row(oskContact, NewSyncItem(oskContact));
    // The return value is the name to show, composed of first and last name.
    EXPECT_EQ(compare.ReadObjectRow(person, rows[0], false), "Jan Novák");
    const auto& c = std::get<TContactItem>(person.Item);
    EXPECT_EQ(c.Key, (TRPL_KEY{3, 17}));
    // The street already holds the number 5, so it is not added a second time. The blanks around
    // the number in the row must not hide that.
    EXPECT_EQ(c.MailingAddressStreet, "Dlouhá 5");
    // The database code and the item's value differ: code 0 is read as gender 2.
    EXPECT_EQ(c.Gender, 2);
    // The latest of all the times in the row wins. The object itself was updated on 1 May, but one
    // of its properties on 1 June at 08:00, which is 8 / 24 of a day.
    EXPECT_EQ(c.LastSync, EncodeDate(2024, 6, 1) + 8.0 / 24);
    // The row gives an icon id without a solution, so the solution part of the key is 0.
    EXPECT_EQ(person.IconKey, (TRPL_KEY{0, 9}));
    TSyncRow firm = Row(oskContact, Contact({3, 5}, 0));
    EXPECT_EQ(compare.ReadObjectRow(firm, rows[1], true), "Alfa");
    // Here the number 7 is not yet in the street and is appended: "Dlouhá 5" becomes "Dlouhá 5 7".
    EXPECT_EQ(std::get<TContactItem>(firm.Item).MailingAddressStreet, "Dlouhá 5 7");
    EXPECT_EQ(std::get<TContactItem>(firm.Item).Key, (TRPL_KEY{3, 5}));  // single object: the key stays

    TSyncRow appointment = Row(oskAppointment, NewSyncItem(oskAppointment));
    appointment.ClassKey = {3, -31};
    EXPECT_EQ(compare.ReadObjectRow(appointment, rows[2], false), "Porada");
    const auto& a = std::get<TAppointmentItem>(appointment.Item);
    EXPECT_EQ(a.BusyStatus, 0);   // code 1 is free
    EXPECT_EQ(a.Importance, 0);   // empty is low
    EXPECT_EQ(a.Body, "Text poznámky");
    // SOLVE has the value 12, so the current user handles this object and the row keeps its class.
    EXPECT_EQ(appointment.ClassKey, (TRPL_KEY{3, -31}));
    TSyncRow task = Row(oskTask, NewSyncItem(oskTask));
    task.ClassKey = {0, -30};
    compare.ReadObjectRow(task, rows[3], false);
    // Task status is translated too: database code 3 becomes item status 4.
    EXPECT_EQ(std::get<TTaskItem>(task.Item).Status, 4);
    EXPECT_TRUE(task.ClassKey.IsEmpty());  // not handled by the current user
}

TEST_F(OutlookCompareTest, RangeOverAStoreWithAKeyedAndAnUnkeyedContact) {
    TClassContactDB* cls = setting.AddContactClass();
    cls->SolID = 3;
    cls->ClassID = -20;
    cls->GetProperty(2)->PropertyID = -3;
    cls->GetProperty(3)->PropertyID = -4;
    std::filesystem::create_directories(dir.path() / "Contacts");
    ASSERT_TRUE(outlook.Connect());
    TContactItem keyed;
    keyed.FirstName = "Jan";
    keyed.LastName = "Novák";
    keyed.Key = {3, 17};
    // Half a day is noon, the same moment as LAST_UPDATE in the reply below. Equal times and equal
    // names make this pair unchanged.
    keyed.LastSync = EncodeDate(2024, 5, 1) + 0.5;
    ASSERT_TRUE(outlook.AddContact(keyed));
    TContactItem loose;
    // Without a key this contact cannot be paired with an object, so it has to appear as new for
    // the database.
    loose.FirstName = "Eva";
    loose.LastName = "Malá";
    ASSERT_TRUE(outlook.AddContact(loose));

    std::vector<std::string> sent;
    // The reply is delivered inside the send call, so the whole loading is over when
    // StartLoadRange returns and no event loop is needed. The statement is recorded before the
    // reply, because the size of the list chooses the answer. A second query would get text that
    // cannot be read and so would show up in the report.
    compare.SendSelect = [&](const std::string& sql) {
        sent.push_back(sql);
        compare.ReceiveStream(sent.size() == 1 ? "<DATASET><R><SOL_ID>3</SOL_ID><OBJECT_ID>17</OBJECT_ID>"
                                                 "<LAST_UPDATE>2024-05-01 12:00:00</LAST_UPDATE><LASTNAME>Novák</LASTNAME>"
                                                 "<FIRSTNAME>Jan</FIRSTNAME></R></DATASET>"
                                               : "not a document");
    };
    compare.Range.SyncContacts = true;
    compare.Range.ContactsOutlook = true;
    compare.StartLoadRange();
    ASSERT_EQ(sent.size(), 1u);
    EXPECT_TRUE(compare.Loaded);
    // The keyed contact paired with its unchanged object and was dropped.
    ASSERT_EQ(compare.DatabaseRows.size(), 1u);
    // The two lists run in parallel: the same index on both sides is one pair. The new contact
    // therefore has a row without an action opposite it.
    ASSERT_EQ(compare.OutlookRows.size(), 1u);
    EXPECT_EQ(compare.OutlookRows[0].Action, saInsDB);
    EXPECT_EQ(compare.DatabaseRows[0].Action, saNone);
    EXPECT_EQ(std::get<TContactItem>(compare.OutlookRows[0].Item).FirstName, "Eva");
    // The item has no object yet, so its class comes from the one contact class in the setting.
    EXPECT_EQ(compare.OutlookRows[0].ClassKey, (TRPL_KEY{3, -20}));
    EXPECT_EQ(compare.OutlookRows[0].OutlookIndex > 0, true);
    EXPECT_FALSE(compare.OutlookRows[0].EntryID.empty());
    EXPECT_EQ(compare.Report, "");
}

TEST_F(OutlookCompareTest, AnUnreadableReplyIsReportedAndTheLoadingGoesOn) {
    // Two classes lead to two queries, so one reply can fail while the other is still read.
    for (int id : {-20, -21}) {
        TClassContactDB* cls = setting.AddContactClass();
        cls->SolID = 3;
        cls->ClassID = id;
    }
    int sent = 0;
    compare.SendSelect = [&](const std::string&) {
        // Counted before the reply is handed over, because the reply itself can set off the next
        // query inside this call.
        ++sent;
        compare.ReceiveStream(sent == 1 ? "<DATASET><R>" : "<DATASET><R><OBJECT_ID>4</OBJECT_ID></R></DATASET>");
    };
    compare.Range.SyncContacts = true;
    compare.StartLoadRange();
    EXPECT_EQ(sent, 2);
    // The broken first reply adds no row; object 4 from the second one does.
    ASSERT_EQ(compare.DatabaseRows.size(), 1u);
    const std::string error = LangConst("MT_COMMONERROR");
    // Finding the text at position 0 means that the report begins with it. An entry starts with a
    // line break and the translated error word.
    EXPECT_EQ(compare.Report.rfind("\n" + error + " ", 0), 0u) << compare.Report;
    EXPECT_NE(compare.Report.find("not well-formed"), std::string::npos) << compare.Report;

    // Without the store folder the mail client cannot be reached: said too.
    TOutlookOLEApplication missing(std::make_unique<TPimFolderStore>(dir.path() / "none"));
    // A comparison of its own is needed, as the fixture's one is bound to the store that exists.
    TOutlookSyncCompare alone(setting, missing);
    // The database side answers properly with an empty set, so the error in the report can come
    // from the Outlook side alone.
    alone.SendSelect = [&](const std::string&) { alone.ReceiveStream("<DATASET/>"); };
    alone.Range.SyncContacts = true;
    alone.StartLoadRange();
    EXPECT_EQ(alone.Report.rfind("\n" + error + " ", 0), 0u) << alone.Report;
    EXPECT_NE(alone.Report.find("does not exist"), std::string::npos) << alone.Report;
    // Loading counts as finished even after an error, so waiting for Loaded does not hang.
    EXPECT_TRUE(alone.Loaded);
}

// Loading given objects differs from loading a range: an unchanged pair stays in the lists instead
// of being dropped, so the object that was asked for remains visible.
TEST_F(OutlookCompareTest, GivenObjectsKeepPairsWithoutActions) {
    TClassContactDB* person = setting.AddContactClass();
    person->ClassID = -20;
    person->GetProperty(2)->PropertyID = -3;   // FirstName
    person->GetProperty(3)->PropertyID = -4;   // LastName
    person->GetProperty(5)->PropertyID = -10;  // Email1Address
    std::filesystem::create_directories(dir.path() / "Contacts");
    ASSERT_TRUE(outlook.Connect());
    // Name, e-mail, company and time are the same as in the reply for object 17, which makes the
    // pair unchanged. The keys here use solution 0.
    TContactItem item = Contact({0, 17}, EncodeDate(2024, 5, 1));
    ASSERT_TRUE(outlook.AddContact(item));
    // Object 17 has its item in the store and object 18 has none.
    compare.AddGivenObject({0, 17}, {0, -20}, oskContact);
    compare.AddGivenObject({0, 18}, {0, -20}, oskContact);
    compare.SendSelect = [&](const std::string& sql) {
        // The answer is chosen by the key in the statement and not by a counter, so the test does
        // not depend on the order of the queries. The solution in it is 0, from the object's key,
        // and not the 3 of SolId.
        const bool first = sql.find("objects_by_key(0,17)") != std::string::npos;
        compare.ReceiveStream(first ? "<DATASET><R><LAST_UPDATE>2024-05-01 00:00:00</LAST_UPDATE><FIRSTNAME>Jan"
                                      "</FIRSTNAME><LASTNAME>Novák</LASTNAME><EMAIL1ADDRESS>a@b.cz</EMAIL1ADDRESS>"
                                      "<COMPANYNAME>Firma</COMPANYNAME></R></DATASET>"
                                    : "<DATASET/>");
    };
    compare.StartLoadGivenObjects();
    ASSERT_EQ(compare.DatabaseRows.size(), 2u);
    // The rows are looked up by kind and key, as their order is not part of what is tested. The
    // index found is valid for the Outlook list too.
    const int paired = compare.FindDatabaseRow(oskContact, {0, 17});
    const int alone = compare.FindDatabaseRow(oskContact, {0, 18});
    ASSERT_GE(paired, 0);
    ASSERT_GE(alone, 0);
    EXPECT_EQ(compare.DatabaseRows[paired].Action, saNone);
    EXPECT_EQ(compare.OutlookRows[paired].Action, saNone);
    // Positions in the store begin at 1, so 0 further down means that there is no item.
    EXPECT_EQ(compare.OutlookRows[paired].OutlookIndex, 1);
    // The reply for this object was empty, and still it is proposed for Outlook, because no item
    // with its key was found.
    EXPECT_EQ(compare.DatabaseRows[alone].Action, saInsOutlook);
    EXPECT_EQ(compare.OutlookRows[alone].OutlookIndex, 0);
}

}  // namespace
}  // namespace kx
