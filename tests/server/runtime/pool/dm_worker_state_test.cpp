/*
 * Checks how DeriveDMWState combines a thread state and a stored state into a single seen state,
 * and that a pair it rejects raises EDMWStateException.
 */
#include "server/runtime/pool/dm_worker.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

using W = TThrWorkerState;
using S = TDMW_State;

TEST(DMWorkerState, DerivedFromThreadAndStoredState) {
    // The thread state alone does not decide the result: Working turns a stored Created into
    // Preparing but Params into Computing, and Error turns a stored ErrorHanding into Created.
    struct Case {
        W thread;
        S stored;
        S seen;
    } cases[] = {
        {W::Starting, S::Created, S::Created},         {W::WaitForEvent, S::Prepared, S::Prepared},
        {W::WaitForEvent, S::Result, S::Result},       {W::Working, S::Created, S::Preparing},
        {W::Working, S::Prepared, S::Computing},       {W::Working, S::Params, S::Computing},
        {W::Notify, S::Params, S::Params},             {W::Notify, S::ErrorHanding, S::ErrorHanding},
        {W::Canceling, S::Params, S::Preparing},       {W::Canceling, S::Result, S::Computing},
        {W::Error, S::Created, S::PrepareErrorHanding}, {W::Error, S::Params, S::ErrorHanding},
        {W::Error, S::ErrorHanding, S::Created},
    };
    for (const Case& c : cases)
        EXPECT_EQ(DeriveDMWState(c.thread, c.stored), c.seen)
            << WorkerStateName(c.thread) << " " << DMWStateName(c.stored);
}

TEST(DMWorkerState, InvalidPairsNameBothStates) {
    try {
        DeriveDMWState(W::Starting, S::Prepared);
        // Reached only when nothing was thrown; an exception of another type is not caught here
        // and fails the test too.
        FAIL();
    } catch (const EDMWStateException& e) {
        EXPECT_STREQ(e.what(), "TThrBaseDMWorker : invalid internal State Starting dmwState Prepared");
    }
    EXPECT_THROW(DeriveDMWState(W::WaitForEvent, S::ErrorHanding), EDMWStateException);
}

}  // namespace
}  // namespace kx
