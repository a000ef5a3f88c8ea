// The data module as the client runs it: Mailvault.so loaded by the
// client's plug-in cache in this process, over the real KxSrv4 with the
// fixture solution. Its menu joins the main window's at the fourth place;
// the settings open in settings mode for an administrator and are refused
// when the right's row says 0 or the check fails; the verification warns
// of a trusted authority missing from ROOT; signing keeps the user's signer.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QLabel>
#include <QMenu>
#include <QStackedWidget>
#include <QTreeWidget>

#include <filesystem>
#include <fstream>

#include "common/files/ini_file.h"
#include "common/ui/components/component_factory.h"
#include "plugins/main_window_stand_in.h"
#include "plugins/mailvault/core/signing/crypt_store.h"
#include "plugins/mailvault/ui/mailvault_plugin_fixture.h"
#include "test_certificates.h"

namespace mailvault {
namespace {

namespace fs = std::filesystem;

// What a modal run showed: a box's text or a window's class, and its page.
struct TShown {
    std::string Text;
    int Page = -1;
};

class MailvaultDataModule : public test::MailvaultPlugInServer {
protected:
    void SetUp() override {
        MailvaultPlugInServer::SetUp();
        if (HasFatalFailure()) return;
        main = std::make_unique<kx::TfrmMain>();
        item->InitForm(main.get(), "");
    }
    void TearDown() override {
        if (item && main) item->DeInitForm(main.get());
        main.reset();
        MailvaultPlugInServer::TearDown();
    }

    // Runs the menu item and closes what it shows first.
    TShown Run(const char* name, const std::function<void(QWidget*)>& more = {}) {
        TShown shown;
        kx::test::OnModal([&](QWidget* box) {
            auto* label = box->findChild<QLabel*>("lbText");
            shown.Text = label ? label->text().toStdString() : box->metaObject()->className();
            if (auto* pages = box->findChild<QStackedWidget*>("PageControl1")) shown.Page = pages->currentIndex();
            if (more) more(box);
            box->close();
        });
        QAction* action = main->Item(name);
        EXPECT_NE(action, nullptr) << name;
        if (action) action->trigger();
        return shown;
    }

    std::unique_ptr<kx::TfrmMain> main;
};

TEST_F(MailvaultDataModule, TheMenuJoinsTheMainWindowAtTheFourthPlace) {
    EXPECT_EQ(main->TopLevelNames(), (std::vector<std::string>{"miFile", "miView", "miWindows", "MNU_MAILVAULT", "miHelp"}));
    QAction* top = main->Item("MNU_MAILVAULT");
    ASSERT_TRUE(top && top->menu());
    std::vector<std::string> items;
    for (QAction* action : top->menu()->actions())
        items.push_back(action->isSeparator() ? "<line>" : action->text().toStdString());
    EXPECT_EQ(top->text().toStdString(), "Datová schránka");
    EXPECT_EQ(items, (std::vector<std::string>{"Kontakty datových schránek", "Zprávy datové schránky",
                                               "Nastavení datové schránky", "<line>", "Podepsat dokumenty",
                                               "Ověřit podpis dokumentu"}));
    // The messages and contacts open the data box window in their modes.
    EXPECT_EQ(Run("MNU_SHOW_MESSAGE").Page, tsConnect);
    EXPECT_EQ(Run("MNU_SHOW_CONTACT").Text, "mailvault::TfrmMailvault");
}

TEST_F(MailvaultDataModule, AnAdministratorGetsTheSettingsPage) {
    const TShown shown = Run("MNU_SETUP_MAILVAULT");
    EXPECT_EQ(shown.Text, "mailvault::TfrmMailvault");
    EXPECT_EQ(shown.Page, tsSettings);
}

TEST_F(MailvaultDataModule, UnloadingRemovesTheMenu) {
    cache.Items.clear();
    item = nullptr;
    EXPECT_EQ(main->Item("MNU_MAILVAULT"), nullptr);
    EXPECT_EQ(main->TopLevelNames(), (std::vector<std::string>{"miFile", "miView", "miWindows", "miHelp"}));
}

// The right's check answers by its row: 0, no row, or a failure, is no
// right (changed once the sample settings were stored, which takes the right).
class MailvaultDataModuleRefused : public MailvaultDataModule, public ::testing::WithParamInterface<const char*> {
protected:
    void SetUp() override {
        MailvaultDataModule::SetUp();
        if (HasFatalFailure()) return;
        Isql().Run(std::string("set term ^ ;\ncreate or alter procedure SRV_DBADMIN returns (RES integer) as begin ") +
                   GetParam() + " end^\nset term ; ^\ncommit;\n");
    }
};

TEST_P(MailvaultDataModuleRefused, TheSettingsAreRefusedWithTheAdministratorText) {
    EXPECT_EQ(Run("MNU_SETUP_MAILVAULT").Text, "Nastavení datové schránky může měnit jen správce databáze.");
}

INSTANTIATE_TEST_SUITE_P(Answers, MailvaultDataModuleRefused,
                         ::testing::Values("RES = 0; suspend;", "exception EXCEPT_ACCESS_DENIED;", "exit;"));

// A trusted authority the settings name that ROOT does not hold.
class MailvaultDataModuleMissingCA : public MailvaultDataModule {
protected:
    void AdjustSettings(TKX_SettingMailvault& s) override { s.AuthorizedCA = {"00112233445566778899AABBCCDDEEFF00112233"}; }
};

TEST_F(MailvaultDataModuleMissingCA, VerifyingWarnsOfTheMissingAuthorityAndGoesOn) {
    std::string dialog;
    const TShown shown = Run("MNU_MAILVAULT_VERIFYEXT", [&](QWidget*) {
        kx::test::OnModal([&](QWidget* next) {
            dialog = next->objectName().toStdString();
            next->close();
        });
    });
    EXPECT_EQ(shown.Text, "Vybraný kořenový certifikát CA nebyl nalezen, je potřeba jej importovat.\n"
                          "Miniatura 00112233445566778899AABBCCDDEEFF00112233");
    EXPECT_EQ(dialog, "frmVerifyExternalDoc");
}

TEST_F(MailvaultDataModule, SigningOpensOnTheUsersSignerKeyedByHisDisplayName) {
    const auto ca = test::MakeCertificate({{{"CN", "Kořen"}}, -1, 365, {}, true, 1});
    const auto signer = test::MakeCertificate({{{"CN", "Jan Novák"}}}, &ca);
    fs::create_directories(CertificateStoreFolder("MY"));
    signer.Write(fs::path(CertificateStoreFolder("MY")) / "jan.pem", true);
    auto store = TC32_Store::CreateByName(false, "MY");
    store->LoadCertificates();
    const std::string thumbprint = store->Certificates().at(0)->Thumbprint;
    const std::string ini = (roots->user() / "PlugIns" / "MAILVAULT.ini").string();
    kx::IniWriteString(ini, "SigningCertificates", "Database administrator", thumbprint);
    kx::IniWriteString(ini, "SigningCertificates", "SYSDBA", "someone else's");
    std::string page, signerText;
    Run("MNU_MAILVAULT_SIGNEXT", [&](QWidget* box) {
        page = box->findChild<QStackedWidget*>()->currentWidget()->objectName().toStdString();
        signerText = box->findChild<QLabel*>("lbSignerName")->text().toStdString();
    });
    EXPECT_EQ(page, "tsConfirm");
    EXPECT_EQ(signerText.rfind("Jan Novák, platný do ", 0), 0u) << signerText;
}

}  // namespace
}  // namespace mailvault

