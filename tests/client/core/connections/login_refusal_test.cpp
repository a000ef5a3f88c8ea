// The server's fixed refusals of a login as the user reads them.
#include <gtest/gtest.h>

#include "client/core/connections/login_refusal.h"

namespace kx {
namespace {

// Only the start of each text is compared, so what follows the tested words may change without
// touching this test.
TEST(LoginRefusal, KnownServerTextsAreExplainedOthersAreLeft) {
    struct Case {
        const char* reason;
        // An empty string here means that LoginRefusalText must return nothing for the reason.
        const char* begins;  // empty: not a known refusal
    };
    const Case cases[] = {
        {"Your user name and password are not defined. Ask your database administrator to set up a Firebird login.",
         "Server přihlášení odmítl: uživatelské jméno nebo heslo není správné."},
        {"Invalid alias or don't defined databaze platform.", "Server přihlášení odmítl: databázi tohoto názvu nezná."},
        {"The server's database list names no user for this database, so no login to it is accepted.",
         "Server přihlášení odmítl: v seznamu databází serveru nemá tato databáze zadaného uživatele."},
        {"The server cannot read its database list: cannot open /etc/kartex4/conn_srv.xml: Permission denied",
         "Server přihlášení odmítl: nemůže přečíst svůj seznam databází."},
        {"THR_POOL_LOGIN_FAIL", ""},
        {"Špatné jméno nebo heslo", ""},
        {"", ""},
    };
    for (const Case& c : cases) {
        const std::string text = LoginRefusalText(c.reason);
        // With an empty begins this holds for any text, because substr(0, 0) is empty. It is the
        // next check that catches an explanation given for an unknown reason.
        EXPECT_EQ(text.substr(0, std::string(c.begins).size()), c.begins) << c.reason;
        EXPECT_EQ(text.empty(), std::string(c.begins).empty()) << c.reason;
        // The first reason contains this word, so an explanation that carried that reason along in
        // full would fail here.
        EXPECT_EQ(text.find("Firebird"), std::string::npos) << text;
    }
}

}  // namespace
}  // namespace kx
