// Clean over a real folder store: every contact, task and appointment loses
// its key and last synchronisation, mails only when the range takes them,
// and a break ends the run after the item in hand.
#include <gtest/gtest.h>

#include <filesystem>
#include <fstream>

#include "client/core/outlook/outlook_clean.h"
#include "client/core/outlook/outlook_setting.h"
#include "client/core/pim/outlook_ole_application.h"
#include "client/core/pim/pim_folder_store.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// The store starts with two contacts, a task, an appointment and one mail, each with a key. The
// tests run a clean over it and then count through a new connection what is still tied.
class OutlookClean : public ::testing::Test {
protected:
    void SetUp() override {
        ASSERT_TRUE(outlook.Connect()) << outlook.LastError();
        for (const char* name : {"Novák", "Dvořák"}) {
            TContactItem c;
            c.LastName = name;
            c.Key = {1, 10};
            c.LastSync = 45000.5;
            ASSERT_TRUE(outlook.AddContact(c)) << outlook.LastError();
        }
        TTaskItem t;
        t.Subject = "Úkol";
        t.Key = {1, 20};
        t.LastSync = 45000.5;
        ASSERT_TRUE(outlook.AddTask(t)) << outlook.LastError();
        TAppointmentItem a;
        a.Subject = "Porada";
        a.Key = {1, 30};
        a.LastSync = 45000.5;
        ASSERT_TRUE(outlook.AddAppointment(a)) << outlook.LastError();
        // The mail is written as a file of its own, and it must exist before SetMailKey can name
        // it. Its headers carry the same key, 1 and 40, as the call.
        std::filesystem::create_directories(dir.path() / "Inbox");
        std::ofstream(dir.path() / "Inbox" / "001.eml", std::ios::binary)
            << "From: a@example.cz\r\nSubject: Nabídka\r\nX-KX-ITEMKEYSOL: 1\r\nX-KX-ITEMKEYID: 40\r\n\r\nText\r\n";
        ASSERT_TRUE(outlook.SetMailKey("Inbox/001.eml", {1, 40})) << outlook.LastError();
        // The tests start disconnected, so the clean has to open the store itself.
        outlook.Disconnect();
    }

    // The items still tied to an object.
    int Tied() {
        EXPECT_TRUE(outlook.Connect());
        // An item counts once when its key or its synchronisation time is left, so a half-cleaned
        // item still shows. After SetUp the result is 4: two contacts, the task and the
        // appointment. The mail is not counted here. Positions in the store begin at 1.
        int tied = 0;
        for (int i = 1; i <= outlook.ContactCount(); ++i) {
            TContactItem c;
            outlook.GetContact(i, c);
            tied += !IsEmptyItemKey(c.Key) || c.LastSync != 0;
        }
        TTaskItem t;
        outlook.GetTask(1, t);
        tied += !IsEmptyItemKey(t.Key) || t.LastSync != 0;
        TAppointmentItem a;
        outlook.GetAppointment(1, a);
        tied += !IsEmptyItemKey(a.Key) || a.LastSync != 0;
        outlook.Disconnect();
        return tied;
    }

    // Looks at the key alone, since SetUp gives the mail no synchronisation time.
    bool MailTied() {
        EXPECT_TRUE(outlook.Connect());
        TMailItem mail;
        EXPECT_TRUE(outlook.GetMail("Inbox", 1, mail)) << outlook.LastError();
        outlook.Disconnect();
        return !IsEmptyItemKey(mail.Key);
    }

    // The order of the members matters: the store is built from the folder's path, so the folder
    // has to come first.
    test::TempDir dir;
    TOutlookOLEApplication outlook{std::make_unique<TPimFolderStore>(dir.path())};
    TOutlSyncRange range;
};

TEST_F(OutlookClean, RemovesEveryTieAndMailsOnlyWithTheRange) {
    // Both ties are checked before the run, as otherwise a store that was never tied would pass as
    // cleaned.
    ASSERT_EQ(Tied(), 4);
    ASSERT_TRUE(MailTied());
    // The pass without mails comes first, as the second one removes the mail's key. The second
    // pass meets four items that are already free and still counts them, so Cleaned is 4 and then
    // 4 + 1 = 5.
    for (bool inbox : {false, true}) {
        SCOPED_TRACE(inbox);
        range.SyncInbox = inbox;
        TOutlookClean clean(outlook, range);
        std::vector<int> positions;
        // The callback must come once for each cleaned item, which the number of positions proves.
        clean.OnItem = [&](const std::string&, int position, int) { positions.push_back(position); };
        ASSERT_TRUE(clean.Run()) << clean.Error;
        EXPECT_EQ(clean.State, ocsIdle);
        EXPECT_EQ(clean.Cleaned, inbox ? 5 : 4);
        EXPECT_EQ(clean.Failed, 0);
        EXPECT_EQ(positions.size(), size_t(clean.Cleaned));
        EXPECT_EQ(Tied(), 0);
        EXPECT_EQ(MailTied(), !inbox);
    }
}

TEST_F(OutlookClean, BreakEndsAfterTheItemInHand) {
    range.SyncInbox = true;
    TOutlookClean clean(outlook, range);
    // The break is asked for after the first item, so one item is finished and the run stops
    // before the second. A break is no failure: Run still returns true.
    clean.AfterItem = [&] { clean.RequestBreak(); };
    ASSERT_TRUE(clean.Run()) << clean.Error;
    EXPECT_EQ(clean.Cleaned, 1);
    EXPECT_EQ(clean.State, ocsIdle);
    // One contact cleaned; the other, the task, the appointment and the mail keep their ties.
    EXPECT_EQ(Tied(), 3);
    EXPECT_TRUE(MailTied());
    // A break asked outside a run changes nothing.
    clean.RequestBreak();
    EXPECT_EQ(clean.State, ocsIdle);
}

TEST_F(OutlookClean, AStoreThatCannotOpenFailsWithItsError) {
    // A plain file takes the place of the store folder, so opening the store fails.
    std::filesystem::remove_all(dir.path());
    std::ofstream(dir.path(), std::ios::binary) << "no folder";
    TOutlookClean clean(outlook, range);
    EXPECT_FALSE(clean.Run());
    EXPECT_FALSE(clean.Error.empty());
    // The state returns to idle after a failure as well.
    EXPECT_EQ(clean.State, ocsIdle);
    std::filesystem::remove(dir.path());
}

}  // namespace
}  // namespace kx
