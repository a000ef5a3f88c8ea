// What the updates window offers of the server's update list: client setups
// by name and version, every SHORTCUT bundle, captions by language.
#include <gtest/gtest.h>

#include <QPushButton>

#include "client/core/updates/refused_updates.h"
#include "client/core/updates/update_list.h"
#include "client/ui/main/client_update_install.h"
#include "client/ui/updates/updates_window.h"
#include "support/fb_test_db.h"
#include "support/folder_roots.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

// Wraps the given elements in the root of an update list. Several entries are simply joined before
// the call and keep their order.
std::string List(const std::string& elements) {
    return "<?xml version=\"1.0\" encoding=\"windows-1250\"?><UPDATES>" + elements + "</UPDATES>";
}

// The caption is either plain text or a list by language such as "CZ=Aktualizace;EN=Update". The
// date is the same for each entry, so a case differs only in what it passes.
std::string SetupEntry(const std::string& file, const std::string& version, const std::string& caption = "Klient",
                  const std::string& tag = "UPDATE") {
    return "<" + tag + " file=\"" + file + "\" version=\"" + version + "\" date=\"2026-12-01 10:00:00\">" + caption +
           "</" + tag + ">";
}

// For a bundle the version attribute holds a time stamp instead of a version number. The space
// after the caption is deliberate: the expected rows keep it. The tag can be given in another case
// to show that only the capital SHORTCUT marks a bundle.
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
            // A setup's third column is cut at its first space, since its date follows the
            // version, and the status must equal the version alone. A bundle's stamp contains a
            // space itself, so it is compared whole.
            EXPECT_EQ(e.Status, e.ImageIndex == uiSetup ? third : e.Third) << c.what;
            rows.push_back(e.Caption + "|" + e.File + "|" + third + "|" + std::to_string(e.ImageIndex));
        }
        EXPECT_EQ(rows, c.rows) << c.what;
    }
}

// Loads one list with nothing newer and one with a setup and a bundle, each into a fresh window,
// and looks at the state before any download has begun.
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
        // File names are appended directly to this folder's text, so it has to end in a slash.
        EXPECT_EQ(window.UpdatesDir.back(), '/');
        EXPECT_NE(window.UpdatesDir.find("Updates/Client/"), std::string::npos) << window.UpdatesDir;
        EXPECT_EQ(window.LoadUpdateList(c.document), c.offered);
        // Checked for both lists: loading makes the folder even when nothing is offered.
        EXPECT_TRUE(std::filesystem::is_directory(window.UpdatesDir));
        // OK is held back while offered files are still to come and is enabled when there is
        // nothing to wait for.
        EXPECT_EQ(window.sbOK->isEnabled(), !c.offered);
        if (!c.offered) continue;
        ASSERT_EQ(window.ItemCount(), 2);
        EXPECT_EQ(window.ItemImage(0), 0);
        EXPECT_EQ(window.ItemImage(1), 2);
        // A start value that is neither a row nor the usual -1, so the 0 expected below must have
        // been set by the call.
        int first = -2;
        EXPECT_TRUE(window.FindFirstChecked(first));
        EXPECT_EQ(first, 0);
        for (int i = 0; i < 2; ++i) {
            // Rows start checked but not downloaded, so the user gets everything unless a row is
            // unchecked.
            EXPECT_TRUE(window.ItemChecked(i));
            EXPECT_FALSE(window.ItemDownloaded(i));
        }
        EXPECT_EQ(window.ItemText(1, TfrmUpdates::colVersion), "2026-12-02 08:00:00");
    }
}

// A setup refused in the user's folder is not offered again in that
// version, whatever the case of its name; a newer one is.
TEST(ClientUpdates, ClientUpdatesARefusedSetupIsNotOfferedAgain) {
    test::TestFolderRoots roots;
    TfrmUpdates first;
    const std::string folder = first.UpdatesDir;
    std::filesystem::create_directories(folder);
    // Written in capitals, while the lists below name the setup in other cases, to show that the
    // refusal does not depend on case.
    test::WriteFile(folder + "SETUP_BRANDEL_4.EXE", "setup");
    test::WriteFile(folder + "SETUP_BRANDEL_4.EXE.p7s", "signature");
    test::WriteFile(folder + "kept.txt", "the user's");
    EXPECT_TRUE(RefuseUpdate(folder, "SETUP_BRANDEL_4.EXE", " 4.1.0.0 "));
    EXPECT_FALSE(std::filesystem::exists(folder + "SETUP_BRANDEL_4.EXE"));
    EXPECT_FALSE(std::filesystem::exists(folder + "SETUP_BRANDEL_4.EXE.p7s"));
    EXPECT_TRUE(std::filesystem::exists(folder + "kept.txt"));
    struct Case {
        std::string document;
        std::vector<std::string> files;
    };
    const Case cases[] = {
        {List(SetupEntry("setup_brandel_4.exe", "4.1.0.0")), {}},
        {List(SetupEntry("Setup_Brandel_4.exe", "4.1.0.0") + Bundle("Shortcuts\\x.sml", "2026-12-02 08:00:00")),
         {"Shortcuts\\x.sml"}},
        {List(SetupEntry("setup_brandel_4.exe", "4.1.0.1")), {"setup_brandel_4.exe"}},
        {List(SetupEntry("setup_pavora_4.exe", "4.1.0.0")), {"setup_pavora_4.exe"}},
    };
    for (const Case& c : cases) {
        // A new window each time, so the refusal has to be read back from the user's folder and
        // not from the memory of an earlier window.
        TfrmUpdates window;
        window.RunningVersion = "4.0.3.0";
        // The result tells whether any row is left, so it is false when the refused setup was the
        // only entry.
        EXPECT_EQ(window.LoadUpdateList(c.document), !c.files.empty()) << c.document;
        std::vector<std::string> files;
        for (int i = 0; i < window.ItemCount(); ++i) files.push_back(window.ItemText(i, TfrmUpdates::colFile));
        EXPECT_EQ(files, c.files) << c.document;
    }
}

// A library import's add-ons: last first; only plain names of the common
// folder, a program only when its publisher signed it, a shortcut file
// copied into the user's folder (the common one keeps it).
TEST(ClientUpdates, ClientUpdatesImportedAddOnsStayInsideTheUpdatesFolders) {
    test::TempDir dir;
    // Both folders end in a slash because names are appended to them as text.
    const std::string common = (dir / "Common").string() + "/", user = (dir / "User").string() + "/";
    const std::string key = (dir / "key.pem").string(), cert = (dir / "publisher.pem").string();
    ASSERT_EQ(test::RunProcess({"openssl", "req", "-x509", "-newkey", "rsa:2048", "-nodes", "-subj", "/CN=Publisher",
                                "-days", "2", "-keyout", key, "-out", cert})
                  .exitCode,
              0);
    // All four files really exist, "../outside.sh" beside the Common folder. A name turned down
    // below is therefore turned down for its form or its lacking signature, not because the file
    // is absent.
    for (const char* name : {"tool.sh", "plain.sh", "Shortcuts/Obchod.sml", "../outside.sh"})
        test::WriteFile(dir / "Common" / name, "#!/bin/sh\n");
    ASSERT_EQ(test::RunProcess({"openssl", "cms", "-sign", "-binary", "-in", common + "tool.sh", "-signer", cert,
                                "-inkey", key, "-outform", "DER", "-out", common + "tool.sh.p7s"})
                  .exitCode,
              0);
    std::vector<std::string> started, errors;
    TClientUpdateServices services;
    // Only records the call and reports success, so no program is run.
    services.Start = [&](const std::string& file, const std::string& params) {
        started.push_back(file + " " + params);
        return true;
    };
    // Keeps the text before the first ": ", which is the name of the add-on, so the wording of the
    // reason is not tied down here.
    services.Error = [&](const std::string& text) { errors.push_back(text.substr(0, text.find(": "))); };
    services.LangId = "CZ";
    services.PublisherCertificate = cert;
    // Taken from the end: tool.sh is signed and starts, ".." is refused, Obchod.sml is copied,
    // missing.sh is passed over without an error, and the others are refused. The plain name
    // Obchod.sml is found in the common Shortcuts folder, while the same file given with its
    // folder is an error.
    const bool shortcuts = TakeImportedAddOns(
        {"plain.sh", "../outside.sh", "Shortcuts\\Obchod.sml", "a/tool.sh", "missing.sh", "Obchod.sml", "..", "tool.sh"},
        common, user, services);
    EXPECT_TRUE(shortcuts);
    EXPECT_EQ(started, std::vector<std::string>{common + "tool.sh /LANG=CZ"});
    EXPECT_EQ(errors, (std::vector<std::string>{"..", "a/tool.sh", "Shortcuts\\Obchod.sml", "../outside.sh",
                                                "plain.sh"}));
    EXPECT_EQ(test::ReadFile(dir / "User" / "Obchod.sml"), "#!/bin/sh\n");
    EXPECT_TRUE(std::filesystem::exists(dir / "Common" / "Shortcuts" / "Obchod.sml"));
    // The result speaks of this call only: it is false although the Obchod.sml copied before still
    // lies in the user's folder.
    EXPECT_FALSE(TakeImportedAddOns({"missing.sml"}, common, user, services));
}

}  // namespace
}  // namespace kx
