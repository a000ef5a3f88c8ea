// The windows' own read statements against the real KxSrv4 as an ordinary
// user in a group: each runs and gives the rows his and his group's rights
// show, never a hidden one; the administrator gets the hidden rows too.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/ui/homepage/user_homepage_dialog.h"
#include "client/ui/objects/object_queries.h"
#include "support/protocol_exchange.h"
#include "support/schema_defs_session.h"

namespace kx {
namespace {

using test::SchemaGeneration;

class ClientReadsRights : public test::SchemaDefsSession {
protected:
    // Eva and Jan with the same phone; CLERK in CLERKS, and the group may
    // not read Jan nor use the home page "Tajna".
    void PrepareDatabase() override {
        Isql({"INSERT INTO OBJECT_TREE (SOL_ID, OBJECT_ID, PARENT_ID) VALUES (1, -5, 0)",
              "INSERT INTO OBJECT_TREE (SOL_ID, OBJECT_ID, PARENT_ID) VALUES (1, -6, 0)",
              "INSERT INTO OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA) VALUES (-5, -1, '111')",
              "INSERT INTO OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA) VALUES (-6, -1, '111')",
              "INSERT INTO TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, SPECIAL, CAPTION) VALUES "
              "(1, 901, 'Domov', 'rpt', 'HOMEX_CZ', 'Domovská')",
              "INSERT INTO TEMPLATES (SOL_ID, TEMPLATE_ID, NAME, EXTENSION, SPECIAL, CAPTION) VALUES "
              "(1, 902, 'Tajna', 'rpt', 'HOMEX_CZ', 'Tajná')",
              "INSERT INTO SECURITY_USERS (USER_NAME, FLAG_GROUP, NAME) VALUES ('CLERKS', 1, 'Clerks')",
              "UPDATE OR INSERT INTO SECURITY_USERS (USER_NAME, GROUP_NAME, FLAG_GROUP, NAME) VALUES ('CLERK', "
              "'CLERKS', 0, 'Clerk') MATCHING (USER_NAME)",
              "INSERT INTO SECURITY_OBJECTS (USER_NAME, OBJECT_ID, R_SELECT) VALUES ('CLERKS', -6, 0)",
              "INSERT INTO SECURITY_TEMPLATES (USER_NAME, SOL_ID, TEMPLATE_ID, R_ACCESS) VALUES ('CLERKS', 1, 902, 0)"});
    }
    // The answer of a select: its rows, or the failure line.
    std::string Select(test::TLineClient& who, const std::string& statement) {
        const std::string header = test::Ask(who, "1 sqlSelect " + statement);
        if (header.find(" stream ") == std::string::npos) return header;
        return test::FramePayload(who, header);
    }
};

bool Has(const std::string& text, const std::string& part) { return text.find(part) != std::string::npos; }

TEST_P(ClientReadsRights, TheStatementsGiveTheClerkOnlyWhatHeMayRead) {
    test::TLineClient clerk;
    ASSERT_TRUE(LoginAs(clerk, "CLERK", ""));
    const struct {
        const char* what;
        std::string statement, shown, hidden;
    } cases[] = {
        {"objects with a value", PropertyValueQuery(4, 1, {1, -1}, "111"), "Eva", "Jan"},
        {"home page templates", UserHomePageTemplatesSql(1), "Domov", "Tajna"},
    };
    for (const auto& c : cases) {
        const std::string mine = Select(clerk, c.statement), all = Select(client, c.statement);
        EXPECT_TRUE(Has(mine, c.shown)) << c.what << "\n" << mine;
        EXPECT_FALSE(Has(mine, c.hidden)) << c.what << "\n" << mine;
        EXPECT_TRUE(Has(all, c.hidden)) << c.what << "\n" << all;
    }
}

INSTANTIATE_TEST_SUITE_P(NewGeneration, ClientReadsRights, ::testing::Values(SchemaGeneration::V4),
                         test::GenerationName);

}  // namespace
}  // namespace kx
