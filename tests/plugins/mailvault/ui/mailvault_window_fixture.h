#pragma once
// The data box window against the real KxSrv4: the fixture solution with
// its sample settings saved, an account object, libVX.so installed with
// its offline store in a private installation root, and the message boxes
// the window shows read and answered.
#include <QLabel>
#include <QPushButton>
#include <QTest>

#include <filesystem>
#include <functional>
#include <optional>
#include <string>

#include "plugins/mailvault/core/mailvault_sample_settings.h"
#include "plugins/mailvault/core/mailvault_server_fixture.h"
#include "plugins/mailvault/ui/mailvault_window.h"
#include "support/folder_roots.h"
#include "support/qt/modal_driver.h"

namespace mailvault::test {

// The account the window offers first: an object of the account class
// with its data box id and user name, no password.
inline constexpr const char* kAccountSeed =
    "insert into OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) values (-4895, 488, -340, 'Schránka úřadu');\n"
    "insert into OBJECT_TREE (SOL_ID, OBJECT_ID, PARENT_ID, ORDER_ID) values (488, -4895, 0, -5);\n"
    "insert into OBJECT_PROPS (OPROP_ID, OBJECT_ID, PROPERTY_ID, DATA) values (-48951, -4895, -454, 'abc1234');\n"
    "insert into OBJECT_PROPS (OPROP_ID, OBJECT_ID, PROPERTY_ID, DATA) values (-48952, -4895, -196, 'qzvk');\n"
    "commit;\n";

class MailvaultWindowServer : public MailvaultServer {
protected:
    std::string SeedScript() const override { return withAccount ? kAccountSeed : ""; }

    void SetUp() override {
        MailvaultServer::SetUp();
        if (HasFatalFailure()) return;
        roots.emplace();
        std::filesystem::create_directories(PlugIns() / "Data");
        std::filesystem::copy_file(KX_VX_SO, PlugIns() / "libVX.so");
        std::filesystem::copy_file(std::filesystem::path(KX_SOURCE_DIR) / "data/plugins/Mailvault.xml", Store());
        SaveSampleSettings();
    }
    void TearDown() override {
        window.reset();
        MailvaultServer::TearDown();
        roots.reset();
    }

    // What a test changes in the sample settings before they are saved.
    virtual void AdjustSettings(TKX_SettingMailvault&) {}

    std::filesystem::path PlugIns() const { return roots->root() / "PlugIns"; }
    std::filesystem::path Store() const { return PlugIns() / "Data" / "Mailvault.xml"; }

    void SaveSampleSettings() {
        TKX_SettingMailvault s;
        FillSampleSettings(s);
        AdjustSettings(s);
        int done = 0;
        s.OnSaved = [&](TKX_SettingMailvault&) { ++done; };
        s.OnError = [&](TKX_SettingMailvault&, const std::string& e) {
            ++done;
            ADD_FAILURE() << e;
        };
        s.Save();
        ASSERT_TRUE(kx::test::WaitUntil([&] { return done > 0; }));
    }

    // The window prepared in a mode and shown (without a modal loop).
    TfrmMailvault& Open(uint8_t mode, const std::string& hint = {}) {
        window = std::make_unique<TfrmMailvault>();
        window->Prepare(mode, hint);
        window->show();
        window->activateWindow();
        EXPECT_TRUE(QTest::qWaitForWindowActive(window.get()));
        return *window;
    }

    // The text of the message box that call shows (answered with its last button).
    static std::string Shown(const std::function<void()>& call) {
        std::string text;
        kx::test::OnModal([&](QWidget* box) {
            if (auto* label = box->findChild<QLabel*>("lbText")) text = label->text().toStdString();
            QTest::mouseClick(box->findChild<QPushButton*>("sbThird"), Qt::LeftButton);
        });
        call();
        return text;
    }

    void LogIn(const std::string& user, const std::string& password, bool save = false) {
        window->edtUserName->setEnabled(true);
        window->edtUserName->setText(QString::fromStdString(user));
        window->edtPassword->setText(QString::fromStdString(password));
        window->chkSavePassword->setChecked(save);
        window->ConnectClick();
    }

    bool withAccount = true;
    // After the server started (its program folder stays the build's): the
    // window's installation root and user folder are private.
    std::optional<kx::test::TestFolderRoots> roots;
    std::unique_ptr<TfrmMailvault> window;
};

}  // namespace mailvault::test
