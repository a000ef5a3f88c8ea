// Backup, restore and validation with the real gbak and gfix on embedded
// databases that isql-fb then reads. The tools are reached through a
// wrapper that records their arguments and whether the password came in
// their environment: what it records is what every process could read in
// /proc/<pid>/cmdline.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>
#include <sstream>

#include "manager/fb_utils.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"

namespace kx::test {
namespace {

namespace fs = std::filesystem;
using namespace kx::mngr;

// Puts small shell scripts named gbak and gfix in front of the real tools, runs the manager's
// functions through them and checks the result, the recorded command line and the rows left in the
// database. SetUp makes a table with the single row 42 and writes the scripts; Gbak and ToolPath
// then lead the functions to them. Args returns the record of a tool's latest run, so it has to be
// read before that tool runs again.
constexpr const char* kPassword = "Secr3t-pw";

// A file that cannot be opened gives an empty string, so the record of a tool that never ran fails
// a comparison instead of stopping the test.
std::string ReadAll(const fs::path& file) {
    std::ifstream in(file, std::ios::binary);
    std::ostringstream out;
    out << in.rdbuf();
    return out.str();
}

class FbTools : public ::testing::Test {
protected:
    void SetUp() override {
        db.Run("create table T (A integer); insert into T values (42); commit;");
        fs::create_directories(tools);
        for (const char* tool : {"gbak", "gfix"}) {
            // The script writes one argument per line, replacing the record of the run before,
            // then adds the password from the environment. The exec hands over to the real tool,
            // whose output and exit code reach the caller unchanged.
            WriteFile(tools / tool, std::string("#!/bin/sh\nprintf '%s\\n' \"$@\" > '") + (dir / tool).string() +
                                        ".args'\necho \"password:$ISC_PASSWORD\" >> '" + (dir / tool).string() +
                                        ".args'\nexec /usr/bin/" + tool + " \"$@\"\n");
            fs::permissions(tools / tool, fs::perms::owner_all);
        }
    }
    // Joins the rows in ascending order, so 42 and 43 read as "42;43;".
    std::string Rows(const std::string& file) {
        std::string text;
        for (const auto& row : FbTestDb(FbTestDb::ExistingFile{}, file).Query("select A from T order by A;"))
            text += row.at("A") + ";";
        return text;
    }
    std::string Args(const char* tool) { return ReadAll(dir / (std::string(tool) + ".args")); }
    std::string Gbak() const { return ToolPath(tools.string(), "gbak"); }

    // The directory comes first because the database and the tools path are initialised from it,
    // and it is destroyed last.
    TempDir dir;
    FbTestDb db{dir};
    const fs::path tools = dir / "tools";
};

TEST_F(FbTools, ABackupRestoresIntoADatabaseThatIsqlReads) {
    const std::string backup = (dir / "saved" / "a.fbk").string();  // its folder is made first
    const TToolRun run = GbakBackup(db.Path(), backup, Gbak(), true, "SYSDBA", kPassword);
    ASSERT_TRUE(run.Success) << run.ErrorText << run.Output;
    EXPECT_NE(run.Output.find("closing file"), std::string::npos) << run.Output;
    EXPECT_EQ(Args("gbak"), "-b\n-v\n-t\n" + db.Path() + "\n" + backup + "\npassword:" + kPassword + "\n");
    // With one argument per line, a password passed as the last argument would stand right before
    // the "password:" line.
    EXPECT_EQ(Args("gbak").find(std::string(kPassword) + "\npassword"), std::string::npos);

    const std::string copy = (dir / "copy.fdb").string();
    // The restore calls the tool directly and not GbakRestore, so the backup is proved on its own.
    const ProcessResult restored = RunFirebirdTool({"gbak", "-c", "-user", "SYSDBA", backup, copy});
    ASSERT_EQ(restored.exitCode, 0) << restored.output;
    EXPECT_EQ(Rows(copy), "42;");
}

TEST_F(FbTools, ARestoreReplacesTheDatabaseOnlyWhenItSucceeded) {
    const std::string backup = (dir / "a.fbk").string();
    ASSERT_TRUE(GbakBackup(db.Path(), backup, Gbak(), true, "SYSDBA", kPassword).Success);
    // The row added after the backup tells the two states apart: "42;43;" means the database was
    // left alone, "42;" that the backup replaced it.
    db.Run("insert into T values (43); commit;");

    WriteFile(dir / "broken.fbk", "not a backup");
    const TToolRun broken = GbakRestore((dir / "broken.fbk").string(), db.Path(), Gbak(), true, 4096, "SYSDBA", kPassword);
    EXPECT_FALSE(broken.Success);
    // The compared 39 characters end just before the exit code, which is left open.
    EXPECT_EQ(broken.ErrorText.substr(0, 39), "\"gbak\" utility returns error exit code ") << broken.ErrorText;
    EXPECT_EQ(Rows(db.Path()), "42;43;");
    // The first place where the password occurs must be directly after the 9 characters of
    // "password:", so no argument before it contains it.
    EXPECT_EQ(Args("gbak").find(kPassword), Args("gbak").find("password:") + 9);

    const TToolRun run = GbakRestore(backup, db.Path(), Gbak(), true, 4096, "SYSDBA", kPassword);
    ASSERT_TRUE(run.Success) << run.ErrorText << run.Output;
    EXPECT_EQ(Rows(db.Path()), "42;");
    // Looks for leftovers of both the failed and the successful restore.
    for (const auto& entry : fs::directory_iterator(dir.path()))
        EXPECT_NE(entry.path().extension(), ".tmp") << "left behind: " << entry.path();
}

TEST_F(FbTools, AValidationOfASoundDatabaseSucceeds) {
    const TToolRun run = GfixValidate(db.Path(), ToolPath(tools.string(), "gfix"), "SYSDBA", kPassword);
    EXPECT_TRUE(run.Success) << run.ErrorText << run.Output;
    EXPECT_EQ(Args("gfix"), "-validate\n-full\n" + db.Path() + "\npassword:" + kPassword + "\n");
    // Mending a sound database must also succeed and keep its rows.
    EXPECT_TRUE(GfixMend(db.Path(), ToolPath(tools.string(), "gfix"), "SYSDBA", kPassword).Success);
    EXPECT_EQ(Rows(db.Path()), "42;");
}

TEST_F(FbTools, MissingToolsAndFilesAreNamed) {
    const std::string none = (dir / "none").string();
    EXPECT_EQ(GbakBackup(db.Path(), (dir / "b.fbk").string(), ToolPath(none, "gbak"), true, "SYSDBA", "").ErrorText,
              "\"gbak\" utility not found");
    EXPECT_EQ(GfixValidate(db.Path(), ToolPath(none, "gfix"), "SYSDBA", "").ErrorText, "\"gfix\" utility not found");
    EXPECT_EQ(GbakRestore(none + ".fbk", db.Path(), Gbak(), true, 4096, "SYSDBA", "").ErrorText,
              "\"" + none + ".fbk\" does not exists");
    // The file is made first, so that the missing-file message of the case above cannot be the
    // reason for the failure.
    WriteFile(dir / "c.fbk", "x");
    EXPECT_FALSE(GbakRestore((dir / "c.fbk").string(), "srv:/data/a.fdb", Gbak(), true, 4096, "SYSDBA", "").Success);
}

TEST(FbToolsDatabaseText, LocalPathsAndHosts) {
    // A colon alone does not make a host: "/data/x:y.fdb" starts with a slash and stays local,
    // while "srv:" and "srv/3051:" are remote.
    const std::pair<const char*, bool> cases[] = {{"/data/a.fdb", false}, {"srv:/data/a.fdb", true},
                                                  {"srv/3051:/data/a.fdb", true}, {"/data/x:y.fdb", false},
                                                  {"a.fdb", false}};
    for (const auto& [text, remote] : cases) EXPECT_EQ(IsRemoteDatabase(text), remote) << text;
}

}  // namespace
}  // namespace kx::test
