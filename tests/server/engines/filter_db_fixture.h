#pragma once
// An installer-made 4.x database with solution 1, a class "Person" whose
// objects show their own name, the properties Phone (text), Size (integer)
// and Range (interval), and a platform logged in as SYSDBA.
#include <gtest/gtest.h>

#include <string>

#include "support/platform_sql.h"
#include "common/xml/xml_document.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "support/schema_db.h"
#include "support/temp_dir.h"

namespace kx::test {

class FilterDb : public ::testing::Test {
protected:
    void SetUp() override {
        db = CreateSchemaDatabase(dir.path());
        std::string version, type;
        ASSERT_TRUE(p.Login("a", db, "SYSDBA", "masterkey", "", "WIN1250", error, version, type)) << error;
        for (const char* sql :
             {"INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1')",
              "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 1, 'Person', 2)",
              "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-1, 'Phone', 0)",
              "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-2, 'Size', 1)",
              "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND, SPECIAL_KIND) VALUES (-3, 'Range', 0, 2)"})
            Sql(sql);
    }
    void Sql(const std::string& sql) { RunPlatformSql(p, sql); }
    std::string Value(const std::string& sql) { return PlatformSqlValue(p, sql); }
    int64_t NewObject(const std::string& name) {
        TRPL_KEY key;
        std::string e;
        int64_t place = -1;
        EXPECT_TRUE(p.NewObject(1, {}, &name, e, place, key, {1, 1})) << e;
        return key.ID;
    }
    void SetValue(int64_t object, int property, const std::string& data, const std::string& dataTo = {}) {
        Sql("INSERT INTO OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA, DATA_TO) VALUES (" + std::to_string(object) +
            ", " + std::to_string(property) + ", " + SqlQuoted(data) + ", " +
            (dataTo.empty() ? std::string("null") : SqlQuoted(dataTo)) + ")");
    }
    // The object ids of a sheet's rows, in order, as "id,id,...".
    static std::string RowIds(const XmlDocument& doc) {
        std::string ids;
        for (const XmlNode& r : doc.select("/DATASET/R/OBJECT_ID"))
            ids += (ids.empty() ? "" : ",") + r.text();
        return ids;
    }

    TempDir dir;
    std::string db, error;
    TPlatform p;
};

}  // namespace kx::test
