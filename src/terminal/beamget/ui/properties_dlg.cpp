/*
 * Shows the settings as a form and gives the edited ones back. The constructor fills the widgets
 * from the settings, the slots keep dependent widgets in step, and Values reads the widgets into a
 * copy of settings_ once the dialog is accepted. The interval is the exception: intervalEdited
 * keeps its last valid number in settings_, and Values takes it from there. Combo box positions
 * are the stored values themselves, so the order of the entries matters.
 */
#include "terminal/beamget/ui/properties_dlg.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFileDialog>
#include <QFileInfo>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

namespace kx::beamget {

namespace {

QString Q(const std::string& text) { return QString::fromStdString(text); }

QPushButton* BrowseButton(QWidget* parent, const char* name) {
    auto* b = new QPushButton("...", parent);
    b->setObjectName(name);
    return b;
}

}  // namespace

TPropertiesDlg::TPropertiesDlg(const TBeamgetSettings& settings, QWidget* parent)
    : QDialog(parent), settings_(settings) {
    setObjectName("PropertiesDlg");
    setWindowTitle("Čtení dat přes infračervenou dokovací stanici - verze 4.03");
    auto* form = new QFormLayout;
    folder_ = new QLineEdit(Q(settings.OutputFolder), this);
    folder_->setObjectName("601");
    folder_->setMaxLength(254);
    auto* folderRow = new QHBoxLayout;
    folderRow->addWidget(folder_);
    auto* browseOut = BrowseButton(this, "501");
    folderRow->addWidget(browseOut);
    // A label of a row of several widgets gets no buddy from the form, so its
    // access key would show as a literal ampersand.
    auto* folderLabel = new QLabel("&Adresář :", this);
    folderLabel->setBuddy(folder_);
    form->addRow(folderLabel, folderRow);
    file_ = new QLineEdit(Q(settings.OutputFile), this);
    file_->setObjectName("602");
    file_->setMaxLength(61);
    form->addRow("&Soubor :", file_);
    port_ = new QComboBox(this);
    port_->setObjectName("701");
    // The position is the Port value, counted from 0: COM1 is 0 and COM9 is 8.
    for (int i = 1; i <= 9; ++i) port_->addItem(QString("COM%1").arg(i));
    port_->setCurrentIndex(settings.Port);
    form->addRow("&COM port :", port_);
    speed_ = new QComboBox(this);
    speed_->setObjectName("702");
    // The order has to match the Speed index, which also selects the adapter's code in the receive
    // cycle.
    speed_->addItems({"115200", "57600", "38400", "19200", "9600"});
    speed_->setCurrentIndex(settings.Speed);
    form->addRow("&Rychlost :", speed_);
    mode_ = new QComboBox(this);
    mode_->setObjectName("703");
    form->addRow("&Mód souboru :", mode_);
    const char* texts[6] = {"Přidat CR ke každému záznamu.",    "Přidat LF ke každému záznamu.",
                            "Zobrazit zprávu v případě chyby.", "Prohlédnout přijatá data.",
                            "Vždy ukázat toto dialogové okno.", "Udržovat online pro automatický příjem dat."};
    // texts, values and the list in Values share one order. Positions 3 (view data) and 5 (online)
    // are also used by number elsewhere in the class, so a new switch must not shift them.
    const bool values[6] = {settings.AddCr,    settings.AddLf,        settings.ShowErrors,
                            settings.ViewData, settings.AlwaysDialog, settings.Online};
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    for (int i = 0; i < 6; ++i) {
        checks_[i] = new QCheckBox(texts[i], this);
        checks_[i]->setObjectName(QString::number(801 + i));
        checks_[i]->setChecked(values[i]);
        layout->addWidget(checks_[i]);
    }
    auto* intervalRow = new QHBoxLayout;
    intervalLabel_ = new QLabel("&Interval dotazů :", this);
    intervalLabel_->setObjectName("401");
    interval_ = new QLineEdit(QString::number(settings.Interval), this);
    interval_->setObjectName("603");
    intervalLabel_->setBuddy(interval_);
    intervalUnit_ = new QLabel("(1 ~ 9999 sec)", this);
    intervalUnit_->setObjectName("402");
    intervalRow->addWidget(intervalLabel_);
    intervalRow->addWidget(interval_);
    intervalRow->addWidget(intervalUnit_);
    layout->addLayout(intervalRow);
    auto* programRow = new QHBoxLayout;
    auto* programLabel = new QLabel("&Po přijetí spustit: ", this);
    program_ = new QLineEdit(Q(settings.Program), this);
    program_->setObjectName("604");
    program_->setMaxLength(255);
    programLabel->setBuddy(program_);
    auto* browseProgram = BrowseButton(this, "502");
    programRow->addWidget(programLabel);
    programRow->addWidget(program_);
    programRow->addWidget(browseProgram);
    layout->addLayout(programRow);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setObjectName("1");
    buttons->button(QDialogButtonBox::Ok)->setText("OK");
    buttons->button(QDialogButtonBox::Cancel)->setObjectName("2");
    buttons->button(QDialogButtonBox::Cancel)->setText("Cancel");
    layout->addWidget(buttons);

    fillModes(settings.Online);
    // The online list has three entries, so the offline "Auto" at 3 would select nothing; it
    // becomes 0, the online "Auto".
    if (settings.Online && settings_.Mode > 2) settings_.Mode = 0;
    mode_->setCurrentIndex(settings_.Mode);
    // Has to come after the check boxes and interval widgets exist, as it reads and changes them.
    followOnline();
    if (!settings.Online) checks_[3]->setChecked(settings.ViewData);

    // clicked and textEdited come from the user's actions, not from setChecked or setText, so the
    // slots can change widgets without calling themselves again.
    connect(checks_[5], &QCheckBox::clicked, this, &TPropertiesDlg::onlineToggled);
    connect(interval_, &QLineEdit::textEdited, this, &TPropertiesDlg::intervalEdited);
    connect(browseOut, &QPushButton::clicked, this, &TPropertiesDlg::browseOutput);
    connect(browseProgram, &QPushButton::clicked, this, &TPropertiesDlg::browseProgram);
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
}

// The same index stands for different modes in the two lists: 0 is "Auto" online and "Přepsat"
// offline, while 1 is "Přidat" in both. Refilling loses the selection, so the caller sets the
// index again afterwards.
void TPropertiesDlg::fillModes(bool online) {
    mode_->clear();
    if (online) mode_->addItems({"Auto", "Přidat", "Přepsat"});
    else mode_->addItems({"Přepsat", "Přidat", "Nové jméno", "Auto"});
}

void TPropertiesDlg::followOnline() {
    bool online = checks_[5]->isChecked();
    // Online runs repeat unattended, so the question about viewing the data is switched off and
    // its box locked. Going back offline unlocks the box but does not tick it again.
    if (online) checks_[3]->setChecked(false);
    checks_[3]->setEnabled(!online);
    for (QWidget* w : std::initializer_list<QWidget*>{intervalLabel_, interval_, intervalUnit_}) w->setEnabled(online);
}

void TPropertiesDlg::onlineToggled() {
    bool online = checks_[5]->isChecked();
    // Read before fillModes, which clears the list and its selection.
    int index = mode_->currentIndex();
    fillModes(online);
    // "Auto" keeps its meaning: the last entry offline, the first online.
    if (online && index > 2) index = 0;
    mode_->setCurrentIndex(std::max(index, 0));
    followOnline();
}

void TPropertiesDlg::intervalEdited(const QString& text) {
    // An empty field is allowed so that the user can delete the number and type another;
    // settings_.Interval keeps the last valid one meanwhile.
    if (text.isEmpty()) return;
    bool ok = false;
    long n = text.toLong(&ok);
    // With 30 stored, "45" is taken, "12000" becomes 9999, and "0" or "4x" puts 30 back. A number
    // too large for long fails the conversion and also restores the old value.
    if (ok && n >= 1 && n <= 9999) settings_.Interval = int(n);
    else if (ok && n >= 10000) {
        settings_.Interval = 9999;
        interval_->setText("9999");
    } else interval_->setText(QString::number(settings_.Interval));
}

void TPropertiesDlg::browseOutput() {
    QString start = QDir(folder_->text()).filePath(file_->text());
    QString chosen = QFileDialog::getSaveFileName(this, QString(), start,
                                                  "Datové soubory (*.TXT);;Všechny soubory (*.*)");
    // An empty name means the file dialog was cancelled, and both fields stay as they were.
    if (chosen.isEmpty()) return;
    QFileInfo info(chosen);
    // A name without an extension gets one: "data" becomes "data.TXT", while "data.csv" stays.
    if (info.suffix().isEmpty()) info.setFile(chosen + ".TXT");
    // The closing slash fits the joining of folder and name, which adds a slash just when the
    // folder does not end with one.
    folder_->setText(info.absolutePath() + "/");
    file_->setText(info.fileName());
}

void TPropertiesDlg::browseProgram() {
    QString chosen = QFileDialog::getOpenFileName(this, QString(), program_->text(),
                                                  "Programy (*.EXE);;Všechny soubory (*.*)");
    if (!chosen.isEmpty()) program_->setText(chosen);
}

TBeamgetSettings TPropertiesDlg::Values() const {
    // Starting from settings_ carries over the interval, which is not read from its field here.
    TBeamgetSettings s = settings_;
    s.OutputFolder = folder_->text().toStdString().substr(0, 254);
    s.OutputFile = file_->text().toStdString().substr(0, 61);
    s.Program = program_->text().toStdString().substr(0, 255);
    // A combo box without a selection reports -1, which is stored as 0, the first entry.
    s.Port = std::max(port_->currentIndex(), 0);
    s.Speed = std::max(speed_->currentIndex(), 0);
    s.Mode = std::max(mode_->currentIndex(), 0);
    // Same order as checks_, so each pointer receives the state of its own box.
    bool* switches[] = {&s.AddCr, &s.AddLf, &s.ShowErrors, &s.ViewData, &s.AlwaysDialog, &s.Online};
    for (int i = 0; i < 6; ++i) *switches[i] = checks_[i]->isChecked();
    return s;
}

}  // namespace kx::beamget
