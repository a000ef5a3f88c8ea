/*
 * Checks how the permission for local active content is worked out from registry values, written
 * back to them and applied to page scripts. The tests write zone and lockdown values for the
 * machine or the user and ask for the answer after each change, so the steps within a test build
 * on one another. Each test first creates its own folder roots, which must outlive the registry
 * calls. The last test loads the same page under both settings and reads its text to see whether
 * the page's script ran.
 */
#include "client/ui/browser/active_content.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "browser_fixture.h"
#include "client/ui/browser/html_saving.h"
#include "common/files/registry_store.h"
#include "support/folder_roots.h"

namespace kx {
namespace {

constexpr const char* kZone = "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Zones\\0";
constexpr const char* kLockdownZone =
    "Software\\Microsoft\\Windows\\CurrentVersion\\Internet Settings\\Lockdown_Zones\\0";
constexpr const char* kLockdown =
    "Software\\Microsoft\\Internet Explorer\\Main\\FeatureControl\\FEATURE_LOCALMACHINE_LOCKDOWN";

// Stores the three values in the order 1200, 1400, 1407. A failed assertion leaves this helper but
// not the test that called it.
void WriteZone(TRegRoot root, const char* key, int a1200, int a1400, int a1407) {
    ASSERT_TRUE(RegWriteIntegerEx(root, key, "1200", a1200));
    ASSERT_TRUE(RegWriteIntegerEx(root, key, "1400", a1400));
    ASSERT_TRUE(RegWriteIntegerEx(root, key, "1407", a1407));
}

TEST(BrowserSettings, ActiveContentIsReadFromTheZoneValues) {
    test::TestFolderRoots roots;
    EXPECT_FALSE(IsLocalActiveContentAllowed("Kartex4"));  // "1400" missing everywhere
    // 0x10000 for "1200" counts as allowed just as 0 does, as the next check shows.
    WriteZone(TRegRoot::LocalMachine, kZone, 0x10000, 0, 0);
    EXPECT_TRUE(IsLocalActiveContentAllowed("Kartex4"));
    ASSERT_TRUE(RegWriteIntegerEx(TRegRoot::CurrentUser, kZone, "1407", 3));  // the user's value wins
    EXPECT_FALSE(IsLocalActiveContentAllowed("Kartex4"));
    // "1407" goes back to 0 first, so that the refusal below comes from "1200" = 1 alone.
    ASSERT_TRUE(RegWriteIntegerEx(TRegRoot::CurrentUser, kZone, "1407", 0));
    ASSERT_TRUE(RegWriteIntegerEx(TRegRoot::CurrentUser, kZone, "1200", 1));
    EXPECT_FALSE(IsLocalActiveContentAllowed("Kartex4"));
    ASSERT_TRUE(RegWriteIntegerEx(TRegRoot::CurrentUser, kZone, "1200", 0));
    EXPECT_TRUE(IsLocalActiveContentAllowed("Kartex4"));

    // A lockdown for the other browser and none for us sends the checks to the
    // lockdown zone, which allows nothing yet.
    ASSERT_TRUE(RegWriteIntegerEx(TRegRoot::LocalMachine, kLockdown, "iexplore.exe", 1));
    EXPECT_FALSE(IsLocalActiveContentAllowed("Kartex4"));
    // Zeros in the user's lockdown zone are enough to allow the content while the lockdown
    // applies.
    WriteZone(TRegRoot::CurrentUser, kLockdownZone, 0, 0, 0);
    EXPECT_TRUE(IsLocalActiveContentAllowed("Kartex4"));
    // Our own lockdown value comes first.
    ASSERT_TRUE(RegWriteIntegerEx(TRegRoot::CurrentUser, kLockdown, "Kartex4", 0));
    // With 3 throughout the lockdown zone, a true answer can come just from the ordinary zone: the
    // 0 under our name outranks the 1 under "iexplore.exe".
    WriteZone(TRegRoot::CurrentUser, kLockdownZone, 3, 3, 3);
    EXPECT_TRUE(IsLocalActiveContentAllowed("Kartex4"));
}

TEST(BrowserSettings, ActiveContentIsWrittenForTheUserOnly) {
    test::TestFolderRoots roots;
    ASSERT_TRUE(SetLocalActiveContentAllowed("Kartex4", true));
    EXPECT_TRUE(IsLocalActiveContentAllowed("Kartex4"));
    // Writing the setting must not even create the machine's registry file.
    EXPECT_FALSE(std::filesystem::exists(RegistryFileName(TRegRoot::LocalMachine)));
    ASSERT_TRUE(SetLocalActiveContentAllowed("Kartex4", false));
    EXPECT_FALSE(IsLocalActiveContentAllowed("Kartex4"));
    // The default of -1 tells a missing value from a stored 3, which stands for refused.
    EXPECT_EQ(RegReadIntegerEx(TRegRoot::CurrentUser, kZone, "1400", -1), 3);
    // An existing lockdown key of the user gets our value.
    ASSERT_TRUE(RegWriteIntegerEx(TRegRoot::CurrentUser, kLockdown, "other.exe", 1));
    ASSERT_TRUE(SetLocalActiveContentAllowed("Kartex4", true));
    EXPECT_EQ(RegReadIntegerEx(TRegRoot::CurrentUser, kLockdown, "Kartex4", -1), 0);
    // Once a lockdown key exists, allowing also writes 0 to the lockdown zone, not just to the
    // ordinary one.
    EXPECT_EQ(RegReadIntegerEx(TRegRoot::CurrentUser, kLockdownZone, "1400", -1), 0);
}

TEST(BrowserSettings, AFailedWriteAnswersFalse) {
    test::TestFolderRoots roots;
    test::WriteFile(roots.root() / "blocker", "a file, not a folder");
    // The user folder is placed beneath a regular file, so it cannot be created and the registry
    // write has to fail.
    test::ScopedEnv user("KX_USER_DIR", (roots.root() / "blocker" / "User").string());
    EXPECT_FALSE(SetLocalActiveContentAllowed("Kartex4", true));
}

TEST(BrowserSettings, ActiveContentSwitchesPageScriptsOfOurProfile) {
    test::TestFolderRoots roots;
    const std::string page =
        "<html><body><p id=p>static</p>"
        "<script>document.getElementById('p').textContent='scripted'</script></body></html>";
    // One browser serves both halves, so the changed setting has to reach a browser that already
    // exists. The page is loaded again after the change because its script runs while the page
    // loads.
    auto browser = test::NewBrowser();

    ASSERT_TRUE(SetLocalActiveContentAllowed("Kartex4", false));
    ASSERT_TRUE(test::LoadPage(*browser, page));
    EXPECT_EQ(GetWebDocumentText(browser.get()), "static");  // our own calls still run

    ASSERT_TRUE(SetLocalActiveContentAllowed("Kartex4", true));
    ASSERT_TRUE(test::LoadPage(*browser, page));
    EXPECT_EQ(GetWebDocumentText(browser.get()), "scripted");
}

}  // namespace
}  // namespace kx
