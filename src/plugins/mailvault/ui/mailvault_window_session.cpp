// The data box window's session: the user's name, the accounts, the
// settings, the log-in with its stored password and last user name, the
// working page and the window log with the window's files.
#include <QFileInfo>

#include "common/language/language_manager.h"
#include "common/text/code_pages.h"
#include "common/ui/dialogs/message_dialog.h"
#include "plugins/mailvault/core/mailvault_settings.h"
#include "plugins/mailvault/ui/mailvault_login.h"
#include "plugins/mailvault/ui/mailvault_window.h"
#include "plugins/mailvault/ui/mailvault_window_files.h"
#include "plugins/support/server_commander.h"

namespace mailvault {
// Runs one select on the server and returns its reply stream. A refused command gives an empty
// string, so callers go on as they would with a reply that has no stream.
std::string SelectStream(const std::string& sql) {
    kx::TTCPCommand reply;
    kx::ServerCommander().ExecCommand("sqlSelect", sql, "", reply);
    return reply.ReplyName == "commandFail" ? std::string() : reply.ReplyStream;
}

namespace {

// Settings the database lacks (the older form is missing too): none at all,
// or what the stored ones lack, and who adds them.
std::string MissingSettingsText(const TKX_SettingMailvault& settings) {
    // Only locations and type lists count here; the saving folder or the download limit may be set
    // and the settings still count as not stored.
    const bool nothing = !settings.InboxLocation && settings.OutboxLocations.empty() &&
                         settings.ContactLocations.empty() && settings.MessageInTypes.empty() &&
                         settings.MessageOutTypes.empty() && settings.ContactTypes.empty();
    // With nothing stored there is no point in listing every gap, so one sentence sends the user
    // to the administrator.
    if (nothing)
        return MvText("ERR_SETTING_NOT_STORED",
                      "V databázi zatím není uloženo nastavení datové schránky.\n"
                      "Správce je uloží v nabídce Datová schránka, položka Nastavení datové schránky.");
    std::string problems;
    settings.Validate(problems);
    std::string lines;
    // Dropping the carriage returns turns a CR LF pair into one line feed; the text goes both to a
    // message box and to the line-based window log.
    for (const char c : problems)
        if (c != '\r') lines += c;
    return MvText("ERR_SETTING_INCOMPLETE", "Nastavení datové schránky uložené v databázi není úplné:") + "\n" + lines +
           MvText("ERR_SETTING_COMPLETE_IT",
                  "Správce je doplní v nabídce Datová schránka, položka Nastavení datové schránky.");
}

void ErrorBox(const std::string& text) {
    kx::MsgBox(text, kx::LangConst("MT_ERROR", "Chyba"), kx::MB_OK | kx::MB_ICONERROR);
}

}  // namespace

// The bare word user in the select is SQL's own name for the session's user, so no name is passed
// from the window.
void TfrmMailvault::LoadUserName() {
    DisplayName = DisplayUserName(SelectStream("select name,user_name from security_users where user_name=user"));
}

// Fills the combo box in the order of Accounts, so that a combo index is also an index into
// Accounts; ConnectClick relies on this for ChosenAccount. When the select fails or finds no rows,
// the box stays empty and disabled.
void TfrmMailvault::LoadAccounts() {
    Accounts = ReadAccounts(SelectStream(AccountsSql()));
    cmbMailvault->clear();
    for (const TDBMailvault& account : Accounts) cmbMailvault->addItem(QString::fromStdString(account.ObjectName));
    cmbMailvault->setEnabled(!Accounts.empty());
    if (!Accounts.empty()) cmbMailvault->setCurrentIndex(0);
}

// Reads the settings into the one shared object, created on first use and kept after the window.
// The result is gathered through the two callbacks and judged once Load has returned: an error
// text, a loaded mark, or neither, which counts as not loaded.
void TfrmMailvault::LoadSettings() {
    std::unique_ptr<TKX_SettingMailvault>& settings = MailvaultSettings();
    if (!settings) settings = std::make_unique<TKX_SettingMailvault>();
    std::string error;
    bool loaded = false;
    settings->OnError = [&error](TKX_SettingMailvault&, const std::string& text) { error = text; };
    settings->OnLoaded = [&loaded](TKX_SettingMailvault&) { loaded = true; };
    settings->Load(true, false);
    // The callbacks hold references to the local variables error and loaded, so they must be taken
    // off before this method returns; a later answer would otherwise write to variables that no
    // longer exist.
    settings->OnError = nullptr;
    settings->OnLoaded = nullptr;
    // Must come before SettingsLoaded: the pages create an empty inbox location there, after which
    // MissingSettingsText could no longer tell that nothing was stored.
    if (!error.empty()) ShowSettingError(error, true);
    SettingsLoaded(error.empty() && loaded);
}

// Shows the settings on the pages, then decides where the window goes. Valid settings, or OpenMode
// 0 whatever their state, lead to the selection page once connected; otherwise the user is taken
// to the settings page to complete them.
void TfrmMailvault::SettingsLoaded(bool ok) {
    std::string check;
    // With ok false the check is not run at all and its text stays empty.
    const bool valid = ok && MailvaultSettings()->Validate(check);
    // The lists are shown before the check, so that a save after a failed
    // check keeps the certificates and groups stored before.
    SettingsPages->SettingsLoaded(*MailvaultSettings());
    // An unconnected window stays on its current page, since the selection page needs a log-in.
    if (OpenMode == 0 || valid) {
        if (Connected) ShowPage(tsSelection);
        return;
    }
    // Settings that did not load were told of already; what loaded is checked.
    if (ok)
        kx::MsgBox(kx::LangConst("ERR_SETTINGS_IMPORT", "Nastavení importu nejsou správná"),
                   kx::LangConst("MT_ERROR", "Chyba"), kx::MB_OK | kx::MB_ICONWARNING, check);
    // Set to 0 so that the next pass through here, after a save, takes the branch above and does
    // not bring the user back to this page.
    OpenMode = 0;
    WizardStep = wsSettings;
    ShowPage(tsSettings);
}

// Saves the shared settings. The answer comes through the callbacks, so nothing after Save may
// assume that it succeeded.
void TfrmMailvault::SaveSettings() {
    TKX_SettingMailvault& settings = *MailvaultSettings();
    // The ticks of certificates and groups live only in the page's lists until this call; without
    // it a save would send the lists as they were loaded.
    SettingsPages->StoreLists();
    settings.OnError = [this](TKX_SettingMailvault&, const std::string& text) { ShowSettingError(text, false); };
    settings.OnSaved = [this](TKX_SettingMailvault& s) {
        s.OnSaved = nullptr;
        s.OnError = nullptr;
        // A connected window reads the settings back from the server and moves on through
        // SettingsLoaded; one without a log-in has nothing more to do.
        if (Connected)
            LoadSettings();
        else
            Close();
    };
    settings.Save();
}

// Chooses among three causes: a failed save, a load that found nothing stored, for which
// MissingSettingsText looks at the shared settings, and any other failed load.
void TfrmMailvault::ShowSettingError(const std::string& errorText, bool loading) {
    // What failed and what to do in the user's words; the server's reply
    // stays behind the box's details and in the window log.
    const std::string cause = !loading ? MvText("ERR_SETTING_NOT_SAVED",
                                                "Nastavení datové schránky se nepodařilo uložit na server.\n"
                                                "Ukládat je může jen správce; akci zopakujte, a trvá-li potíž, "
                                                "obraťte se na správce.")
                              : SettingsNotStored(errorText) ? MissingSettingsText(*MailvaultSettings())
                                                             : MvText("ERR_SETTING_NOT_LOADED",
                                                                      "Nastavení datové schránky se nepodařilo načíst "
                                                                      "ze serveru.\nAkci zopakujte, a trvá-li potíž, "
                                                                      "obraťte se na správce.");
    const std::string detail = kx::LangFormat("STR_RUN_DETAIL", {errorText}, "Podrobnosti: %s");
    kx::MsgBox(kx::LangConst("ERR_SETTING_OPERATION", "Při operaci s nastavením vznikla chyba.") + "\n" + cause,
               kx::LangConst("MT_ERROR", "Chyba"), kx::MB_OK | kx::MB_ICONWARNING, detail);
    AddLog(cause);
    // A reply of several lines becomes several log lines, because LogLines splits the whole text
    // at line feeds.
    AddLog(detail);
}

// Returns false when the server refuses the value. SavePassword and SaveLastLogin ignore this
// result, so a refusal does not stop a log-in.
bool TfrmMailvault::SetConf(const std::string& params) {
    kx::TTCPCommand reply;
    kx::ServerCommander().ExecCommand("setConfValue", params, "", reply);
    return reply.ReplyName != "commandFail";
}

void TfrmMailvault::SavePassword(const std::string& userName, const std::string& password) {
    SetConf(PasswordParams(userName, password));
}

void TfrmMailvault::SaveLastLogin(const std::string& userName) { SetConf(LastLoginParams(userName)); }

// Tries the name and password with a call to the library and, when it returns 0, stores them and
// opens the selection page. Whichever way the attempt ends, the window is enabled again before
// anything is shown.
void TfrmMailvault::ConnectClick() {
    const std::string user = edtUserName->text().toStdString(), password = edtPassword->text().toStdString();
    if (user.empty() || password.empty()) {
        kx::MsgBox(kx::LangConst("ERR_NOT_LOGIN", "Zadejte uživatelské jméno a heslo."), {}, kx::MB_OK);
        return;
    }
    // Disabled while the library works; the focus goes to the page after.
    setEnabled(false);
    int32_t code = 3;
    try {
        // The pointers handed over below belong to these two strings, which therefore have to live
        // until DummyOperation has returned.
        const std::u16string u = kx::UTF8ToWide(user), p = kx::UTF8ToWide(password);
        binding_.SetUserAndPass(u.c_str(), p.c_str());
        // An operation with an empty argument serves as the log-in test; its return code is sorted
        // out below.
        code = binding_.DummyOperation(u"");
        if (code == 0) {
            // Stored only after the log-in was accepted. With the box unticked an empty password
            // is sent in place of the typed one.
            SavePassword(user, chkSavePassword->isChecked() ? password : std::string());
            SaveLastLogin(user);
        }
    } catch (const EVXCancelled&) {
        // Broken off by the user: the page stays for another try.
        setEnabled(true);
        return;
    } catch (const std::exception& e) {
        // Enabled before the report, so that the message does not stand over a disabled window.
        // Connected is left as it was.
        setEnabled(true);
        ReportCallFailure(e, false);
        return;
    }
    setEnabled(true);
    if (code == 0) {
        Connected = true;
        // Gives -1 when there are no accounts, because an empty combo box has no current index.
        ChosenAccount = cmbMailvault->currentIndex();
        ShowPage(tsSelection);
    } else if (code == 1) {
        ErrorBox(kx::LangConst("ERR_BAT_LOGIN",
                               "Přihlášení se nezdařilo: chybné uživatelské jméno nebo heslo."));
    } else if (code == 2) {
        ErrorBox(kx::LangConst("ERR_NOT_EXIST_DATAFILE",
                               "Soubor s daty datové schránky pro práci bez připojení neexistuje."));
    } else if (code == 3) {
        ErrorBox(kx::LangConst("ERR_OTHER", "Přihlášení k datové schránce se nezdařilo."));
    } else {
        // Codes other than 0 to 3 are turned into text by SysErrorText.
        ErrorBox(SysErrorText(code));
    }
}

// ---- Working page ----

void TfrmMailvault::BeginWorking(const std::string& text) {
    // The return page is noted only on the way in. A second call while the working page is up
    // changes the text and restarts the bar but keeps the page to go back to.
    if (Page() != tsWorking) {
        returnPage_ = Page();
        ShowPage(tsWorking);
    }
    lblWorkingInfo->setText(QString::fromStdString(text));
    pbProcess->Position = 0;
    pbProcess->Timer.start();
    // Zero hides the counter until BeginWorkingCount gives a total, so Done needs no reset here.
    pbProcess->Total = 0;
    pbProcess->update();
}

// BeginWorking must run first, since it sets Total to 0 and would wipe the count.
void TfrmMailvault::BeginWorkingCount(const std::string& text, int total) {
    BeginWorking(text);
    pbProcess->Total = total;
    pbProcess->Done = 0;
}

void TfrmMailvault::StepWorking() {
    ++pbProcess->Done;
    pbProcess->update();
}

void TfrmMailvault::EndWorking() {
    pbProcess->Timer.stop();
    // A negative value means that no page was noted to return to.
    if (returnPage_ >= 0) ShowPage(returnPage_);
}

// ---- Window log ----

std::vector<std::string> TfrmMailvault::LogLines() const {
    std::vector<std::string> lines;
    const QString text = meFinish->toPlainText();
    // Splitting an empty text would give one empty line, and an empty log would then add a blank
    // line to the log file.
    if (text.isEmpty()) return lines;
    for (const QString& line : text.split('\n')) lines.push_back(line.toStdString());
    return lines;
}

void TfrmMailvault::SetLogLines(const std::vector<std::string>& lines) {
    meFinish->clear();
    for (const std::string& line : lines) meFinish->appendPlainText(QString::fromStdString(line));
}

void TfrmMailvault::AddLog(const std::string& line) { meFinish->appendPlainText(QString::fromStdString(line)); }

// Swaps the window's own lines for the stored log. They go to the temporary file first, because
// the text box is their only other place and is overwritten next.
void TfrmMailvault::LoggerClick() {
    WriteLogLines(MailvaultTempLogFileName(), LogLines());
    SetLogLines(ReadLogLines(MailvaultLogFileName()));
    WizardStep = wsLogView;
    ShowPage(tsFinish);
}

void TfrmMailvault::AppendSessionLog() {
    // In the log view the window's own lines wait in the temporary log.
    const bool logView = WizardStep == wsLogView && Page() == tsFinish;
    // In the log view the text box holds the log file's own content; appending that would write
    // the old log a second time.
    AppendLogLines(MailvaultLogFileName(), logView ? ReadLogLines(MailvaultTempLogFileName()) : LogLines());
}

void TfrmMailvault::LoadWindowState() {
    const TMailvaultWindowState state = ReadWindowState(MailvaultIniFileName());
    // The size is set before maximising, so that the window has a normal size to go back to.
    resize(state.Width, state.Height);
    // Only state 2 is restored; a window that was minimised at closing (1) opens at its normal
    // size.
    if (state.WindowState == 2) setWindowState(Qt::WindowMaximized);
    for (size_t i = 0; i < FilterBoxes.size(); ++i) FilterBoxes[i]->setChecked(state.Filters[i]);
    // Box 1 depends on box 0, and box 5 on any of boxes 2 to 4. With only box 3 ticked, box 1 is
    // disabled and box 5 enabled.
    FilterBoxes[1]->setEnabled(FilterBoxes[0]->isChecked());
    FilterBoxes[5]->setEnabled(FilterBoxes[2]->isChecked() || FilterBoxes[3]->isChecked() ||
                               FilterBoxes[4]->isChecked());
}

void TfrmMailvault::SaveWindowState() {
    TMailvaultWindowState state;
    // The same numbers that LoadWindowState reads: 2 maximised, 1 minimised, 0 normal.
    state.WindowState = isMaximized() ? 2 : isMinimized() ? 1 : 0;
    // The normal size, also of a maximised window.
    const QRect normal = state.WindowState != 0 && normalGeometry().isValid() ? normalGeometry() : geometry();
    state.Width = normal.width();
    state.Height = normal.height();
    for (size_t i = 0; i < FilterBoxes.size(); ++i) state.Filters[i] = FilterBoxes[i]->isChecked();
    WriteWindowState(MailvaultIniFileName(), state);
}

}  // namespace mailvault
