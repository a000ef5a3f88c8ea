/*
 * Builds a two-page window over one settings object and one action table, and drives a transfer
 * machine from a timer. Edits in the widgets go straight into settings_, which the machine holds
 * by reference, so it sees them without a save; the settings file is written by the save button or
 * on closing. An action picked in the list goes to the machine as a copy, and the machine answers
 * through callbacks that show progress, raise boxes or close the window. A changed action table is
 * written to its file and read back before the list is refilled.
 */
#include "terminal/handcom32/ui/form_base.h"

#include <QCheckBox>
#include <QCloseEvent>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QPushButton>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include "common/files/process_utils.h"
#include "common/files/version_info.h"
#include "terminal/handcom32/handcom_messages.h"
#include "terminal/handcom32/ui/form_edit.h"
#include "terminal/handcom32/ui/form_komunikace.h"
#include "terminal/handcom32/ui/handcom_dialogs.h"

namespace kx::handcom {

namespace {

// The maker's web address behind the link of the settings page.
constexpr const char* kMakerWeb = "https://www.nordwell.cz/";

// Reads the bytes as UTF-8, the encoding toStdString() writes, so a text that has passed through a
// widget still compares equal to its source. selectedIndex() depends on this.
QString Q(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

// The order of the steps matters. The pages must exist before showSettings() fills them, and the
// machine before UpdateControls(), which asks it whether a transfer is running. The timer starts
// last, so no tick meets a half-built window.
TFormBase::TFormBase(const THandcomCommandLine& commandLine, QWidget* parent)
    : QWidget(parent, Qt::Window | Qt::MSWindowsFixedSizeDialogHint | Qt::WindowMinimizeButtonHint |
                          Qt::WindowCloseButtonHint),
      commandLine_(commandLine) {
    setObjectName("FormBase");
    setWindowTitle(HandcomMessage(0));
    // A path from the command line wins over the default. Both names are kept, because later saves
    // must go to the same files that were read here.
    settingsFile_ = commandLine_.SettingsFile.empty() ? DefaultHandcomSettingsFile() : commandLine_.SettingsFile;
    actionFile_ = commandLine_.ActionFile.empty() ? "Handcom32.dfn" : commandLine_.ActionFile;
    settings_ = LoadSettings(settingsFile_);

    // The editor gets the table while it is still empty. Later loads assign into this same
    // actions_ object, so references to it stay valid.
    edit_ = new TFormEdit(actions_, this);
    progress_ = new TFormKomunikace(this);
    edit_->move(settings_.Edit.Left, settings_.Edit.Top);
    progress_->move(settings_.Progress.Left, settings_.Progress.Top);

    pages_ = new QTabWidget(this);
    pages_->addTab(makeActionPage(), "K&omunikace");
    pages_->addTab(makeSettingsPage(), "&Nastavení");
    auto* close = new QPushButton("&Konec", this);
    close->setObjectName("ButtonKonec");
    connect(close, &QPushButton::clicked, this, &QWidget::close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(pages_);
    auto* bottom = new QHBoxLayout;
    bottom->addStretch();
    bottom->addWidget(close);
    layout->addLayout(bottom);
    move(settings_.Base.Left, settings_.Base.Top);

    THandcomEvents events;
    events.Progress = [this](const std::string& t) { progress_->SetProgress(Q(t)); };
    events.ProgressLine2 = [this](const std::string& t) { progress_->SetSecondLine(Q(t)); };
    // The start button is greyed through UpdateControls() while the machine reports that it is
    // running. The name shown comes from the machine's own copy of the action, not from the list,
    // where the selection may have moved on.
    events.TransferStarted = [this] {
        UpdateControls();
        progress_->ShowFor(Q(machine_->Current().Name));
    };
    events.TransferEnded = [this] { transferEnded(); };
    events.ErrorBox = [this](const std::string& t) {
        // The box comes to the front with the program, unless its windows stay hidden.
        if (!settings_.HideWindows && isVisible() && !isActiveWindow()) {
            // Windows may answer a plain request for activation by only flashing the taskbar
            // button; minimising and restoring brings the window forward.
            showMinimized();
            showNormal();
        }
        HandcomInfo(t);
    };
    // The zero timer puts the close off until control is back in the event loop. closeEvent() then
    // runs after the machine's step has returned, not in the middle of it.
    events.CloseProgram = [this] { QTimer::singleShot(0, this, &QWidget::close); };
    // The window stays up while the auto-start box has the focus, as it does just after the user
    // has clicked it, so it does not vanish under the user's hand.
    events.AutoPortOpened = [this](bool) {
        if (!autoStart_->hasFocus()) showMinimized();
    };
    // setChecked() does not emit clicked, so the setting is not written here. UpdateControls()
    // reads settings_.AutoStart, not the box, so the machine has to clear the flag before it
    // raises this event.
    events.AutoStartSwitchedOff = [this] {
        autoStart_->setChecked(false);
        UpdateControls();
    };
    // The machine keeps references to settings_ and actions_ and takes its own copy of the events.
    // Both objects must therefore outlive it and be changed in place.
    machine_ = std::make_unique<TTransferMachine>(settings_, actions_, events);
    connect(edit_, &TFormEdit::Stored, this, [this](int32_t id) { reloadActions(id); });
    connect(progress_, &TFormKomunikace::Interrupted, this, [this] { machine_->Interrupt(); });

    showSettings();
    actions_ = LoadActions(actionFile_);
    FillActionList();
    UpdateControls();
    // This only notes the identity; the machine starts it on a tick, when the actions are loaded
    // and the event loop is running.
    machine_->SetDirectStart(commandLine_.DirectStart);

    timer_ = new QTimer(this);
    timer_->setInterval(interval_);
    connect(timer_, &QTimer::timeout, this, &TFormBase::tick);
    timer_->start();
}

TFormBase::~TFormBase() = default;

QWidget* TFormBase::makeActionPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(new QLabel("Komunikační akce", page));
    list_ = new QListWidget(page);
    list_->setObjectName("ListBoxAkce");
    // Sorting means that a row number says nothing about the index in actions_. Entries are
    // therefore found by their text, in selectedIndex().
    list_->setSortingEnabled(true);
    layout->addWidget(list_);
    auto* fields = new QFormLayout;
    identity_ = new QLineEdit(page);
    identity_->setObjectName("EditIdentifikace");
    identity_->setReadOnly(true);
    file_ = new QLineEdit(page);
    file_->setObjectName("EditSoubor");
    file_->setMaxLength(260);
    fields->addRow("Identifikace", identity_);
    fields->addRow("Soubor", file_);
    layout->addLayout(fields);
    auto* buttons = new QHBoxLayout;
    start_ = new QPushButton("&Start >>>", page);
    start_->setObjectName("ButtonStart");
    auto* edit = new QPushButton("Op&ravit...", page);
    edit->setObjectName("ButtonOpravit");
    auto* add = new QPushButton("No&vá...", page);
    add->setObjectName("ButtonNova");
    auto* remove = new QPushButton("S&mazat", page);
    remove->setObjectName("ButtonSmazat");
    for (auto* b : {start_, edit, add, remove}) buttons->addWidget(b);
    layout->addLayout(buttons);
    connect(list_, &QListWidget::itemClicked, this, [this] { selectEntry(); });
    connect(start_, &QPushButton::clicked, this, &TFormBase::StartSelected);
    connect(edit, &QPushButton::clicked, this, &TFormBase::EditSelected);
    connect(add, &QPushButton::clicked, this, &TFormBase::NewAction);
    connect(remove, &QPushButton::clicked, this, &TFormBase::DeleteSelected);
    return page;
}

// Binds a check box to one bool of the settings through a pointer to member. The link runs from
// box to setting only, and only on a user's click; showSettings() covers the other direction.
QCheckBox* TFormBase::flagBox(const char* name, const QString& text, bool THandcomSettings::*flag, QWidget* parent) {
    auto* box = new QCheckBox(text, parent);
    box->setObjectName(name);
    connect(box, &QCheckBox::clicked, this, [this, flag](bool on) { settings_.*flag = on; });
    return box;
}

QWidget* TFormBase::makeSettingsPage() {
    auto* page = new QWidget;
    auto* layout = new QVBoxLayout(page);
    auto* comm = new QGroupBox("Komunikační parametry", page);
    auto* commForm = new QFormLayout(comm);
    port_ = new QComboBox(comm);
    port_->setObjectName("ComboPort");
    for (int i = 1; i <= 9; ++i) port_->addItem(QString("COM%1").arg(i));
    speed_ = new QComboBox(comm);
    speed_->setObjectName("ComboRychlost");
    // The number before the space is the value itself: "19200 bd" is cut at the space and gives
    // 19200, both when a speed is picked and in showSettings(). A new entry must keep this form.
    speed_->addItems({"9600 bd", "19200 bd", "28800 bd", "38400 bd", "48000 bd", "57600 bd", "115200 bd"});
    portLabel_ = new QLabel("Port", comm);
    speedLabel_ = new QLabel("Rychlost", comm);
    commForm->addRow(portLabel_, port_);
    commForm->addRow(speedLabel_, speed_);
    infrared_ = new QCheckBox("Inicializovat port I&R", comm);
    infrared_->setObjectName("CheckIR");
    commForm->addRow(infrared_);
    layout->addWidget(comm);
    // activated fires for a choice by the user but not for setCurrentIndex(), so filling the list
    // or showing the settings cannot overwrite the stored port.
    connect(port_, &QComboBox::activated, this, [this] { settings_.Port = port_->currentText().toStdString(); });
    connect(speed_, &QComboBox::activated, this,
            [this] { settings_.Baud = speed_->currentText().section(' ', 0, 0).toInt(); });
    connect(infrared_, &QCheckBox::clicked, this, [this](bool on) { settings_.Infrared = on ? 1 : 0; });

    auto* group = new QGroupBox("Nastavení", page);
    auto* groupLayout = new QVBoxLayout(group);
    groupLayout->addWidget(new QLabel("Cesta pro data (vstupní, výstupní)", group));
    dataFolder_ = new QLineEdit(group);
    dataFolder_->setObjectName("EditPathData");
    dataFolder_->setMaxLength(512);
    groupLayout->addWidget(dataFolder_);
    groupLayout->addWidget(new QLabel("Cesta pro systémové soubory (log, msg)", group));
    systemFolder_ = new QLineEdit(group);
    systemFolder_->setObjectName("EditPathSystem");
    systemFolder_->setMaxLength(512);
    groupLayout->addWidget(systemFolder_);
    connect(dataFolder_, &QLineEdit::textEdited, this,
            [this](const QString& t) { settings_.DataFolder = t.toStdString(); });
    connect(systemFolder_, &QLineEdit::textEdited, this,
            [this](const QString& t) { settings_.SystemFolder = t.toStdString(); });
    autoStart_ = flagBox("CheckAutoport", "&Automatické spouštění přes komunikační port", &THandcomSettings::AutoStart,
                         group);
    // Slots run in the order they were connected. flagBox() has connected first, so the setting
    // already holds the new value when UpdateControls() reads it.
    connect(autoStart_, &QCheckBox::clicked, this, &TFormBase::UpdateControls);
    showProgress_ =
        flagBox("CheckProgress", "Zobrazovat prů&běh komunikace", &THandcomSettings::ShowProgress, group);
    showErrors_ = flagBox("CheckErrors", "Zobrazovat chybová &hlášení", &THandcomSettings::ShowErrors, group);
    saveOnExit_ = flagBox("CheckSave", "&Uložit nastavení při ukončení", &THandcomSettings::SaveOnExit, group);
    hideWindows_ = flagBox("CheckHide", "&Skrýt okna při přímém startu komunikace", &THandcomSettings::HideWindows,
                           group);
    for (auto* b : {autoStart_, showProgress_, showErrors_, saveOnExit_, hideWindows_}) groupLayout->addWidget(b);
    auto* save = new QPushButton("U&ložit nastavení", group);
    save->setObjectName("ButtonUlozit");
    connect(save, &QPushButton::clicked, this, &TFormBase::SaveSettingsNow);
    groupLayout->addWidget(save);
    layout->addWidget(group);

    auto* answers = new QGroupBox("Komunikační odezvy", page);
    auto* answersForm = new QFormLayout(answers);
    waits_ = new QLineEdit(answers);
    waits_->setObjectName("EditCekani");
    waits_->setMaxLength(3);
    answersForm->addRow("Počet čekání na spojení", waits_);
    // Text that is empty, not a number or below 1 becomes 1, both in the setting and in the field;
    // with three characters the highest value is 999. Clearing the field thus shows "1" at once.
    // setText() does not emit textEdited, so the slot does not call itself.
    connect(waits_, &QLineEdit::textEdited, this, [this](const QString& t) {
        int n = t.toInt();
        if (n <= 0) {
            n = 1;
            waits_->setText("1");
        }
        settings_.WaitLimit = n;
    });
    layout->addWidget(answers);

    const TVersionInfo& version = ProgramVersionInfo();
    auto* about = new QLabel(page);
    // Plain text keeps Qt from reading markup into the version strings.
    about->setTextFormat(Qt::PlainText);
    about->setText(QString("Handcom32 %1\nKomunikační modul pro dataterminály\n%2\n%3")
                       .arg(Q(version.GetFileVersion()), Q(version.GetStringValue("CompanyName")),
                            Q(version.GetLegalCopyright())));
    layout->addWidget(about);
    auto* link = new QPushButton(kMakerWeb, page);
    link->setObjectName("LabelWeb");
    link->setFlat(true);
    link->setStyleSheet("QPushButton { color: blue; } QPushButton:pressed { color: yellow; }");
    connect(link, &QPushButton::clicked, this, [] { ShellExecute("open", kMakerWeb, ""); });
    layout->addWidget(link);
    return page;
}

// Copies the settings into the widgets. The setters used here do not emit the signals the pages
// listen to, so nothing is written back. A port or speed missing from its list leaves the box
// without a choice (index -1), while the setting keeps its value.
void TFormBase::showSettings() {
    port_->setCurrentIndex(port_->findText(Q(settings_.Port), Qt::MatchExactly));
    int speed = -1;
    for (int i = 0; i < speed_->count(); ++i)
        if (speed_->itemText(i).section(' ', 0, 0).toInt() == settings_.Baud) speed = i;
    speed_->setCurrentIndex(speed);
    infrared_->setChecked(settings_.Infrared != 0);
    autoStart_->setChecked(settings_.AutoStart);
    showProgress_->setChecked(settings_.ShowProgress);
    showErrors_->setChecked(settings_.ShowErrors);
    saveOnExit_->setChecked(settings_.SaveOnExit);
    hideWindows_->setChecked(settings_.HideWindows);
    dataFolder_->setText(Q(settings_.DataFolder));
    systemFolder_->setText(Q(settings_.SystemFolder));
    waits_->setText(QString::number(settings_.WaitLimit));
}

// Clearing the list also drops the selection, so a caller that wants an entry selected must select
// it again afterwards.
void TFormBase::FillActionList() {
    list_->clear();
    for (const auto& a : actions_) list_->addItem(Q(ActionListText(a)));
}

// With auto-start on, the port and speed are locked and a manual start is barred; the two display
// options apply to that mode and open up instead. A running transfer also bars the start button.
// Needs machine_ to exist.
void TFormBase::UpdatePortControls() {
    bool autoStart = settings_.AutoStart;
    showProgress_->setEnabled(autoStart);
    showErrors_->setEnabled(autoStart);
    for (QWidget* w : std::initializer_list<QWidget*>{port_, speed_, portLabel_, speedLabel_}) w->setEnabled(!autoStart);
    start_->setEnabled(!autoStart && !machine_->Running());
}

void TFormBase::UpdateControls() {
    UpdatePortControls();
    edit_->UpdateAutoPortControls(settings_.AutoStart);
}

// Gives the index in actions_ of the selected entry, or -1. The current item need not be a
// selected one, hence the second test. If two actions have the same list text, the first one in
// the table is taken.
int TFormBase::selectedIndex() const {
    QListWidgetItem* item = list_->currentItem();
    if (!item || !item->isSelected()) return -1;
    std::string text = item->text().toStdString();
    for (size_t i = 0; i < actions_.size(); ++i)
        if (ActionListText(actions_[i]) == text) return int(i);
    return -1;
}

void TFormBase::selectEntry() {
    int index = selectedIndex();
    if (index < 0) return;
    const TCommAction& a = actions_[size_t(index)];
    identity_->setText(QString::number(a.Identity));
    file_->setText(Q(a.File));
    edit_->ShowAction(a, index);
}

void TFormBase::StartSelected() {
    int index = selectedIndex();
    if (index < 0) return HandcomInfo(HandcomMessage(3));
    TCommAction a = actions_[size_t(index)];
    // The cut counts UTF-8 bytes, while the field's limit counts characters. 260 plain letters
    // pass whole, but of 260 letters of two bytes each 130 remain.
    if (a.Error != 0) return HandcomInfo(HandcomMessage(21));
    // The changed pattern serves this run only; the action file keeps its own.
    a.File = file_->text().toStdString().substr(0, 260);
    machine_->Start(a);
}

void TFormBase::EditSelected() {
    if (selectedIndex() < 0) return HandcomInfo(HandcomMessage(3));
    // Loads the entry again, since the editor may still hold a new action or an earlier one.
    selectEntry();
    edit_->show();
    edit_->IdentityEdit()->setFocus();
}

// With an entry selected, the user may take it as the template; otherwise the editor starts from
// an empty action. Index -1 tells the editor that no table entry stands behind the data, and the
// free identity keeps a copied template from clashing with its source. The table's limit is
// checked before anything is asked.
void TFormBase::NewAction() {
    if (actions_.size() >= kMaxActions) return HandcomInfo(HandcomMessage(11));
    int index = selectedIndex();
    TCommAction start;
    if (index >= 0 && HandcomAsk(HandcomMessage(15))) start = actions_[size_t(index)];
    else {
        start.Conversion = 0;
        start.Length = 0;
    }
    edit_->ShowAction(start, -1);
    edit_->EditNew(NextFreeIdentity(actions_));
    edit_->show();
    edit_->IdentityEdit()->setFocus();
}

void TFormBase::DeleteSelected() {
    int index = selectedIndex();
    if (index < 0) return HandcomInfo(HandcomMessage(3));
    if (!HandcomAsk(HandcomMessage(40))) return;
    // Entries behind the erased one move down: after index 2 goes, the old 3 is the new 2. The
    // editor is given an empty action with index -1 below, so that it does not hold on to an old
    // index.
    actions_.erase(actions_.begin() + index);
    SaveActions(actionFile_, actions_);
    actions_ = LoadActions(actionFile_);
    FillActionList();
    identity_->setText("0");
    file_->clear();
    TCommAction empty;
    empty.Conversion = 0;
    edit_->ShowAction(empty, -1);
    edit_->SetApplyEnabled(true);
}

// Writes the table as it stands in memory, so the change must already be in actions_. After
// loading, the action is searched by identity, because an index from before need not fit.
// Selecting by code emits no itemClicked, so the fields and the editor are filled here. An unknown
// identity leaves them as they were.
void TFormBase::reloadActions(int32_t selectIdentity) {
    SaveActions(actionFile_, actions_);
    actions_ = LoadActions(actionFile_);
    FillActionList();
    for (size_t i = 0; i < actions_.size(); ++i) {
        if (actions_[i].Identity != selectIdentity) continue;
        auto found = list_->findItems(Q(ActionListText(actions_[i])), Qt::MatchExactly);
        if (!found.isEmpty()) list_->setCurrentItem(found.first());
        identity_->setText(QString::number(actions_[i].Identity));
        file_->setText(Q(actions_[i].File));
        edit_->ShowAction(actions_[i], int(i));
        break;
    }
}

void TFormBase::SaveSettingsNow() {
    rememberPositions();
    SaveSettings(settingsFile_, settings_);
}

// The interval goes back to 10 ms before the step and is then set to what the machine asks for.
// After an auto-start that is 1000 ms for a single tick; NextInterval() resets itself, so the
// following call gives 10 again.
void TFormBase::tick() {
    timer_->setInterval(interval_);
    machine_->Tick();
    timer_->setInterval(machine_->NextInterval());
}

void TFormBase::transferEnded() {
    progress_->HideProgress();
    UpdateControls();
}

// pos() and move() both count the window frame, so a saved position comes back without drifting.
// Only settings_ changes here; writing it is up to the caller.
void TFormBase::rememberPositions() {
    settings_.Base = {pos().x(), pos().y()};
    settings_.Edit = {edit_->pos().x(), edit_->pos().y()};
    settings_.Progress = {progress_->pos().x(), progress_->pos().y()};
}

void TFormBase::changeEvent(QEvent* event) {
    // The event comes on gaining and on losing activation; the test of isActiveWindow() keeps the
    // losing case only.
    if (event->type() == QEvent::ActivationChange && !isActiveWindow() && isVisible())
        settings_.Base = {pos().x(), pos().y()};
    QWidget::changeEvent(event);
}

// During a transfer the user is asked first, and a refusal leaves window, timer and transfer
// going. Otherwise the timer stops before the rest, so no further tick runs on a closing window.
// Positions are taken before the settings are saved, and Closed comes last, when the saving is
// done and the other windows are hidden.
void TFormBase::closeEvent(QCloseEvent* event) {
    if (machine_->Running()) {
        if (!HandcomAsk(HandcomMessage(27))) {
            event->ignore();
            return;
        }
        machine_->LogInterrupted();
    }
    timer_->stop();
    rememberPositions();
    if (settings_.SaveOnExit) SaveSettings(settingsFile_, settings_);
    edit_->hide();
    progress_->hide();
    event->accept();
    emit Closed();
}

}  // namespace kx::handcom
