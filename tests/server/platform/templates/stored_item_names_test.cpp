// Names of copied templates and selections.
#include <gtest/gtest.h>

#include <set>
#include <string>

#include "server/platform/templates/stored_item_names.h"

namespace kx::test {
namespace {

TEST(StoredItemNames, TemplateCopiesCountOnFromTheirNumber) {
    const std::set<std::string> taken = {"Sales", "Sales 2", "Sales 3", "Sales 0"};
    auto isTaken = [&](const std::string& n) { return taken.count(n) > 0; };
    struct Case { const char* from; const char* copy; };
    // A trailing number from 1 up is a counter and counting goes on after it: "Sales 2" tries 3,
    // which is taken, then 4. A zero, "x1" or a bare "7" belongs to the name, so " 2" is added.
    for (const Case c : {Case{"Sales", "Sales 4"}, Case{"Sales 2", "Sales 4"}, Case{"Sales 0", "Sales 0 2"},
                         Case{"New", "New 2"}, Case{"Sales 9", "Sales 10"}, Case{"Sales x1", "Sales x1 2"},
                         Case{"7", "7 2"}})
        EXPECT_EQ(FreeTemplateName(c.from, isTaken), c.copy) << c.from;
    // The counter comes from the second argument and replaces the header's own, if it has one.
    EXPECT_EQ(CountedHeaderName("Prodej 3", "Sales 4"), "Prodej 4");
    EXPECT_EQ(CountedHeaderName("Prodej", "Sales 2"), "Prodej 2");
}

TEST(StoredItemNames, SelectionCopiesCountFromTwo) {
    const std::set<std::string> taken = {"Customers 2"};
    auto isTaken = [&](const std::string& n) { return taken.count(n) > 0; };
    // Unlike templates, the old counter is dropped and counting restarts: "Customers 5" gives 2,
    // or 3 when 2 is taken.
    EXPECT_EQ(FreeSelectionName("Customers 5", [](const std::string&) { return false; }), "Customers 2");
    EXPECT_EQ(FreeSelectionName("Customers 5", isTaken), "Customers 3");
    EXPECT_EQ(FreeSelectionName("Customers", isTaken), "Customers 3");
    EXPECT_EQ(FreeSelectionName("Customers 0", isTaken), "Customers 0 2");
}

}  // namespace
}  // namespace kx::test
