// The higher of two program versions, compared as numbers.
#include <gtest/gtest.h>

#include "client/core/caches/solution_versions.h"

namespace kx {
namespace {

TEST(SolutionVersions, HigherVersion) {
    struct TCase {
        const char *A, *B, *Higher;
    };
    const TCase cases[] = {
        {"", "", ""},
        {"4.0.9.120", "", "4.0.9.120"},
        {"", "4.1.0.0", "4.1.0.0"},
        {"4.1.0.0", "4.0.9.120", "4.1.0.0"},
        {"4.0.9.120", "4.0.9.120", "4.0.9.120"},
        {"4.0.10.0", "4.0.9.120", "4.0.10.0"},  // numbers, not texts
        {"4.x.1", "4.0.2", "4.0.2"},            // a part that is no number counts 0
        {"4.0.0.70000", "4.0.0.5000", "4.0.0.5000"},  // 70000 read as 16 bits is 4464
        {"4", "3.9.9.9", "4"},
    };
    for (const TCase& c : cases) EXPECT_EQ(HigherVersion(c.A, c.B), c.Higher) << c.A << " vs " << c.B;
}

}  // namespace
}  // namespace kx
