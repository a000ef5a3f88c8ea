/*
 * Gives each test a fresh, filled database and hides the differences between the two schemas
 * behind a few helpers. SetUp creates the database for the test's parameter, logs the platform in,
 * takes v4 from it and stores the keys of the rows it inserts. The helpers choose their SQL by v4
 * and run it through the same platform, so they can be used only after SetUp and they take part in
 * its open transaction, if there is one. The condition builders return bare SQL text to put after
 * "where".
 */
#pragma once
// An installer-made database of either generation with a class "Person", a
// property "Phone", a bidirectional relation "Colleague" carrying a property
// and (4.x) a one-way relation "Owner"; a platform logged in as SYSDBA. The
// class carries no relation, so new objects have no links until a test makes them.
#include <gtest/gtest.h>

#include <string>

#include "support/platform_sql.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "support/schema_db.h"
#include "support/temp_dir.h"

namespace kx::test {

class LinkedObjectsDb : public ::testing::TestWithParam<SchemaGeneration> {
protected:
    void SetUp() override {
        SchemaDbOptions options;
        options.generation = GetParam();
        db = CreateSchemaDatabase(dir.path(), options);
        ASSERT_TRUE(Login(p)) << error;
        // Known only after the login. The inserts and helpers below depend on it.
        v4 = p.Is4x();
        if (v4) {
            // The order matters: a row comes after the rows whose keys it names, such as the class
            // after its solution.
            for (const char* sql :
                 {"INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1')",
                  "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 1, 'Person', 2)",
                  "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-1, 'Phone', 0)",
                  "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID, DATA) VALUES (1, 1, -1, 'none')",
                  "INSERT INTO RELATIONS (RELATION_ID, NAME, BIDIRECTIONAL) VALUES (-1, 'Colleague', 1)",
                  "INSERT INTO RELATIONS (RELATION_ID, NAME, BIDIRECTIONAL) VALUES (-2, 'Owner', 0)",
                  "INSERT INTO RELATION_PROPS (RELATION_ID, PROPERTY_ID, DATA) VALUES (-1, -1, 'since')"})
                Sql(sql);
            // The ids are the ones written in the inserts above. Relations and properties belong
            // to no solution, so the first part of their keys is 0.
            classKey = {1, 1};
            colleague = {0, -1};
            owner = {0, -2};
            phone = {0, -1};
        } else {
            Sql("INSERT INTO CLASSES (NAME, FIXED_NAME) VALUES ('Person', 2)");
            Sql("INSERT INTO PROPERTIES (NAME, KIND) VALUES ('Phone', 0)");
            Sql("INSERT INTO RELATIONS (NAME, BIDIRECTIONAL) VALUES ('Colleague', 1)");
            // On 3.x the database assigns the ids, so the highest one is read back after the
            // insert. Relation "Owner" is not created here, and owner stays a default key.
            classKey = {1, std::stoll(Value("select max(rpl_guid_id) from classes"))};
            phone = {1, std::stoll(Value("select max(rpl_guid_id) from properties"))};
            colleague = {1, std::stoll(Value("select max(rpl_guid_id) from relations"))};
            Sql("INSERT INTO RELATION_PROPS (RELATIONS_DB, RELATIONS_ID, PROPERTIES_DB, PROPERTIES_ID, DATA) "
                "VALUES (1, " + Id(colleague) + ", 1, " + Id(phone) + ", 'since')");
        }
    }

    // A test may log in a second platform with another user or role. The error goes to the
    // fixture's member; version and type are dropped.
    bool Login(TPlatform& platform, const std::string& user = "SYSDBA", const std::string& role = "") {
        std::string version, type;
        return platform.Login("a", db, user, "masterkey", role, "WIN1250", error, version, type);
    }
    void Sql(const std::string& sql) { RunPlatformSql(p, sql); }
    std::string Value(const std::string& sql) { return PlatformSqlValue(p, sql); }
    static std::string Id(const TRPL_KEY& key) { return std::to_string(key.ID); }
    TRPL_KEY NewObject(const std::string& name, const TRPL_KEY& parent = {}) {
        TRPL_KEY key;
        std::string e;
        int64_t place = -1;
        // Uses EXPECT because an ASSERT may not stand in a function that returns a value. After a
        // failure the test goes on with whatever key is set.
        EXPECT_TRUE(p.NewObject(v4 ? 1 : 0, parent, &name, e, place, key, classKey)) << e;
        return key;
    }
    // A link of the relation from the object without a target.
    TRPL_KEY EmptyLink(const TRPL_KEY& object, const TRPL_KEY& relation) {
        // Selecting from the procedure creates the link and returns its id in one step.
        if (v4) return {0, std::stoll(Value("select OREL_ID from make_new_relation(" + Id(object) + ", null, " +
                                            Id(relation) + ")"))};
        const std::string id = Value("select RPL_GUID_ID from make_new_relation(1, " + Id(object) + ", null, null, 1, " +
                                     Id(relation) + ")");
        return {1, std::stoll(id)};
    }
    // Condition on OBJECT_RELS for links from one object to another (to
    // null: empty links) of a relation.
    std::string LinkWhere(const TRPL_KEY& from, const TRPL_KEY* to, const TRPL_KEY& relation) const {
        // A missing target needs "is null", since "= null" is never true in SQL. For object 5 and
        // relation -1 the text ends in "relation_id=-1 and object_id_to is null".
        if (v4)
            return "object_id_from=" + Id(from) + " and relation_id=" + Id(relation) + " and object_id_to " +
                   (to ? "=" + Id(*to) : std::string("is null"));
        return "objects_id_from=" + Id(from) + " and relations_id=" + Id(relation) + " and objects_id_to " +
               (to ? "=" + Id(*to) : std::string("is null"));
    }
    int Links(const TRPL_KEY& from, const TRPL_KEY* to, const TRPL_KEY& relation) {
        // Counts one direction; for the opposite links of a bidirectional relation call it with
        // the objects swapped.
        return std::stoi(Value("select count(*) from object_rels where " + LinkWhere(from, to, relation)));
    }
    std::string LinkKeyWhere(const TRPL_KEY& link) const {
        // On 4.x the link id is enough, on 3.x a link is named by database and id together.
        return v4 ? "orel_id=" + Id(link) : "rpl_guid_db=" + std::to_string(link.DbID) + " and rpl_guid_id=" + Id(link);
    }

    // Declared first and so destroyed last, after the platform has let go of the database file.
    TempDir dir;
    std::string db, error;
    TPlatform p;
    bool v4 = false;
    TRPL_KEY classKey, colleague, owner, phone;
};

// Must be inline, as several test files may include this header.
inline std::string GenerationName(const ::testing::TestParamInfo<SchemaGeneration>& info) {
    return info.param == SchemaGeneration::V4 ? "V4" : "V3";
}

}  // namespace kx::test
