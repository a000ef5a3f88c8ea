// The catalogue reads and writes of the data platform on installer-made
// databases of both generations: icons with their batch rule and the cache
// stamp, themes (3.x only).
#include <gtest/gtest.h>

#include <chrono>
#include <sstream>
#include <string>
#include <thread>
#include <vector>

#include "common/xml/xml_document.h"
#include "server/platform/sql/object_sql.h"
#include "server/platform/platform.h"
#include "support/dataset_doc.h"
#include "support/schema_db.h"
#include "support/temp_dir.h"

namespace kx::test {
namespace {

using Gen = SchemaGeneration;

// The rows of a DATASET document.
std::vector<XmlNode> Rows(const XmlDocument& doc) { return doc.root().children("R"); }

// Builds one R element of an insert document. The name goes into the markup unescaped, so pass
// text without <, > or &. The row has a small picture and, unless extra adds one, no large
// picture.
std::string IconRow(const std::string& name, const std::string& extra = {}) {
    // "aWNv" is Base64 of "ico".
    return "<R><NAME type=\"string\">" + name + "</NAME><ICON_SMALL type=\"binary\"><![CDATA[aWNv]]></ICON_SMALL>" +
           extra + "</R>";
}

// Each TEST_P of this fixture runs once per generation, on a database made anew in SetUp. The
// tests share the member error, which the platform calls overwrite, so check it right after the
// call it belongs to.
class CatalogsDb : public ::testing::TestWithParam<Gen> {
protected:
    // A failed ASSERT here is a fatal failure in SetUp, and GoogleTest then skips the test body.
    // v4 is taken from the connected platform after the login, not from the parameter, so the
    // branches in the tests follow what the platform itself detected.
    void SetUp() override {
        SchemaDbOptions options;
        options.generation = GetParam();
        db = CreateSchemaDatabase(dir.path(), options);
        std::string version, type;
        ASSERT_TRUE(p.Login("a", db, "SYSDBA", "masterkey", "", "WIN1250", error, version, type)) << error;
        v4 = p.Is4x();
    }
    // Runs one statement in its own transaction and finishes it at once, so that the platform
    // calls that follow find the data. The ASSERT leaves only this helper: the calling test goes
    // on after a failure, though it is marked as failed.
    void Sql(const std::string& sql) {
        std::string e;
        TOwnTransaction tr(p);
        ExecCount(p, sql);
        ASSERT_TRUE(tr.Finish(true, e)) << e;
    }
    // The key element(s) of a row as an update or delete document has them.
    std::string KeyElements(const TRPL_KEY& key) const {
        // The newer generation names an icon by ICON_ID alone, the older one by the pair of
        // database number and id. A key {1, 5} becomes two elements on 3.x, while {0, 5} on 4.x
        // becomes the single ICON_ID 5.
        if (v4) return "<ICON_ID type=\"integer\">" + std::to_string(key.ID) + "</ICON_ID>";
        return "<RPL_GUID_DB type=\"integer\">" + std::to_string(key.DbID) +
               "</RPL_GUID_DB><RPL_GUID_ID type=\"integer\">" + std::to_string(key.ID) + "</RPL_GUID_ID>";
    }
    // Reads the icons as XML and parses the reply. Null keys ask for the whole list. EXPECT is
    // used because the ASSERT macros need a function that returns void, so after a failed read the
    // parser still gets whatever was written.
    XmlDocument Icons(const TRPL_KEYS* keys, int mode, const std::string* stamp = nullptr) {
        std::ostringstream out;
        EXPECT_TRUE(p.GetIcons(out, keys, false, error, stamp, mode)) << error;
        return XmlDocument::LoadMemory(out.str());
    }
    // Inserts one icon per name in a single batch and returns the keys in the order of the names,
    // which the tests rely on when they take keys[0] as the first name. A true result alone is not
    // enough: a batch that stored just some of its rows also returns true and tells the rest in
    // error, hence the check for an empty text.
    TRPL_KEYS Insert(const std::vector<std::string>& names) {
        std::string rows;
        for (const auto& n : names) rows += IconRow(n);
        TRPL_KEYS keys;
        EXPECT_TRUE(p.InsertIcons(DataSetDoc(rows), &keys, error)) << error;
        EXPECT_EQ(error, "");
        return keys;
    }
    // Returns a selected value as text, read in a transaction of its own. Callers compare it with
    // strings or paste it into further SQL.
    std::string Value(const std::string& sql) {
        std::string e;
        TOwnTransaction tr(p);
        std::string v = SelectText(p, sql);
        tr.Finish(true, e);
        return v;
    }
    // The count comes back as text, so compare it with "1" and not with 1. The table name is
    // pasted into the statement, so pass literals.
    std::string Count(const std::string& table) {
        std::string e;
        TOwnTransaction tr(p);
        std::string v = SelectText(p, "select count(*) from " + table);
        tr.Finish(true, e);
        return v;
    }

    // Members are destroyed in reverse order of declaration, so the platform p goes before the
    // directory that holds its database file. Keep dir above p.
    TempDir dir;
    std::string db, error;
    TPlatform p;
    bool v4 = false;
};

TEST_P(CatalogsDb, InsertedIconsReadBackByModeAndKey) {
    const TRPL_KEYS keys = Insert({"Zebra", "Apple"});
    ASSERT_EQ(keys.size(), 2u);
    // Keys of the newer generation carry 0 as database number, those of the older one a real
    // number. The comparison with v4 checks both directions in one line.
    for (const TRPL_KEY& k : keys) EXPECT_EQ(k.DbID == 0, v4) << k.DbID;
    const XmlDocument all = Icons(nullptr, 0);
    // The order of the rows is checked on 4.x alone, where Apple comes before Zebra although it
    // was inserted second. On 3.x the test relies on the number of rows only.
    ASSERT_EQ(Rows(all).size(), 2u);
    if (v4) {
        EXPECT_EQ(Rows(all)[0].child("NAME").text(), "Apple");  // ordered by name
    }
    // Mode 1 lists small pictures only; mode 2 the large ones.
    const XmlDocument list = Icons(nullptr, 1);
    const XmlNode small = Rows(list)[0];
    EXPECT_TRUE(small.child("ICON_SMALL"));
    EXPECT_FALSE(small.child("ICON_LARGE"));
    // keys[0] belongs to Zebra, the first name inserted. IconRow sent no large picture for it, yet
    // mode 2 must still answer with an ICON_LARGE element, so a client can tell an icon without a
    // large picture from a reply that left the column out.
    const TRPL_KEYS one{keys[0]};
    const XmlDocument large = Icons(&one, 2);
    ASSERT_EQ(Rows(large).size(), 1u);
    EXPECT_TRUE(Rows(large)[0].child("ICON_LARGE"));
    if (v4) {
        EXPECT_EQ(Rows(large)[0].child("NAME").text(), "Zebra");
    }
    // A plain client gets a text table.
    std::ostringstream text;
    // The third argument switches from XML to plain text. The two searches below check that the
    // data is there and that no DATASET markup is.
    ASSERT_TRUE(p.GetIcons(text, nullptr, true, error, nullptr, 1)) << error;
    EXPECT_NE(text.str().find("Zebra"), std::string::npos) << text.str();
    EXPECT_EQ(text.str().find("<DATASET"), std::string::npos);
}

TEST_P(CatalogsDb, UpdateAndDeleteFollowTheBatchRule) {
    const TRPL_KEYS keys = Insert({"One", "Two"});
    ASSERT_EQ(keys.size(), 2u);
    TRPL_KEYS updated;
    // Takes the database number of a real icon, so on 3.x the id alone makes the key miss.
    const TRPL_KEY missing{keys[0].DbID, 999999};
    // One row matches and one does not. The batch still returns true because a row was applied,
    // and error carries the tally 1/2 with the reason for the other row. The list of updated keys
    // holds just the row that was changed.
    ASSERT_TRUE(p.UpdateIcons(DataSetDoc("<R>" + KeyElements(keys[0]) + "<NAME type=\"string\">Uno</NAME></R><R>" +
                                         KeyElements(missing) + "<NAME type=\"string\">X</NAME></R>"),
                              &updated, error));
    EXPECT_EQ(error, "rowsAffected 1/2, No matching record found.");
    ASSERT_EQ(updated.size(), 1u);
    EXPECT_EQ(updated[0], keys[0]);
    const XmlDocument read = Icons(&updated, 0);
    ASSERT_EQ(Rows(read).size(), 1u);
    EXPECT_EQ(Rows(read)[0].child("NAME").text(), "Uno");

    std::ostringstream deleted;
    int count = 0;
    // The delete document may carry more than the key: the NAME in the first row has no effect.
    // The second key misses, so count is 1 and the text again says 1/2.
    ASSERT_TRUE(p.DeleteIcons(DataSetDoc("<R>" + KeyElements(keys[1]) + "<NAME type=\"string\">ignored</NAME></R><R>" +
                                         KeyElements(missing) + "</R>"),
                              &deleted, count, error));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(error, "rowsAffected 1/2, No matching record found.");
    const XmlDocument doc = XmlDocument::LoadMemory(deleted.str());
    ASSERT_EQ(Rows(doc).size(), 1u) << deleted.str();
    const XmlNode row = Rows(doc)[0];
    // The reply names the deleted icon in the key columns of its generation: SOL_ID 0 with ICON_ID
    // on 4.x, the RPL_GUID pair on 3.x.
    EXPECT_EQ(row.child(v4 ? "SOL_ID" : "RPL_GUID_DB").text(), v4 ? "0" : std::to_string(keys[1].DbID));
    EXPECT_EQ(row.child(v4 ? "ICON_ID" : "RPL_GUID_ID").text(), std::to_string(keys[1].ID));
    // Two icons were inserted and keys[1] was deleted, so the renamed keys[0] is the one left. The
    // single delete below removes it.
    EXPECT_EQ(Count("icons"), "1");

    // The single delete: a key without an icon succeeds with the note.
    ASSERT_TRUE(p.DeleteIcon(missing, error));
    EXPECT_EQ(error, "No matching record found.");
    ASSERT_TRUE(p.DeleteIcon(keys[0], error));
    EXPECT_EQ(error, "");
    EXPECT_EQ(Count("icons"), "0");
}

TEST_P(CatalogsDb, FailingBatchesStoreNothing) {
    TRPL_KEYS keys;
    // A document without rows and one that is not well-formed get the same answer, so a caller
    // cannot tell them apart by the text.
    EXPECT_FALSE(p.InsertIcons(DataSetDoc(""), &keys, error));
    EXPECT_EQ(error, "Invalid or empty record list");
    EXPECT_FALSE(p.InsertIcons("<DATASET><R>", &keys, error));
    EXPECT_EQ(error, "Invalid or empty record list");
    // The first row is fine, the second fails: in its own transaction the
    // batch succeeds for one row; a batch of failing rows only keeps nothing.
    const std::string bad = "<R><NO_SUCH_COLUMN type=\"string\">x</NO_SUCH_COLUMN><NAME type=\"string\">y</NAME></R>";
    // The row that must fail differs by generation: a name of 200 characters on 4.x, an unknown
    // column on 3.x. It is sent twice, so no row succeeds and the batch as a whole returns false.
    const std::string badInsert = v4 ? "<R><NAME type=\"string\">" + std::string(200, 'n') + "</NAME></R>" : bad;
    EXPECT_FALSE(p.InsertIcons(DataSetDoc(badInsert + badInsert), &keys, error));
    // rfind with position 0 tests for a prefix. The text after the tally describes the failure of
    // the row and differs between the generations, so it is left open.
    EXPECT_EQ(error.rfind("rowsAffected 0/2, ", 0), 0u) << error;
    EXPECT_TRUE(keys.empty());
    EXPECT_EQ(Count("icons"), "0");
    // Names that are no identifiers never reach the SQL text.
    EXPECT_FALSE(p.InsertIcons(DataSetDoc("<R><NAME type=\"string\">a</NAME><X-- type=\"string\">b</X-->"
                                          "</R>"),
                               &keys, error));
}

TEST_P(CatalogsDb, ThemesExistOnTheOlderGenerationOnly) {
    std::ostringstream out;
    if (v4) {
        EXPECT_FALSE(p.GetThemes(nullptr, out, false, error));
        EXPECT_EQ(error, "NOT_SUPPORTED");
        return;
    }
    // The names are inserted in alphabetical order, so row 1 is People whether the reply is sorted
    // by name or by insertion.
    for (const char* name : {"Finance", "People", "Stock"})
        Sql(std::string("insert into themes(name) values('") + name + "')");
    ASSERT_TRUE(p.GetThemes(nullptr, out, false, error)) << error;
    const XmlDocument all = XmlDocument::LoadMemory(out.str());
    ASSERT_EQ(Rows(all).size(), 3u);
    const std::string db0 = Rows(all)[0].child("RPL_GUID_DB").text();
    const std::string id1 = Rows(all)[1].child("RPL_GUID_ID").text();
    // The database number is read from row 0 and the id from row 1. This works because the rows
    // were made in the same database and share its number.
    const TRPL_KEYS one{{std::stoll(db0), std::stoll(id1)}};
    std::ostringstream single;
    ASSERT_TRUE(p.GetThemes(&one, single, false, error)) << error;
    const XmlDocument oneDoc = XmlDocument::LoadMemory(single.str());
    ASSERT_EQ(Rows(oneDoc).size(), 1u);
    EXPECT_EQ(Rows(oneDoc)[0].child("NAME").text(), "People");
    // Several keys: at most the first 256, and the reply says so.
    TRPL_KEYS many(300, TRPL_KEY{0, 0});
    // With a limit of 256 the last key used is many[255]. People at index 0 is inside, Stock at
    // index 299 is outside, and the {0, 0} keys between them match nothing. One row therefore
    // proves the cut: without it there would be two.
    many[0] = one[0];
    many[299] = {std::stoll(db0), std::stoll(Rows(all)[2].child("RPL_GUID_ID").text())};
    std::ostringstream several;
    ASSERT_TRUE(p.GetThemes(&many, several, false, error)) << error;
    EXPECT_EQ(error, "Returning set supports only first 256 records");
    EXPECT_EQ(Rows(XmlDocument::LoadMemory(several.str())).size(), 1u);
}

TEST_P(CatalogsDb, ManyIconKeys) {
    const TRPL_KEYS keys = Insert({"A", "B"});
    TRPL_KEYS many;
    // Ids 100000 to 101599 name no icon, and the one real key comes last, as number 1601. On 4.x
    // it must still be found. On 3.x the first 256 keys are all misses, so the reply is empty and
    // error tells of the limit.
    for (int i = 0; i < 1600; ++i) many.push_back({keys[0].DbID, 100000 + i});
    many.push_back(keys[1]);
    const XmlDocument doc = Icons(&many, 0);
    if (v4) {
        // Every key is read, beyond what one IN list holds.
        EXPECT_EQ(error, "");
        EXPECT_EQ(Rows(doc).size(), 1u);
    } else {
        EXPECT_EQ(error, "Returning set supports only first 256 records");
        EXPECT_EQ(Rows(doc).size(), 0u);
    }
}

TEST_P(CatalogsDb, VersionRowAsPairs) {
    std::string reply;
    // The 3.x reply is compared whole. On 4.x the last part of the version and the platform value
    // are left open, so just the prefix and the presence of the pairs are checked.
    ASSERT_TRUE(p.GetDBInfo("", reply, error)) << error;
    if (v4)
        EXPECT_EQ(reply.rfind("DBVERSION=4.0.0.", 0), 0u) << reply;
    else
        EXPECT_EQ(reply, "DBVERSION=3.0.1.9,DBTYPE=DATA");
    EXPECT_NE(reply.find(",DBTYPE=DATA"), std::string::npos) << reply;
    if (v4) {
        EXPECT_NE(reply.find(",DBPLATFORM="), std::string::npos) << reply;
    }
}

TEST_P(CatalogsDb, SolutionListOffersInstalledSolutionsTheUserMayOpen) {
    std::ostringstream out;
    std::string text;
    if (!v4) {
        EXPECT_FALSE(p.GetSolutionList("", out, text));
        EXPECT_EQ(text, "NOT_SUPPORTED");
        return;
    }
    // Each row covers one case. Solution 7 has no rights row and is offered, 8 is allowed by
    // R_ACCESS 1, 9 has no INSTALL_HASH and so counts as not installed, and 10 is denied by
    // R_ACCESS 0. That leaves 8 (Adresy) and 7 (Sklad), in this order by name.
    for (const char* sql :
         {"INSERT INTO SOLUTIONS (SOL_ID, NAME, SHORTNAME, TXT_DB, SOL_VERSION, MIN_RTM_VERSION, ICON, NOTE, "
          "INSTALL_HASH, LAST_UPDATE) VALUES (7, 'Sklad', 'SKL', 'sklad', '1.2', '4.0', 'ico', 'Poznámka', 'h', "
          "'2026-01-02 03:04:05')",
          "INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH, LAST_UPDATE) VALUES (8, 'Adresy', 'h', "
          "'2026-02-03 04:05:06')",
          "INSERT INTO SOLUTIONS (SOL_ID, NAME) VALUES (9, 'Known, not installed')",
          "INSERT INTO SOLUTIONS (SOL_ID, NAME, INSTALL_HASH) VALUES (10, 'Denied', 'h')",
          "INSERT INTO SECURITY_SOLUTIONS (USER_NAME, SOL_ID, R_ACCESS) VALUES ('SYSDBA', 10, 0)",
          "INSERT INTO SECURITY_SOLUTIONS (USER_NAME, SOL_ID, R_ACCESS) VALUES ('SYSDBA', 8, 1)"})
        Sql(sql);
    ASSERT_TRUE(p.GetSolutionList("", out, text)) << text;
    XmlDocument doc = XmlDocument::LoadMemory(out.str());
    EXPECT_EQ(doc.root().name(), "SOLUTIONS");
    EXPECT_EQ(doc.root().attr("db_type"), "DATA");
    std::vector<XmlNode> solutions = doc.root().children("SOLUTION");
    ASSERT_EQ(solutions.size(), 2u) << out.str();
    EXPECT_EQ(solutions[0].attr("sol"), "8");  // by name
    const XmlNode sklad = solutions[1];
    EXPECT_EQ(sklad.attr("sol"), "7");
    EXPECT_EQ(sklad.attr("last_update"), "2026-01-02 03:04:05");
    std::vector<std::string> names;
    for (const XmlNode& c : sklad.children()) names.push_back(c.name());
    // Compares names and order of the child elements together. They differ from the columns in
    // places: SOL_VERSION is sent as VERSION and MIN_RTM_VERSION as RTM_VER.
    EXPECT_EQ(names, (std::vector<std::string>{"VERSION", "RTM_VER", "NAME", "SHORTNAME", "TXT_DB", "ICON", "NOTE"}));
    EXPECT_EQ(sklad.child("VERSION").text(), "1.2");
    EXPECT_EQ(sklad.child("ICON").text(), "aWNv");
    // The accented letter of Poznámka is the single byte E1 in windows-1250. In UTF-8 it would be
    // two bytes, and the Base64 text would differ.
    EXPECT_EQ(sklad.child("NOTE").text(), "UG96buFta2E=") << "Base64 of the windows-1250 bytes";

    // The client holds solution 7 with its stamp and 8 with an older one.
    std::ostringstream cached;
    // For solution 7 the stamp equals the stored LAST_UPDATE, so its element comes back with
    // attributes and no children. For 8 the client's 2025 stamp differs from the stored 2026 one,
    // so the full content is sent again.
    ASSERT_TRUE(p.GetSolutionList("type=cache,7=2026-01-02 03:04:05,8=2025-01-01 00:00:00", cached, text)) << text;
    doc = XmlDocument::LoadMemory(cached.str());
    solutions = doc.root().children("SOLUTION");
    ASSERT_EQ(solutions.size(), 2u);
    EXPECT_TRUE(solutions[1].children().empty()) << cached.str();
    EXPECT_EQ(solutions[1].attr("last_update"), "2026-01-02 03:04:05");
    EXPECT_EQ(solutions[0].child("NAME").text(), "Adresy");
    // Without the cache marker the pairs mean nothing.
    std::ostringstream unmarked;
    ASSERT_TRUE(p.GetSolutionList("7=2026-01-02 03:04:05", unmarked, text)) << text;
    EXPECT_FALSE(XmlDocument::LoadMemory(unmarked.str()).root().children("SOLUTION")[1].children().empty());
}

TEST_P(CatalogsDb, RemindersDueToTheUser) {
    std::ostringstream none;
    ASSERT_TRUE(p.GetReminders(none, false, false, false, error)) << error;
    EXPECT_EQ(none.str(), "") << "nothing at all without reminders";
    // Collects the subjects of the rows directly under a node, in the order of the reply. It
    // serves both the CURRENT and NEXT groups and the flat list.
    auto subjects = [](const XmlNode& group) {
        std::vector<std::string> list;
        for (const XmlNode& r : group.children("R")) list.push_back(r.child("SUBJECT").text());
        return list;
    };
    using L = std::vector<std::string>;
    if (v4) {
        // Due has no delivery time, Later is delivered tomorrow, Read already has a received time,
        // and Foreign is addressed to EVA. Only Due is current. On 4.x NEXT repeats the current
        // message next to the coming one, so it holds Due and Later.
        for (const char* values :
             {"('Due', 'SYSDBA', 'BOSS', null, null, '2020-01-01 00:00:00', 'Tělo')",
              "('Later', 'SYSDBA', 'BOSS', dateadd(1 day to current_timestamp), null, '2020-01-02 00:00:00', null)",
              "('Read', 'SYSDBA', 'BOSS', null, '2021-01-01 00:00:00', '2020-01-03 00:00:00', null)",
              "('Foreign', 'EVA', 'SYSDBA', null, null, '2020-01-04 00:00:00', null)"})
            Sql(std::string("insert into messages(subject, user_name_to, user_name_from, deliver_at, received, sent, "
                            "body) values") +
                values);
        std::ostringstream out;
        ASSERT_TRUE(p.GetReminders(out, false, false, false, error)) << error;
        XmlDocument doc = XmlDocument::LoadMemory(out.str());
        EXPECT_EQ(subjects(doc.root().child("CURRENT")), L{"Due"});
        EXPECT_EQ(subjects(doc.root().child("NEXT")), (L{"Due", "Later"}));
        EXPECT_EQ(doc.root().child("CURRENT").child("R").child("BODY").text(), "VOxsbw==") << "Base64 of windows-1250";
        std::ostringstream all;
        // With the first flag set, NEXT grows from two rows to three.
        ASSERT_TRUE(p.GetReminders(all, true, false, false, error)) << error;
        doc = XmlDocument::LoadMemory(all.str());
        EXPECT_EQ(subjects(doc.root().child("NEXT")).size(), 3u);
        std::ostringstream list;
        // With the second flag set, the rows stand directly under the root without groups, and the
        // message that SYSDBA sent to EVA is listed too.
        ASSERT_TRUE(p.GetReminders(list, false, true, false, error)) << error;
        doc = XmlDocument::LoadMemory(list.str());
        EXPECT_EQ(subjects(doc.root()), (L{"Due", "Later", "Read", "Foreign"}));
        return;
    }
    Sql("insert into classes(name, fixed_name) values('Person', 2)");
    Sql("insert into icons(name) values('face')");
    // The cross join gives the object its class and icon keys without reading them into the test
    // first.
    Sql("insert into objects(classes_db, classes_id, icons_db, icons_id, name) select c.rpl_guid_db, c.rpl_guid_id, "
        "i.rpl_guid_db, i.rpl_guid_id, 'Jan' from classes c, icons i");
    // On 3.x user_name_from holds an object key as the text "database,id", so the key is built in
    // this form for the messages below.
    const std::string object = Value("select rpl_guid_db || ',' || rpl_guid_id from objects");
    // Gone points to an object that does not exist, Done has read_over 1, and Soon is due tomorrow
    // by its received time. Only Due is current, and unlike on 4.x NEXT does not repeat it. The
    // one plain literal is wrapped in std::string because a braced list in a range-for needs
    // elements of one type.
    for (const std::string& values :
         {"('Due', 'SYSDBA', '" + object + "', 2, '2020-01-01 00:00:00', '2020-01-01 00:00:00')",
          std::string("('Gone', 'SYSDBA', '1,999999', 2, '2020-01-01 00:00:00', '2020-01-01 00:00:00')"),
          "('Done', 'SYSDBA', '" + object + "', 1, '2020-01-01 00:00:00', '2020-01-01 00:00:00')",
          "('Soon', 'SYSDBA', '" + object + "', 2, dateadd(1 day to current_timestamp), '2020-01-02 00:00:00')"})
        Sql("insert into messages(subject, user_name_to, user_name_from, read_over, received, sent) values" + values);
    std::ostringstream out;
    ASSERT_TRUE(p.GetReminders(out, false, false, false, error)) << error;
    const XmlDocument doc = XmlDocument::LoadMemory(out.str());
    EXPECT_EQ(subjects(doc.root().child("CURRENT")), L{"Due"});
    EXPECT_EQ(subjects(doc.root().child("NEXT")), L{"Soon"});
    const XmlNode due = doc.root().child("CURRENT").child("R");
    EXPECT_EQ(due.child("CLASSES_DB").text() + "," + due.child("CLASSES_ID").text(),
              Value("select rpl_guid_db || ',' || rpl_guid_id from classes"));
    EXPECT_FALSE(due.child("ICONS_ID").text().empty());
    std::ostringstream all;
    ASSERT_TRUE(p.GetReminders(all, true, false, false, error)) << error;
    // The first flag moves Soon into CURRENT beside Due, while Gone and Done stay out.
    EXPECT_EQ(subjects(XmlDocument::LoadMemory(all.str()).root().child("CURRENT")), (L{"Due", "Soon"}));
}

INSTANTIATE_TEST_SUITE_P(Generations, CatalogsDb, ::testing::Values(Gen::V4, Gen::V3),
                         [](const auto& info) { return info.param == Gen::V4 ? "V4" : "V3"; });

// The icon cache stamp of the newer generation.
class IconStampDb : public CatalogsDb {};

TEST_P(IconStampDb, UnchangedStampGetsTheShortAnswer) {
    Insert({"First"});
    const std::string none;
    // The stamp passed here matches nothing, so the reply has the rows together with the LUMP
    // attribute that the client keeps for its next request.
    const XmlDocument first = Icons(nullptr, 1, &none);
    const std::string stamp = first.root().attr("LUMP");
    ASSERT_FALSE(stamp.empty());
    EXPECT_EQ(stamp.find_first_of(" ,.:"), std::string::npos) << stamp;
    EXPECT_EQ(stamp.substr(stamp.size() - 2), "_1");
    EXPECT_EQ(Rows(first).size(), 1u);

    std::ostringstream out;
    // Calls GetIcons directly instead of Icons because the raw text is needed as well, to check
    // that the short answer has no line break.
    ASSERT_TRUE(p.GetIcons(out, nullptr, false, error, &stamp, 1)) << error;
    const XmlDocument same = XmlDocument::LoadMemory(out.str());
    EXPECT_EQ(same.root().name(), "DATASET");
    EXPECT_EQ(same.root().attr("LUMP"), stamp);
    EXPECT_TRUE(same.root().children().empty()) << out.str();
    EXPECT_EQ(out.str().find('\n'), std::string::npos) << "one line: " << out.str();

    // A change of any icon, even within the same second, gives a new stamp.
    TRPL_KEYS keys = Insert({"Second"});
    const XmlDocument after = Icons(nullptr, 1, &stamp);
    EXPECT_NE(after.root().attr("LUMP"), stamp);
    EXPECT_EQ(Rows(after).size(), 2u);
    const std::string stamp2 = after.root().attr("LUMP");
    // The engine's change times count milliseconds: the rename must come in a
    // later one than the insert to move the newest time.
    std::this_thread::sleep_for(std::chrono::milliseconds(3));
    ASSERT_TRUE(p.UpdateIcons(DataSetDoc("<R>" + KeyElements(keys[0]) + "<NAME type=\"string\">Renamed</NAME></R>"),
                              nullptr, error))
        << error;
    // The rename leaves the number of icons at two, so a stamp that followed the count alone would
    // stay the same and this check would fail.
    EXPECT_NE(Icons(nullptr, 1, &stamp2).root().attr("LUMP"), stamp2);
    // Other modes carry no stamp.
    EXPECT_FALSE(Icons(nullptr, 0, &stamp2).root().hasAttr("LUMP"));
}

// Runs just the tests declared with IconStampDb. Those of the base fixture are not repeated, since
// GoogleTest ties a TEST_P to the fixture named in it.
INSTANTIATE_TEST_SUITE_P(Newer, IconStampDb, ::testing::Values(Gen::V4));

}  // namespace
}  // namespace kx::test
