/*
 * Pins command name hashes to fixed numbers and shows that session ids are the same hash taken
 * over a start time and a number.
 */
#include "server/runtime/daemon/command_hash.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

// Hashes are signed and may be negative; letter case must not change them.
TEST(CommandHash, KnownValuesAndLetterCase) {
    EXPECT_EQ(CommandNameHash("login"), 281741482);
    EXPECT_EQ(CommandNameHash("getSessionID"), -1965431885);
    EXPECT_EQ(CommandNameHash("GETSESSIONID"), -1965431885);
    EXPECT_EQ(CommandNameHash("getsessionid"), -1965431885);
    EXPECT_NE(CommandNameHash("getDateTime"), CommandNameHash("getDateTim"));
}

TEST(CommandHash, SessionIdsDependOnStartTimeAndNumber) {
    const TDateTime start = 46000.5;
    // Start 46000.5 and number 1 are joined by an underscore before hashing.
    EXPECT_EQ(MakeSessionID(start, 1), CommandNameHash("46000.5_1"));
    EXPECT_NE(MakeSessionID(start, 1), MakeSessionID(start, 2));
    EXPECT_NE(MakeSessionID(start, 1), MakeSessionID(start + 0.001, 1));
}

}  // namespace
}  // namespace kx
