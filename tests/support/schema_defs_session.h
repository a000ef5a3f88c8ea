#pragma once
// A GUI session of the real KxSrv4 on an installer-made database of either
// generation holding a small schema: classes Person (with the child class
// Employee), properties Phone and Mail, the relations Colleague (live) and
// Owner (in the recycle bin), one object of Person. Tests ask lines or data
// streams and read the reply documents; isql-fb checks what was written.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "common/xml/xml_document.h"
#include "support/line_client.h"
#include "support/schema_db.h"
#include "support/server_process.h"

namespace kx::test {

class SchemaDefsSession : public ::testing::TestWithParam<SchemaGeneration> {
protected:
    void SetUp() override;

    // The statements that fill the database before the server opens it.
    virtual std::vector<std::string> SeedStatements() const;
    // Changes to the seeded database before the server opens it (none).
    virtual void PrepareDatabase() {}
    // Runs statements through isql-fb as SYSDBA (one transaction).
    void Isql(const std::vector<std::string>& statements);
    // The first column of each row of a select, as isql-fb prints it (trimmed).
    std::vector<std::string> IsqlValues(const std::string& select);
    std::string IsqlValue(const std::string& select);

    // A session of another user (login with that role); false when refused.
    bool LoginAs(TLineClient& other, const std::string& user, const std::string& role);

    std::string Ask(const std::string& line);
    std::string AskWithData(const std::string& id, const std::string& command, const std::string& data,
                            const std::string& params = {});
    // The payload of a stream frame whose header names the reply; "" after
    // a failed expectation.
    std::string FrameBytes(const std::string& header, const std::string& id, const std::string& reply,
                           TLineClient* from = nullptr);
    XmlDocument Frame(const std::string& header, const std::string& id, const std::string& reply);
    // Whether xmllint reads the bytes as well-formed XML.
    bool WellFormed(const std::string& bytes);

    // A DATASET row of integer columns.
    static std::string IntRow(const std::vector<std::pair<std::string, long long>>& columns,
                              const std::string& more = {});
    // Key columns of a class, property or relation row by generation.
    std::string Key(const char* idColumn, long long db, long long id) const;

    TServerProcess server;
    TLineClient client;
    std::string database;
    bool v4 = false;
    // 3.x keys of the seeded rows (4.x uses the fixed ids below).
    long long db3 = 0;
    long long person = 1, employee = 2, phone = -1, mail = -2, colleague = -1, owner = 7;
};

std::string GenerationName(const ::testing::TestParamInfo<SchemaGeneration>& info);

}  // namespace kx::test
