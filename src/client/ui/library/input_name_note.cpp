/*
 * Shows one modal dialog per call: the constructor builds the fixed widgets with empty labels, and
 * InputNameNote fills in the caller's texts, runs the dialog and copies the result back. The
 * caller's TNameNote is written only after OK. The language box exists in every dialog but stays
 * hidden unless the caller asks for it.
 */
#include "client/ui/library/input_name_note.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/ui/library/page_title.h"
#include "common/language/language_manager.h"

namespace kx {

namespace {

QString LibText(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TfrmInputNameNote::TfrmInputNameNote(QWidget* parent) : QDialog(parent) {
    setObjectName("frmInputNameNote");
    setWindowTitle(LibText(LangConst("INDLG_CAPTION", "Input dialog")));
    MakePageTitle(this, lbPage, lbPageHint);
    lbName = new QLabel(this);
    lbName->setObjectName("lbName");
    edInput = new QLineEdit(this);
    edInput->setObjectName("edInput");
    lbName->setBuddy(edInput);
    lbNote = new QLabel(this);
    lbNote->setObjectName("lbNote");
    mNote = new QPlainTextEdit(this);
    mNote->setObjectName("mNote");
    lbNote->setBuddy(mNote);
    cbLang = new QComboBox(this);
    cbLang->setObjectName("cbLang");
    // The explicit hide keeps the box out of sight when the dialog shows its children;
    // InputNameNote shows it again only when a language is wanted.
    cbLang->hide();
    sbOK = new QPushButton(LibText(LangConst("MB_BOK", "&OK")), this);
    sbOK->setObjectName("sbOK");
    sbOK->setDefault(true);
    sbCancel = new QPushButton(LibText(LangConst("MB_BCANCEL", "&Cancel")), this);
    sbCancel->setObjectName("sbCancel");
    connect(sbOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(sbCancel, &QPushButton::clicked, this, &QDialog::reject);
    auto* buttons = new QHBoxLayout;
    buttons->addWidget(cbLang);
    buttons->addStretch(1);
    buttons->addWidget(sbOK);
    buttons->addWidget(sbCancel);
    auto* layout = new QVBoxLayout(this);
    for (QWidget* w : std::initializer_list<QWidget*>{lbPage, lbPageHint, lbName, edInput, lbNote, mNote})
        layout->addWidget(w);
    layout->addLayout(buttons);
    resize(328, 275);
}

bool InputNameNote(const std::string& pageTitle, const std::string& pageHint, const std::string& nameLabel,
                   bool withLanguage, const std::string& caption, TNameNote& value, const std::string& noteLabel,
                   QWidget* parent) {
    TfrmInputNameNote dialog(parent);
    dialog.lbPage->setText(LibText(pageTitle));
    dialog.lbPageHint->setText(LibText(pageHint));
    dialog.lbName->setText(LibText(nameLabel));
    dialog.lbNote->setText(LibText(noteLabel));
    if (!caption.empty()) dialog.setWindowTitle(LibText(caption));
    dialog.edInput->setText(LibText(value.Name));
    dialog.mNote->setPlainText(LibText(value.Note));
    TLanguageManager& languages = LanguageManager();
    if (withLanguage) {
        for (int i = 0; i < languages.GetLanguageCount(); ++i)
            dialog.cbLang->addItem(LibText(languages.GetLanguage(i).Name), LibText(languages.GetLanguage(i).LangID));
        // The rows were added in the manager's order, so its index is also the row. An unknown
        // LangID gives a negative index and row 0 is taken instead; with no languages at all the
        // row is -1, nothing chosen.
        const int chosen = languages.IndexOfLanguage(value.LangID);
        dialog.cbLang->setCurrentIndex(chosen >= 0 ? chosen : (dialog.cbLang->count() > 0 ? 0 : -1));
        dialog.cbLang->show();
    }
    if (dialog.exec() != QDialog::Accepted) return false;
    value.Name = dialog.edInput->text().toStdString();
    // toPlainText separates lines with a bare line feed, while the caller gets CR LF: a two-line
    // note of "a" and "b" grows from 3 characters to 4.
    value.Note = dialog.mNote->toPlainText().replace('\n', QStringLiteral("\r\n")).toStdString();
    // With no row chosen LangID keeps the value it came with.
    if (withLanguage && dialog.cbLang->currentIndex() >= 0)
        value.LangID = dialog.cbLang->currentData().toString().toStdString();
    return true;
}

}  // namespace kx
