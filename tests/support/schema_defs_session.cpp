/*
 * Gives a test a seeded database, a running server and a logged-in client before its body starts.
 * SetUp creates the file, fills it, lets PrepareDatabase change it and only then lists it and
 * starts the server. A test then talks to the server through client and checks the frames and XML
 * that come back, or goes past the server with isql on the same file. The flag v4 decides the seed
 * rows and key columns.
 */
#include "support/schema_defs_session.h"

#include <regex>

#include "common/files/password_form.h"
#include "support/fb_test_db.h"
#include "support/protocol_exchange.h"

namespace kx::test {

namespace {

const std::string kPassword = "s3cret!";

}  // namespace

std::string GenerationName(const ::testing::TestParamInfo<SchemaGeneration>& info) {
    return info.param == SchemaGeneration::V4 ? "V4" : "V3";
}

void SchemaDefsSession::SetUp() {
    SchemaDbOptions options;
    options.generation = GetParam();
    database = CreateSchemaDatabase(server.Root(), options);
    v4 = GetParam() == SchemaGeneration::V4;
    Isql(SeedStatements());
    if (!v4) {
        // The 3.x inserts leave the keys to the database, so they are read back here, while 4.x
        // keeps the ids preset in the header. A step of 0 reads the generator without advancing
        // it.
        db3 = std::stoll(IsqlValue("select gen_id(rpl_db_guid, 0) from rdb$database"));
        const auto id = [&](const std::string& table, const std::string& name) {
            // For a name that was not seeded, stoll gets the text for a missing row and throws,
            // which ends SetUp here.
            return std::stoll(IsqlValue("select rpl_guid_id from " + table + " where name='" + name + "'"));
        };
        person = id("classes", "Person");
        employee = id("classes", "Employee");
        phone = id("properties", "Phone");
        mail = id("properties", "Mail");
        colleague = id("relations", "Colleague");
        owner = id("relations", "Owner");
    }
    PrepareDatabase();
    // A failed ASSERT inside PrepareDatabase returns only from that method, so without this check
    // the server would start on a half-prepared database.
    if (HasFatalFailure()) return;
    // The administrator and the clerk each log in through an entry of their
    // own; roles decide the clerk's rights.
    ListServerDatabase(server, "main", database, kPassword, "SYSDBA");
    ListServerDatabase(server, "main_clerk", database, kPassword, "CLERK");
    ASSERT_TRUE(server.Start()) << server.Error();
    ASSERT_TRUE(LoginAs(client, "SYSDBA", ""));
}

// The 4.x ids repeat the header's defaults: Employee is class 2 below class 1, Phone is -1, Owner
// is 7. Change them in both places.
std::vector<std::string> SchemaDefsSession::SeedStatements() const {
    if (v4)
        return {"INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1')",
                "INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (20, 'Other', 'h20')",
                "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME) VALUES (1, 1, 'Person')",
                "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, PARENT_SOL_ID, PARENT_ID) VALUES (1, 2, 'Employee', 1, 1)",
                "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND, EXTENSION) VALUES (-1, 'Phone', 0, 'kg')",
                "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-2, 'Mail', 0)",
                "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID, DATA, EXTENSION) VALUES (1, 1, -1, 'none', 'g')",
                "INSERT INTO PROPERTY_VALUES (PROPERTY_ID, ORDER_ID, DATA) VALUES (-1, 1, 'A')",
                "INSERT INTO PROPERTY_VALUES (PROPERTY_ID, ORDER_ID, DATA) VALUES (-1, 2, 'B')",
                "INSERT INTO PROPERTY_VALUES (PROPERTY_ID, ORDER_ID, DATA) VALUES (-1, 3, 'C')",
                "INSERT INTO RELATIONS (RELATION_ID, NAME, BIDIRECTIONAL) VALUES (-1, 'Colleague', 1)",
                "INSERT INTO RELATIONS (RELATION_ID, NAME, BIDIRECTIONAL, STATE_FLAG) VALUES (7, 'Owner', 0, 1)",
                "INSERT INTO RELATION_PROPS (RELATION_ID, PROPERTY_ID, DATA) VALUES (-1, -1, 'since')",
                "INSERT INTO CLASS_RELS (CSOL_ID, CLASS_ID, RELATION_ID) VALUES (1, 1, -1)",
                "INSERT INTO CLASS_CN_CHILDREN (SOL_ID, CLASS_ID, CHILD_ID) VALUES (1, 1, 2)",
                "INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) VALUES (-5, 1, 1, 'Eva')",
                "INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) VALUES (-6, 1, 2, 'Jan')",
                "INSERT INTO REG_TYPES (TYPE_ID, NAME) VALUES (3, 'Units')",
                // New classes take ids above the seeded ones.
                "ALTER SEQUENCE RPL_CLASSES_ID RESTART WITH 100"};
    // These rows carry no ids, so references are looked up by name. An INSERT from a SELECT that
    // finds nothing adds no row and raises no error, so Person must come before Employee, and
    // joined rows after both their sides.
    return {"INSERT INTO CLASSES (NAME) VALUES ('Person')",
            "INSERT INTO CLASSES (NAME, PARENT_CLASSES_DB, PARENT_CLASSES_ID) SELECT 'Employee', RPL_GUID_DB, "
            "RPL_GUID_ID FROM CLASSES WHERE NAME='Person'",
            "INSERT INTO PROPERTIES (NAME, KIND, EXTENSION) VALUES ('Phone', 0, 'kg')",
            "INSERT INTO PROPERTIES (NAME, KIND) VALUES ('Mail', 0)",
            "INSERT INTO CLASS_PROPS (CLASSES_DB, CLASSES_ID, PROPERTIES_DB, PROPERTIES_ID, DATA) SELECT c.RPL_GUID_DB, "
            "c.RPL_GUID_ID, p.RPL_GUID_DB, p.RPL_GUID_ID, 'none' FROM CLASSES c, PROPERTIES p WHERE c.NAME='Person' "
            "AND p.NAME='Phone'",
            "INSERT INTO RELATIONS (NAME, BIDIRECTIONAL) VALUES ('Colleague', 1)",
            "INSERT INTO RELATIONS (NAME, BIDIRECTIONAL, STATE_FLAG) VALUES ('Owner', 0, 1)",
            "INSERT INTO CLASS_RELS (CLASSES_DB, CLASSES_ID, RELATIONS_DB, RELATIONS_ID) SELECT c.RPL_GUID_DB, "
            "c.RPL_GUID_ID, r.RPL_GUID_DB, r.RPL_GUID_ID FROM CLASSES c, RELATIONS r WHERE c.NAME='Person' AND "
            "r.NAME='Colleague'",
            "INSERT INTO THEMES (NAME) VALUES ('Finance')"};
}

// Statements come without their own semicolon: A and B become A; B; COMMIT; on lines of their own.
void SchemaDefsSession::Isql(const std::vector<std::string>& statements) {
    std::string script;
    for (const std::string& s : statements) script += s + ";\n";
    script += "COMMIT;\n";
    FbTestDb(FbTestDb::ExistingFile{}, database).Run(script);
}

std::vector<std::string> SchemaDefsSession::IsqlValues(const std::string& select) {
    std::vector<std::string> values;
    for (const IsqlRow& row : FbTestDb(FbTestDb::ExistingFile{}, database).Query(select + ";"))
        values.push_back(row.empty() ? std::string() : row.begin()->second);
    return values;
}

std::string SchemaDefsSession::IsqlValue(const std::string& select) {
    const std::vector<std::string> values = IsqlValues(select);
    // The marker tells a select without rows from one whose value is empty; rows after the first
    // are ignored.
    return values.empty() ? "<no row>" : values.front();
}

bool SchemaDefsSession::LoginAs(TLineClient& other, const std::string& user, const std::string& role) {
    // The greeting is read off first, or it would still be waiting when the answer to setGui is
    // expected.
    if (!other.Connect(server.Port()) || !other.ReadLine()) return false;
    if (test::Ask(other, "setGui active") != "gui active") return false;
    const std::string alias = user == "SYSDBA" ? "main" : "main_clerk";
    std::string line = "login database=" + alias + ",username=" + user + ",password=" + ScrambleText(kPassword);
    if (!role.empty()) line += ",role=" + role;
    return test::Ask(other, line).substr(0, 6) == "logged";
}

std::string SchemaDefsSession::Ask(const std::string& line) { return test::Ask(client, line); }

// The id and command are joined, as in 7 save. The helper takes params before data, the reverse of
// the order here.
std::string SchemaDefsSession::AskWithData(const std::string& id, const std::string& command, const std::string& data,
                                           const std::string& params) {
    return test::AskWithData(client, id + " " + command, params, data);
}

std::string SchemaDefsSession::FrameBytes(const std::string& header, const std::string& id, const std::string& reply,
                                          TLineClient* from) {
    std::smatch m;
    // The whole header must match: with id 5 and reply list, 5 stream 120 list passes, with or
    // without more words after it. Regex characters in id or reply act as such.
    if (!std::regex_match(header, m, std::regex(id + " stream (\\d+) " + reply + "( .*)?"))) {
        ADD_FAILURE() << "not a " << reply << " frame: " << header;
        return {};
    }
    // The payload follows its header on the same connection, so a header read from another client
    // needs that client in from.
    return test::FramePayload(from ? *from : client, header);
}

XmlDocument SchemaDefsSession::Frame(const std::string& header, const std::string& id, const std::string& reply) {
    const std::string bytes = FrameBytes(header, id, reply);
    // EXPECT does not stop the method, so the bytes are also tried with the project's own parser
    // and both results are reported.
    EXPECT_TRUE(WellFormed(bytes)) << bytes.substr(0, 300);
    try {
        return XmlDocument::LoadMemory(bytes);
    } catch (const std::exception& e) {
        ADD_FAILURE() << e.what() << " in " << header << ": " << bytes.substr(0, 200);
        return XmlDocument::Create("NONE");
    }
}

bool SchemaDefsSession::WellFormed(const std::string& bytes) {
    const auto file = server.Root() / "reply.xml";
    FILE* f = std::fopen(file.c_str(), "wb");
    std::fwrite(bytes.data(), 1, bytes.size(), f);
    std::fclose(f);
    const ProcessResult lint = RunProcess({"xmllint", "--noout", file.string()});
    return lint.exitCode == 0;
}

// Columns keep the order of the list. The text in more is inserted unescaped before the row is
// closed, so it must be finished XML.
std::string SchemaDefsSession::IntRow(const std::vector<std::pair<std::string, long long>>& columns,
                                      const std::string& more) {
    std::string row = "<R>";
    for (const auto& [name, value] : columns)
        row += "<" + name + " type=\"integer\">" + std::to_string(value) + "</" + name + ">";
    return row + more + "</R>";
}

// For 4.x, CLASS_ID with db 1 and id 2 gives SOL_ID 1 and CLASS_ID 2; for 3.x idColumn is ignored
// and the pair goes into RPL_GUID_DB and RPL_GUID_ID.
std::string SchemaDefsSession::Key(const char* idColumn, long long db, long long id) const {
    return v4 ? IntRow({{"SOL_ID", db}, {idColumn, id}}) : IntRow({{"RPL_GUID_DB", db}, {"RPL_GUID_ID", id}});
}

}  // namespace kx::test
