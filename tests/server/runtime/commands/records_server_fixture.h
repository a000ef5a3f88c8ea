#pragma once
// A real KxSrv4 on an installer-made database with two logins: the
// administrator SYSDBA (alias "main") and the ordinary user BOB (alias
// "clerk"), one class "Person" with a property "Phone", and helpers that
// read and write the database directly.
#include <gtest/gtest.h>

#include <regex>
#include <string>

#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "support/direct_db.h"
#include "support/line_client.h"
#include "support/protocol_exchange.h"
#include "support/schema_db.h"
#include "support/server_process.h"

namespace kx::test {

class RecordsServer : public ::testing::TestWithParam<SchemaGeneration> {
protected:
    static constexpr const char* kPassword = "s3cret!";

    void SetUp() override {
        SchemaDbOptions options;
        options.generation = GetParam();
        v4 = GetParam() == SchemaGeneration::V4;
        database = CreateSchemaDatabase(server.Root(), options);
        // One attachment seeds the database: each of the test's own
        // attachments costs the embedded engine a start of its own.
        DirectOn(database, [&](TPlatform& p) { Seed(p); });
        ListServerDatabase(server, "main", database, kPassword);
        ListServerDatabase(server, "clerk", database, kPassword, "BOB");
        BeforeStart();
        if (HasFatalFailure()) return;
        ASSERT_TRUE(server.Start(start)) << server.Error();
        LogIn(admin, "main", "sysdba", "");
        LogIn(clerk, "clerk", "bob", v4 ? "" : ",role=DESIGN");
    }

    // What a test puts into the database before the server holds it (a
    // solution's setup waits for the database to be let go).
    virtual void BeforeStart() {}

    // The classes, the property and (3.x) BOB's group the tests share.
    void Seed(TPlatform& p) {
        if (v4) {
            for (const char* sql :
                 {"INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1')",
                  "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 1, 'Person', 2)",
                  "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 2, 'Firm', 2)",
                  "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-1, 'Phone', 0)",
                  "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID, DATA) VALUES (1, 1, -1, 'none')"})
                ExecCount(p, sql);
            classKey = "1,1";
            otherClassKey = "1,2";
            return;
        }
        ExecCount(p, "INSERT INTO CLASSES (NAME, FIXED_NAME) VALUES ('Person', 2)");
        classKey = "1," + SelectText(p, "select max(rpl_guid_id) from classes");
        ExecCount(p, "INSERT INTO CLASSES (NAME, FIXED_NAME) VALUES ('Firm', 2)");
        otherClassKey = "1," + SelectText(p, "select max(rpl_guid_id) from classes");
        ExecCount(p, "INSERT INTO PROPERTIES (NAME, KIND) VALUES ('Phone', 0)");
        propertyID = SelectText(p, "select max(rpl_guid_id) from properties");
        ExecCount(p, "INSERT INTO CLASS_PROPS (CLASSES_DB, CLASSES_ID, PROPERTIES_DB, PROPERTIES_ID, DATA) VALUES (" +
                         classKey + ", 1, " + propertyID + ", 'none')");
        // Administrators have every right on 3.x: BOB is a member of an ordinary group.
        ExecCount(p, "INSERT INTO SECURITY_GROUPS (NAME) VALUES ('Clerks')");
        group = SelectText(p, "select max(rpl_guid_id) from security_groups");
        ExecCount(p, "INSERT INTO SECURITY_MEMBERS (USER_NAME, SECURITY_GROUPS_DB, SECURITY_GROUPS_ID) VALUES ('BOB', 1, " +
                         group + ")");
        ExecCount(p, "GRANT DESIGN TO BOB");
    }

    void LogIn(TLineClient& client, const std::string& alias, const std::string& user, const std::string& extra) {
        ASSERT_TRUE(client.Connect(server.Port()));
        ASSERT_TRUE(client.ReadLine());
        const std::string reply = Ask(client, "login database=" + alias + ",username=" + user +
                                                  ",password=" + kPassword + ",GUI=1" + extra);
        ASSERT_EQ(reply.substr(0, 6), "logged") << reply;
    }

    void Sql(const std::string& sql) { test::DirectSql(database, sql); }
    std::string Value(const std::string& sql) { return test::DirectValue(database, sql); }

    std::string Sol() const { return v4 ? "1" : "0"; }
    std::string Where(const std::string& id) const {
        return v4 ? "object_id=" + id : "rpl_guid_db=1 and rpl_guid_id=" + id;
    }
    std::string KeyRow(const std::string& id) const {
        return v4 ? "<R><SOL_ID type=\"integer\">1</SOL_ID><OBJECT_ID type=\"integer\">" + id + "</OBJECT_ID></R>"
                  : "<R><RPL_GUID_DB type=\"integer\">1</RPL_GUID_DB><RPL_GUID_ID type=\"integer\">" + id +
                        "</RPL_GUID_ID></R>";
    }

    // A new object made by the administrator; its id.
    std::string NewObject(const std::string& name, const std::string& parent = {}) {
        const std::string created =
            Ask(admin, "1 newObject \"classesKey=" + classKey + "\",name=" + name +
                           (parent.empty() ? "" : ",\"parentKey=1," + parent + "\"") + ",SOL_ID=" + Sol());
        std::smatch m;
        if (!std::regex_match(created, m,
                              std::regex("1 newObject \"key=1,(\\d+)\",\"parentKey=[-0-9]+,[-0-9]+\","
                                         "\"levelIndex=-?\\d+\"")))
            ADD_FAILURE() << created;
        return m.size() > 1 ? m[1].str() : "0";
    }
    // BOB lacks one right on the object ("select", "update", "delete" or "move").
    void Restrict(const std::string& id, const std::string& right) {
        if (v4) {
            const std::string column = right == "select" ? "R_SELECT"
                                       : right == "update" ? "R_UPDATE"
                                       : right == "delete" ? "R_INSDEL"
                                                           : "R_MOVE";
            Sql("UPDATE OR INSERT INTO SECURITY_OBJECTS (USER_NAME, OBJECT_ID, " + column + ") VALUES ('BOB', " + id +
                ", 0) MATCHING (USER_NAME, OBJECT_ID)");
        } else {
            const std::string column = right == "select" ? "R_SELECT"
                                       : right == "update" ? "R_UPDATE"
                                       : right == "delete" ? "R_DELETE"
                                                           : "R_MOVE";
            Sql("INSERT INTO SECURITY_OBJECTS (SECURITY_GROUPS_DB, SECURITY_GROUPS_ID, OBJECTS_DB, OBJECTS_ID, " +
                column + ") VALUES (1, " + group + ", 1, " + id + ", 0)");
        }
    }

    TServerProcess server;
    // What the server starts with (a test may add settings before SetUp).
    TServerStart start;
    TLineClient admin, clerk;
    std::string database, classKey, otherClassKey, group, propertyID;
    bool v4 = true;
};

// A report template document, as the upload commands take it.
inline const std::string kReportTemplateDoc = "<?xml version=\"1.0\" encoding=\"UTF-8\"?><REPORT name=\"Prodej\"/>";

inline std::string GenerationName(const ::testing::TestParamInfo<SchemaGeneration>& info) {
    return info.param == SchemaGeneration::V4 ? "V4" : "V3";
}

}  // namespace kx::test
