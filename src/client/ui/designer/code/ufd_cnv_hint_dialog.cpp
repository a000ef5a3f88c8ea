/*
 * Asks whether hint scripts should be converted and runs the conversion. RunHintConversion gathers
 * the candidates from the buffer, has AskHintConversion confirm them, converts and reports the
 * count. The dialog appears only when there are candidates to tick; otherwise a plain question is
 * enough. The ticks travel back in the same list of entries that was shown.
 */
#include "client/ui/designer/code/ufd_cnv_hint_dialog.h"

#include <QDialogButtonBox>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QVBoxLayout>

#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

namespace {

std::string ConversionQuestion() {
    return LangConst("QRY_CNV_IFM_SCRIPTS", "Opravdu prevést skripty z Hintu do XML? (nutný runtime 4.0.4+)");
}

}  // namespace

TfrmUFDCnvHint::TfrmUFDCnvHint(QWidget* parent) : QDialog(parent) {
    setObjectName("frmUFDCnvHint");
    setWindowTitle(QString::fromStdString(LangConst("STR_UFD_CNVHINT_CAPTION", "Převod")));
    auto* layout = new QVBoxLayout(this);
    auto* top = new QWidget(this);
    top->setAutoFillBackground(true);
    top->setStyleSheet("background: white");
    auto* topLayout = new QVBoxLayout(top);
    lbHead_ = new QLabel(top);
    lbHead_->setObjectName("lbHead");
    lbInfo_ = new QLabel(QString::fromStdString(LangConst(
                             "STR_UFD_CNVHINT_INFO", "V seznamu zaškrtněte jednoduché skripty, hinty ponechte "
                                                     "nezaškrtnuté, PAS skripty budou převedeny po potvrzení automaticky.")),
                         top);
    lbInfo_->setObjectName("lbInfo");
    lbInfo_->setWordWrap(true);
    topLayout->addWidget(lbHead_);
    topLayout->addWidget(lbInfo_);
    layout->addWidget(top);
    clb_ = new QListWidget(this);
    clb_->setObjectName("clb");
    clb_->setAccessibleName("clb");
    layout->addWidget(clb_, 1);
    auto* buttons = new QDialogButtonBox(this);
    // The button roles feed the accepted and rejected signals connected below, which close the
    // dialog with the result that AskHintConversion tests.
    QPushButton* ok = buttons->addButton(QString::fromStdString(LangConst("STR_UFD_CNVHINT_OK", "&Ok")),
                                         QDialogButtonBox::AcceptRole);
    ok->setObjectName("btnOK");
    ok->setDefault(true);
    buttons->addButton(QString::fromStdString(LangConst("STR_UFD_CNVHINT_CANCEL", "Storno")),
                       QDialogButtonBox::RejectRole)
        ->setObjectName("btnCancel");
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

void TfrmUFDCnvHint::SetEntries(const std::vector<THintConversion>& entries) {
    // The copy keeps the fields that the list does not show. Row i stands for entries_[i], so the
    // rows must not be sorted or removed.
    entries_ = entries;
    clb_->clear();
    for (const THintConversion& entry : entries) {
        // Naming the list as parent both appends the item and hands it over to the list.
        auto* item = new QListWidgetItem(QString::fromStdString(entry.Text), clb_);
        item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
        item->setCheckState(entry.Checked ? Qt::Checked : Qt::Unchecked);
    }
}

std::vector<THintConversion> TfrmUFDCnvHint::Entries() const {
    std::vector<THintConversion> entries = entries_;
    // Only the tick is read back; everything else comes from the copy. The second bound guards
    // item(), which gives null for a row that does not exist.
    for (size_t i = 0; i < entries.size() && int(i) < clb_->count(); ++i)
        entries[i].Checked = clb_->item(int(i))->checkState() == Qt::Checked;
    return entries;
}

void TfrmUFDCnvHint::SetHead(const std::string& text) { lbHead_->setText(QString::fromStdString(text)); }

// The entries are changed only on acceptance, so after a cancel the caller still has its own
// ticks.
bool AskHintConversion(QWidget* parent, std::vector<THintConversion>& entries) {
    if (entries.empty()) return MsgDlg(mtQuestion, ConversionQuestion()) == IDYES;
    TfrmUFDCnvHint dialog(parent);
    dialog.SetHead(ConversionQuestion());
    dialog.SetEntries(entries);
    const bool ok = dialog.exec() == QDialog::Accepted;
    if (ok) entries = dialog.Entries();
    return ok;
}

std::optional<TConversionCount> RunHintConversion(QWidget* parent, TBuffer& buffer) {
    std::vector<THintConversion> entries = HintConversions(buffer);
    // An empty result means that the user declined, which differs from a count of zero. An empty
    // list that was confirmed still goes on to ConvertHintScripts.
    if (!AskHintConversion(parent, entries)) return std::nullopt;
    const TConversionCount count = ConvertHintScripts(buffer, entries);
    MsgDlg(mtInformation, ConversionMessage(count));
    return count;
}

}  // namespace kx
