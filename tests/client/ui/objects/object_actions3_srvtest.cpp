// Locating objects in the objects window on a 3.x database against the real
// KxSrv4: the ancestors by replica keys and the property-value query over
// the older generation's columns.
#include <gtest/gtest.h>

#include "client/core/records/record_keys.h"
#include "client/ui/objects/object_queries.h"
#include "client/ui/objects/objects_server.h"

namespace kx {
namespace {

using test::SchemaGeneration;
using test::WaitUntil;

class ObjectLocate3Server : public test::ObjectsServer {
protected:
    std::vector<std::string> SeedStatements() const override {
        // The common rows come first, because the insert below selects its keys from OBJECTS and
        // PROPERTIES and would add nothing without them.
        std::vector<std::string> s = ObjectsServer::SeedStatements();
        // The doubled quote is SQL spelling; the stored value is O'Brien.
        s.push_back("INSERT INTO OBJECT_PROPS (OBJECTS_DB, OBJECTS_ID, PROPERTIES_DB, PROPERTIES_ID, DATA, DATA_TO) "
                    "SELECT o.RPL_GUID_DB, o.RPL_GUID_ID, p.RPL_GUID_DB, p.RPL_GUID_ID, 'O''Brien', 'x' "
                    "FROM OBJECTS o, PROPERTIES p WHERE o.NAME='Třicet' AND p.NAME='Mail'");
        return s;
    }
    // Reads the two halves of a replica key with one query each; the name has to belong to a
    // single row.
    TRPL_KEY KeyOf(const std::string& table, const std::string& name) {
        const std::string where = " from " + table + " where name='" + name + "'";
        return {std::stoll(IsqlValue("select rpl_guid_db" + where)), std::stoll(IsqlValue("select rpl_guid_id" + where))};
    }
    TRPL_KEY FocusedKey(TfrmObjects4& w) {
        const TObjectData* data = w.NodeData(w.vstTree->FocusedNode());
        // With nothing focused, this key matches no expected one, so a comparison fails instead of
        // reading through a null pointer.
        return data ? data->Key : TRPL_KEY{-1, -1};
    }
};

TEST_P(ObjectLocate3Server, TheAncestorsComeByReplicaKeys) {
    auto window = OpenWindow();
    ASSERT_TRUE(Settled(*window));
    window->vstTree->SetFocusedNode(window->vstTree->GetFirst());
    window->CollapseAll();
    const TRPL_KEY thirty = KeyOf("objects", "Třicet");
    // The object must not be loaded, or locating it would need no query.
    ASSERT_EQ(window->FindNode(thirty), nullptr);
    sent.clear();
    window->LocateObject(thirty);
    const std::string query = ObjectParentsQuery(3, 0, thirty);
    ASSERT_FALSE(sent.empty());
    // The ancestors are asked for before anything else is sent.
    EXPECT_EQ(sent.front(), "sqlSelect " + query);
    EXPECT_EQ(IsqlValues(query).size(), 2u);  // Pátý, then Alfa
    // Locating stays set while the levels on the way down are loaded, so the focus is checked only
    // after it is cleared.
    ASSERT_TRUE(WaitUntil([&] { return !window->Locating; }));
    EXPECT_EQ(FocusedKey(*window), thirty);
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

TEST_P(ObjectLocate3Server, ThePropertyValueQueryRunsOnTheOlderColumns) {
    auto window = OpenWindow();
    ASSERT_TRUE(Settled(*window));
    const TRPL_KEY mail = KeyOf("properties", "Mail");
    const std::string query = PropertyValueQuery(3, 0, mail, "O'Brien");
    EXPECT_EQ(IsqlValues(query).size(), 1u);
    // "O" is only the beginning of the stored value: the query compares whole values, so it finds
    // nothing.
    EXPECT_EQ(IsqlValues(PropertyValueQuery(3, 0, mail, "O")).size(), 0u);
    window->ShowObjectsWithPropertyValue(mail, "O'Brien");
    ASSERT_TRUE(WaitUntil([&] { return FocusedKey(*window) == KeyOf("objects", "Třicet"); }));
    EXPECT_TRUE(boxes.empty()) << boxes.front();
}

// The seed above uses the replica key columns, so this suite runs on 3.x alone.
INSTANTIATE_TEST_SUITE_P(Generations, ObjectLocate3Server, ::testing::Values(SchemaGeneration::V3),
                         test::GenerationName);

}  // namespace
}  // namespace kx
