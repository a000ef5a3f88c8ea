// The run's lists of object writes and its pair walk without a server: the
// value codes written back (and read back the same), where each field goes,
// values only as element text, the server's replies as a pair's outcome, and
// a pair without class mapping skipped as an error.
#include <gtest/gtest.h>

#include <cstdlib>
#include <filesystem>
#include <fstream>
#include <string>
#include <vector>

#include "client/core/outlook/outlook_compare.h"
#include "client/core/outlook/outlook_sync_run.h"
#include "client/core/outlook/outlook_sync_script.h"
#include "client/core/pim/outlook_ole_application.h"
#include "client/core/pim/pim_folder_store.h"
#include "common/text/date_time_utils.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// The SET_VALUE element that writes the property, empty when there is none.
std::string UpdateOf(const std::string& script, int propertyId) {
    // The closing quote belongs to the marker, so property 2 does not match property 21.
    const std::string marker = "property=\"" + std::to_string(propertyId) + "\"";
    const size_t at = script.find(marker);
    if (at == std::string::npos) return {};
    // The marker lies inside the opening tag, so the start of the element is found by searching
    // backwards from it.
    const size_t begin = script.rfind("<SET_VALUE ", at);
    // 12 is the length of "</SET_VALUE>", which makes the result include the closing tag.
    return script.substr(begin, script.find("</SET_VALUE>", at) + 12 - begin);
}

TSyncScriptInput ScriptOf(const TClassDB& cls, int kind, TSyncItem item) {
    TSyncScriptInput in;
    in.Kind = kind;
    // Only the address is stored, so the class mapping must outlive the returned input.
    in.Class = &cls;
    in.Item = std::move(item);
    in.SolId = 1;
    in.ClassKey = {1, 7};
    TDateTime date = 0, time = 0;
    TryEncodeDate(2026, 3, 4, date);
    TryEncodeTime(5, 6, 7, 0, time);
    // A fixed moment, which the expected scripts repeat as "2026-03-04 05:06:07" in LAST_UPDATE.
    in.Stamp = CombineDateTime(date, time);
    return in;
}

TEST(OutlookRunScript, CodeListValuesGoBackAsTheCodesTheyAreReadFrom) {
    struct Case {
        int value;
        std::string (*write)(int);
        int (*read)(std::string_view);
        std::string code;
    };
    // Values and codes mostly differ: task status 1 is code 4 while 2 is code 1, and busy status 0
    // and 1 are swapped. A change to one direction alone breaks the round trip below.
    const std::vector<Case> cases = {
        {1, GenderToCode, GenderFromCode, "1"},          {2, GenderToCode, GenderFromCode, "0"},
        {1, TaskStatusToCode, TaskStatusFromCode, "4"},  {2, TaskStatusToCode, TaskStatusFromCode, "1"},
        {3, TaskStatusToCode, TaskStatusFromCode, "2"},  {4, TaskStatusToCode, TaskStatusFromCode, "3"},
        {0, TaskStatusToCode, TaskStatusFromCode, "0"},  {0, ImportanceToCode, ImportanceFromCode, "0"},
        {1, ImportanceToCode, ImportanceFromCode, "1"},  {2, ImportanceToCode, ImportanceFromCode, "2"},
        {0, BusyStatusToCode, BusyStatusFromCode, "1"},  {1, BusyStatusToCode, BusyStatusFromCode, "0"},
        {2, BusyStatusToCode, BusyStatusFromCode, "4"},  {3, BusyStatusToCode, BusyStatusFromCode, "3"},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(c.write(c.value), c.code) << c.value;
        EXPECT_EQ(c.read(c.write(c.value)), c.value) << c.code;
    }
    // An unspecified gender has no code. The empty result is what the script builder's null stands
    // for.
    EXPECT_EQ(GenderToCode(0), "");
    // The code is the reverse of the flag: unread is 0 and read is 1.
    EXPECT_EQ(UnReadToCode(true), "0");
    EXPECT_EQ(UnReadToCode(false), "1");
}

TEST(OutlookRunScript, TaskFieldsGoToTheirPropertiesOrToNameAndNote) {
    TClassTaskDB cls;
    // Subject has no line and Body names property 0; both count as unmapped. The other three go to
    // the properties 21 to 23.
    cls.LoadFromStrings({"ClassKey=1;7", "Status=0,21", "Importance=0,22", "DueDate=0,23", "Body=0,0"});
    TTaskItem task;
    // The subject holds markup characters and the variable's name; the expected output escapes the
    // first and leaves $RID as literal text inside the element.
    task.Subject = "Porada <v> & \"$RID\"";
    task.Body = "řádek\n";
    task.Status = 1;
    TDateTime due = 0;
    TryEncodeDate(2026, 5, 1, due);
    task.DueDate = due;
    const std::string script = BuildObjectScript(ScriptOf(cls, oskTask, task));

    // A code list's code: DATA_TO, and DATA the code's text from the list.
    EXPECT_EQ(UpdateOf(script, 21), "<SET_VALUE object=\"$RID\" property=\"21\" codeList=\"1\"><DATA_TO>4</DATA_TO>"
                                    "<LAST_UPDATE>2026-03-04 05:06:07</LAST_UPDATE></SET_VALUE>")
        << script;
    // A date is written without the codeList attribute and without a time part.
    EXPECT_EQ(UpdateOf(script, 23), "<SET_VALUE object=\"$RID\" property=\"23\"><DATA_TO>2026-05-01</DATA_TO>"
                                    "<LAST_UPDATE>2026-03-04 05:06:07</LAST_UPDATE></SET_VALUE>");
    // Unmapped subject and body: the object's own name and note.
    EXPECT_NE(script.find("<SET_OBJECT object=\"$RID\"><NAME>Porada &lt;v&gt; &amp; &quot;$RID&quot;</NAME>"
                          "<LAST_UPDATE>2026-03-04 05:06:07</LAST_UPDATE></SET_OBJECT>"),
              std::string::npos)
        << script;
    EXPECT_NE(script.find("<SET_OBJECT object=\"$RID\"><NOTE>řádek\n</NOTE>"), std::string::npos) << script;
}

TEST(OutlookRunScript, UnspecifiedGenderClearsBothColumnsAndTheNameIsTrimmed) {
    TClassContactDB cls;
    cls.LoadFromStrings({"ClassKey=1;7", "IsCompany=0", "Gender=0,31"});
    // Gender is left at its default, the unspecified value, although it is mapped to property 31.
    TContactItem c;
    c.LastName = "Novák";
    c.FirstName = "Jan";
    c.Title = "Ing.";
    const std::string script = BuildObjectScript(ScriptOf(cls, oskContact, c));
    // The element is still written, with an explicit null: leaving it out would keep an older
    // gender in the object.
    EXPECT_NE(UpdateOf(script, 31).find("codeList=\"1\"><DATA_TO null=\"1\"/><LAST_UPDATE>"), std::string::npos)
        << script;
    EXPECT_NE(script.find("<NAME>Novák Jan, Ing.</NAME>"), std::string::npos) << script;

    // With the title gone, the comma and space before it have to go as well.
    c.Title.clear();
    EXPECT_NE(BuildObjectScript(ScriptOf(cls, oskContact, c)).find("<NAME>Novák Jan</NAME>"), std::string::npos);
}

TEST(OutlookRunScript, NewObjectsGoUnderTheLocationOrTheTopLevel) {
    TClassAppointmentDB cls;
    cls.LoadFromStrings({"ClassKey=1;7", "BusyStatus=0,41"});
    TAppointmentItem a;
    a.BusyStatus = 0;
    TSyncScriptInput in = ScriptOf(cls, oskAppointment, a);
    // The user's key ends up as the target of the link, "to=55"; only the id is used, as the
    // solution stands on the root element.
    in.UserKey = {1, 55};
    std::string script = BuildObjectScript(in);
    // No parent key is set yet, so the parent attribute is empty and the object goes to the top
    // level.
    EXPECT_NE(script.find("<OBJECT_WRITES sol=\"1\"><NEW_OBJECT var=\"RID\" parent=\"\" class=\"1,7\"/>"),
              std::string::npos)
        << script;
    EXPECT_NE(script.find("<LINK from=\"$RID\" to=\"55\" relation=\"-24\"/>"), std::string::npos);
    EXPECT_NE(UpdateOf(script, 41).find("<DATA_TO>1</DATA_TO>"), std::string::npos);
    // 16 is the length of the closing root tag, so nothing may follow it.
    EXPECT_EQ(script.substr(script.size() - 16), "</OBJECT_WRITES>");

    in.ParentKey = {1, 90};
    EXPECT_NE(BuildObjectScript(in).find("<NEW_OBJECT var=\"RID\" parent=\"90\" class=\"1,7\"/>"), std::string::npos);
    // For an existing object its id 300 takes the place of $RID. Parent and user keys are still
    // set from before, yet neither a new object nor a link may be written.
    in.NewObject = false;
    in.ObjectKey = {1, 300};
    script = BuildObjectScript(in);
    EXPECT_NE(UpdateOf(script, 41).find("<SET_VALUE object=\"300\" property=\"41\""), std::string::npos) << script;
    EXPECT_EQ(script.find("NEW_OBJECT"), std::string::npos);
    EXPECT_EQ(script.find("<LINK"), std::string::npos);
}

TEST(OutlookRunScript, MailAddressesAreElementText) {
    TClassInboxDB cls;
    // No field is mapped, so the address links below do not depend on a mapping.
    cls.LoadFromStrings({"ClassKey=1;7"});
    TMailItem m;
    m.SenderAddress = "a'b@x.cz";
    m.RecipientAddresses = "c@x.cz, \"d e\"@x.cz";
    const std::string script = BuildObjectScript(ScriptOf(cls, oskInbox, m));
    // The search sets ODB and the link right after it uses it. The variable is reused for the next
    // address, so each link has to follow its own search.
    EXPECT_NE(script.find("<FIND_OBJECT var=\"ODB\" property=\"-56\">a'b@x.cz</FIND_OBJECT>"
                          "<LINK if=\"$ODB\" from=\"$RID\" to=\"$ODB\" relation=\"-50\" fill=\"1\"/>"),
              std::string::npos)
        << script;
    // The recipients come as one string, and the first address is cut off at the comma. Sender and
    // recipient differ in the relation.
    EXPECT_NE(script.find("<FIND_OBJECT var=\"ODB\" property=\"-56\">c@x.cz</FIND_OBJECT>"
                          "<LINK if=\"$ODB\" from=\"$RID\" to=\"$ODB\" relation=\"-51\" fill=\"1\"/>"),
              std::string::npos);
}

TEST(OutlookRunScript, TheServersRepliesBecomeThePairsOutcome) {
    const struct {
        std::string event, text, outcome, outcomeText;
    } cases[] = {
        {"objectsWritten", "ODB=,RID=3021", "sqlTxtDone", "1,5,3021"},
        {"objectsWritten", "", "sqlTxtDone", "1,5,0"},
        {"commandFail", "Access denied", "sqlTxtFailed", "Access denied"},
        {"commandWarning", "w", "commandWarning", "w"},
    };
    for (const auto& c : cases) {
        // Success becomes "1,5,id": 5 is the number passed in, and the id is taken from the RID
        // entry, wherever it stands in the list, or 0 without one. Other events keep their text.
        const auto [outcome, text] = SyncWritesReply(c.event, c.text, 5);
        EXPECT_EQ(outcome, c.outcome) << c.event << " " << c.text;
        EXPECT_EQ(text, c.outcomeText) << c.event << " " << c.text;
    }
}

// Pairs built by hand: the walk carries out what each proposes.
class OutlookRunWalk : public ::testing::Test {
protected:
    // The run takes the comparison, setting and outlook, so it is declared and built after them.
    OutlookRunWalk()
        : outlook(std::make_unique<TPimFolderStore>(store.path())), compare(setting, outlook),
          run(compare, setting, outlook) {
        // Continuations are counted instead of posted, which lets a test take one step at a time
        // without an event loop.
        run.PostContinue = [this] { ++continues; };
        // Scripts are collected and not answered; a test plays the server by calling ProcessReply.
        run.SendScript = [this](const std::string& script, const std::string&) { scripts.push_back(script); };
    }

    // The action is set on the Outlook side only. Tests that write to Outlook set it on the
    // database row afterwards.
    void AddPair(const TRPL_KEY& classKey, uint8_t outlookAction) {
        TSyncRow d, o;
        d.Kind = o.Kind = oskContact;
        d.ClassKey = o.ClassKey = classKey;
        d.Item = TContactItem{};
        TContactItem c;
        c.LastName = "Dvořák";
        o.Item = c;
        o.Action = outlookAction;
        compare.DatabaseRows.push_back(d);
        compare.OutlookRows.push_back(o);
    }

    // Runs the posted continuations until the run ends.
    void Walk() {
        // -1 means the run has started; otherwise the result is the row that prevents it.
        ASSERT_EQ(run.StartSynchronisation(), -1);
        // The bound turns a run that never finishes into a failed check instead of a hanging test.
        for (int guard = 0; !run.Finished && guard < 100; ++guard) {
            if (continues == 0) return;  // a script is waiting for its reply
            // Counted down before the step, as the step may ask for another continuation.
            --continues;
            run.SynchroniseNextRow();
        }
    }

    test::TempDir store;
    TOutlSyncSetting setting;
    TOutlookOLEApplication outlook;
    TOutlookSyncCompare compare;
    TOutlookSyncRun run;
    int continues = 0;
    std::vector<std::string> scripts;
};

TEST_F(OutlookRunWalk, APairWithoutClassMappingIsSkippedAsAnError) {
    // The setting has no classes at all, so the key {1, 5} finds no mapping.
    AddPair({1, 5}, saInsDB);
    Walk();
    EXPECT_TRUE(run.Finished);
    EXPECT_TRUE(scripts.empty());
    EXPECT_EQ(run.ErrorCount, 1);
    EXPECT_EQ(run.SuccessCount, 0);
    // An error is reported as the item's text, then the reason on an indented line of its own.
    EXPECT_NE(run.Report.find("Dvořák\n\t"), std::string::npos) << run.Report;
    EXPECT_EQ(compare.DatabaseRows.size(), 1u);  // kept for another run
}

TEST_F(OutlookRunWalk, RepliesCountAndOnlyResultOneSucceeds) {
    TClassContactDB* cls = setting.AddContactClass();
    cls->SolID = 1;
    cls->ClassID = 7;
    AddPair({1, 7}, saInsDB);
    AddPair({1, 7}, saInsDB);
    AddPair({1, 7}, saInsDB);
    // Started by hand and not through Walk, because a reply has to be given between the steps.
    ASSERT_EQ(run.StartSynchronisation(), -1);
    // Three pairs wait but only one script is out: the next is not sent before the reply to the
    // first.
    ASSERT_EQ(scripts.size(), 1u);
    run.ProcessReply("sqlTxtDone", "1,0,0");  // success without a key to write
    ASSERT_EQ(continues, 1);
    --continues;
    run.SynchroniseNextRow();
    // The event says done, but the leading 0 makes it an error, and the whole reply goes into the
    // report.
    run.ProcessReply("sqlTxtDone", "0,1,NULL");
    --continues;
    run.SynchroniseNextRow();
    run.ProcessReply("sqlTxtFailed", "refused");
    --continues;
    run.SynchroniseNextRow();
    EXPECT_TRUE(run.Finished);
    EXPECT_EQ(run.SuccessCount, 1);
    EXPECT_EQ(run.ErrorCount, 2);
    EXPECT_NE(run.Report.find("\n\t0,1,NULL\n"), std::string::npos) << run.Report;
    EXPECT_NE(run.Report.find("\n\trefused\n"), std::string::npos) << run.Report;
    EXPECT_EQ(compare.DatabaseRows.size(), 2u);  // the succeeded pair is gone
}

TEST_F(OutlookRunWalk, NothingToDoEndsWithTheNoneText) {
    AddPair({1, 7}, saNone);
    Walk();
    EXPECT_TRUE(run.Finished);
    EXPECT_EQ(run.Report, "Nothing was synchronised.");
    // A pair with nothing to do leaves the lists as a finished one does, without being counted.
    EXPECT_TRUE(compare.DatabaseRows.empty());
}

TEST_F(OutlookRunWalk, OutlookWritesCountAndAConflictStopsTheStart) {
    // This test writes to the store, so it needs the connection that the script tests above do
    // without.
    ASSERT_TRUE(outlook.Connect()) << outlook.LastError();
    AddPair({1, 7}, saNone);
    compare.DatabaseRows[0].Action = saInsOutlook;
    std::get<TContactItem>(compare.DatabaseRows[0].Item).Key = {1, 40};
    std::get<TContactItem>(compare.DatabaseRows[0].Item).LastName = "Černá";
    AddPair({1, 7}, saNone);
    compare.DatabaseRows[1].Action = saUpdOutlook;
    std::get<TContactItem>(compare.DatabaseRows[1].Item).Key = {1, 41};
    // No item has this id, so the update fails, while the insert before it succeeds.
    compare.OutlookRows[1].EntryID = "missing";
    Walk();
    EXPECT_TRUE(run.Finished);
    EXPECT_EQ(run.SuccessCount, 1);
    EXPECT_EQ(run.ErrorCount, 1);
    // The new contact is found by the object's key, so the key was stored along with the name.
    EXPECT_EQ(outlook.FindContact({1, 40}), 1);
    EXPECT_EQ(run.Report.rfind("Synchronised: 1, errors: 1.\n", 0), 0u) << run.Report;
    // The failed update is the last error of the store, and the report quotes its text.
    EXPECT_NE(run.Report.find("\n\t" + outlook.LastError() + "\n"), std::string::npos) << run.Report;
    ASSERT_EQ(compare.DatabaseRows.size(), 1u);

    // The finished pair was removed, so the failed one now stands in row 0.
    compare.DatabaseRows[0].Action = saConflict;
    // Returns the row of the conflict, 0 here, and the run must not stay marked as busy.
    EXPECT_EQ(run.StartSynchronisation(), 0);
    EXPECT_FALSE(run.Busy);
}

// The mail copy is made in a private folder of the temporary folder and
// removed whether the copy succeeded or not.
TEST_F(OutlookRunWalk, MailCopyLeavesNothingInTheTemporaryFolder) {
    test::TempDir temp;
    const char* old = std::getenv("TMPDIR");
    // Copied before the variable is changed, because setenv may invalidate the pointer from
    // getenv.
    const std::string saved = old ? old : "";
    // Sends temporary files to an empty folder of this test, so anything left behind can be seen.
    setenv("TMPDIR", temp.str().c_str(), 1);
    std::filesystem::create_directories(store.path() / "Inbox");
    std::ofstream(store.path() / "Inbox" / "001.eml", std::ios::binary) << "From: a@x.cz\r\nSubject: S\r\n\r\nB\r\n";
    ASSERT_TRUE(outlook.Connect()) << outlook.LastError();
    TClassInboxDB* cls = setting.AddInboxClass();
    cls->LoadFromStrings({"ClassKey=1;8", "Message=0,61"});
    // One mail exists and one does not, which covers the successful and the failed copy in a
    // single run.
    for (const char* entryId : {"Inbox/001.eml", "Inbox/missing.eml"}) {
        TSyncRow d, o;
        d.Kind = o.Kind = oskInbox;
        d.ClassKey = o.ClassKey = {1, 8};
        d.Item = TMailItem{};
        o.Item = TMailItem{};
        o.EntryID = entryId;
        o.Action = saInsDB;
        compare.DatabaseRows.push_back(d);
        compare.OutlookRows.push_back(o);
    }
    ASSERT_EQ(run.StartSynchronisation(), -1);
    // The second script is built only after this reply and the step that follows.
    run.ProcessReply("sqlTxtDone", "1,1,5");
    --continues;
    run.SynchroniseNextRow();
    // An empty saved value is treated as not set.
    if (saved.empty()) unsetenv("TMPDIR");
    else setenv("TMPDIR", saved.c_str(), 1);
    ASSERT_EQ(scripts.size(), 2u);
    EXPECT_NE(UpdateOf(scripts[0], 61).find("<DATA_BINARY encoded=\"1\">RnJvbTog"), std::string::npos) << scripts[0];
    // The script is still sent, but without a value for property 61.
    EXPECT_EQ(UpdateOf(scripts[1], 61), "");  // no copy: the mail goes in without it
    EXPECT_TRUE(std::filesystem::is_empty(temp.path()));
}

}  // namespace
}  // namespace kx
