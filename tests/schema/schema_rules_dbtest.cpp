// What the records database itself guarantees, checked on a database that the
// setup program made from data/schema: the placement rules of the object tree,
// the history the triggers write, the rights the procedures apply, the class
// tree numbering and the procedures that create and copy records.
#include <gtest/gtest.h>

#include <exception>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "server/db/ib_database.h"
#include "server/db/ib_sql.h"
#include "support/schema_db.h"
#include "support/temp_dir.h"

namespace {

using Row = std::map<std::string, std::string>;

// A default Login is SYSDBA without a role, and the fixture's helpers fall back to it when a test
// names no login.
struct Login {
    std::string user = "SYSDBA";
    std::string role;
    // Orders logins by "user/role", so the same user with another role gets a session of its own:
    // "BOB/" and "BOB/POWER" are two keys.
    bool operator<(const Login& o) const { return user + "/" + role < o.user + "/" + o.role; }
};

// An ordinary user without a role, limited to what is open to everyone.
const Login kBob{"BOB", ""};
// The same user with a role. It works only after the test has granted POWER to BOB.
const Login kBobPower{"BOB", "POWER"};
// BOB as the server's connections act for him (its own login with its role,
// his name in the session context); without a role he reads the kept tables
// only through the views and the reading procedures.
const Login kBobServer{"BOB", "KXSERVER"};
const Login kAdaAdmin{"ADA", "DBADMIN"};

// One attachment of a login; every statement runs in a transaction of its own.
struct Session {
    // The transaction holds the address of db and the query those of both, so this order must
    // stay: they are built from db onwards and destroyed in reverse.
    kx::TIBDatabase db;
    kx::TIBTransaction tr{&db};
    kx::TIBSQL q{&db, &tr};
    Session(const std::string& database, const Login& login) {
        // For this role the attachment is made as SYSDBA, and the acting user is given only by the
        // session variable set below.
        const bool server = login.role == "KXSERVER";
        db.Params = {"DATABASE_NAME=" + database, "USER_NAME=" + (server ? std::string("SYSDBA") : login.user),
                     "PASSWORD=x", "LC_CTYPE=WIN1250"};
        if (!login.role.empty()) db.Params.push_back("SQL_ROLE_NAME=" + login.role);
        db.Open();
        std::string error;
        // A USER_SESSION variable lasts as long as the attachment, so the name survives the commit
        // at the end of each Run.
        if (server) Run("SELECT RDB$SET_CONTEXT('USER_SESSION', 'KX_USER', '" + login.user + "') FROM RDB$DATABASE", error);
    }
    ~Session() {
        // An exception that left a destructor would end the whole test program, so failures while
        // closing are swallowed. The query is closed first, then an open transaction is rolled
        // back, then the database is closed.
        try {
            q.Close();
            if (tr.GetInTransaction()) tr.Rollback();
            db.Close();
        } catch (...) {
        }
    }
    // Runs one statement and commits; the rows of a select, or the failure text in error.
    std::vector<Row> Run(const std::string& sql, std::string& error) {
        std::vector<Row> rows;
        error.clear();
        try {
            // Every statement is committed on its own, so what one session writes is there for the
            // other sessions' next statements, and a failed statement leaves nothing behind.
            tr.StartTransaction();
            q.SetSQL(sql);
            q.ExecQuery();
            // A statement without a result set leaves the query closed, so the loop is skipped and
            // no rows come back.
            for (; q.GetOpen() && !q.GetEOF(); q.Next()) {
                Row row;
                for (int i = 0; i < q.FieldCount(); ++i) {
                    auto& f = q.GetFields(i);
                    // Rows are keyed by column name. A null becomes the text "<null>", which keeps
                    // it apart from an empty string, and values lose their padding.
                    row[f.GetName()] = f.GetIsNull() ? "<null>" : f.GetAsTrimString();
                }
                rows.push_back(row);
            }
            q.Close();
            // The commit stands inside the try, so a failure that shows only at commit time is
            // reported like one of the statement. It is also needed for selects, since selecting
            // from a procedure such as MAKE_NEW_OBJECT changes data.
            tr.Commit();
        } catch (const std::exception& e) {
            error = e.what();
            // Callers take an empty text for success, so an exception without a message must still
            // leave something here.
            if (error.empty()) error = "failed";
            // A second failure during the clean-up must not hide the first one's text. Closing and
            // rolling back leave the session ready for its next statement.
            try {
                q.Close();
                if (tr.GetInTransaction()) tr.Rollback();
            } catch (...) {
            }
        }
        // After a failure these are the rows fetched before it, so callers have to look at error
        // first.
        return rows;
    }
};

class SchemaRules : public ::testing::Test {
protected:
    void SetUp() override {
        // Every test gets a database of its own. In solution 1 it holds the classes Company (1),
        // with Person (2) and Department (3) as its subclasses, and in solution 2 the class Firm
        // (10). Only Person is listed as a child of Company, so a Department object can't be
        // placed below a company. Person carries the property and the relation, both with the id
        // -1.
        db = kx::test::CreateSchemaDatabase(dir.path());
        // Two solutions with a company class that allows only persons below it, persons that are
        // end nodes, a property and a relation with a property.
        for (const char* sql : {
                 "INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1')",
                 "INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (2, 'Two', 'h2')",
                 "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 1, 'Company', 0)",
                 "INSERT INTO CLASSES (SOL_ID, CLASS_ID, PARENT_SOL_ID, PARENT_ID, NAME, FIXED_NAME, FLAG_TREE) "
                 "VALUES (1, 2, 1, 1, 'Person', 2, 2)",
                 "INSERT INTO CLASSES (SOL_ID, CLASS_ID, PARENT_SOL_ID, PARENT_ID, NAME) VALUES (1, 3, 1, 1, 'Department')",
                 "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (2, 10, 'Firm', 1)",
                 "INSERT INTO CLASS_CN_CHILDREN (SOL_ID, CLASS_ID, CHILD_ID) VALUES (1, 1, 2)",
                 "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND, EXTENSION) VALUES (-1, 'Phone', 0, 'tel')",
                 "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID, DATA) VALUES (1, 2, -1, 'none')",
                 "INSERT INTO RELATIONS (RELATION_ID, NAME, BIDIRECTIONAL) VALUES (-1, 'Colleague', 1)",
                 "INSERT INTO RELATION_PROPS (RELATION_ID, PROPERTY_ID, DATA) VALUES (-1, -1, 'office')",
                 "INSERT INTO CLASS_RELS (CSOL_ID, CLASS_ID, RELATION_ID) VALUES (1, 2, -1)"})
            Exec(sql);
    }

    Session& SessionOf(const Login& login) {
        // A session is opened when its login is first used and then kept for the rest of the test.
        // The role is taken when the attachment is made, so a test has to grant it before the
        // first statement under that login.
        auto& s = sessions[login];
        if (!s) s = std::make_unique<Session>(db, login);
        return *s;
    }
    // A failure is reported but doesn't stop the test, so later checks still run.
    void Exec(const std::string& sql, const Login& login = {}) {
        std::string error;
        SessionOf(login).Run(sql, error);
        EXPECT_EQ(error, "") << sql;
    }
    // Statements separated by ";" (outside quotes), each committed on its own ("COMMIT" is skipped).
    void Script(const std::string& text, const Login& login = {}) {
        std::string statement;
        bool quoted = false;
        // The added ";" ends a last statement that has none of its own; if the text already ends
        // in one, this only gives an empty statement, which is skipped.
        for (char c : text + ";") {
            // A doubled quote inside a literal flips the flag twice and so changes nothing. Only
            // quotes protect a semicolon: a procedure body with semicolons would be cut into
            // pieces and has to go through Exec.
            if (c == '\'') quoted = !quoted;
            if (c != ';' || quoted) {
                statement += c;
                continue;
            }
            const size_t first = statement.find_first_not_of(" \n");
            // Leading blanks and line breaks are cut before the comparison, so "A; COMMIT;\nB"
            // runs A and B. COMMIT can be left out because Run has already committed the statement
            // before it.
            if (first != std::string::npos && statement.substr(first) != "COMMIT") Exec(statement.substr(first), login);
            statement.clear();
        }
    }
    // The failure text of a statement that must fail.
    std::string Failure(const std::string& sql, const Login& login = {}) {
        std::string error;
        SessionOf(login).Run(sql, error);
        EXPECT_NE(error, "") << sql << " did not fail";
        return error;
    }
    std::vector<Row> Rows(const std::string& sql, const Login& login = {}) {
        std::string error;
        auto rows = SessionOf(login).Run(sql, error);
        EXPECT_EQ(error, "") << sql;
        return rows;
    }
    // The value of a one-column select's first row.
    std::string Value(const std::string& sql, const Login& login = {}) {
        auto rows = Rows(sql, login);
        // "<no row>" is kept apart from "<null>", so a test can tell a missing record from an
        // empty field.
        if (rows.empty() || rows.front().empty()) return "<no row>";
        // The row is a map sorted by column name, so with several columns this would be the first
        // in the alphabet and not the first selected.
        return rows.front().begin()->second;
    }
    // A new object through MAKE_NEW_OBJECT; returns its id.
    std::string NewObject(int sol, const std::string& parent, int csol, int cls, const std::string& name,
                          const Login& login = {}) {
        // The parent is put into the statement as text, so "NULL" asks for an object at the top
        // level. The name goes between quotes as it stands; an apostrophe in it would have to come
        // doubled. The last argument is the place among the siblings, and NULL leaves it to the
        // database.
        return Value("SELECT OBJECT_ID FROM MAKE_NEW_OBJECT(" + std::to_string(sol) + ", " + parent + ", " +
                         std::to_string(csol) + ", " + std::to_string(cls) + ", '" + name + "', NULL)",
                     login);
    }

    kx::test::TempDir dir;
    std::string db;
    // Declared after dir, so the attachments are closed before the temporary directory with the
    // database goes.
    std::map<Login, std::unique_ptr<Session>> sessions;
};

TEST_F(SchemaRules, VersionUseAndOneRowDual) {
    auto rows = Rows("SELECT * FROM DBVERSION");
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0]["DBVERSION"], "4.0.0.6");
    EXPECT_EQ(rows[0]["DBTYPE"], "DATA");
    EXPECT_EQ(rows[0]["DBPLATFORM"], "Fb");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM DUAL"), "1");
    // A second row with the same key is refused by the primary key.
    EXPECT_NE(Failure("INSERT INTO DUAL (DUMMY) VALUES (1)").find("PK_DUAL"), std::string::npos);
}

TEST_F(SchemaRules, NewObjectsGetPlacesDefaultsAndObeyTheTreeRules) {
    const std::string company = NewObject(1, "NULL", 1, 1, "Acme");
    // Allowed because SetUp lists Person as a child class of Company.
    const std::string person = NewObject(1, company, 1, 2, "Jan");
    ASSERT_NE(person, "<no row>");

    // the class's default value with the property's extension, and an empty link with its value
    auto values = Rows("SELECT DATA, EXTENSION FROM OBJECT_PROPS WHERE OBJECT_ID = " + person);
    // One row, because the Person class has one property in SetUp.
    ASSERT_EQ(values.size(), 1u);
    EXPECT_EQ(values[0]["DATA"], "none");
    EXPECT_EQ(values[0]["EXTENSION"], "tel");
    auto links = Rows("SELECT OREL_ID, OBJECT_ID_TO, BIDIRECTIONAL FROM OBJECT_RELS WHERE OBJECT_ID_FROM = " +
                      person);
    ASSERT_EQ(links.size(), 1u);
    // The link exists from the start but leads nowhere until an object is set in it.
    EXPECT_EQ(links[0]["OBJECT_ID_TO"], "<null>");
    EXPECT_EQ(links[0]["BIDIRECTIONAL"], "1");
    EXPECT_EQ(Value("SELECT DATA FROM OBJ_REL_PROPS WHERE OREL_ID = " + links[0]["OREL_ID"]), "office");

    // marker is the exception name to be found in the failure text; what names the case if it
    // isn't.
    struct Case {
        const char* what;
        std::string statement;
        const char* marker;
    };
    // In the third case the new parent is an end node as well, but the cycle is what must be
    // reported: Jan already lies below Acme, so Acme can't go below Jan.
    const Case cases[] = {
        {"child of an end node", "SELECT * FROM MAKE_NEW_OBJECT(1, " + person + ", 1, 2, 'x', NULL)",
         "EXCEPT_FLAG_TREE_2"},
        {"class not listed for the parent", "SELECT * FROM MAKE_NEW_OBJECT(1, " + company + ", 1, 3, 'x', NULL)",
         "EXCEPT_CHILD_TYPE"},
        {"object below itself", "UPDATE OBJECT_TREE SET PARENT_ID = " + person + " WHERE OBJECT_ID = " + company,
         "EXCEPT_TREE_CYCLE"},
        {"unknown class", "SELECT * FROM MAKE_NEW_OBJECT(1, NULL, 1, 99, 'x', NULL)", "EXCEPT_INVALID_ARGUMENT"},
        {"the root object", "DELETE FROM OBJECTS WHERE OBJECT_ID = 0", "EXCEPT_ACCESS_DENIED"},
    };
    // Each failed statement is rolled back, so the cases don't influence one another or the places
    // checked below.
    for (const auto& c : cases) EXPECT_NE(Failure(c.statement).find(c.marker), std::string::npos) << c.what;

    // places: a given place pushes the sibling chain up, no two siblings share one
    const std::string first = NewObject(1, company, 1, 2, "Eva");
    // Eva is moved to place 1, then Ida is created with place 1 as well. Ida must get it and Eva
    // move on.
    Exec("SELECT * FROM OBJECT_PLACE(1, " + first + ", " + company + ", 1)");
    Exec("SELECT * FROM MAKE_NEW_OBJECT(1, " + company + ", 1, 2, 'Ida', 1)");
    // Jan, Eva and Ida are siblings here. If two of them shared a place, the distinct count would
    // be smaller and the difference above 0.
    EXPECT_EQ(Value("SELECT COUNT(*) - COUNT(DISTINCT ORDER_ID) FROM OBJECT_TREE WHERE PARENT_ID = " + company),
              "0");
    EXPECT_EQ(Value("SELECT O_NAME FROM OBJECT_CHILDREN(1, " + company + ", 0) ROWS 1"), "Ida");
}

TEST_F(SchemaRules, ObjectReadsShowLabelsPathsAndTreeSolutions) {
    const std::string company = NewObject(1, "NULL", 1, 1, "Acme");
    const std::string person = NewObject(1, company, 1, 2, "Jan");
    auto row = Rows("SELECT * FROM OBJECTS_BY_KEY(1, " + person + ")");
    ASSERT_EQ(row.size(), 1u);
    EXPECT_EQ(row[0]["NAME"], "Jan");  // FIXED_NAME 2: the object's own name
    EXPECT_EQ(row[0]["CLASS_NAME"], "Person");
    EXPECT_EQ(row[0]["PARENT_ID"], company);
    // The object was created under the default login, so its stamp carries that name.
    EXPECT_EQ(row[0]["CREATED_UN"], "SYSDBA");
    EXPECT_EQ(row[0]["R_SELECT"], "1");
    EXPECT_EQ(Value("SELECT HAS_CHILDREN FROM OBJECTS_BY_KEY(1, " + company + ")"), "1");
    // A company is shown with its class name in front (FIXED_NAME 0) and a person by name alone
    // (FIXED_NAME 2). The blank separates class and name, and the single backslash separates the
    // levels.
    EXPECT_EQ(Value("SELECT PATH FROM OBJECT_PATH(1, " + person + ", ' ', '\\')"), "Company Acme\\Jan");
    // The root object, id 0, has a row but no path.
    EXPECT_EQ(Value("SELECT PATH FROM OBJECT_PATH(1, 0, ' ', '\\')"), "<null>");
    EXPECT_EQ(Value("SELECT LIST(PARENT_ID) FROM OBJECT_PARENTS(1, " + person + ")"), company);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM OBJECTS_TREE(1, " + company + ", 0)"), "1");
    // A parent of NULL means the top level, where only the company stands.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM OBJECT_CHILDREN(1, NULL, 0)"), "1");
    // the same object has no place in the tree of solution 2
    EXPECT_EQ(Value("SELECT PARENT_ID FROM OBJECTS_BY_KEY(2, " + person + ")"), "<null>");
}

TEST_F(SchemaRules, TriggersWriteHistoryButNotForLocksAndKeepImportedStamps) {
    const std::string company = NewObject(1, "NULL", 1, 1, "Acme");
    const std::string person = NewObject(1, company, 1, 2, "Jan");
    // Kept to show that setting a lock leaves the time of the last change as it was.
    const std::string stamp = Value("SELECT LAST_UPDATE FROM OBJECTS WHERE OBJECT_ID = " + person);
    Exec("UPDATE OBJECTS SET LOCKED_UN = 'BOB', LOCKED_SID = 7, LOCKED_TMS = CURRENT_TIMESTAMP WHERE OBJECT_ID = " +
         person);
    EXPECT_EQ(Value("SELECT LAST_UPDATE FROM OBJECTS WHERE OBJECT_ID = " + person), stamp);
    Exec("UPDATE OBJECTS SET NAME = 'Jan Novak' WHERE OBJECT_ID = " + person);
    // This and the next three statements each touch one table once, so every one of them accounts
    // for one entry in the histories below.
    Exec("UPDATE OBJECT_PROPS SET DATA = '123' WHERE OBJECT_ID = " + person);
    Exec("UPDATE OBJECT_PROPS SET DATA_BINARY = x'0102' WHERE OBJECT_ID = " + person);
    Exec("UPDATE OBJECT_TREE SET PARENT_ID = 0 WHERE OBJECT_ID = " + person);
    Exec("DELETE FROM OBJECT_PROPS WHERE OBJECT_ID = " + person);

    // OP is 0 for an insert, 1 for an update and 2 for a delete. The update's entry keeps the name
    // from before the change, so it reads Jan and not Jan Novak; the lock has left no entry.
    EXPECT_EQ(Value("SELECT LIST(OP || ':' || NAME, ' ') FROM (SELECT OP, NAME FROM OBJECTS_HISTORY WHERE OBJECT_ID = " +
                    person + " ORDER BY DHID)"),
              "0:Jan 1:Jan");
    // The insert's entry has no DATA, although the value began as 'none'. The first update keeps
    // that 'none', the binary update and the delete both keep '123'. BINARY_KEPT is 1 from the
    // update that wrote DATA_BINARY onwards.
    EXPECT_EQ(Value("SELECT LIST(OP || ':' || COALESCE(DATA, '-') || ':' || BINARY_KEPT, ' ') FROM (SELECT OP, DATA, "
                    "BINARY_KEPT FROM OBJECT_PROPS_HISTORY WHERE OBJECT_ID = " + person + " ORDER BY DHID)"),
              "0:-:0 1:none:0 1:123:1 2:123:1");
    // The move to the root is recorded with the parent the object had before it, so both entries
    // name the company.
    EXPECT_EQ(Value("SELECT LIST(OP || ':' || PARENT_ID, ' ') FROM (SELECT OP, PARENT_ID FROM LOCATION_HISTORY "
                    "WHERE OBJECT_ID = " + person + " ORDER BY DHID)"),
              "0:" + company + " 1:" + company);

    // imports switch OBJECTS_BU off and keep the stamps of their data
    Script("ALTER TRIGGER OBJECTS_BU INACTIVE; COMMIT;\n"
         "UPDATE OBJECTS SET NAME = 'Imported', LAST_UPDATE = '2001-02-03 04:05:06' WHERE OBJECT_ID = " + person +
         ";\nCOMMIT; ALTER TRIGGER OBJECTS_BU ACTIVE;");
    // The comparison is made in the database, so the test doesn't depend on how a timestamp is
    // turned into text.
    EXPECT_EQ(Value("SELECT IIF(LAST_UPDATE = TIMESTAMP '2001-02-03 04:05:06', 1, 0) FROM OBJECTS WHERE OBJECT_ID = " +
                    person),
              "1");
    // Still the insert and the rename: with the trigger off, the import has added no entry.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM OBJECTS_HISTORY WHERE OBJECT_ID = " + person), "2");
}

TEST_F(SchemaRules, RemovingAnObjectKeepsItsChildrenAndEmptiesLinksToIt) {
    const std::string company = NewObject(1, "NULL", 1, 1, "Acme");
    const std::string jan = NewObject(1, company, 1, 2, "Jan");
    const std::string eva = NewObject(1, company, 1, 2, "Eva");
    // Jan's link was created empty together with Jan; here it is made to lead to Eva.
    Exec("UPDATE OBJECT_RELS SET OBJECT_ID_TO = " + eva + " WHERE OBJECT_ID_FROM = " + jan);
    Exec("DELETE FROM OBJECTS WHERE OBJECT_ID = " + eva);
    // The link's row stays and only its target is emptied, so Jan still has a link to fill.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM OBJECT_RELS WHERE OBJECT_ID_FROM = " + jan + " AND OBJECT_ID_TO IS NULL"),
              "1");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM OBJECT_PROPS WHERE OBJECT_ID = " + eva), "0");
    Exec("DELETE FROM OBJECTS WHERE OBJECT_ID = " + company);
    // Jan isn't deleted with the company but moves up to the root, id 0.
    EXPECT_EQ(Value("SELECT PARENT_ID FROM OBJECT_TREE WHERE OBJECT_ID = " + jan), "0");
    // The newest entry comes first, so this is the one the delete wrote.
    EXPECT_EQ(Value("SELECT OP FROM OBJECTS_HISTORY WHERE OBJECT_ID = " + company + " ORDER BY DHID DESC ROWS 1"),
              "2");
}

TEST_F(SchemaRules, RightsOfUsersAndLevelsOfRoles) {
    const std::string company = NewObject(1, "NULL", 1, 1, "Acme");
    const std::string hidden = NewObject(1, company, 1, 2, "Hidden");
    // The grants stand in the first script because a role counts only for sessions opened after
    // it. A 0 in a rights row takes that right away from BOB: reading the object, inserting and
    // deleting objects of class 2/10, updating the property.
    Script("GRANT POWER TO BOB; GRANT DBADMIN TO ADA;\n"
         "INSERT INTO SECURITY_OBJECTS (USER_NAME, OBJECT_ID, R_SELECT) VALUES ('BOB', " + hidden + ", 0);\n"
         "INSERT INTO SECURITY_CLASSES (USER_NAME, SOL_ID, CLASS_ID, R_INSDEL) VALUES ('BOB', 2, 10, 0);\n"
         "INSERT INTO SECURITY_PROPERTIES (USER_NAME, PROPERTY_ID, R_UPDATE) VALUES ('BOB', -1, 0);");

    EXPECT_EQ(Value("SELECT COUNT(*) FROM OBJECTS_BY_KEY(1, " + hidden + ")", kBob), "0");
    // The company's only child at this point is the hidden one, so BOB sees none while SYSDBA sees
    // 1 below.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM OBJECT_CHILDREN(1, " + company + ", 0)", kBob), "0");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM OBJECT_PROPS_FOR_OBJECT(1, " + hidden + ", 0)", kBob), "0");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM OBJECT_CHILDREN(1, " + company + ", 0)"), "1");
    const std::string visible = NewObject(1, company, 1, 2, "Visible");
    EXPECT_EQ(Value("SELECT R_UPDATE FROM OBJECT_PROPS_FOR_OBJECT(1, " + visible + ", 0)", kBob), "0");
    // Merging rights: a 0 among them wins over a 1, and a NULL has no say. So 1, NULL, 0 gives 0,
    // and NULL, 1, NULL gives 1.
    EXPECT_EQ(Value("SELECT R_MERGE.R FROM R_MERGE(1, NULL, 0)"), "0");
    EXPECT_EQ(Value("SELECT R_MERGE.R FROM R_MERGE(NULL, 1, NULL)"), "1");

    // BOB was only denied reading this object, and that is enough to refuse the delete.
    EXPECT_NE(Failure("DELETE FROM OBJECTS WHERE OBJECT_ID = " + hidden, kBobServer).find("EXCEPT_ACCESS_DENIED"),
              std::string::npos);
    EXPECT_NE(Failure("SELECT * FROM MAKE_NEW_OBJECT(2, NULL, 2, 10, 'x', NULL)", kBobServer)
                  .find("EXCEPT_ACCESS_DENIED"),
              std::string::npos);
    // "no permission" comes from Firebird itself, for lack of a grant on the table;
    // EXCEPT_ACCESS_DENIED is raised by the schema's own checks.
    EXPECT_NE(Failure("INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME) VALUES (1, 50, 'x')", kBobPower).find("no permission"),
              std::string::npos);
    // Class 1/1 has no rights row for BOB, so creating an object of it succeeds. The refusals
    // above come from single rights and not from the role.
    EXPECT_NE(NewObject(1, "NULL", 1, 1, "By Bob", kBobServer), "<no row>");
    // Without a role the kept tables are neither read nor written directly.
    for (const std::string& sql : {"UPDATE OBJECTS SET NAME = 'x' WHERE OBJECT_ID = " + visible,
                                   std::string("SELECT NAME FROM OBJECTS"),
                                   std::string("SELECT * FROM MAKE_NEW_OBJECT(1, NULL, 1, 1, 'x', NULL)")})
        EXPECT_NE(Failure(sql, kBob).find("no permission"), std::string::npos) << sql;
    // The view leaves out the object BOB may not read and keeps the other, though he can't select
    // from the table beneath it.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM V_OBJECTS WHERE OBJECT_ID = " + hidden, kBob), "0");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM V_OBJECTS WHERE OBJECT_ID = " + visible, kBob), "1");

    // the level probes: one row at the level or above, an exception below it
    struct Probe {
        Login login;
        // How many of the probes, in the order listed below, let the login through: 0 none, 1 only
        // SRV_POWER, 3 all of them.
        int level;
    };
    for (const Probe& p :
         {Probe{kBob, 0}, Probe{kBobServer, 0}, Probe{kBobPower, 1}, Probe{kAdaAdmin, 3}, Probe{Login{}, 3}}) {
        // The position of the probe, from 1. With level 1, SRV_POWER (1) must pass, while
        // SRV_DESIGN (2) and SRV_DBADMIN (3) must raise the exception.
        int i = 1;
        for (const char* proc : {"SRV_POWER", "SRV_DESIGN", "SRV_DBADMIN"}) {
            std::string error;
            SessionOf(p.login).Run(std::string("SELECT RES FROM ") + proc, error);
            EXPECT_EQ(error.find("EXCEPT_ACCESS_DENIED") == std::string::npos, i <= p.level)
                << p.login.user << "/" << p.login.role << " " << proc << "\n" << error;
            ++i;
        }
    }

    // only administrators rewrite DBVERSION (the setup library and the server do it so)
    const std::string rewrite =
        "ALTER PROCEDURE DBVERSION RETURNS (DBVERSION Varchar(31), DBTYPE Varchar(31), "
        "DBPLATFORM Varchar(31)) AS begin dbversion='4.0.0.6'; dbtype='TEST'; dbplatform='Fb'; suspend; end";
    EXPECT_NE(Failure(rewrite, kBob).find("no permission"), std::string::npos);
    // Sent through Exec and not Script, which would cut the procedure body at its semicolons.
    Exec(rewrite, kAdaAdmin);
    EXPECT_EQ(Value("SELECT DBTYPE FROM DBVERSION", kBob), "TEST");
}

TEST_F(SchemaRules, ChildrenOfAFolderAreReadAsObjectsAndShowAHiddenParent) {
    const std::string company = NewObject(1, "NULL", 1, 1, "Acme");
    const std::string secret = NewObject(1, "NULL", 1, 1, "Secret");
    const std::string jan = NewObject(1, company, 1, 2, "Jan");
    const std::string ida = NewObject(1, company, 1, 2, "Ida");
    const std::string eva = NewObject(1, secret, 1, 2, "Eva");
    // BOB may read neither Secret nor Ida, and may not update objects of the Person class.
    Script("INSERT INTO SECURITY_OBJECTS (USER_NAME, OBJECT_ID, R_SELECT) VALUES ('BOB', " + secret + ", 0);\n"
         "INSERT INTO SECURITY_OBJECTS (USER_NAME, OBJECT_ID, R_SELECT) VALUES ('BOB', " + ida + ", 0);\n"
         "INSERT INTO SECURITY_CLASSES (USER_NAME, SOL_ID, CLASS_ID, R_UPDATE) VALUES ('BOB', 1, 2, 0);");

    struct Case {
        Login login;
        std::string parent;
        std::string children;  // object id, SECURITY_ROOT and R_UPDATE of each, in order
    };
    // For BOB, Ida is missing below Acme and Secret is missing at the top level. Persons show
    // R_UPDATE 0 from the class right, the company shows 1. Eva has SECURITY_ROOT 1 because her
    // parent is hidden from him; for SYSDBA the same Eva has none, and nothing is left out.
    const Case cases[] = {
        {kBobServer, company, jan + ":<null>:0"},
        {kBobServer, secret, eva + ":1:0"},  // readable below a parent he may not read
        {kBobServer, "NULL", company + ":<null>:1"},
        {Login{}, secret, eva + ":<null>:1"},
        {Login{}, company, jan + ":<null>:1 " + ida + ":<null>:1"},
    };
    for (const Case& c : cases) {
        std::string seen;
        for (auto& row : Rows("SELECT * FROM OBJECT_CHILDREN(1, " + c.parent + ", 0)", c.login)) {
            // Children are joined by one blank, in the order the procedure returns them, so the
            // comparison covers their order as well as their values.
            seen += (seen.empty() ? "" : " ") + row["OBJECT_ID"] + ":" + row["SECURITY_ROOT"] + ":" + row["R_UPDATE"];
            // a child is answered as the object itself is
            EXPECT_EQ(row, Rows("SELECT * FROM OBJECTS_BY_KEY(1, " + row["OBJECT_ID"] + ")", c.login).at(0));
        }
        EXPECT_EQ(seen, c.children) << c.login.user << " below " << c.parent;
    }
}

// The records of a table that the session's statements have read through indices.
std::string IndexReadsSql(const std::string& table) {
    // Adds up the indexed reads of one table, or 0 when it has no entry yet. The monitoring tables
    // are filtered by CURRENT_CONNECTION, so the query must run in the session being measured.
    // They are fixed for the length of a transaction; Run uses a new one each time, so each call
    // sees current numbers.
    return "SELECT COALESCE(SUM(R.MON$RECORD_IDX_READS), 0) FROM MON$TABLE_STATS T "
           "JOIN MON$RECORD_STATS R ON R.MON$STAT_ID = T.MON$RECORD_STAT_ID "
           "JOIN MON$ATTACHMENTS A ON A.MON$STAT_ID = T.MON$STAT_ID "
           "WHERE A.MON$ATTACHMENT_ID = CURRENT_CONNECTION AND T.MON$TABLE_NAME = '" + table + "'";
}

TEST_F(SchemaRules, AFolderDecidesItsReadRightAndTheRightsOfEachClassOnceForAllItsChildren) {
    const std::string company = NewObject(1, "NULL", 1, 1, "Acme");
    constexpr int kChildren = 12;
    std::string hidden;
    // hidden is overwritten in each round and ends as the id of the last child, P11.
    for (int i = 0; i < kChildren; ++i) hidden = NewObject(1, company, 1, 2, "P" + std::to_string(i));
    Script("INSERT INTO SECURITY_OBJECTS (USER_NAME, OBJECT_ID, R_SELECT) VALUES ('BOB', " + hidden + ", 0);\n"
           "INSERT INTO SECURITY_CLASSES (USER_NAME, SOL_ID, CLASS_ID, R_UPDATE) VALUES ('BOB', 1, 2, 0);");

    std::map<std::string, long> reads;
    const char* const tables[] = {"OBJECTS", "SECURITY_CLASSES"};
    // The counter before the call goes in as a negative number, and the counter after it is added
    // below, which leaves the difference. With 40 before and 65 after, the entry would be -40 + 65
    // = 25.
    for (const char* t : tables) reads[t] = -std::stol(Value(IndexReadsSql(t), kBobServer));
    // Of the 12 children, 11 come back: the hidden one is left out, and the others have no update
    // right because of their class. Counting them makes the procedure run to its end between the
    // two measurements.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM OBJECT_CHILDREN(1, " + company + ", 0) WHERE R_UPDATE = 0", kBobServer),
              std::to_string(kChildren - 1));
    for (const char* t : tables) reads[t] += std::stol(Value(IndexReadsSql(t), kBobServer));
    // Each child's record is read to find it and for its row, the folder's once for its rights;
    // the class's row of the children once.
    EXPECT_LE(reads["OBJECTS"], 2 * kChildren + 1);
    // One read for 11 visible children: deciding the class's rights anew for each child would make
    // this grow with the folder.
    EXPECT_EQ(reads["SECURITY_CLASSES"], 1);
}

TEST_F(SchemaRules, ClassTreeBoundsFollowInsertsInAnyOrderMovesAndDeletes) {
    // a child before its parent (imports), many children, a move, deletes
    std::string script =
        "INSERT INTO CLASSES (SOL_ID, CLASS_ID, PARENT_SOL_ID, PARENT_ID, NAME) VALUES (5, 2, 5, 1, 'early child');\n"
        "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME) VALUES (5, 1, 'late parent');\n";
    // Classes 10 to 24 go below class 1 and classes 25 to 39 below class 2, so each gets 15 of
    // them.
    for (int i = 10; i < 40; ++i)
        script += "INSERT INTO CLASSES (SOL_ID, CLASS_ID, PARENT_SOL_ID, PARENT_ID, NAME) VALUES (5, " +
                  std::to_string(i) + ", 5, " + std::to_string(i < 25 ? 1 : 2) + ", 'c');\n";
    // Class 2 moves to solution 1 with its 15 children. Then class 11, a leaf, is deleted, and
    // after it class 1, which still has children, so the numbering must cope with both kinds of
    // delete.
    script += "UPDATE CLASSES SET PARENT_SOL_ID = 1, PARENT_ID = 3 WHERE SOL_ID = 5 AND CLASS_ID = 2;\n"
              "DELETE FROM CLASSES WHERE SOL_ID = 5 AND CLASS_ID = 11;\n"
              "DELETE FROM CLASSES WHERE SOL_ID = 5 AND CLASS_ID = 1;\n";
    Script(script);
    // every ancestor holds its descendants' bounds, nothing else does, CHILD_TOTAL counts children
    EXPECT_EQ(Value("SELECT COUNT(*) FROM CLASSES C JOIN CLASSES A ON A.CLASS_L < C.CLASS_L AND C.CLASS_R <= A.CLASS_R "
                    "WHERE NOT EXISTS(SELECT 1 FROM CLASS_PARENTS(C.SOL_ID, C.CLASS_ID) P "
                    "WHERE P.SOL_ID = A.SOL_ID AND P.CLASS_ID = A.CLASS_ID)"),
              "0");
    // The reverse: ancestors whose bounds fail to enclose their descendant. With both counts at 0,
    // lying inside the bounds and being a descendant mean the same.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM CLASSES C LEFT JOIN CLASS_PARENTS(C.SOL_ID, C.CLASS_ID) P ON 1 = 1 "
                    "JOIN CLASSES A ON A.SOL_ID = P.SOL_ID AND A.CLASS_ID = P.CLASS_ID "
                    "WHERE NOT (A.CLASS_L < C.CLASS_L AND C.CLASS_R <= A.CLASS_R)"),
              "0");
    // Only direct children count towards CHILD_TOTAL, so the move and the deletes must have
    // adjusted the parents they concern.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM CLASSES C WHERE C.CHILD_TOTAL <> (SELECT COUNT(*) FROM CLASSES CH "
                    "WHERE CH.PARENT_SOL_ID = C.SOL_ID AND CH.PARENT_ID = C.CLASS_ID)"),
              "0");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM CLASSES_TREE(1, 1, 0)"), "19");  // 1, 2, 3 and the 16 moved below 2
    EXPECT_EQ(Value("SELECT PATH FROM CLASS_PATH_FULL(5, 30, '\\')"), "Company\\Department\\early child\\c");
    // Class 5/30 lies below 5/2, which the move put below 1/3 and so below 1/1. The next check
    // asks the other way round and must get 0.
    EXPECT_EQ(Value("SELECT IS_OF_CLASS FROM IS_CLASS(5, 30, 1, 1)"), "1");
    EXPECT_EQ(Value("SELECT IS_OF_CLASS FROM IS_CLASS(1, 1, 5, 30)"), "0");
    // Since 5/30 is a descendant of 1/1, putting 1/1 below it would close a loop, even though the
    // two belong to different solutions.
    EXPECT_NE(Failure("UPDATE CLASSES SET PARENT_SOL_ID = 5, PARENT_ID = 30 WHERE SOL_ID = 1 AND CLASS_ID = 1")
                  .find("EXCEPT_TREE_CYCLE"),
              std::string::npos);
}

TEST_F(SchemaRules, CopiesClassChangesAndJunctures) {
    const std::string company = NewObject(1, "NULL", 1, 1, "Acme");
    const std::string jan = NewObject(1, company, 1, 2, "Jan");
    // Different from the class default 'none', so the copy can be seen to take the object's value
    // and not a fresh default.
    Exec("UPDATE OBJECT_PROPS SET DATA = '555' WHERE OBJECT_ID = " + jan);

    auto copies = Rows("SELECT OBJECT_ID FROM MAKE_COPY_OBJECT(1, " + company + ", NULL, NULL, NULL, 1, 1, 1, 1)");
    // The rows come with the parent first, and the checks below rely on it: copies[0] is the
    // company, copies[1] the person.
    ASSERT_EQ(copies.size(), 2u);  // the company and its person
    EXPECT_EQ(Value("SELECT DATA FROM OBJECT_PROPS WHERE OBJECT_ID = " + copies[1]["OBJECT_ID"]), "555");
    EXPECT_EQ(Value("SELECT PARENT_ID FROM OBJECT_TREE WHERE OBJECT_ID = " + copies[1]["OBJECT_ID"]),
              copies[0]["OBJECT_ID"]);
    // Jan lies inside the company being copied, so a copy placed below Jan would end up within its
    // own source.
    EXPECT_NE(Failure("SELECT * FROM MAKE_COPY_OBJECT(1, " + company + ", NULL, " + jan + ", NULL, 1, 1, 1, 1)")
                  .find("EXCEPT_TREE_CYCLE"),
              std::string::npos);

    EXPECT_EQ(Value("SELECT STATUS FROM CHANGE_OBJECT_CLASS(1, " + jan + ", 1, 3)"), "1");
    // SetUp gives the Department class no such property. The value Jan had as a Person isn't
    // deleted but marked.
    EXPECT_EQ(Value("SELECT STATE_FLAG FROM OBJECT_PROPS WHERE OBJECT_ID = " + jan), "1");

    auto classes = Rows("SELECT SOL_ID, CLASS_ID FROM MAKE_COPY_CLASS(1, 1, 2, 0, 10, 1, 1, 1)");
    // Company with its subclasses Person and Department. The first row is the copy of Company, and
    // the other two must hang below it.
    ASSERT_EQ(classes.size(), 3u);
    EXPECT_EQ(Value("SELECT COUNT(*) FROM CLASSES WHERE SOL_ID = 2 AND PARENT_ID = " + classes[0]["CLASS_ID"]), "2");
    // A copy that would take a key already present in CLASSES is stopped by the primary key.
    EXPECT_NE(Failure("SELECT * FROM MAKE_COPY_CLASS(1, 1, 1, 2, NULL, 1, 1, 0)").find("PK_CLASSES"),
              std::string::npos);

    // a juncture of Company (1/1) and Firm (2/10): objects of both seen with their own class
    auto juncture = Rows("SELECT * FROM MAKE_JUNCTURE(1, 1, 2, 10, NULL, NULL)");
    ASSERT_EQ(juncture.size(), 1u);
    // The id of the class made for the juncture; it belongs to solution 0.
    const std::string j = juncture[0]["NSHADOW_ID"];
    EXPECT_EQ(juncture[0]["NSHADOW_SOL"], "0");
    EXPECT_EQ(Value("SELECT STATUS FROM MAKE_JUNCTURE_DATA(1, 1)"), "2");  // Acme and its copy
    // The stored record now points to the juncture's class, while the reads below still show the
    // object under class 1 with its usual label. Code that reads OBJECTS directly therefore sees
    // another class than users of OBJECTS_BY_KEY do.
    EXPECT_EQ(Value("SELECT CSOL_ID || '/' || CLASS_ID FROM OBJECTS WHERE OBJECT_ID = " + company), "0/" + j);
    auto seen = Rows("SELECT CSOL_ID, CLASS_ID, IS_JOINED, NAME FROM OBJECTS_BY_KEY(1, " + company + ")");
    ASSERT_EQ(seen.size(), 1u);
    EXPECT_EQ(seen[0]["CLASS_ID"], "1");
    EXPECT_EQ(seen[0]["IS_JOINED"], "1");
    EXPECT_EQ(seen[0]["NAME"], "Company Acme");
    // Asking by the original class still finds Acme and its copy, though both are stored under the
    // juncture.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM OBJECTS_BY_CLASS(1, 1, 0)"), "2");
    const std::string firm = NewObject(2, "NULL", 2, 10, "Firma");
    // An object created as a Firm while the juncture exists is stored under the juncture's class
    // at once.
    EXPECT_EQ(Value("SELECT CLASS_ID FROM OBJECTS WHERE OBJECT_ID = " + firm), j);
    // The juncture's class counts as Firm, so class checks keep working for objects stored under
    // it.
    EXPECT_EQ(Value("SELECT IS_OF_CLASS FROM IS_CLASS(0, " + j + ", 2, 10)"), "1");
    EXPECT_EQ(Value("SELECT STATUS FROM DELETE_JUNCTURE(0, " + j + ")"), "1");
    // Deleting the juncture gives each object the class of its own side back: 1/1 for the company
    // and 2/10 for the firm, although the firm was created when the juncture was already there.
    EXPECT_EQ(Value("SELECT CSOL_ID || '/' || CLASS_ID FROM OBJECTS WHERE OBJECT_ID = " + company), "1/1");
    EXPECT_EQ(Value("SELECT CSOL_ID || '/' || CLASS_ID FROM OBJECTS WHERE OBJECT_ID = " + firm), "2/10");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM CLASSES WHERE SOL_ID = 0 AND CLASS_ID = " + j), "0");
}

TEST_F(SchemaRules, SamplePurgeOfTheSetupLibraryRunsWithItsTriggersOff) {
    // Object -100 is a folder of class -9999 below the root, and -101 is a sample inside it. The
    // purge picks objects by their parent's class, so it must take -101 and leave -100, whose
    // parent is the root.
    Script("INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) VALUES (-100, 0, -9999, 'Samples');\n"
         "INSERT INTO OBJECT_TREE (SOL_ID, OBJECT_ID, PARENT_ID) VALUES (1, -100, 0);\n"
         "INSERT INTO OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) VALUES (-101, 1, 1, 'Sample');\n"
         "INSERT INTO OBJECT_TREE (SOL_ID, OBJECT_ID, PARENT_ID) VALUES (1, -101, -100);");
    // the statements of the setup library, as it writes them
    Script("ALTER TRIGGER OBJECTS_BD_SECURE INACTIVE; ALTER TRIGGER OBJECTS_AD INACTIVE; COMMIT;\n"
         "delete from objects ox   where exists(   select ot.OBJECT_ID from OBJECT_TREE ot join OBJECTS o   on "
         "o.OBJECT_ID = ot.PARENT_ID   where ot.OBJECT_ID = ox.OBJECT_ID and o.CLASS_ID = -9999   );\n"
         "delete from OBJECTS_HISTORY oh   where not exists(   select 1 from OBJECTS o   where o.OBJECT_ID = "
         "oh.OBJECT_ID   );\n"
         "delete from LOCATION_HISTORY lh   where not exists(   select 1 from OBJECTS o   where o.OBJECT_ID = "
         "lh.OBJECT_ID   );\n"
         "delete from LOCATION_HISTORY lh   where not exists(   select 1 from OBJECTS o   where o.OBJECT_ID = "
         "lh.PARENT_ID   );\n"
         "delete from OBJECT_PROPS_HISTORY oph   where not exists(   select 1 from OBJECTS o   where o.OBJECT_ID "
         "= oph.OBJECT_ID   );\n"
         "delete from OBJECT_RELS_HIST orh   where orh.OBJECT_ID_FROM is not null   and not exists(   select 1 "
         "from OBJECTS o   where orh.OBJECT_ID_FROM = o.OBJECT_ID   );\n"
         "delete from OBJECT_RELS_HIST orh   where orh.OBJECT_ID_TO is not null   and not exists(   select 1 from "
         "OBJECTS o   where orh.OBJECT_ID_TO = o.OBJECT_ID   );\n"
         "delete from OBJ_REL_PROPS_HIST orph   where not exists(   select 1 from OBJECT_RELS orel   where "
         "orel.OREL_ID = orph.OREL_ID   );\n"
         "COMMIT; ALTER TRIGGER OBJECTS_BD_SECURE ACTIVE; ALTER TRIGGER OBJECTS_AD ACTIVE;");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM OBJECTS WHERE OBJECT_ID = -101"), "0");
    // The root object and the sample folder itself are still there.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM OBJECTS WHERE OBJECT_ID IN (0, -100)"), "2");
    EXPECT_EQ(Value("SELECT COUNT(*) FROM LOCATION_HISTORY WHERE OBJECT_ID = -101"), "0");
    // The folder keeps the entry of its own placing: both the folder and its parent, the root,
    // still exist, so neither of the two deletes on LOCATION_HISTORY matches it.
    EXPECT_EQ(Value("SELECT COUNT(*) FROM LOCATION_HISTORY WHERE OBJECT_ID = -100"), "1");
}

TEST_F(SchemaRules, DatabaseAssignsIdsOrdersAndStampsOfRowsWrittenWithoutThem) {
    // Most of these rows leave out the id or order that the database has to fill in. REG_LIST is
    // the exception: its statement draws the id from the generator itself.
    Script("INSERT INTO PROPERTY_VALUES (PROPERTY_ID, DATA) VALUES (-1, 'a');\n"
         "INSERT INTO PROPERTY_VALUES (PROPERTY_ID, DATA) VALUES (-1, 'b');\n"
         "DELETE FROM PROPERTY_VALUES WHERE DATA = 'a';\n"
         "INSERT INTO REG_TYPES (TYPE_ID, NAME) VALUES (1, 'Type');\n"
         "INSERT INTO REG_LIST (LIST_ID, TYPE_ID, NAME_SHORT, NAME) VALUES (GEN_ID(RPL_REG_LIST_ID, 1), 1, 'A', 'Alpha');\n"
         "DELETE FROM REG_LIST;\n"
         "INSERT INTO MESSAGES (SUBJECT, USER_NAME_TO) VALUES ('Hello', 'BOB');\n"
         "INSERT INTO SELECTIONS (SOL_ID, NAME) VALUES (1, 'Mine');\n"
         "INSERT INTO TEMPLATES (SOL_ID, NAME, EXTENSION) VALUES (1, 'Report', 'rpt');\n"
         "INSERT INTO CONF_OP_TXT (CSOL_ID, CLASS_ID, PROPERTY_ID) VALUES (NULL, NULL, -1);\n"
         "INSERT INTO ICONS (NAME) VALUES ('icon');");
    // 'a' took 1 and 'b' took 2. Deleting 'a' doesn't renumber what remains.
    EXPECT_EQ(Value("SELECT ORDER_ID FROM PROPERTY_VALUES WHERE DATA = 'b'"), "2");
    // The entry comes from deleting 'a'.
    EXPECT_EQ(Value("SELECT OP FROM PROPERTY_VALUES_HISTORY"), "2");
    // The list entry itself is already deleted, so its name can only be found in the history.
    EXPECT_EQ(Value("SELECT NAME FROM REG_LIST_HISTORY WHERE H_INSERTED IS NOT NULL"), "Alpha");
    for (const char* select : {"SELECT MESSAGE_ID FROM MESSAGES", "SELECT SELECTION_ID FROM SELECTIONS",
                               "SELECT TEMPLATE_ID FROM TEMPLATES", "SELECT COP_ID FROM CONF_OP_TXT",
                               "SELECT ICON_ID FROM ICONS", "SELECT MHID FROM MESSAGES_HISTORY"})
        EXPECT_NE(Value(select), "<null>") << select;
    // The statement gave no user, so the stamp is the login of the session that inserted the icon.
    EXPECT_EQ(Value("SELECT LAST_UPDATE_UN FROM ICONS"), "SYSDBA");
}

}  // namespace
