// The toggle rules of the rights windows: companions of each letter, the
// class lock on objects, and items that go back to the defaults.
#include <gtest/gtest.h>

#include "client/core/security/security_rights_rules.h"

namespace kx {
namespace {

using K = TSecurityTableType;

TEST(RightsToggle, LettersCarryTheirCompanions) {
    struct TCase {
        K kind;
        TSecRights start;
        int n;
        TSecRights expected;
    };
    const TCase cases[] = {
        {K::Class, {1, 1, 1, 1}, 0, {0, 0, 0, 0}},  // S off clears U, I, M
        {K::Class, {0, 0, 0, 0}, 2, {1, 1, 1, 1}},  // I on sets S, U, M
        {K::Class, {1, 1, 1, 1}, 1, {1, 0, 0, 1}},  // U off clears I
        {K::Class, {0, 0, 0, 0}, 1, {1, 1, 0, 0}},  // U on sets S
        {K::Class, {1, 1, 1, 1}, 3, {1, 1, 0, 0}},  // M off clears I
        {K::Class, {0, 0, 0, 0}, 3, {1, 0, 0, 1}},  // M on sets S
        {K::Object, {1, 1, 1, 1}, 0, {0, 0, 0, 0}},
        {K::Prop, {0, 0, 0, 0}, 1, {1, 1, 0, 0}},  // U on sets S
        {K::Prop, {1, 1, 0, 0}, 0, {0, 0, 0, 0}},  // S off clears U
        {K::Rel, {1, 1, 0, 0}, 1, {1, 0, 0, 0}},
        {K::Prop, {1, 1, 0, 0}, 2, {1, 1, 0, 0}},  // no third letter
        {K::Solution, {0, 0, 0, 0}, 0, {1, 0, 0, 0}},
        {K::Template, {1, 0, 0, 0}, 0, {0, 0, 0, 0}},
        {K::Template, {1, 0, 0, 0}, 1, {1, 0, 0, 0}},
    };
    for (const TCase& c : cases) {
        SCOPED_TRACE(testing::Message() << "kind " << static_cast<int>(c.kind) << " n " << c.n);
        TSecRights rights = c.start;
        ToggleRights(c.kind, rights, c.n);
        EXPECT_EQ(rights, c.expected);
    }
}

TEST(RightsToggle, ObjectLetterDeniedByTheClassShowsTwoAndDoesNotChange) {
    TSecClass classRight;
    classRight.Rights = {1, 0, 1, 1};
    EXPECT_EQ(RightsCellValues(K::Object, nullptr, &classRight), (TSecRights{1, 2, 1, 1}));
    EXPECT_EQ(RightsCellValues(K::Object, nullptr, nullptr), (TSecRights{1, 1, 1, 1}));

    TSecRightsTable rights;
    EXPECT_FALSE(ToggleRightInTable(rights, K::Object, 0, 99, "EDITORS", 1, &classRight));
    EXPECT_TRUE(rights.empty());
    // S off would clear W too, but the class keeps it; I on then brings the
    // item back to the defaults, and a new item at the defaults is dropped.
    ASSERT_TRUE(ToggleRightInTable(rights, K::Object, 0, 99, "EDITORS", 0, &classRight));
    EXPECT_EQ(rights.at(ObjectRightsKey(99, "EDITORS"))->Rights, (TSecRights{0, 1, 0, 0}));
    ASSERT_TRUE(ToggleRightInTable(rights, K::Object, 0, 99, "EDITORS", 2, &classRight));
    EXPECT_TRUE(rights.empty());
}

TEST(RightsToggle, NewItemsBackAtTheDefaultsLeaveTheTableStoredOnesAreDeleted) {
    TSecRightsTable rights;
    ToggleRightInTable(rights, K::Solution, 20, 0, "EDITORS", 0);
    ASSERT_EQ(rights.size(), 1u);
    const TSecRightsItem& sol = *rights.at(SolutionRightsKey(20, "EDITORS"));
    EXPECT_EQ(sol.State, 2);
    EXPECT_EQ(sol.Rights[0], 1);
    ToggleRightInTable(rights, K::Solution, 20, 0, "EDITORS", 0);
    EXPECT_TRUE(rights.empty());

    ToggleRightInTable(rights, K::Class, 17, 5, "EDITORS", 0);
    EXPECT_EQ(rights.at(ClassRightsKey(17, 5, "EDITORS"))->Rights, (TSecRights{0, 0, 0, 0}));
    ToggleRightInTable(rights, K::Class, 17, 5, "EDITORS", 2);
    EXPECT_TRUE(rights.empty());

    auto stored = NewRightsItem(K::Class);
    stored->SolId = 17, stored->Id = 5, stored->UserName = "EDITORS", stored->Rights = {1, 1, 0, 1};
    rights[ClassRightsKey(17, 5, "EDITORS")] = std::move(stored);
    ToggleRightInTable(rights, K::Class, 17, 5, "EDITORS", 2);
    EXPECT_EQ(rights.at(ClassRightsKey(17, 5, "EDITORS"))->State, 3);
    EXPECT_EQ(rights.at(ClassRightsKey(17, 5, "EDITORS"))->Rights, (TSecRights{1, 1, 1, 1}));
}

TEST(RightsToggle, ManagerCellsKeepDefaultsForTheWriter) {
    TSecRightsTable rights;
    StoreCellRights(rights, K::Object, 0, 99, "EDITORS", {1, 2, 0, 1});
    const TSecRightsItem& item = *rights.at(ObjectRightsKey(99, "EDITORS"));
    EXPECT_EQ(item.State, 2);
    EXPECT_EQ(item.Rights, (TSecRights{1, 1, 0, 1}));
    StoreCellRights(rights, K::Object, 0, 99, "EDITORS", {1, 1, 1, 1});
    EXPECT_EQ(rights.size(), 1u);
}

}  // namespace
}  // namespace kx
