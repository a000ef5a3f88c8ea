// Relation links on installer-made databases of both generations: filling
// empty links before making new ones, unlinking, the batch forms with their
// partial results, missing objects and the rights of the link's owner.
#include <gtest/gtest.h>

#include <string>

#include "server/platform/platform.h"
#include "linked_objects_fixture.h"

namespace kx::test {
namespace {

using Gen = SchemaGeneration;
using LinksDb = LinkedObjectsDb;

// Gives a key as "DbID,ID", for example "1,42", for use in failure messages.
std::string KeyText(const TRPL_KEY& key) {
    return std::to_string(key.DbID) + "," + std::to_string(key.ID);
}

// EmptyLink prepares a row of A that has no target. Linking A to B must use up that row and answer
// with an empty key, while a link that needs a new row answers with the key of that row. Callers
// tell the two outcomes apart by the key, as both return true with no error text.
TEST_P(LinksDb, FillsTheEmptyLinkFirstThenMakesNewRows) {
    const TRPL_KEY a = NewObject("A"), b = NewObject("B"), c = NewObject("C");
    EmptyLink(a, colleague);
    // Starts with a value that is not empty, so the IsEmpty check below proves that the call
    // cleared the key and did not merely leave it alone.
    TRPL_KEY key{7, 7};
    ASSERT_TRUE(p.LinkObjectsRelation(a, b, error, key, colleague)) << error;
    EXPECT_EQ(error, "");
    EXPECT_TRUE(key.IsEmpty()) << KeyText(key);
    EXPECT_EQ(Links(a, &b, colleague), 1);
    EXPECT_EQ(Links(a, nullptr, colleague), 0);

    ASSERT_TRUE(p.LinkObjectsRelation(a, c, error, key, colleague)) << error;
    ASSERT_FALSE(key.IsEmpty());
    // Both conditions must hold for one row, so a count of 1 shows that the returned key belongs
    // to the A to C link and not to some other row.
    EXPECT_EQ(Value("select count(*) from object_rels where " + LinkKeyWhere(key) + " and " +
                    LinkWhere(a, &c, colleague)),
              "1");
    // The same pair again is a link of its own, as the relation allows several.
    TRPL_KEY again;
    // No empty link of A is left by now, so this makes a second A to B row: one filled, one new,
    // hence the count of 2.
    ASSERT_TRUE(p.LinkObjectsRelation(a, b, error, again, colleague)) << error;
    EXPECT_NE(again, key);
    EXPECT_EQ(Links(a, &b, colleague), 2);
}

// Here the free row belongs to B, the target. It is filled with A, so the stored link runs from B
// to A although the call asked for A to B.
TEST_P(LinksDb, AnEmptyLinkOnTheTargetSideIsFilledWithTheSource) {
    const TRPL_KEY a = NewObject("A"), b = NewObject("B");
    const TRPL_KEY onB = EmptyLink(b, colleague);
    TRPL_KEY key;
    ASSERT_TRUE(p.LinkObjectsRelation(a, b, error, key, colleague)) << error;
    EXPECT_TRUE(key.IsEmpty());
    EXPECT_EQ(Links(b, &a, colleague), 1);
    // Looks the row up by the key EmptyLink returned, which shows that the old row itself was
    // filled and not replaced by another one.
    EXPECT_EQ(Value("select count(*) from object_rels where " + LinkKeyWhere(onB) + " and " +
                    LinkWhere(b, &a, colleague)),
              "1");
    if (v4) {
        // A one-way relation keeps B's empty link and makes a row of A's.
        EmptyLink(b, owner);
        // Two rows are expected afterwards: B's, still without a target, and a new one from A to B
        // whose key comes back.
        ASSERT_TRUE(p.LinkObjectsRelation(a, b, error, key, owner)) << error;
        EXPECT_FALSE(key.IsEmpty());
        EXPECT_EQ(Links(b, nullptr, owner), 1);
        EXPECT_EQ(Links(a, &b, owner), 1);
    } else {
        // The filled link receives the relation's value rows that it lacks.
        EXPECT_EQ(Value("select list(data) from obj_rel_props where object_rels_id=" + Id(onB)), "since");
    }
}

// The two generations are checked with different data, so the 4.x part returns early and
// everything after it runs on 3.x only.
TEST_P(LinksDb, TheTargetSideRuleAndTheValuesOfAFilledLinkFollowTheGeneration) {
    const TRPL_KEY a = NewObject("A"), b = NewObject("B");
    TRPL_KEY key;
    if (v4) {
        // A filled link gets no value rows beyond those it had.
        const TRPL_KEY onA = EmptyLink(a, colleague);
        const std::string values = "select count(*) from obj_rel_props where orel_id=" + Id(onA);
        // The number of value rows is taken before the link is filled, so the test compares before
        // with after and needs no fixed count.
        const std::string before = Value(values);
        ASSERT_TRUE(p.LinkObjectsRelation(a, b, error, key, colleague)) << error;
        EXPECT_EQ(Links(a, &b, colleague), 1);
        EXPECT_EQ(Value(values), before);
        return;
    }
    // 3.x fills the target's empty link also for a one-way relation.
    Sql("INSERT INTO RELATIONS (NAME, BIDIRECTIONAL) VALUES ('Boss', 0)");
    // The insert names no key, so the new relation is found again as the highest number in the
    // table.
    const TRPL_KEY boss{1, std::stoll(Value("select max(rpl_guid_id) from relations"))};
    const TRPL_KEY onB = EmptyLink(b, boss);
    ASSERT_TRUE(p.LinkObjectsRelation(a, b, error, key, boss)) << error;
    EXPECT_TRUE(key.IsEmpty());
    EXPECT_EQ(Value("select count(*) from object_rels where " + LinkKeyWhere(onB) + " and " + LinkWhere(b, &a, boss)),
              "1");
    // The link is stored on B's row alone; no A to B row may appear next to it.
    EXPECT_EQ(Links(a, &b, boss), 0);
}

// An empty key is refused as a bad parameter, while a well-formed key without a row is reported as
// not found. The cases put each kind of key in different positions, and none of them may leave a
// link behind.
TEST_P(LinksDb, EmptyOrMissingKeysWriteNothing) {
    const TRPL_KEY a = NewObject("A"), b = NewObject("B");
    TRPL_KEY key;
    // One number serves as a missing source, a missing target and a missing relation. Only the
    // database part differs between the generations.
    const TRPL_KEY missing{v4 ? 0 : 1, 999999};
    struct Case { TRPL_KEY from, to, relation; const char* error; };
    for (const Case& c : {Case{a, b, {}, "Invalid parameter list"}, Case{{}, b, colleague, "Invalid parameter list"},
                          Case{a, missing, colleague, "No matching record found."},
                          Case{missing, b, colleague, "No matching record found."},
                          Case{a, b, missing, "No matching record found."}}) {
        EXPECT_FALSE(p.LinkObjectsRelation(c.from, c.to, error, key, c.relation));
        EXPECT_EQ(error, c.error);
        EXPECT_TRUE(key.IsEmpty());
    }
    // Checked once after all five refusals: no row was written, and no failed call left its
    // transaction open on the connection.
    EXPECT_EQ(Value("select count(*) from object_rels"), "0");
    EXPECT_FALSE(p.InTransaction());
}

// Unlinking takes the key of the link row, not the two objects. The row stays with its source and
// relation and loses only the target, which makes it an empty link again.
TEST_P(LinksDb, UnlinkEmptiesTheTargetAndKeepsTheRow) {
    const TRPL_KEY a = NewObject("A"), b = NewObject("B");
    TRPL_KEY key;
    // A has no empty link yet, so this makes a new row and key is usable for the unlink calls
    // below. Had it filled a row, key would be empty.
    ASSERT_TRUE(p.LinkObjectsRelation(a, b, error, key, colleague)) << error;
    ASSERT_TRUE(p.UnlinkObjectsRelation(key, error)) << error;
    EXPECT_EQ(Links(a, nullptr, colleague), 1);
    EXPECT_EQ(Links(a, &b, colleague), 0);
    // Again: the row is still there, so this succeeds as well.
    EXPECT_TRUE(p.UnlinkObjectsRelation(key, error)) << error;
    // The emptied link is the one the next link fills.
    TRPL_KEY refill;
    ASSERT_TRUE(p.LinkObjectsRelation(a, b, error, refill, colleague)) << error;
    EXPECT_TRUE(refill.IsEmpty());
    EXPECT_EQ(Value("select count(*) from object_rels"), "1");

    // An empty key gets the same text here as an unknown one, unlike in LinkObjectsRelation, which
    // answers "Invalid parameter list" to it.
    EXPECT_FALSE(p.UnlinkObjectsRelation({}, error));
    EXPECT_EQ(error, "No matching record found.");
    EXPECT_FALSE(p.UnlinkObjectsRelation({key.DbID, 999999}, error));
    EXPECT_EQ(error, "No matching record found.");
}

TEST_P(LinksDb, BatchesLinkWhatTheyCanAndNameTheFirstFailure) {
    const TRPL_KEY a = NewObject("A"), b = NewObject("B"), c = NewObject("C");
    // Builds one record of the batch document. For an empty relation the 4.x form leaves the
    // column out and the 3.x form writes the empty key's numbers; both must end in the same error.
    auto row = [&](const TRPL_KEY& from, const TRPL_KEY& to, const TRPL_KEY& relation) {
        auto el = [](const char* name, int64_t v) {
            return std::string("<") + name + " type=\"integer\">" + std::to_string(v) + "</" + name + ">";
        };
        if (v4)
            return "<R>" + el("SOL_ID", 1) + el("OBJECT_ID_FROM", from.ID) + el("OBJECT_ID_TO", to.ID) +
                   (relation.IsEmpty() ? "" : el("RELATION_ID", relation.ID)) + "</R>";
        return "<R>" + el("OBJECTS_DB_FROM", from.DbID) + el("OBJECTS_ID_FROM", from.ID) + el("OBJECTS_DB_TO", to.DbID) +
               el("OBJECTS_ID_TO", to.ID) + el("RELATIONS_DB", relation.DbID) + el("RELATIONS_ID", relation.ID) +
               "</R>";
    };
    std::string reply;
    int count = -1;
    // The middle record has no relation. It fails without stopping the batch, so the third is
    // still linked: count is 2, the text says 2/3 with the first failure's message, and the result
    // is true because something was written.
    ASSERT_TRUE(p.LinkObjectsRelations("<DATASET>" + row(a, b, colleague) + row(a, c, {}) + row(b, c, colleague) +
                                           "</DATASET>",
                                       error, reply, count));
    EXPECT_EQ(count, 2);
    EXPECT_EQ(error, "rowsAffected 2/3, Invalid parameter list");
    const int64_t sol = v4 ? 1 : a.DbID;
    // rfind with position 0 finds the text only at the very start, so this tests how the reply
    // begins. The first entry describes the first record; what follows "RelationKey=" is left
    // open.
    EXPECT_EQ(reply.rfind("\"ObjectKeyFrom=" + std::to_string(sol) + "," + Id(a) + "\",\"ObjectKeyTo=" +
                              std::to_string(sol) + "," + Id(b) + "\",\"RelationKey=",
                          0),
              0u)
        << reply;
    EXPECT_EQ(Links(a, &b, colleague), 1);
    EXPECT_EQ(Links(b, &c, colleague), 1);

    EXPECT_FALSE(p.LinkObjectsRelations("<DATASET/>", error, reply, count));
    EXPECT_EQ(error, "Invalid or empty record list");
    // The count still held 2 from the batch before, so this also shows that a refused document
    // resets it.
    EXPECT_EQ(count, 0);
    // No row linked: nothing kept, failure.
    EXPECT_FALSE(p.LinkObjectsRelations("<DATASET>" + row(a, c, {}) + "</DATASET>", error, reply, count));
    EXPECT_EQ(error, "rowsAffected 0/1, Invalid parameter list");

    // Just one A to B link exists, so list() gives a single number that can be put into the key
    // element below as it stands.
    const std::string links = Value(std::string("select list(") + (v4 ? "orel_id" : "rpl_guid_id") +
                                    ") from object_rels where " + LinkWhere(a, &b, colleague));
    // One existing and one missing key. In the 4.x document the second record carries no SOL_ID at
    // all and must still be reported as not found.
    const std::string unlink =
        v4 ? "<DATASET><R><SOL_ID>1</SOL_ID><OREL_ID>" + links + "</OREL_ID></R><R><OREL_ID>999999</OREL_ID></R></DATASET>"
           : "<DATASET><R><RPL_GUID_DB>1</RPL_GUID_DB><RPL_GUID_ID>" + links +
                 "</RPL_GUID_ID></R><R><RPL_GUID_DB>1</RPL_GUID_DB><RPL_GUID_ID>999999</RPL_GUID_ID></R></DATASET>";
    // Follows the same rule as the batch that links: one success out of two is enough for true,
    // the reply names only the key that was unlinked, and the text carries the failure.
    ASSERT_TRUE(p.UnlinkObjectsRelations(unlink, error, reply, count));
    EXPECT_EQ(count, 1);
    EXPECT_EQ(reply, "\"Key=1," + links + "\"");
    EXPECT_EQ(error, "rowsAffected 1/2, No matching record found.");
    EXPECT_EQ(Links(a, &b, colleague), 0);
}

INSTANTIATE_TEST_SUITE_P(BothGenerations, LinksDb, ::testing::Values(Gen::V4, Gen::V3), GenerationName);

// ---- rights of the link's owner

class LinkRights4 : public LinkedObjectsDb {};

// The rights are set for SYSDBA by rows in the security tables. Linking and unlinking are both
// tried under each rule, and the one existing link has to survive unchanged.
TEST_P(LinkRights4, DeniedRightsWriteNothing) {
    const TRPL_KEY a = NewObject("A"), b = NewObject("B");
    TRPL_KEY key;
    ASSERT_TRUE(p.LinkObjectsRelation(a, b, error, key, colleague)) << error;
    struct Case { std::string restrict, lift; };
    // Each case pairs a rule with the statement that removes it. Both rules leave r_select at 1
    // and set r_update to 0, so it is the missing update right, on the relation or on the source
    // object, that denies the call.
    for (const Case& c :
         {Case{"insert into security_relations(user_name, relation_id, r_select, r_update) values('SYSDBA', -1, 1, 0)",
               "delete from security_relations"},
          Case{"insert into security_objects(user_name, object_id, r_select, r_update, r_insdel, r_move) "
               "values('SYSDBA', " + Id(a) + ", 1, 0, 1, 1)",
               "delete from security_objects"}}) {
        Sql(c.restrict);
        TRPL_KEY denied;
        EXPECT_FALSE(p.LinkObjectsRelation(a, b, error, denied, colleague));
        EXPECT_EQ(error, "Access denied");
        EXPECT_FALSE(p.UnlinkObjectsRelation(key, error));
        EXPECT_EQ(error, "Access denied");
        // One link means that the denied link added no row and the denied unlink did not empty the
        // existing one.
        EXPECT_EQ(Links(a, &b, colleague), 1) << c.restrict;
        // Lifted before the next pass; otherwise the relation rule would still be in force and the
        // object rule would prove nothing.
        Sql(c.lift);
    }
    // A target the user may not see cannot be linked to.
    Sql("insert into security_objects(user_name, object_id, r_select, r_update, r_insdel, r_move) values('SYSDBA', " +
        Id(b) + ", 0, 0, 0, 0)");
    // The source is a new object with no rule of its own, so the refusal can only come from the
    // rule on B.
    const TRPL_KEY c = NewObject("C");
    EXPECT_FALSE(p.LinkObjectsRelation(c, b, error, key, colleague));
    EXPECT_EQ(error, "Access denied");
    EXPECT_EQ(Links(c, &b, colleague), 0);
}

INSTANTIATE_TEST_SUITE_P(NewGeneration, LinkRights4, ::testing::Values(Gen::V4), GenerationName);

class LinkRights3 : public LinkedObjectsDb {};

// On 3.x the relations right of the user's groups decides; administrators
// have every right, so the test works as a member of an ordinary group.
TEST_P(LinkRights3, AGroupWithoutTheRelationsRightCannotLink) {
    const TRPL_KEY a = NewObject("A"), b = NewObject("B");
    Sql("insert into security_groups(name) values('Clerks')");
    const std::string group = Value("select max(rpl_guid_id) from security_groups");
    Sql("insert into security_members(user_name, security_groups_db, security_groups_id) values('CLERK', 1, " + group +
        ")");
    // The right is taken away on A only. B gets no row, which the reverse link further down relies
    // on.
    Sql("insert into security_objects(security_groups_db, security_groups_id, objects_db, objects_id, r_rels) "
        "values(1, " + group + ", 1, " + Id(a) + ", 0)");
    Sql("grant design to clerk");
    TPlatform clerk;
    // A second connection for the ordinary user; the fixture's own connection stays open for the
    // checks. The role is granted before this login names it.
    ASSERT_TRUE(Login(clerk, "CLERK", "DESIGN")) << error;
    TRPL_KEY key;
    EXPECT_FALSE(clerk.LinkObjectsRelation(a, b, error, key, colleague));
    EXPECT_EQ(error, "Access denied");
    // The same two objects the other way round. B is now the source and A, with r_rels at 0, only
    // the target, so the link goes through: the source's right decides.
    ASSERT_TRUE(clerk.LinkObjectsRelation(b, a, error, key, colleague)) << error;
    EXPECT_FALSE(key.IsEmpty());
    clerk.Disconnect();
    EXPECT_EQ(Links(a, &b, colleague), 0);
    EXPECT_EQ(Links(b, &a, colleague), 1);
}

INSTANTIATE_TEST_SUITE_P(OldGeneration, LinkRights3, ::testing::Values(Gen::V3), GenerationName);

}  // namespace
}  // namespace kx::test
