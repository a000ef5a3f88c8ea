#pragma once
// Test statements on a logged-in platform, each in a transaction of its own:
// a write that must commit, and the first column of a select's first row.
#include <gtest/gtest.h>

#include <string>

#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"

namespace kx::test {

inline void RunPlatformSql(TPlatform& platform, const std::string& sql) {
    std::string error;
    TOwnTransaction transaction(platform);
    ExecCount(platform, sql);
    ASSERT_TRUE(transaction.Finish(true, error)) << error;
}

inline std::string PlatformSqlValue(TPlatform& platform, const std::string& sql) {
    std::string error;
    TOwnTransaction transaction(platform);
    std::string value = SelectText(platform, sql);
    transaction.Finish(true, error);
    return value;
}

}  // namespace kx::test
