// Users of both database generations: the SECURITY_USERS row and the account
// on the embedded engine come and go together.
#include <gtest/gtest.h>

#include "support/firebird_accounts_lock.h"
#include <unistd.h>

#include <filesystem>
#include <fstream>
#include <sstream>
#include <string>

#include "common/files/password_form.h"
#include "common/text/text_case.h"
#include "server/platform/platform.h"
#include "support/fb_test_db.h"
#include "support/schema_db.h"
#include "support/temp_dir.h"

namespace kx::test {
namespace {

using Gen = SchemaGeneration;

// Builds the request for one user, with the password in its scrambled form. The name goes into the
// XML unescaped, so a caller who wants a special character has to pass an entity, as
// RefusedInputCreatesNothing does with &quot;.
std::string UserDoc(const std::string& name, const std::string& password) {
    return "<?xml version=\"1.0\" encoding=\"windows-1250\"?><DATASET><R><USER_NAME type=\"string\">" + name +
           "</USER_NAME><PASSWORD type=\"string\">" + ScrambleText(password) + "</PASSWORD></R></DATASET>";
}

// Each test runs once per generation. The lock base outlives the members and is still there during
// TearDown, which changes accounts too.
class SecurityAdminUsers : public ::testing::TestWithParam<Gen>, protected test::TFirebirdAccountsLock {
protected:
    void SetUp() override {
        SchemaDbOptions options;
        options.generation = GetParam();
        path = CreateSchemaDatabase(dir.path(), options);
        std::string version, type;
        ASSERT_TRUE(p.Login("a", path, "SYSDBA", "masterkey", "", "WIN1250", error, version, type)) << error;
        isql = std::make_unique<FbTestDb>(FbTestDb::ExistingFile{}, path);
    }
    void TearDown() override {
        // Accounts outlive the database: leave none behind.
        std::ostringstream out;
        int count = 0;
        // The result is ignored on purpose: many tests end with no account left to delete.
        // TearDown also runs after a failed assertion, so accounts of broken runs go as well.
        p.DeleteUsers("<DATASET><R><USER_NAME>" + user + "</USER_NAME></R></DATASET>", out, count, error);
    }
    // Reads sec$users, the engine's own view of its accounts; Rows() reads the table in the
    // database. The tests compare the two to see that both sides agree.
    size_t Accounts() {
        return isql->Query("select sec$user_name from sec$users where sec$user_name = '" + user + "';").size();
    }
    size_t Rows() {
        return isql->Query("select USER_NAME from SECURITY_USERS where USER_NAME = '" + user + "';").size();
    }

    TempDir dir;
    std::string path, error;
    TPlatform p;
    std::unique_ptr<FbTestDb> isql;
    // Accounts are shared by every database of the engine: a name of this run.
    const std::string user = "KXSECU" + std::to_string(getpid()) + (GetParam() == Gen::V4 ? "A" : "B");
};

TEST_P(SecurityAdminUsers, AccountAndRowComeAndGoTogether) {
    std::ostringstream added, updated, deleted;
    std::string name;
    // The name is sent in small letters and comes back in capitals, the form in which row and
    // account are stored.
    ASSERT_TRUE(p.AddUser(UserDoc(AsciiLowerCase(user), "Heslo1"), added, error, name)) << error;
    EXPECT_EQ(name, user);
    EXPECT_NE(added.str().find(user), std::string::npos);
    EXPECT_EQ(Accounts(), 1u);
    EXPECT_EQ(Rows(), 1u);

    ASSERT_TRUE(p.UpdateUser(UserDoc(user, "Heslo2"), updated, error, name)) << error;
    // Still one account: the update changes the existing one instead of adding another.
    EXPECT_EQ(Accounts(), 1u);

    std::ostringstream available;
    ASSERT_TRUE(p.GetAvailableUsers(available, "", error)) << error;
    EXPECT_NE(available.str().find(user), std::string::npos);

    int count = 0;
    ASSERT_TRUE(p.DeleteUsers("<DATASET><R><USER_NAME>" + user + "</USER_NAME></R></DATASET>", deleted, count,
                              error))
        << error;
    // Counts users, not deletions: row and account together make 1.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(Accounts(), 0u);
    EXPECT_EQ(Rows(), 0u);
}

TEST_P(SecurityAdminUsers, RefusedInputCreatesNothing) {
    // The quote arrives as an entity and is a real quote after parsing. The long name adds 32
    // letters to the user name, so it exceeds 31 whatever the length of the process ID.
    struct Case {
        const char* what;
        std::string doc;
    } cases[] = {
        {"empty password", UserDoc(user, "")},
        {"quote in the name", UserDoc(user + "&quot;", "x1")},
        {"name over 31 characters", UserDoc(user + std::string(32, 'A'), "x1")},
        {"no row", "<DATASET></DATASET>"},
    };
    for (const auto& c : cases) {
        std::ostringstream out;
        std::string name;
        EXPECT_FALSE(p.AddUser(c.doc, out, error, name)) << c.what;
        EXPECT_FALSE(error.empty()) << c.what;
        // The error text must not repeat the password. The user name is all capitals and digits,
        // so x1 could only come from there.
        EXPECT_EQ(error.find("x1"), std::string::npos) << c.what;
        EXPECT_EQ(Accounts(), 0u) << c.what;
        EXPECT_EQ(Rows(), 0u) << c.what;
    }
}

TEST_P(SecurityAdminUsers, UnknownUserIsNoMatch) {
    std::ostringstream out;
    std::string name;
    EXPECT_FALSE(p.UpdateUser(UserDoc(user, "x1"), out, error, name));
    EXPECT_EQ(error, "No matching record found.");
    // An update of an unknown user fails and does not create an account along the way.
    EXPECT_EQ(Accounts(), 0u);
}

TEST_P(SecurityAdminUsers, DeletedUserKeepsNoAccount) {
    // An account whose row went missing (made outside the system).
    isql->Run("create user " + user + " password 'x1';\ncommit;\n");
    ASSERT_EQ(Accounts(), 1u);
    std::ostringstream deleted;
    int count = 0;
    ASSERT_TRUE(p.DeleteUsers("<DATASET><R><USER_NAME>" + user + "</USER_NAME></R></DATASET>", deleted, count, error))
        << error;
    // Counts as deleted although there was only an account and no row.
    EXPECT_EQ(count, 1);
    EXPECT_EQ(Accounts(), 0u);
    // The users that come with the database keep row and account.
    ASSERT_TRUE(p.DeleteUsers("<DATASET><R><USER_NAME>SYSDBA</USER_NAME></R></DATASET>", deleted, count, error))
        << error;
    // A protected user is no error: the call succeeds and reports 0 deleted.
    EXPECT_EQ(count, 0);
    EXPECT_EQ(isql->Query("select USER_NAME from SECURITY_USERS where USER_NAME = 'SYSDBA';").size(), 1u);
}

// Neither the password nor its stored form reaches a reply, an error text or
// the engine's log, also when the account call fails.
TEST_P(SecurityAdminUsers, PasswordReachesNoTextOrLog) {
    // Contains the process ID, so that text of other runs in the shared log is unlikely to match.
    const std::string password = "Pw" + std::to_string(getpid()) + "x";
    const std::filesystem::path log = "/var/log/firebird/firebird3.0.log";
    std::error_code ec;
    // Remembers where the log ends now, so only what this test adds is searched. If the file
    // cannot be read, ec is set and the log check is skipped.
    const auto logStart = std::filesystem::file_size(log, ec);
    std::string texts;
    // The call is an argument of collect, so it has finished before the body runs, and error and
    // the stream already hold its outcome.
    const auto collect = [&](bool ok, const std::ostringstream& out) {
        texts += (ok ? "ok:" : "failed:") + error + "\n" + out.str() + "\n";
    };
    std::ostringstream a, b, c, d;
    std::string name;
    collect(p.AddUser(UserDoc(user, password), a, error, name), a);
    collect(p.UpdateUser(UserDoc(user, password + "2"), b, error, name), b);
    collect(p.AddUser(UserDoc(user, password), c, error, name), c);  // the row exists
    // An account without a row: the account call fails.
    isql->Run("delete from SECURITY_USERS where USER_NAME = '" + user + "';\ncommit;\n");
    collect(p.AddUser(UserDoc(user, password), d, error, name), d);
    // The account already exists, so creating it fails and the new row must not stay either. The
    // account itself is left alone.
    EXPECT_EQ(Rows(), 0u) << texts;
    EXPECT_EQ(Accounts(), 1u) << texts;
    // Searching for the plain password also covers the updated one, which only appends a 2.
    for (const std::string& secret : {password, ScrambleText(password)}) {
        EXPECT_EQ(texts.find(secret), std::string::npos) << texts;
        if (!ec) {
            std::ifstream in(log, std::ios::binary);
            in.seekg(static_cast<std::streamoff>(logStart));
            std::ostringstream tail;
            tail << in.rdbuf();
            EXPECT_EQ(tail.str().find(secret), std::string::npos);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(Generations, SecurityAdminUsers, ::testing::Values(Gen::V3, Gen::V4),
                         [](const auto& info) { return info.param == Gen::V4 ? "V4" : "V3"; });

}  // namespace
}  // namespace kx::test
