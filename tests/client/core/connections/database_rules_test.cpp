/*
 * Checks the rules behind the database dialog through plain function calls, without a window or a
 * file. Registered aliases come in as a predicate, so the alias test supplies its own set. The
 * computer name test asks the real machine for its name and therefore checks only its limits and
 * that it counts as local.
 */
#include "client/core/connections/database_rules.h"

#include <gtest/gtest.h>

#include "client/core/connections/computer_name.h"

namespace kx {
namespace {

TEST(DatabaseDialogTest, AliasChecks) {
    // DEMO is reported as registered even when it is the edited database's own alias. The alias at
    // start is what lets CheckDatabaseAlias tell the two situations apart.
    const auto registered = [](const std::string& alias) { return alias == "DEMO" || alias == "OTHER"; };
    struct Case {
        const char* alias;
        const char* atStart;
        TAliasCheck expected;
        const char* hint;
    };
    // Dots and accented letters are allowed. An empty alias has a result of its own, but no hint
    // text.
    const Case cases[] = {
        {"a/b", "", TAliasCheck::InvalidChars, "Nepovolené znaky"},
        {"a.b", "", TAliasCheck::Valid, ""},
        {"Účetnictví", "", TAliasCheck::Valid, ""},
        {"DEMO", "DEMO", TAliasCheck::Valid, ""},  // unchanged: never a duplicate
        {"OTHER", "DEMO", TAliasCheck::Duplicate, "Duplicitní název"},
        {"", "DEMO", TAliasCheck::Empty, ""},
        {"a|b", "", TAliasCheck::InvalidChars, "Nepovolené znaky"},
        {"a;b", "", TAliasCheck::InvalidChars, "Nepovolené znaky"},
    };
    for (const Case& c : cases) {
        const TAliasCheck check = CheckDatabaseAlias(c.alias, c.atStart, registered);
        EXPECT_EQ(check, c.expected) << c.alias;
        EXPECT_EQ(AliasCheckHint(check), c.hint) << c.alias;
    }
}

TEST(DatabaseDialogTest, PasswordMustFitItsField) {
    EXPECT_TRUE(PasswordFitsField(""));
    // The limit of 25 is inclusive.
    EXPECT_TRUE(PasswordFitsField(std::string(25, 'x')));
    EXPECT_FALSE(PasswordFitsField(std::string(26, 'x')));
}

TEST(DatabaseDialogTest, KindsSentAreOnlyTheKnownOnes) {
    const std::tuple<const char*, bool, const char*> cases[] = {
        {"data", true, "DATA"}, {" smp ", true, "SMP"}, {"TEST", true, "TEST"}, {"", true, ""},
        {"PROD", false, ""},    {"DATA,x=1", false, ""},
    };
    for (const auto& [answer, ok, kind] : cases) {
        std::string out = "unchanged";
        EXPECT_EQ(NormalizeDbKind(answer, out), ok) << answer;
        // The output is compared only for accepted answers; what it holds after a refusal is left
        // open. An empty answer is accepted and gives an empty kind.
        if (ok) EXPECT_EQ(out, kind) << answer;
    }
    EXPECT_EQ(DbKindIndex("SMP"), 1);
    // An unknown kind falls to index 3, whose text is empty, so it doesn't survive a conversion to
    // index and back.
    EXPECT_EQ(DbKindIndex("xyz"), 3);
    EXPECT_EQ(DbKindText(2), "TEST");
    EXPECT_EQ(DbKindText(3), "");
}

TEST(DatabaseDialogTest, ConnectionStringValues) {
    const char* text = "Provider=SQLOLEDB.1;Password = tajne heslo;  User   ID=sa;Data Source=srv";
    // The key is found in spite of letter case and the run of spaces in "User   ID".
    EXPECT_EQ(ConnectionStringValue(text, "user id"), "sa");
    EXPECT_EQ(ConnectionStringValue(text, "Password"), "tajne heslo");
    EXPECT_EQ(ConnectionStringValue(text, "Initial Catalog"), "");
    // The whole key has to match, not just its end.
    EXPECT_EQ(ConnectionStringValue("OldPassword=x", "Password"), "");
}

TEST(DatabaseDialogTest, DirectDatabase) {
    EXPECT_FALSE(IsDirectDatabase(true, "DEMO", "DEMO"));
    // With the flag set, a database is direct when its name differs from its alias.
    EXPECT_TRUE(IsDirectDatabase(true, "/data/demo.fdb", "DEMO"));
    EXPECT_FALSE(IsDirectDatabase(false, "/data/demo.fdb", "DEMO"));
}

TEST(DatabaseDialogTest, ComputerName) {
    // Only a name entirely in capitals is changed. One that already has small letters keeps its
    // form.
    EXPECT_EQ(CapitaliseComputerName("PC-SERVER"), "Pc-server");
    EXPECT_EQ(CapitaliseComputerName("Pc-Server"), "Pc-Server");
    EXPECT_EQ(CapitaliseComputerName("pc1"), "pc1");
    const std::string name = GetComputerNameText(false);
    EXPECT_FALSE(name.empty());
    EXPECT_LE(name.size(), 15u);
    EXPECT_TRUE(IsLocalServerName("LOCALHOST"));
    EXPECT_TRUE(IsLocalServerName(name));
    EXPECT_FALSE(IsLocalServerName("some.other.host"));
}

}  // namespace
}  // namespace kx
