// What the updates window offers of the server's update list: client setups
// by name and version, every SHORTCUT bundle, captions by language.
#include <gtest/gtest.h>

#include <QPushButton>

#include "client/core/updates/update_list.h"
#include "client/ui/updates/updates_window.h"
#include "support/folder_roots.h"

namespace kx {
namespace {

std::string List(const std::string& elements) {
    return "<?xml version=\"1.0\" encoding=\"windows-1250\"?><UPDATES>" + elements + "</UPDATES>";
}

std::string SetupEntry(const std::string& file, const std::string& version, const std::string& caption = "Klient",
                  const std::string& tag = "UPDATE") {
    return "<" + tag + " file=\"" + file + "\" version=\"" + version + "\" date=\"2026-12-01 10:00:00\">" + caption +
           "</" + tag + ">";
}

std::string Bundle(const std::string& file, const std::string& version, const std::string& tag = "SHORTCUT") {
    return "<" + tag + " file=\"" + file + "\" version=\"" + version + "\">Obchod (Firmy) </" + tag + ">";
}

TEST(ClientUpdates, ClientUpdatesLoadUpdateListOffersNewerClientSetupsAndEveryBundle) {
    struct Case {
        const char* what;
        std::string document;
        std::string langId;
        // caption|file|third column|image of each offered row
        std::vector<std::string> rows;
    };
    const Case cases[] = {
        {"brandel, newer", List(SetupEntry("setup_brandel_4.exe", "4.1.0.0")), "CZ", {"Klient|setup_brandel_4.exe|4.1.0.0|0"}},
        {"pavora in capitals", List(SetupEntry("SETUP_PAVORA_4.EXE", "4.0.3.1")), "CZ", {"Klient|SETUP_PAVORA_4.EXE|4.0.3.1|0"}},
        {"the running version", List(SetupEntry("setup_brandel_4.exe", "4.0.3.0")), "CZ", {}},
        {"older", List(SetupEntry("setup_brandel_4.exe", " 4.0.2.9 ")), "CZ", {}},
        {"another setup", List(SetupEntry("setup_kartex_4.exe", "9.0.0.0")), "CZ", {}},
        {"a folder in the name", List(SetupEntry("x/setup_brandel_4.exe", "9.0.0.0")), "CZ", {}},
        {"EN caption", List(SetupEntry("setup_brandel_4.exe", "4.1.0.0", "CZ=Aktualizace;EN=Update")), "EN",
         {"Update|setup_brandel_4.exe|4.1.0.0|0"}},
        {"CZ caption", List(SetupEntry("setup_brandel_4.exe", "4.1.0.0", "CZ=Aktualizace;EN=Update")), "cz",
         {"Aktualizace|setup_brandel_4.exe|4.1.0.0|0"}},
        {"a language without an entry", List(SetupEntry("setup_brandel_4.exe", "4.1.0.0", "CZ=Aktualizace;EN=Update")),
         "SK", {"Update|setup_brandel_4.exe|4.1.0.0|0"}},
        {"without English, the first", List(SetupEntry("setup_brandel_4.exe", "4.1.0.0", "DE=Neu;CZ=Nové")), "SK",
         {"Neu|setup_brandel_4.exe|4.1.0.0|0"}},
        {"a bundle, always", List(Bundle("Shortcuts\\x.sml", "2026-12-02 08:00:00")), "CZ",
         {"Obchod (Firmy) |Shortcuts\\x.sml|2026-12-02 08:00:00|2"}},
        {"shortcut in lower case is a setup", List(Bundle("Shortcuts\\x.sml", "9.0.0.0", "shortcut")), "CZ", {}},
        {"both, in document order",
         List(SetupEntry("setup_brandel_4.exe", "4.1.0.0") + Bundle("Shortcuts\\x.sml", "2026-12-02 08:00:00")), "CZ",
         {"Klient|setup_brandel_4.exe|4.1.0.0|0", "Obchod (Firmy) |Shortcuts\\x.sml|2026-12-02 08:00:00|2"}},
        {"no list", "noupdates", "CZ", {}},
        {"no root", "<?xml version=\"1.0\"?>", "CZ", {}},
    };
    for (const Case& c : cases) {
        std::vector<std::string> rows;
        for (const TUpdateListEntry& e : ReadUpdateList(c.document, "4.0.3.0", c.langId)) {
            // a setup's third column: the version, then its date for the user
            const std::string third = e.ImageIndex == uiSetup ? e.Third.substr(0, e.Third.find(' ')) : e.Third;
            EXPECT_EQ(e.Status, e.ImageIndex == uiSetup ? third : e.Third) << c.what;
            rows.push_back(e.Caption + "|" + e.File + "|" + third + "|" + std::to_string(e.ImageIndex));
        }
        EXPECT_EQ(rows, c.rows) << c.what;
    }
}

TEST(ClientUpdates, ClientUpdatesTheWindowMarksItsRowsAndWaitsWithOK) {
    test::TestFolderRoots roots;
    struct Case {
        std::string document;
        bool offered;
    };
    const Case cases[] = {
        {List(SetupEntry("setup_brandel_4.exe", "4.0.3.0")), false},
        {List(SetupEntry("setup_brandel_4.exe", "4.1.0.0") + Bundle("Shortcuts\\x.sml", "2026-12-02 08:00:00")), true},
    };
    for (const Case& c : cases) {
        TfrmUpdates window;
        window.RunningVersion = "4.0.3.0";
        EXPECT_EQ(window.UpdatesDir.back(), '/');
        EXPECT_NE(window.UpdatesDir.find("Updates/Client/"), std::string::npos) << window.UpdatesDir;
        EXPECT_EQ(window.LoadUpdateList(c.document), c.offered);
        EXPECT_TRUE(std::filesystem::is_directory(window.UpdatesDir));
        EXPECT_EQ(window.sbOK->isEnabled(), !c.offered);
        if (!c.offered) continue;
        ASSERT_EQ(window.ItemCount(), 2);
        EXPECT_EQ(window.ItemImage(0), 0);
        EXPECT_EQ(window.ItemImage(1), 2);
        int first = -2;
        EXPECT_TRUE(window.FindFirstChecked(first));
        EXPECT_EQ(first, 0);
        for (int i = 0; i < 2; ++i) {
            EXPECT_TRUE(window.ItemChecked(i));
            EXPECT_FALSE(window.ItemDownloaded(i));
        }
        EXPECT_EQ(window.ItemText(1, TfrmUpdates::colVersion), "2026-12-02 08:00:00");
    }
}

}  // namespace
}  // namespace kx
