// The display tables of the synchronisation wizard, filled by text id.
#include <gtest/gtest.h>

#include "client/core/outlook/outlook_display_texts.h"

namespace kx {
namespace {

// Fills the shared display tables through a function that returns each id in brackets, then checks
// size, first and last entry of each table. A second fill with a constant text shows that old
// entries are replaced.
TEST(OutlookDisplayTexts, EveryTableTakesItsIdsInOrderAndTheLastSyncEndsThree) {
    FillOutlookDisplayTexts([](const std::string& id) { return "<" + id + ">"; });
    struct Case {
        const std::vector<std::string>* table;
        size_t size;
        const char* first;
        const char* last;
    };
    // The contact, task and appointment tables count the last-sync text in their size: contacts
    // have ids 0 to 13 plus that one, making 15. Mails end with their own id 8.
    const Case cases[] = {
        {&OutlookBusyStatusNames, 4, "<OTL_BUSYSTATUS_0>", "<OTL_BUSYSTATUS_3>"},
        {&OutlookImportanceNames, 3, "<OTL_IMPORTANCE_0>", "<OTL_IMPORTANCE_2>"},
        {&OutlookTaskStatusNames, 5, "<OTL_TASKSTATUS_0>", "<OTL_TASKSTATUS_4>"},
        {&OutlookGenderNames, 3, "<OTL_GENDER_0>", "<OTL_GENDER_2>"},
        {&OutlookContactFieldNames, 15, "<OTL_CONTACTPROP_0>", "<OTL_LAST_SYNC>"},
        {&OutlookContactNameFieldNames, 4, "<OTL_CONTACTNAMEPROP_0>", "<OTL_CONTACTNAMEPROP_3>"},
        {&OutlookTaskFieldNames, 10, "<OTL_TASKPROP_0>", "<OTL_LAST_SYNC>"},
        {&OutlookAppointmentFieldNames, 9, "<OTL_APPPROP_0>", "<OTL_LAST_SYNC>"},
        {&OutlookMailFieldNames, 9, "<OTL_MAILPROP_0>", "<OTL_MAILPROP_8>"},
        {&SyncActionNames, 8, "<STR_OSYNCA_0>", "<STR_OSYNCA_7>"},
    };
    for (const Case& c : cases) {
        // The size must stop the test on failure, as front and back of an empty vector are
        // undefined.
        ASSERT_EQ(c.table->size(), c.size) << c.first;
        EXPECT_EQ(c.table->front(), c.first);
        EXPECT_EQ(c.table->back(), c.last);
    }
    EXPECT_EQ(OutlookContactFieldNames[13], "<OTL_CONTACTPROP_13>");
    // Filling again replaces, never appends.
    FillOutlookDisplayTexts([](const std::string&) { return std::string("x"); });
    EXPECT_EQ(SyncActionNames.size(), 8u);
    EXPECT_EQ(SyncActionNames[0], "x");
}

}  // namespace
}  // namespace kx
