// Place kinds and their text names.
#include <gtest/gtest.h>

#include "client/core/options/places.h"

namespace kx {
namespace {

TEST(PlacesTest, NamesAndKindsBothWays) {
    EXPECT_EQ(PlaceKindFromName("#recent"), 12);
    // A kind without a name gives an empty text, both in the gap at 17 and past either end.
    EXPECT_EQ(PlaceName(17), "");
    EXPECT_EQ(PlaceName(19), "");
    EXPECT_EQ(PlaceName(-1), "");
    EXPECT_EQ(PlaceName(0), "#data");
    EXPECT_EQ(PlaceName(18), "#bookcath");
    // Kind 17 is left out because its empty name leads to -1, not back to 17.
    for (int kind = 0; kind <= 18; ++kind)
        if (kind != 17) EXPECT_EQ(PlaceKindFromName(PlaceName(kind)), kind) << kind;
}

TEST(PlacesTest, NamesThatAreNoPlace) {
    for (const char* name : {"#", "", "recent", "#Recent", "#recent ", "##recent", "#17"})
        EXPECT_EQ(PlaceKindFromName(name), -1) << name;
}

}  // namespace
}  // namespace kx
