// Object forms through the real KxSrv4 on a loopback port: the form of an
// object filled with its data (compared with what isql-fb reads), the
// reduced form for a client that caches it, a class without a form, no
// form of an object the user may not read, the list of a class's forms,
// and the older generation's refusal.
#include <regex>

#include "common/text/base64.h"
#include "common/xml/xml_document.h"
#include "records_server_fixture.h"
#include "support/fb_test_db.h"

namespace kx::test {
namespace {

const std::string kForm =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<FORM name=\"Osoba\" special=\"OBJFORM_CZ_1_1\" langid=\"CZ\" description=\"Karta osoby\">"
    "<MAIN kind=\"dfm\" encoded=\"0\"><![CDATA[object Form1]]></MAIN>"
    "<SCRIPTS><PASS name=\"a\" order=\"1\"><![CDATA[x := 1;]]></PASS></SCRIPTS>"
    "<EVENTS><BUTTON1 event=\"onclick\" command=\"5\"/></EVENTS>"
    "<MAPPING><EDNAME source=\"OBJECT.NAME\"/>"
    "<EDPHONE source=\"PROPERTY.VALUE\" key_id=\"-1\" title=\"Telefon\"/>"
    "<EDEMPTY source=\"PROPERTY.VALUE\" key_id=\"-1\" index=\"5\"/>"
    "<EDMISSING source=\"PROPERTY.VALUE\" key_id=\"-99\"/>"
    "<EDFIRM source=\"RELATION.TARGET\" key_id=\"-7\"/>"
    "<EDDOC source=\"PROPERTY.DATA_BINARY\" key_id=\"-1\"/></MAPPING></FORM>";

// A form whose values come from its own statements, one of them failing.
const std::string kSqlForm =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<FORM name=\"Osoba\" special=\"OBJFORM_CZ_1_1\" langid=\"CZ\">"
    "<MAIN kind=\"dfm\" encoded=\"0\"><![CDATA[object Form1]]></MAIN>"
    "<MAPPING><EDFIRMS kind=\"sql\" source=\"FIRMS.name\"/><EDNONE kind=\"sql\" source=\"BAD.X\"/></MAPPING>"
    "<SELECT_SQL name=\"FIRMS\"><![CDATA[  select t.NAME, t.OBJECT_ID from OBJECT_RELS r join OBJECTS t on "
    "t.OBJECT_ID = r.OBJECT_ID_TO where r.OBJECT_ID_FROM = :OBJECT_ID]]></SELECT_SQL>"
    "<SELECT_SQL name=\"BAD\"><![CDATA[select X from NO_SUCH_TABLE]]></SELECT_SQL>"
    "<SELECT_SQL name=\"WRITE\"><![CDATA[delete from OBJECT_RELS]]></SELECT_SQL></FORM>";

// A form showing the values two properties offer: fixed values and a code list.
const std::string kListForm =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<FORM name=\"Osoba\" special=\"OBJFORM_CZ_1_1\" langid=\"CZ\">"
    "<MAIN kind=\"dfm\" encoded=\"0\"><![CDATA[object Form1]]></MAIN>"
    "<MAPPING><EDLIST source=\"PROPERTY.LIST_VALUES\" key_id=\"-1\"/>"
    "<EDREG source=\"PROPERTY.REG_LIST\" key_id=\"-12\"/></MAPPING></FORM>";

// Entries showing the object's parent and a property value of it.
const std::string kParentForm =
    "<?xml version=\"1.0\" encoding=\"UTF-8\"?>"
    "<FORM name=\"Osoba\" special=\"OBJFORM_CZ_1_1\" langid=\"CZ\">"
    "<MAIN kind=\"dfm\" encoded=\"0\"><![CDATA[object Form1]]></MAIN>"
    "<MAPPING><EDPNAME source=\"PARENT.NAME\"/><EDPCLASS source=\"PARENT.CLASS\"/>"
    "<EDPKEY source=\"PARENT.GUID\"/><EDPPHONE source=\"PARENT_PROPERTY.VALUE\" key_id=\"-1\"/>"
    "<EDPMISSING source=\"PARENT_PROPERTY.VALUE\" key_id=\"-99\"/></MAPPING></FORM>";

class FormCommands : public RecordsServer {
protected:
    std::string Stream(TLineClient& c, const std::string& header, const std::string& id, const std::string& reply,
                       std::string* text = nullptr) {
        std::smatch m;
        if (!std::regex_match(header, m, std::regex(id + " stream \\d+ " + reply + " ?(.*)"))) return "!" + header;
        if (text) *text = m[1].str();
        return FramePayload(c, header);
    }
    std::string Isql(const std::string& select) {
        const auto rows = FbTestDb(FbTestDb::ExistingFile{}, database).Query(select + ";");
        if (rows.empty()) return "<none>";
        const std::string value = rows[0].begin()->second;
        return value == "<null>" ? std::string() : value;
    }
    void StoreForm(const std::string& form = kForm) {
        EXPECT_EQ(AskWithData(admin, "9 uploadTemplate", "location=Osoba,SOL_ID=1", form),
                  "9 templateUploaded location=Osoba,SOL_ID=1");
    }
    // A Person with a phone and a link to a Firm.
    std::string Person() {
        const std::string id = NewObject("Novák");
        Sql("INSERT INTO OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA, DATA_TO, EXTENSION) VALUES (" + id +
            ", -1, '777 123', '', 'mob')");
        Sql("INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) VALUES (900, 1, 2, 'Acme')");
        Sql("INSERT INTO RELATIONS (RELATION_ID, NAME) VALUES (-7, 'Works at')");
        Sql("INSERT INTO CLASS_RELS (CSOL_ID, CLASS_ID, RELATION_ID) VALUES (1, 1, -7)");
        Sql("INSERT INTO OBJECT_RELS (OBJECT_ID_FROM, OBJECT_ID_TO, RELATION_ID) VALUES (" + id + ", 900, -7)");
        return id;
    }
};

TEST_P(FormCommands, TheFormOfAnObjectIsFilledWithItsData) {
    if (!v4) GTEST_SKIP() << "forms are filled on 4.x databases only";
    StoreForm();
    const std::string id = Person();
    std::string text;
    const std::string filled =
        Stream(admin, Ask(admin, "1 getObjectForm langid=CZ,SOL_ID=1,OBJECT_ID=" + id), "1", "objectForm", &text);
    ASSERT_EQ(filled.rfind("<?xml", 0), 0u) << filled;
    EXPECT_NE(text.find("location=Osoba"), std::string::npos) << text;
    EXPECT_NE(text.find("user="), std::string::npos) << text;
    EXPECT_NE(text.find("extension=ifm"), std::string::npos) << text;
    const XmlDocument doc = XmlDocument::LoadMemory(filled);
    const XmlNode mapping = doc.root().child("MAPPING");
    ASSERT_TRUE(mapping);
    EXPECT_EQ(mapping.child("EDNAME").child("VALUE_DATA").text(), Isql("select NAME from OBJECTS where OBJECT_ID=" + id));
    const XmlNode phone = mapping.child("EDPHONE");
    const std::string values = "from OBJECT_PROPS where PROPERTY_ID=-1 and OBJECT_ID=" + id + " order by OPROP_ID";
    EXPECT_EQ(phone.child("VALUE_DATA").text(), Isql("select DATA " + values));
    EXPECT_EQ(phone.child("VALUE_EXTENSION").text(), Isql("select EXTENSION " + values));
    EXPECT_EQ(phone.child("OPROP_ID").text(), Isql("select OPROP_ID " + values));
    EXPECT_EQ(phone.child("VALUE_KIND").text(), Isql("select KIND from PROPERTIES where PROPERTY_ID=-1"));
    EXPECT_FALSE(phone.hasAttr("def-null"));
    EXPECT_EQ(mapping.child("EDEMPTY").attr("def-null"), "1");
    EXPECT_EQ(mapping.child("EDMISSING").attr("not-exists"), "1");
    const XmlNode firm = mapping.child("EDFIRM");
    EXPECT_EQ(firm.child("TARGET_ID").text(), "900");
    EXPECT_EQ(firm.child("TARGET_NAME").text(), Isql("select NAME from OBJECTS where OBJECT_ID=900"));
    EXPECT_EQ(firm.child("OREL_ID").text(), Isql("select OREL_ID from OBJECT_RELS where OBJECT_ID_FROM=" + id));
    // A document control gets the value's key after DATA_BINARY.
    const XmlNode document = mapping.child("EDDOC").child("DATA_BINARY");
    ASSERT_TRUE(document) << filled;
    EXPECT_EQ(document.text(), Isql("select EXTENSION " + values));
    EXPECT_EQ(document.nextSibling().text(), "1");
    EXPECT_EQ(document.nextSibling().nextSibling().text(), Isql("select OPROP_ID " + values));
    // The parts stay for a client without the form in its cache.
    EXPECT_EQ(doc.root().child("MAIN").text(), "object Form1") << filled;
    EXPECT_FALSE(doc.root().attr("last_update").empty());
}

TEST_P(FormCommands, ParentEntriesShowTheParentReadOnly) {
    if (!v4) GTEST_SKIP() << "forms are filled on 4.x databases only";
    StoreForm(kParentForm);
    const std::string parent = NewObject("Rodič");
    Sql("INSERT INTO OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA) VALUES (" + parent + ", -1, '555 000')");
    const std::string child = NewObject("Dítě", parent);
    const auto mapping = [&](const std::string& id) {
        const std::string filled =
            Stream(admin, Ask(admin, "1 getObjectForm langid=CZ,SOL_ID=1,OBJECT_ID=" + id), "1", "objectForm");
        EXPECT_EQ(filled.rfind("<?xml", 0), 0u) << filled;
        return XmlDocument::LoadMemory(filled.rfind("<?xml", 0) == 0 ? filled : "<FORM/>");
    };
    const XmlDocument doc = mapping(child);
    const XmlNode m = doc.root().child("MAPPING");
    EXPECT_EQ(m.child("EDPNAME").child("VALUE_DATA").text(), Isql("select NAME from OBJECTS where OBJECT_ID=" + parent));
    EXPECT_EQ(m.child("EDPCLASS").child("VALUE_DATA").text(), "Person");
    EXPECT_EQ(m.child("EDPKEY").child("OBJECT_ID").text(), parent);
    EXPECT_EQ(m.child("EDPPHONE").child("VALUE_DATA").text(),
              Isql("select DATA from OBJECT_PROPS where PROPERTY_ID=-1 and OBJECT_ID=" + parent));
    EXPECT_EQ(m.child("EDPPHONE").child("OPROP_ID").text(),
              Isql("select OPROP_ID from OBJECT_PROPS where PROPERTY_ID=-1 and OBJECT_ID=" + parent));
    for (const char* name : {"EDPNAME", "EDPCLASS", "EDPKEY", "EDPPHONE"})
        EXPECT_EQ(m.child(name).attr("right"), "n-upd") << name;
    EXPECT_EQ(m.child("EDPMISSING").attr("not-exists"), "1");
    // At the top of the tree there is no parent: every parent entry is empty.
    const XmlDocument top = mapping(parent);
    for (const char* name : {"EDPNAME", "EDPKEY", "EDPPHONE"}) {
        const XmlNode entry = top.root().child("MAPPING").child(name);
        EXPECT_EQ(entry.attr("def-null"), "1") << name;
        EXPECT_FALSE(entry.child()) << name;
    }
}

TEST_P(FormCommands, TheFormsStatementsRunForTheObjectAndFillTheirEntries) {
    if (!v4) GTEST_SKIP() << "forms are filled on 4.x databases only";
    StoreForm(kSqlForm);
    const std::string id = Person();
    const std::string filled =
        Stream(admin, Ask(admin, "1 getObjectForm langid=CZ,SOL_ID=1,OBJECT_ID=" + id), "1", "objectForm");
    const XmlDocument doc = XmlDocument::LoadMemory(filled);
    ASSERT_TRUE(doc.root()) << filled;
    const XmlNode firms = doc.root().selectOne("SELECT_SQL[@name='FIRMS']");
    ASSERT_TRUE(firms) << filled;
    const std::string firm = Isql("select t.NAME from OBJECT_RELS r join OBJECTS t on t.OBJECT_ID = r.OBJECT_ID_TO "
                                  "where r.OBJECT_ID_FROM = " + id);
    EXPECT_EQ(firms.children("R").size(), 1u) << filled;
    EXPECT_EQ(firms.child("R").child("NAME").text(), firm);
    EXPECT_EQ(firms.child("R").child("OBJECT_ID").text(), "900");
    EXPECT_EQ(firms.attr("error"), "");
    EXPECT_EQ(doc.root().child("MAPPING").child("EDFIRMS").child("NAME").text(), firm);
    // A failing statement is reported on its element and leaves its entry empty.
    const XmlNode bad = doc.root().selectOne("SELECT_SQL[@name='BAD']");
    EXPECT_EQ(bad.attr("error"), "1");
    EXPECT_NE(DecodeBase64(bad.attr("error-msg")).find("NO_SUCH_TABLE"), std::string::npos) << filled;
    EXPECT_FALSE(bad.child("R"));
    EXPECT_FALSE(doc.root().child("MAPPING").child("EDNONE").child());
    // A statement that would change data is refused and changes nothing.
    EXPECT_EQ(doc.root().selectOne("SELECT_SQL[@name='WRITE']").attr("error"), "1");
    EXPECT_EQ(Isql("select count(*) from OBJECT_RELS where OBJECT_ID_FROM = " + id), "1");
}

TEST_P(FormCommands, OfferedValuesComeWithTheFormUnlessTheClientCachesThem) {
    if (!v4) GTEST_SKIP() << "forms are filled on 4.x databases only";
    StoreForm(kListForm);
    const std::string id = Person();
    Sql("INSERT INTO REG_TYPES (TYPE_ID, NAME) VALUES (31, 'Sizes')");
    Sql("INSERT INTO REG_LIST (LIST_ID, TYPE_ID, NAME_SHORT, NAME) VALUES (GEN_ID(RPL_REG_LIST_ID, 1), 31, 'S', 'Small')");
    Sql("INSERT INTO REG_LIST (LIST_ID, TYPE_ID, NAME_SHORT, NAME) VALUES (GEN_ID(RPL_REG_LIST_ID, 1), 31, 'L', 'Large')");
    Sql("INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND, REG_TYPE_ID) VALUES (-12, 'Size', 0, 31)");
    Sql("INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID) VALUES (1, 1, -12)");
    const auto form = [&](const std::string& extra) {
        return XmlDocument::LoadMemory(Stream(
            admin, Ask(admin, "1 getObjectForm langid=CZ,SOL_ID=1,OBJECT_ID=" + id + extra), "1", "objectForm"));
    };
    const auto texts = [](const XmlNode& values, const char* column) {
        std::string all;
        for (const XmlNode& row : values.children("R")) all += row.child(column).text() + ";";
        return all;
    };
    const auto isqlTexts = [&](const std::string& select) {
        std::string all;
        for (const auto& row : FbTestDb(FbTestDb::ExistingFile{}, database).Query(select + ";"))
            all += row.begin()->second + ";";
        return all;
    };
    const XmlDocument full = form("");
    const XmlNode list = full.root().child("MAPPING").child("EDLIST");
    ASSERT_TRUE(list.child("VALUES")) << full.saveMemory();
    EXPECT_EQ(list.child("VALUES").attr("key_id"), "-1");
    EXPECT_EQ(texts(list.child("VALUES"), "DATA"),
              isqlTexts("select DATA from PROPERTY_VALUES where PROPERTY_ID = -1 order by ORDER_ID"));
    EXPECT_FALSE(list.hasAttr("reg_type_id"));
    const XmlNode reg = full.root().child("MAPPING").child("EDREG");
    EXPECT_EQ(reg.attr("reg_type_id"), "31") << full.saveMemory();
    EXPECT_EQ(reg.child("VALUES").attr("reg_type_id"), "31");
    EXPECT_EQ(texts(reg.child("VALUES"), "NAME"),
              isqlTexts("select NAME from REG_LIST where TYPE_ID = 31 order by LIST_ID"));
    // Cached lists are left out.
    const XmlDocument cached = form(",packet_ver=3,\"pv_-1=2020-01-02 03:04:05.1230\",\"rl_31=2020-01-02 03:04:05.1230\"");
    for (const char* name : {"EDLIST", "EDREG"}) {
        const XmlNode values = cached.root().child("MAPPING").child(name).child("VALUES");
        EXPECT_EQ(values.attr("data"), "cache") << name;
        EXPECT_FALSE(values.child("R")) << name;
    }
}

TEST_P(FormCommands, ACachedFormComesWithoutItsPartsAndRightsMarkTheValues) {
    if (!v4) GTEST_SKIP() << "forms are filled on 4.x databases only";
    StoreForm();
    const std::string id = Person();
    const std::string first = Stream(clerk, Ask(clerk, "1 getObjectForm langid=CZ,SOL_ID=1,OBJECT_ID=" + id), "1",
                                     "objectForm");
    const std::string stamp = XmlDocument::LoadMemory(first).root().attr("last_update");
    ASSERT_FALSE(stamp.empty()) << first;
    Sql("INSERT INTO SECURITY_PROPERTIES (USER_NAME, PROPERTY_ID, R_SELECT, R_UPDATE) VALUES ('BOB', -1, 1, 0)");
    const std::string again =
        Stream(clerk,
               Ask(clerk, "2 getObjectForm langid=CZ,SOL_ID=1,OBJECT_ID=" + id + ",\"last_update=" + stamp +
                              "\",cached_ifm=3,packet_ver=3"),
               "2", "objectForm");
    const XmlDocument doc = XmlDocument::LoadMemory(again);
    for (const char* part : {"MAIN", "SCRIPTS", "EVENTS"})
        EXPECT_TRUE(doc.root().child(part).text().empty() && !doc.root().child(part).child()) << part << ": " << again;
    EXPECT_EQ(doc.root().attr("packet_ver"), "3");
    EXPECT_EQ(doc.root().child("MAPPING").child("EDPHONE").attr("right"), "n-upd");
}

TEST_P(FormCommands, AClassWithoutAFormHasNone) {
    const std::string id = NewObject("Bez formuláře");
    const std::string object = v4 ? "SOL_ID=1,OBJECT_ID=" + id : "OBJECTS_DB=1,OBJECTS_ID=" + id;
    EXPECT_EQ(Ask(admin, "1 getObjectForm langid=CZ," + object), "1 objectFormNotFound");
}

// Naming the form's location changes nothing: an object the user may not
// read, or one that does not exist, has no form, and nothing of it is told.
TEST_P(FormCommands, AnObjectTheUserMayNotReadHasNoFormWhoeverNamesItsLocation) {
    if (v4) StoreForm();
    else EXPECT_EQ(AskWithData(admin, "9 uploadTemplate", "location=Osoba", kForm), "9 templateUploaded location=Osoba");
    const std::string hidden = NewObject("Tajný");
    Restrict(hidden, "select");
    const auto object = [&](const std::string& id) {
        return v4 ? "SOL_ID=1,OBJECT_ID=" + id : "OBJECTS_DB=1,OBJECTS_ID=" + id;
    };
    for (const std::string& id : {hidden, std::string("999999")})
        for (const std::string& location : {std::string(), std::string("location=Osoba,")}) {
            SCOPED_TRACE(id + " " + location);
            EXPECT_EQ(Ask(clerk, "1 getObjectForm " + location + "langid=CZ," + object(id)), "1 objectFormNotFound");
        }
    // Who may read the object still gets its form.
    const std::string seen = Ask(admin, "2 getObjectForm location=Osoba,langid=CZ," + object(hidden));
    EXPECT_EQ(seen.rfind(v4 ? "2 stream " : "2 objectFormFailed Unsupported database version", 0), 0u) << seen;
    if (v4) FramePayload(admin, seen);
}

TEST_P(FormCommands, TheFormsOfAClassAreListed) {
    if (v4) StoreForm();
    const std::string params = v4 ? "langid=CZ,SOL_ID=1,OBJECT_ID=0,CSOL_ID=1,CLASS_ID=1"
                                  : "langid=CZ,OBJECTS_DB=1,OBJECTS_ID=0,CLASSES_DB=" + classKey.substr(0, 1) +
                                        ",CLASSES_ID=" + classKey.substr(2);
    std::string text;
    const std::string list =
        Stream(admin, Ask(admin, "1 getAllObjectForms " + params), "1", "objectForms", &text);
    EXPECT_EQ(text, params);
    const XmlDocument doc = XmlDocument::LoadMemory(list);
    ASSERT_TRUE(doc.root()) << list;
    EXPECT_EQ(doc.root().name(), "TEMPLATE_HEADERS");
    if (v4) {
        const XmlNode form = doc.root().child("FORM");
        ASSERT_TRUE(form) << list;
        EXPECT_EQ(form.attr("location"), "Osoba");
        EXPECT_EQ(form.attr("description"), "Karta osoby");
    }
}

TEST_P(FormCommands, TheOlderGenerationRefusesToFillAForm) {
    if (v4) GTEST_SKIP() << "the refusal belongs to 3.x databases";
    EXPECT_EQ(AskWithData(admin, "1 uploadTemplate", "location=Osoba", kForm), "1 templateUploaded location=Osoba");
    const std::string id = NewObject("Novák");
    EXPECT_EQ(Ask(admin, "2 getObjectForm location=Osoba,OBJECTS_DB=1,OBJECTS_ID=" + id),
              "2 objectFormFailed Unsupported database version");
}

// However the form is named (by the object's class alone, by its location,
// as the client's form window asks, or a form of its own user), it is
// found and refused as above.
TEST_P(FormCommands, TheOlderGenerationFindsTheFormOfAnObjectAndRefusesToFillIt) {
    if (v4) GTEST_SKIP() << "the refusal belongs to 3.x databases";
    std::string form = kForm;
    const std::string special = "OBJFORM_CZ_1_1";
    std::string own = "OBJFORM_CZ_" + classKey;
    own[own.find(',')] = '_';
    form.replace(form.find(special), special.size(), own);
    EXPECT_EQ(AskWithData(admin, "1 uploadTemplate", "location=Osoba", form), "1 templateUploaded location=Osoba");
    EXPECT_EQ(AskWithData(clerk, "1 uploadTemplate", "location=Moje,user=BOB", form),
              "1 templateUploaded location=Moje,user=BOB");
    const std::string object = "OBJECTS_DB=1,OBJECTS_ID=" + NewObject("Novák");
    const std::pair<TLineClient*, std::string> cases[] = {
        {&admin, "langid=CZ," + object},
        {&clerk, "langid=CZ," + object},
        {&admin, "\"location=Osoba\",langid=CZ," + object + ",\"user=\",\"last_update=\",arrays=2"},
        {&clerk, "\"location=Moje\",langid=CZ," + object + ",\"user=BOB\",\"last_update=\",arrays=2"},
    };
    for (const auto& [client, params] : cases)
        EXPECT_EQ(Ask(*client, "2 getObjectForm " + params), "2 objectFormFailed Unsupported database version")
            << params;
}

INSTANTIATE_TEST_SUITE_P(Generations, FormCommands, ::testing::Values(SchemaGeneration::V4, SchemaGeneration::V3),
                         GenerationName);

}  // namespace
}  // namespace kx::test
