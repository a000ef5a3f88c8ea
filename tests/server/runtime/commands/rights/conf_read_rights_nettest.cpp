// Settings through the real KxSrv4: another user's rows are read by an
// administrator alone; a user's own rows and the solution-wide rows stay
// readable for everyone.
#include <gtest/gtest.h>

#include <string>

#include "server/runtime/commands/records_server_fixture.h"

namespace kx::test {
namespace {

// Plants mail settings for two users and one solution straight into the CONF tables, then asks for
// them with getConf as a clerk and as the administrator. A reply passes when it holds its expected
// text and does not hold the administrator's stored value.
class ConfReadRights : public RecordsServer {};

TEST_P(ConfReadRights, AnotherUsersSettingsAreReadByAdministratorsAlone) {
    Sql("INSERT INTO CONF_USER (USER_NAME, SECTION, NAME, DATA) VALUES ('SYSDBA', 'MAIL', 'PW', 'adminpw')");
    Sql("INSERT INTO CONF_USERSOL (USER_NAME, SOL_ID, SECTION, NAME, DATA) VALUES ('SYSDBA', 1, 'MAIL', 'PW', 'adminpw')");
    Sql("INSERT INTO CONF_USER (USER_NAME, SECTION, NAME, DATA) VALUES ('BOB', 'MAIL', 'PW', 'bobpw')");
    Sql("INSERT INTO CONF_SOLUTION (SOL_ID, SECTION, NAME, DATA) VALUES (1, 'MAIL', 'HOST', 'smtp')");
    const struct {
        TLineClient* client;
        // Requests 3 and 4 expect the same row, so leaving out username must mean the caller's own
        // name, here BOB.
        std::string line, expected;
    } cases[] = {
        {&clerk, "1 getConf cfg=user,SOL_ID=0,section=MAIL,location=PW,username=SYSDBA", "1 getConfFailed \"err=Access denied"},
        {&clerk, "2 getConf cfg=user_sol,SOL_ID=1,section=MAIL,location=PW,username=SYSDBA",
         "2 getConfFailed \"err=Access denied"},
        {&clerk, "3 getConf cfg=user,SOL_ID=0,section=MAIL,location=PW", "bobpw"},
        {&clerk, "4 getConf cfg=user,SOL_ID=0,section=MAIL,location=PW,username=BOB", "bobpw"},
        {&clerk, "5 getConf cfg=sol,SOL_ID=1,section=MAIL,location=HOST", "smtp"},
        {&admin, "6 getConf cfg=user,SOL_ID=0,section=MAIL,location=PW,username=BOB", "bobpw"},
    };
    for (const auto& c : cases) {
        const std::string header = Ask(*c.client, c.line);
        // A stream header announces bytes that follow it, so they are read and joined to the
        // header; left unread, they would precede the next reply on that client.
        const std::string reply =
            header.find(" stream ") == std::string::npos ? header : header + "|" + FramePayload(*c.client, header);
        EXPECT_NE(reply.find(c.expected), std::string::npos) << c.line << "\n" << reply;
        // Checked for the granted requests too, so a reply that mixes in the other user's row also
        // fails.
        EXPECT_EQ(reply.find("adminpw"), std::string::npos) << c.line << "\n" << reply;
    }
}

INSTANTIATE_TEST_SUITE_P(NewGeneration, ConfReadRights, ::testing::Values(SchemaGeneration::V4), GenerationName);

}  // namespace
}  // namespace kx::test
