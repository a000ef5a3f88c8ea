/*
 * Builds the editor window for one action and moves its data between the widgets and the shared
 * action table. ShowAction or EditNew fills the fields and sets index_, which later tells Apply
 * whether to overwrite a row or append one. User input reaches changed(), which enables the apply
 * and ok buttons. Apply checks the widgets, writes a complete action to the table and emits Stored
 * with its identity.
 */
#include "terminal/handcom32/ui/form_edit.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFormLayout>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "common/ui/dialogs/message_dialog.h"

#include "terminal/handcom32/handcom_messages.h"
#include "terminal/handcom32/ui/handcom_dialogs.h"

namespace kx::handcom {

namespace {

// Empty or non-numeric text gives 0; only ok tells that apart from a typed 0.
int FieldNumber(const QLineEdit* edit, bool* ok = nullptr) { return edit->text().trimmed().toInt(ok); }

// The up and down buttons keep the number between 1 and 9999.
void StepNumber(QLineEdit* edit, int delta) {
    // An empty field counts as 0, so up gives 1, and down gives -1, which is raised to 1.
    edit->setText(QString::number(std::clamp(FieldNumber(edit) + delta, 1, 9999)));
}

}  // namespace

int EntryStartingWith(const QComboBox* list, char c) {
    // The comparison is case-sensitive, which keeps entries such as "I" and "i" apart. A result of
    // -1 can go straight to setCurrentIndex, where it means no selection.
    for (int i = 0; i < list->count(); ++i)
        if (list->itemText(i).startsWith(QChar(c))) return i;
    return -1;
}

// Returns the edit for reading and writing, and hands back through row the widget that holds it
// with its two buttons; the caller puts that row into the form.
QLineEdit* TFormEdit::numberField(const char* name, int maxLength, QWidget** row) {
    *row = new QWidget(this);
    auto* layout = new QHBoxLayout(*row);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* edit = new QLineEdit(*row);
    edit->setObjectName(name);
    edit->setMaxLength(maxLength);
    auto* up = new QToolButton(*row);
    up->setArrowType(Qt::UpArrow);
    up->setObjectName(QString(name) + "Up");
    auto* down = new QToolButton(*row);
    down->setArrowType(Qt::DownArrow);
    down->setObjectName(QString(name) + "Down");
    layout->addWidget(edit);
    layout->addWidget(up);
    layout->addWidget(down);
    connect(up, &QToolButton::clicked, this, [edit] { StepNumber(edit, 1); });
    connect(down, &QToolButton::clicked, this, [edit] { StepNumber(edit, -1); });
    return edit;
}

// The table is kept by reference and must outlive this window.
TFormEdit::TFormEdit(TActionTable& actions, QWidget* parent) : QWidget(parent, Qt::Window), actions_(actions) {
    setObjectName("FormEdit");
    setWindowTitle("Komunikační akce Handcom32");
    auto* form = new QFormLayout;
    name_ = new QLineEdit(this);
    name_->setObjectName("EditNazev");
    form->addRow("Název akce", name_);
    QWidget* idRow = nullptr;
    identity_ = numberField("EditIdentifikace", 4, &idRow);
    form->addRow("Identifikace", idRow);
    auto* fileRow = new QWidget(this);
    auto* fileLayout = new QHBoxLayout(fileRow);
    fileLayout->setContentsMargins(0, 0, 0, 0);
    file_ = new QLineEdit(fileRow);
    file_->setObjectName("EditSoubor");
    auto* help = new QPushButton("?", fileRow);
    help->setObjectName("ButtonHelp");
    fileLayout->addWidget(file_);
    fileLayout->addWidget(help);
    form->addRow("Soubor", fileRow);
    type_ = new QComboBox(this);
    type_->setObjectName("ComboTyp");
    // The first character of each entry is the code stored in the action. ShowAction finds the
    // entry by it and Apply reads it back, so the wording after it may change but the letter may
    // not.
    type_->addItems({"I - pevná délka vstup", "O - pevná délka výstup", "i - proměnná délka vstup",
                     "o - proměnná délka výstup", "d - datový blok vstup", "D - datový blok výstup",
                     "X - datový blok X výstup"});
    form->addRow("Typ přenosu", type_);
    startByte_ = new QLineEdit(this);
    startByte_->setObjectName("EditStartByte");
    startByte_->setMaxLength(1);
    form->addRow("Start byte", startByte_);
    QWidget* lengthRow = nullptr;
    length_ = numberField("EditDelka", 4, &lengthRow);
    form->addRow("Délka/max.", lengthRow);
    conversion_ = new QComboBox(this);
    conversion_->setObjectName("ComboKonvert");
    // Here too the first character is the stored code.
    conversion_->addItems({"N - bez konverze", "W - Windows CP1250 na ASCII", "L - Latin 2 CP852 na ASCII",
                           "K - Kamenická na ASCII"});
    form->addRow("Konvert znakové sady", conversion_);
    auto* options = new QGroupBox("Možnosti", this);
    auto* optionsLayout = new QVBoxLayout(options);
    resume_ = new QCheckBox("&Automatické obnovení komunikace", options);
    resume_->setObjectName("CheckObnoveni");
    optionsLayout->addWidget(resume_);
    form->addRow(options);
    startTextLabel_ = new QLabel("Startovací text akce z portu", this);
    startText_ = new QLineEdit(this);
    startText_->setObjectName("EditStartText");
    startText_->setMaxLength(8);
    form->addRow(startTextLabel_, startText_);

    apply_ = new QPushButton("&Použít", this);
    apply_->setObjectName("ButtonPouzit");
    ok_ = new QPushButton("&Ok", this);
    ok_->setObjectName("ButtonOk");
    auto* cancel = new QPushButton("&Zrušit", this);
    cancel->setObjectName("ButtonZrusit");
    auto* buttons = new QHBoxLayout;
    buttons->addStretch();
    buttons->addWidget(apply_);
    buttons->addWidget(ok_);
    buttons->addWidget(cancel);
    auto* layout = new QVBoxLayout(this);
    layout->addLayout(form);
    layout->addLayout(buttons);

    // textEdited comes only from typing, so filling the fields with setText does not count as a
    // change.
    for (QLineEdit* e : {name_, identity_, file_, startByte_, length_, startText_})
        connect(e, &QLineEdit::textEdited, this, &TFormEdit::changed);
    // The up and down buttons write with setText, which emits textChanged but not textEdited;
    // without these two connections a step would leave the apply button disabled.
    connect(identity_, &QLineEdit::textChanged, this, &TFormEdit::changed);
    connect(length_, &QLineEdit::textChanged, this, &TFormEdit::changed);
    // activated, like clicked below, is emitted for user actions only, not when ShowAction sets
    // the widget.
    connect(type_, &QComboBox::activated, this, &TFormEdit::changed);
    connect(conversion_, &QComboBox::activated, this, &TFormEdit::changed);
    connect(resume_, &QCheckBox::clicked, this, &TFormEdit::changed);
    connect(help, &QPushButton::clicked, this,
            [] { MsgBox(HandcomMessage(50), HandcomMessage(49), MB_OK | MB_ICONINFORMATION); });
    connect(apply_, &QPushButton::clicked, this, [this] { Apply(); });
    connect(ok_, &QPushButton::clicked, this, [this] {
        // A failed check keeps the window open with the focus on the field in question.
        if (Apply()) hide();
    });
    connect(cancel, &QPushButton::clicked, this, &QWidget::hide);
}

void TFormEdit::changed() { SetApplyEnabled(true); }

void TFormEdit::SetApplyEnabled(bool on) {
    apply_->setEnabled(on);
    ok_->setEnabled(on);
}

// Only the look and the input change: Apply checks and stores the start text even while its field
// is disabled.
void TFormEdit::UpdateAutoPortControls(bool autoStart) {
    startTextLabel_->setEnabled(autoStart);
    startText_->setEnabled(autoStart);
}

void TFormEdit::ShowAction(const TCommAction& a, int index) {
    index_ = index;
    name_->setText(QString::fromStdString(a.Name));
    identity_->setText(QString::number(a.Identity));
    file_->setText(QString::fromStdString(a.File));
    // A zero code, or one that no entry starts with, leaves the list without a selection, and
    // Apply then refuses with message 7.
    type_->setCurrentIndex(a.Type ? EntryStartingWith(type_, a.Type) : -1);
    startByte_->setText(a.StartByte ? QString(QChar(a.StartByte)) : QString());
    length_->setText(a.Length ? QString::number(a.Length) : QString());
    conversion_->setCurrentIndex(a.Conversion ? EntryStartingWith(conversion_, a.Conversion) : -1);
    // Only the lowest bit counts: 3 shows as checked, 2 as unchecked.
    resume_->setChecked(a.Resume & 1);
    startText_->setText(QString::fromStdString(a.StartText));
    // Must stay last, since setting the identity and length above can emit textChanged and so
    // enable the buttons.
    SetApplyEnabled(false);
}

// Fields other than the identity keep their contents, so a new action starts from what was shown
// last. With index_ at -1, Apply compares the identity with every row and appends.
void TFormEdit::EditNew(int32_t identity) {
    index_ = -1;
    identity_->setText(QString::number(identity));
    SetApplyEnabled(true);
}

// Returns false so that a check in Apply can report and leave in one statement.
bool TFormEdit::fail(int message, QWidget* field) {
    HandcomInfo(HandcomMessage(message));
    field->setFocus();
    return false;
}

// The table is not touched until all checks have passed; their order decides which message appears
// when several fields are wrong.
bool TFormEdit::Apply() {
    int32_t id = FieldNumber(identity_);
    // The edited row itself is skipped, otherwise an action could not be stored again under its
    // own identity.
    for (size_t i = 0; i < actions_.size(); ++i)
        if (actions_[i].Identity == id && int(i) != index_) return fail(4, identity_);
    if (name_->text().isEmpty()) return fail(5, name_);
    if (name_->text().contains(';')) return fail(12, name_);
    if (file_->text().isEmpty()) return fail(6, file_);
    if (file_->text().contains(';')) return fail(13, file_);
    if (type_->currentIndex() < 0) return fail(7, type_);
    if (startByte_->text().isEmpty()) return fail(8, startByte_);
    if (startByte_->text().contains(';')) return fail(14, startByte_);
    // The selection check above ensures that there is a first character.
    char type = type_->currentText().at(0).toLatin1();
    bool isNumber = false;
    int length = FieldNumber(length_, &isNumber);
    // The down button stops at 1, but 1 is refused here. Type 'X' has a second bound, as its
    // packed length must fit into kMaxBlock too.
    if (!isNumber || length < 2 || length > kMaxBlock || (type == 'X' && PackedLength(length) > kMaxBlock))
        return fail(9, length_);
    if (conversion_->currentIndex() < 0) return fail(10, conversion_);
    if (startText_->text().contains(';')) return fail(46, startText_);

    TCommAction a;
    a.Identity = id;
    // The cuts count bytes of UTF-8, in which an accented letter takes two.
    a.Name = name_->text().toStdString().substr(0, 64);
    a.File = file_->text().toStdString().substr(0, 260);
    a.Type = type;
    a.StartByte = startByte_->text().toStdString()[0];
    a.Length = length;
    a.Conversion = conversion_->currentText().at(0).toLatin1();
    a.Resume = resume_->isChecked() ? 1 : 0;
    a.StartText = startText_->text().toStdString().substr(0, 8);
    // An index beyond the end of the table appends instead of writing out of range.
    if (index_ >= 0 && size_t(index_) < actions_.size()) actions_[size_t(index_)] = a;
    else actions_.push_back(a);
    // Disabled before the signal, so that a slot running during the emit can fill the editor again
    // and its button state stays.
    SetApplyEnabled(false);
    emit Stored(id);
    return true;
}

}  // namespace kx::handcom
