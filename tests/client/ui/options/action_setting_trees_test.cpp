// The two trees of the action settings over a list of items: grouping by
// category path, the chosen list's order and what posting makes of it.
#include <gtest/gtest.h>

#include "client/core/session/ex_info_list.h"
#include "client/ui/options/action_setting_trees.h"

namespace kx {
namespace {

// Exercises the two action trees without a window, on items made from short specs. Fill turns the
// specs into items, builds both trees from them, sorts the chosen list and clears the modified
// flag, so a test starts from an unchanged state. Edits then go through the trees object, and
// nothing reaches the items before Post writes their place and visibility. Display texts and child
// order serve as the evidence.
struct ItemSpec {
    std::string location;
    int order;
    bool visible;
    std::string category;
};

class ActionSettingsTrees : public ::testing::Test {
protected:
    void Fill(const std::vector<ItemSpec>& specs) {
        for (const ItemSpec& s : specs) {
            auto item = std::make_unique<TKX_ExInfo>();
            item->Kind = eikRPT;
            item->Location = s.location;
            item->Visible = s.visible;
            item->Order = s.order;
            item->Cathegory = s.category;
            items.AddItem(std::move(item));
        }
        // The trees are emptied before they are filled, so a second Fill in the same test does not
        // add to old nodes. Items are not cleared here; the caller does that.
        trees.Clear({});
        trees.FillKind(eikRPT, items, {});
        trees.SortChosen();
        // Reset last, so that a later true value comes from the test's own edits.
        trees.Modified = false;
    }
    std::vector<std::string> Chosen() {
        std::vector<std::string> names;
        for (PVirtualNode n = output.GetFirstChild(nullptr); n; n = output.GetNextSibling(n))
            names.push_back(trees.DisplayText(n));
        return names;
    }
    TKX_ExInfo& Item(const std::string& location) {
        for (int i = 0; i < items.GetCount(); ++i)
            if (items.GetItem(i).Location == location) return items.GetItem(i);
        // An unknown name is a mistake in the test and ends it, since no reference could be
        // returned.
        throw std::runtime_error(location);
    }

    TVirtualStringTree input, output;
    TKX_ExInfoList items;
    // Declared after the two trees it refers to, so it is destroyed before them.
    TActionSettingTrees trees{input, output};
};

TEST_F(ActionSettingsTrees, ChosenListOrdersByPlaceThenName) {
    struct Case {
        std::vector<ItemSpec> items;
        std::vector<std::string> chosen;
    };
    // Place 0 means no place: such items follow the numbered ones by name, so y at 4 precedes x
    // and z. Equal places fall back to the name regardless of case, which puts A before b. A
    // hidden item stays out of the list.
    const std::vector<Case> cases = {
        {{{"c", 3, true, ""}, {"a", 1, true, ""}}, {"a", "c"}},
        {{{"b", 2, true, ""}, {"A", 2, true, ""}, {"c", 1, true, ""}}, {"c", "A", "b"}},
        {{{"z", 0, true, ""}, {"y", 4, true, ""}, {"x", 0, true, ""}}, {"y", "x", "z"}},
        {{{"p", -1, false, ""}, {"q", 0, true, ""}}, {"q"}},
    };
    for (const Case& c : cases) {
        items.Clear();
        Fill(c.items);
        EXPECT_EQ(Chosen(), c.chosen) << c.chosen.front();
    }
}

TEST_F(ActionSettingsTrees, CategoryPathsShareFolders) {
    // The backslash separates folder levels: r1 and r3 share the folder 2024 inside Sales, and r4
    // without a category hangs directly under the kind root.
    Fill({{"r1", 1, true, "Sales\\2024"}, {"r2", 2, true, "Sales"}, {"r3", 3, false, "Sales\\2024"}, {"r4", 4, true, ""}});
    PVirtualNode root = input.GetFirstChild(nullptr);
    ASSERT_NE(root, nullptr);
    EXPECT_EQ(input.GetNextSibling(root), nullptr);  // one kind root
    PVirtualNode sales = input.GetFirstChild(root);
    ASSERT_EQ(trees.DisplayText(sales), "Sales");
    PVirtualNode year = input.GetFirstChild(sales);
    ASSERT_EQ(trees.DisplayText(year), "2024");
    ASSERT_EQ(year->ChildCount(), 2u);
    EXPECT_EQ(trees.DisplayText(year->Children[1].get()), "r3");
    EXPECT_EQ(trees.DisplayText(input.GetNextSibling(sales)), "r4");
    EXPECT_TRUE(input.Expanded(root));
    EXPECT_FALSE(input.Expanded(sales));
    EXPECT_EQ(Chosen(), (std::vector<std::string>{"r1", "r2", "r4"}));
    // Only leaves join the chosen list, each once.
    PVirtualNode r3 = year->Children[1].get();
    // A folder and a leaf that is already chosen are both ignored, and the modified flag stays
    // off.
    trees.Add(sales);
    trees.Add(year->Children[0].get());
    EXPECT_FALSE(trees.Modified);
    trees.Add(r3);
    EXPECT_TRUE(input.IsDisabled(r3));
    // A newly added leaf goes to the end; the list is not sorted again.
    EXPECT_EQ(Chosen(), (std::vector<std::string>{"r1", "r2", "r4", "r3"}));
}

TEST_F(ActionSettingsTrees, PostingGivesPlacesAndHidesTheRest) {
    Fill({{"a", 1, true, ""}, {"b", 2, true, ""}, {"c", 3, true, ""}, {"d", -1, false, ""}});
    trees.Move(output.GetFirstChild(nullptr), -1);  // the first goes nowhere
    // From a, b, c the third moves up to give a, c, b. The next call takes c from index 1 and
    // gives c, a, b. The parent of the first node is the invisible root, whose children are the
    // whole list.
    trees.Move(output.GetFirstChild(nullptr)->Parent->Children[2].get(), -1);
    trees.Move(output.GetFirstChild(nullptr)->Parent->Children[1].get(), -1);
    EXPECT_EQ(Chosen(), (std::vector<std::string>{"c", "a", "b"}));
    trees.Remove(output.GetFirstChild(nullptr)->Parent->Children[2].get());
    trees.Post();
    // Places are counted anew from 1 over what is left, so c gets 1 and a gets 2. The removed b
    // ends up like d, which was never chosen: place -1 and hidden.
    const std::vector<std::pair<std::string, std::pair<int, bool>>> expected = {
        {"c", {1, true}}, {"a", {2, true}}, {"b", {-1, false}}, {"d", {-1, false}}};
    for (const auto& [location, state] : expected) {
        EXPECT_EQ(Item(location).Order, state.first) << location;
        EXPECT_EQ(Item(location).Visible, state.second) << location;
    }
    trees.RemoveAll();
    EXPECT_TRUE(Chosen().empty());
    // Emptying the list must free the leaves on the left again, or they could not be added back.
    for (PVirtualNode n = input.GetFirst(); n; n = input.GetNext(n)) EXPECT_FALSE(input.IsDisabled(n));
}

}  // namespace
}  // namespace kx
