/*
 * Edits one value of a code list in a modal dialog. EditRegListValue copies the value into the
 * controls, runs the dialog and writes the controls back after OK. OK passes through TryAccept,
 * which keeps the dialog open while the short name or the name is empty. The final result is true
 * only when the user confirmed and at least one field really changed.
 */
#include "client/ui/admin/schema/reg_list_value_dialog.h"
#include "common/ui/model/component_model.h"

#include <QComboBox>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/core/records/reg_lists.h"
#include "common/ui/model/translate_form.h"

namespace kx {

namespace reg_value_dialog {


// The memo's lines, each ended by CR LF, so a non-empty note always ends with one.
std::string NoteFromMemo(const QPlainTextEdit* memo) {
    const QString text = memo->toPlainText();
    if (text.isEmpty()) return {};
    std::string note;
    // The memo separates lines with a bare LF, so "a\nb" becomes "a\r\nb\r\n". An empty last line
    // is kept as a line of its own: "a\n" becomes "a\r\n\r\n".
    for (const QString& line : text.split('\n')) note += line.toStdString() + "\r\n";
    return note;
}

// Stores the new text and answers whether it differed.
bool Take(std::string& field, const std::string& text) {
    // The comparison has to come before the assignment, which would otherwise make both sides
    // equal.
    const bool changed = field != text;
    field = text;
    return changed;
}

}  // namespace reg_value_dialog

TfrmEditRegListValue::TfrmEditRegListValue(QWidget* parent) : QDialog(parent) {
    setObjectName("frmEditRegListValue");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    auto edit = [this](const char* name, int maxLength) {
        auto* e = new QLineEdit(this);
        e->setObjectName(name);
        // The limit counts QString characters, not the bytes of the UTF-8 text that Store
        // produces.
        e->setMaxLength(maxLength);
        return e;
    };
    edNAME_SHORT = edit("edNAME_SHORT", 64);
    edName = edit("edName", 255);
    edNAME_LONG = edit("edNAME_LONG", 4048);
    cmbSUBTYPE = new QComboBox(this);
    cmbSUBTYPE->setObjectName("cmbSUBTYPE");
    mNote = new QPlainTextEdit(this);
    mNote->setObjectName("mNote");
    mNote->setLineWrapMode(QPlainTextEdit::NoWrap);
    auto row = [this, form](const char* name, const char* text, QWidget* field) {
        auto* label = new QLabel(text, this);
        label->setObjectName(name);
        form->addRow(label, field);
    };
    row("lbNAME_SHORT", "Zkratka:", edNAME_SHORT);
    row("lbName", "Název:", edName);
    row("lbNAME_LONG", "Dlouhý název:", edNAME_LONG);
    row("lbSUBTYPE", "Podtyp:", cmbSUBTYPE);
    layout->addLayout(form);
    layout->addWidget(mNote);
    auto* buttons = new QHBoxLayout;
    sbOK = new QPushButton("OK", this);
    sbOK->setObjectName("sbOK");
    sbOK->setDefault(true);
    sbCancel = new QPushButton("Storno", this);
    sbCancel->setObjectName("sbCancel");
    buttons->addStretch();
    buttons->addWidget(sbOK);
    buttons->addWidget(sbCancel);
    layout->addLayout(buttons);
    // OK does not call accept itself, so the check for empty names cannot be skipped by the button
    // or by Enter.
    connect(sbOK, &QPushButton::clicked, this, [this] { TryAccept(); });
    connect(sbCancel, &QPushButton::clicked, this, &QDialog::reject);
    TranslateForm(this, nullptr, "TfrmEditRegListValue");
}

void TfrmEditRegListValue::Fill(const TRegListValue& value, const TRegList& list) {
    edNAME_SHORT->setText(ToQString(value.NAME_SHORT));
    edName->setText(ToQString(value.NAME));
    edNAME_LONG->setText(ToQString(value.NAME_LONG));
    // A stored note ends with its line break; the memo shows the lines only.
    QString note = ToQString(value.NOTE);
    note.replace("\r\n", "\n");
    // Removes just one break, the one NoteFromMemo adds again, so "a\r\n\r\n" survives a round
    // trip with its empty line. A stored note without a final break gains one in Store and counts
    // as changed.
    if (note.endsWith('\n')) note.chop(1);
    mNote->setPlainText(note);
    // Clearing first keeps a repeated Fill from listing the subtypes twice.
    cmbSUBTYPE->clear();
    for (int i = 0; i < list.SubTypesCount(); ++i) {
        const TSubTypeValue* subtype = list.SubTypes(i);
        // The id travels as item data; both the selection below and Store work by it, not by
        // position.
        cmbSUBTYPE->addItem(ToQString(subtype->NAME), subtype->SUBTYPE_ID);
    }
    // An id that is not in the list gives index -1, which leaves nothing selected, and Store then
    // writes 0.
    cmbSUBTYPE->setCurrentIndex(cmbSUBTYPE->findData(value.SUBTYPE_ID));
}

bool TfrmEditRegListValue::Store(TRegListValue& value) const {
    using reg_value_dialog::Take;
    bool changed = Take(value.NAME_SHORT, edNAME_SHORT->text().toStdString());
    // Take must stand to the left of ||. The other way round, an earlier change would
    // short-circuit the call and the field would never be stored.
    changed = Take(value.NAME, edName->text().toStdString()) || changed;
    changed = Take(value.NAME_LONG, edNAME_LONG->text().toStdString()) || changed;
    changed = Take(value.NOTE, reg_value_dialog::NoteFromMemo(mNote)) || changed;
    const int subtype = cmbSUBTYPE->currentIndex() >= 0 ? cmbSUBTYPE->currentData().toInt() : 0;
    // Compared before the next line overwrites the old id.
    changed = changed || value.SUBTYPE_ID != subtype;
    value.SUBTYPE_ID = subtype;
    return changed;
}

void TfrmEditRegListValue::TryAccept() {
    // The short name is checked first; the focus goes to the first empty field and the dialog
    // stays open.
    if (edNAME_SHORT->text().isEmpty()) {
        edNAME_SHORT->setFocus();
        return;
    }
    if (edName->text().isEmpty()) {
        edName->setFocus();
        return;
    }
    accept();
}

bool EditRegListValue(TRegListValue& value, const TRegList& list) {
    TfrmEditRegListValue dialog;
    dialog.Fill(value, list);
    // On cancel the value is left as it was, since only Store writes to it.
    if (dialog.exec() != QDialog::Accepted) return false;
    return dialog.Store(value);
}

}  // namespace kx
