/*
 * Shared base of the signing dialogs, with one page to confirm the documents and another to choose
 * the signer. A derived dialog points Options at the caller's object, fills lvFiles and calls
 * FormShow, which opens the certificate store and lists the usable signers. Each listed row
 * carries its certificate's thumbprint; choosing a row writes that thumbprint straight into
 * Options, where the signing code finds it. Changed is the hook that tells the derived dialog
 * about a new page, tick or signer.
 */
#include "plugins/mailvault/ui/signing/signer_dialog.h"

#include <QDate>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLocale>
#include <QVBoxLayout>

#include "common/language/language_manager.h"
#include "common/text/format_text.h"
#include "common/ui/dialogs/message_dialog.h"
#include "plugins/mailvault/core/signing/certificate_viewer.h"

namespace mailvault {

std::string ShortDateText(double dateTime) {
    const QDate date = QDate(1899, 12, 30).addDays(static_cast<qint64>(dateTime));
    return QLocale().toString(date, QLocale::ShortFormat).toStdString();
}

namespace {
// The first column's caption doubles as the accessible name; a list of several columns may need a
// better one set afterwards, as lvSignerCerts gets.
QTreeWidget* NewList(QWidget* parent, const char* name, const QStringList& columns) {
    auto* list = new QTreeWidget(parent);
    list->setObjectName(name);
    list->setAccessibleName(columns.first());
    list->setRootIsDecorated(false);
    list->setHeaderLabels(columns);
    return list;
}
}  // namespace

TSignerDialog::TSignerDialog(const char* caption, const char* title, QWidget* parent)
    : TSigningFrame(caption, title, parent) {
    Pages = new QStackedWidget(this);
    Body->addWidget(Pages, 1);

    tsConfirm = new QWidget(Pages);
    tsConfirm->setObjectName("tsConfirm");
    // Kept as a member, like ConfirmButtons, so that a derived dialog can insert its own rows into
    // this page.
    ConfirmLayout = new QVBoxLayout(tsConfirm);
    auto* signer = new QHBoxLayout;
    signer->addWidget(new QLabel(QString::fromUtf8("Podepisující osoba:"), tsConfirm));
    lbSignerName = new QLabel(tsConfirm);
    lbSignerName->setObjectName("lbSignerName");
    signer->addWidget(lbSignerName, 1);
    btnShowSelSign = AddButton(tsConfirm, "btnShowSelSign", "...");
    btnShowSelSign->setAccessibleName(QString::fromUtf8("Vybrat podepisujícího"));
    signer->addWidget(btnShowSelSign);
    ConfirmLayout->addLayout(signer);
    ConfirmLayout->addWidget(
        new QLabel(QString::fromUtf8("se seznámila s obsahem následujících dokumentů a přeje si je podepsat"), tsConfirm));
    lvFiles = NewList(tsConfirm, "lvFiles", {QString::fromUtf8("Soubor dokumentu")});
    ConfirmLayout->addWidget(lvFiles, 1);
    btnSign = AddButton(tsConfirm, "btnSign", "Podepsat");
    btnSign->setDefault(true);
    btnCancel = AddButton(tsConfirm, "btnCancel", "Storno");
    ConfirmButtons = ButtonRow(tsConfirm, {btnSign, btnCancel});
    ConfirmLayout->addWidget(ConfirmButtons);
    // The first page added becomes the current one, so the dialog opens on the confirmation unless
    // FormShow switches away.
    Pages->addWidget(tsConfirm);

    tsSelect = new QWidget(Pages);
    tsSelect->setObjectName("tsSelect");
    auto* select = new QVBoxLayout(tsSelect);
    select->addWidget(new QLabel(QString::fromUtf8("vyberte podepisujícího:"), tsSelect));
    lvSignerCerts = NewList(tsSelect, "lvSignerCerts",
                            {QString::fromUtf8("Vlastník"), QString::fromUtf8("Platnost do"), QString::fromUtf8("Vydavatel")});
    lvSignerCerts->setAccessibleName(QString::fromUtf8("Certifikáty podepisujících"));
    select->addWidget(lvSignerCerts, 1);
    btnShowCert = AddButton(tsSelect, "btnShowCert", "Zobrazit");
    btnSelectSigner = AddButton(tsSelect, "btnSelectSigner", "Vybrat");
    btnBack = AddButton(tsSelect, "btnBack", "Zpět");
    select->addWidget(ButtonRow(tsSelect, {btnShowCert, btnSelectSigner, btnBack}));
    Pages->addWidget(tsSelect);

    connect(btnShowSelSign, &QPushButton::clicked, this, [this] { Pages->setCurrentWidget(tsSelect); });
    connect(btnBack, &QPushButton::clicked, this, [this] { Pages->setCurrentWidget(tsConfirm); });
    connect(btnSelectSigner, &QPushButton::clicked, this, &TSignerDialog::SelectSignerClick);
    connect(btnShowCert, &QPushButton::clicked, this, &TSignerDialog::ShowCertClick);
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    // Connected only after both pages are in place: adding the first one already changes the
    // current page, and a virtual call made during this constructor would not reach the derived
    // Changed.
    connect(Pages, &QStackedWidget::currentChanged, this, [this] { Changed(); });
    // Also fires while AddFileRow sets up a row, not only when the user ticks one.
    connect(lvFiles, &QTreeWidget::itemChanged, this, [this] { Changed(); });
    resize(560, 420);
}

TSignerDialog::~TSignerDialog() = default;

// Passing lvFiles as the parent appends the row and gives the list its ownership. Rows start
// ticked, so the user opts out of documents, not in.
QTreeWidgetItem* TSignerDialog::AddFileRow(const std::string& name) {
    auto* item = new QTreeWidgetItem(lvFiles, {QString::fromStdString(name)});
    item->setFlags(item->flags() | Qt::ItemIsUserCheckable);
    item->setCheckState(0, Qt::Checked);
    return item;
}

int TSignerDialog::TickedCount() const {
    int ticked = 0;
    for (int i = 0; i < lvFiles->topLevelItemCount(); ++i)
        ticked += lvFiles->topLevelItem(i)->checkState(0) == Qt::Checked;
    return ticked;
}

// The text comes from the language table; its three places are filled in the order subject,
// expiry, issuer, which a translation has to keep.
void TSignerDialog::SetSignerText(const std::string& subject, const std::string& validTo, const std::string& issuer) {
    const std::string format = kx::LangConst("CERT_INFO_SIGNER", "%s, platný do %s\r\n vydal %s");
    lbSignerName->setText(QString::fromStdString(kx::FormatText(format, {subject, validTo, issuer})));
}

// Needs Options to be set, and SignerPrompt too where a prompt is wanted. Running it again
// rebuilds the signer list from a newly opened store.
void TSignerDialog::FormShow() {
    lbSignerName->setText(QString::fromStdString(SignerPrompt));
    lvSignerCerts->clear();
    store_ = TC32_Store::CreateByName(false, Options->StoreName);
    if (store_->HasError()) {
        store_->ShowError();
        // A null store_ marks the failed opening; the lookup below and ShowCertClick both test for
        // it. The signer list then stays empty.
        store_.reset();
    } else {
        store_->LoadCertificates();
        for (const auto& certificate : store_->Certificates()) {
            // Signing takes the private key, so certificates without one are not offered.
            if (!certificate->HasPrivateKey()) continue;
            auto* row = new QTreeWidgetItem(lvSignerCerts, {QString::fromStdString(certificate->SubjectName),
                                                            QString::fromStdString(ShortDateText(certificate->ValidTo)),
                                                            QString::fromStdString(certificate->IssuerName)});
            // The thumbprint is the row's link back to its certificate, as the visible columns
            // need not be unique.
            row->setData(0, Qt::UserRole, QString::fromStdString(certificate->Thumbprint));
            if (certificate->Thumbprint == Options->SignerThumbprint) {
                lvSignerCerts->setCurrentItem(row);
                lvSignerCerts->scrollToItem(row);
            }
        }
    }
    TC32_Certificate* signer =
        store_ && !Options->SignerThumbprint.empty()
            ? store_->FindCertificate({Options->SignerThumbprint, "", Options->StoreName})
            : nullptr;
    // A remembered signer found in the store is shown by name; otherwise the user is sent to the
    // selection page at once.
    if (signer)
        SetSignerText(signer->SubjectName, ShortDateText(signer->ValidTo), signer->IssuerName);
    else
        Pages->setCurrentWidget(tsSelect);
    // Called explicitly because a found signer leaves the page as it is, so no signal would
    // refresh the derived dialog's buttons.
    Changed();
}

void TSignerDialog::SelectSignerClick() {
    QTreeWidgetItem* row = lvSignerCerts->currentItem();
    // A current row need not be selected, since keyboard focus alone can make one current; both
    // are required, so that a signer is never taken without a visible choice.
    if (!row || !row->isSelected()) {
        kx::MsgBox(kx::LangConst("MSG_SELECTSIGNER", "Vyberte podepisujícího kliknutím na seznam!"),
                   kx::LangConst("MT_ERROR", "Chyba"), kx::MB_OK | kx::MB_ICONERROR);
        return;
    }
    // Stored before the page switch, because that switch triggers Changed, which may already read
    // the new thumbprint.
    Options->SignerThumbprint = row->data(0, Qt::UserRole).toString().toStdString();
    Pages->setCurrentWidget(tsConfirm);
    SetSignerText(row->text(0).toStdString(), row->text(1).toStdString(), row->text(2).toStdString());
    Changed();
}

// Looks the certificate up again by the row's thumbprint; a store that did not open and a
// certificate not found end in the same warning, worded by the derived dialog.
void TSignerDialog::ShowCertClick() {
    // Without a chosen row there is nothing to show.
    QTreeWidgetItem* row = lvSignerCerts->currentItem();
    if (!row) return;
    TC32_Certificate* certificate =
        store_ ? store_->FindCertificate({row->data(0, Qt::UserRole).toString().toStdString(), "", Options->StoreName})
               : nullptr;
    if (certificate)
        ViewCertificateContext(*certificate, this);
    else
        kx::MsgBox(CertNotFoundText(), {}, kx::MB_OK | kx::MB_ICONWARNING);
}

}  // namespace mailvault
