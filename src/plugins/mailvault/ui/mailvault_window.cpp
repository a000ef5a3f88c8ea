#include "plugins/mailvault/ui/mailvault_window.h"

#include <QDateTime>
#include <QFileInfo>
#include <QMetaObject>
#include <QScreen>

#include "common/language/language_manager.h"
#include "common/text/format_text.h"
#include "common/ui/dialogs/message_dialog.h"
#include "plugins/mailvault/core/mailvault_settings.h"
#include "plugins/mailvault/ui/mailvault_window_files.h"
#include "plugins/support/server_commander.h"

namespace mailvault {
namespace {

void ShowSendErrors(const std::vector<std::string>& lines) {
    std::string text;
    for (const std::string& line : lines) text += (text.empty() ? "" : "\n") + line;
    kx::MsgBox(text, kx::LangConst("MT_ERROR", "Chyba"), kx::MB_OK | kx::MB_ICONERROR);
}

}  // namespace

std::string MvText(const char* constant, const char* def) { return kx::LangConst(constant, def); }

TfrmMailvault::TfrmMailvault(QWidget* parent) : kx::TKxFormBase(parent) {
    if (QScreen* screen = this->screen()) scale_ = screen->logicalDotsPerInch() / 96.0;
    ++pageLock_;  // no page shows itself while being built
    BuildFrame();
    ConnectMessageLists();
    ConnectContactLists();
    SetSendErrorsHandler(&ShowSendErrors);
    WaitForDataBoxCalls();
    LoadWindowState();
    --pageLock_;
}

TfrmMailvault::~TfrmMailvault() {
    BeginDestroy();
    pbProcess->Timer.stop();
    // Replies still awaited find no window.
    kx::ServerCommander().DropCommands(this);
    binding_.UnloadWebServiceLibrary();
    // Whoever needs the settings next loads them anew.
    MailvaultSettings().reset();
}

void TfrmMailvault::Execute(uint8_t mode, const std::string& hint) {
    Prepare(mode, hint);
    ShowModal();
}

void TfrmMailvault::Prepare(uint8_t mode, const std::string& hint) {
    OpenMode = mode;
    oneShotHint_ = hint;
    FormShow();
}

void TfrmMailvault::FormShow() {
    setEnabled(false);
    ++pageLock_;  // BeginPageUpdate: the loads show no page, the mode's first page follows
    std::string error;
    const char* failure = nullptr;
    if (!binding_.LoadWebServiceLibrary(error))
        failure = "Chyba natažení knihovny libVX.so";
    else if (!binding_.CreateWebServiceModule(error))
        failure = "Chyba při inicializaci Mailvaultu.";
    if (failure) {
        kx::MsgBox(failure, kx::LangConst("MT_ERROR", "Chyba"), kx::MB_OK | kx::MB_ICONERROR, error);
        QMetaObject::invokeMethod(this, [this] { Close(); }, Qt::QueuedConnection);
        --pageLock_;
        setEnabled(true);
        return;
    }
    vxReady_ = true;
    try {
        LoadUserName();
        LoadSettings();
        LoadAccounts();
    } catch (const std::exception& e) {
        kx::ShowExceptionDlg(e, this, {});
    }
    --pageLock_;  // EndPageUpdate
    setEnabled(true);
    if (OpenMode == 0) {
        WizardStep = wsSettings;
        ShowPage(tsSettings);
    } else {
        ShowPage(tsConnect);
    }
}

void TfrmMailvault::ShowPage(int page) {
    if (PageControl1->currentIndex() == page)
        TabSheetShow(page);
    else
        PageControl1->setCurrentIndex(page);
}

void TfrmMailvault::SetNext(const char* constant, const char* def) {
    sbNext->setText(QString::fromStdString(MvText(constant, def)));
}

void TfrmMailvault::ShowButtonPanel(bool shown) { pnButtons->setVisible(shown); }

void TfrmMailvault::TabSheetShow(int page) {
    if (pageLock_ > 0) return;
    lbPage->setText(QString::fromStdString(PageCaption(page)));
    if (!oneShotHint_.empty()) {
        lbPageHint->setText(QString::fromStdString(oneShotHint_));
        lbPageHint->setStyleSheet("color: red;");
        oneShotHint_.clear();
    } else {
        lbPageHint->setText(QString::fromStdString(PageHint(page)));
        lbPageHint->setStyleSheet({});
    }
    sbBack->setVisible(true);
    sbNext->setVisible(true);
    sbNext->setEnabled(true);
    ShowButtonPanel(true);
    switch (page) {
        case tsSettings:
            WizardStep = wsSettings;
            SetNext("STR_BT_SAVE", "Uložit");
            SettingsPages->vstSetting->setFocus();
            break;
        case tsContact:
            if (ContactState == 0) SetNext("STR_BT_SEARCH", "Hledat");
            vstContact->setFocus();
            break;
        case tsNewContact:
        case tsContactSearch:
            SetNext("STR_BT_SAVE", "Uložit");
            (page == tsNewContact ? vstNewContact : vstContactSearch)->setFocus();
            break;
        case tsMessage:
            SetNext("STR_BT_RECEIVE_SEND", "Přijmout a odeslat");
            vstMessageIn->setFocus();
            break;
        case tsOutbox:
            SetNext("STR_BT_CHECK", "Zkontrolovat");
            vstOutbox->setFocus();
            break;
        case tsConnect:
            ShowButtonPanel(false);
            cmbMailvaultChange();
            (edtUserName->isEnabled() ? edtUserName : edtPassword)->setFocus();
            break;
        case tsSelection:
            ShowButtonPanel(false);
            LayoutSelection();
            break;
        case tsSearch:
            SetNext("STR_BT_ASSIGN", "Přiřadit");
            break;
        case tsFinish:
            if (WizardStep == wsLogView) {
                sbNext->setVisible(false);
            } else {
                SetNext("STR_BT_FINISH", "Dokončit");
                sbBack->setVisible(false);
                sbNext->setFocus();
            }
            meFinish->moveCursor(QTextCursor::End);
            meFinish->ensureCursorVisible();
            break;
        case tsWorking:
            ShowButtonPanel(false);
            break;
        default:
            break;
    }
}

void TfrmMailvault::PlaceSelectionButton(QPushButton* button, int left, int top) {
    button->move(qRound(left * scale_), qRound(top * scale_));
    button->setVisible(true);
}

void TfrmMailvault::LayoutSelection() {
    struct TPlace {
        QPushButton* button;
        int left, top;
    };
    std::vector<TPlace> places;
    QPushButton* focus = sbMessage;
    if (OpenMode == 2) {
        places = {{sbContact, 0, 0}, {sbContactSearch, 0, 50}, {sbLogger, 0, 100}, {sbClose, 0, 150}};
        focus = sbContact;
    } else if (OpenMode == 3) {
        places = {{sbMessage, 0, 0}, {sbOutbox, 0, 50}, {sbLogger, 0, 100}, {sbClose, 0, 150}};
    } else {
        places = {{sbContact, 0, 0},  {sbContactSearch, 200, 0}, {sbMessage, 0, 50},
                  {sbOutbox, 200, 50}, {sbLogger, 0, 100},        {sbClose, 200, 100}};
    }
    for (QPushButton* b : {sbContact, sbContactSearch, sbMessage, sbOutbox, sbLogger, sbClose}) b->setVisible(false);
    QRect box;
    for (const TPlace& p : places) {
        PlaceSelectionButton(p.button, p.left, p.top);
        box = box.united(p.button->geometry());
    }
    // Panel14Resize: the panel is as wide as its column(s) and centred.
    Panel14->setFixedSize(box.right() + 1, box.bottom() + 1);
    focus->setFocus();
}

void TfrmMailvault::cmbMailvaultChange() {
    const int index = cmbMailvault->currentIndex();
    if (index < 0 || index >= static_cast<int>(Accounts.size())) {
        edtUserName->setEnabled(true);
        return;
    }
    const TDBMailvault& account = Accounts[static_cast<size_t>(index)];
    edtUserName->setText(QString::fromStdString(account.UserName));
    edtUserName->setEnabled(account.UserName.empty());
    edtPassword->setText(QString::fromStdString(account.Password));
    chkSavePassword->setChecked(!account.Password.empty());
}

void TfrmMailvault::BackToSelection() {
    AddLog(kx::LangConst("STR_FINISH_END", "Zpracování bylo ukončeno."));
    ShowPage(tsSelection);
}

void TfrmMailvault::NextClick() {
    switch (WizardStep) {
        case wsContactList:
        case wsSearchAssign:
        case wsNewContacts:
        case wsContactSearch: PostContactStep(); break;
        case wsMessages:
        case wsOutbox: PostMessageStep(); break;
        case wsSettings: SaveSettings(); break;
        case wsFinished: ShowPage(tsSelection); break;
        default: break;
    }
}

void TfrmMailvault::BackClick() {
    switch (WizardStep) {
        case wsContactList:
        case wsNewContacts:
        case wsMessages:
        case wsOutbox:
        case wsContactSearch: BackToSelection(); break;
        case wsSearchAssign:
            if (ContactState == 5) {
                ContactState = 3;
                WizardStep = wsContactList;
                ShowPage(tsContact);
            } else if (ContactState == 25) {
                // The row added for the search goes again.
                const int row = vstContactSearch->currentIndex().row();
                if (row >= 0 && row < static_cast<int>(ContactSearchRows.size()))
                    ContactSearchRows.erase(ContactSearchRows.begin() + row);
                FillContactSearchList();
                ContactState = 21;
                WizardStep = wsContactSearch;
                ShowPage(tsContactSearch);
            }
            break;
        case wsSettings:
            if (Connected)
                LoadSettings();
            else
                Close();
            break;
        case wsFinished: ShowPage(tsSelection); break;
        case wsLogView:
            if (QFileInfo::exists(QString::fromStdString(MailvaultTempLogFileName())))
                SetLogLines(ReadLogLines(MailvaultTempLogFileName()));
            ShowPage(tsSelection);
            break;
        default: break;
    }
}

void TfrmMailvault::CloseFormClick() { Close(); }

void TfrmMailvault::SyncContactClick() {
    WizardStep = wsContactList;
    ContactState = 0;
    ShowPage(tsContact);
    PostContactStep();
}

void TfrmMailvault::ContactSearchClick() {
    WizardStep = wsContactSearch;
    ContactState = 20;
    ShowPage(tsContactSearch);
    PostContactStep();
}

void TfrmMailvault::SyncMessageClick() {
    WizardStep = wsMessages;
    MessageState = 0;
    ShowPage(tsMessage);
    PostMessageStep();
}

void TfrmMailvault::CheckOutboxClick() {
    WizardStep = wsOutbox;
    MessageState = 20;
    ShowPage(tsOutbox);
    PostMessageStep();
}

void TfrmMailvault::PostContactStep() {
    ++PostedSteps;
    QMetaObject::invokeMethod(this, [this] {
        --PostedSteps;
        CheckContactList();
    }, Qt::QueuedConnection);
}

void TfrmMailvault::PostMessageStep() {
    ++PostedSteps;
    QMetaObject::invokeMethod(this, [this] {
        --PostedSteps;
        CheckMessageList();
    }, Qt::QueuedConnection);
}

void TfrmMailvault::FinishRun(const std::string& line) {
    if (Working()) EndWorking();
    if (!line.empty()) AddLog(line);
    WizardStep = wsFinished;
    ShowPage(tsFinish);
}

void TfrmMailvault::AddRunHeader(const std::string& format) {
    const std::string now = QDateTime::currentDateTime().toString("dd.MM.yyyy hh:mm:ss").toStdString();
    const std::string ok = kx::LangConst("STR_SYNC_OK", "OK");
    AddLog(kx::FormatText(format, {edtUserName->text().toStdString(), DisplayName, now, ok}));
}

void TfrmMailvault::DoClose(kx::TCloseAction& action) {
    // FormCloseQuery: not while a run works or a command waits.
    if (Working() || PendingCount > 0) {
        action = kx::caNone;
        return;
    }
    kx::TKxFormBase::DoClose(action);
    if (action == kx::caNone || closed_) return;
    closed_ = true;
    setEnabled(false);
    try {
        AppendSessionLog();
        SaveWindowState();
    } catch (const std::exception& e) {
        kx::ShowExceptionDlg(e, this, {});
    }
    action = kx::caHide;  // the caller frees the window
}

}  // namespace mailvault
