// The settings pages of the data box window in settings mode, over the
// real KxSrv4 with the fixture solution: the tree of the stored settings,
// the rules of its rows, the folder check, the pickers of the client, and
// a save with a root authority of Certificates/Root/ stored by thumbprint
// (an older serial entry too), read back with isql-fb.
#include <gtest/gtest.h>

#include <sys/stat.h>

#include <QProcess>

#include "plugins/mailvault/core/signing/crypt_store.h"
#include "plugins/mailvault/ui/mailvault_window_fixture.h"
#include "test_certificates.h"

namespace mailvault {
namespace {

namespace fs = std::filesystem;

// Runs the settings pages from stored settings through edits to the saved database rows. SetUp
// puts a generated root authority into the ROOT store, Pages() opens the window, and the tests
// call the page's handlers directly and look at the live settings object or the tree. Save() then
// presses Next and waits for the window to close, after which StoredCA() reads what reached the
// database. Certificate thumbprints are compared with those of a separate tool, so the page's own
// calculation is not checked against itself.
class MailvaultSettingsPages : public test::MailvaultWindowServer {
protected:
    void SetUp() override {
        MailvaultWindowServer::SetUp();
        // A fatal assertion in the parent's SetUp leaves just that method, so the failure has to
        // be asked for here before the roots are used.
        if (HasFatalFailure()) return;
        ca = test::MakeCertificate({{{"O", "Nordwell"}, {"CN", "Kořen Nordwell"}}, -1, 365, {}, true, 77});
        fs::create_directories(CertificateStoreFolder("ROOT"));
        // One copy goes to the store that the page lists, the other to a fixed path for
        // MvtoolThumbprint. Neither carries the private key.
        ca.Write(fs::path(CertificateStoreFolder("ROOT")) / "nordwell.pem", false);
        ca.Write(roots->root() / "ca.pem", false);
    }
    // Puts storedCA into the settings. It is empty here, so no authority starts ticked; the
    // derived fixture fills it.
    void AdjustSettings(TKX_SettingMailvault& s) override { s.AuthorizedCA = storedCA; }

    // Each call opens the window, so a test calls it once and keeps the reference.
    TMailvaultSettingsPages& Pages() { return *Open(0).SettingsPages; }
    QTreeWidgetItem* RowOf(TMailvaultSettingsPages& p, int category, int child = -1) {
        QTreeWidgetItem* row = p.Category(category);
        // Without a child index the category's own row is returned; QTreeWidgetItem gives null for
        // an index out of range.
        return child < 0 ? row : row->child(child);
    }
    QTreeWidgetItem* CertRow(TMailvaultSettingsPages& p, const std::string& subject) {
        for (int i = 0; i < p.lvRootCerts->topLevelItemCount(); ++i)
            if (p.lvRootCerts->topLevelItem(i)->text(0).toStdString() == subject) return p.lvRootCerts->topLevelItem(i);
        // Null when no row has that subject, which the callers assert before they use the row.
        return nullptr;
    }
    // The thumbprint mvtool gives the test CA.
    std::string MvtoolThumbprint() {
        QProcess mvtool;
        mvtool.start(KX_MVTOOL,
                     {"thumbprint", QString::fromStdString((roots->root() / "ca.pem").string())});
        mvtool.waitForFinished();
        // The tool's line end is trimmed off. If the tool gives no output the result is empty.
        return mvtool.readAllStandardOutput().trimmed().toStdString();
    }
    // Next on the settings page; not logged in, the save closes the window.
    void Save() {
        window->NextClick();
        // The window closing is the sign that the save is through, so database reads belong after
        // this wait.
        ASSERT_TRUE(kx::test::WaitUntil([&] { return !window->isVisible(); }));
    }
    std::string StoredCA() {
        // The value sits in the binary column; the cast makes isql print it as text. A missing row
        // comes back as an empty string.
        const auto rows = Isql().Query("select cast(DATA_BINARY as varchar(4000)) as CA from CONF_SOLUTION where SOL_ID=488 "
                                       "and SECTION='Mailvault.Setting' and NAME='AuthorizedCA';");
        return rows.empty() ? "" : rows[0].at("CA");
    }

    std::vector<std::string> storedCA;
    test::TTestCertificate ca;
};

TEST_F(MailvaultSettingsPages, TheTreeShowsTheStoredSettings) {
    TMailvaultSettingsPages& p = Pages();
    EXPECT_EQ(window->Page(), tsSettings);
    EXPECT_TRUE(window->sbNext->isEnabled());
    EXPECT_EQ(window->sbNext->text().toStdString(), "Uložit");
    ASSERT_EQ(p.vstSetting->topLevelItemCount(), 7);
    const std::vector<int> children = {1, 1, 1, 1, 1, 1, 4};
    // Categories are numbered 0 to 6. The first six hold one entry each, the last holds four
    // single values, addressed by the same index in RowOf(p, 6, n) and OtherValueChanged(n, ...).
    for (int kind = 0; kind < 7; ++kind) EXPECT_EQ(RowOf(p, kind)->childCount(), children[kind]) << kind;
    // 250 differs from the default of 1000, so the row must come from the stored settings.
    EXPECT_EQ(RowOf(p, 6, 2)->text(1).toStdString(), "250");
    // Names the settings keep by id are read from the database.
    ASSERT_TRUE(kx::test::WaitUntil([&] { return RowOf(p, 0, 0)->text(1) == "Přijaté zprávy"; }))
        << RowOf(p, 0, 0)->text(1).toStdString();
    // A message class lists its 33 mappings with dmType last.
    p.vstSetting->setCurrentItem(RowOf(p, 3, 0));
    // Fatal on purpose: the next line reads row 32, the last of 33, through a pointer that would
    // be null in a shorter list.
    ASSERT_EQ(p.vstSettingDetail->topLevelItemCount(), 33);
    EXPECT_EQ(p.vstSettingDetail->topLevelItem(32)->text(0).toStdString(), "Typ zprávy");
    EXPECT_EQ(p.vstSettingDetail->topLevelItem(0)->text(0).toStdString(), "ID zprávy");
    p.vstSetting->setCurrentItem(RowOf(p, 5, 0));
    EXPECT_EQ(p.vstSettingDetail->topLevelItemCount(), 26);
    EXPECT_TRUE(p.acIsComp->isVisible());
}

TEST_F(MailvaultSettingsPages, TheRowsRules) {
    TMailvaultSettingsPages& p = Pages();
    // The object the page edits, so changes show here at once, without a save.
    TKX_SettingMailvault& s = *MailvaultSettings();
    // The inbox can be picked but not deleted, and no second one added.
    p.vstSetting->setCurrentItem(RowOf(p, 0, 0));
    EXPECT_FALSE(p.acDelete->isEnabled());
    p.vstSetting->setCurrentItem(RowOf(p, 0));
    EXPECT_FALSE(p.acAdd->isEnabled());
    // Replaces the client's selection dialog. The answer is a list of Name=Value lines, type 1 for
    // a folder and 5 for a property; other types return an empty list.
    p.Picker = [](uint8_t type) -> std::vector<std::string> {
        if (type == 1) return {"Object_Key_DB=488", "Object_Key_ID=-4881", "Object_Name=Odeslané zprávy"};
        if (type == 5) return {"Property_Key_DB=0", "Property_Key_ID=-471", "Property_Name=Věc"};
        return {};
    };
    p.vstSetting->setCurrentItem(RowOf(p, 0, 0));
    p.PickClick();
    EXPECT_EQ(s.InboxLocation->ObjectID, -4881);
    EXPECT_EQ(RowOf(p, 0, 0)->text(1).toStdString(), "Odeslané zprávy");
    // An outbox location added and deleted again.
    p.vstSetting->setCurrentItem(RowOf(p, 1));
    ASSERT_TRUE(p.acAdd->isEnabled());
    p.AddClick();
    EXPECT_EQ(s.OutboxLocations.size(), 2u);
    // The added row becomes the current one, so DeleteClick below removes it and not the stored
    // location.
    EXPECT_EQ(p.vstSetting->currentItem(), RowOf(p, 1, 1));
    p.DeleteClick();
    EXPECT_EQ(s.OutboxLocations.size(), 1u);
    EXPECT_EQ(RowOf(p, 1)->childCount(), 1);
    // A mapping picked and cleared.
    p.vstSetting->setCurrentItem(RowOf(p, 4, 0));
    p.vstSettingDetail->setCurrentItem(p.vstSettingDetail->topLevelItem(1));
    p.PickClick();
    // Row n of the detail list edits slot n of the chosen message class, here row 1 and Slots[1].
    EXPECT_EQ(s.MessageOutTypes[0]->Slots[1]->PropertyID, -471);
    EXPECT_EQ(p.vstSettingDetail->topLevelItem(1)->text(1).toStdString(), "Věc");
    p.ClearMappingClick();
    EXPECT_EQ(p.vstSettingDetail->topLevelItem(1)->text(1).toStdString(), "(prázdné)");
    // "Ne" hides the folder row, "Ano" shows it again.
    p.OtherValueChanged(0, "Ne");
    // The folder row is hidden, not removed, so the indexes of the rows after it stay the same.
    EXPECT_FALSE(s.SavingPlace);
    EXPECT_TRUE(RowOf(p, 6, 1)->isHidden());
    p.OtherValueChanged(0, "Ano");
    EXPECT_FALSE(RowOf(p, 6, 1)->isHidden());
    // No whole number gives the default.
    p.OtherValueChanged(2, "dvacet");
    EXPECT_EQ(s.MaxDownMess, 1000);
    // The contact class's company flag.
    p.vstSetting->setCurrentItem(RowOf(p, 5, 0));
    // The check is for a change, so it holds whichever value the class was stored with.
    const int32_t company = s.ContactTypes[0]->IsCompany;
    p.IsCompClick();
    EXPECT_NE(s.ContactTypes[0]->IsCompany, company);
}

TEST_F(MailvaultSettingsPages, TheFolderCheck) {
    const fs::path ok = roots->root() / "zpravy", readOnly = roots->root() / "jen-cist";
    fs::create_directories(ok);
    fs::create_directories(readOnly);
    ::chmod(readOnly.c_str(), 0555);
    // The read-only case relies on an ordinary user account, since root may write despite mode
    // 0555.
    const struct {
        fs::path folder;
        bool passes;
        const char* reason;
    } cases[] = {{ok, true, ""},
                 {readOnly, false, "Ve složce nelze vytvořit soubor."},
                 {roots->root() / "neni", false, "Složka neexistuje."}};
    for (const auto& c : cases) {
        std::string reason;
        EXPECT_EQ(CheckFolder(c.folder.string(), reason), c.passes) << c.folder;
        EXPECT_EQ(reason, c.reason) << c.folder;
        // The check's trial file must be gone whatever the outcome, or it would lie among the
        // user's messages.
        EXPECT_FALSE(fs::exists(c.folder / "0.tmp"));
    }
    TMailvaultSettingsPages& p = Pages();
    const std::string before = MailvaultSettings()->SavingPath;
    EXPECT_EQ(Shown([&] { p.OtherValueChanged(1, readOnly.string()); }), "Složku nelze použít pro soubory zpráv.");
    // A refused folder leaves the earlier path in place, so the settings still hold the value from
    // before.
    EXPECT_EQ(MailvaultSettings()->SavingPath, before);
    p.OtherValueChanged(1, ok.string());
    EXPECT_EQ(MailvaultSettings()->SavingPath, ok.string());
    ::chmod(readOnly.c_str(), 0755);
}

TEST_F(MailvaultSettingsPages, ATickedRootAuthorityIsSavedByItsThumbprint) {
    TMailvaultSettingsPages& p = Pages();
    QTreeWidgetItem* row = CertRow(p, "Kořen Nordwell");
    ASSERT_NE(row, nullptr);
    EXPECT_EQ(row->checkState(0), Qt::Unchecked);
    row->setCheckState(0, Qt::Checked);
    // A second, unrelated value is changed so that one save has to write both.
    p.OtherValueChanged(2, "300");
    Save();
    const std::string thumbprint = MvtoolThumbprint();
    // Forty hex digits are a SHA-1 thumbprint. The length is checked first because empty tool
    // output would equal a missing database row below.
    ASSERT_EQ(thumbprint.size(), 40u) << thumbprint;
    EXPECT_EQ(StoredCA(), thumbprint);
    const auto max = Isql().Query("select DATA from CONF_SOLUTION where SOL_ID=488 and SECTION='Mailvault.Setting' "
                                  "and NAME='MaxMessage';");
    ASSERT_EQ(max.size(), 1u);
    EXPECT_EQ(max[0].at("DATA"), "300");
}

// Starts with an authority stored by serial number. The list is filled before the parent's SetUp,
// so that it is in place when AdjustSettings copies it.
class MailvaultSettingsPagesOldEntry : public MailvaultSettingsPages {
protected:
    void SetUp() override {
        // The serial number the older form kept: 77.
        storedCA = {"4D"};
        MailvaultSettingsPages::SetUp();
    }
};

TEST_F(MailvaultSettingsPagesOldEntry, AnOlderSerialEntryShowsTickedAndSavesAsTheThumbprint) {
    TMailvaultSettingsPages& p = Pages();
    QTreeWidgetItem* row = CertRow(p, "Kořen Nordwell");
    ASSERT_NE(row, nullptr);
    // Hex 4D is 4 * 16 + 13 = 77, the serial given to the test authority, so the row is matched
    // without a thumbprint.
    EXPECT_EQ(row->checkState(0), Qt::Checked);
    Save();
    // Saving alone converts the entry; the user does not have to tick the row again.
    EXPECT_EQ(StoredCA(), MvtoolThumbprint());
}

}  // namespace
}  // namespace mailvault
