// Reads of the schema definitions through the real KxSrv4, on both
// generations: classes and what they declare, the class picker, property
// and relation definitions with their value lists and themes, and the
// single deletes of definitions.
#include <gtest/gtest.h>

#include <algorithm>
#include <regex>

#include "common/streams/hk_streams.h"

#include "support/fb_test_db.h"
#include "support/protocol_exchange.h"
#include "support/schema_defs_session.h"
#include "support/temp_dir.h"

namespace kx::test {
namespace {

std::vector<std::string> Texts(const XmlDocument& doc, const char* column) {
    std::vector<std::string> texts;
    for (const XmlNode& row : doc.root().children("R")) texts.push_back(row.child(column).text());
    return texts;
}

using SchemaReads = SchemaDefsSession;

TEST_P(SchemaReads, ClassAndWhatItDeclares) {
    const long long db = v4 ? 1 : db3;
    const std::string key = std::to_string(db) + "," + std::to_string(person);
    const std::string header = Ask("1 getClass \"key=" + key + "\"");
    EXPECT_NE(header.find(" class \"key=" + key + "\""), std::string::npos) << header;
    const XmlDocument cls = Frame(header, "1", "class");
    EXPECT_EQ(Texts(cls, "NAME"), std::vector<std::string>{"Person"});
    if (v4) {
        EXPECT_EQ(cls.root().child("R").child("HAS_CHILDREN").text(), "1");
    }

    const XmlDocument props = Frame(Ask("2 getClassProperties \"key=" + key + "\""), "2", "classProperties");
    EXPECT_EQ(Texts(props, "NAME"), std::vector<std::string>{"Phone"});
    if (v4) {
        EXPECT_EQ(Texts(props, "EXTENSION"), std::vector<std::string>{"g"}) << "the class's own unit";
    }
    const XmlDocument rels = Frame(Ask("3 getClassRelations \"key=" + key + "\""), "3", "classRelations");
    EXPECT_EQ(Texts(rels, "NAME"), std::vector<std::string>{"Colleague"});
    const XmlDocument themes = Frame(Ask("4 getClassThemes \"key=" + key + "\""), "4", "classThemes");
    EXPECT_TRUE(themes.root().children("R").empty());

    const std::string childKey = std::to_string(db) + "," + std::to_string(employee);
    EXPECT_EQ(Ask("5 getClassPath \"key=" + childKey + "\""), "5 classPath Person\\Employee");
    EXPECT_EQ(Ask("6 getClassFullName \"key=" + childKey + "\",PathIfEmpty=1"), "6 classFullName Person Employee");
}

TEST_P(SchemaReads, ClassChildren) {
    const std::string rootHeader = Ask(v4 ? "1 getClassChildren SOL_ID=1" : "1 getClassChildren");
    if (v4) {
        EXPECT_NE(rootHeader.find(" classChildren SOL_ID=1,"), std::string::npos) << rootHeader;
    }
    EXPECT_EQ(Texts(Frame(rootHeader, "1", "classChildren"), "NAME"), std::vector<std::string>{"Person"});
    const std::string key = std::to_string(v4 ? 1 : db3) + "," + std::to_string(person);
    const std::string header = Ask(std::string("2 getClassChildren ") + (v4 ? "SOL_ID=1," : "") + "\"key=" + key + "\"");
    EXPECT_NE(header.find("\"key=" + key + "\""), std::string::npos) << header;
    EXPECT_EQ(Texts(Frame(header, "2", "classChildren"), "NAME"), std::vector<std::string>{"Employee"});
}

TEST_P(SchemaReads, ClassSelect) {
    if (!v4) {
        EXPECT_EQ(Ask("1 getClassSelect SOL_ID=1"), "1 classSelectFailed NOT_SUPPORTED");
        return;
    }
    EXPECT_EQ(Ask("1 getClassSelect pokey=0,-5"), "1 classSelectFailed No SOL_ID");
    const std::string solutions = Ask("2 getClassSelect SOL_ID=1,type=all_other_sol");
    EXPECT_NE(solutions.find(" classSelect classSolutions,SOL_ID=1"), std::string::npos) << solutions;
    EXPECT_EQ(Texts(Frame(solutions, "2", "classSelect"), "NAME"), std::vector<std::string>{"Other"});
    // Eva's class lists Employee as a child class.
    const std::string list = Ask("3 getClassSelect SOL_ID=1,\"pokey=0,-5\"");
    EXPECT_NE(list.find(" classSelect classList,SOL_ID=1"), std::string::npos) << list;
    EXPECT_EQ(Texts(Frame(list, "3", "classSelect"), "NAME"), std::vector<std::string>{"Employee"});
    // Jan's class lists none: the solution's top classes.
    const std::string top = Ask("4 getClassSelect SOL_ID=1,\"pokey=0,-6\"");
    EXPECT_NE(top.find(" classSelect classChildren,SOL_ID=1"), std::string::npos) << top;
    EXPECT_EQ(Texts(Frame(top, "4", "classSelect"), "NAME"), std::vector<std::string>{"Person"});
}

TEST_P(SchemaReads, ClassPreviewWithoutTemplate) {
    const std::string key = v4 ? "SOL_ID=1,CLASS_ID=1" : "CLASSES_DB=" + std::to_string(db3) +
                                                             ",CLASSES_ID=" + std::to_string(person);
    EXPECT_EQ(Ask("1 getClassPreview langid=CZ," + key), "1 classPreviewFailed Template not found.");
    EXPECT_EQ(Ask("2 getClassPreview " + key), "2 classPreviewFailed FindClassPreviewTemplate: LangID is required param.");
}

TEST_P(SchemaReads, ClassPreviewRunsItsReport) {
    const std::string sol = v4 ? ",SOL_ID=1" : "";
    const std::string report = "<?xml version=\"1.0\"?><REPORT name=\"Karta\"><MAIN kind=\"html\"><![CDATA[<p>$WHO</p>]]>"
                               "</MAIN><PARAMETER name=\"WHO\" kind=\"string\" value=\"\"/></REPORT>";
    const std::string uploaded = AskWithData("1", "uploadTemplate", report, "location=Card,extension=rpt" + sol);
    ASSERT_NE(uploaded.find("templateUploaded"), std::string::npos) << uploaded;
    const std::string header = Ask("2 getClassPreview location=Card,langid=CZ,WHO=a<b" + sol);
    std::smatch m;
    ASSERT_TRUE(std::regex_match(header, m, std::regex("2 mfStream (\\d+)"))) << header;
    THKStreams container;
    container.LoadFromStream(client.ReadBytes(std::stoul(m[1])).value_or(""));
    ASSERT_NE(container.FindStream("INLINEREPORT_Card.htm"), nullptr);
    EXPECT_EQ(*container.FindStream("INLINEREPORT_Card.htm"), "<p>a&lt;b</p>");
    EXPECT_EQ(Ask("3 getClassPreview location=None,langid=CZ" + sol), "3 classPreviewFailed Template not found.");
}

// The entries of a report container frame.
std::vector<std::string> ContainerNames(TLineClient& client, const std::string& header, const std::string& id) {
    std::smatch m;
    if (!std::regex_match(header, m, std::regex(id + " mfStream (\\d+)"))) return {header};
    THKStreams container;
    container.LoadFromStream(client.ReadBytes(std::stoul(m[1])).value_or(""));
    std::vector<std::string> names;
    for (int i = 0; i < container.Count(); ++i) names.push_back(container.Name(i));
    return names;
}

TEST_P(SchemaReads, ObjectPreviewFallsBackClassParentGeneric) {
    std::string object, personKey, employeeKey;
    if (v4) {
        object = "SOL_ID=1,OBJECT_ID=-6";
        personKey = "1_1";
        employeeKey = "1_2";
    } else {
        Isql({"INSERT INTO OBJECTS (NAME, CLASSES_DB, CLASSES_ID) SELECT 'Jan', RPL_GUID_DB, RPL_GUID_ID FROM CLASSES "
              "WHERE NAME='Employee'"});
        object = "OBJECTS_DB=" + IsqlValue("select RPL_GUID_DB from OBJECTS where NAME='Jan'") +
                 ",OBJECTS_ID=" + IsqlValue("select RPL_GUID_ID from OBJECTS where NAME='Jan'");
        personKey = IsqlValue("select RPL_GUID_DB || '_' || RPL_GUID_ID from CLASSES where NAME='Person'");
        employeeKey = IsqlValue("select RPL_GUID_DB || '_' || RPL_GUID_ID from CLASSES where NAME='Employee'");
    }
    const std::string sol = v4 ? ",SOL_ID=1" : "";
    int uploads = 100;
    auto upload = [&](const std::string& location, const std::string& special, const std::string& kind) {
        const std::string report = "<?xml version=\"1.0\"?><REPORT name=\"" + location + "\" special=\"" + special +
                                   "\"><MAIN kind=\"" + kind + "\"><![CDATA[x]]></MAIN></REPORT>";
        const std::string reply = AskWithData(std::to_string(++uploads), "uploadTemplate", report,
                                               "location=" + location + sol);
        EXPECT_NE(reply.find("templateUploaded"), std::string::npos) << reply;
    };
    const std::string ask = "getObjectPreview langid=CZ," + object;
    EXPECT_EQ(Ask("1 " + ask), "1 objectPreviewFailed Template not found.");
    upload("OBJPREVIEW_CZ", "", "html");
    EXPECT_EQ(ContainerNames(client, Ask("2 " + ask), "2"), std::vector<std::string>{"INLINEREPORT_OBJPREVIEW_CZ.htm"});
    upload("PersonCard", "OBJPREVIEW_CZ_" + personKey, "html");
    EXPECT_EQ(ContainerNames(client, Ask("3 " + ask), "3"), std::vector<std::string>{"INLINEREPORT_PersonCard.htm"});
    upload("EmployeeCard", "OBJPREVIEW_CZ_" + employeeKey, "css");
    EXPECT_EQ(ContainerNames(client, Ask("4 " + ask), "4"), std::vector<std::string>{"EmployeeCard.css"});
    // A stored preview that cannot run reports its run's failure.
    upload("Broken", "", "htm");
    EXPECT_EQ(Ask("5 getObjectPreview location=Broken,langid=CZ" + sol).rfind("5 commandFail This is not a report template.", 0), 0u);

    // A report run of the template the data stream holds, and of a stored one.
    const std::string given = "<?xml version=\"1.0\"?><REPORT><MAIN kind=\"html\"><![CDATA[$A]]></MAIN>"
                              "<PARAMETER name=\"A\" value=\"\"/></REPORT>";
    EXPECT_EQ(ContainerNames(client, AskWithData("6", "inlineReportEx", given, "location=Given,A=1" + sol), "6"),
              std::vector<std::string>{"INLINEREPORT_Given.htm"});
    EXPECT_EQ(Ask("7 inlineReport location=Missing" + sol), "7 commandFail Template not found.");
}

TEST_P(SchemaReads, PropertiesValuesAndThemes) {
    std::vector<std::string> names = Texts(Frame(Ask("1 getProperties"), "1", "properties"), "NAME");
    std::sort(names.begin(), names.end());
    EXPECT_EQ(names, (std::vector<std::string>{"Mail", "Phone"}));
    const std::string key = std::to_string(v4 ? 0 : db3) + "," + std::to_string(phone);
    const XmlDocument one = Frame(Ask("2 getProperties \"key=" + key + "\""), "2", "properties");
    EXPECT_EQ(Texts(one, "NAME"), std::vector<std::string>{"Phone"});
    const XmlDocument values = Frame(Ask("3 getPropertyValues \"key=" + key + "\""), "3", "propertyValues");
    EXPECT_EQ(Texts(values, "DATA"), v4 ? (std::vector<std::string>{"A", "B", "C"}) : std::vector<std::string>{});
    const XmlDocument themes = Frame(Ask("4 getPropertyThemes \"key=" + key + "\""), "4", "propertyThemes");
    EXPECT_TRUE(themes.root().children("R").empty());
    if (!v4) {
        EXPECT_EQ(Ask("5 getRegListTypes"), "5 commandFail unsupported database version, required database version 4003+");
        return;
    }
    const XmlDocument types = Frame(Ask("5 getRegListTypes"), "5", "regListTypes");
    EXPECT_EQ(types.root().name(), "REG_LIST_TYPES");
}

TEST_P(SchemaReads, RelationsByKindOfKey) {
    if (!v4) {
        const XmlDocument live = Frame(Ask("1 getRelations"), "1", "relations");
        EXPECT_EQ(Texts(live, "NAME"), std::vector<std::string>{"Colleague"});
        return;
    }
    // The live relations of a class; one relation in any state; every relation with its properties.
    EXPECT_EQ(Texts(Frame(Ask("1 getRelations \"ckey_0=1,1\""), "1", "relations"), "NAME"),
              std::vector<std::string>{"Colleague"});
    EXPECT_EQ(Texts(Frame(Ask("2 getRelations \"key_0=0,7\""), "2", "relations"), "NAME"),
              std::vector<std::string>{"Owner"});
    const XmlDocument nested = Frame(Ask("3 getRelations"), "3", "relations");
    ASSERT_EQ(nested.root().children("R").size(), 2u);
    const XmlNode colleagueRow = nested.root().children("R")[0];
    EXPECT_EQ(colleagueRow.child("RPROP").child("DATA").text(), "since");
    EXPECT_EQ(colleagueRow.child("NAME").attr("type"), "") << "no types in the nested document";
    EXPECT_EQ(Ask("4 getRelations \"other=1,1\""), "4 commandFail INVALID PARAMS getRelations \"other=1,1\"");
    EXPECT_EQ(Ask("5 getRelations \"key_0=a,1\""), "5 commandFail Invalid parameter list");
    const XmlDocument props = Frame(Ask("6 getRelationProperties \"key=0,-1\""), "6", "relationProperties");
    EXPECT_EQ(Texts(props, "NAME"), std::vector<std::string>{"Phone"});
}

TEST_P(SchemaReads, SingleDeletesOfDefinitions) {
    const std::string mailKey = std::to_string(v4 ? 0 : db3) + "," + std::to_string(mail);
    EXPECT_EQ(Ask("1 deleteProperty \"key=" + mailKey + "\""), "1 propertyDeleted \"key=" + mailKey + "\"");
    EXPECT_EQ(IsqlValue("select state_flag from properties where name='Mail'"), "1");
    EXPECT_EQ(Ask("2 removeProperty \"key=" + mailKey + "\""), "2 propertyDeleted \"key=" + mailKey + "\"");
    EXPECT_EQ(IsqlValue("select count(*) from properties where name='Mail'"), "0");
    const std::string ownerKey = std::to_string(v4 ? 0 : db3) + "," + std::to_string(owner);
    EXPECT_EQ(Ask("3 removeRelation \"key=" + ownerKey + "\""), "3 relationDeleted \"key=" + ownerKey + "\"");
    EXPECT_EQ(IsqlValue("select count(*) from relations where name='Owner'"), "0");
}

TEST_P(SchemaReads, BatchDeletesKeepGoingOrStopByGeneration) {
    const long long db = v4 ? 0 : db3;
    const std::string keys = "<DATASET>" + Key("PROPERTY_ID", db, mail) + Key("PROPERTY_ID", db, 999) + "</DATASET>";
    const std::string reply = AskWithData("1", "deleteProperties", keys);
    if (v4) {
        // The newer generation stops at the missing key and keeps nothing.
        EXPECT_EQ(reply, "1 commandFail No matching record found.");
        EXPECT_EQ(IsqlValue("select state_flag from properties where name='Mail'"), "0");
    } else {
        const XmlDocument deleted = Frame(reply, "1", "deletedProperties");
        EXPECT_EQ(deleted.root().children("R").size(), 1u);
        EXPECT_EQ(IsqlValue("select state_flag from properties where name='Mail'"), "1");
    }
    const std::string rels =
        "<DATASET>" + Key("RELATION_ID", db, owner) + Key("RELATION_ID", db, 999) + "</DATASET>";
    const XmlDocument removed = Frame(AskWithData("2", "removeRelations", rels), "2", "deletedRelations");
    EXPECT_EQ(removed.root().children("R").size(), 1u);
    EXPECT_EQ(IsqlValue("select count(*) from relations where name='Owner'"), "0");
}

// A 4.x database whose class properties have no unit of their own: the
// column CLASS_PROPS.EXTENSION dropped, with what depends on it.
class SchemaReadsWithoutClassUnit : public SchemaDefsSession {
protected:
    void PrepareDatabase() override {
        const FbTestDb db(FbTestDb::ExistingFile{}, database);
        // Procedures that read the column get their bare declarations, triggers go.
        for (const std::string& dependent :
             IsqlValues("select distinct trim(rdb$dependent_name) || ':' || rdb$dependent_type from rdb$dependencies "
                        "where rdb$depended_on_name='CLASS_PROPS' and rdb$field_name='EXTENSION'")) {
            const std::string name = dependent.substr(0, dependent.find(':'));
            const std::string type = dependent.substr(dependent.find(':') + 1);
            if (type == "5") {
                std::string declaration = ReadFile(SchemaFolder(SchemaGeneration::V4) + "procedures/" + name + ".SQLH");
                const size_t create = declaration.find("CREATE PROCEDURE");
                ASSERT_NE(create, std::string::npos) << name;
                db.Run(declaration.replace(create, 6, "ALTER") + "COMMIT;\n");
            } else {
                ASSERT_EQ(type, "2") << name << " depends on CLASS_PROPS.EXTENSION";
                db.Run("DROP TRIGGER " + name + ";\nCOMMIT;\n");
            }
        }
        db.Run("ALTER TABLE CLASS_PROPS DROP EXTENSION;\nCOMMIT;\n");
        ASSERT_EQ(IsqlValue("select count(*) from rdb$relation_fields where rdb$relation_name='CLASS_PROPS' and "
                            "rdb$field_name='EXTENSION'"),
                  "0");
    }
};

TEST_P(SchemaReadsWithoutClassUnit, ClassPropertiesTakeThePropertysUnit) {
    const XmlDocument props = Frame(Ask("1 getClassProperties \"key=1," + std::to_string(person) + "\""), "1",
                                    "classProperties");
    EXPECT_EQ(Texts(props, "NAME"), std::vector<std::string>{"Phone"});
    EXPECT_EQ(Texts(props, "EXTENSION"), std::vector<std::string>{"kg"}) << "the property's own unit";
}

INSTANTIATE_TEST_SUITE_P(Generations, SchemaReadsWithoutClassUnit, ::testing::Values(SchemaGeneration::V4),
                         GenerationName);

INSTANTIATE_TEST_SUITE_P(Generations, SchemaReads, ::testing::Values(SchemaGeneration::V4, SchemaGeneration::V3),
                         GenerationName);

}  // namespace
}  // namespace kx::test
