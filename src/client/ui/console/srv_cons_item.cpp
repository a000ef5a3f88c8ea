#include "client/ui/console/srv_cons_item.h"

#include <QCheckBox>
#include <QComboBox>
#include <QDialogButtonBox>
#include <QFormLayout>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QVBoxLayout>

#include <Qsci/qsciscintilla.h>

#include "client/ui/connections/image_list.h"
#include "client/ui/lang_text.h"

namespace kx {

namespace {

QString SrvConsItemLabel(const QString& text) { return text.trimmed() + ":"; }

}  // namespace

TfrmSrvConsItem::TfrmSrvConsItem(QWidget* parent) : QDialog(parent) {
    setObjectName("frmSrvConsItem");
    auto* layout = new QVBoxLayout(this);
    auto* form = new QFormLayout;
    lbName = new QLabel(SrvConsItemLabel(LangText("SRVCONSITEM_NAME", "Název")), this);
    edName = new QLineEdit(this);
    edName->setObjectName("edName");
    lbGroup = new QLabel(SrvConsItemLabel(LangText("SRVCONSITEM_GROUP", "Skupina")), this);
    cbGroups = new QComboBox(this);
    cbGroups->setObjectName("cbGroups");
    cbGroups->setEditable(true);
    lbIcon = new QLabel(SrvConsItemLabel(LangText("UF_SPECLO_ICON", "Ikona")), this);
    cbIcon = new QComboBox(this);
    cbIcon->setObjectName("cbIcon");
    form->addRow(lbName, edName);
    form->addRow(lbGroup, cbGroups);
    form->addRow(lbIcon, cbIcon);
    layout->addLayout(form);
    lbCommand = new QLabel(SrvConsItemLabel(LangText("SRVCONSITEM_COMMAND", "Příkaz")), this);
    layout->addWidget(lbCommand);
    seDocument = new QsciScintilla(this);
    seDocument->setObjectName("seDocument");
    seDocument->setUtf8(true);
    layout->addWidget(seDocument, 1);
    cbWait = new QCheckBox(LangText("SRVCONSITEM_WAIT", "Provést ihned po kliknutí"), this);
    cbWait->setObjectName("cbWait");
    layout->addWidget(cbWait);
    auto* buttons = new QDialogButtonBox(QDialogButtonBox::Ok | QDialogButtonBox::Cancel, this);
    buttons->button(QDialogButtonBox::Ok)->setText(LangText("BTN_OK", "OK"));
    buttons->button(QDialogButtonBox::Cancel)->setText(LangText("BTN_CANCEL", "Storno"));
    connect(buttons, &QDialogButtonBox::accepted, this, &QDialog::accept);
    connect(buttons, &QDialogButtonBox::rejected, this, &QDialog::reject);
    layout->addWidget(buttons);
}

bool EditServerConsoleItem(std::string& name, std::string& group, std::string& text, QsciLexer* highlighter,
                           const TImageList* images, const std::vector<std::string>& groups,
                           const std::string& caption, int& wait, int& image, QWidget* parent) {
    TfrmSrvConsItem dialog(parent);
    dialog.setWindowTitle(QString::fromStdString(caption));
    dialog.edName->setText(QString::fromStdString(name));
    for (const std::string& g : groups) dialog.cbGroups->addItem(QString::fromStdString(g));
    dialog.cbGroups->setCurrentText(QString::fromStdString(group));
    if (highlighter) dialog.seDocument->setLexer(highlighter);
    dialog.seDocument->setText(QString::fromStdString(text));
    dialog.cbWait->setChecked(wait == 0);
    const int count = images ? images->Count() : 0;
    for (int i = 0; i < count; ++i) dialog.cbIcon->addItem(images->Image(i), QString());
    if (count > 0) dialog.cbIcon->setCurrentIndex(image < 0 || image >= count ? 0 : image);
    if (dialog.exec() != QDialog::Accepted || dialog.edName->text().trimmed().isEmpty()) return false;
    name = dialog.edName->text().trimmed().toStdString();
    group = dialog.cbGroups->currentText().toStdString();
    text = dialog.seDocument->text().toStdString();
    wait = dialog.cbWait->isChecked() ? 0 : 1;
    if (count > 0) image = dialog.cbIcon->currentIndex();
    return true;
}

}  // namespace kx
