// The actions on relations against the real KxSrv4: links added, their
// targets changed through the choosers of the server's relation list (also
// for links without a target), and links deleted (isql-fb).
#include <gtest/gtest.h>

#include <QCheckBox>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>

#include "client/core/records/client_records.h"
#include "common/language/language_manager.h"
#include "group_actions_fixture.h"
#include "group_actions_server.h"

namespace kx {
namespace {

using test::SchemaGeneration;
using test::WaitUntil;

// Takes links through their whole life: added by one wizard, given another target by a second,
// deleted by a third, with a count in the table after each step. The object and relation pickers
// are replaced by functions that fill in a key and return true, while the choosers for existing
// links show the list the server sends. Changing and deleting must wait for that list before their
// page appears. A second test covers links whose target is NULL.
class GroupRelationActionsServer : public test::GroupActionsServerFixture {
protected:
    // The text given is added after AND, so it must be a complete condition; 1 = 1 counts every
    // link. The count comes back as text.
    std::string Links(const char* where) {
        return IsqlValue(std::string("SELECT COUNT(*) FROM OBJECT_RELS WHERE RELATION_ID = -1 AND STATE_FLAG = 0 AND "
                                     "OBJECT_ID_FROM IN (10, 11, 13) AND ") + where);
    }
    std::unique_ptr<TfrmGroupActions> OpenWithList(uint8_t action) {
        auto w = Open(action);
        // Expects rather than asserts, because a fatal assertion cannot be used in a function that
        // returns a value.
        EXPECT_TRUE(WaitUntil([&] { return w->CurrentPage() == action; })) << ::testing::PrintToString(boxes);
        return w;
    }
    static void Target(TfrmGroupActions& w, int64_t id, const char* name) {
        // The function runs later, when a button is clicked, so the id and the pointer are
        // captured by value. The name must live that long, which literals do.
        w.PickObject = [id, name](QPoint, TObjectData& d) {
            d.Key = {1, id};
            d.Name = name;
            return true;
        };
    }
};

TEST_P(GroupRelationActionsServer, LinksAreAddedTheirTargetsChangedAndTheyAreDeleted) {
    auto add = Open(gaAddRelation);
    Target(*add, -5, "Eva");
    add->PickRelation = [](QRect, TRelationData& d) {
        // The same relation as in the count of Links, otherwise the links made here would not be
        // seen.
        d.Key = {0, -1};
        d.Name = "Colleague";
        return true;
    };
    add->AddRelTarget.Button->click();
    add->AddRelType.Button->click();
    ASSERT_TRUE(Proceed(*add)) << ::testing::PrintToString(boxes);
    EXPECT_EQ(add->lblHint->text().toStdString(), LangConst("GA_RELATIONSADDED")) << ::testing::PrintToString(boxes);
    // One link for each of the objects 10, 11 and 13.
    EXPECT_EQ(Links("OBJECT_ID_TO = -5"), "3");

    // A new wizard asks for the relation list afresh, so Eva is offered as a target because of the
    // links just added.
    auto change = OpenWithList(gaChangeRelation);
    ASSERT_TRUE(change->RelTargetChooser && change->RelTypeChooser);
    test::ChooseOnChooser("Eva");
    change->EditRelOldTarget.Button->click();
    ASSERT_EQ(change->KeyA.ID, -5);
    // The old type stays unchosen; the target alone selects the links to change.
    change->btnNext->click();
    Target(*change, -6, "Jan");
    change->EditRelNewTarget.Button->click();
    ASSERT_TRUE(Proceed(*change)) << ::testing::PrintToString(boxes);
    EXPECT_EQ(change->lblHint->text().toStdString(), LangConst("GA_RELATIONSCHANGED")) << ::testing::PrintToString(boxes);
    EXPECT_EQ(Links("OBJECT_ID_TO = -6"), "3");

    auto del = OpenWithList(gaDeleteRelation);
    // Deletes by type this time and leaves the target open, so the new target of the links does
    // not matter.
    test::ChooseOnChooser("Colleague");
    del->DelRelType.Button->click();
    ASSERT_EQ(del->KeyB.ID, -1);
    ASSERT_TRUE(Proceed(*del)) << ::testing::PrintToString(boxes);
    EXPECT_EQ(del->lblHint->text().toStdString(), LangConst("GA_RELATIONSDELETED")) << ::testing::PrintToString(boxes);
    EXPECT_EQ(Links("1 = 1"), "0");
}

TEST_P(GroupRelationActionsServer, TheNoTargetRowChangesTheLinksWithoutATarget) {
    // One link without a target and one that leads to -5; the second must come through unchanged.
    Isql({"INSERT INTO OBJECT_RELS (OREL_ID, OBJECT_ID_FROM, OBJECT_ID_TO, RELATION_ID) VALUES (950, 10, NULL, -1)",
          "INSERT INTO OBJECT_RELS (OREL_ID, OBJECT_ID_FROM, OBJECT_ID_TO, RELATION_ID) VALUES (951, 11, -5, -1)"});
    auto w = OpenWithList(gaChangeRelation);
    test::ChooseOnChooser(LangConst("STR_NO_TARGET"));
    w->EditRelOldTarget.Button->click();
    // A database id of -1 marks the row for links without a target and keeps it apart from an
    // unset key.
    ASSERT_EQ(w->KeyA.DbID, -1);
    w->btnNext->click();
    Target(*w, -6, "Jan");
    w->EditRelNewTarget.Button->click();
    ASSERT_TRUE(Proceed(*w)) << ::testing::PrintToString(boxes);
    EXPECT_EQ(sent.back(), "ChangeObjectsRelation SOL_ID=1,OldObjID=0,NewObjID=-6");
    // COALESCE turns a missing target into 0, so a link that was not changed would show up as 0
    // instead of -6.
    EXPECT_EQ(IsqlValues("SELECT COALESCE(OBJECT_ID_TO, 0) FROM OBJECT_RELS WHERE OREL_ID IN (950, 951) ORDER BY OREL_ID"),
              (std::vector<std::string>{"-6", "-5"}));
}

INSTANTIATE_TEST_SUITE_P(Generations, GroupRelationActionsServer, ::testing::Values(SchemaGeneration::V4),
                         test::GenerationName);

}  // namespace
}  // namespace kx
