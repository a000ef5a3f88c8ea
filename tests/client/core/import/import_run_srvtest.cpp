// The import run as the command-line import drives it: logged in to the real
// KxSrv4 through the client session, over a database the setup program made
// with a fixture class, checked afterwards with isql-fb.
#include <gtest/gtest.h>

#include <xlsxwriter.h>

#include <sstream>

#include "client/core/import/import_row_steps.h"
#include "client/core/import/import_scheme.h"
#include "client/core/import/import_source.h"
#include "common/files/ini_file.h"
#include "support/fb_test_db.h"
#include "support/protocol_exchange.h"
#include "support/schema_db.h"
#include "support/server_process.h"
#include "support/temp_dir.h"
#include "support/test_paths.h"

namespace kx {
namespace {

using test::TServerProcess;

// Builds a column that is read from a cell. Tests that import the same names twice pass ident 1
// for Name and expect the later run to find what the earlier one made. The fields not set here
// keep their defaults, and a test sets the ones it needs afterwards.
TImportColumn Column(const std::string& name, uint8_t option, uint8_t ident = 0) {
    TImportColumn item;
    item.Name = name;
    item.Option = option;
    item.Ident = ident;
    return item;
}

// The class as a constant, so it takes no cell of the row and can stand anywhere among the items.
// The key must match the SOL_ID 1 and CLASS_ID 100 that SetUp inserts.
TImportColumn ContactClass() {
    TImportColumn item;
    item.Kind = ikConstant;
    item.Option = ioClass;
    item.ConstVal = "Contact";
    item.ConstKey = {1, 100};
    return item;
}

class ImportRunServer : public ::testing::Test {
protected:
    void SetUp() override {
        database = test::CreateSchemaDatabase(server.Root());
        // The tests repeat these keys as literals: class 1,100, property -1 and relation -1. The
        // default 'none' is what a child class is later checked for, and IMPLOG is the table the
        // script test writes to. The clerk's row is an update or insert matched by USER_NAME, so
        // it also works where such a user is already there.
        test::FbTestDb(test::FbTestDb::ExistingFile{}, database)
            .Run("INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (1, 'One', 'h1');\n"
                 "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, FIXED_NAME) VALUES (1, 100, 'Contact', 0);\n"
                 "INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND) VALUES (-1, 'Phone', 0);\n"
                 "INSERT INTO CLASS_PROPS (CSOL_ID, CLASS_ID, PROPERTY_ID, DATA) VALUES (1, 100, -1, 'none');\n"
                 "INSERT INTO RELATIONS (RELATION_ID, NAME, BIDIRECTIONAL) VALUES (-1, 'Colleague', 1);\n"
                 "INSERT INTO CLASS_RELS (CSOL_ID, CLASS_ID, RELATION_ID) VALUES (1, 100, -1);\n"
                 "CREATE TABLE IMPLOG (N INTEGER, A VARCHAR(100), B VARCHAR(100), C VARCHAR(100));\n"
                 "INSERT INTO SECURITY_USERS (USER_NAME, FLAG_GROUP, NAME) VALUES ('CLERKS', 1, 'Clerks');\n"
                 "UPDATE OR INSERT INTO SECURITY_USERS (USER_NAME, GROUP_NAME, FLAG_GROUP, NAME) VALUES ('CLERK', "
                 "'CLERKS', 0, 'Clerk') MATCHING (USER_NAME);\n"
                 "COMMIT;\n");
        // Both entries lead to the same database, so what the clerk writes is seen by the same
        // queries as the administrator's work.
        test::ListServerDatabase(server, "main", database, test::kListedPassword);
        // The clerk, a user who is no administrator, logs in through an entry of his own.
        test::ListServerDatabase(server, "clerk", database, test::kListedPassword, "CLERK");
        // The server starts after the rows and both entries are in place. A failure here is fatal,
        // so the test body is not run.
        ASSERT_TRUE(server.Start()) << server.Error();
    }

    // A scheme over a CSV of the rows (no title line, ";" between cells).
    std::string Scheme(const std::string& name, const TImportColumns& items, const std::vector<std::string>& lines,
                       const std::string& script = {}) {
        std::string text;
        // The line end is added to each entry, so an empty string in lines becomes a truly empty
        // line of the file. The test of empty rows relies on this.
        for (const std::string& line : lines) text += line + "\r\n";
        const std::filesystem::path source = dir.path() / (name + ".csv");
        test::WriteFile(source, text);
        return SchemeOver(name, source, import_kind::Csv, items, script);
    }

    // A scheme over a workbook whose first sheet holds the rows, a cell
    // per ";"-separated part (an empty part leaves its cell empty).
    std::string SheetScheme(const std::string& name, const TImportColumns& items, const std::vector<std::string>& lines) {
        const std::filesystem::path source = dir.path() / (name + ".xlsx");
        lxw_workbook* book = workbook_new(source.c_str());
        lxw_worksheet* sheet = workbook_add_worksheet(book, nullptr);
        for (size_t r = 0; r < lines.size(); ++r) {
            // The column number grows for empty parts too, so a later cell keeps its place. ";"
            // gives one empty part and "" gives none, so neither writes a cell and the row stays
            // empty. "Cyril;" writes just its first cell, as getline finds nothing after the last
            // separator.
            std::istringstream cells(lines[r]);
            int c = 0;
            for (std::string cell; std::getline(cells, cell, ';'); ++c)
                if (!cell.empty()) worksheet_write_string(sheet, lxw_row_t(r), lxw_col_t(c), cell.c_str(), nullptr);
        }
        // Closing is what writes the workbook to disk and frees it, so it has to come before an
        // import reads the file.
        EXPECT_EQ(workbook_close(book), LXW_NO_ERROR);
        return SchemeOver(name, source, import_kind::Xlsx, items, {});
    }

    // The common end of Scheme and SheetScheme: saves a scheme over a source that has already been
    // written and returns the scheme's path. A script that isn't empty also switches the scheme to
    // script mode through dbs.
    std::string SchemeOver(const std::string& name, const std::filesystem::path& source, int kind,
                           const TImportColumns& items, const std::string& script) {
        TImportScheme scheme;
        scheme.source = source.string();
        scheme.columns = items;
        scheme.dbs = !script.empty();
        scheme.dbsText = script;
        SaveImportSchemeFile(dir.path(), name, kind, 4, scheme);
        return ImportSchemeFile(dir.path(), name).string();
    }

    // Runs kximport as a process of its own and leaves the exit code to the caller. The trace flag
    // must be set when the output is to go through Sent, which looks for the traced commands. The
    // clerk's flag changes the alias and the user together, as his entry is a separate one.
    test::ProcessResult Import(const std::string& scheme, bool trace = false, bool asClerk = false) {
        std::vector<std::string> argv = {KX_KXIMPORT, "run", "--port", std::to_string(server.Port()), "--alias",
                                         asClerk ? "clerk" : "main", "--user", asClerk ? "CLERK" : "SYSDBA",
                                         "--password", test::kListedPassword,
                                         "--lang", std::string(KX_SOURCE_DIR) + "/data/lang/"};
        if (trace) argv.push_back("--trace");
        argv.push_back(scheme);
        return test::RunProcess(argv);
    }

    // Adds the semicolon itself, so the select is passed without one. It returns the first column
    // of the first row, or an empty string when there is no row. A count therefore compares with
    // "0", while a missing value compares with "".
    std::string Value(const std::string& select) {
        auto rows = test::FbTestDb(test::FbTestDb::ExistingFile{}, database).Query(select + ";");
        return rows.empty() ? std::string() : rows[0].begin()->second;
    }

    // Collects the command names from a traced run, in the order they were sent. A command is a
    // line that begins with "> ", and its name runs to the next space: in "> writeObjects 5" that
    // space is at 14, so 12 characters are taken from position 2. With no further space, substr
    // simply takes the rest of the line.
    std::vector<std::string> Sent(const std::string& output) {
        std::vector<std::string> commands;
        std::istringstream lines(output);
        for (std::string line; std::getline(lines, line);)
            if (line.rfind("> ", 0) == 0) commands.push_back(line.substr(2, line.find(' ', 2) - 2));
        return commands;
    }

    // The database lies under the server's root, while dir holds the sources and schemes. Each
    // test gets a new set of all three, so no test sees the rows of another.
    TServerProcess server;
    test::TempDir dir;
    std::string database;
};

TEST_F(ImportRunServer, ThreeRowsByNameAreCreatedOnceAndFoundTheSecondTime) {
    const std::string scheme = Scheme("names", {Column("Name", ioName, 1), ContactClass()}, {"Anna", "Bert", "Cyril"});
    test::ProcessResult first = Import(scheme, true);
    ASSERT_EQ(first.exitCode, 0) << first.output << server.ReadLog();
    EXPECT_NE(first.output.find("Rows: 3, added: 3, updated: 0, errors: 0"), std::string::npos) << first.output;
    const std::vector<std::string> sent = Sent(first.output);
    ASSERT_FALSE(sent.empty());
    // The first and the last command show that the three rows share one transaction.
    EXPECT_EQ(sent.front(), "startTransaction");
    EXPECT_EQ(sent.back(), "commitTransaction");
    // Per row: the search, then the new object as the server's write.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "sqlSelectParams"), 3) << first.output;
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "writeObjects"), 3) << first.output;
    // No object is written by a plain SQL statement from the client. The writes are the three
    // writeObjects counted above.
    EXPECT_EQ(std::count(sent.begin(), sent.end(), "sqlExecParams") + std::count(sent.begin(), sent.end(), "sqlExec"),
              0)
        << first.output;
    EXPECT_NE(first.output.find("<![CDATA[select"), std::string::npos);
    EXPECT_NE(first.output.find("<C_0"), std::string::npos) << first.output;
    // The class here is the key from ContactClass. The parent is empty, so Bert is expected at the
    // top of the object tree, which the last query of this test checks.
    EXPECT_NE(first.output.find("<NEW_OBJECT var=\"FOUND\" parent=\"\" class=\"1,100\"><NAME>Bert</NAME>"),
              std::string::npos)
        << first.output;

    // The same scheme runs again. Each name is now found, so three rows are updated and the object
    // count stays at 3.
    test::ProcessResult second = Import(scheme);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("Rows: 3, added: 0, updated: 3, errors: 0"), std::string::npos) << second.output;
    EXPECT_EQ(Value("select count(*) from objects where csol_id=1 and class_id=100 and state_flag=0"), "3");
    // AND binds tighter than OR in SQL, so this reads as Bert with a null parent or Bert with
    // parent 0. That is why the name is given on both sides.
    EXPECT_EQ(Value("select count(*) from object_tree t join objects o on o.object_id=t.object_id "
                    "where o.name='Bert' and t.parent_id is null or o.name='Bert' and t.parent_id=0"),
              "1");
}

TEST_F(ImportRunServer, PropertyValuesAreWrittenAndASecondImportCreatesNothing) {
    TImportColumn phone = Column("Phone", ioPropValue);
    // The second half of the key is the PROPERTY_ID of Phone that SetUp inserts.
    phone.OptKey = {0, -1};
    phone.UpdOpt = iuOverwrite;
    std::vector<std::string> lines;
    // Each person gets a number of his own: for i = 7 the line is "Person 7;+420 107", the value
    // looked up below. A value written to the wrong object would show there.
    for (int i = 0; i < 10; ++i) lines.push_back("Person " + std::to_string(i) + ";+420 " + std::to_string(100 + i));
    const std::string scheme = Scheme("phones", {Column("Name", ioName, 1), phone, ContactClass()}, lines);
    test::ProcessResult first = Import(scheme);
    ASSERT_EQ(first.exitCode, 0) << first.output << server.ReadLog();
    EXPECT_NE(first.output.find("added: 10, updated: 0, errors: 0"), std::string::npos) << first.output;
    EXPECT_EQ(Value("select count(*) from object_props where property_id=-1 and state_flag=0 and data starting '+420'"),
              "10");
    EXPECT_EQ(Value("select op.data from object_props op join objects o on o.object_id=op.object_id "
                    "where o.name='Person 7' and op.property_id=-1"),
              "+420 107");

    test::ProcessResult second = Import(scheme);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("added: 0, updated: 10, errors: 0"), std::string::npos) << second.output;
    EXPECT_EQ(Value("select count(*) from objects where class_id=100"), "10");
    // There is no filter on state_flag here, so rows left behind by an overwrite would be counted
    // too and the result would be more than 10.
    EXPECT_EQ(Value("select count(*) from object_props where property_id=-1"), "10");
}

// Empty lines of a text file and empty rows between a sheet's rows are no
// records: nothing is made of them, at the first run or any later one, and
// the report counts them as skipped.
TEST_F(ImportRunServer, EmptyRowsOfAFileOrASheetMakeNoObjectsAndAreCountedAsSkipped) {
    TImportColumn phone = Column("Phone", ioPropValue);
    phone.OptKey = {0, -1};
    phone.UpdOpt = iuOverwrite;
    // The same items serve the text file and the sheet, so the two cases differ only in how the
    // rows are stored.
    const TImportColumns items = {Column("Name", ioName, 1), phone, ContactClass()};
    // Six rows, three of them empty: the second, the fourth with its lone separator, and the
    // fifth. "Cyril;" has no phone but does have a name, so it is a record. The report still
    // counts all six as rows and gives the skipped ones separately.
    const std::vector<std::string> lines = {"Anna;+420 1", "", "Bert;+420 2", ";", "", "Cyril;"};
    struct Case {
        std::string name;
        std::string scheme;
    };
    const Case cases[] = {{"text", Scheme("gaps", items, lines)}, {"sheet", SheetScheme("sheetgaps", items, lines)}};
    for (const Case& c : cases) {
        for (int run = 1; run <= 2; ++run) {
            test::ProcessResult result = Import(c.scheme);
            ASSERT_EQ(result.exitCode, 0) << c.name << "\n" << result.output << server.ReadLog();
            // Both cases write to one database. The text file's first run adds the three people,
            // so even the first run of the sheet finds them and updates. The order of the cases
            // matters for this.
            const std::string counts = run == 1 && c.name == "text" ? "added: 3, updated: 0" : "added: 0, updated: 3";
            EXPECT_NE(result.output.find("Rows: 6, " + counts + ", errors: 0"), std::string::npos)
                << c.name << " run " << run << "\n" << result.output;
            EXPECT_NE(result.output.find("Empty rows skipped: 3"), std::string::npos)
                << c.name << " run " << run << "\n" << result.output;
            EXPECT_EQ(Value("select count(*) from objects where csol_id=1 and class_id=100"), "3")
                << c.name << " run " << run;
            // An object made from an empty row would have no name, so this looks for one directly
            // besides the count above.
            EXPECT_EQ(Value("select count(*) from objects where class_id=100 and (name is null or name='')"), "0");
        }
    }
}

// The clerk's import: the server writes the objects and values with his
// rights; where his group may not create objects of the class, the run ends
// with the refusal, rolls back and nothing is written.
TEST_F(ImportRunServer, AClerkImportsWithHisRightsAndWithoutThemWritesNothing) {
    // Overwriting matters in the first import: Anna's third row must replace her "+420 0" by "+420
    // 1", the value the end of the test expects to find unchanged.
    TImportColumn phone = Column("Phone", ioPropValue);
    phone.OptKey = {0, -1};
    phone.UpdOpt = iuOverwrite;
    // Anna twice: the second row finds what the first made in this run.
    const std::string scheme = Scheme("clerk", {Column("Name", ioName, 1), phone, ContactClass()},
                                      {"Anna;+420 0", "Bert;+420 2", "Anna;+420 1"});
    test::ProcessResult first = Import(scheme, true, true);
    ASSERT_EQ(first.exitCode, 0) << first.output << server.ReadLog();
    EXPECT_NE(first.output.find("added: 2, updated: 1, errors: 0"), std::string::npos) << first.output;
    EXPECT_EQ(Value("select count(*) from objects where name='Anna'"), "1");
    EXPECT_EQ(Value("select op.data from object_props op join objects o on o.object_id=op.object_id "
                    "where o.name='Bert' and op.property_id=-1 and op.state_flag=0"),
              "+420 2");
    // Anna exists and may still be updated, while Cyril would be a new object. The refusal
    // therefore comes at the second row, after one update has gone through.
    const std::string changed = Scheme("clerk2", {Column("Name", ioName, 1), phone, ContactClass()},
                                       {"Anna;+420 9", "Cyril;+420 3"});
    // The right is taken from the group, not from the clerk himself, and only after the first
    // import, which needed it. The row is for the class 1,100 and is committed while the server is
    // running.
    test::FbTestDb(test::FbTestDb::ExistingFile{}, database)
        .Run("INSERT INTO SECURITY_CLASSES (USER_NAME, SOL_ID, CLASS_ID, R_INSDEL) VALUES ('CLERKS', 1, 100, 0);\n"
             "COMMIT;\n");
    test::ProcessResult refused = Import(changed, true, true);
    EXPECT_EQ(refused.exitCode, 1) << refused.output;
    EXPECT_NE(refused.output.find("added: 0, updated: 1, errors: 1"), std::string::npos) << refused.output;
    EXPECT_NE(refused.output.find("Access denied"), std::string::npos) << refused.output;
    const std::vector<std::string> sent = Sent(refused.output);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), "rollbackTransaction");
    // Just Anna and Bert from the first import; Cyril was not created.
    EXPECT_EQ(Value("select count(*) from objects where class_id=100"), "2");
    // Anna's update to "+420 9" had succeeded within the refused run. Her value is still "+420 1",
    // so the rollback took back the good row as well.
    EXPECT_EQ(Value("select op.data from object_props op join objects o on o.object_id=op.object_id "
                    "where o.name='Anna' and op.property_id=-1 and op.state_flag=0"),
              "+420 1");
}

TEST_F(ImportRunServer, AClassPathThatNamesNoClassEndsTheRunWithRollback) {
    // Here the class comes from a cell of each row, read as a path, and not from a constant. That
    // lets a single row name a class that does not exist.
    TImportColumn type = Column("Class", ioClass);
    type.AddOpt = iaPathBackslash;
    const std::string scheme = Scheme("classes", {Column("Name", ioName), type}, {"Anna;Contact", "Bert;Nope", "Cyril;Contact"});
    test::ProcessResult run = Import(scheme, true);
    EXPECT_EQ(run.exitCode, 1) << run.output;
    // One added and one error: the run stops at Bert, so Cyril's row is not reached, though its
    // class is a valid one.
    EXPECT_NE(run.output.find("added: 1, updated: 0, errors: 1"), std::string::npos) << run.output;
    // Rows as the user counts them: the file's second line.
    EXPECT_NE(run.output.find("Row 2: nothing was found for the value \"Nope\"."), std::string::npos) << run.output;
    const std::vector<std::string> sent = Sent(run.output);
    ASSERT_FALSE(sent.empty());
    EXPECT_EQ(sent.back(), "rollbackTransaction");
    // Anna had been added before the error, so a count of 0 shows that the rollback removed her
    // too.
    EXPECT_EQ(Value("select count(*) from objects where class_id=100"), "0");
}

TEST_F(ImportRunServer, ASourceThatReadsAsNothingEndsWithTheSourceErrorBeforeAnyCommand) {
    enum TSource { kEmptyFile, kFolder, kMissing };
    for (const TSource kind : {kEmptyFile, kFolder, kMissing}) {
        SCOPED_TRACE(kind);
        const std::filesystem::path source = dir.path() / "nothing.csv";
        // The round before may have left a file or a folder under this name. It has to go first,
        // because Scheme writes a file to the same path.
        std::filesystem::remove_all(source);
        const std::string scheme = Scheme("nothing", {Column("Name", ioName), ContactClass()}, {});
        // Scheme has just written this file, and it is removed again so that each kind starts from
        // no source. For kMissing that is already the state to test; the other two put an empty
        // file or a folder in its place.
        std::filesystem::remove(source);
        if (kind == kEmptyFile) test::WriteFile(source, "");
        if (kind == kFolder) std::filesystem::create_directory(source);
        test::ProcessResult run = Import(scheme, true);
        EXPECT_EQ(run.exitCode, 1) << run.output;
        EXPECT_NE(run.output.find("error: The data source cannot be read."), std::string::npos) << run.output;
        // Not even startTransaction was sent: the source is found unreadable before the server is
        // given any work.
        EXPECT_TRUE(Sent(run.output).empty()) << run.output;
    }
    EXPECT_EQ(Value("select count(*) from objects where class_id=100"), "0");
}

TEST_F(ImportRunServer, ClassRowsTakeTheirParentsDefaultsAndAreFoundAgain) {
    TImportColumn parent = Column("Parent", ioParent);
    parent.AddOpt = iaPathBackslash;
    const std::string scheme = Scheme("classes", {Column("Name", ioName, 1), parent}, {"Supplier;Contact", "Customer;Contact"});
    // Scheme in this fixture takes no row kind, so the test writes it into the saved file. This
    // has to be done before Import, which reads the scheme from disk.
    TIniDocument ini = TIniDocument::Load(scheme);
    ini.WriteInteger("Mapping", "RowKind", rkClasses);
    ini.Save(scheme);
    test::ProcessResult first = Import(scheme);
    ASSERT_EQ(first.exitCode, 0) << first.output << server.ReadLog();
    EXPECT_NE(first.output.find("Rows: 2, added: 2, updated: 0, errors: 0"), std::string::npos) << first.output;
    EXPECT_EQ(Value("select count(*) from classes where parent_sol_id=1 and parent_id=100 and name in ('Supplier', 'Customer')"), "2");
    // The file says nothing about properties. Customer has Phone with the default 'none' because
    // its parent Contact has it.
    EXPECT_EQ(Value("select count(*) from class_props cp join classes c on c.sol_id=cp.csol_id and c.class_id=cp.class_id "
                    "where c.name='Customer' and cp.property_id=-1 and cp.data='none'"),
              "1");
    test::ProcessResult second = Import(scheme);
    ASSERT_EQ(second.exitCode, 0) << second.output;
    EXPECT_NE(second.output.find("added: 0, updated: 2, errors: 0"), std::string::npos) << second.output;
    // The second run found both classes by name and did not add them again under Contact.
    EXPECT_EQ(Value("select count(*) from classes where parent_id=100"), "2");
}

TEST_F(ImportRunServer, RelationRowsJoinObjectsGivenByTheirIds) {
    ASSERT_EQ(Import(Scheme("people", {Column("Name", ioName, 1), ContactClass()}, {"Anna", "Bert"})).exitCode, 0);
    // The ids are given when the objects are created, so they are read back from the database to
    // build the rows.
    const std::string anna = Value("select object_id from objects where name='Anna'");
    const std::string bert = Value("select object_id from objects where name='Bert'");
    // The cell holds an object's id, so this end is not searched by a name or a value.
    TImportColumn from = Column("From", ioSysAttr);
    from.AddOpt = iaId;
    from.RelOpt = irFrom;
    // A copy of the from column, so the id option carries over; only the name and the side change.
    TImportColumn to = from;
    to.Name = "To";
    to.RelOpt = irTo;
    const std::string scheme =
        Scheme("colleagues", {Column("Relation", ioRelation), from, to}, {"Colleague;" + anna + ";" + bert, "Nobody;" + anna + ";" + bert});
    TIniDocument ini = TIniDocument::Load(scheme);
    ini.WriteInteger("Mapping", "RowKind", rkRelations);
    ini.Save(scheme);
    test::ProcessResult run = Import(scheme);
    // The second row names no relation: its error ends the run, nothing stays.
    EXPECT_EQ(run.exitCode, 1) << run.output << server.ReadLog();
    EXPECT_NE(run.output.find("Row 2: nothing was found for the value \"Nobody\"."), std::string::npos) << run.output;
    // The same query is used twice: it must give 0 after the failed run, whose first row was a
    // good one, and 1 after the corrected run.
    const std::string linked = "select count(*) from object_rels where relation_id=-1 and object_id_from=" + anna +
                               " and object_id_to=" + bert;
    EXPECT_EQ(Value(linked), "0");

    // A new scheme file with the good row alone. It needs its row kind set again, as that is kept
    // in each scheme file.
    const std::string good = Scheme("colleague", {Column("Relation", ioRelation), from, to}, {"Colleague;" + anna + ";" + bert});
    ini = TIniDocument::Load(good);
    ini.WriteInteger("Mapping", "RowKind", rkRelations);
    ini.Save(good);
    test::ProcessResult ok = Import(good);
    ASSERT_EQ(ok.exitCode, 0) << ok.output << server.ReadLog();
    EXPECT_NE(ok.output.find("added: 1, updated: 0, errors: 0"), std::string::npos) << ok.output;
    EXPECT_EQ(Value(linked), "1");
}

TEST_F(ImportRunServer, RelationEndsAreSearchedByTheItemsOfTheirSide) {
    TImportColumn phone = Column("Phone", ioPropValue);
    phone.OptKey = {0, -1};
    phone.UpdOpt = iuOverwrite;
    // The phones tell the people apart: 111 is Anna and 222 is Bert. The to end is searched by
    // these values further down.
    ASSERT_EQ(Import(Scheme("people", {Column("Name", ioName, 1), phone, ContactClass()}, {"Anna;111", "Bert;222"})).exitCode, 0);
    const std::string anna = Value("select object_id from objects where name='Anna'");
    const std::string bert = Value("select object_id from objects where name='Bert'");
    TImportColumn relation = Column("Relation", ioRelation);
    // The relation is a constant here and so is the from end's class. Of the four items just two
    // read a cell, which is why the rows below have two parts.
    relation.Kind = ikConstant;
    relation.ConstVal = "Colleague";
    relation.ConstKey = {0, -1};
    TImportColumn from = Column("From", ioName);
    from.RelOpt = irFrom;
    TImportColumn fromClass = ContactClass();
    // The side is set on the class as well, so it belongs to the search for the from end and puts
    // no condition on the to end.
    fromClass.RelOpt = irFrom;
    TImportColumn to = Column("To", ioPropValue);
    to.OptKey = {0, -1};
    to.RelOpt = irTo;
    // Saves a scheme with these four items, marks it as relation rows and runs it with the trace.
    // The from and to columns come first among the items, matching the order of the cells.
    const auto relations = [&](const std::string& name, const std::vector<std::string>& lines) {
        const std::string scheme = Scheme(name, {from, to, relation, fromClass}, lines);
        TIniDocument ini = TIniDocument::Load(scheme);
        ini.WriteInteger("Mapping", "RowKind", rkRelations);
        ini.Save(scheme);
        return Import(scheme, true);
    };
    // The from end by its name and class, the to end by its phone.
    test::ProcessResult ok = relations("found", {"Anna;222"});
    ASSERT_EQ(ok.exitCode, 0) << ok.output << server.ReadLog();
    EXPECT_NE(ok.output.find("added: 1, updated: 0, errors: 0"), std::string::npos) << ok.output;
    EXPECT_EQ(Value("select count(*) from object_rels where relation_id=-1 and object_id_from=" + anna +
                    " and object_id_to=" + bert),
              "1");
    // An end that is not found is the row's error: nothing stays.
    test::ProcessResult missing = relations("missing", {"Bert;111", "Cyril;111"});
    EXPECT_EQ(missing.exitCode, 1) << missing.output;
    EXPECT_NE(missing.output.find("Row 2: nothing was found for the value \"Cyril\"."), std::string::npos)
        << missing.output;
    // The ends are not named here, so a link from Bert to Anna would be counted too. The 1 is the
    // link of the run before, which the rollback left alone.
    EXPECT_EQ(Value("select count(*) from object_rels where relation_id=-1 and object_id_to is not null"), "1");
}

TEST_F(ImportRunServer, AScriptGetsEachCellExactlyThroughItsDataElements) {
    // Twelve columns: $C12 is column 12, not column 1 followed by "2".
    const std::string script =
        "<?xml version=\"1.0\" encoding=\"UTF-8\"?><DBSETUP>"
        "<INSERT><![CDATA[insert into IMPLOG values ($C2, :A, :B, :C)]]>"
        "<DATA name=\"A\">$C1</DATA><DATA name=\"B\"><![CDATA[$C1]]></DATA><DATA name=\"C\">$C12</DATA></INSERT>"
        "<EXPRESSION name=\"RESULT\">1</EXPRESSION></DBSETUP>";
    // Adds columns 3 to 12 to the two cells in front, so "twelve" is the twelfth. If $C12 were
    // read as $C1 followed by "2", C would hold the first cell with a 2 after it.
    const std::string tail = ";3;4;5;6;7;8;9;10;11;twelve";
    // There are no items: the script alone decides what is written. The first cells carry the
    // characters that matter to XML, and the second row's "]]>" would end a CDATA section early if
    // it were put in as it stands.
    const std::string scheme = Scheme("script", {}, {"a<b & 'c';1" + tail, "x]]>y&z;2" + tail}, script);
    test::ProcessResult run = Import(scheme);
    ASSERT_EQ(run.exitCode, 0) << run.output << server.ReadLog();
    EXPECT_NE(run.output.find("Rows: 2, added: 2, updated: 0, errors: 0"), std::string::npos) << run.output;
    // N comes from $C2, so 1 and 2 pick out the two rows of the file.
    EXPECT_EQ(Value("select A from IMPLOG where N=1"), "a<b & 'c'");
    EXPECT_EQ(Value("select B from IMPLOG where N=1"), "a<b & 'c'");
    EXPECT_EQ(Value("select C from IMPLOG where N=1"), "twelve");
    EXPECT_EQ(Value("select A from IMPLOG where N=2"), "x]]>y&z");
    EXPECT_EQ(Value("select B from IMPLOG where N=2"), "x]]>y&z");

    // The bound scripts are well-formed XML.
    TImportRow row = {"x]]>y\"z<&'", "2"};
    // Fills the row up to twelve cells, so that $C12 in the script has a value here too.
    row.resize(12, "v");
    const std::filesystem::path bound = dir.path() / "bound.xml";
    // Binds the row directly, without the server, to get the text of the script after its cells
    // are put in.
    test::WriteFile(bound, BindImportScriptRow(script, row, {}));
    // With --noout xmllint prints no document, and an exit code of 0 means that the file parsed as
    // well-formed XML. The tool has to be installed where the tests run.
    test::ProcessResult lint = test::RunProcess({"xmllint", "--noout", bound.string()});
    EXPECT_EQ(lint.exitCode, 0) << lint.output;
}

}  // namespace
}  // namespace kx
