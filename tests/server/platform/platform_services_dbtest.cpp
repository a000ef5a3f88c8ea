// Platform services on installer-made databases of both generations: the
// class search, the groups of users and the undo of logged changes.
#include <gtest/gtest.h>

#include <algorithm>
#include <sstream>
#include <string>
#include <vector>

#include "common/xml/xml_document.h"
#include "server/platform/objects/linked_objects_fixture.h"
#include "server/platform/platform.h"

namespace kx::test {
namespace {

using Gen = SchemaGeneration;

// Runs the class search, the user group lookups and the undo of logged changes against databases
// of both schema generations. Tests prepare rows with direct SQL, call the platform, then read the
// returned XML through small helpers or query the tables again. The v4 flag picks the table layout
// and the expected result where the generations differ. Rows are compared in the order they are
// returned, so the sorting is checked as well.
class PlatformServicesDb : public LinkedObjectsDb {
protected:
    // The column of each row of a DATASET, joined by "|".
    static std::string Column(const std::string& dataset, const char* name) {
        const XmlDocument doc = XmlDocument::LoadMemory(dataset, "rows");
        std::string values;
        for (const XmlNode& row : doc.root().children("R")) {
            const XmlNode n = row.child(name);
            values += (values.empty() ? "" : "|") + (n ? n.text() : std::string("<none>"));
        }
        return values;
    }
    struct TStep {
        std::string Part, DHID, Op;
    };
    // Keeps the order of the dataset, which the undo test relies on to see the newest change
    // first.
    static std::vector<TStep> Steps(const std::string& dataset) {
        const XmlDocument doc = XmlDocument::LoadMemory(dataset, "steps");
        std::vector<TStep> steps;
        for (const XmlNode& row : doc.root().children("R"))
            steps.push_back({row.child("PART").text(), row.child("DHID").text(), row.child("OP").text()});
        return steps;
    }
    // The id is used on 4.x alone; on 3.x the insert leaves the key to the database. The name goes
    // into the SQL unescaped, so it must hold no apostrophe.
    void NewClass(const std::string& name, int id, int stateFlag = 0) {
        Sql(v4 ? "INSERT INTO CLASSES (SOL_ID, CLASS_ID, NAME, STATE_FLAG) VALUES (1, " + std::to_string(id) + ", '" +
                     name + "', " + std::to_string(stateFlag) + ")"
               : "INSERT INTO CLASSES (NAME, STATE_FLAG) VALUES ('" + name + "', " + std::to_string(stateFlag) + ")");
    }
    // Works on the 3.x security tables, so it is called after the 4.x branch has returned. The
    // group name is quoted and may hold an apostrophe; user names may not.
    std::string NewGroup(const std::string& name, const std::vector<std::string>& members) {
        Sql("INSERT INTO SECURITY_GROUPS (NAME) VALUES (" + SqlQuoted(name) + ")");
        // Finds the new group by the highest id, which holds as long as ids rise and nothing else
        // inserts groups in between.
        const std::string id = Value("select max(rpl_guid_id) from security_groups");
        for (const std::string& user : members)
            Sql("INSERT INTO SECURITY_MEMBERS (USER_NAME, SECURITY_GROUPS_DB, SECURITY_GROUPS_ID) VALUES ('" + user +
                "', 1, " + id + ")");
        return id;
    }
};

TEST_P(PlatformServicesDb, TheClassSearchMatchesTheWordsOfTheText) {
    NewClass("Personal car", 2);
    NewClass("Firm", 3);
    NewClass("Person old", 4, 1);
    const std::string sol = v4 ? "SOL_ID=1," : "";
    struct Case {
        std::string params, names;
    };
    // "Person" comes from the fixture. A parameter whose value holds a space is quoted as a whole,
    // name included. Words match by their beginning, so "pers" finds "Personal car", while
    // match=exact takes the full name in either letter case. "Person old" has state flag 1 and
    // appears only with deleted=1.
    const std::vector<Case> cases = {
        {"text=pers", "Person|Personal car"},
        {"\"text=pers car\",match=all", "Personal car"},
        {"\"text=car firm\",match=any", "Firm|Personal car"},
        {"text=person,match=exact", "Person"},
        {"text=p*car", "Personal car"},
        {"text=P?rson", "Person|Personal car"},
        {"text=pers,deleted=1", "Person|Person old|Personal car"},
        {"text=100%", ""},
    };
    for (const Case& c : cases) {
        SCOPED_TRACE(c.params);
        std::ostringstream out;
        ASSERT_TRUE(p.SearchClass(out, sol + c.params, false, error)) << error;
        EXPECT_EQ(Column(out.str(), "NAME"), c.names);
        // On 3.x the path of the first row must begin like the first name, "Pers" or "Firm"; four
        // characters are enough to tell them apart.
        if (!v4 && !c.names.empty()) EXPECT_EQ(Column(out.str(), "PATH").substr(0, 4), c.names.substr(0, 4));
    }
    std::ostringstream key;
    ASSERT_TRUE(p.SearchClass(key, sol + "scope=key,text=" + std::to_string(classKey.ID), false, error)) << error;
    EXPECT_EQ(Column(key.str(), "NAME"), "Person");

    // The quotes carry the two spaces through to the search, which must treat blank text as no
    // text.
    std::ostringstream out;
    EXPECT_FALSE(p.SearchClass(out, sol + "\"text=  \"", false, error));
    EXPECT_EQ(error, "No text to search");
    if (v4) {
        EXPECT_FALSE(p.SearchClass(out, "text=pers", false, error));
        EXPECT_EQ(error, "Invalid SOL_ID parameter");
    }
}

TEST_P(PlatformServicesDb, TheGroupsOfUsersAreQuotedForSqlOrListedOnce) {
    std::string list;
    // On 4.x the list holds just the user, and asking for groups fails with a fixed error text.
    if (v4) {
        p.GetUserGroupsSQLList("BOB", list);
        EXPECT_EQ(list, "'BOB'");
        std::vector<std::string> groups;
        EXPECT_FALSE(p.GetGroupsOfUsers({"BOB"}, groups, false, error));
        EXPECT_EQ(error, "UNSUPPORTED");
        return;
    }
    const std::string clerks = NewGroup("Clerks", {"BOB", "ANN"});
    const std::string club = NewGroup("O'Brien club", {"BOB"});
    NewGroup("Others", {"EVE"});
    p.GetUserGroupsSQLList("BOB", list);
    // The user comes first, then the groups, each in SQL quotes with an inner apostrophe doubled.
    // The next call shows that the list is replaced, not extended.
    EXPECT_EQ(list, "'BOB','Clerks','O''Brien club'");
    p.GetUserGroupsSQLList("nobody", list);
    EXPECT_EQ(list, "'nobody'");

    std::vector<std::string> groups;
    ASSERT_TRUE(p.GetGroupsOfUsers({"bob", "ANN"}, groups, false, error)) << error;
    // "bob" finds the rows stored as BOB. Both users belong to Clerks, yet it is listed once.
    EXPECT_EQ(groups, (std::vector<std::string>{"Clerks", "O'Brien club"}));
    ASSERT_TRUE(p.GetGroupsOfUsers({"ANN"}, groups, true, error)) << error;
    // With the flag set, groups come back as database and id pairs instead of names.
    EXPECT_EQ(groups, (std::vector<std::string>{"1," + clerks}));
}

TEST_P(PlatformServicesDb, UndoWritesTheLoggedStateBackFromTheNewestChange) {
    const TRPL_KEY a = NewObject("Before"), parent = NewObject("Parent");
    // The key itself contains a comma, so the whole parameter is quoted to keep it from being
    // split there.
    const std::string key = "\"key=1," + Id(a) + "\"";
    const std::string owner = v4 ? "object_id=" + Id(a) : "objects_db=1 and objects_id=" + Id(a);
    // The generations need different first steps: 4.x gets a rename to undo later, while 3.x gets
    // the value row that the next update changes. A 4.x object already has a value row, reading
    // "none".
    if (v4)
        Sql("update objects set name='After' where object_id=" + Id(a));
    else
        Sql("insert into object_props(objects_db, objects_id, properties_db, properties_id, data) values(1, " + Id(a) +
            ", 1, " + Id(phone) + ", 'old')");
    Sql("update object_props set data='new' where " + owner);
    Sql(v4 ? "update object_tree set parent_id=" + Id(parent) + " where sol_id=1 and object_id=" + Id(a)
           : "update objects set parent_objects_db=1, parent_objects_id=" + Id(parent) + " where rpl_guid_id=" + Id(a));

    std::ostringstream list;
    ASSERT_TRUE(p.GetUndoList("type=object," + key, list, false, error)) << error;
    const std::vector<TStep> steps = Steps(list.str());
    // Gives the first match in list order, or the end of the steps, so callers must check it
    // before use.
    const auto find = [&](const std::string& part, const std::string& op) {
        return std::find_if(steps.begin(), steps.end(), [&](const TStep& s) { return s.Part == part && s.Op == op; });
    };
    // Newest first: the move. 3.x times its tables' rows apart, so only the
    // first row is sure; the first place of a 3.x object may fall either side
    // of the value change.
    ASSERT_FALSE(steps.empty());
    EXPECT_EQ(steps[0].Part, "LH") << list.str();
    const auto value = find("OPH", "1");
    ASSERT_NE(value, steps.end()) << list.str();

    std::ostringstream undone;
    // An empty "to" leaves the newest end open: the undo covers the move and goes back to the
    // value change, but not to the older rename.
    ASSERT_TRUE(p.Undo("type=object,from=" + value->DHID + ",to=," + key, undone, error)) << error;
    const std::string parts = Column(undone.str(), "PART");
    // Joins the first two and the last four characters, so the check fixes both ends and allows
    // another step between them on 3.x.
    EXPECT_EQ(parts.substr(0, 2) + parts.substr(parts.size() - 4), "LH|OPH") << parts;
    EXPECT_EQ(Value("select data from object_props where state_flag=0 and " + owner), v4 ? "none" : "old");
    // The object was created without a parent, so undoing the move must clear it again; a null
    // parent reads as 0.
    EXPECT_EQ(Value(v4 ? "select coalesce(parent_id, 0) from object_tree where sol_id=1 and object_id=" + Id(a)
                       : "select coalesce(parent_objects_id, 0) from objects where rpl_guid_id=" + Id(a)),
              "0");
    // An end that matches no logged change must make the call fail.
    EXPECT_FALSE(p.Undo("type=object,from=" + value->DHID + ",to=424242," + key, undone, error));
    EXPECT_EQ(error, "No matching record found.");
    if (!v4) return;
    // 4.x also logs the object's own row: undoing from the rename gives the old name back.
    const auto rename = find("OH", "1");
    // The steps were listed before the first undo, and the position found here still points into
    // that unchanged list.
    ASSERT_NE(rename, steps.end()) << list.str();
    ASSERT_TRUE(p.Undo("type=object,from=" + rename->DHID + ",to=," + key, undone, error)) << error;
    EXPECT_EQ(Value("select name from objects where object_id=" + Id(a)), "Before");
}

// Runs each test above once per generation; the name function labels the two runs.
INSTANTIATE_TEST_SUITE_P(BothGenerations, PlatformServicesDb, ::testing::Values(Gen::V4, Gen::V3), GenerationName);

}  // namespace
}  // namespace kx::test
