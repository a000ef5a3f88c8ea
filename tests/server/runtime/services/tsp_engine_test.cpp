// The TSP engine ends every run without a result and touches no stream.
#include <gtest/gtest.h>

#include <sstream>

#include "server/runtime/services/tsp_engine.h"

namespace kx::test {
namespace {

TEST(TspEngine, EveryRunEndsWithoutResult) {
    std::ostringstream result, errors;
    uint8_t kind = 7;
    EXPECT_FALSE(ExecuteTSP(nullptr, "a=1", &result, true, kind, &errors));
    EXPECT_EQ(kind, 0);
    EXPECT_TRUE(result.str().empty());
    EXPECT_TRUE(errors.str().empty());
}

}  // namespace
}  // namespace kx::test
