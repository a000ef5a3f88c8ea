/*
 * Builds the manager's tabs and keeps them in step with the server's settings file, the database
 * list and the current language. Construction creates the widgets without captions; ReadSetup then
 * fills in the values and AfterLangChange the texts, so both need the pages to exist. Most edits
 * go through WriteKey to a single key at once, and closeEvent writes the whole form through
 * WriteSetup. A set loading_ or a non-empty iniError_ blocks WriteKey. Rows of the database list
 * hold indexes into entries_, so ReadDBList replaces rows and entries together.
 */
#include "manager/manager_window.h"

#include <QAction>
#include <QApplication>
#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QListView>
#include <QPushButton>
#include <QScreen>
#include <QScrollArea>
#include <QSpinBox>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <unistd.h>

#include <filesystem>

#include <cstdio>

#include "common/files/file_utils.h"
#include "common/files/folders.h"
#include "common/files/password_form.h"
#include "common/language/language_manager.h"
#include "common/protocol/server_db_list.h"
#include "common/streams/crc32.h"
#include "common/text/date_format.h"
#include "common/text/format_settings.h"
#include "common/files/version_info.h"
#include "common/ui/dialogs/message_dialog.h"
#include "manager/about_components.h"
#include "manager/database_list_view.h"
#include "manager/database_row_tip.h"
#include "manager/server_control.h"

namespace kx::mngr {
namespace {

// Q and S convert as UTF-8, so text passed through them has to be UTF-8 on the std::string side.
QString Q(const std::string& text) { return QString::fromStdString(text); }
std::string S(const QString& text) { return text.toStdString(); }

// The encodings offered for the server's documents; any other may be typed.
const char* const kEncodings[] = {"windows-1250", "utf-8", "iso-8859-2"};

// The CRC-32 of the file's content as text, or an empty string when the file cannot be loaded.
// ReadDBList and CheckDBListFingerprint rely on empty meaning "no fingerprint".
std::string FileFingerprint(const std::string& fileName) {
    std::string bytes;
    if (!LoadFileToString(bytes, fileName)) return {};
    return Crc32Hex(Crc32(bytes));
}

QLineEdit* LineEdit(const char* name, bool masked = false) {
    auto* edit = new QLineEdit;
    edit->setObjectName(name);
    if (masked) edit->setEchoMode(QLineEdit::Password);
    return edit;
}

// The label of a form row, named after its field ("lb" + "edPort").
QLabel* FormLabel(QWidget* field) {
    auto* label = new QLabel;
    // AfterLangChange finds the label by this name to set its text, so a renamed field also needs
    // its new name in the table there.
    label->setObjectName("lb" + field->objectName());
    label->setBuddy(field);
    return label;
}

QCheckBox* CheckBox(const char* name) {
    auto* box = new QCheckBox;
    box->setObjectName(name);
    return box;
}

}  // namespace

// Strips spaces from both ends, then changes the case only when the name has capitals and no
// lower-case letter. " SRV-01 " becomes "Srv-01", while "SrvData" stays as it is. Only the letters
// A to Z and a to z count; the first character is left unchanged.
std::string ComputerDisplayName(std::string name) {
    while (!name.empty() && name.back() == ' ') name.pop_back();
    while (!name.empty() && name.front() == ' ') name.erase(name.begin());
    if (name.empty()) return "localhost";
    bool capitals = false, lower = false;
    for (char c : name) {
        if (c >= 'A' && c <= 'Z') capitals = true;
        if (c >= 'a' && c <= 'z') lower = true;
    }
    if (capitals && !lower)
        for (size_t i = 1; i < name.size(); ++i)
            if (name[i] >= 'A' && name[i] <= 'Z') name[i] = static_cast<char>(name[i] - 'A' + 'a');
    return name;
}

std::string ComputerName() {
    char host[256] = {};
    // One byte less than the buffer is offered: a name cut to fit may come back without its end
    // mark, and the zeroed last byte then still ends the string.
    if (::gethostname(host, sizeof host - 1) != 0) return "localhost";
    return host;
}

// The order matters: pages first, then the values, then the texts, because ShowCurrentSetup reads
// the port from its field. The status timer starts last, when everything a check may touch exists.
TfrmManager::TfrmManager(QWidget* parent) : QWidget(parent), iniFile_(GetServerIniFileName()) {
    setObjectName("frmManager");
    pcMain_ = new QTabWidget;
    pcMain_->setObjectName("pcMain");
    // The order of these calls fixes the page numbers 0 to 4 that the handler below,
    // AfterLangChange and showEvent use. Titles stay empty until AfterLangChange sets them.
    pcMain_->addTab(BuildGeneralPage(), {});
    pcMain_->addTab(BuildAdvancedPage(), {});
    pcMain_->addTab(BuildDatabasePage(), {});
    pcMain_->addTab(BuildActivityPage(), {});
    pcMain_->addTab(BuildAboutPage(), {});
    connect(pcMain_, &QTabWidget::currentChanged, this, [this](int page) {
        // The logs and the version texts are read when their page is opened, not at start, and
        // again on each later visit.
        if (page == 3) LoadActivityLogs();
        if (page == 4) ShowAbout();
    });
    btClose_ = new QPushButton;
    btClose_->setObjectName("btClose");
    btClose_->setDefault(true);
    connect(btClose_, &QPushButton::clicked, this, &QWidget::close);
    btHelp_ = new QPushButton;
    btHelp_->setObjectName("btHelp");
    connect(btHelp_, &QPushButton::clicked, this, &TfrmManager::OpenHelp);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(btClose_);
    buttons->addWidget(btHelp_);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pcMain_);
    layout->addLayout(buttons);

    timerStatus_ = new QTimer(this);
    timerStatus_->setInterval(1000);
    connect(timerStatus_, &QTimer::timeout, this, &TfrmManager::CheckStatus);
    // Another program may have changed the list file while the user was away, so it is compared
    // whenever the application becomes active again.
    connect(qApp, &QGuiApplication::applicationStateChanged, this, [this](Qt::ApplicationState state) {
        if (state == Qt::ApplicationActive) CheckDBListFingerprint();
    });

    ReadSetup();
    AfterLangChange();
    pcMain_->setCurrentIndex(0);
    ShowServerUpdates();
    CheckStatus();
    timerStatus_->start();
}

// The widgets placed in the window's layouts and tabs need no delete here: Qt destroys children
// with their parent.
TfrmManager::~TfrmManager() = default;

// Searches the window's object tree by object name; the result is null when no action there has
// that name.
QAction* TfrmManager::Action(const char* name) const { return findChild<QAction*>(name); }

QWidget* TfrmManager::BuildGeneralPage() {
    auto* page = new QWidget;
    page->setObjectName("tsGeneral");
    lbState_ = new QLabel;
    lbState_->setObjectName("lbState");
    lbStatus_ = new QLabel;
    lbStatus_->setObjectName("lbStatus");
    // Plain text keeps Qt from guessing: a text that looks like markup would otherwise be rendered
    // as such.
    lbStatus_->setTextFormat(Qt::PlainText);
    sbState_ = new QPushButton;
    sbState_->setObjectName("sbState");
    connect(sbState_, &QPushButton::clicked, this, &TfrmManager::StateButtonClicked);
    auto* state = new QHBoxLayout;
    state->addWidget(lbState_);
    state->addWidget(lbStatus_);
    state->addStretch();
    state->addWidget(sbState_);

    edPort_ = LineEdit("edPort");
    // editingFinished comes on Enter and again when the focus leaves. The modified flag, cleared
    // after the write, keeps the second signal, or a mere visit to the field, from writing the key
    // again.
    connect(edPort_, &QLineEdit::editingFinished, this, [this] {
        if (!edPort_->isModified()) return;
        WriteKey("Server", "Port", S(edPort_->text()));
        edPort_->setModified(false);
        ShowCurrentSetup();
    });
    cbService_ = CheckBox("cbService");
    // clicked comes from the user only, whereas toggled would also fire when ReadSetup calls
    // setChecked. The other check boxes are connected the same way for this reason.
    connect(cbService_, &QCheckBox::clicked, this, &TfrmManager::ServiceClicked);
    cbStartUp_ = CheckBox("cbStartUp");
    connect(cbStartUp_, &QCheckBox::clicked, this, &TfrmManager::StartUpClicked);
    lbCurrentSetup_ = new QLabel;
    lbCurrentSetup_->setObjectName("lbCurrentSetup");
    lbCurrentSetup_->setTextFormat(Qt::PlainText);
    lbUpdate_ = new QLabel;
    lbUpdate_->setObjectName("lbUpdate");
    lbUpdate_->setTextFormat(Qt::PlainText);
    btnUpdate_ = new QPushButton;
    btnUpdate_->setObjectName("btnUpdate");
    connect(btnUpdate_, &QPushButton::clicked, this, &TfrmManager::InstallUpdate);

    auto* form = new QFormLayout;
    form->addRow(FormLabel(edPort_), edPort_);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(state);
    layout->addLayout(form);
    layout->addWidget(cbService_);
    layout->addWidget(cbStartUp_);
    layout->addWidget(lbCurrentSetup_);
    layout->addWidget(lbUpdate_);
    layout->addWidget(btnUpdate_);
    layout->addStretch();
    return page;
}

QWidget* TfrmManager::BuildAdvancedPage() {
    auto* page = new QWidget;
    page->setObjectName("tsAdvanced");
    cbLanguage_ = new QComboBox;
    cbLanguage_->setObjectName("cbLanguage");
    // activated is sent for a user's choice only, so AfterLangChange can clear and refill this
    // box, even from inside this handler, without starting another change.
    connect(cbLanguage_, &QComboBox::activated, this, [this](int index) {
        const std::string file = S(cbLanguage_->itemData(index).toString());
        // When the language cannot be set, neither the settings file nor the texts of the window
        // are touched.
        if (file.empty() || !LanguageManager().SetLanguage(file)) return;
        WriteKey("Misc", "Language", LanguageManager().GetLangFileName());
        AfterLangChange();
    });
    cbEncoding_ = new QComboBox;
    cbEncoding_->setObjectName("cbEncoding");
    cbEncoding_->setEditable(true);
    for (const char* name : kEncodings) cbEncoding_->addItem(name);
    // There is no isModified test here as in the other fields: picking an encoding from the list
    // sets the text by program and leaves the flag false, so such a test would miss the choice.
    connect(cbEncoding_->lineEdit(), &QLineEdit::editingFinished, this,
            [this] { WriteKey("Server", "Encoding", S(cbEncoding_->currentText())); });
    edSuperPass_ = LineEdit("edSuperPass", true);
    connect(edSuperPass_, &QLineEdit::editingFinished, this, [this] {
        if (!edSuperPass_->isModified()) return;
        // The key gets the scrambled form directly; WriteSetup instead hands the plain text to
        // SetAdminPassword.
        WriteKey("Server", "AdminPass", ScrambleText(S(edSuperPass_->text())));
        edSuperPass_->setModified(false);
    });
    cbLogClientActions_ = CheckBox("cbLogClientActions");
    connect(cbLogClientActions_, &QCheckBox::clicked, this,
            [this](bool on) { WriteBoolKey("Server", "LogClientActions", on); });
    cbAsyncMode_ = CheckBox("cbAsyncMode");
    connect(cbAsyncMode_, &QCheckBox::clicked, this, [this](bool on) { WriteBoolKey("Server", "AsyncMode", on); });
    cbShowCmdWindow_ = CheckBox("cbShowCmdWindow");
    connect(cbShowCmdWindow_, &QCheckBox::clicked, this,
            [this](bool on) { WriteBoolKey("Server Manager", "ShowConsole", on); });
    cbDisconnectAfter_ = CheckBox("cbDisconnectAfter");
    udDisconnectAfter_ = new QSpinBox;
    udDisconnectAfter_->setObjectName("udDisconnectAfter");
    // The range is in minutes, so the upper end of 1440 is one day. 0 stands for never
    // disconnecting, the same as an unticked box.
    udDisconnectAfter_->setRange(0, 1440);
    udDisconnectAfter_->setSingleStep(10);
    connect(cbDisconnectAfter_, &QCheckBox::clicked, this, [this](bool on) {
        // Ticking the box at 0 would still mean "off", so the value jumps to 30 and "30" is
        // written. Unticking writes "0" but leaves 30 in the disabled field, ready for the next
        // tick.
        if (on && udDisconnectAfter_->value() == 0) udDisconnectAfter_->setValue(30);
        udDisconnectAfter_->setEnabled(on);
        WriteDisconnect();
    });
    connect(udDisconnectAfter_, &QSpinBox::editingFinished, this, &TfrmManager::WriteDisconnect);
    auto* disconnect = new QHBoxLayout;
    disconnect->addWidget(cbDisconnectAfter_);
    disconnect->addWidget(udDisconnectAfter_);
    disconnect->addStretch();

    auto* smtp = new QGroupBox;
    smtp->setObjectName("gbSMTP");
    auto* smtpForm = new QFormLayout(smtp);
    edSMTP_ = LineEdit("edSMTP");
    edSMTPPort_ = LineEdit("edSMTPPort");
    edSMTPFrom_ = LineEdit("edSMTPFrom");
    edSMTPUser_ = LineEdit("edSMTPUser");
    edSMTPPass_ = LineEdit("edSMTPPass", true);
    // Pairs each field with its key in the SMTP section; the loop below gives all five the same
    // row layout and write handler.
    const std::pair<QLineEdit*, const char*> smtpFields[] = {
        {edSMTP_, "Server"}, {edSMTPPort_, "Port"}, {edSMTPFrom_, "MailFrom"}, {edSMTPUser_, "UserName"}, {edSMTPPass_, "Password"}};
    for (const auto& [edit, key] : smtpFields) {
        smtpForm->addRow(FormLabel(edit), edit);
        // The handler outlives this function, so it copies both pointers. The names are captured
        // with initialisers because C++ before C++20 does not let a lambda capture structured
        // bindings directly.
        connect(edit, &QLineEdit::editingFinished, this, [this, edit = edit, key = key] {
            if (!edit->isModified()) return;
            const std::string value = S(edit->text());
            // The password field alone is scrambled; the other four go into the file as typed.
            WriteKey("SMTP", key, edit == edSMTPPass_ ? ScrambleText(value) : value);
            edit->setModified(false);
            SmtpChanged();
        });
    }

    auto* form = new QFormLayout;
    form->addRow(FormLabel(cbLanguage_), cbLanguage_);
    form->addRow(FormLabel(cbEncoding_), cbEncoding_);
    form->addRow(FormLabel(edSuperPass_), edSuperPass_);
    auto* layout = new QVBoxLayout(page);
    layout->addLayout(form);
    layout->addWidget(cbLogClientActions_);
    layout->addWidget(cbAsyncMode_);
    layout->addWidget(cbShowCmdWindow_);
    layout->addLayout(disconnect);
    layout->addWidget(smtp);
    layout->addStretch();
    return page;
}

QWidget* TfrmManager::BuildDatabasePage() {
    auto* page = new QWidget;
    page->setObjectName("tsDatabases");
    lvDatabases_ = new QTreeWidget;
    lvDatabases_->setObjectName("lvDatabases");
    lvDatabases_->setRootIsDecorated(false);
    lvDatabases_->setSelectionMode(QAbstractItemView::ExtendedSelection);
    lvDatabases_->setSelectionBehavior(QAbstractItemView::SelectRows);
    lvDatabases_->setAllColumnsShowFocus(true);
    // Has to run before the button loop below, which dereferences the action pointers.
    AddDatabaseActions();
    AddViewMenu();
    // Wraps the report list together with an icon view; the page's layout gets this wrapper and
    // not lvDatabases_ itself.
    dbListView_ = new TDatabaseListView(lvDatabases_);
    connect(dbListView_->Icons(), &QAbstractItemView::doubleClicked, this, &TfrmManager::EditEntry);
    // The buttons beside the list carry the page's main actions.
    auto* buttons = new QVBoxLayout;
    for (QAction* action : {acCreate_, acAdd_, acEdit_, acRemove_, acBackup_, acRestore_}) {
        auto* button = new QToolButton;
        // Drops the two-letter prefix of the action's name: "acAdd" gives "btnAdd".
        button->setObjectName("btn" + action->objectName().mid(2));
        // The button takes text, enabled state and click from the action, so a change to the
        // action reaches the button without further code.
        button->setDefaultAction(action);
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        button->setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
        button->setVisible(action->isVisible());  // the create button is hidden with its action
        buttons->addWidget(button);
    }
    buttons->addStretch();
    auto* layout = new QHBoxLayout(page);
    layout->addWidget(dbListView_, 1);
    layout->addLayout(buttons);
    return page;
}

QWidget* TfrmManager::BuildAboutPage() {
    auto* page = new QWidget;
    page->setObjectName("tsAbout");
    lbAbout_ = new QLabel;
    lbAbout_->setObjectName("lbAbout");
    lbAbout_->setTextFormat(Qt::PlainText);
    lbAbout_->setAlignment(Qt::AlignLeft | Qt::AlignTop);
    // Lets the user select and copy the version texts with the mouse.
    lbAbout_->setTextInteractionFlags(Qt::TextSelectableByMouse);
    auto* scroll = new QScrollArea;
    scroll->setObjectName("sbAbout");
    scroll->setWidgetResizable(true);
    scroll->setWidget(lbAbout_);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(scroll);
    return page;
}

// Loads the settings file into the widgets, then places the window and reads the database list.
// loading_ stays set throughout, so nothing done here can write a key back through WriteKey.
void TfrmManager::ReadSetup() {
    loading_ = true;
    settings_ = ReadServerIniFile(iniFile_, iniError_);
    // The error text stays in iniError_ for the life of the window and stops WriteKey and
    // WriteSetup; the fields below are still filled from what the read returned.
    if (!iniError_.empty()) ReportUnreadableSetup();
    edSuperPass_->setText(Q(settings_.AdminPassword()));
    cbEncoding_->setCurrentText(Q(settings_.Encoding));
    edPort_->setText(Q(settings_.Port));
    cbService_->setChecked(settings_.Service);
    cbStartUp_->setChecked(settings_.Startup);
    cbLogClientActions_->setChecked(settings_.LogClientActions);
    udDisconnectAfter_->setValue(settings_.DisconnectInactive);
    cbDisconnectAfter_->setChecked(settings_.DisconnectInactive > 0);
    udDisconnectAfter_->setEnabled(settings_.DisconnectInactive > 0);
    cbAsyncMode_->setChecked(settings_.ASyncMode);
    edSMTP_->setText(Q(settings_.SmtpServer));
    edSMTPPort_->setText(Q(settings_.SmtpPort));
    edSMTPFrom_->setText(Q(settings_.MailFrom));
    edSMTPUser_->setText(Q(settings_.SmtpUserName));
    edSMTPPass_->setText(Q(settings_.SmtpPasswordPlain()));
    cbShowCmdWindow_->setChecked(settings_.ShowConsole);
    // The size is set before the position because the centring below uses width() and height().
    resize(560, 460);
    // A saved position counts only when both coordinates are there; otherwise the window is
    // centred. On a free area of 1920 x 1080 at 0,0, a 560 x 460 window goes to 960 - 280 = 680
    // and 540 - 230 = 310.
    if (settings_.Left && settings_.Top) {
        move(*settings_.Left, *settings_.Top);
    } else if (const QScreen* screen = QGuiApplication::primaryScreen()) {
        const QRect area = screen->availableGeometry();
        move(area.left() + area.width() / 2 - width() / 2, area.top() + area.height() / 2 - height() / 2);
    }
    // Values loaded by program are not edits: with the flag cleared, the handlers that test it
    // write nothing when the user only passes through a field.
    for (QLineEdit* edit : findChildren<QLineEdit*>()) edit->setModified(false);
    ReadDBList();
    SetDatabaseListStyle(settings_.DBListStyle);
    loading_ = false;
}

void TfrmManager::ReportUnreadableSetup() {
    std::fprintf(stderr, "KxMngr4: %s\n", iniError_.c_str());
    // After the window is up, not inside its construction.
    QTimer::singleShot(0, this, [this] {
        MsgDlg(mtWarning,
               LangConst("MNGR_INIUNREADABLE", "Nastavení serveru nelze přečíst. Správce ukazuje výchozí hodnoty a do "
                                               "souboru nastavení nic nezapíše."),
               iniError_);
    });
}

void TfrmManager::WriteSetup() {
    // Defaults written over settings that could not be read would lose them.
    if (!iniError_.empty()) return;
    // Starts from a fresh read of the file, not from settings_, so that values the form does not
    // hold keep what the file has now, even if another program changed them since the start.
    TServerIniSettings s = ReadServerIniFile(iniFile_);
    // Without a loaded language file the name is empty, and the language already in the settings
    // is kept.
    s.Language = LanguageManager().GetLangFileName().empty() ? s.Language : LanguageManager().GetLangFileName();
    s.SetAdminPassword(S(edSuperPass_->text()));
    s.Encoding = S(cbEncoding_->currentText());
    s.Port = S(edPort_->text());
    s.Service = cbService_->isChecked();
    s.Startup = cbStartUp_->isChecked();
    s.LogClientActions = cbLogClientActions_->isChecked();
    // An unticked box is stored as 0 whatever number the disabled field still shows, as in
    // WriteDisconnect.
    s.DisconnectInactive = cbDisconnectAfter_->isChecked() ? udDisconnectAfter_->value() : 0;
    s.ASyncMode = cbAsyncMode_->isChecked();
    s.SmtpServer = S(edSMTP_->text());
    s.SmtpPort = S(edSMTPPort_->text());
    s.MailFrom = S(edSMTPFrom_->text());
    s.SmtpUserName = S(edSMTPUser_->text());
    s.SetSmtpPassword(S(edSMTPPass_->text()));
    // Stored as 2 for maximized, 1 for minimized and 0 for a normal window.
    s.State = isMaximized() ? 2 : isMinimized() ? 1 : 0;
    // normalGeometry is the place the window returns to after being maximized, so the maximized
    // position is not saved as the normal one. x() and y() serve when it is not valid.
    s.Left = normalGeometry().isValid() ? normalGeometry().left() : x();
    s.Top = normalGeometry().isValid() ? normalGeometry().top() : y();
    // s was just read from the file; the list style of this session is held in settings_.
    s.DBListStyle = settings_.DBListStyle;
    s.ShowConsole = cbShowCmdWindow_->isChecked();
    try {
        WriteServerIniFile(iniFile_, s);
    } catch (const std::exception&) {
        // A failing write of the settings is not reported.
    }
}

void TfrmManager::WriteKey(const char* section, const char* key, const std::string& value) {
    // Changes made by program while loading_ is set are dropped, and so is every write once the
    // settings file proved unreadable.
    if (loading_ || !iniError_.empty()) return;
    try {
        WriteServerIniValue(iniFile_, section, key, value);
    } catch (const std::exception&) {
        // As WriteSetup.
    }
}

void TfrmManager::WriteBoolKey(const char* section, const char* key, bool value) {
    WriteKey(section, key, value ? "1" : "0");
}

void TfrmManager::WriteDisconnect() {
    // Unticked, or ticked with 0, both give 0; ticked with 45 gives 45.
    const int minutes = cbDisconnectAfter_->isChecked() && udDisconnectAfter_->value() > 0 ? udDisconnectAfter_->value() : 0;
    WriteKey("Server", "DisconnectInactive", std::to_string(minutes));
}

void TfrmManager::SmtpChanged() {
    // A stopped server reads the new values when it starts, so the notice is needed only for a
    // running one, and once per window.
    if (serverState_ != 1 || smtpNoticeShown_) return;
    // Set before the delay, so a second SMTP field finished within the 250 ms does not queue
    // another notice. The delay also lets the editing handler return before the dialog opens.
    smtpNoticeShown_ = true;
    QTimer::singleShot(250, this, [this] {
        MsgDlg(mtInformation, LangConst("MT_SMTPCHANGEINFO", "Změna nastavení SMTP se projeví po restartu serveru."));
    });
}

// Sets the texts of the widgets in the current language. It runs once during construction and
// again after each language choice, so it may only replace texts, not add widgets.
void TfrmManager::AfterLangChange() {
    // The previous value is restored at the end instead of a plain false, so a caller that is
    // itself loading stays protected from writes.
    const bool wasLoading = loading_;
    loading_ = true;
    setWindowTitle(Q(LangConst("MNGR_CAPTION", "Správce serveru Kartex4")));
    QApplication::setApplicationDisplayName(windowTitle());
    pcMain_->setTabText(0, Q(LangConst("MNGR_TAB_GENERAL", "Obecné")));
    pcMain_->setTabText(1, Q(LangConst("MNGR_TAB_ADVANCED", "Rozšířené")));
    pcMain_->setTabText(2, Q(LangConst("MNGR_TAB_DATABASES", "Databáze")));
    pcMain_->setTabText(3, Q(LangConst("MNGR_TAB_ACTIVITY", "Aktivita")));
    pcMain_->setTabText(4, Q(LangConst("MNGR_TAB_ABOUT", "O programu")));
    const std::pair<const char*, std::string> labels[] = {
        {"lbedPort", LangConst("MNGR_PORT", "Port:")},
        {"lbcbLanguage", LangConst("MNGR_LANGUAGE", "Jazyk:")},
        {"lbcbEncoding", LangConst("MNGR_ENCODING", "Kódování:")},
        {"lbedSuperPass", LangConst("MNGR_ADMINPASS", "Heslo správce:")},
        {"lbedSMTP", LangConst("MNGR_SMTPSERVER", "Server:")},
        {"lbedSMTPPort", LangConst("MNGR_SMTPPORT", "Port:")},
        {"lbedSMTPFrom", LangConst("MNGR_SMTPFROM", "Odesílatel:")},
        {"lbedSMTPUser", LangConst("MNGR_SMTPUSER", "Uživatel:")},
        {"lbedSMTPPass", LangConst("MNGR_SMTPPASS", "Heslo:")},
        {"lbState", LangConst("MNGR_SERVERSTATE", "Stav serveru:")}};
    // The names are those given by FormLabel, apart from lbState, which BuildGeneralPage names
    // itself. A name without a label is passed over.
    for (const auto& [name, text] : labels)
        if (auto* label = findChild<QLabel*>(name)) label->setText(Q(text));
    udDisconnectAfter_->setSuffix(" " + Q(LangConst("MNGR_MINUTES", "min.")));
    cbService_->setText(Q(LangConst("MNGR_SERVICE", "Spouštět server jako službu")));
    cbStartUp_->setText(Q(LangConst("MNGR_STARTUP", "Spouštět server se systémem")));
    cbLogClientActions_->setText(Q(LangConst("MNGR_LOGCLIENTS", "Zaznamenávat činnost klientů")));
    cbAsyncMode_->setText(Q(LangConst("MNGR_ASYNC", "Asynchronní režim")));
    cbShowCmdWindow_->setText(Q(LangConst("MNGR_SHOWCONSOLE", "Zobrazovat výstup databázových nástrojů")));
    cbDisconnectAfter_->setText(Q(LangConst("MNGR_DISCONNECT", "Odpojit nečinné klienty po")));
    findChild<QGroupBox*>("gbSMTP")->setTitle(Q(LangConst("MNGR_SMTP", "Odesílání pošty (SMTP)")));
    btClose_->setText(Q(LangConst("MNGR_CLOSE", "Zavřít")));
    btHelp_->setText(Q(LangConst("MNGR_HELP", "Nápověda")));
    UpdateHelpFile();
    btnUpdate_->setText(Q(LangConst("MNGR_INSTALLUPDATE", "Instalovat aktualizaci serveru")));
    TranslateDatabaseActions();
    TranslateActivityPage();
    lvDatabases_->setHeaderLabels({Q(LangConst("MNGR_COL_ALIAS", "Alias")), Q(LangConst("MNGR_COL_DATABASE", "Databáze")),
                                   Q(LangConst("MNGR_COL_PLATFORM", "Platforma")),
                                   Q(LangConst("MNGR_COL_DESCRIPTION", "Popis")),
                                   Q(LangConst("MNGR_COL_USER", "Uživatel")), Q(LangConst("MNGR_COL_ROLE", "Role"))});
    // Clearing also loses the selection, so the current language is found again by its ID. Each
    // item carries the file name that the activated handler passes to SetLanguage.
    cbLanguage_->clear();
    TLanguageManager& lm = LanguageManager();
    for (int i = 0; i < lm.GetLanguageCount(); ++i) {
        cbLanguage_->addItem(Q(lm.GetLanguage(i).Name), Q(lm.GetLanguage(i).FileName));
        if (lm.GetLanguage(i).LangID == lm.GetLangID()) cbLanguage_->setCurrentIndex(i);
    }
    loading_ = wasLoading;
    // Back to unknown before the check: -1 equals neither stopped nor running, so the check cannot
    // take the state as unchanged and leave a text in the old language.
    serverState_ = -1;
    ShowCurrentSetup();
    CheckStatus();
}

void TfrmManager::ShowCurrentSetup() {
    // The port comes from the field and not from settings_, so an edited port shows up at once.
    lbCurrentSetup_->setText(Q("Server: \t" + ComputerDisplayName(ComputerName()) + "\r\nPort: \t" + S(edPort_->text()) + "\r\n" +
                               LangConst("STR_SERVERROOT", "Program serveru") + ":\t" + ServerProgramPath()));
}

// Replaces rows and entries_ together. Pointers obtained from EntryOf before this call must not be
// used after it, because the vector's content is exchanged.
void TfrmManager::ReadDBList() {
    lvDatabases_->clear();
    const std::string file = GetServerDbListFileName();
    // Taken before the list is read: if the file changes in between, the stored value is the older
    // one and the next check reloads. An unreadable file keeps the previous fingerprint, so
    // checking goes on.
    if (std::string print = FileFingerprint(file); !print.empty()) dbListFingerprint_ = std::move(print);
    entries_ = ReadServerDbListFile(file);
    std::vector<QString> aliases;
    for (const TSrvDatabaseEntry& entry : entries_) aliases.push_back(Q(entry.Alias));
    // Rows appear in alias order while entries_ keeps the file's order. If AliasOrder gives 1, 0,
    // the first row shows entries_[1] and stores the index 1.
    for (const size_t index : AliasOrder(aliases)) {
        const TSrvDatabaseEntry& entry = entries_[index];
        auto* item = new QTreeWidgetItem(lvDatabases_, QStringList{Q(entry.Alias), Q(entry.Database), Q(entry.Platform),
                                                                    Q(entry.Description), Q(entry.UserName), Q(entry.Role)});
        item->setData(0, Qt::UserRole, entry.IsCommonDb());
        // EntryOf needs this index to get back to the entry; the row's own position says nothing
        // about the place in entries_.
        item->setData(0, kDbEntryIndexRole, static_cast<qulonglong>(index));
        item->setIcon(0, DatabaseIcon(entry.IsCommonDb()));
        const QString tip = Q(DatabaseRowTip(entry, LangConst("STR_COMMONDB", "Společná databáze")));
        for (int column = 0; column < item->columnCount(); ++column) item->setToolTip(column, tip);
    }
    // The first row becomes current and selected, so actions on the selection have a target right
    // after a reload; an empty list has none.
    if (lvDatabases_->topLevelItemCount() > 0) {
        lvDatabases_->setCurrentItem(lvDatabases_->topLevelItem(0));
        lvDatabases_->topLevelItem(0)->setSelected(true);
    }
}

// Returns a pointer into entries_, valid until the next ReadDBList. It is null for a null row, a
// row without a stored index, or an index past the end.
const TSrvDatabaseEntry* TfrmManager::EntryOf(const QTreeWidgetItem* row) const {
    if (!row) return nullptr;
    bool ok = false;
    const qulonglong index = row->data(0, kDbEntryIndexRole).toULongLong(&ok);
    return ok && index < entries_.size() ? &entries_[static_cast<size_t>(index)] : nullptr;
}

void TfrmManager::CheckDBListFingerprint() {
    // Empty means the file has never been readable, so there is nothing to compare with.
    if (dbListFingerprint_.empty()) return;
    // A file that has become unreadable gives an empty value, which differs too, so the list is
    // then read again at each check.
    if (FileFingerprint(GetServerDbListFileName()) != dbListFingerprint_) ReadDBList();
}

// Composes the text anew on each visit to the page: the server program first, then the manager
// itself, then the other components found in the programs folder.
void TfrmManager::ShowAbout() {
    // Formats one program's block from five values in a fixed order; a translated format has to
    // use them in that same order.
    auto line = [](const TVersionInfo& info, const std::string& suffix) {
        return LangFormat("LBL_VERSIONINFO",
                          {info.GetProductName(), info.GetProductVersion() + suffix, info.GetFileVersion(),
                           FormatDateTime("ddddd", info.GetFileDate(), FormatSettings{}), info.GetLegalCopyright()},
                          "%s\nVerze: %s\nVerze souboru: %s (%s)\n%s");
    };
    std::string text = line(TVersionInfo(ServerProgramPath()), " (multi-platform)") + "\n\n" +
                       line(ProgramVersionInfo(), "") + "\n\n";
    // Every component of this system carries the same product name: its
    // file name tells them apart.
    for (const std::string& file : ComponentFiles(GetProgramsFolder(), {ServerProgramPath(), GetModulePath()})) {
        const TVersionInfo info(file);
        // Files without a product name are left out of the list.
        if (info.GetProductName().empty()) continue;
        const std::string platform = info.GetStringValue("DBPLATFORM");
        text += std::filesystem::path(file).filename().string() + "\n" +
                line(info, platform.empty() ? std::string() : " (" + platform + ")") + "\n\n";
    }
    lbAbout_->setText(Q(text));
}

// Showing the window resets the activity filters and checks the server at once instead of waiting
// for the next timer tick.
void TfrmManager::showEvent(QShowEvent* event) {
    QWidget::showEvent(event);
    TickDefaultFilters();
    serverState_ = -1;
    CheckStatus();
    // A window shown again with the activity page already in front gets no currentChanged signal,
    // so the logs are loaded here, after the default filters are ticked.
    if (pcMain_->currentIndex() == 3) LoadActivityLogs();
}

// The full write also saves a field whose editing was not finished yet, such as a port typed just
// before closing. A failed write does not keep the window open, as WriteSetup swallows the
// exception.
void TfrmManager::closeEvent(QCloseEvent* event) {
    WriteSetup();
    timerStatus_->stop();
    event->accept();
}

}  // namespace kx::mngr
