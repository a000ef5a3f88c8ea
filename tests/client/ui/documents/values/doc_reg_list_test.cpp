/*
 * Checks the tree frame that lets the user pick one value of a code list. Each test fills a list
 * by hand, gives it to the frame with the id to select, and then reads the check marks, the focus
 * and the chosen id back from the tree. The text of a column is tested apart, since it depends on
 * nothing but a value and a tag.
 */
#include "client/ui/documents/values/doc_reg_list.h"

#include <gtest/gtest.h>

#include "client/core/records/reg_lists.h"

namespace kx {
namespace {

// Colours: 1 warm (2 red, 3 orange), 4 cold (5 blue).
TRegList& Colours(TRegLists& lists) {
    TRegList& list = *lists.addRegTypeID(7);
    // An empty parent id marks a top-level value. Parents are appended before their children, and
    // the level is given by hand, so it has to agree with the parent.
    const auto value = [&](const std::string& key, const std::string& parent, int level, const char* name) {
        TRegListValue v;
        v.LIST_ID = key;
        v.LIST_PARENT_ID = parent;
        v.LIST_LEVEL = level;
        v.NAME_LONG = name;
        list.AppendValue(v);
    };
    value("1", "", 0, "warm");
    value("2", "1", 1, "red");
    value("3", "1", 1, "orange");
    value("4", "", 0, "cold");
    value("5", "4", 1, "blue");
    return list;
}

std::vector<std::string> Checked(TfrmDocRegList& frame) {
    std::vector<std::string> names;
    TVirtualStringTree* tree = frame.vstValues;
    // GetNext also goes down into children; otherwise the colours below warm and cold would be
    // missed.
    for (PVirtualNode n = tree->GetFirst(); n; n = tree->GetNext(n))
        if (tree->CheckState(n) == csCheckedNormal) names.push_back(tree->Text(n, 0));
    return names;
}

TEST(DocRegList, TheSelectedIdIsCheckedAndFocused) {
    TRegLists lists;
    TRegList& list = Colours(lists);
    // Id 4 shows that a value with children can be selected too. For the missing id 99 nothing is
    // checked, and the focus skips warm, which has children, and lands on red.
    const std::tuple<int64_t, std::vector<std::string>, std::string> cases[] = {
        {3, {"orange"}, "orange"},
        {4, {"cold"}, "cold"},
        {99, {}, "red"},  // not in the list: the first leaf
    };
    for (const auto& [id, checked, focused] : cases) {
        TfrmDocRegList frame(nullptr, nullptr, &list, id);
        // The total includes the children, so all five values are in the tree whichever id was
        // selected.
        EXPECT_EQ(frame.vstValues->TotalCount(), 5u);
        EXPECT_EQ(Checked(frame), checked) << id;
        ASSERT_TRUE(frame.vstValues->FocusedNode()) << id;
        EXPECT_EQ(frame.vstValues->Text(frame.vstValues->FocusedNode(), 0), focused) << id;
    }
}

TEST(DocRegList, CheckingASecondValueUnchecksTheFirst) {
    TRegLists lists;
    TRegList& list = Colours(lists);
    int changes = 0;
    TfrmDocRegList frame(nullptr, [&](TfrmDocRegList&) { ++changes; }, &list, 2);
    EXPECT_EQ(Checked(frame), std::vector<std::string>{"red"});
    TVirtualStringTree* tree = frame.vstValues;
    PVirtualNode blue = nullptr;
    for (PVirtualNode n = tree->GetFirst(); n; n = tree->GetNext(n))
        if (tree->Text(n, 0) == "blue") blue = n;
    ASSERT_TRUE(blue);
    tree->SetCheckState(blue, csCheckedNormal);
    // The handler expects the node to carry its new check already, so the state is set first. It
    // then clears the check of red, which makes the tree behave like a group of radio buttons.
    tree->OnChecked(tree, blue);
    EXPECT_EQ(Checked(frame), std::vector<std::string>{"blue"});
    EXPECT_EQ(frame.GetSelectedValue(), 5);
    // Clearing red along the way must not be reported as a second change.
    EXPECT_EQ(changes, 1);
}

TEST(DocRegList, ColumnTextsByTag) {
    TRegListValue v;
    v.NAME_LONG = "long";
    v.NAME_SHORT = "short";
    v.NAME = "name";
    v.SUBTYPE_ID = 12;
    v.NOTE = "note";
    // Tag 3 turns the numeric subtype into text, and a tag outside 0 to 4 gives an empty string,
    // not an error.
    const std::pair<int, std::string> cases[] = {{0, "long"}, {1, "short"}, {2, "name"}, {3, "12"}, {4, "note"}, {5, ""}};
    for (const auto& [tag, text] : cases) EXPECT_EQ(TfrmDocRegList::ColumnText(v, tag), text) << tag;
}

}  // namespace
}  // namespace kx
