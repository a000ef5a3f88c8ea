// How a double click and the action menu change a pair's proposed actions.
#include <gtest/gtest.h>

#include <vector>

#include "client/core/outlook/outlook_sync_actions.h"

namespace kx {
namespace {

// Drives pairs of rows, a database side d and an Outlook side o, through the toggle, the menu
// state and the direct setting of an action. Each row carries its own action number, and the tests
// always compare both, since choosing an action on one side usually clears the other. In these
// tables 1 and 3 insert and update in Outlook and sit on d, while 2, 4 and 5 insert, update and
// delete and sit on o. A 7 on both sides is a conflict and 0 means no action.
TSyncRow ActionRow(int kind, bool keyed, int outlookIndex, uint8_t action) {
    TSyncRow row;
    row.Kind = kind;
    TContactItem c;
    if (keyed) c.Key = {3, 50};
    row.Item = c;
    row.OutlookIndex = outlookIndex;
    row.Action = action;
    return row;
}

struct ToggleCase {
    const char* name;
    bool dKeyed, oKeyed;
    int outlookIndex;
    bool outlookSide;
    std::vector<std::pair<int, int>> steps;  // (database, Outlook) from the start
};

TEST(OutlookWizardActions, DoubleClickCycles) {
    // The first pair of each list is the starting state. The keyed pair without action, toggled
    // from the Outlook side, goes from 0 to 4, then 5, then back to 0, while d stays 0.
    const ToggleCase cases[] = {
        {"conflict from the database side", true, true, 1, false, {{7, 7}, {3, 0}, {0, 0}, {3, 0}}},
        {"object without partner", true, false, 0, false, {{0, 0}, {1, 0}, {0, 0}}},
        {"Outlook-only item", false, false, 1, true, {{0, 0}, {0, 2}, {0, 5}, {0, 0}}},
        {"unkeyed item beside an object", true, false, 1, true, {{3, 0}, {0, 5}, {0, 0}}},
        {"keyed pair from the Outlook side", true, true, 1, true, {{3, 0}, {0, 4}}},
        {"keyed pair, no action", true, true, 1, true, {{0, 0}, {0, 4}, {0, 5}, {0, 0}}},
        {"keyed item without object", false, true, 1, true, {{0, 7}, {0, 4}, {0, 5}, {0, 0}}},
        {"database side without key", false, true, 1, false, {{0, 2}, {0, 2}}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        TSyncRow d = ActionRow(oskContact, c.dKeyed, 0, c.steps[0].first);
        TSyncRow o = ActionRow(oskContact, c.oKeyed, c.outlookIndex, c.steps[0].second);
        for (size_t i = 1; i < c.steps.size(); ++i) {
            // The same rows are toggled again, so each step starts from the result of the one
            // before.
            ToggleSyncAction(d, o, c.outlookSide);
            EXPECT_EQ(d.Action, c.steps[i].first) << "step " << i;
            EXPECT_EQ(o.Action, c.steps[i].second) << "step " << i;
        }
    }
}

TEST(OutlookWizardActions, MailPairTogglesInsertOnly) {
    TSyncRow d = ActionRow(oskInbox, false, 0, 0);
    TSyncRow o = ActionRow(oskInbox, false, 2, 2);
    // ActionRow puts in a contact item, so it is replaced to make the item fit the mail kind.
    d.Item = TMailItem{};
    o.Item = TMailItem{};
    ToggleSyncAction(d, o, false);
    EXPECT_EQ(o.Action, 0);
    // Either side switches the same insert on o: 2 to 0 from the database side, then back to 2
    // from the Outlook side.
    ToggleSyncAction(d, o, true);
    EXPECT_EQ(o.Action, 2);
    EXPECT_EQ(d.Action, 0);
}

TEST(OutlookWizardActions, MenuEnabling) {
    struct Case {
        const char* name;
        int kind;
        bool dKeyed, oKeyed;
        int outlookIndex;
        TSyncActionMenuState want;
    };
    // An Outlook index of 0 means there is no partner, so an insert is offered in place of update
    // and delete.
    const Case cases[] = {
        {"mail pair", oskSentMail, false, false, 1, {.InsDB = true}},
        {"no object", oskContact, false, false, 1, {.DelOutlook = true, .InsDB = true}},
        {"keyed pair", oskTask, true, true, 1, {.UpdOutlook = true, .DelOutlook = true, .UpdDB = true}},
        {"object without partner", oskContact, true, false, 0, {.InsOutlook = true}},
        {"object beside an unkeyed item", oskAppointment, true, false, 1, {.UpdOutlook = true, .DelOutlook = true}},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // Both actions are 0, so the cases differ in kind, keys and index alone.
        const TSyncRow d = ActionRow(c.kind, c.dKeyed, 0, 0);
        const TSyncRow o = ActionRow(c.kind, c.oKeyed, c.outlookIndex, 0);
        EXPECT_EQ(SyncActionMenuState(d, o), c.want);
    }
}

TEST(OutlookWizardActions, MenuItemGoesToItsSide) {
    TSyncRow d = ActionRow(oskContact, true, 0, 7);
    TSyncRow o = ActionRow(oskContact, true, 1, 7);
    const std::pair<uint8_t, std::pair<int, int>> cases[] = {
        {saInsOutlook, {1, 0}}, {saUpdOutlook, {3, 0}}, {saInsDB, {0, 2}},
        {saUpdDB, {0, 4}},      {saDelOutlook, {0, 5}}, {saNone, {0, 0}},
    };
    // The rows are not reset between cases, so each one also shows that the former action is
    // cleared: after {3, 0}, saInsDB must give {0, 2}.
    for (const auto& [action, want] : cases) {
        SetSyncAction(d, o, action);
        EXPECT_EQ(d.Action, want.first) << int(action);
        EXPECT_EQ(o.Action, want.second) << int(action);
    }
}

}  // namespace
}  // namespace kx
