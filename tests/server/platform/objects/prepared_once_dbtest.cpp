// A clerk's everyday commands run the same statement texts for every object,
// so the connection prepares each once: the command on a second object
// prepares nothing new, and what it ran on the first stays prepared. The
// engine's monitoring tables, read on an attachment of their own, tell
// which statements the platform's attachment holds.
#include <gtest/gtest.h>

#include <functional>
#include <set>
#include <sstream>
#include <string>

#include "linked_objects_fixture.h"

namespace kx::test {
namespace {

using TIds = std::set<std::string>;

// What a command is run on: an object in a folder of its own, with a link
// and a value row.
struct TTarget {
    TRPL_KEY object, folder;
    std::string valueRow;
};

struct TObjectCase {
    const char* name;
    bool reads;  // runs as a reading command does, in the read transaction
    std::function<bool(TPlatform&, const TTarget&, std::string& error)> run;
};

std::string SavedValueDocument(const TRPL_KEY& object, const std::string& valueRow) {
    return "<?xml version=\"1.0\" encoding=\"windows-1250\"?><DATASET><R><SOL_ID type=\"integer\">1</SOL_ID>"
           "<OBJECT_ID type=\"integer\">" + std::to_string(object.ID) + "</OBJECT_ID><PROPS_UPDATED><R>"
           "<OPROP_ID type=\"integer\">" + valueRow + "</OPROP_ID><DATA type=\"string\">saved</DATA></R>"
           "</PROPS_UPDATED></R></DATASET>";
}

const TObjectCase kCases[] = {
    {"getObject", true,
     [](TPlatform& p, const TTarget& t, std::string& e) {
         std::ostringstream out;
         return p.GetObject(1, t.object, out, false, e) && out.str().find("<R>") != std::string::npos;
     }},
    {"edit page properties", true,
     [](TPlatform& p, const TTarget& t, std::string& e) {
         std::ostringstream out;
         return p.GetObjectPropertiesByThemes(1, t.object, e, &out, nullptr, 1) &&
                out.str().find("<VALUES>") != std::string::npos;
     }},
    {"edit page relations", true,
     [](TPlatform& p, const TTarget& t, std::string& e) {
         std::ostringstream out;
         return p.GetObjectRelationsByThemes(1, t.object, e, &out, nullptr, 1) &&
                out.str().find("<PROPERTIES>") != std::string::npos;
     }},
    {"children", true,
     [](TPlatform& p, const TTarget& t, std::string& e) {
         std::ostringstream out;
         return p.GetObjectChildrenByThemes(1, &t.folder, false, e, out, nullptr) &&
                out.str().find("<R>") != std::string::npos;
     }},
    {"history", true,
     [](TPlatform& p, const TTarget& t, std::string& e) {
         std::ostringstream out;
         return p.GetHistoryForObject(1, t.object, e, out) && out.str().find("HISTORY") != std::string::npos;
     }},
    {"one saved value", false,
     [](TPlatform& p, const TTarget& t, std::string& e) {
         TRPL_KEYS keys;
         return p.UpdateObjects(SavedValueDocument(t.object, t.valueRow), keys, e) && keys.size() == 1;
     }},
};

class PreparedOnce : public LinkedObjectsDb {
protected:
    void SetUp() override {
        LinkedObjectsDb::SetUp();
        ASSERT_TRUE(Login(monitor)) << error;
        attachment = Value("select current_connection from rdb$database");
        for (TTarget* t : {&a, &b}) {
            t->folder = NewObject("Folder");
            t->object = NewObject("Object", t->folder);
            EmptyLink(t->object, colleague);
            Sql("insert into OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA) values (" + Id(t->object) + ", -1, '1')");
            t->valueRow = Value("select max(OPROP_ID) from OBJECT_PROPS where OBJECT_ID=" + Id(t->object));
        }
        Sql("insert into PROPERTY_VALUES (PROPERTY_ID, ORDER_ID, DATA) values (-1, 1, 'offered')");
    }

    // The statements the platform's attachment holds prepared, by id.
    TIds Held() {
        const std::string list = PlatformSqlValue(
            monitor, "select cast(list(mon$statement_id) as varchar(8000)) from mon$statements "
                     "where mon$attachment_id=" + attachment);
        TIds ids;
        std::istringstream in(list);
        for (std::string id; std::getline(in, id, ',');) ids.insert(id);
        return ids;
    }

    std::string Texts(const TIds& ids) {
        std::string texts;
        for (const std::string& id : ids)
            texts += PlatformSqlValue(monitor, "select cast(substring(mon$sql_text from 1 for 200) as varchar(200)) "
                                               "from mon$statements where mon$statement_id=" + id) + "\n";
        return texts;
    }

    static TIds Minus(const TIds& a, const TIds& b) {
        TIds rest;
        for (const std::string& id : a)
            if (!b.count(id)) rest.insert(id);
        return rest;
    }

    bool Run(const TObjectCase& c, const TTarget& t) {
        p.Transaction->ReadsOnly = c.reads;
        const bool ok = c.run(p, t, error);
        p.Transaction->ReadsOnly = false;
        return ok;
    }

    TPlatform monitor;
    std::string attachment;
    TTarget a, b;
};

TEST_P(PreparedOnce, ASecondObjectsCommandPreparesNothingTheFirstDidNot) {
    for (const TObjectCase& c : kCases) {
        SCOPED_TRACE(c.name);
        const TIds before = Held();
        ASSERT_TRUE(Run(c, a)) << error;
        const TIds first = Minus(Held(), before);
        EXPECT_FALSE(first.empty()) << "nothing of the command stays prepared";
        ASSERT_TRUE(Run(c, b)) << error;
        const TIds after = Held();
        EXPECT_EQ(Minus(after, before).size(), first.size()) << Texts(Minus(after, before));
        EXPECT_TRUE(Minus(first, after).empty()) << "the second object's command prepared again";
    }
}

// A clerk's session goes from one command to the next: what all of them
// prepared stays prepared for the next object.
TEST_P(PreparedOnce, TheWholeMixOfCommandsStaysPreparedForTheNextObject) {
    for (const TTarget* t : {&a, &b})
        for (const TObjectCase& c : kCases) ASSERT_TRUE(Run(c, *t)) << c.name << ": " << error;
    const TIds held = Held();
    for (const TObjectCase& c : kCases) ASSERT_TRUE(Run(c, a)) << c.name << ": " << error;
    EXPECT_EQ(Texts(Minus(Held(), held)), "");
}

// The statements of 4.x databases.
INSTANTIATE_TEST_SUITE_P(Generations, PreparedOnce, ::testing::Values(SchemaGeneration::V4), GenerationName);

}  // namespace
}  // namespace kx::test
