// The rules of drops onto the object tree as tables: which drags the tree
// takes, what a drop means, what the drop menu offers and where the objects
// land; and the texts and documents of the commands the drops send.
#include <gtest/gtest.h>

#include "client/ui/objects/drop/object_drop_commands.h"
#include "client/ui/objects/drop/object_drop_rules.h"

namespace kx {
namespace {

// A drag inside the tree of the first selected node (1,44) of parent (1,40).
TDropSource OwnTree() {
    TDropSource s;
    s.Tag = kDropTagObjectTrees;
    s.IsTargetTree = true;
    s.SameConnection = true;
    s.Count = 1;
    // The parent key is the one Object() uses by default, but SameParentNode stays unset. Inside
    // one tree that flag decides, not the keys, so this source counts as coming from another level
    // until a test sets it.
    s.FirstKey = {1, 44};
    s.FirstParentKey = {1, 40};
    return s;
}

// An existing target row, by default the third child of (1,40). An empty key with an empty parent
// stands for the database root, so a test of a foreign level must pass its own parent.
TDropTarget Object(TRPL_KEY key, TRPL_KEY parent = {1, 40}, int index = 2) {
    TDropTarget t;
    t.Exists = true;
    t.Key = key;
    t.ParentKey = parent;
    t.LevelIndex = index;
    return t;
}

// One row of the acceptance table. The unposted flag is handed to the rule apart from source and
// target, and alone it turns the otherwise accepted drop of (1,44) onto (1,42) into a refusal.
struct TAcceptCase {
    const char* name;
    TDropSource source;
    TDropTarget target;
    uint8_t mode;
    bool unposted;
    bool accepted;
};

TEST(ObjectDropRules, TheTreeTakesOnlyDropsThatCanLandSomewhere) {
    // The variants change as little of OwnTree as possible, so a refusal can be put down to the
    // field that was set.
    TDropSource itself = OwnTree();
    itself.FirstIsTarget = true;
    TDropSource emptyKey = OwnTree();
    emptyKey.FirstKey = {};
    TDropSource grid = OwnTree();
    grid.Tag = 110;
    TDropSource list = OwnTree();
    list.Tag = kDropTagObjectLists;
    list.IsTargetTree = false;
    TDropSource classes = OwnTree();
    classes.Tag = kDropTagClasses;
    TDropTarget root = Object({}, {}, 0);
    TDropTarget security = Object({1, 50});
    security.SecurityRoot = true;
    // Like the database root this row has no key, yet a drop onto it is refused while one onto the
    // root is accepted. An empty key alone therefore does not mean the root; the SecurityRoot flag
    // has to be looked at too.
    TDropTarget emptySecurity = Object({}, {});
    emptySecurity.SecurityRoot = true;
    const TAcceptCase cases[] = {
        {"between siblings", OwnTree(), Object({1, 42}), odmAbove, false, true},
        {"onto a node", OwnTree(), Object({1, 42}), odmOnNode, false, true},
        {"onto itself", itself, Object({1, 44}), odmOnNode, false, false},
        {"a single row without key", emptyKey, Object({1, 42}), odmOnNode, false, false},
        {"unposted system edit", OwnTree(), Object({1, 42}), odmOnNode, true, false},
        {"nowhere", OwnTree(), Object({1, 42}), odmNowhere, false, false},
        {"no target row", OwnTree(), TDropTarget{}, odmOnNode, false, false},
        {"the system edit grid", grid, Object({1, 42}), odmOnNode, false, false},
        {"an object list", list, Object({1, 42}), odmBelow, false, true},
        {"a class tree", classes, Object({1, 42}), odmOnNode, false, true},
        {"above the database root", OwnTree(), root, odmAbove, false, false},
        {"below the database root", OwnTree(), root, odmBelow, false, false},
        {"onto the database root", OwnTree(), root, odmOnNode, false, true},
        {"beside a security root", OwnTree(), security, odmBelow, false, false},
        {"onto a security root", OwnTree(), security, odmOnNode, false, true},
        {"onto a security root without key", OwnTree(), emptySecurity, odmOnNode, false, false},
    };
    // EXPECT rather than ASSERT lets the remaining rows run after a failure, and the case name
    // tells which row it was.
    for (const TAcceptCase& c : cases)
        EXPECT_EQ(ObjectDropAccepted(c.source, c.target, c.mode, c.unposted), c.accepted) << c.name;
}

TEST(ObjectDropRules, ModifiersAndPlaceChooseTheOperation) {
    TDropSource siblings = OwnTree();
    siblings.SameParentNode = true;
    TDropSource other = OwnTree();
    other.IsTargetTree = false;
    other.SameParentNode = true;  // read only inside one tree
    // The keys are, in order, right button, Ctrl, Shift and the menu option. The first rows set
    // several at once to fix the precedence: the right button beats Ctrl, and Ctrl beats Shift.
    // odoNone means that nothing is chosen yet and the choice is left open.
    struct {
        const char* name;
        TDropSource source;
        uint8_t mode;
        TDropKeys keys;
        uint8_t operation;
    } cases[] = {
        {"right button", siblings, odmAbove, {true, true, true, false}, odoNone},
        {"Ctrl", siblings, odmAbove, {false, true, true, false}, odoAddRelation},
        {"Shift", siblings, odmOnNode, {false, false, true, false}, odoDuplicateTo},
        {"the menu option", siblings, odmAbove, {false, false, false, true}, odoNone},
        {"between siblings", siblings, odmBelow, {}, odoChangeIndex},
        {"onto a sibling", siblings, odmOnNode, {}, odoMoveTo},
        {"between other rows", OwnTree(), odmAbove, {}, odoMoveTo},
        {"from another tree", other, odmAbove, {}, odoMoveTo},
    };
    for (const auto& c : cases) EXPECT_EQ(ChooseObjectDropOperation(c.source, c.mode, c.keys), c.operation) << c.name;
}

TEST(ObjectDropRules, TheMenuOffersWhatTheDropAllows) {
    // Every operation has its own bit, so an offer is a sum of masks. The two ways of copying are
    // offered together. The wizard bit is no operation: it accompanies each offer that is not
    // empty, and a drop that allows nothing gives plain 0.
    const uint16_t order = DropBit(odoChangeIndex), move = DropBit(odoMoveTo), link = DropBit(odoAddRelation),
                   copies = DropBit(odoDuplicateTo) | DropBit(odoDuplicateToN), transfer = DropBit(odoIntTransfer),
                   split = DropBit(odoIntSplit), wizard = kDropWizardBit;
    TDropSource siblings = OwnTree();
    siblings.SameParentNode = true;
    // A node cannot move below itself, so this flag takes the move out of the offer while linking
    // and copying stay.
    TDropSource descendant = OwnTree();
    descendant.TargetBelowFirst = true;
    // Interval transfer and split work on a single object; with three rows both disappear from the
    // offer.
    TDropSource three = OwnTree();
    three.Count = 3;
    TDropSource elsewhere = OwnTree();
    elsewhere.SameConnection = false;
    // Between two trees no node can be shared, so the parent keys are compared instead: (1,40) on
    // both sides still gives reordering although SameParentNode is unset.
    TDropSource otherTree = OwnTree();
    otherTree.IsTargetTree = false;
    TDropSource ancestor = otherTree;
    ancestor.FirstIsTargetAncestor = true;
    TDropSource list = otherTree;
    list.Tag = kDropTagObjectLists;
    // A clipboard source has neither a tag nor a parent key here. Only the cut is refused on the
    // row of its own key; a copy may be pasted onto its original and gets the full offer of a drop
    // onto a node.
    TDropSource clip;
    clip.Clipboard = true;
    clip.SameConnection = true;
    clip.Count = 1;
    clip.FirstKey = {1, 42};
    TDropSource cut = clip;
    cut.ClipboardCut = true;
    TDropTarget security = Object({1, 50});
    security.SecurityRoot = true;
    struct {
        const char* name;
        TDropSource source;
        TDropTarget target;
        uint8_t mode;
        uint16_t offered;
    } cases[] = {
        {"between siblings", siblings, Object({1, 42}), odmAbove, order | copies | split | wizard},
        {"onto a sibling", siblings, Object({1, 42}), odmOnNode, move | link | copies | transfer | split | wizard},
        {"beside another parent's row", OwnTree(), Object({1, 20}, {1, 10}), odmBelow, move | copies | split | wizard},
        {"onto a descendant", descendant, Object({1, 45}, {1, 44}), odmOnNode, link | copies | transfer | split | wizard},
        {"three rows onto a node", three, Object({1, 42}), odmOnNode, move | link | copies | wizard},
        {"another connection", elsewhere, Object({1, 42}), odmOnNode, 0},
        {"another tree, same parent", otherTree, Object({1, 42}), odmAbove, order | copies | split | wizard},
        {"another tree, onto a descendant", ancestor, Object({1, 45}, {1, 44}), odmOnNode,
         link | copies | transfer | split | wizard},
        {"an object list never reorders", list, Object({1, 42}), odmAbove, copies | split | wizard},
        {"beside a security root", OwnTree(), security, odmBelow, copies | split | wizard},
        {"the clipboard", clip, Object({1, 20}, {1, 10}), odmBelow, move | copies | split | wizard},
        {"a cut onto itself", cut, Object({1, 42}), odmOnNode, 0},
        {"a copy onto itself", clip, Object({1, 42}), odmOnNode, move | link | copies | transfer | split | wizard},
        {"onto the row of its own key", otherTree, Object({1, 44}), odmOnNode, 0},
    };
    // Linking and interval transfer appear only for drops onto a node, reordering only for drops
    // beside one. For example (1,44) above its sibling (1,42) gives order, copies, split and
    // wizard, but no move.
    for (const auto& c : cases)
        EXPECT_EQ(OfferedObjectDropOperations(c.source, c.target, c.mode), c.offered) << c.name;
}

TEST(ObjectDropRules, ThePlaceFollowsTheTargetRow) {
    // The place for an object new to the level: above row 2 it takes place 2, below it place 3.
    // Onto a node there is no place among the siblings, and -1 says so.
    EXPECT_EQ(ObjectDropLevelIndex(odmAbove, 2), 2);
    EXPECT_EQ(ObjectDropLevelIndex(odmBelow, 2), 3);
    EXPECT_EQ(ObjectDropLevelIndex(odmOnNode, 2), -1);
    // Reordering: the target's place, after it when below; behind the first
    // row an object that already stands there goes first.
    EXPECT_EQ(ObjectDropOrderIndex(odmAbove, 2, 3), 2);
    // The third argument is the place the object has now. Going from 0 to below row 2 gives 3, not
    // 2: the place is not reduced for the gap the object leaves behind.
    EXPECT_EQ(ObjectDropOrderIndex(odmBelow, 2, 0), 3);
    EXPECT_EQ(ObjectDropOrderIndex(odmBelow, 0, 1), 0);
    EXPECT_EQ(ObjectDropOrderIndex(odmBelow, 0, 3), 1);
    // A row 20 high: its upper and lower five pixels are beside it.
    const struct {
        // The values lie on both sides of each border. The row covers 100 to 119, so 120 is
        // already outside, just as 99 is.
        int y;
        uint8_t mode;
    } heights[] = {{99, odmNowhere}, {100, odmAbove}, {104, odmAbove}, {105, odmOnNode},
                   {114, odmOnNode}, {115, odmBelow}, {119, odmBelow}, {120, odmNowhere}};
    for (const auto& h : heights) EXPECT_EQ(ObjectDropModeAt(h.y, 100, 20), h.mode) << h.y;
}

TEST(ObjectDropCommands, ParameterTextsQuoteTheirPairs) {
    // The old place is passed by pointer because it is optional: null leaves the whole oldIndex
    // pair out instead of sending an empty one.
    const int old = 3;
    EXPECT_EQ(ChangeObjectIndexParams({1, 44}, 2, &old), "\"key=1,44\",\"levelIndex=2\",\"oldIndex=3\"");
    EXPECT_EQ(ChangeObjectIndexParams({1, 44}, 2, nullptr), "\"key=1,44\",\"levelIndex=2\"");
    EXPECT_EQ(MoveObjectParams({1, 20}, {1, 40}, -1), "\"key=1,20\",\"parentKey=1,40\",\"levelIndex=-1\"");
    EXPECT_EQ(LinkObjectsRelationParams({1, 11}, {1, 13}, {1, -1}),
              "\"ObjectKeyFrom=1,11\",\"ObjectKeyTo=1,13\",\"RelationKey=1,-1\"");
    // A quote inside a value is doubled, so a"b travels as a""b and does not end the pair early.
    // An empty value still sends its pair.
    EXPECT_EQ(IntervalTransferParams({1, 1}, {1, 2}, {1, 3}, {1, 4}, "a\"b", ""),
              "\"srcObjKey=1,1\",\"dstObjKey=1,2\",\"srcKey=1,3\",\"dstKey=1,4\",\"data=a\"\"b\",\"datato=\"");
    // Here levelIndex stands outside the quotes, unlike in the move and reorder texts. The
    // expected strings fix such differences exactly, so the builders cannot be unified without
    // changing what is sent.
    EXPECT_EQ(IntervalSplitParams({1, 3}, {1, 40}, "1", "5", 2),
              "\"srcKey=1,3\",\"parentKey=1,40\",\"data=1\",\"datato=5\",levelIndex=2");
}

TEST(ObjectDropCommands, DataSetsHoldOneRowPerObject) {
    // The empty parent key must become two null columns, not zeros. SOL_ID occurs twice in a row,
    // first for the object and then for the parent, so only the column order tells them apart.
    const std::string moved = MoveObjectsDataSet(4, {{1, 41}, {1, 42}}, {}, 3);
    EXPECT_NE(moved.find("<R><SOL_ID type=\"integer\">1</SOL_ID><OBJECT_ID type=\"integer\">41</OBJECT_ID>"
                         "<SOL_ID type=\"integer\" isNull=\"1\"/><PARENT_ID type=\"integer\" isNull=\"1\"/>"
                         "<ORDER_ID type=\"integer\">3</ORDER_ID></R>"),
              std::string::npos)
        << moved;
    // The places run on from the given one: 41 gets 3 and 42 gets 4, which keeps the objects in
    // the order of the list.
    EXPECT_NE(moved.find("<ORDER_ID type=\"integer\">4</ORDER_ID>"), std::string::npos) << moved;
    // Onto a node (no place) the place column is left out.
    const std::string last = MoveObjectsDataSet(3, {{5, 41}}, {5, 40}, -1);
    // The closing tag directly behind the parent column shows that nothing follows it. The first
    // argument, 3 instead of 4, also switches to other column names.
    EXPECT_NE(last.find("<PARENT_OBJECTS_ID type=\"integer\">40</PARENT_OBJECTS_ID></R>"), std::string::npos) << last;
    EXPECT_EQ(last.find("LEVEL_INDEX"), std::string::npos) << last;
    // Counting starts at the given place 0, so the second object must get 1.
    const std::string order = ChangeObjectsIndexDataSet(4, {{1, 41}, {1, 42}}, 0);
    EXPECT_NE(order.find("<OBJECT_ID type=\"integer\">42</OBJECT_ID><ORDER_ID type=\"integer\">1</ORDER_ID>"),
              std::string::npos)
        << order;
    // The first argument selects between two sets of column names; the call below with false
    // yields RELATIONS_DB and RELATIONS_ID. The second object is the one checked, to show that
    // target and relation are repeated in each row.
    const std::string links = LinkObjectsRelationsDataSet(true, 1, {{1, 41}, {1, 42}}, {1, 13}, {1, -1});
    EXPECT_NE(links.find("<R><SOL_ID type=\"integer\">1</SOL_ID><OBJECT_ID_FROM type=\"integer\">42</OBJECT_ID_FROM>"
                         "<OBJECT_ID_TO type=\"integer\">13</OBJECT_ID_TO><RELATION_ID type=\"integer\">-1</RELATION_ID>"),
              std::string::npos)
        << links;
    const std::string full = LinkObjectsRelationsDataSet(false, 1, {{1, 41}}, {1, 13}, {1, -1});
    EXPECT_NE(full.find("<RELATIONS_DB type=\"integer\">1</RELATIONS_DB><RELATIONS_ID type=\"integer\">-1"),
              std::string::npos)
        << full;
}

}  // namespace
}  // namespace kx
