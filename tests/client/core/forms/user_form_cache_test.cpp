// The user form cache: its files (checked byte for byte against a Python
// reference), damaged files, digest collisions and the template that
// restores the parts the server left out.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "client/core/connections/connection_rec.h"
#include "client/core/forms/user_form_cache.h"
#include "common/logging/kx_assert.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

// Two records from here differ in nothing but the port, which is what lets the tests check that
// the port alone separates two databases.
std::unique_ptr<TConnectionRec> Connection(const char* port) {
    auto rec = std::make_unique<TConnectionRec>();
    rec->Server = "srv";
    rec->Port = port;
    rec->DatabaseName = "db";
    rec->Alias = "alias";
    return rec;
}

std::string Shell(const std::string& command) {
    const test::ProcessResult r = test::RunProcess({"sh", "-c", command});
    return r.output;
}

// The attributes are what the tests look the form up by: language CZ, solution 1, user ADMIN and
// location card.ifm. The last_update value decides whether the form is cached at all and which
// version the copy counts as.
const char* kFullForm =
    "<?xml version=\"1.0\" encoding=\"windows-1250\"?>\n"
    "<FORM name=\"Card\" langid=\"CZ\" location=\"card.ifm\" sol=\"1\" user=\"ADMIN\" last_update=\"2024-06-01 10:00:00\">"
    "<MAIN kind=\"dfm\" encoded=\"0\"><![CDATA[object Card: TForm end]]></MAIN>"
    "<SCRIPTS><SIMPLE name=\"s\" kind=\"num\"><![CDATA[1+1]]></SIMPLE></SCRIPTS>"
    "<EVENTS><BUTTON1 event=\"onclick\" command=\"5\" alias=\"\"/></EVENTS>"
    "<MAPPING><EDIT1 source=\"OBJECT.NAME\"/></MAPPING></FORM>";

// This has the same identifying attributes as kFullForm, but MAIN, SCRIPTS and EVENTS are empty
// and have to come from the cache. MAPPING is sent whole. The caller picks lastUpdate to match the
// cached copy or to miss it.
std::string Reduced(const std::string& lastUpdate) {
    return "<FORM name=\"Card\" langid=\"CZ\" location=\"card.ifm\" sol=\"1\" user=\"ADMIN\" last_update=\"" +
           lastUpdate + "\"><MAIN/><SCRIPTS/><EVENTS/><MAPPING><EDIT1 source=\"OBJECT.NAME\"/></MAPPING></FORM>";
}

// Each test gets its own folder and list. The folder is declared first, so it is destroyed after
// the list that points at it.
class UserFormCache : public ::testing::Test {
protected:
    void SetUp() override { databases.SetCacheFolder(dir.str()); }
    test::TempDir dir;
    TIFMDBList databases;
};

TEST_F(UserFormCache, FilesMatchTheReferenceLayout) {
    const auto c4050 = Connection("4050"), c4051 = Connection("4051");
    TIFMDBItem* first = databases.FindOrAdd(c4050.get());
    TIFMDBItem* second = databases.FindOrAdd(c4051.get());
    ASSERT_NE(first, second);
    // Asking again for a known record must give the same item, even after another one was added in
    // between.
    EXPECT_EQ(databases.FindOrAdd(c4050.get()), first);
    // Put takes the definition, the XML of the other parts, the solution, the last update, the
    // user, the location and the language. Find uses another order: language, solution, user,
    // location.
    first->GetForms().Put("DEF", "<FORM/>", 7, "2024-06-01 10:00:00", "ADMIN", "card.ifm", "CZ");
    second->GetForms().Put("", "<FORM/>", -1, "x", "", "other.ifm", "EN");
    ASSERT_TRUE(databases.SaveToCache());

    // The header is 31 bytes long and starts at the very first byte, with no length in front of
    // it.
    EXPECT_EQ(Shell("head -c 31 " + dir.str() + "/CLI_IFMDB.DBL3"), "DBL Nordwell systems s.r.o v3.0");
    int formFiles = 0;
    for (const auto& entry : fs::directory_iterator(dir.path())) formFiles += entry.path().extension() == ".IFL3";
    EXPECT_EQ(formFiles, 2);

    // The first database's forms file, built by Python's struct module.
    const std::string script = R"PY(
import base64, struct, sys, zlib
def digest(t): return base64.b64encode(struct.pack('<I', zlib.crc32(t.encode('cp1250')))).decode()
def short(t): b = t.encode('cp1250'); return struct.pack('<B', len(b)) + b
def block(b): return struct.pack('<i', len(b)) + b
key = digest('srv' + 'db' + 'alias')
body = b'IFL Nordwell systems s.r.o v3.0' + struct.pack('<i', 1) + b'\x01' + short('card.ifm') + \
    short('2024-06-01 10:00:00') + short('CZ') + short('ADMIN') + struct.pack('<i', 7) + block(b'DEF') + block(b'<FORM/>')
name = key.replace('/', '_').replace('\\', '_').replace('.', '_') + '.IFL3'
sys.stdout.write(name + '\n' + body.hex())
)PY";
    // The script prints the file name, a newline and the whole file as hex. Numbers are
    // little-endian, short texts carry one length byte and blocks a four-byte length, so card.ifm
    // is 08 and eight letters. This file comes to 96 bytes, 35 of them header and count. The key
    // holds server, database and alias but not port 4050, while port 4051 must still lead to a
    // second file.
    const std::string reference = test::RunProcess({"python3", "-c", script}).output;
    const std::string name = reference.substr(0, reference.find('\n'));
    EXPECT_EQ(name, first->GetFileName());
    std::ifstream in(dir.path() / name, std::ios::binary);
    std::ostringstream bytes;
    bytes << in.rdbuf();
    std::string hex;
    // The bytes are read as unsigned, since a negative char would index before the digit table.
    // Lower case matches Python's hex(), so the letter I (0x49) becomes "49".
    for (unsigned char c : bytes.str()) {
        static const char* digits = "0123456789abcdef";
        hex += digits[c >> 4];
        hex += digits[c & 15];
    }
    EXPECT_EQ(hex, reference.substr(reference.find('\n') + 1));

    // A second list on the same folder proves that the data comes from the files and not from
    // memory.
    TIFMDBList again;
    again.SetCacheFolder(dir.str());
    ASSERT_TRUE(again.LoadFromCache());
    EXPECT_EQ(again.GetKeyCount(), 2);
    TCachedIFM* item = nullptr;
    EXPECT_EQ(again.FindOrAdd(c4050.get())->GetForms().Find("CZ", 7, "ADMIN", "card.ifm", item), TCachedIFMList::kFound);
    EXPECT_EQ(item->Definition, "DEF");
}

TEST_F(UserFormCache, DamagedFormsFiles) {
    const auto rec = Connection("4050");
    TIFMDBItem* db = databases.FindOrAdd(rec.get());
    db->GetForms().Put("A", "<FORM/>", 1, "u1", "", "a.ifm", "CZ");
    db->GetForms().Put("B", "<FORM/>", 1, "u2", "", "b.ifm", "CZ");
    ASSERT_TRUE(databases.SaveToCache());
    const fs::path file = dir.path() / db->GetFileName();
    // The intact bytes are kept aside and each case is cut from them, so a case that loses the
    // file does not disturb the next one.
    const std::string whole = test::ReadFile(file);

    // The count follows the 31 header bytes, so cutting at 33 leaves two of its four bytes. The
    // "huge size" case holds a valid start of one item and then claims 2147483647 bytes for the
    // definition with a single byte left. Its length of 27 is given explicitly because the data
    // contains zero bytes, and it takes in the literal's closing zero.
    struct Case {
        const char* name;
        std::string bytes;
        // This is the number of items that must survive: those read completely before the damage.
        int items;
        // Tells whether the file is still there after loading. Of these cases only the one with an
        // incomplete count loses it.
        bool kept;
    } cases[] = {
        {"cut inside the second item", whole.substr(0, whole.size() - 3), 1, true},
        {"cut in the count", whole.substr(0, 33), 0, false},
        {"huge size", whole.substr(0, 31) + std::string("\x01\x00\x00\x00\x01\x05" "a.ifm\x02u1\x02" "CZ\x00"
                                                         "\x01\x00\x00\x00\xff\xff\xff\x7f", 27), 0, true},
        {"other header", "XYZ" + whole.substr(3), 0, true},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.name);
        test::WriteFile(file, c.bytes);
        TIFMDBList fresh;
        fresh.SetCacheFolder(dir.str());
        // LoadFromCache is not called here, so FindOrAdd itself has to bring in the forms file.
        TIFMDBItem* item = fresh.FindOrAdd(rec.get());
        EXPECT_EQ(item->GetForms().GetKeyCount(), c.items);
        // A damaged file still counts as loaded, even when it yields no items.
        EXPECT_TRUE(item->FormsLoaded);
        EXPECT_EQ(fs::exists(file), c.kept);
    }
}

TEST_F(UserFormCache, DigestCollisionNeverRestoresAnotherForm) {
    const auto rec = Connection("4050");
    TCachedIFMList& forms = databases.FindOrAdd(rec.get())->GetForms();
    // "plumless" and "buckeroo" share their CRC-32.
    ASSERT_EQ(TCachedIFM::MakeKey("CZ", "plumless", "", 0), TCachedIFM::MakeKey("CZ", "buckeroo", "", 0));
    forms.Put("P", "<FORM/>", 0, "u", "", "plumless", "CZ");
    TCachedIFM* item = nullptr;
    // The keys are equal, so Find has to compare the location itself. Trusting the key would hand
    // out the form of "plumless" here.
    EXPECT_EQ(forms.Find("CZ", 0, "", "buckeroo", item), TCachedIFMList::kNotFound);
    EXPECT_EQ(item, nullptr);
    EXPECT_EQ(forms.Find("CZ", 0, "", "plumless", item), TCachedIFMList::kFound);
}

TEST_F(UserFormCache, TemplateCachesAndRestoresParts) {
    const auto rec = Connection("4050");
    {
        // The block ends this template's life before the lookup below, so the cached copy must
        // belong to the list and not to the template.
        TCachedUserFormTemplate full(rec.get(), &databases);
        full.LoadFromStream(kFullForm);
        std::string definition;
        full.GetFormDefinition(definition);
        EXPECT_EQ(definition, "object Card: TForm end");
        // The parts are the last children, the mapping stays.
        EXPECT_EQ(full.Root().child().name(), "MAPPING");
    }
    TCachedIFM* item = nullptr;
    ASSERT_EQ(databases.FindOrAdd(rec.get())->GetForms().Find("CZ", 1, "ADMIN", "card.ifm", item),
              TCachedIFMList::kFound);
    EXPECT_EQ(item->Definition, "object Card: TForm end");

    TCachedUserFormTemplate reduced(rec.get(), &databases);
    // The last update equals that of the cached copy, so the empty parts are filled in from it.
    reduced.LoadFromStream(Reduced("2024-06-01 10:00:00"));
    std::string definition;
    reduced.GetFormDefinition(definition);
    EXPECT_EQ(definition, "object Card: TForm end");
    TUserFormEventExtraData event;
    // The command can only come from the cache, as the reduced EVENTS is empty. The element is
    // BUTTON1, so the name is matched without regard to case.
    reduced.FindEvent("Button1", "onclick", event);
    EXPECT_EQ(event.Command, "5");

    // A reduced template whose cached copy is of another version.
    TCachedUserFormTemplate stale(rec.get(), &databases);
    const XmlDocument staleDoc = XmlDocument::LoadMemory(Reduced("2024-07-01 10:00:00"));
    // A version mismatch does not fail the loading. The error comes only when the missing main
    // part is asked for.
    stale.LoadFromNode(staleDoc.root());
    try {
        stale.GetFormDefinition(definition);
        // Reached only if nothing was thrown; without it a missing exception would pass unnoticed.
        ADD_FAILURE();
    } catch (const ETemplateError& e) {
        EXPECT_STREQ(e.what(), "Main part of template is not defined.");
    }
}

TEST_F(UserFormCache, WithoutLastUpdateNothingIsCachedAndBadInputRaises) {
    const auto rec = Connection("4050");
    TCachedUserFormTemplate form(rec.get(), &databases);
    form.LoadFromStream("<FORM langid=\"CZ\" location=\"x.ifm\"><MAIN><![CDATA[x]]></MAIN></FORM>");
    std::string definition;
    form.GetFormDefinition(definition);
    // This must come before the FindOrAdd below, which would itself add a database to the list.
    EXPECT_EQ(databases.GetKeyCount(), 0);
    TCachedIFM* none = nullptr;
    EXPECT_EQ(databases.FindOrAdd(rec.get())->GetForms().Find("CZ", 0, "", "x.ifm", none), TCachedIFMList::kNotFound);
    try {
        form.LoadFromStream("<FORM><MAIN>");
        ADD_FAILURE();
    } catch (const ETemplateError& e) {
        // Only the beginning is compared, because the rest of the message depends on the parser.
        EXPECT_EQ(std::string(e.what()).rfind("Invalid XML, parse Error ", 0), 0u) << e.what();
    }
    // A cached item whose parts are no XML document.
    databases.FindOrAdd(rec.get())->GetForms().Put("", "garbage", 1, "x", "ADMIN", "card.ifm", "CZ");
    TCachedUserFormTemplate broken(rec.get(), &databases);
    try {
        // The last update "x" matches the cached item, so its parts are parsed, and the error
        // already comes while loading.
        broken.LoadFromStream(Reduced("x"));
        ADD_FAILURE();
    } catch (const ETemplateError& e) {
        EXPECT_STREQ(e.what(), "Invalid XML from IFM cache");
    }
    TCachedUserFormTemplate noKey(rec.get(), &databases);
    // With a last_update the form is meant for the cache, so a missing language and location, or
    // below a missing connection, is an assertion failure and not an ETemplateError.
    EXPECT_THROW(noKey.LoadFromStream("<FORM last_update=\"x\"/>"), EAssertionFailed);
    TCachedUserFormTemplate noConnection(nullptr, &databases);
    EXPECT_THROW(noConnection.LoadFromStream(Reduced("x")), EAssertionFailed);
}

}  // namespace
}  // namespace kx
