// The data box settings and the records' scripts against the real KxSrv4:
// what a save sends and stores, what a load reads back (both forms), and
// scripts the server runs into objects, as isql-fb reads them.
#include <gtest/gtest.h>

#include "common/text/base64.h"
#include "common/text/code_pages.h"
#include "plugins/mailvault/core/mailvault_records.h"
#include "plugins/mailvault/core/mailvault_sample_settings.h"
#include "plugins/mailvault/core/mailvault_server_fixture.h"
#include "common/files/atomic_file.h"
#include "support/temp_dir.h"

namespace mailvault {
namespace {

using kx::test::WaitUntil;
using test::MailvaultServer;

// Evaluates an XPath expression in a separate xmllint process instead of through the project's own
// XML classes. The text is put into a file because xmllint is given a path, and dir has to live
// until the process has ended. Trailing line ends are cut, so a count compares as "12" and not as
// "12\n".
std::string Xpath(const std::string& xml, const std::string& expr) {
    kx::test::TempDir dir;
    const std::string file = (dir.path() / "sent.xml").string();
    kx::WriteFileAtomic(file, xml);
    std::string out = kx::test::RunProcess({"xmllint", "--xpath", expr, file}).output;
    while (!out.empty() && (out.back() == '\n' || out.back() == '\r')) out.pop_back();
    return out;
}

// Counts what a settings object reports. The three callbacks capture this, so the struct must stay
// where it is, neither copied nor moved, for as long as the bound settings can still fire them.
struct TEvents {
    std::vector<std::string> errors;
    int loaded = 0, saved = 0;
    void Bind(TKX_SettingMailvault& s) {
        s.OnError = [this](TKX_SettingMailvault&, const std::string& e) { errors.push_back(e); };
        s.OnLoaded = [this](TKX_SettingMailvault&) { ++loaded; };
        s.OnSaved = [this](TKX_SettingMailvault&) { ++saved; };
    }
};

using MailvaultSettingsServer = MailvaultServer;

// Follows one set of values the whole way: the command that is sent, the rows in CONF_SOLUTION,
// and a second settings object that loads them again.
TEST_F(MailvaultSettingsServer, ASaveStoresTwelveRowsThatALoadReadsBack) {
    TKX_SettingMailvault s;
    test::FillSampleSettings(s);
    TEvents events;
    events.Bind(s);
    s.Save();
    // Waits for either outcome, so a refused save ends the wait at once and the next line can
    // print the server's error instead of a bare timeout.
    ASSERT_TRUE(WaitUntil([&] { return events.saved + events.errors.size() > 0; })) << ui.AllConsole();
    ASSERT_EQ(events.saved, 1) << (events.errors.empty() ? "" : events.errors[0]);
    ASSERT_EQ(test::gMailvaultSent.size(), 1u);
    const test::TSentCommand& sent = test::gMailvaultSent[0];
    EXPECT_EQ(sent.Name, "setConfSection");
    EXPECT_EQ(sent.Params, "sol_id=488,cfg=sol,\"section=Mailvault.Setting\",dataset=1");
    // The two counts belong together: twelve rows in all and twelve with the section name mean
    // that no row goes out under another section.
    EXPECT_EQ(Xpath(sent.Stream, "count(/DATASET/R)"), "12");
    EXPECT_EQ(Xpath(sent.Stream, "count(/DATASET/R[SECTION='Mailvault.Setting'])"), "12");

    // Reads the table through isql, past the plugin's own loading code, so an error made alike in
    // saving and loading would still show here.
    const auto rows = Isql().Query("select NAME, DATA from CONF_SOLUTION where SOL_ID=488 and "
                                   "SECTION='Mailvault.Setting' order by NAME;");
    ASSERT_EQ(rows.size(), 12u);
    EXPECT_EQ(rows[0].at("NAME"), "AuthorizedCA");
    std::map<std::string, std::string> data;
    for (const auto& r : rows) data[r.at("NAME")] = r.at("DATA");
    // A location is stored as solution id and object id with a semicolon between them: 488 and
    // -4880 become "488;-4880".
    EXPECT_EQ(data["LocationMessageIn"], "488;-4880");
    EXPECT_EQ(data["SavingPath"], "/var/lib/zprávy");
    EXPECT_EQ(data["MaxMessage"], "250");

    TKX_SettingMailvault back;
    TEvents backEvents;
    backEvents.Bind(back);
    // With true as the first argument the checks follow without a wait, so OnLoaded must have
    // fired before Load returns.
    back.Load(true, false);
    EXPECT_EQ(backEvents.loaded, 1);
    EXPECT_TRUE(back.Loaded);
    // Comparing the two saved texts covers all twelve rows at once, including the lists that the
    // lines above do not look at.
    EXPECT_EQ(back.SaveToDataSet(), s.SaveToDataSet());
    // The complete current form asks nothing more.
    EXPECT_EQ(test::gMailvaultSent.back().Params, TKX_SettingMailvault::CurrentFormParams());
}

TEST_F(MailvaultSettingsServer, ALoadWithNamesReadsTheFixturesNames) {
    TKX_SettingMailvault stored;
    test::FillSampleSettings(stored);
    stored.Save();
    // No events are bound to stored, so the end of its save is seen from the commander having no
    // command registered any more. Loading earlier could find the rows not yet written.
    ASSERT_TRUE(WaitUntil([&] { return kx::ServerCommander().Registered() == false; }));
    TKX_SettingMailvault s;
    TEvents events;
    events.Bind(s);
    // The reverse of the load above: it returns before the answer is there, and it also asks for
    // the names of the keys. The names are read right after the first OnLoaded, so that event may
    // fire only once the name queue has been worked off.
    s.Load(false, true);
    ASSERT_TRUE(WaitUntil([&] { return events.loaded + events.errors.size() > 0; })) << ui.AllConsole();
    ASSERT_EQ(events.loaded, 1) << (events.errors.empty() ? "" : events.errors[0]);
    EXPECT_EQ(s.InboxLocation->Name, "Přijaté zprávy");
    EXPECT_EQ(s.ContactLocations.at(0)->Name, "Kontakty schránek");
    EXPECT_EQ(s.ContactTypes.at(0)->Name, "Kontakt datové schránky");
    EXPECT_EQ(s.ContactTypes.at(0)->Slots[7]->Name, "Firma");
    EXPECT_EQ(s.MessageInTypes.at(0)->Slots[31]->Name, "Přílohy zprávy");
    EXPECT_FALSE(s.QueueBusy);
}

// Starts the server with settings stored solely in the older form: one CONF_SOLUTION row whose
// binary column holds a whole INI text.
class MailvaultSettingsOldForm : public MailvaultServer {
protected:
    std::string SeedScript() const override {
        // Lists are spread over numbered sections, counted from 0, with their length under
        // [Setting]: SendboxLocCount=1 announces [SendboxLoc0]. Keys are written with a comma
        // here, "488,-4880", where the current form has a semicolon.
        const std::string ini = "[Setting]\r\nInboxLoc=488,-4880\r\nSendboxLocCount=1\r\nContactLocCount=1\r\n"
                                "ContactTypeCount=1\r\nMessInTypeCount=1\r\nMessOutTypeCount=1\r\nSavingPath=Zprávy\r\n"
                                "MaxDownMess=33\r\n[SendboxLoc0]\r\nObjectKey=488,-4881\r\n[ContactLoc0]\r\n"
                                "ObjectKey=488,-4882\r\n[ContactType0]\r\nClassKey=488,-342\r\ndbID=0,-460\r\n"
                                "[MessInType0]\r\nClassKey=488,-341\r\ndmID=0,-470\r\n[MessOutType0]\r\n"
                                "ClassKey=488,-341\r\ndmID=0,-470\r\n[AuthorizedCA]\r\n0=ABCD\r\n";
        // The INI text is turned into CP1250 before Base64, so the "ý" of "Zprávy" is one byte in
        // the row and a load has to convert it back to UTF-8. Base64 has no apostrophe, so the
        // value fits into the SQL literal without escaping.
        return "insert into CONF_SOLUTION (SOL_ID, SECTION, NAME, DATA_BINARY) values (488, 'MAILVAULT', 'SETTING', '" +
               kx::EncodeBase64(kx::Utf8ToCp1250(ini)) + "');\ncommit;\n";
    }
};

TEST_F(MailvaultSettingsOldForm, TheOlderFormLoadsWhenTheCurrentOneIsMissing) {
    std::string errors;
    EXPECT_TRUE(LoadMailvaultSettings(&errors)) << errors;
    // This reference is good only up to the reset below, which may replace the object. The checks
    // after it therefore call MailvaultSettings() again.
    const TKX_SettingMailvault& s = *MailvaultSettings();
    EXPECT_EQ(s.MaxDownMess, 33);
    EXPECT_EQ(s.SavingPath, "Zprávy");
    EXPECT_EQ(s.AuthorizedCA, (std::vector<std::string>{"ABCD"}));
    // Two requests in a fixed order: the current form first, then the older one because the first
    // found nothing.
    ASSERT_EQ(test::gMailvaultSent.size(), 2u);
    EXPECT_EQ(test::gMailvaultSent[1].Params, "sol_id=488,cfg=sol,section=MAILVAULT,name=SETTING,bin=1");
    ResetMailvaultSettings();  // a new connection empties them
    EXPECT_EQ(MailvaultSettings()->MaxDownMess, 1000);
    EXPECT_FALSE(MailvaultSettings()->InboxLocation);
    // The holder is reached through a free function and outlives this test, so it is emptied here
    // and the loaded values do not pass to the next one.
    MailvaultSettings().reset();
}

// A server without the fixture's data, so that neither form of the settings exists.
class MailvaultSettingsEmpty : public MailvaultServer {
protected:
    bool WithFixture() const override { return false; }
};

TEST_F(MailvaultSettingsEmpty, ADatabaseWithNeitherFormGivesTheCheckItsSevenLines) {
    TKX_SettingMailvault s;
    TEvents events;
    events.Bind(s);
    s.Load(false, false);
    // An error would end the wait too, but the checks below need the settings left at their
    // defaults: 1000 messages and SavingPlace true.
    ASSERT_TRUE(WaitUntil([&] { return events.loaded + events.errors.size() > 0; })) << ui.AllConsole();
    EXPECT_EQ(test::gMailvaultSent.size(), 2u);  // the older form was asked for too
    std::string errors;
    EXPECT_FALSE(s.Validate(errors));
    EXPECT_EQ(SplitLines(errors).size(), 7u) << errors;
    EXPECT_EQ(s.MaxDownMess, 1000);
    EXPECT_TRUE(s.SavingPlace);
}

using MailvaultStorageServer = MailvaultServer;

// Runs the script of a contact that has no object key yet, then looks for the new object by the
// sample settings' contact folder, -4882, and class, -342.
TEST_F(MailvaultStorageServer, ANewContactsScriptMakesTheObjectWithItsValues) {
    TKX_SettingMailvault s;
    test::FillSampleSettings(s);
    TVXContact c;
    c.Set_pnFirstName("Jan");
    c.Set_pnLastName("Novák");
    c.Set_dbID("abc1234");
    ASSERT_EQ(RunScript(c.SaveScript(s)), "sqlTxtDone") << lastReplyText;
    const auto objects = Isql().Query("select o.OBJECT_ID, o.NAME from OBJECTS o join OBJECT_TREE t on "
                                      "t.OBJECT_ID=o.OBJECT_ID where t.PARENT_ID=-4882 and o.CLASS_ID=-342;");
    ASSERT_EQ(objects.size(), 1u);
    // The object's name is put together from two properties, last name first: "Novák" and "Jan"
    // give "Novák Jan".
    EXPECT_EQ(objects[0].at("NAME"), "Novák Jan");
    const auto values = Isql().Query("select PROPERTY_ID, DATA from OBJECT_PROPS where OBJECT_ID=" +
                                     objects[0].at("OBJECT_ID") + " and STATE_FLAG=0 order by PROPERTY_ID;");
    std::map<std::string, std::string> byProperty;
    for (const auto& v : values) byProperty[v.at("PROPERTY_ID")] = v.at("DATA");
    EXPECT_EQ(byProperty["-460"], "abc1234");
    EXPECT_EQ(byProperty["-461"], "Jan");
    EXPECT_EQ(byProperty["-462"], "Novák");

    // What the server answers for the object's rows fills a contact again.
    TVXContact back;
    // The rows carry property ids but no class and no field names. The class is given here, and
    // the mapping in s tells that -462 is the last name.
    back.ClassKey = {488, test::kContactClass};
    back.LoadFromProperties(Select("select property_id, data, data_to from object_props where object_id=" +
                                   objects[0].at("OBJECT_ID") + " and state_flag=0"),
                            s);
    EXPECT_EQ(back.pnLastName(), "Novák");
    EXPECT_EQ(back.dbID(), "abc1234");
}

// Fewer attachments than stored rows: the first rows are reused in key order, and the surplus row
// is flagged, not deleted.
TEST_F(MailvaultStorageServer, TwoAttachmentsOverThreeRowsUpdateTwoAndRecycleOne) {
    TKX_SettingMailvault s;
    test::FillSampleSettings(s);
    TVXMessage m;
    m.ObjectKey = {488, test::kMessageWithThreeFiles};
    m.ClassKey = {488, test::kMessageClass};
    for (const char16_t* name : {u"nova.pdf", u"dalsi.txt"}) {
        TVXFileData f;
        f.FileDescr = name;
        f.MimeType = u"application/octet-stream";
        f.EncodedContent = "obsah";
        m.Files.push_back(f);
    }
    // Pushing into Files goes round the setters, so the change has to be marked by hand before the
    // script is made.
    m.MarkFilesChanged();
    ASSERT_EQ(RunScript(m.SaveScript(true, s)), "sqlTxtDone") << lastReplyText;
    const auto rows = Isql().Query("select OPROP_ID, DATA, EXTENSION, STATE_FLAG from OBJECT_PROPS where OBJECT_ID=-4890 "
                                   "and PROPERTY_ID=-472 order by OPROP_ID;");
    // The object's rows come in the order of their keys: the first two take the attachments.
    ASSERT_EQ(rows.size(), 3u);
    // The file name is split at its dot: "nova.pdf" is kept as DATA "nova" and EXTENSION "pdf".
    // Loading joins the two again.
    EXPECT_EQ(rows[0].at("DATA"), "nova");
    EXPECT_EQ(rows[0].at("EXTENSION"), "pdf");
    EXPECT_EQ(rows[0].at("STATE_FLAG"), "0");
    EXPECT_EQ(rows[1].at("DATA"), "dalsi");
    EXPECT_EQ(rows[1].at("STATE_FLAG"), "0");
    // The third row keeps its old name and changes just its flag to 1, which is why the select
    // above does not filter by STATE_FLAG.
    EXPECT_EQ(rows[2].at("DATA"), "prvni");
    EXPECT_EQ(rows[2].at("STATE_FLAG"), "1");

    TVXMessage back;
    back.ClassKey = {488, test::kMessageClass};
    // The state_flag condition leaves out the recycled row, and the order by keeps the attachments
    // in the order they were saved.
    back.LoadFromProperties(Select("select property_id, data, data_to, extension, data_binary from object_props "
                                   "where object_id=-4890 and state_flag=0 order by oprop_id"),
                            true, s);
    ASSERT_EQ(back.Files.size(), 2u);
    EXPECT_EQ(back.Files[0].FileDescr, u"nova.pdf");
    // A .pdf that comes back as application/octet-stream shows that the type given at saving is
    // kept, not one derived from the extension.
    EXPECT_EQ(back.Files[0].MimeType, u"application/octet-stream");
    EXPECT_EQ(back.Files[1].EncodedContent, "obsah");
}

}  // namespace
}  // namespace mailvault
