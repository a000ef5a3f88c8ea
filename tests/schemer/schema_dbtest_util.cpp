/*
 * Each query helper opens its own attachment through Connection, runs one statement and lets the
 * destructor commit and detach, so no transaction is shared between calls. QueryRows does the
 * reading; QueryValue and SqlFailure build on it, while ExecSql discards any result.
 * WriteMiniSchema turns a TMiniSchema into the XML description, procedure scripts and trigger
 * script that a setup run reads, and MiniTables supplies tables that fit those files.
 */
#include "schema_dbtest_util.h"

#include "common/text/program_locale.h"
#include "support/temp_dir.h"

namespace kx::schemer::test {

namespace {
// The declaration order matters: tr and q keep pointers to the members before them, and
// destruction runs in reverse, so the database outlives both.
struct Connection {
    TIBDatabase db;
    TIBTransaction tr{&db};
    TIBSQL q{&db, &tr};
    explicit Connection(const std::string& database, const Login& login = {}) {
        // Firebird takes file names in the locale's character set, as in
        // every program of ours.
        static const bool utf8 = SetUpProgramLocale();
        (void)utf8;
        db.Params = {"DATABASE_NAME=" + database, "USER_NAME=" + login.user, "PASSWORD=x", "LC_CTYPE=WIN1250"};
        if (!login.role.empty()) db.Params.push_back("SQL_ROLE_NAME=" + login.role);
        db.Open();
        tr.StartTransaction();
    }
    // Commits here, so a statement's changes reach other attachments only after the Connection
    // leaves scope. The query is closed before the commit and the commit comes before the detach.
    // Nothing may escape, because the destructor also runs while a statement's exception unwinds.
    ~Connection() {
        try {
            q.Close();
            if (tr.GetInTransaction()) tr.Commit();
            db.Close();
        } catch (...) {
        }
    }
};
}  // namespace

std::vector<std::vector<std::string>> QueryRows(const std::string& database, const std::string& sql,
                                               const Login& login) {
    Connection c(database, login);
    c.q.SetSQL(sql);
    c.q.ExecQuery();
    std::vector<std::vector<std::string>> rows;
    // The GetOpen test lets a statement that opens no cursor return zero rows.
    for (; c.q.GetOpen() && !c.q.GetEOF(); c.q.Next()) {
        std::vector<std::string> row;
        for (int i = 0; i < c.q.FieldCount(); ++i) row.push_back(c.q.GetFields(i).GetAsTrimString());
        rows.push_back(row);
    }
    return rows;
}

std::string QueryValue(const std::string& database, const std::string& sql, const Login& login) {
    auto rows = QueryRows(database, sql, login);
    // An empty text in the first column and a select without rows both give "", so tests that must
    // tell them apart use count(*).
    return rows.empty() || rows[0].empty() ? "" : rows[0][0];
}

void ExecSql(const std::string& database, const std::string& sql) {
    Connection c(database);
    c.q.SetSQL(sql);
    c.q.ExecQuery();
}

std::string SqlFailure(const std::string& database, const std::string& sql, const Login& login) {
    // The attachment is opened inside the try as well, so a refused login is also returned as
    // text.
    try {
        QueryRows(database, sql, login);
    } catch (const std::exception& e) {
        return e.what();
    }
    return {};
}

std::string MiniTables() {
    return R"(
  <TABLE ID="OBJECTS">
    <BASE>
      <DDL ID="create">create table OBJECTS (OBJECT_ID integer not null primary key, NAME varchar(64),
        STATE_FLAG smallint default 0)</DDL>
      <IDX flds="STATE_FLAG"/>
    </BASE>
    <FKEYS/>
    <GRANTS><GRANT privilege="ALL" to="DBADMIN"/><GRANT privilege="SELECT" to="PUBLIC"/></GRANTS>
    <DATA><SQL ID="root">insert into OBJECTS (OBJECT_ID, NAME) values (0, 'Kořen')</SQL></DATA>
    <TRIGGERS><TRIGGER ID="OBJECTS_BU"/></TRIGGERS>
  </TABLE>
  <TABLE ID="OBJECT_TREE">
    <BASE>
      <DDL>create table OBJECT_TREE (OT_ID integer not null primary key, OBJECT_ID integer, PARENT_ID integer)</DDL>
      <IDX flds="OBJECT_ID, PARENT_ID"/>
    </BASE>
    <FKEYS><FKEY tbl="OBJECTS" flds="OBJECT_ID" ref="OBJECT_ID"/></FKEYS>
    <GRANTS><GRANT privilege="ALL" to="DBADMIN"/></GRANTS>
    <DATA/>
    <TRIGGERS/>
  </TABLE>)";
}

// The folder must end with a slash, because file names are appended to it directly.
void WriteMiniSchema(const std::string& folder, const TMiniSchema& s) {
    std::string xml = "<?xml version=\"1.0\" encoding=\"UTF-8\"?>\n<SCHEMA version=\"" + s.version + "\">\n" +
                      "<ROLES><ROLE ID=\"POWER\"/><ROLE ID=\"DESIGN\"/><ROLE ID=\"DBADMIN\"/></ROLES>\n" +
                      "<GENERATORS>" + s.generators + "</GENERATORS>\n" +
                      "<EXCEPTIONS><EXCEPTION ID=\"EXCEPT_X\" msg=\"Objekt 'x' nelze smazat\"/></EXCEPTIONS>\n" +
                      "<PROCEDURES><PROCEDURE ID=\"DBVERSION\" ext=\"1\"/></PROCEDURES>\n" +
                      "<TABLES>" + s.tables + "</TABLES>\n" +
                      (s.updates.empty() ? "" : "<UPDATES>" + s.updates + "</UPDATES>\n") + "</SCHEMA>\n";
    kx::test::WriteFile(folder + "SCHEMA_4_0.xml", xml);
    const std::string header =
        "SET TERM ^ ;\nCREATE PROCEDURE DBVERSION\nRETURNS (\n    DBVERSION Varchar(31),\n"
        "    DBTYPE Varchar(31),\n    DBPLATFORM Varchar(31) )\nAS\nBEGIN\n";
    kx::test::WriteFile(folder + "procedures/DBVERSION.SQLH", header + "  SUSPEND;\nEND^\nSET TERM ; ^\n");
    // The first 19 characters of header are "SET TERM ^ ;", a newline and "CREATE". Cutting them
    // off leaves " PROCEDURE DBVERSION" and the same declaration, which ALTER then precedes.
    kx::test::WriteFile(folder + "procedures/DBVERSION.SQLB",
                        "SET TERM ^ ;\nALTER" + header.substr(19) + "  dbversion='" + s.version +
                            "';\n  dbtype='';\n  dbplatform='Fb';\n  SUSPEND;\nEND^\nSET TERM ; ^\n");
    // The file name matches the TRIGGER ID that MiniTables lists under OBJECTS.
    kx::test::WriteFile(folder + "triggers/OBJECTS_BU.DDL",
                        "SET TERM ^ ;\nCREATE TRIGGER OBJECTS_BU FOR OBJECTS ACTIVE BEFORE UPDATE POSITION 0 AS\n"
                        "BEGIN\n  IF (NEW.NAME IS NULL) THEN NEW.NAME = OLD.NAME;\nEND^\nSET TERM ; ^\n");
}

}  // namespace kx::schemer::test
