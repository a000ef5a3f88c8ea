// The data box window's frame against the real KxSrv4: the accounts, the
// log-in over the offline store with its stored password and last user
// name, the selection page of each mode and the settings page's Back.
#include <gtest/gtest.h>

#include "common/files/password_form.h"
#include "common/text/base64.h"
#include "plugins/mailvault/ui/mailvault_dialog_watch.h"
#include "plugins/mailvault/ui/mailvault_login.h"
#include "plugins/mailvault/ui/mailvault_window_fixture.h"

namespace mailvault {
namespace {

using MailvaultMainWindow = test::MailvaultWindowServer;

TEST_F(MailvaultMainWindow, OffersTheAccountWithItsUserNameAndGreetsByName) {
    TfrmMailvault& w = Open(1);
    EXPECT_EQ(w.Page(), tsConnect);
    // Asserted rather than expected, because itemText(0) below needs an entry to read.
    ASSERT_EQ(w.cmbMailvault->count(), 1);
    // The server names an object of the list with its class.
    EXPECT_EQ(w.cmbMailvault->itemText(0).toStdString(), "Datová schránka Schránka úřadu");
    EXPECT_TRUE(w.cmbMailvault->isEnabled());
    EXPECT_EQ(w.edtUserName->text().toStdString(), "qzvk");
    EXPECT_FALSE(w.edtUserName->isEnabled());  // the account gives it
    EXPECT_FALSE(w.chkSavePassword->isChecked());
    EXPECT_FALSE(w.pnButtons->isVisible());
    EXPECT_EQ(w.DisplayName, "Database administrator");
}

// Each row opens its own window. An empty box text stands for a log-in that must raise no message,
// and only the first row is to get past the connect page.
TEST_F(MailvaultMainWindow, LogInOutcomes) {
    const struct {
        const char* user;
        const char* password;
        bool store;
        int page;
        const char* box;
    } cases[] = {
        {"qzvk", "qzvk", true, tsSelection, ""},
        {"qzvk", "spatne", true, tsConnect, "Přihlášení se nezdařilo: chybné uživatelské jméno nebo heslo."},
        {"qzvk", "qzvk", false, tsConnect, "Soubor s daty datové schránky pro práci bez připojení neexistuje."},
        {"qzvk", "", true, tsConnect, "Zadejte uživatelské jméno a heslo."},
    };
    for (const auto& c : cases) {
        // The suffix tells the third row from the first, which has the same credentials: it reads
        // "qzvk/qzvk without store".
        SCOPED_TRACE(std::string(c.user) + "/" + c.password + (c.store ? "" : " without store"));
        // The store has to be gone before the log-in, which is the step expected to report it
        // missing.
        if (!c.store) std::filesystem::remove(Store());
        TfrmMailvault& w = Open(1);
        // When no message is expected, the comma expression runs the log-in and yields "", so in
        // the first row the page and Connected do the checking. The other rows hand the log-in to
        // Shown as a callback and compare what it returns with the box text.
        const std::string shown = *c.box ? Shown([&] { LogIn(c.user, c.password); }) : (LogIn(c.user, c.password), "");
        EXPECT_EQ(w.Page(), c.page);
        EXPECT_EQ(w.Connected, c.page == tsSelection);
        EXPECT_EQ(shown, c.box);
        // The fourth row expects a message about empty credentials with the store present, so the
        // file goes back before the loop moves on. copy_file throws if the target already exists,
        // which is why the copy has the same condition as the removal.
        if (!c.store)
            std::filesystem::copy_file(std::filesystem::path(KX_SOURCE_DIR) / "data/plugins/Mailvault.xml", Store());
    }
}

// Three windows are opened in turn over the same database, so whatever a later one shows without
// being typed in has come from the stored rows.
TEST_F(MailvaultMainWindow, ALogInStoresTheLastUserAndTheTickedPassword) {
    Open(1);
    LogIn("qzvk", "qzvk", true);
    ASSERT_EQ(window->Page(), tsSelection);
    ASSERT_EQ(window->ChosenAccount, 0);
    // Ordering by SECTION fixes which row is which for the indexes below: MAILVAULT first, then
    // Mailvault.Password.
    auto rows = Isql().Query("select SECTION, NAME, DATA from CONF_USERSOL where SOL_ID=488 order by SECTION;");
    ASSERT_EQ(rows.size(), 2u);
    EXPECT_EQ(rows[0].at("SECTION"), "MAILVAULT");
    EXPECT_EQ(rows[0].at("NAME"), "LAST_LOG");
    EXPECT_EQ(rows[0].at("DATA"), "qzvk");
    EXPECT_EQ(rows[1].at("SECTION"), "Mailvault.Password");
    // The password row is keyed by the user name, while the last user sits under the fixed name
    // LAST_LOG with the user name as its data.
    EXPECT_EQ(rows[1].at("NAME"), "qzvk");
    // The column holds the scrambled text, not the typed one. The comparison relies on
    // ScrambleText giving the same result for the same input.
    EXPECT_EQ(rows[1].at("DATA"), kx::ScrambleText("qzvk"));
    // The next window reads the stored password for the account.
    Open(1);
    // The field shows the plain password again, so the window has to undo the scrambling when it
    // reads the row.
    EXPECT_EQ(window->edtPassword->text().toStdString(), "qzvk");
    EXPECT_TRUE(window->chkSavePassword->isChecked());
    // Unticked, the stored one is emptied and the next window asks for it.
    LogIn("qzvk", "qzvk", false);
    rows = Isql().Query("select DATA from CONF_USERSOL where SOL_ID=488 and SECTION='Mailvault.Password';");
    // The row itself stays and only its DATA becomes null, so the count is still one.
    ASSERT_EQ(rows.size(), 1u);
    EXPECT_EQ(rows[0].at("DATA"), "<null>");
    Open(1);
    EXPECT_EQ(window->edtPassword->text().toStdString(), "");
    EXPECT_FALSE(window->chkSavePassword->isChecked());
}

// The quote, the comma and the equals sign all have a meaning in the parameter text of a command.
// Without escaping, the tail ", section=X" could be read as a parameter of its own and move the
// value to another section.
TEST_F(MailvaultMainWindow, AUserNameWithQuotesIsStoredAsGiven) {
    const std::string name = "ur\"ad, section=X";
    kx::TTCPCommand reply;
    kx::ServerCommander().ExecCommand("setConfValue", PasswordParams(name, "tajne"), "", reply);
    kx::ServerCommander().ExecCommand("setConfValue", LastLoginParams(name), "", reply);
    const auto rows = Isql().Query("select SECTION, NAME, DATA from CONF_USERSOL where SOL_ID=488 order by SECTION;");
    ASSERT_EQ(rows.size(), 2u);
    // The name is checked in both places it can take: here as the data of the last log-in, and
    // below as the NAME that keys the password.
    EXPECT_EQ(rows[0].at("DATA"), name);
    EXPECT_EQ(rows[1].at("SECTION"), "Mailvault.Password");
    EXPECT_EQ(rows[1].at("NAME"), name);
    EXPECT_EQ(rows[1].at("DATA"), kx::ScrambleText("tajne"));
}

// Mode 1 lays the buttons out in two columns, 200 apart, with rows 50 apart; modes 2 and 3 use one
// column. A button therefore moves with the mode: sbOutbox is at 200, 50 in mode 1 and at 0, 50 in
// mode 3.
TEST_F(MailvaultMainWindow, SelectionButtonsOfEachMode) {
    struct TPlace {
        const char* button;
        int left, top;
    };
    const struct {
        uint8_t mode;
        std::vector<TPlace> shown;
        const char* focus;
    } cases[] = {
        {1, {{"sbContact", 0, 0}, {"sbContactSearch", 200, 0}, {"sbMessage", 0, 50}, {"sbOutbox", 200, 50},
             {"sbLogger", 0, 100}, {"sbClose", 200, 100}}, "sbMessage"},
        {2, {{"sbContact", 0, 0}, {"sbContactSearch", 0, 50}, {"sbLogger", 0, 100}, {"sbClose", 0, 150}}, "sbContact"},
        {3, {{"sbMessage", 0, 0}, {"sbOutbox", 0, 50}, {"sbLogger", 0, 100}, {"sbClose", 0, 150}}, "sbMessage"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.mode);
        TfrmMailvault& w = Open(c.mode);
        LogIn("qzvk", "qzvk");
        ASSERT_EQ(w.Page(), tsSelection);
        // Counting every visible button of the panel catches one that should be hidden, which the
        // loop over the listed names would miss. Mode 2 must come to four.
        int visible = 0;
        for (QPushButton* b : w.Panel14->findChildren<QPushButton*>()) visible += b->isVisible();
        EXPECT_EQ(visible, static_cast<int>(c.shown.size()));
        for (const TPlace& p : c.shown) {
            auto* b = w.Panel14->findChild<QPushButton*>(p.button);
            // findChild returns null for an unknown name, and the lines below dereference the
            // result.
            ASSERT_TRUE(b);
            EXPECT_TRUE(b->isVisible()) << p.button;
            EXPECT_EQ(b->pos(), QPoint(p.left, p.top)) << p.button;
            EXPECT_EQ(b->size(), QSize(197, 48));
        }
        // With no focused widget the left side is "", so lost focus fails the comparison instead
        // of dereferencing null.
        EXPECT_EQ(w.focusWidget() ? w.focusWidget()->objectName().toStdString() : "", c.focus);
        EXPECT_FALSE(w.pnButtons->isVisible());
    }
}

// Mode 0 starts on the settings without a log-in, so there is no selection page to go back to.
// After a log-in, Back on a job page returns to the selection instead.
TEST_F(MailvaultMainWindow, BackOnTheSettingsPageBeforeALogInClosesTheWindow) {
    TfrmMailvault& w = Open(0, "Nastavte datovou schránku");
    EXPECT_EQ(w.Page(), tsSettings);
    EXPECT_EQ(w.WizardStep, wsSettings);
    EXPECT_EQ(w.lbPageHint->text().toStdString(), "Nastavte datovou schránku");
    // Next saves what the settings pages show.
    EXPECT_TRUE(w.sbNext->isEnabled());
    EXPECT_EQ(w.sbNext->text().toStdString(), "Uložit");
    EXPECT_EQ(w.SettingsPages->vstSetting->topLevelItemCount(), 7);
    w.BackClick();
    EXPECT_FALSE(w.isVisible());
}

TEST_F(MailvaultMainWindow, TheHintShowsOnceThenTheSheetHintsReturn) {
    TfrmMailvault& w = Open(3, "Jednou");
    EXPECT_EQ(w.lbPageHint->text().toStdString(), "Jednou");
    LogIn("qzvk", "qzvk");
    // The expected text is taken from PageHint, so rewording a hint does not break this test.
    EXPECT_EQ(w.lbPageHint->text().toStdString(), PageHint(tsSelection));
}

TEST_F(MailvaultMainWindow, AJobPageBacksToTheSelectionWithAnEndLine) {
    TfrmMailvault& w = Open(3);
    LogIn("qzvk", "qzvk");
    w.SyncMessageClick();
    EXPECT_EQ(w.Page(), tsMessage);
    EXPECT_EQ(w.sbNext->text().toStdString(), "Přijmout a odeslat");
    w.BackClick();
    EXPECT_EQ(w.Page(), tsSelection);
    // Log-in, opening the job and leaving it may together leave just this one line.
    ASSERT_EQ(w.LogLines().size(), 1u);
    w.CloseFormClick();
    EXPECT_FALSE(w.isVisible());
}

}  // namespace
}  // namespace mailvault

namespace mailvault {
namespace {

using MailvaultSearchPage = test::MailvaultWindowServer;

TEST_F(MailvaultSearchPage, SearchesTheOfflineDirectoryByTypeAndFirm) {
    TfrmMailvault& w = Open(1);
    LogIn("qzvk", "qzvk");
    // Clearing first gives the search a known start: no results, type index 0 and an empty box id.
    w.ClearSearchPage();
    w.ShowPage(tsSearch);
    EXPECT_EQ(w.sbNext->text().toStdString(), "Přiřadit");
    w.cmbDbType->setCurrentIndex(2);
    EXPECT_FALSE(w.edtFirstName->isVisible());
    EXPECT_TRUE(w.edtFirmName->isVisible());
    // Part of the name is enough: "Trading" must find "ABC Trading s.r.o.".
    w.edtFirmName->setText("Trading");
    w.SearchClick();
    ASSERT_EQ(w.vstSearch->model()->rowCount(), 2);
    EXPECT_EQ(w.vstSearch->model()->index(0, 0).data().toString().toStdString(), "ABC Trading s.r.o.");
    EXPECT_EQ(w.vstSearch->model()->index(0, 1).data().toString().toStdString(), "Dlouhá 12, 11000 Praha, CZ");
    EXPECT_EQ(w.vstSearch->model()->index(0, 2).data().toString().toStdString(), "abc1234");
    // A box id alone finds its one box.
    w.edtDbID->setText("xyz5678");
    // The page is not cleared between the searches, so the single result has to replace the two
    // earlier ones, not join them.
    w.SearchClick();
    ASSERT_EQ(w.SearchResults.size(), 1u);
    EXPECT_EQ(w.SearchResults[0].firmName(), "Xyz Trading a.s.");
    w.ClearSearchPage();
    EXPECT_EQ(w.vstSearch->model()->rowCount(), 0);
    EXPECT_EQ(w.cmbDbType->currentIndex(), 0);
    EXPECT_TRUE(w.edtDbID->text().isEmpty());
}

}  // namespace
}  // namespace mailvault

namespace mailvault {
namespace {

// Settings that do not load, or that load and fail their check, as a clerk
// meets them opening the contact jobs.
class MailvaultSettingsBoxes : public test::MailvaultWindowServer {
protected:
    // Only the contact types are emptied, so the stored settings fail their check on the missing
    // contact class and on nothing else.
    void AdjustSettings(TKX_SettingMailvault& s) override { s.ContactTypes.clear(); }
};

TEST_F(MailvaultSettingsBoxes, EachSaysWhatFailedAndKeepsTheServersReplyBehindTheDetails) {
    // The first two cases share this reply. Neither database has a SETTING row, so the read of the
    // older form fails in both, even where newer settings are stored but incomplete.
    const std::string missingOld = "Podrobnosti: getConfFailed: \"err=\",sol_id=488,cfg=sol,section=MAILVAULT,name=SETTING,bin=1";
    // The older form: an INI text in Base64 with no contact class either.
    const std::string oldForm = "insert into CONF_SOLUTION (SOL_ID, SECTION, NAME, DATA_BINARY) values (488, 'MAILVAULT', "
                                "'SETTING', '" + kx::EncodeBase64("[Setting]\r\nInboxLoc=488,-4880\r\n") + "');\ncommit;\n";
    // The two flags choose what goes into the emptied table: the sample settings, the older form,
    // or nothing when both are false.
    const struct {
        const char* name;
        bool stored;
        bool older;
        std::string text;
        std::string detail;
    } cases[] = {
        {"a database without settings", false, false,
         "Při operaci s nastavením vznikla chyba.\nV databázi zatím není uloženo nastavení datové schránky.\n"
         "Správce je uloží v nabídce Datová schránka, položka Nastavení datové schránky.",
         missingOld},
        {"stored settings without a contact class", true, false,
         "Při operaci s nastavením vznikla chyba.\nNastavení datové schránky uložené v databázi není úplné:\n"
         "Není nastavena třída kontaktů.\nSprávce je doplní v nabídce Datová schránka, položka Nastavení datové "
         "schránky.",
         missingOld},
        {"settings of the older form that fail their check", false, true, "Nastavení importu nejsou správná",
         "Není nastaveno umístění odeslaných zpráv.\n"},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.name);
        // The window of the previous case goes away before its settings are deleted.
        window.reset();
        // Deleting by SOL_ID removes both forms, so no case inherits settings from the one before.
        // The commit makes the change visible to the server's own connection.
        Isql().Run("delete from CONF_SOLUTION where SOL_ID=488;\ncommit;\n");
        if (c.stored) SaveSampleSettings();
        if (c.older) Isql().Run(oldForm);
        // The watch has to exist before Open, because the box comes up while the window is
        // opening.
        test::TDialogWatch watch;
        TfrmMailvault& w = Open(2);
        ASSERT_EQ(watch.Boxes.size(), 1u);
        EXPECT_EQ(watch.Boxes[0].Text, c.text);
        // Only the beginning is compared, as the detail may go on. In the third case the text sets
        // just InboxLoc, so the missing location of sent messages is named first.
        EXPECT_EQ(watch.Boxes[0].Detail.substr(0, c.detail.size()), c.detail);
        // Either way the window turns to its settings.
        EXPECT_EQ(w.Page(), tsSettings);
        // Opened with mode 2, the window ends in mode 0, the one used to open the settings
        // directly.
        EXPECT_EQ(w.OpenMode, 0);
    }
}

}  // namespace
}  // namespace mailvault
