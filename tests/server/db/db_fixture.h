#pragma once
// A fresh embedded database opened through the provider, with a transaction
// and a statement on it.
#include <gtest/gtest.h>

#include "server/db/ib_database.h"
#include "server/db/ib_sql.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"

namespace kx::test {

class DbFixture : public ::testing::Test {
protected:
    void SetUp() override {
        database.Params = db.Params();
        database.Open();
        transaction.StartTransaction();
    }

    // Runs a statement through the provider and returns RowsAffected.
    int Exec(const std::string& sql) {
        query.Close();
        query.SetSQL(sql);
        query.Prepare();
        query.ExecQuery();
        return query.RowsAffected;
    }

    void Select(const std::string& sql) {
        query.Close();
        query.SetSQL(sql);
        query.Prepare();
        query.ExecQuery();
    }

    TempDir dir;
    FbTestDb db{dir};
    TIBDatabase database;
    TIBTransaction transaction{&database};
    TIBSQL query{&database, &transaction};
};

}  // namespace kx::test
