// Contacts and messages as objects of the system database: what their
// property rows fill in, and the DBSETUP scripts of their changes.
#include <gtest/gtest.h>

#include <filesystem>

#include "common/records/dataset_fields.h"
#include "common/text/base64.h"
#include "common/text/code_pages.h"
#include "plugins/mailvault/core/mailvault_records.h"
#include "plugins/mailvault/core/mailvault_sample_settings.h"
#include "plugins/mailvault/core/record_storage.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"

namespace mailvault {
namespace {

// One R element of the data set. A column left out of the list produces no child element, which is
// how the tests describe a missing value.
struct TRow {
    int32_t property;
    std::vector<std::pair<std::string, std::string>> columns;  // name, text ("~" binary: raw bytes after it)
};

// Builds the XML text that LoadFromProperties takes, one R element for each row in the order
// given. Order matters for attachments, whose rows share one property.
std::string PropertyRows(const std::vector<TRow>& rows) {
    kx::XmlDocument doc = kx::XmlDocument::Create("DATASET");
    for (const TRow& row : rows) {
        kx::XmlNode r = doc.root().appendChild("R");
        kx::SetChildInteger(r, "PROPERTY_ID", "PROPERTY_ID", row.property);
        for (const auto& [name, text] : row.columns) {
            // The column name alone decides: DATA_BINARY is written as a stream from the raw text,
            // every other column as a string.
            if (name == "DATA_BINARY") kx::SetChildStream(r, name, name, text);
            else kx::SetChildString(r, name, name, text);
        }
    }
    return doc.saveMemory();
}

// Canonical XML evens out attribute order, quoting and empty elements, and --noblanks drops
// indentation, so two documents compare by content. It also drops the XML declaration and writes
// UTF-8, so a difference in encoding does not show here.
std::string C14N(const std::string& xml) {
    kx::test::TempDir dir;
    const std::string file = (dir.path() / "doc.xml").string();
    kx::XmlDocument::LoadMemory(xml).saveFile(file);
    // xmllint reads from a file, and the temporary folder lives until the finished process has
    // returned its output.
    return kx::test::RunProcess({"xmllint", "--noblanks", "--c14n", file}).output;
}

// Each test builds its own settings, so a test may strip parts of them without affecting another.
struct Fixture {
    Fixture() { test::FillSampleSettings(settings); }
    TKX_SettingMailvault settings;
};

// A new contact with only its first and last name: the new object in the
// first contact folder, its name "last first", then the two values.
TEST(MailvaultStorage, ANewContactsScriptIsTheGoldenOne) {
    Fixture f;
    TVXContact c;
    c.Set_pnFirstName("Jan");
    c.Set_pnLastName("Novák");
    const std::string script = c.SaveScript(f.settings);
    const std::string golden = std::string(KX_SOURCE_DIR) + "/tests/plugins/mailvault/core/data/new_contact.xml";
    // The golden file takes the same way through load, save and canonical form as the script, so
    // its layout on disk does not matter. The raw script is printed on a failure.
    EXPECT_EQ(C14N(script), C14N(kx::XmlDocument::LoadFile(golden, {.dropBlanks = true}).saveMemory())) << script;
    // Saving also changes the contact itself: its class is filled in from the settings.
    EXPECT_EQ(c.ClassKey, (TRecordKey{488, test::kContactClass}));
    // Checked on the raw script, because the canonical form above has lost the declaration.
    EXPECT_NE(script.find("encoding=\"windows-1250\""), std::string::npos);
}

TEST(MailvaultStorage, ScriptsThatHoldNothingToStoreAreEmpty) {
    Fixture f;
    // This contact has no object key and would count as new, but the search flag alone keeps it
    // from being stored.
    TVXContact search;
    search.Set_IsSearchMailvault(true);
    EXPECT_EQ(search.SaveScript(f.settings), "");
    TVXMessage sent;
    // An object key marks the message as already stored. Sent is set directly and by itself gives
    // no step.
    sent.ObjectKey = {488, 5};
    sent.Sent = true;
    EXPECT_EQ(sent.SaveScript(false, f.settings), "");
    TVXContact stored;
    // For a stored object a script without any step is returned as an empty string, not as an
    // empty frame.
    stored.ObjectKey = {488, 7};
    stored.Set_ic("12345678");  // no property keeps ic
    EXPECT_EQ(stored.SaveScript(f.settings), "");
}

TEST(MailvaultStorage, ASaveWithoutItsFolderOrClassStopsWithTheCheckText) {
    struct Case {
        std::string name;
        // The lambdas capture nothing, so they convert to plain function pointers. Each takes away
        // what one check looks for.
        void (*strip)(TKX_SettingMailvault&);
        bool contact;
        std::string error;
    } cases[] = {
        {"contact folder", [](TKX_SettingMailvault& s) { s.ContactLocations.clear(); }, true,
         "Není nastaveno umístění kontaktů."},
        {"contact class", [](TKX_SettingMailvault& s) { s.ContactTypes.clear(); }, true,
         "Není nastavena třída kontaktů."},
        {"inbox", [](TKX_SettingMailvault& s) { s.InboxLocation.reset(); }, false,
         "Není nastaveno umístění přijatých zpráv."},
        {"message class", [](TKX_SettingMailvault& s) { s.MessageInTypes.clear(); s.MessageOutTypes.clear(); },
         false, "Není nastavena třída přijatých zpráv."},
    };
    for (const Case& c : cases) {
        // The settings are filled again for each case, so what an earlier case stripped is back.
        Fixture f;
        c.strip(f.settings);
        std::string error;
        try {
            if (c.contact) {
                TVXContact contact;
                // A value is set so that the object has something to store when the check stops
                // it.
                contact.Set_firmName("Firma");
                contact.SaveScript(f.settings);
            } else {
                TVXMessage message;
                message.Set_dmID("1");
                message.SaveScript(false, f.settings);
            }
        } catch (const kx::EKxError& e) {
            error = e.what();
        }
        // If nothing is thrown, error stays empty and the comparison fails, so a missing exception
        // is caught as well.
        EXPECT_EQ(error, c.error) << c.name;
    }
}

TEST(MailvaultStorage, PropertyUpdatesByKind) {
    kx::XmlDocument doc = kx::XmlDocument::Create("DBSETUP");
    TPropertyDB p(-17);
    AddPropertyUpdate(doc.root(), &p, "a", ukData, false);
    // An empty value is written as NULL in the statement itself, with no parameter.
    AddPropertyUpdate(doc.root(), &p, "", ukDataTo, false);
    AddPropertyUpdate(doc.root(), &p, "\x01\x02", ukBinary, false);
    // For a code list the value 5 goes to data_to, and data is looked up from the property's list
    // of values by the same parameter.
    AddPropertyUpdate(doc.root(), &p, "5", ukCodeList, false);
    // Without a property the update goes to the object's own row, and the number selects the
    // column: 0 is the name, 1 the note.
    AddPropertyUpdate(doc.root(), nullptr, "Jméno", 0, true);
    AddPropertyUpdate(doc.root(), nullptr, "Pozn", 1, true);
    // A property with the number 0 adds no step, which is why seven calls leave six.
    TPropertyDB none(0);
    AddPropertyUpdate(doc.root(), &none, "x", ukData, false);
    const std::vector<kx::XmlNode> steps = doc.root().children();
    ASSERT_EQ(steps.size(), 6u);
    const std::string where = " where object_id=$OID and state_flag=0 and property_id=-17";
    // text() joins the statement with the text of its DATA child, so the value a follows -17
    // directly. It is not part of the SQL.
    EXPECT_EQ(steps[0].text(), "update object_props set data=:VALUE" + where + "a");
    EXPECT_EQ(steps[1].text(), "update object_props set data_to=NULL" + where);
    // Binary values are Base64 in the script, and the attribute tells the reader to decode them.
    EXPECT_EQ(steps[2].child("DATA").attr("encoded"), "1");
    EXPECT_EQ(kx::DecodeBase64(steps[2].child("DATA").text()), "\x01\x02");
    EXPECT_EQ(steps[3].text(),
              "update object_props set data_to=:VALUE,data=(select data from property_values where "
              "property_id=-17 and data_to=:VALUE)" + where + "5");
    EXPECT_EQ(steps[4].text(), "update objects set name=:VALUE where object_id=$OIDJméno");
    EXPECT_EQ(steps[5].text(), "update objects set note=:VALUE where object_id=$OIDPozn");
}

TEST(MailvaultStorage, AContactFillsFromItsRowsWithoutChangeFlags) {
    Fixture f;
    TVXContact c;
    // The class selects which properties map to which fields, so it has to be set before loading.
    // The last contact below has no class and stays empty.
    c.ClassKey = {488, test::kContactClass};
    c.Name = "Objekt";
    // The rows cover a plain value, a value with an extra relation column, a row with DATA_TO
    // alone, which fills no last name, and a property outside the mapping, which is ignored.
    c.LoadFromProperties(PropertyRows({{test::kContactBoxId, {{"DATA", "abc1234"}}},
                                       {test::kFirstName, {{"DATA", "Eva"}, {"RELATION_ID", "3"}}},
                                       {test::kLastName, {{"DATA_TO", "jen data_to"}}},
                                       {-999, {{"DATA", "cizí"}}}}),
                         f.settings);
    EXPECT_EQ(c.dbID(), "abc1234");
    EXPECT_EQ(c.pnFirstName(), "Eva");
    EXPECT_EQ(c.pnLastName(), "");
    // The object name is not taken over as the firm name here, but it is for the contact below,
    // which has no rows at all.
    EXPECT_EQ(c.firmName(), "");
    // Loading must not look like editing, or the next save would write the loaded values back.
    EXPECT_FALSE(c.Modified);
    TVXContact firm;
    firm.ClassKey = {488, test::kContactClass};
    firm.Name = "ACME s.r.o.";
    firm.LoadFromProperties(PropertyRows({}), f.settings);
    EXPECT_EQ(firm.firmName(), "ACME s.r.o.");
    TVXContact unknown;  // a class no mapping names: nothing fails
    unknown.LoadFromProperties(PropertyRows({{test::kContactBoxId, {{"DATA", "x"}}}}), f.settings);
    EXPECT_EQ(unknown.dbID(), "");
}

TEST(MailvaultStorage, AMessageFillsItsValuesAttachmentsAndEvents) {
    Fixture f;
    // The description of a file is comma text in Base64. The item with a space is quoted as a
    // whole, and the quotes are gone once it is parsed.
    const std::string list = kx::EncodeBase64Lines("FileMetaType=1,FileGuid=g7,\"Format=a b\",MimeType=text/plain");
    const std::vector<TRow> rows = {
        {test::kMessageId, {{"DATA", "7001"}}},
        {test::kAnnotation, {{"DATA", "Věc"}}},
        {test::kFiles, {{"DATA", "smlouva"}, {"EXTENSION", "pdf"}, {"DATA_TO", list}, {"DATA_BINARY", "PDF"}}},
        {test::kFiles, {{"DATA", "bez_pripony"}}},
        {test::kFiles, {{"DATA", ""}, {"EXTENSION", "txt"}}},
        {test::kFiles, {{"DATA", "prazdna"}, {"EXTENSION", "txt"}}},
    };
    TVXMessage plain;
    // The flag asks for the contents of the files. Without it the names and descriptions are
    // loaded and EncodedContent stays empty, although the first row carries data.
    plain.LoadFromProperties(PropertyRows(rows), false, f.settings);
    // Unlike a contact, the message needs no class beforehand: loading fills it in.
    EXPECT_EQ(plain.ClassKey, (TRecordKey{488, test::kMessageClass}));
    EXPECT_EQ(plain.dmID(), "7001");
    EXPECT_EQ(plain.dmAnnotation(), "Věc");
    EXPECT_FALSE(plain.Modified);
    ASSERT_EQ(plain.Files.size(), 2u);  // no name, or no extension: dropped
    EXPECT_EQ(plain.Files[0].FileDescr, u"smlouva.pdf");
    EXPECT_EQ(plain.Files[0].MimeType, u"text/plain");
    EXPECT_EQ(plain.Files[0].FileMetaType, vx_enclosure);
    EXPECT_EQ(plain.Files[0].Format, u"a b");
    EXPECT_EQ(plain.Files[0].EncodedContent, "");
    EXPECT_EQ(plain.Files[1].FileDescr, u"prazdna.txt");
    TVXMessage binaries;
    binaries.LoadFromProperties(PropertyRows(rows), true, f.settings);
    // Of the two files kept above only smlouva has content; prazdna has none and drops out.
    ASSERT_EQ(binaries.Files.size(), 1u);  // with binaries, an empty content drops the entry
    EXPECT_EQ(binaries.Files[0].EncodedContent, "PDF");
}

TEST(MailvaultStorage, AttachmentsOfAStoredMessageUpdateTheirRowsAndRecycleTheRest) {
    Fixture f;
    TVXMessage m;
    // The key of a stored message leads to updates of existing rows instead of a new object.
    m.ObjectKey = {488, test::kMessageWithThreeFiles};
    m.ClassKey = {488, test::kMessageClass};
    TVXFileData a;
    a.FileDescr = u"první.pdf";
    a.MimeType = u"application/pdf";
    a.EncodedContent = "A";
    // The copy keeps the type and the content A. XMLContent set below takes precedence over that
    // content, as the check of DATA_BINARY shows.
    TVXFileData b = a;
    // A name without a dot is stored whole in DATA, with an empty EXTENSION.
    b.FileDescr = u"druhá";
    b.XMLContent = "<b/>";
    m.Files = {a, b};
    // Files is assigned directly, so the message has to be told that its attachments changed.
    m.MarkFilesChanged();
    const kx::XmlDocument doc = kx::XmlDocument::LoadMemory(m.SaveScript(true, f.settings));
    const auto texts = [&](const char* xpath) {
        std::vector<std::string> out;
        for (const kx::XmlNode& n : doc.select(xpath)) out.push_back(n.text());
        return out;
    };
    EXPECT_EQ(texts("/DBSETUP/EXPRESSION"), (std::vector<std::string>{"488", "-4890"}));
    // Files are matched to stored rows by position: the first file takes the row after skip 0, the
    // second the row after skip 1.
    EXPECT_EQ(texts("/DBSETUP/SELECT[@name='PID']"),
              (std::vector<std::string>{
                  "select first 1 skip 0 oprop_id as pid from object_props_for_object($ODB, $OID, 0) where "
                  "property_id=-472 and r_select=1",
                  "select first 1 skip 1 oprop_id as pid from object_props_for_object($ODB, $OID, 0) where "
                  "property_id=-472 and r_select=1"}));
    // Each file has both branches in the script, and the database picks one when it runs: insert
    // if no row was found at that position, update if there was one.
    EXPECT_EQ(doc.select("/DBSETUP/IF[@expr=\"'$PID'='NULL'\"]/INSERT").size(), 2u);
    EXPECT_EQ(doc.select("/DBSETUP/IF[@expr=\"'$PID'<>'NULL'\"]/UPDATE").size(), 2u);
    // Rows after the first two get state_flag 1 instead of being deleted. For a message with three
    // stored files that is the third. The expected text runs together because the update is nested
    // in the select element.
    EXPECT_EQ(doc.evalString("string(/DBSETUP/FOR_SELECT)"),
              "select skip 2 oprop_id as pid from object_props_for_object($ODB, $OID, 0) where property_id=-472 and "
              "r_select=1update object_props set state_flag=1 where oprop_id=$PID");
    const kx::XmlNode second = doc.select("/DBSETUP/IF/UPDATE")[1];
    EXPECT_EQ(second.selectOne("DATA[@name='DATA']").text(), "druhá");
    EXPECT_EQ(second.selectOne("DATA[@name='EXTENSION']").text(), "");
    EXPECT_EQ(kx::DecodeBase64(second.selectOne("DATA[@name='DATA_BINARY']").text()), "<b/>");
    // data_to is carried Base64-encoded once more: the database gets the list's Base64.
    const std::string list = kx::DecodeBase64(kx::DecodeBase64(second.selectOne("DATA[@name='DATA_TO']").text()));
    EXPECT_EQ(list, "FileMetaType=0,MimeType=application/pdf");
}

TEST(MailvaultStorage, ANewMessageIsMadeInItsFolderAndKeptFromTheSecureGroups) {
    Fixture f;
    TDBMailvault account;
    account.ObjectKey = {488, 901};
    TVXMessage m;
    // Longer than an object name may be: of the 300 characters, 255 reach the update of the name
    // checked below.
    m.Set_dmAnnotation(std::string(300, 'x'));
    m.Sent = true;
    // The message holds a bare pointer, so the account has to live until the script is made.
    m.Account = &account;
    const kx::XmlDocument doc = kx::XmlDocument::LoadMemory(m.SaveScript(false, f.settings));
    // The object is created under a provisional name; a later step of the script sets the real one
    // from the annotation.
    EXPECT_EQ(doc.evalString("string(/DBSETUP/SELECT[@name='ODB'])"),
              "select sol_id as ODB, object_id as OID from make_new_object(/*PARENT*/ 488,-4880,/*CLASS*/ "
              "488,-341,'Nová zpráva',NULL)");
    // The listed groups get a row with R_SELECT 0. The names are put into the SQL text, so the
    // apostrophe in O'BRIEN has to be doubled.
    EXPECT_EQ(doc.evalString("string(/DBSETUP/INSERT)"),
              "insert into security_objects (USER_NAME, OBJECT_ID, R_SELECT) select su.user_name, $OID, 0 from "
              "security_users su where su.flag_group=1 and su.user_name in ('UCETNI','O''BRIEN')");
    EXPECT_EQ(doc.evalString("string(/DBSETUP/UPDATE[contains(., 'set name')]/DATA)"), std::string(255, 'x'));
    EXPECT_EQ(doc.evalString("string(/DBSETUP/UPDATE[contains(., 'property_id=-473')]/DATA)"), "Datová schránka");
    EXPECT_EQ(doc.evalString("count(/DBSETUP/UPDATE[contains(., \"data='1'\")])"), "1");
    // The relation to the account object 901 is made only when the script has not found an
    // existing one.
    EXPECT_EQ(doc.evalString("string(/DBSETUP/IF[@expr=\"'$REL_ID'='NULL'\"]/SELECT)"),
              "select orel_id from make_new_relation($OID,901,-83)");
}

TEST(MailvaultStorage, CommaTextQuotesWhatNeedsIt) {
    // A space, a quote or a comma in an item puts quotes around the whole item, name included, and
    // inner quotes are doubled. An equals sign alone needs none.
    EXPECT_EQ(CommaText({"a=1", "b=x y", "c=\"q\"", "d=1,2"}), "a=1,\"b=x y\",\"c=\"\"q\"\"\",\"d=1,2\"");
    // Parsing must undo the quoting exactly, because attachment descriptions are stored in this
    // form.
    EXPECT_EQ(ParseCommaText(CommaText({"a=1", "b=x y", "c=\"q\"", "d=1,2"})),
              (std::vector<std::string>{"a=1", "b=x y", "c=\"q\"", "d=1,2"}));
}

}  // namespace
}  // namespace mailvault
