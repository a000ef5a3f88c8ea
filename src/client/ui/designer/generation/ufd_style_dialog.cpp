/*
 * Asks how a new form should look and returns the chosen list row. ShowFormStyleDialog is the
 * entry: it presets the dialog from the last choice kept in the data module, runs it modally and
 * stores the new choice only after it is accepted. The row number doubles as the style number, so
 * the list order in the constructor and the TGeneratedFormStyle values have to agree.
 */
#include "client/ui/designer/generation/ufd_style_dialog.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/ui/connections/client_data_module.h"
#include "common/language/language_manager.h"

namespace kx {

namespace {

QString StyleText(const std::string& text) { return QString::fromStdString(text); }

}  // namespace

TfrmUFDStyleDlg::TfrmUFDStyleDlg(QWidget* parent) : QDialog(parent) {
    setObjectName("frmUFDStyleDlg");
    setWindowTitle(StyleText(LangConst("STR_UFD_STYLE_CAPTION", "Styl formuláře")));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QWidget(this);
    top->setAutoFillBackground(true);
    top->setStyleSheet("background: white");
    auto* topLayout = new QVBoxLayout(top);
    lbPage_ = new QLabel(StyleText(LangConst("STR_UFD_STYLE_TITLE", "Vzhled nového formuláře")), top);
    lbPage_->setObjectName("lbPage");
    QFont bold = lbPage_->font();
    bold.setBold(true);
    lbPage_->setFont(bold);
    lbPageHint_ = new QLabel(StyleText(LangConst("STR_UFD_STYLE_HINT", "Vyberte styl, ve kterém bude formulář vytvořen.")), top);
    lbPageHint_->setObjectName("lbPageHint");
    lbPageHint_->setWordWrap(true);
    topLayout->addWidget(lbPage_);
    topLayout->addWidget(lbPageHint_);
    layout->addWidget(top);
    lbStyles_ = new QListWidget(this);
    lbStyles_->setObjectName("lbStyles");
    lbStyles_->setAccessibleName(StyleText(LangConst("STR_UFD_STYLE_TITLE", "Vzhled nového formuláře")));
    // Row 0 has to be the simple style and row 1 the elegant one, since GenerateClassForm compares
    // the row with gfsElegant (1).
    lbStyles_->addItem(StyleText(LangConst("STR_UFD_STYLE_SIMPLE", "Jednoduchý")));
    lbStyles_->addItem(StyleText(LangConst("STR_UFD_STYLE_ELEGANT", "Elegantní se záložkami")));
    layout->addWidget(lbStyles_, 1);
    cbAddSysInfo_ = new QCheckBox(StyleText(LangConst("STR_UFD_STYLE_SYSINFO", "Přidat systémové informace")), this);
    cbAddSysInfo_->setObjectName("cbAddSysInfo");
    layout->addWidget(cbAddSysInfo_);
    auto* buttons = new QDialogButtonBox(this);
    QPushButton* ok = buttons->addButton(StyleText(LangConst("STR_UFD_STYLE_OK", "&OK")), QDialogButtonBox::AcceptRole);
    ok->setObjectName("sbOK");
    ok->setDefault(true);
    buttons->addButton(StyleText(LangConst("STR_UFD_STYLE_CANCEL", "&Cancel")), QDialogButtonBox::RejectRole)->setObjectName("sbCancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    // A double click on a style accepts the dialog at once, as OK does.
    connect(lbStyles_, &QListWidget::itemDoubleClicked, this, &QDialog::accept);
    layout->addWidget(buttons);
    // At least 320 by 300: a hint of 280 by 350 gives 320 by 350. Taken after the widgets are in
    // the layout, because the hint depends on them.
    setFixedSize(sizeHint().expandedTo(QSize(320, 300)));
}

void TfrmUFDStyleDlg::SelectStyle(int position) {
    if (lbStyles_->count() == 0) return;
    // A position outside the list, such as -1 or 2 with two rows, selects the first row.
    lbStyles_->setCurrentRow(position >= 0 && position < lbStyles_->count() ? position : 0);
}

int ShowFormStyleDialog(const std::string& className, bool& addSysInfo) {
    // Set before anything else, so the caller sees false after a cancel.
    addSysInfo = false;
    TfrmUFDStyleDlg dialog;
    if (!className.empty()) dialog.setWindowTitle(dialog.windowTitle() + " - " + QString::fromStdString(className));
    bool storedSysInfo = false;
    const int stored = frmDM().GetLastUsedFormStyle(storedSysInfo);
    dialog.AddSysInfo()->setChecked(storedSysInfo);
    dialog.SelectStyle(stored);
    if (dialog.exec() != QDialog::Accepted) return -1;
    addSysInfo = dialog.AddSysInfo()->isChecked();
    const int chosen = dialog.Styles()->currentRow();
    // Accepting without a selected row gives -1, which the caller treats like a cancel, and the
    // stored choice stays as it was.
    if (chosen >= 0) frmDM().SetLastUsedFormStyle(chosen, addSysInfo);
    return chosen;
}

}  // namespace kx
