#pragma once
// A database of either generation with an administrator's platform on it and
// a second platform of a plain user (an account of this run, removed again).
#include <unistd.h>

#include <memory>
#include <sstream>
#include <string>

#include <gtest/gtest.h>

#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "support/fb_test_db.h"
#include "support/schema_db.h"
#include "support/temp_dir.h"

namespace kx::test {

class StoredItemsDb : public ::testing::TestWithParam<SchemaGeneration> {
protected:
    void SetUp() override {
        SchemaDbOptions options;
        options.generation = GetParam();
        path = CreateSchemaDatabase(dir.path(), options);
        std::string version, type;
        ASSERT_TRUE(admin.Login("a", path, "SYSDBA", "masterkey", "", "WIN1250", error, version, type)) << error;
        isql = std::make_unique<FbTestDb>(FbTestDb::ExistingFile{}, path);
        if (Is4x()) Sql("insert into solutions(sol_id, name, install_hash) values(1, 'One', 'h')");
    }
    void TearDown() override {
        if (userMade) {
            user_.reset();
            isql->Run("drop user " + userName + ";\ncommit;\n");
        }
    }
    bool Is4x() const { return GetParam() == SchemaGeneration::V4; }
    // The plain user's platform, made on first use.
    TPlatform& User() {
        if (!user_) {
            isql->Run("create user " + userName + " password 'x1';\ncommit;\n");
            userMade = true;
            user_ = std::make_unique<TPlatform>();
            std::string version, type, e;
            EXPECT_TRUE(user_->Login("a", path, userName, "x1", "", "WIN1250", e, version, type)) << e;
        }
        return *user_;
    }
    void Sql(const std::string& sql) { isql->Run(sql + ";\ncommit;\n"); }
    std::string Value(const std::string& select) {
        const auto rows = isql->Query(select + ";");
        return rows.empty() ? std::string() : rows[0].begin()->second;
    }

    TempDir dir;
    std::string path, error;
    TPlatform admin;
    std::unique_ptr<FbTestDb> isql;
    // Accounts are shared by every database of the engine: a name of this run.
    const std::string userName =
        "KXSTORE" + std::to_string(getpid()) + (GetParam() == SchemaGeneration::V4 ? "A" : "B");
    bool userMade = false;
    std::unique_ptr<TPlatform> user_;
};

inline std::string NameOf(const ::testing::TestParamInfo<SchemaGeneration>& info) {
    return info.param == SchemaGeneration::V4 ? "V4" : "V3";
}

}  // namespace kx::test
