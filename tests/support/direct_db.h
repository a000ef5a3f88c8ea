#pragma once
// Statements and values on a connection of the test's own, beside the
// server's, each in a transaction committed when it returns: how server
// tests seed a database and check what the server wrote.
#include <gtest/gtest.h>

#include <string>

#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "support/server_process.h"

namespace kx::test {

template <class Body> void DirectOn(const std::string& database, Body&& body) {
    TServerProcess::ReapEnded();
    TPlatform p;
    std::string error, version, type;
    ASSERT_TRUE(p.Login("check", database, "SYSDBA", "masterkey", "", "WIN1250", error, version, type)) << error;
    TOwnTransaction tr(p);
    body(p);
    ASSERT_TRUE(tr.Finish(true, error)) << error;
    p.Disconnect();
}

inline void DirectSql(const std::string& database, const std::string& sql) {
    DirectOn(database, [&](TPlatform& p) { ExecCount(p, sql); });
}

inline std::string DirectValue(const std::string& database, const std::string& sql) {
    std::string value;
    DirectOn(database, [&](TPlatform& p) { value = SelectText(p, sql); });
    return value;
}

}  // namespace kx::test
