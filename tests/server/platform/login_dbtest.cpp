// Logging a platform in to real databases of both generations, and the
// transaction pattern over its connection.
#include <gtest/gtest.h>

#include <sstream>

#include "common/text/base64.h"
#include "common/text/code_pages.h"
#include "server/db/db_errors.h"
#include "server/platform/platform.h"
#include "support/fb_test_db.h"
#include "support/temp_dir.h"

namespace kx::test {
namespace {

// 3.x databases keep their version in a one-row table.
std::string VersionTable(const std::string& version, const std::string& type = "DATA") {
    // With an empty version the table is created but gets no row, which is how a test makes a
    // database whose version cannot be found.
    std::string script = "create table DBVERSION (DBVERSION varchar(31), DBTYPE varchar(31));\n";
    if (!version.empty())
        script += "insert into DBVERSION values ('" + version + "', '" + type + "');\n";
    return script + "commit;\n";
}

// 4.x databases answer it from a selectable procedure.
std::string VersionProcedure(const std::string& version, const std::string& type) {
    // The procedure text comes without a commit, so it is added here to make the script complete
    // like that of VersionTable.
    return DbVersionProcedure(version, type) + "commit;\n";
}

class PlatformLogin : public ::testing::Test {
protected:
    // Leaves error, version and type in the fixture for the test to check. The test must have run
    // a version script on db first, unless it passes common as true.
    bool Login(TPlatform& p, bool common = false) {
        return p.Login("alias", db.Path(), db.User(), db.Password(), "", "WIN1250", error,
                       version, type, common, "4.0.3.0");
    }

    // The directory is declared before the database because the database file lives in it and must
    // be gone before the directory is removed.
    TempDir dir;
    FbTestDb db{dir};
    std::string error, version, type;
};

TEST_F(PlatformLogin, AcceptsBothGenerations) {
    // The expected major number is the first part of the version, and the type is passed through
    // as stored.
    struct Case { std::string script; const char* version; int major; const char* type; } cases[] = {
        {VersionTable("3.0.1.8"), "3.0.1.8", 3, "DATA"},
        {VersionTable("3.0.1.9", "TEST"), "3.0.1.9", 3, "TEST"},
        {VersionProcedure("4.0.0.6", "SMP"), "4.0.0.6", 4, "SMP"},
    };
    int n = 0;
    for (const auto& c : cases) {
        // Every case gets a file of its own, gen1.fdb and so on, since two of the scripts create
        // the same table.
        FbTestDb other(dir, "gen" + std::to_string(++n) + ".fdb");
        other.Run(c.script);
        TPlatform p;
        ASSERT_TRUE(p.Login("a", other.Path(), other.User(), other.Password(), "", "WIN1250",
                            error, version, type))
            << error;
        EXPECT_EQ(version, c.version);
        EXPECT_EQ(p.DBVersion, c.version);
        EXPECT_EQ(p.DBVersionMajor, c.major);
        EXPECT_EQ(type, c.type);
        EXPECT_EQ(p.DBType, c.type);
        // A successful login leaves a text in error, so callers have to go by the return value and
        // not by whether error is empty.
        EXPECT_EQ(error, "login.StartTR");  // the label of the last step
        EXPECT_EQ(p.ServerKind, 2);         // "Fb"
        EXPECT_EQ(p.ServerVersion, "");
        EXPECT_TRUE(p.Database->GetConnected());
        // Reading the version needs a transaction, but none may stay open after the login.
        EXPECT_FALSE(p.InTransaction());
        EXPECT_EQ(p.Alias, "a");
    }
}

TEST_F(PlatformLogin, RefusesOtherVersionsAndClosesTheConnection) {
    // The cases cover a 4.x number outside 4.0.0.x, a version table without a row, reported as
    // "?", and a 3.x number that is not accepted although it comes from a procedure.
    struct Case { std::string script; const char* found; } cases[] = {
        {VersionTable("4.0.1.0"), "4.0.1.0"},
        {VersionTable(""), "?"},
        {VersionProcedure("3.0.2.0", "DATA"), "3.0.2.0"},
    };
    int n = 0;
    for (const auto& c : cases) {
        FbTestDb other(dir, "bad" + std::to_string(++n) + ".fdb");
        other.Run(c.script);
        TPlatform p;
        EXPECT_FALSE(p.Login("a", other.Path(), other.User(), other.Password(), "", "", error,
                             version, type));
        EXPECT_EQ(error, std::string("Database version conflict [expected: 3.0.1.9, 4.0.0.x , found: ") +
                             c.found + "]");
        // The connection had to be opened to read the version, so a refusal must close it again.
        // DBType stays empty even where the database does name a type.
        EXPECT_FALSE(p.Database->IsOpen());
        EXPECT_EQ(p.DBType, "");
    }
}

TEST_F(PlatformLogin, MissingFileGivesOneLineError) {
    TPlatform p;
    EXPECT_FALSE(p.Login("a", (dir / "none.fdb").string(), "SYSDBA", "pw", "", "", error,
                         version, type));
    // A result of 0 from rfind with start position 0 means that the message begins with this text.
    EXPECT_EQ(error.rfind("EDatabaseError> DB open error: DATABASE_NAME=", 0), 0u) << error;
    EXPECT_EQ(error.find('\r'), std::string::npos);
    EXPECT_EQ(error.find('\n'), std::string::npos);
    // Both searches find the same position when the first "password=" is followed at once by a
    // semicolon, that is, when its value is left blank.
    EXPECT_EQ(error.find("password=;"), error.find("password="));
}

TEST_F(PlatformLogin, CommonDatabasesSkipTheVersionCheck) {
    // An ordinary login would refuse this version; a common one accepts it and still reports it,
    // with major number 1.
    db.Run(VersionTable("1.2.3.4"));
    TPlatform p;
    ASSERT_TRUE(Login(p, true)) << error;
    EXPECT_EQ(error, "CommonDatabase.OK");
    EXPECT_EQ(version, "1.2.3.4");
    EXPECT_EQ(p.DBVersionMajor, 1);
    EXPECT_FALSE(p.InTransaction());

    // This database has neither a version table nor a procedure, and even that does not fail a
    // common login.
    FbTestDb bare(dir, "bare.fdb");
    TPlatform q;
    ASSERT_TRUE(q.Login("a", bare.Path(), "SYSDBA", "pw", "", "", error, version, type, true));
    EXPECT_EQ(q.DBVersion, "?");
}

TEST_F(PlatformLogin, ServerKindOnlyWhenChecked) {
    db.Run(VersionTable("3.0.1.9"));
    TPlatform p;
    // Must be set before the login, since that is when the kind is determined; afterwards the kind
    // stays at 0.
    p.CheckServerKind = false;
    ASSERT_TRUE(Login(p)) << error;
    EXPECT_EQ(p.ServerKind, 0);
}

TEST_F(PlatformLogin, HistoryDatabaseOpensOnDemand) {
    db.Run(VersionTable("4.0.0.6"));
    {
        // The inner block ends this platform, and its connection, before the history file is
        // created. The second half logs in with a new platform, so it does not depend on the
        // missing flag set here.
        TPlatform p;
        ASSERT_TRUE(Login(p)) << error;
        EXPECT_EQ(p.GetHistoryTransaction(), nullptr);  // test.fdb has no test_HIST.fdb
        EXPECT_TRUE(p.HistoryMissing);
    }
    // The name is that of the main file with _HIST added before the extension. The file gets no
    // tables and no version, and opening it works all the same.
    FbTestDb history(dir, "test_HIST.fdb");
    TPlatform p;
    ASSERT_TRUE(Login(p)) << error;
    ASSERT_NE(p.GetHistoryTransaction(), nullptr);
    EXPECT_TRUE(p.HistoryDatabase->GetConnected());
    EXPECT_EQ(p.HistoryDatabase->GetDatabaseName(), history.Path());
}

class PlatformTransactions : public PlatformLogin {
protected:
    void SetUp() override {
        db.Run(VersionTable("4.0.0.6") + "create table T (ID integer); commit;");
        ASSERT_TRUE(Login(p)) << error;
    }

    // Works as a platform operation does: it asks for a transaction, learns that one is already
    // open, and therefore leaves commit and rollback to the caller. Call it only with a
    // transaction open, or the one it starts is never ended here.
    void Insert(int id) {
        bool own = p.StartTransaction();
        EXPECT_FALSE(own) << "inside the outer transaction the operation owns none";
        // The query object is shared by all work on the platform, so an earlier statement is
        // closed before the SQL is replaced.
        p.Query->Close();
        p.Query->SetSQL("insert into T values (:ID)");
        p.Query->Prepare();
        p.Query->ParamByName("ID").SetAsInteger(id);
        p.Query->ExecQuery();
    }

    // Counts over a connection outside the platform, which sees nothing but committed rows.
    std::string CountSeenByOthers() { return db.Query("select count(*) as N from T;").at(0).at("N"); }

    TPlatform p;
};

TEST_F(PlatformTransactions, WorkInsideAnOuterTransactionWaitsForItsCommit) {
    std::string e;
    ASSERT_TRUE(p.BeginOwnTransaction(e)) << e;
    // A second outer transaction is refused, and the first stays open and usable for the inserts
    // below.
    EXPECT_FALSE(p.BeginOwnTransaction(e));
    Insert(1);
    Insert(2);
    EXPECT_TRUE(p.InTransaction());
    EXPECT_EQ(CountSeenByOthers(), "0");
    // The tools share the open database with us.
    auto backup = RunProcess({"gbak", "-b", "-user", db.User(), "-password", db.Password(),
                              db.Path(), (dir / "copy.fbk").string()});
    EXPECT_EQ(backup.exitCode, 0) << backup.output;
    ASSERT_TRUE(p.Commit(e)) << e;
    EXPECT_FALSE(p.InTransaction());
    EXPECT_EQ(CountSeenByOthers(), "2");

    ASSERT_TRUE(p.BeginOwnTransaction(e));
    Insert(3);
    // Row 3 is dropped, so the count stays at the 2 committed before.
    EXPECT_TRUE(p.RollbackWithError(e));
    EXPECT_EQ(CountSeenByOthers(), "2");
    // Ending a transaction that is not open counts as success, for commit as well as for rollback.
    EXPECT_TRUE(p.Commit(e));  // nothing to commit
    EXPECT_TRUE(p.Rollback());
}

TEST_F(PlatformTransactions, CommitAfterALostConnectionFails) {
    ASSERT_TRUE(p.StartTransaction());
    p.Query->SetSQL("select current_connection from rdb$database");
    p.Query->ExecQuery();
    // The platform's own connection number, needed to pick the right row in the monitoring table
    // below.
    const std::string id = p.Query->Fields(0).GetAsString();
    p.Query->Close();
    Insert(1);
    // Deleting its row from mon$attachments makes Firebird end that connection, and the
    // uncommitted row 1 goes with it.
    db.Run("delete from mon$attachments where mon$attachment_id = " + id + "; commit;");

    EXPECT_THROW(Insert(2), EDBError);
    EXPECT_FALSE(p.InTransaction());
    std::string e;
    // No transaction is open any more, yet this commit must fail, unlike one with nothing to do.
    // Otherwise the caller would take the lost row 1 for saved.
    EXPECT_FALSE(p.Commit(e));
    EXPECT_NE(e.find("connection to the database was lost"), std::string::npos) << e;
    EXPECT_EQ(CountSeenByOthers(), "0");
    p.Disconnect();
    EXPECT_FALSE(p.Database->IsOpen());
}

TEST_F(PlatformTransactions, BlobFieldsAsDataSetColumns) {
    // Row 1 has characters that XML would have to escape and bytes that are not text, row 2 has
    // nulls. The bytes 00 FF 20 become AP8g in Base64.
    db.Run("create table BL (ID integer, TX blob sub_type text, BI blob sub_type 0);\n"
           "insert into BL values (1, 'Žena & <muž>', x'00FF20');\n"
           "insert into BL values (2, null, null); commit;");
    ASSERT_TRUE(p.StartTransaction());
    p.Query->SetSQL("select TX, BI from BL order by ID");
    p.Query->ExecQuery();
    std::ostringstream out;
    TBasePlatform::WriteFieldXML(out, "TX", p.Query->FieldByName("TX"));
    TBasePlatform::WriteFieldXML(out, "BI", p.Query->FieldByName("BI"));
    // Moves on to the row of nulls, where the field is written as an empty element marked isNull.
    p.Query->Next();
    TBasePlatform::WriteFieldXML(out, "TX", p.Query->FieldByName("TX"));
    // A loaded row reports every blob kind as binary, text blobs included,
    // those as their windows-1250 bytes.
    EXPECT_EQ(out.str(),
              "<TX type=\"binary\"><![CDATA[" + EncodeBase64(Utf8ToCp1250("Žena & <muž>")) + "]]></TX>"
              "<BI type=\"binary\"><![CDATA[AP8g]]></BI>"
              "<TX type=\"binary\" isNull=\"1\" />");
    std::string e;
    EXPECT_TRUE(p.Commit(e));
}

}  // namespace
}  // namespace kx::test
