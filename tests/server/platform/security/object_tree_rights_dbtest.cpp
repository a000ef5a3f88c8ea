// Rights of the tree writes on installer-made databases: a delete, also into
// the recycle bin, needs the user's delete right on an object he sees; a
// move or a new place needs the move right and a live parent he sees. A
// refusal says "Access denied" and changes nothing. Place documents read
// their numbers strictly.
#include <gtest/gtest.h>

#include <string>

#include "server/platform/objects/linked_objects_fixture.h"
#include "server/platform/platform.h"

namespace kx::test {
namespace {

using Gen = SchemaGeneration;

// The right that BOB lacks on an object. None means that no rights row is written at all.
enum class Right { None, Select, Delete, Move };

// Objects under "Company" for an ordinary user BOB: "Free" without any
// right row, and one object for each right that BOB lacks.
class ObjectTreeRights : public LinkedObjectsDb {
protected:
    // A failed ASSERT in the base SetUp returns from that function only, so the check for a fatal
    // failure keeps this one from working on a database that is not ready.
    void SetUp() override {
        LinkedObjectsDb::SetUp();
        if (HasFatalFailure()) return;
        company = NewObject("Company");
        other = NewObject("Other");
        if (!v4) {
            // Administrators have every right on 3.x: BOB is a member of an ordinary group.
            Sql("insert into security_groups(name) values('Clerks')");
            // The highest id is that of the group just inserted. The text is kept in group because
            // Restricted needs it for each 3.x rights row.
            group = Value("select max(rpl_guid_id) from security_groups");
            Sql("insert into security_members(user_name, security_groups_db, security_groups_id) values('BOB', 1, " +
                group + ")");
            Sql("grant design to bob");
        }
        ASSERT_TRUE(Login(bob, "BOB", v4 ? "" : "DESIGN")) << error;
    }
    void TearDown() override { bob.Disconnect(); }

    // A child of Company for which BOB lacks the right.
    TRPL_KEY Restricted(const std::string& name, Right right, const TRPL_KEY& parent) {
        const TRPL_KEY key = NewObject(name, parent);
        if (right == Right::None) return key;
        // A rights row with 0 takes the right away. The newer generation stores it per user and
        // has one column, r_insdel, for inserting and deleting. The older one stores it for BOB's
        // group and has r_delete.
        if (v4) {
            const char* column = right == Right::Select ? "r_select" : right == Right::Delete ? "r_insdel" : "r_move";
            Sql(std::string("insert into security_objects(user_name, object_id, ") + column + ") values('BOB', " +
                Id(key) + ", 0)");
        } else {
            const char* column = right == Right::Select ? "r_select" : right == Right::Delete ? "r_delete" : "r_move";
            Sql(std::string("insert into security_objects(security_groups_db, security_groups_id, objects_db, "
                            "objects_id, ") +
                column + ") values(1, " + group + ", 1, " + Id(key) + ", 0)");
        }
        return key;
    }
    // On 3.x the database number is written as a fixed 1, as in the rights rows, so pass just keys
    // made in the test database.
    std::string Where(const TRPL_KEY& k) const {
        return v4 ? "object_id=" + Id(k) : "rpl_guid_db=1 and rpl_guid_id=" + Id(k);
    }
    // An existing object gives its state_flag, "0" when live and "1" when in the recycle bin. An
    // empty result means that the row was removed, reported as "gone".
    std::string State(const TRPL_KEY& k) {
        const std::string state = Value("select state_flag from objects where " + Where(k));
        return state.empty() ? "gone" : state;
    }
    // Gives the place as "parent/order", for example "12/7" for parent 12 and order 7. It queries
    // by object_id alone and is used by the tests of the newer generation.
    std::string Place(const TRPL_KEY& k) {
        return Value("select parent_id || '/' || order_id from object_tree where object_id=" + Id(k));
    }
    std::string KeyRow(const TRPL_KEY& k) const {
        return v4 ? "<R><SOL_ID type=\"integer\">1</SOL_ID><OBJECT_ID type=\"integer\">" + Id(k) + "</OBJECT_ID></R>"
                  : "<R><RPL_GUID_DB type=\"integer\">1</RPL_GUID_DB><RPL_GUID_ID type=\"integer\">" + Id(k) +
                        "</RPL_GUID_ID></R>";
    }

    TRPL_KEY company, other;
    std::string group;
    // The ordinary user's own connection. The calls under test go through bob, while p, the
    // administrator's, prepares the data and reads the result.
    TPlatform bob;
};

TEST_P(ObjectTreeRights, DeletesNeedTheDeleteRightOnAVisibleObject) {
    struct Case {
        const char* name;
        Right lacking;
        bool purge;
        bool allowed;
    };
    // The purge flag chooses between the recycle bin (false) and removal (true). Each right is
    // tried both ways, and an object BOB cannot see must be refused even though no row denies him
    // its deletion.
    for (const Case& c : {Case{"NoDelete", Right::Delete, false, false}, Case{"NoDelete", Right::Delete, true, false},
                          Case{"Unseen", Right::Select, false, false}, Case{"Unseen", Right::Select, true, false},
                          Case{"Free", Right::None, false, true}, Case{"Free", Right::None, true, true}}) {
        SCOPED_TRACE(std::string(c.name) + (c.purge ? " remove" : " delete"));
        // An allowed delete uses up its object, so the single call and the batch call each get a
        // fresh one.
        const TRPL_KEY one = Restricted(c.name, c.lacking, company), listed = Restricted(c.name, c.lacking, company);
        const std::string gone = c.purge ? "gone" : "1";

        EXPECT_EQ(bob.DeleteObject(1, one, c.purge, error), c.allowed);
        EXPECT_EQ(error, c.allowed ? "" : "Access denied");
        EXPECT_EQ(State(one), c.allowed ? gone : "0");

        // Starting from -1 shows that the call sets the count itself, also to 0 when the row is
        // refused.
        int count = -1;
        EXPECT_EQ(bob.DeleteObjects("<DATASET>" + KeyRow(listed) + "</DATASET>", nullptr, nullptr, c.purge, count,
                                    error),
                  c.allowed);
        EXPECT_EQ(count, c.allowed ? 1 : 0);
        EXPECT_EQ(error, c.allowed ? "" : "rowsAffected 0/1, Access denied");
        EXPECT_EQ(State(listed), c.allowed ? gone : "0");
    }
    // A key that names no object is no refusal: nothing matched.
    EXPECT_TRUE(bob.DeleteObject(1, {1, 999999}, false, error));
    EXPECT_EQ(error, "No matching record found.");
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, ObjectTreeRights, ::testing::Values(Gen::V4, Gen::V3), GenerationName);

class ObjectTreeRights4 : public ObjectTreeRights {};

TEST_P(ObjectTreeRights4, MovesNeedTheMoveRightAndALiveVisibleParent) {
    // Binned is put into the recycle bin by SQL below, and HiddenParent lacks only the select
    // right. The two parents thus fail for different reasons, although BOB gets the same answer
    // for both.
    const TRPL_KEY binned = NewObject("Binned"), hiddenParent = Restricted("HiddenParent", Right::Select, {});
    Sql("update objects set state_flag=1 where object_id=" + Id(binned));
    const TRPL_KEY noMove = Restricted("NoMove", Right::Move, company);
    const TRPL_KEY unseen = Restricted("Unseen", Right::Select, company);
    const TRPL_KEY free = Restricted("Free", Right::None, company);
    struct Case {
        const char* what;
        TRPL_KEY object, parent;
        bool allowed;
    };
    // The cases that use free with a bad parent come before the allowed one, so free still lies
    // under Company when they run. The last case moves it under Other.
    for (const Case& c : {Case{"no move right", noMove, other, false}, Case{"unseen object", unseen, other, false},
                          Case{"parent in the recycle bin", free, binned, false},
                          Case{"unseen parent", free, hiddenParent, false},
                          Case{"missing parent", free, {1, 999999}, false}, Case{"free", free, other, true}}) {
        SCOPED_TRACE(c.what);
        const std::string before = Place(c.object);
        int64_t place = 1;
        std::string own;
        // The single move runs inside a transaction that the caller opens. It has to be committed
        // before Place can see the result, because Place reads through the other connection.
        ASSERT_TRUE(bob.BeginOwnTransaction(own)) << own;
        const bool moved = bob.MoveObject(1, c.object, c.parent, place, error);
        if (moved)
            EXPECT_TRUE(bob.Commit(own)) << own;
        else
            bob.Rollback();
        EXPECT_EQ(moved, c.allowed);
        EXPECT_EQ(error, c.allowed ? "" : "Access denied");
        EXPECT_EQ(Place(c.object), c.allowed ? Id(c.parent) + "/1" : before);

        // The batch form refuses the row alike.
        int count = -1;
        // The batch asks for order 2 where the single move used 1. In the allowed case this proves
        // that the batch wrote the place itself and did not just find the earlier result.
        const std::string row = "<DATASET><R><SOL_ID>1</SOL_ID><OBJECT_ID>" + Id(c.object) + "</OBJECT_ID><PARENT_ID>" +
                                Id(c.parent) + "</PARENT_ID><ORDER_ID>2</ORDER_ID></R></DATASET>";
        EXPECT_EQ(bob.MoveObjects(row, nullptr, count, error), c.allowed);
        // The expected text ends with a backslash and the letter n as two characters, not with a
        // line break. The batch delete ends its text without them.
        EXPECT_EQ(error, c.allowed ? "" : "rowsAffected 0/1, Access denied\\n");
        EXPECT_EQ(Place(c.object), c.allowed ? Id(c.parent) + "/2" : before);
    }
}

TEST_P(ObjectTreeRights4, NewPlacesNeedTheMoveRightOnAVisibleObject) {
    const TRPL_KEY noMove = Restricted("NoMove", Right::Move, company);
    const TRPL_KEY unseen = Restricted("Unseen", Right::Select, company);
    const TRPL_KEY free = Restricted("Free", Right::None, company);
    struct Case {
        const char* what;
        TRPL_KEY object;
        bool allowed;
    };
    for (const Case& c : {Case{"no move right", noMove, false}, Case{"unseen object", unseen, false},
                          Case{"free", free, true}}) {
        SCOPED_TRACE(c.what);
        const std::string before = Place(c.object);
        int64_t place = 7;
        // This call changes the order alone: the parent stays Company. Order 7 here and 8 in the
        // batch below keep the two writes apart.
        EXPECT_EQ(bob.ChangeObjectIndex(1, c.object, place, error), c.allowed);
        EXPECT_EQ(error, c.allowed ? "" : "Access denied");
        EXPECT_EQ(Place(c.object), c.allowed ? Id(company) + "/7" : before);

        int count = -1;
        EXPECT_EQ(bob.ChangeObjectsIndex("<DATASET><R><SOL_ID>1</SOL_ID><OBJECT_ID>" + Id(c.object) +
                                             "</OBJECT_ID><ORDER_ID>8</ORDER_ID></R></DATASET>",
                                         nullptr, count, error),
                  c.allowed);
        EXPECT_EQ(error, c.allowed ? "" : "rowsAffected 0/1, Access denied\\n");
        EXPECT_EQ(Place(c.object), c.allowed ? Id(company) + "/8" : before);
    }
}

TEST_P(ObjectTreeRights4, APlaceDocumentWithAValueThatIsNoNumberStopsBeforeAnyMove) {
    const TRPL_KEY a = NewObject("A", company), b = NewObject("B", company);
    struct Case {
        const char* element;
        const char* text;
    };
    // Each case spoils one element of the second row. PARENT_ID is checked in the place form too,
    // although that form does not change the parent.
    for (const Case& c : {Case{"ORDER_ID", "abc"}, Case{"PARENT_ID", "1x"}, Case{"OBJECT_ID", " 12 3 "},
                          Case{"SOL_ID", "1.5"}}) {
        for (bool move : {true, false}) {
            SCOPED_TRACE(std::string(c.element) + "=" + c.text + (move ? " move" : " place"));
            const std::string placeOfA = Place(a), placeOfB = Place(b);
            // Writes the element with its good value unless it is the one the case spoils.
            auto element = [&](const char* name, const std::string& value) {
                const std::string text = std::string(c.element) == name ? std::string(c.text) : value;
                return std::string("<") + name + ">" + text + "</" + name + ">";
            };
            // The first row is valid for A and the fault is in the second. If rows were carried
            // out while being read, A would already have moved, so its unchanged place shows that
            // the whole document is read first.
            const std::string document =
                "<DATASET><R><SOL_ID>1</SOL_ID><OBJECT_ID>" + Id(a) + "</OBJECT_ID><PARENT_ID>" + Id(other) +
                "</PARENT_ID><ORDER_ID>3</ORDER_ID></R><R>" + element("SOL_ID", "1") + element("OBJECT_ID", Id(b)) +
                element("PARENT_ID", Id(other)) + element("ORDER_ID", "4") + "</R></DATASET>";
            int count = -1;
            // The administrator's connection is used here, so the refusal comes from the number
            // and not from a missing right.
            EXPECT_FALSE(move ? p.MoveObjects(document, nullptr, count, error)
                              : p.ChangeObjectsIndex(document, nullptr, count, error));
            // The message shows the value without its outer spaces: " 12 3 " is reported as '12
            // 3', and the space inside is what makes it no number.
            const std::string shown = std::string(c.text) == " 12 3 " ? "12 3" : c.text;
            EXPECT_EQ(error, "'" + shown + "' is not a valid integer value");
            EXPECT_EQ(count, 0);
            EXPECT_EQ(Place(a), placeOfA);
            EXPECT_EQ(Place(b), placeOfB);
        }
    }
}

INSTANTIATE_TEST_SUITE_P(NewGeneration, ObjectTreeRights4, ::testing::Values(Gen::V4), GenerationName);

}  // namespace
}  // namespace kx::test
