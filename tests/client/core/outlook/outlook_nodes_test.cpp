// The wizard's tree nodes bound to a setting and a range.
#include <gtest/gtest.h>

#include "client/core/outlook/outlook_nodes.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"

namespace kx {
namespace {

// Checks that tree nodes write straight through to the setting or range they were built on, which
// must therefore outlive them. An index given on construction picks the bound field, and
// neighbouring fields must stay untouched.
TEST(OutlookSettingNodes, BoundValuesChangeInPlace) {
    TOutlSyncSetting setting;
    TSettingBoolean tasks(setting, 0);
    EXPECT_EQ(tasks.GetValueText(), LangConst("STR_NO"));
    tasks.SetValueText(LangConst("STR_YES"));
    EXPECT_TRUE(setting.DeleteTasks);
    EXPECT_FALSE(setting.DeleteAppointments);
    tasks.SetValueText(LowerCaseUser(LangConst("STR_YES")));
    EXPECT_FALSE(setting.DeleteTasks);  // another letter case is not yes

    TOutlSyncRange range;
    TRangeBoolean apps(range, 5);
    apps.SetValue(true);
    EXPECT_TRUE(range.AppsOutlook);
    TRangeDateTime period(range, 1);
    period.SetEnabled(true);
    EXPECT_TRUE(range.AppsRange);
    // A date of 0 means unset and shows as empty text.
    EXPECT_EQ(period.GetDateText(0), "");
    range.AppsTo = EncodeDate(2024, 5, 31);
    EXPECT_EQ(period.GetDateText(1), "31.05.2024");
    // Empty text is not accepted back as "unset": it throws, and AppsFrom keeps its 0.
    EXPECT_THROW(period.SetDateText(0, ""), EConvertError);
    EXPECT_THROW(period.GetDate(2), std::out_of_range);
    EXPECT_EQ(range.AppsFrom, 0);

    // The text splits at "=" into entry id and caption, and the caption keeps its leading spaces.
    TSettingOutlookFolder folder("Inbox/Archiv=    Archiv");
    EXPECT_EQ(folder.EntryID, "Inbox/Archiv");
    EXPECT_EQ(folder.Caption, "    Archiv");
    EXPECT_EQ(TSettingGroup(3).Caption(), LangConst("OTL_SETTING_INBOX"));
    EXPECT_EQ(RangeLocationCaption(range.FSSentMailLocation), LangConst("OTL_RANGE_LOCATION_SENTMAIL"));
}

}  // namespace
}  // namespace kx
