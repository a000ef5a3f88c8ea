// The lines of the records page's detail panes, by kind of item.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/outlook/outlook_detail_lines.h"
#include "client/core/outlook/outlook_display_texts.h"
#include "common/language/language_manager.h"

namespace kx {
namespace {

// Checks the label, value and visibility of detail lines for tasks, appointments, mails and
// contacts. The constructor fills the shared display tables with their own ids in angle brackets,
// so an expected text shows which entry was picked. The destructor refills them from the language
// texts, since the tables outlive the test. Values collects the line values of one item, and the
// tests address them by position.
class OutlookWizardDetails : public ::testing::Test {
protected:
    OutlookWizardDetails() { FillOutlookDisplayTexts([](const std::string& id) { return "<" + id + ">"; }); }
    ~OutlookWizardDetails() override { FillOutlookDisplayTexts([](const std::string& id) { return LangConst(id); }); }

    static std::vector<std::string> Values(const TSyncItem& item) {
        TSyncRow row;
        row.Item = item;
        std::vector<std::string> values;
        for (const TSyncDetailLine& line : SyncDetailLines(row, false)) values.push_back(line.Value);
        return values;
    }
};

TEST_F(OutlookWizardDetails, EachKindShowsItsLines) {
    TTaskItem task;
    task.Subject = "Porada";
    task.Body = "a\r\nb";
    task.Status = 1;
    task.Importance = 2;
    task.PercentComplete = 40;
    const std::vector<std::string> t = Values(task);
    ASSERT_EQ(t.size(), 10u);
    // Carriage return and line feed each become a space, hence two spaces between a and b.
    EXPECT_EQ(t[1], "a  b");
    EXPECT_EQ(t[2], "");  // no date
    EXPECT_EQ(t[5], "<OTL_IMPORTANCE_2>");
    EXPECT_EQ(t[6], "<OTL_TASKSTATUS_1>");
    EXPECT_EQ(t[7], "40%");

    TAppointmentItem appointment;
    appointment.BusyStatus = 3;
    appointment.Location = "Brno";
    const std::vector<std::string> a = Values(appointment);
    ASSERT_EQ(a.size(), 9u);
    EXPECT_EQ(a[4], "Brno");
    EXPECT_EQ(a[6], "<OTL_BUSYSTATUS_3>");

    TMailItem mail;
    mail.SenderAddress = "a@b.cz";
    mail.RecipientNames = "Jan";
    mail.RecipientAddresses = "jan@b.cz";
    mail.UnRead = true;
    const std::vector<std::string> m = Values(mail);
    ASSERT_EQ(m.size(), 9u);
    EXPECT_EQ(m[3], "a@b.cz");
    EXPECT_EQ(m[4], "Jan <jan@b.cz>");
    // The line tells whether the mail was read, so UnRead = true shows no. This text does not come
    // from the refilled tables and is compared with the language text.
    EXPECT_EQ(m[8], LangConst("STR_NO"));
}

TEST_F(OutlookWizardDetails, ContactHidesByClass) {
    TSyncRow row;
    TContactItem c;
    c.Title = "Ing.";
    c.FirstName = "Jan";
    c.LastName = "Novák";
    c.Gender = 2;
    row.Item = c;
    // Hidden lines stay in the list with Visible unset, so there are 15 for either class and the
    // positions never shift.
    const auto hidden = [&](bool company) {
        std::vector<int> lines;
        const std::vector<TSyncDetailLine> all = SyncDetailLines(row, company);
        EXPECT_EQ(all.size(), 15u);
        for (size_t i = 0; i < all.size(); ++i)
            if (!all[i].Visible) lines.push_back(static_cast<int>(i));
        return lines;
    };
    EXPECT_EQ(hidden(true), (std::vector<int>{0, 11, 12, 13}));
    EXPECT_EQ(hidden(false), (std::vector<int>{10}));
    EXPECT_EQ(SyncDetailLines(row, false)[0].Value, "Ing. Jan Novák");
    EXPECT_EQ(SyncDetailLines(row, false)[0].Label, "<OTL_CONTACTPROP_0>");
    EXPECT_EQ(SyncDetailLines(row, false)[12].Value, "<OTL_GENDER_2>");
}

TEST_F(OutlookWizardDetails, SidesWithSomethingToShow) {
    // With false the object's side is asked, and the key {1, 5} is enough for a contact; with true
    // it is the Outlook side, which needs OutlookIndex set, as the default gives no detail.
    TSyncRow object;
    TContactItem keyed;
    keyed.Key = {1, 5};
    object.Item = keyed;
    EXPECT_TRUE(SyncRowHasDetail(object, false));
    object.Item = TMailItem{.Key = {1, 5}};
    EXPECT_FALSE(SyncRowHasDetail(object, false));  // never for mails
    TSyncRow item;
    item.Item = TContactItem{};
    EXPECT_FALSE(SyncRowHasDetail(item, true));
    item.OutlookIndex = 1;
    EXPECT_TRUE(SyncRowHasDetail(item, true));
}

}  // namespace
}  // namespace kx
