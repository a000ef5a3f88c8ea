// The data box settings' two storage forms and their check: the rows the
// current form writes and reads, the older INI form, and the lines of
// Validate.
#include <gtest/gtest.h>

#include "common/records/dataset_fields.h"
#include "common/text/base64.h"
#include "common/text/code_pages.h"
#include "plugins/mailvault/core/mailvault_sample_settings.h"

namespace mailvault {
namespace {

using test::FillSampleSettings;

// A current-form document of the rows given as name, value (binary when
// the name is one of the list rows).
std::string Rows(const std::vector<std::pair<std::string, std::string>>& rows, std::string_view section = kSettingSection) {
    // The section is a parameter so that a test can also build rows which the settings must pass
    // over.
    kx::XmlDocument doc = kx::XmlDocument::Create("DATASET");
    for (const auto& [name, value] : rows) {
        kx::XmlNode r = doc.root().appendChild("R");
        kx::SetChildString(r, "SECTION", "SECTION", section);
        kx::SetChildString(r, "NAME", "NAME", name);
        // Starts-with test: LocationMessageOut and LocationContact go to DATA_BINARY, while
        // LocationMessageIn, a single key, stays plain text in DATA. The Type rows are binary in
        // the real form as well but are not covered here, so a test that needs one edits a saved
        // document instead.
        if (name.rfind("Location", 0) == 0 && name != "LocationMessageIn")
            kx::SetChildStream(r, "DATA_BINARY", "DATA_BINARY", value);
        else
            kx::SetChildString(r, "DATA", "DATA", value);
    }
    return doc.saveMemory();
}

std::vector<std::string> Lines(const std::string& text) { return SplitLines(text); }

// Checks the written document first, then that reading it loses nothing.
TEST(MailvaultSettings, TheCurrentFormWritesTwelveRowsAndReadsThemBack) {
    TKX_SettingMailvault s;
    FillSampleSettings(s);
    const std::string doc = s.SaveToDataSet();
    const kx::XmlDocument parsed = kx::XmlDocument::LoadMemory(doc);
    std::vector<std::string> names;
    for (const kx::XmlNode& r : parsed.root().children("R")) {
        EXPECT_EQ(r.child("SECTION").text(), "Mailvault.Setting");
        names.push_back(r.child("NAME").text());
    }
    // The order is part of the check. The lookups below, and the test that replaces the
    // TypeContact row, find rows by position, so a row added or moved shifts their indexes.
    EXPECT_EQ(names, (std::vector<std::string>{"SavingPlace", "SavingPath", "MaxMessage", "AutoCreateContact",
                                               "LocationMessageIn", "LocationMessageOut", "LocationContact",
                                               "TypeMessageIn", "TypeMessageOut", "TypeContact", "AuthorizedCA",
                                               "SecureGroups"}));
    // XPath counts from 1 and children() from 0: R[5] is LocationMessageIn, the fifth name above,
    // while index 7 further down is the eighth, TypeMessageIn.
    EXPECT_EQ(parsed.evalString("string(/DATASET/R[5]/DATA)"), "488;-4880");
    EXPECT_EQ(parsed.evalString("string(/DATASET/R[6]/DATA_BINARY/@type)"), "binary");
    std::string bytes;
    kx::GetFieldAsStream(parsed.root().children("R")[7].child("DATA_BINARY"), bytes);
    // 26 characters take in the section line (17), its line end (2) and the first 7 of the next
    // key, enough to show numbering from 0 and CRLF line ends.
    EXPECT_EQ(bytes.substr(0, 26), "[TypeMessageIn.0]\r\nClassKe");

    TKX_SettingMailvault back;
    back.LoadFromDataSet(doc);
    std::string errors;
    EXPECT_TRUE(back.Validate(errors)) << errors;
    EXPECT_EQ(back.SavingPath, "/var/lib/zprávy");
    EXPECT_EQ(back.MaxDownMess, 250);
    EXPECT_FALSE(back.AutoCreateNewContact);
    EXPECT_EQ(back.InboxLocation->ObjectID, test::kInbox);
    ASSERT_EQ(back.OutboxLocations.size(), 1u);
    EXPECT_EQ(back.ContactLocations.at(0)->ObjectID, test::kContacts);
    ASSERT_EQ(back.MessageInTypes.size(), 1u);
    // Slots are found by fixed position: 31 has to be the attachments' property in a message
    // mapping, and 7 the firm name in a contact mapping. Inserting a slot earlier would move both.
    EXPECT_EQ(back.MessageInTypes[0]->Slots[31]->PropertyID, test::kFiles);
    EXPECT_EQ(back.MessageInTypes[0]->SendAs->PropertyID, test::kSendAs);
    EXPECT_EQ(back.ContactTypes.at(0)->Slots[7]->PropertyID, test::kFirmName);
    EXPECT_EQ(back.AuthorizedCA, s.AuthorizedCA);
    EXPECT_EQ(back.SecureGroups, s.SecureGroups);
    // Saving what was read gives the same text byte for byte, so fields without a line of their
    // own above are covered too.
    EXPECT_EQ(back.SaveToDataSet(), doc);
}

// What a missing, empty, unreadable or foreign row does to a field's default.
TEST(MailvaultSettings, RowsOfTheCurrentFormReadAsTheirFieldsSay) {
    struct Case {
        std::string name;
        std::vector<std::pair<std::string, std::string>> rows;
        bool savingPlace, autoCreate;
        int32_t maxMessage;
        size_t outboxes;
    } cases[] = {
        {"no rows", {}, true, true, 1000, 0},
        {"SavingPlace missing is 1, AutoCreateContact missing 0", {{"MaxMessage", "5"}}, true, true, 5, 0},
        {"explicit values", {{"SavingPlace", "0"}, {"AutoCreateContact", "1"}}, false, true, 1000, 0},
        {"AutoCreateContact 2 is no", {{"AutoCreateContact", "2"}}, true, false, 1000, 0},
        {"MaxMessage no number", {{"MaxMessage", "abc"}}, true, true, 1000, 0},
        {"a line with SolID 0 is skipped", {{"LocationMessageOut", "0;15\r\n488;7\r\n"}}, true, true, 1000, 1},
    };
    // Fresh settings for each case, so a field without a row shows its default and nothing left
    // from the case before. "abc" leaves MaxDownMess at 1000, as no row would. Of "0;15" and
    // "488;7" the first is dropped for its zero solution id, which leaves one outbox.
    for (const Case& c : cases) {
        TKX_SettingMailvault s;
        s.LoadFromDataSet(Rows(c.rows));
        EXPECT_EQ(s.SavingPlace, c.savingPlace) << c.name;
        EXPECT_EQ(s.MaxDownMess, c.maxMessage) << c.name;
        EXPECT_EQ(s.OutboxLocations.size(), c.outboxes) << c.name;
    }
    // A missing row and an empty one differ: without its row AutoCreateNewContact stays true, but
    // a row with an empty value turns it off.
    TKX_SettingMailvault absent;
    absent.LoadFromDataSet(Rows({{"MaxMessage", "5"}}));
    EXPECT_TRUE(absent.AutoCreateNewContact);  // untouched without its row
    TKX_SettingMailvault present;
    present.LoadFromDataSet(Rows({{"SavingPath", ""}, {"AutoCreateContact", ""}}));
    EXPECT_FALSE(present.AutoCreateNewContact);
    TKX_SettingMailvault other;
    // The row is well formed but belongs to another section, so its 5 is not taken and 1000
    // remains.
    other.LoadFromDataSet(Rows({{"MaxMessage", "5"}}, "Jiná sekce"));
    EXPECT_EQ(other.MaxDownMess, 1000);
    TKX_SettingMailvault broken;
    // Text that is no complete XML raises an error, so it can't be mistaken for a document without
    // rows, which loads quietly with the defaults.
    EXPECT_THROW(broken.LoadFromDataSet("<DATASET><R>"), kx::EKxError);
}

TEST(MailvaultSettings, AMappingThatNamesOnlyItsClassFailsTheCheckWithItsNumber) {
    TKX_SettingMailvault s;
    FillSampleSettings(s);
    // Two sections: number 0 names a class but no properties, number 1 has no keys at all. The
    // first must be kept so that the check can complain about it, the second dropped.
    const std::string classOnly = "[TypeContact.0]\r\nClass_Key_DB=488\r\nClass_Key_ID=-342\r\nClass_Name=Kontakt\r\n"
                                  "[TypeContact.1]\r\n";
    // The list is emptied before saving, and index 9 below relies on the TypeContact row being
    // written for an empty list too.
    s.ContactTypes.clear();
    kx::XmlDocument doc = kx::XmlDocument::LoadMemory(s.SaveToDataSet());
    kx::SetFieldAsStream(doc.root().children("R")[9].child("DATA_BINARY"), classOnly);
    TKX_SettingMailvault back;
    back.LoadFromDataSet(doc.saveMemory());
    ASSERT_EQ(back.ContactTypes.size(), 1u);  // the empty section is no mapping
    EXPECT_EQ(back.ContactTypes[0]->ClassID, test::kContactClass);
    std::string errors;
    EXPECT_FALSE(back.Validate(errors));
    // The number in the message counts from 1, so the mapping at index 0 is reported as "č. 1".
    // The sample fills everything else, which leaves this as the sole line.
    EXPECT_EQ(Lines(errors), (std::vector<std::string>{"Třída kontaktů č. 1 nemá vlastnost pro ID datové schránky."}));
}

// The seven lines come in a fixed order, and one missing setting does not stop the check from
// reporting the next.
TEST(MailvaultSettings, EmptySettingsGiveTheSevenLinesOfTheCheck) {
    TKX_SettingMailvault s;
    std::string errors;
    EXPECT_FALSE(s.Validate(errors));
    EXPECT_EQ(Lines(errors), (std::vector<std::string>{
                                 "Není nastaveno umístění přijatých zpráv.",
                                 "Není nastaveno umístění odeslaných zpráv.",
                                 "Není nastaveno umístění kontaktů.",
                                 "Není nastavena třída kontaktů.",
                                 "Není nastavena třída přijatých zpráv.",
                                 "Není nastavena třída odeslaných zpráv.",
                                 "Není nastavena složka pro ukládání souborů zpráv.",
                             }));
    // The last line ends with CRLF as well. The list above still has seven entries, so splitting
    // adds no empty eighth.
    EXPECT_EQ(errors.substr(errors.size() - 2), "\r\n");
}

// Saving has to cope with an InboxLocation that is not set: the row is still written, with zeros
// for both ids, so the document keeps its twelve rows.
TEST(MailvaultSettings, WithoutAnInboxTheRowHoldsZeroKeys) {
    TKX_SettingMailvault s;
    const kx::XmlDocument doc = kx::XmlDocument::LoadMemory(s.SaveToDataSet());
    EXPECT_EQ(doc.evalString("string(/DATASET/R[NAME='LocationMessageIn']/DATA)"), "0;0");
}

TEST(MailvaultSettings, TheOlderFormReadsItsIniText) {
    // Holds the older form's edge cases: two outboxes of which one has a zero solution id, and a
    // certificate list with a gap. A zero first number is no obstacle in a property: dbID=0,-460
    // is read as property -460.
    const std::string ini =
        "[Setting]\r\nInboxLoc=488,-4880\r\nSendboxLocCount=2\r\nContactLocCount=1\r\nContactTypeCount=1\r\n"
        "MessInTypeCount=1\r\nMessOutTypeCount=1\r\nSavingPlace=1\r\nSavingPath=C:\\Zprávy\r\nMaxDownMess=77\r\n"
        "AutoCreateNewContact=0\r\n[SendboxLoc0]\r\nObjectKey=488,-4881\r\n[SendboxLoc1]\r\nObjectKey=0,9\r\n"
        "[ContactLoc0]\r\nObjectKey=488,-4882\r\n[ContactType0]\r\nClassKey=488,-342\r\ndbID=0,-460\r\n"
        "[MessInType0]\r\nClassKey=488,-341\r\ndmID=0,-470\r\n[MessOutType0]\r\nClassKey=488,-341\r\ndmID=0,-470\r\n"
        "[AuthorizedCA]\r\n0=AA\r\n1=BB\r\n2=\r\n3=CC\r\n";
    TKX_SettingMailvault s;
    // The argument is what the server sends for the binary column: Base64 over CP1250 bytes.
    s.LoadFromOldForm(kx::EncodeBase64(kx::Utf8ToCp1250(ini)));
    std::string errors;
    EXPECT_TRUE(s.Validate(errors)) << errors;
    EXPECT_EQ(s.OutboxLocations.size(), 1u);  // the zero key is skipped
    EXPECT_EQ(s.SavingPath, "C:\\Zprávy");
    EXPECT_EQ(s.MaxDownMess, 77);
    EXPECT_FALSE(s.AutoCreateNewContact);
    // The list is read by rising number up to the first empty value: "2=" ends it, so "CC" under 3
    // is not reached.
    EXPECT_EQ(s.AuthorizedCA, (std::vector<std::string>{"AA", "BB"}));
    EXPECT_EQ(s.ContactTypes.at(0)->Slots[0]->PropertyID, test::kContactBoxId);
    TKX_SettingMailvault defaults;
    // A missing key does not mean the same in both forms: here SavingPlace becomes false, while
    // the current form leaves it true. Plain ASCII needs no code page conversion.
    defaults.LoadFromOldForm(kx::EncodeBase64("[Setting]\r\n"));
    EXPECT_FALSE(defaults.SavingPlace);
    EXPECT_TRUE(defaults.AutoCreateNewContact);
}

// Property id 0 stands for an empty reference, so nothing may enter the queue. The second half
// checks the SQL text alone, without sending it.
TEST(MailvaultSettings, ANameQueryOfAnEmptyReferenceSendsNothing) {
    TKX_SettingMailvault s;
    TPropertyDB none(0);
    TNameQuery query{.Property = &none};
    s.ResolveNames(&query);
    EXPECT_TRUE(s.NameQueue.empty());
    EXPECT_FALSE(s.QueueBusy);
    TObjectDB folder(488, 12);
    TClassDB cls;
    cls.SolID = 488;
    cls.ClassID = -342;
    // The statement depends on which pointer of the query is set; the designated initialiser
    // leaves the others at their defaults. An object is asked for through objects_by_key, a class
    // straight from its table.
    EXPECT_EQ(TNameQuery{.Object = &folder}.Sql(),
              "select sol_id,object_id,parent_id,csol_id,class_id,icon_id,o_name as name,class_name from "
              "objects_by_key(488,12)");
    EXPECT_EQ(TNameQuery{.Class = &cls}.Sql(),
              "select sol_id,class_id,icon_id,name from classes where sol_id=488 and class_id=-342");
}

// The lists own their entries through unique_ptr, and ListGet lends a plain pointer. A null entry
// is refused and an index past the end gives nullptr, so neither needs a check by the caller
// beforehand.
TEST(MailvaultSettings, ListsAddGetAndRemove) {
    TKX_SettingMailvault s;
    EXPECT_TRUE(ListAdd(s.ContactLocations, std::make_unique<TObjectContact>(488, 1)));
    EXPECT_FALSE(ListAdd(s.ContactLocations, std::unique_ptr<TObjectContact>()));
    TObjectContact* first = ListGet(s.ContactLocations, 0);
    ASSERT_NE(first, nullptr);
    EXPECT_EQ(ListGet(s.ContactLocations, 1), nullptr);
    EXPECT_TRUE(ListRemove(s.ContactLocations, first));
    // After the first removal the pointer may belong to a destroyed object, so ListRemove may use
    // it just as a value to look for. A pointer that is not in the list gives false.
    EXPECT_FALSE(ListRemove(s.ContactLocations, first));
    EXPECT_TRUE(s.ContactLocations.empty());
}

TEST(MailvaultSettings, RequestTextsNameTheSolutionAndSection) {
    // The quotes enclose the whole pair, name and value, not the value alone. A save sends this
    // same text.
    EXPECT_EQ(TKX_SettingMailvault::CurrentFormParams(), "sol_id=488,cfg=sol,\"section=Mailvault.Setting\",dataset=1");
    EXPECT_EQ(TKX_SettingMailvault::OldFormParams(), "sol_id=488,cfg=sol,section=MAILVAULT,name=SETTING,bin=1");
}

// Tells "no such row" from a request that failed. A lock conflict says nothing about whether
// settings exist, so it must not count as not stored. What decides is getConfFailed with an empty
// or absent err text: the same empty err under commandFail does not count.
TEST(MailvaultSettings, OnlyAMissingRowTellsThatNoSettingsAreStored) {
    const struct {
        const char* error;
        bool notStored;
    } cases[] = {
        {"getConfFailed: \"err=\",sol_id=488,cfg=sol,section=MAILVAULT,name=SETTING,bin=1", true},
        {"getConfFailed: ", true},
        {"getConfFailed: \"err=lock conflict on no wait transaction\",sol_id=488", false},
        {"commandFail: \"err=\",sol_id=488", false},
        {"Chyba", false},
    };
    for (const auto& c : cases) EXPECT_EQ(SettingsNotStored(c.error), c.notStored) << c.error;
}

}  // namespace
}  // namespace mailvault
