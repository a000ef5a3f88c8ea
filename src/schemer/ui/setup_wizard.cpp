/*
 * Shows the setup wizard, whose controls write into one TSetupWizardModel, and a second window
 * with the text of a log file. Edits go through Changed, which copies the sender's value into the
 * model; the test and the run then work from the model, not from the controls. Both block the GUI
 * thread and report through a progress callback that pumps events, so the window's parts are
 * disabled meanwhile. The handlers share guard_, which keeps changes made by code from being
 * handled as the user's.
 */
#include "schemer/ui/setup_wizard.h"

#include <QApplication>
#include <QCheckBox>
#include <QComboBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFontDatabase>
#include <QGridLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QRadioButton>
#include <QVBoxLayout>

#include "common/files/file_utils.h"
#include "schemer/setup_runner.h"
#include "schemer/ui/ui_text.h"

namespace kx::schemer {
namespace {


// Hands back the pointer it was given, so a widget can be created, named and stored in one
// expression with its own type.
template <class W> W* Named(W* widget, const char* name) {
    widget->setObjectName(name);
    return widget;
}

void Colour(QWidget* widget, QColor colour) {
    QPalette palette = widget->palette();
    palette.setColor(QPalette::Window, colour);
    widget->setPalette(palette);
    // A child widget does not paint its own background by default, so without this the palette
    // colour would not show on the button panel.
    widget->setAutoFillBackground(true);
}

}  // namespace

void ShowProgressOn(QProgressBar* bar, QLabel* label, int32_t position, const std::string& text) {
    bar->setVisible(true);
    // Zero means "one step further", so it cannot be used to set the bar to 0. With the range 0 to
    // 100 a bar at 99 goes to 100, and the next zero takes it back to 0.
    if (position != 0) bar->setValue(position);
    else bar->setValue(bar->value() >= bar->maximum() ? 0 : bar->value() + 1);
    label->setText(Q(text));
    // The work runs on this same thread, so nothing would be repainted before its end without this
    // call. It also delivers clicks and keys, so a caller must disable whatever may not be used
    // during the work.
    QApplication::processEvents();
}

// The model must not be null and must already hold at least one database entry, since the password
// field is filled from the first one. Signals are connected at the end, so the initial values set
// here do not reach Changed.
TfrmSchemer::TfrmSchemer(std::unique_ptr<TSetupWizardModel> model, bool install, QWidget* parent)
    : QDialog(parent), model_(std::move(model)) {
    setObjectName("frmSchemer");
    setWindowTitle(install ? "Instalace řešení" : "Aktualizační skripty");
    resize(486, 350);

    auto* gbDatabase = Named(new QGroupBox(" Databáze   "), "gbDatabase");
    rbDirectDB_ = Named(new QRadioButton(install ? "Nová, vybrat přímo" : "Zadat přímo"), "rbDirectDB");
    edDestDB_ = Named(new QLineEdit, "edDestDB");
    edDestDB_->setAccessibleName(rbDirectDB_->text());
    btnSelDB_ = Named(new QPushButton("..."), "btnSelDB");
    rbListDB_ = Named(new QRadioButton("Vybrat existující serveru"), "rbListDB");
    cmbDestDB_ = Named(new QComboBox, "cmbDestDB");
    auto* dbGrid = new QGridLayout(gbDatabase);
    dbGrid->addWidget(rbDirectDB_, 0, 0);
    dbGrid->addWidget(edDestDB_, 0, 1);
    dbGrid->addWidget(btnSelDB_, 0, 2);
    dbGrid->addWidget(rbListDB_, 1, 0);
    dbGrid->addWidget(cmbDestDB_, 1, 1, 1, 2);

    auto* gbUserLogin = Named(new QGroupBox(" Vlastník/administrátor databáze"), "gbUserLogin");
    edUserName_ = Named(new QLineEdit("SYSDBA"), "edUserName");
    edPSW_ = Named(new QLineEdit(Q(model_->conf.databases.front().password)), "edPSW");
    edPSW_->setEchoMode(QLineEdit::Password);
    checkBox1_ = Named(new QCheckBox("odkryj heslo"), "CheckBox1");
    auto* loginGrid = new QGridLayout(gbUserLogin);
    // The labels name their fields for screen readers (not the group box).
    auto* lbUser = new QLabel("už. jméno");
    lbUser->setBuddy(edUserName_);
    loginGrid->addWidget(lbUser, 0, 0);
    loginGrid->addWidget(edUserName_, 0, 1);
    loginGrid->addWidget(new QLabel("charset WIN1250"), 0, 2);
    auto* lbPassword = new QLabel("heslo");
    lbPassword->setBuddy(edPSW_);
    loginGrid->addWidget(lbPassword, 1, 0);
    loginGrid->addWidget(edPSW_, 1, 1);
    loginGrid->addWidget(new QLabel("role DBADMIN"), 1, 2);
    loginGrid->addWidget(checkBox1_, 2, 1);

    auto* gbDbType = Named(new QGroupBox(" Použití databáze   "), "gbDbType");
    chbChangeDbType_ = Named(new QCheckBox("Změnit použití databáze"), "chbChangeDbType");
    cbDbType_ = Named(new QComboBox, "cbDbType");
    cbDbType_->addItems({"Ostrá", "Příkladová", "Testovací", "Ostatní"});
    // No use is chosen at first, and ChangeDbTypeClicked sends nothing to the model for a negative
    // index.
    cbDbType_->setCurrentIndex(-1);
    cbDbType_->setEnabled(false);
    chbAskForChangeDbType_ = Named(new QCheckBox("Při změně použití se zeptat"), "chbAskForChangeDbType");
    chbAskForChangeDbType_->setChecked(true);
    chbAskForChangeDbType_->setEnabled(false);
    btnCheckDbType_ = Named(new QPushButton("Zjistit použití"), "btnCheckDbType");
    auto* typeGrid = new QGridLayout(gbDbType);
    typeGrid->addWidget(chbChangeDbType_, 0, 0);
    typeGrid->addWidget(cbDbType_, 0, 1);
    typeGrid->addWidget(chbAskForChangeDbType_, 1, 0);
    typeGrid->addWidget(btnCheckDbType_, 1, 1);

    auto* gbProgress = Named(new QGroupBox(" Zpracování   "), "gbProgress");
    lbProgress_ = Named(new QLabel("Vyberte databázi"), "lbProgress");
    lbProgress_->setTextFormat(Qt::PlainText);
    lbProgress_->setWordWrap(true);
    progressBar_ = Named(new QProgressBar, "ProgressBar");
    progressBar_->setRange(0, 100);
    progressBar_->setVisible(false);
    auto* progressBox = new QVBoxLayout(gbProgress);
    progressBox->addWidget(lbProgress_);
    progressBox->addWidget(progressBar_);

    auto* pControlBtn = Named(new QWidget, "pControlBtn");
    btnExecute_ = Named(new QPushButton(install ? "Proveď" : "Spustit"), "btnExecute");
    btnShowLog_ = Named(new QPushButton("Protokol"), "btnShowLog");
    btnNext_ = Named(new QPushButton("Zavřít"), "btnNext");
    auto* buttons = new QHBoxLayout(pControlBtn);
    buttons->addStretch();
    buttons->addWidget(btnExecute_);
    buttons->addWidget(btnShowLog_);
    buttons->addWidget(btnNext_);

    auto* layout = new QVBoxLayout(this);
    for (QWidget* part : {static_cast<QWidget*>(gbDatabase), static_cast<QWidget*>(gbUserLogin),
                          static_cast<QWidget*>(gbDbType), static_cast<QWidget*>(gbProgress)})
        layout->addWidget(part);
    layout->addWidget(pControlBtn);
    const QColor window = install ? QColor(213, 220, 231) : QColor(250, 234, 212);
    Colour(this, window);
    Colour(pControlBtn, install ? QColor(240, 250, 251) : QColor(255, 253, 235));

    // The server's list, filled without the change handler.
    guard_ = true;
    for (const TRegisteredDatabase& r : model_->Registered()) cmbDestDB_->addItem(Q(r.alias));
    // The first item added to an empty combo box becomes the current one; -1 takes that back, so
    // no database is preselected.
    cmbDestDB_->setCurrentIndex(-1);
    guard_ = false;

    // clicked and activated come only from the user, while textChanged, currentIndexChanged and
    // toggled also fire when code sets the value. Choose the signal with that in mind when adding
    // a control.
    connect(rbDirectDB_, &QRadioButton::clicked, this, [this] { Changed(rbDirectDB_); });
    connect(edDestDB_, &QLineEdit::textChanged, this, [this] { Changed(edDestDB_); });
    connect(rbListDB_, &QRadioButton::clicked, this, [this] { Changed(rbListDB_); });
    connect(cmbDestDB_, &QComboBox::currentIndexChanged, this, [this] { Changed(cmbDestDB_); });
    connect(edUserName_, &QLineEdit::textChanged, this, [this] { Changed(edUserName_); });
    connect(edPSW_, &QLineEdit::textChanged, this, [this] { Changed(edPSW_); });
    connect(chbAskForChangeDbType_, &QCheckBox::clicked, this, [this] { Changed(chbAskForChangeDbType_); });
    connect(cbDbType_, &QComboBox::activated, this, [this] { Changed(cbDbType_); });
    connect(chbChangeDbType_, &QCheckBox::clicked, this, &TfrmSchemer::ChangeDbTypeClicked);
    connect(checkBox1_, &QCheckBox::toggled, this,
            [this](bool on) { edPSW_->setEchoMode(on ? QLineEdit::Normal : QLineEdit::Password); });
    connect(btnSelDB_, &QPushButton::clicked, this, &TfrmSchemer::SelectDatabaseFile);
    connect(btnCheckDbType_, &QPushButton::clicked, this, &TfrmSchemer::CheckDbType);
    connect(btnExecute_, &QPushButton::clicked, this, &TfrmSchemer::Execute);
    connect(btnShowLog_, &QPushButton::clicked, this, &TfrmSchemer::ShowLog);
    connect(btnNext_, &QPushButton::clicked, this, &QDialog::reject);
    btnExecute_->setDefault(true);
}

TfrmSchemer::~TfrmSchemer() = default;

void TfrmSchemer::ShowProgress(int32_t position, const std::string& text) {
    ShowProgressOn(progressBar_, lbProgress_, position, text);
}

// Takes over a change of any connected control; the sender pointer selects which steps apply.
// Typing a path while the list is selected, for example, switches the radio button to direct
// entry, ticks the change of use, and then stores the text in the model. Calls that arrive while
// guard_ is set are dropped.
void TfrmSchemer::Changed(QObject* sender) {
    if (guard_) return;
    guard_ = true;
    TSetupWizardModel& m = *model_;
    if (sender == edDestDB_ && !rbDirectDB_->isChecked()) {
        rbDirectDB_->setChecked(true);
        chbChangeDbType_->setChecked(true);
        ChangeDbTypeClicked();
    } else if (sender == rbDirectDB_ && rbDirectDB_->isChecked()) {
        chbChangeDbType_->setChecked(true);
        ChangeDbTypeClicked();
    }
    // Clicking the radio button sends the text again, so going back from the list to direct entry
    // puts the typed database into the model once more.
    if (sender == rbDirectDB_ || sender == edDestDB_) m.SetDirectDatabase(S(edDestDB_->text()));
    if (sender == cmbDestDB_ && !rbListDB_->isChecked()) rbListDB_->setChecked(true);
    // The combo box was filled in the order of Registered(), so its index is the index into that
    // list. It is -1 when the radio button is clicked before an entry was picked.
    if (sender == rbListDB_ || sender == cmbDestDB_) m.SelectRegistered(cmbDestDB_->currentIndex());
    if (sender == edUserName_) m.conf.databases.front().user = S(edUserName_->text());
    if (sender == edPSW_) m.conf.databases.front().password = S(edPSW_->text());
    if (sender == chbAskForChangeDbType_) m.conf.askOnUseChange = chbAskForChangeDbType_->isChecked();
    if (sender == cbDbType_) m.SetUseIndex(cbDbType_->currentIndex());
    guard_ = false;
}

void TfrmSchemer::ChangeDbTypeClicked() {
    const bool on = chbChangeDbType_->isChecked();
    cbDbType_->setEnabled(on);
    chbAskForChangeDbType_->setEnabled(on);
    if (!on) return;
    // Callers come here with guard_ set, and Changed would then return at once, so it is lowered
    // for the two calls. Changed leaves it false at its end, which is why the old value has to be
    // written back.
    const bool wasGuarded = guard_;
    guard_ = false;
    if (cbDbType_->currentIndex() >= 0) Changed(cbDbType_);
    Changed(chbAskForChangeDbType_);
    guard_ = wasGuarded;
}

void TfrmSchemer::SelectDatabaseFile() {
    const std::string text = S(edDestDB_->text());
    const size_t colon = text.find(':');
    std::string prefix = "localhost:", file = text;
    // A colon at index 1 belongs to a drive letter, not to a server. "C:\db\a.fdb" is therefore
    // all path and gets "localhost:", while "srv:C:\db\a.fdb" has its colon at 3 and splits into
    // "srv:" and "C:\db\a.fdb". Text without a colon is also taken as a path on localhost.
    if (colon != std::string::npos && colon > 1) {
        prefix = text.substr(0, colon + 1);
        file = text.substr(colon + 1);
    }
    const QString picked =
        QFileDialog::getOpenFileName(this, {}, QFileInfo(Q(file)).absoluteFilePath(), "Firebird databáze (*.fdb)");
    // A cancelled dialog gives an empty name and leaves the field alone. Otherwise setText raises
    // textChanged, and Changed carries the new path into the model.
    if (!picked.isEmpty()) edDestDB_->setText(Q(prefix) + picked);
}

void TfrmSchemer::SetBusy(bool busy) {
    // Direct children are enough, because Qt disables what lies inside them too. Controls that
    // were disabled on their own, such as the use box, stay so when their group is enabled again.
    for (QWidget* w : findChildren<QWidget*>(Qt::FindDirectChildrenOnly)) w->setEnabled(!busy);
}

// Tests the current choice and takes over the use that the test has settled, if any. The controls
// are enabled again before the message box opens, and the box blocks until it is answered.
void TfrmSchemer::CheckDbType() {
    SetBusy(true);
    const TWizardTestOutcome outcome =
        model_->Test([this](int32_t position, const std::string& text) { ShowProgress(position, text); });
    SetBusy(false);
    progressBar_->setVisible(false);
    if (outcome.useChosen) {
        guard_ = true;
        // For a database still to be created the change of use gets ticked; with other results the
        // tick stays as the user left it.
        if (outcome.result == srWillBeCreated) chbChangeDbType_->setChecked(true);
        cbDbType_->setCurrentIndex(UseIndex(model_->conf.targetUse));
        // setChecked does not emit clicked, so the handler is called by hand to enable the
        // controls and pass the use back to the model.
        ChangeDbTypeClicked();
        guard_ = false;
    }
    // With neither an OK result nor a warning the label keeps the last progress text, and the
    // message appears only in the box.
    if (outcome.result == srOk) lbProgress_->setText("Úspěšně dokončeno");
    else if (outcome.warning) lbProgress_->setText(Q(outcome.message));
    if (outcome.warning) QMessageBox::warning(this, windowTitle(), Q(outcome.message));
    else QMessageBox::information(this, windowTitle(), Q(outcome.message));
}

void TfrmSchemer::Execute() {
    SetBusy(true);
    std::string report;
    const int32_t result =
        model_->Run([this](int32_t position, const std::string& text) { ShowProgress(position, text); }, report);
    SetBusy(false);
    progressBar_->setVisible(false);
    lbProgress_->setText(Q(report));
    // Only success turns the closing button into the default one. After any other result Enter
    // still starts the run, so the user can correct the input and try again.
    if (result == srOk) {
        btnNext_->setText("Ukončit");
        btnNext_->setDefault(true);
    }
}

void TfrmSchemer::ShowLog() {
    // The name is read from the model at each click, so the view opened is that of the latest run.
    TfrmMakeLog view(model_->lastLogFile, this);
    view.exec();
}

TfrmMakeLog::TfrmMakeLog(const std::string& fileName, QWidget* parent) : QDialog(parent) {
    setObjectName("frmMakeLog");
    setWindowTitle(Q("Protokol " + fileName));
    resize(480, 425);
    memo_ = Named(new QPlainTextEdit, "SynMemo");
    memo_->setReadOnly(true);
    memo_->setFont(QFontDatabase::systemFont(QFontDatabase::FixedFont));
    std::string text;
    LoadFileToString(text, fileName);
    // Set as plain text, so markup in the log is shown literally. The bytes are decoded as UTF-8,
    // and the text is a snapshot that does not follow later writes to the file.
    memo_->setPlainText(Q(text));
    auto* close = Named(new QPushButton("Zavřít"), "btnClose");
    connect(close, &QPushButton::clicked, this, &QDialog::accept);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(close);
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(memo_);
    layout->addLayout(buttons);
}

}  // namespace kx::schemer
