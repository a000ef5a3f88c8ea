// The run's object scripts and its pair walk without a server: the value
// codes written back (and read back the same), where each field goes, values
// only as DATA, and a pair without class mapping skipped as an error.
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

// The UPDATE element that writes the property, empty when there is none.
std::string UpdateOf(const std::string& script, int propertyId) {
    const std::string marker = "and property_id=" + std::to_string(propertyId) + " ";
    const size_t at = script.find(marker);
    if (at == std::string::npos) return {};
    const size_t begin = script.rfind("<UPDATE>", at);
    return script.substr(begin, script.find("</UPDATE>", at) + 9 - begin);
}

TSyncScriptInput ScriptOf(const TClassDB& cls, int kind, TSyncItem item) {
    TSyncScriptInput in;
    in.Kind = kind;
    in.Class = &cls;
    in.Item = std::move(item);
    in.SolId = 1;
    in.ClassKey = {1, 7};
    TDateTime date = 0, time = 0;
    TryEncodeDate(2026, 3, 4, date);
    TryEncodeTime(5, 6, 7, 0, time);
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
    EXPECT_EQ(GenderToCode(0), "");
    EXPECT_EQ(UnReadToCode(true), "0");
    EXPECT_EQ(UnReadToCode(false), "1");
}

TEST(OutlookRunScript, TaskFieldsGoToTheirPropertiesOrToNameAndNote) {
    TClassTaskDB cls;
    cls.LoadFromStrings({"ClassKey=1;7", "Status=0,21", "Importance=0,22", "DueDate=0,23", "Body=0,0"});
    TTaskItem task;
    task.Subject = "Porada <v> & \"$RID\"";
    task.Body = "řádek\n";
    task.Status = 1;
    TDateTime due = 0;
    TryEncodeDate(2026, 5, 1, due);
    task.DueDate = due;
    const std::string script = BuildObjectScript(ScriptOf(cls, oskTask, task));

    EXPECT_NE(UpdateOf(script, 21).find("data_to=:VALUE ,data=(select data from property_values where "
                                        "property_id=21 and data_to=:VALUE)"),
              std::string::npos)
        << script;
    EXPECT_NE(UpdateOf(script, 21).find("<DATA name=\"VALUE\">4</DATA>"), std::string::npos);
    EXPECT_NE(UpdateOf(script, 23).find("update object_props set data_to=:VALUE , last_update='2026-03-04 05:06:07'"),
              std::string::npos);
    EXPECT_NE(UpdateOf(script, 23).find(">2026-05-01<"), std::string::npos);
    // Unmapped subject and body: the object's own name and note.
    EXPECT_NE(script.find("update objects set name=:VALUE, last_update='2026-03-04 05:06:07' where object_id=$RID]]>"
                          "<DATA name=\"VALUE\">Porada &lt;v&gt; &amp; &quot;$RID&quot;</DATA>"),
              std::string::npos)
        << script;
    EXPECT_NE(script.find("update objects set note=:VALUE"), std::string::npos);
    EXPECT_NE(script.find("<DATA name=\"VALUE\" encoded=\"1\"><![CDATA[xZnDoWRlawo=]]></DATA>"), std::string::npos)
        << script;
    EXPECT_EQ(script.find("Porada &lt;v&gt;]]"), std::string::npos);
}

TEST(OutlookRunScript, UnspecifiedGenderClearsBothColumnsAndTheNameIsTrimmed) {
    TClassContactDB cls;
    cls.LoadFromStrings({"ClassKey=1;7", "IsCompany=0", "Gender=0,31"});
    TContactItem c;
    c.LastName = "Novák";
    c.FirstName = "Jan";
    c.Title = "Ing.";
    const std::string script = BuildObjectScript(ScriptOf(cls, oskContact, c));
    EXPECT_NE(UpdateOf(script, 31).find("set data_to=NULL ,data=NULL, last_update="), std::string::npos) << script;
    EXPECT_EQ(UpdateOf(script, 31).find("<DATA"), std::string::npos);
    EXPECT_NE(script.find("<DATA name=\"VALUE\">Novák Jan, Ing.</DATA>"), std::string::npos) << script;

    c.Title.clear();
    EXPECT_NE(BuildObjectScript(ScriptOf(cls, oskContact, c)).find(">Novák Jan</DATA>"), std::string::npos);
}

TEST(OutlookRunScript, NewObjectsGoUnderTheLocationOrTheTopLevelAndEndWithTheResult) {
    TClassAppointmentDB cls;
    cls.LoadFromStrings({"ClassKey=1;7", "BusyStatus=0,41"});
    TAppointmentItem a;
    a.BusyStatus = 0;
    TSyncScriptInput in = ScriptOf(cls, oskAppointment, a);
    in.UserKey = {1, 55};
    std::string script = BuildObjectScript(in);
    EXPECT_NE(script.find("make_new_object($SOL_ID,NULL,1,7,NULL,NULL)"), std::string::npos) << script;
    EXPECT_NE(script.find("make_new_relation($RID,55,-24)"), std::string::npos);
    EXPECT_NE(UpdateOf(script, 41).find(">1</DATA>"), std::string::npos);
    EXPECT_NE(script.find("<IF expr=\"'$RID'&lt;&gt;'NULL'\"><EXPRESSION name=\"RESULT\">1</EXPRESSION></IF>"
                          "</DBSETUP>"),
              std::string::npos);

    in.ParentKey = {1, 90};
    EXPECT_NE(BuildObjectScript(in).find("make_new_object(1,90,1,7,NULL,NULL)"), std::string::npos);
    in.NewObject = false;
    in.ObjectKey = {1, 300};
    script = BuildObjectScript(in);
    EXPECT_NE(script.find("<EXPRESSION name=\"RID\">300</EXPRESSION>"), std::string::npos);
    EXPECT_EQ(script.find("make_new"), std::string::npos);
}

TEST(OutlookRunScript, MailAddressesAreBoundParameters) {
    TClassInboxDB cls;
    cls.LoadFromStrings({"ClassKey=1;7"});
    TMailItem m;
    m.SenderAddress = "a'b@x.cz";
    m.RecipientAddresses = "c@x.cz, \"d e\"@x.cz";
    const std::string script = BuildObjectScript(ScriptOf(cls, oskInbox, m));
    EXPECT_NE(script.find("<DATA name=\"ADDRESS\">a'b@x.cz</DATA>"), std::string::npos) << script;
    EXPECT_NE(script.find("<DATA name=\"ADDRESS\">c@x.cz</DATA>"), std::string::npos) << script;
    EXPECT_NE(script.find("make_new_relation($RID,$OID,-50)"), std::string::npos);
    EXPECT_NE(script.find("make_new_relation($RID,$OID,-51)"), std::string::npos);
    EXPECT_EQ(script.find("a'b@x.cz]]"), std::string::npos);
}

// Pairs built by hand: the walk carries out what each proposes.
class OutlookRunWalk : public ::testing::Test {
protected:
    OutlookRunWalk()
        : outlook(std::make_unique<TPimFolderStore>(store.path())), compare(setting, outlook),
          run(compare, setting, outlook) {
        run.PostContinue = [this] { ++continues; };
        run.SendScript = [this](const std::string& script, const std::string&) { scripts.push_back(script); };
    }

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
        ASSERT_EQ(run.StartSynchronisation(), -1);
        for (int guard = 0; !run.Finished && guard < 100; ++guard) {
            if (continues == 0) return;  // a script is waiting for its reply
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
    AddPair({1, 5}, saInsDB);
    Walk();
    EXPECT_TRUE(run.Finished);
    EXPECT_TRUE(scripts.empty());
    EXPECT_EQ(run.ErrorCount, 1);
    EXPECT_EQ(run.SuccessCount, 0);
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
    ASSERT_EQ(run.StartSynchronisation(), -1);
    ASSERT_EQ(scripts.size(), 1u);
    run.ProcessReply("sqlTxtDone", "1,0,0");  // success without a key to write
    ASSERT_EQ(continues, 1);
    --continues;
    run.SynchroniseNextRow();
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
    EXPECT_TRUE(compare.DatabaseRows.empty());
}

TEST_F(OutlookRunWalk, OutlookWritesCountAndAConflictStopsTheStart) {
    ASSERT_TRUE(outlook.Connect()) << outlook.LastError();
    AddPair({1, 7}, saNone);
    compare.DatabaseRows[0].Action = saInsOutlook;
    std::get<TContactItem>(compare.DatabaseRows[0].Item).Key = {1, 40};
    std::get<TContactItem>(compare.DatabaseRows[0].Item).LastName = "Černá";
    AddPair({1, 7}, saNone);
    compare.DatabaseRows[1].Action = saUpdOutlook;
    std::get<TContactItem>(compare.DatabaseRows[1].Item).Key = {1, 41};
    compare.OutlookRows[1].EntryID = "missing";
    Walk();
    EXPECT_TRUE(run.Finished);
    EXPECT_EQ(run.SuccessCount, 1);
    EXPECT_EQ(run.ErrorCount, 1);
    EXPECT_EQ(outlook.FindContact({1, 40}), 1);
    EXPECT_EQ(run.Report.rfind("Synchronised: 1, errors: 1.\n", 0), 0u) << run.Report;
    EXPECT_NE(run.Report.find("\n\t" + outlook.LastError() + "\n"), std::string::npos) << run.Report;
    ASSERT_EQ(compare.DatabaseRows.size(), 1u);

    compare.DatabaseRows[0].Action = saConflict;
    EXPECT_EQ(run.StartSynchronisation(), 0);
    EXPECT_FALSE(run.Busy);
}

// The mail copy is made in a private folder of the temporary folder and
// removed whether the copy succeeded or not.
TEST_F(OutlookRunWalk, MailCopyLeavesNothingInTheTemporaryFolder) {
    test::TempDir temp;
    const char* old = std::getenv("TMPDIR");
    const std::string saved = old ? old : "";
    setenv("TMPDIR", temp.str().c_str(), 1);
    std::filesystem::create_directories(store.path() / "Inbox");
    std::ofstream(store.path() / "Inbox" / "001.eml", std::ios::binary) << "From: a@x.cz\r\nSubject: S\r\n\r\nB\r\n";
    ASSERT_TRUE(outlook.Connect()) << outlook.LastError();
    TClassInboxDB* cls = setting.AddInboxClass();
    cls->LoadFromStrings({"ClassKey=1;8", "Message=0,61"});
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
    run.ProcessReply("sqlTxtDone", "1,1,5");
    --continues;
    run.SynchroniseNextRow();
    if (saved.empty()) unsetenv("TMPDIR");
    else setenv("TMPDIR", saved.c_str(), 1);
    ASSERT_EQ(scripts.size(), 2u);
    EXPECT_NE(UpdateOf(scripts[0], 61).find("encoded=\"1\"><![CDATA[RnJvbTog"), std::string::npos) << scripts[0];
    EXPECT_EQ(UpdateOf(scripts[1], 61), "");  // no copy: the mail goes in without it
    EXPECT_TRUE(std::filesystem::is_empty(temp.path()));
}

}  // namespace
}  // namespace kx
