/*
 * Edits one home page button in a modal form that keeps the changes to itself until OK. The
 * constructor fills the widgets from the button and connects the signals; ChooseIcon puts a picked
 * picture into newIcon_ and its name into iconReference_, and ShowPicture draws it. OK runs Apply,
 * which writes the fields back, and then accepts; Cancel rejects without Apply, so the button
 * stays as it was. The form holds a reference to the button, so the button must outlive it.
 */
#include "client/ui/homepage/edit_button_dialog.h"

#include <QCheckBox>
#include <QFileDialog>
#include <QFormLayout>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QToolButton>

#include "client/ui/homepage/edit_action_dialog.h"
#include "client/ui/homepage/hp_pictures.h"
#include "common/files/file_utils.h"
#include "common/language/language_manager.h"
#include "common/templates/homepage/hp_buttons.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {

TfrmEditButton::TfrmEditButton(THEButton& button, QWidget* parent) : QDialog(parent), button_(button) {
    setObjectName("frmEditButton");
    setWindowTitle(QString::fromStdString(LangConst("HPE_EDIT_BUTTON_CAPTION", "Edit button")));
    edtName = new QLineEdit(QString::fromStdString(button.Caption), this);
    edtName->setObjectName("edtName");
    // A caption is fixed once set: the button's Name comes from it.
    edtName->setEnabled(button.Caption.empty());
    meDesc = new QPlainTextEdit(QString::fromStdString(button.Description), this);
    meDesc->setObjectName("meDesc");
    imgIcon = new QToolButton(this);
    imgIcon->setObjectName("imgIcon");
    imgIcon->setIconSize(QSize(32, 32));
    edtAction = new QLineEdit(QString::fromStdString(button.Action), this);
    edtAction->setObjectName("edtAction");
    edtAction->setReadOnly(true);
    btnAction = new QToolButton(this);
    btnAction->setObjectName("btnAction");
    btnAction->setText("...");
    chkDoubleButton = new QCheckBox(QString::fromStdString(LangConst("HPE_DOUBLE_BUTTON", "Dvojité")), this);
    chkDoubleButton->setObjectName("chkDoubleButton");
    chkDoubleButton->setChecked(button.Double);
    chkFlatButton = new QCheckBox(QString::fromStdString(LangConst("HPE_FLAT_BUTTON", "Ploché")), this);
    chkFlatButton->setObjectName("chkFlatButton");
    chkFlatButton->setChecked(button.IsFlat());
    btnOK = new QPushButton("OK", this);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    btnCancel = new QPushButton(QString::fromStdString(LangConst("HPE_CANCEL", "Storno")), this);
    btnCancel->setObjectName("btnCancel");
    iconReference_ = button.Icon;
    // The click handlers go through these two members, so a replacement set after construction
    // takes effect. An empty ActionDialog makes the "..." button do nothing, and an empty
    // Information silences the message.
    ActionDialog = [this](std::string& action) { return EditAction(action, this); };
    Information = [](const std::string& text) { MsgDlg(mtInformation, text); };

    auto* form = new QFormLayout(this);
    form->addRow(QString::fromStdString(LangConst("HPE_NAME_LABEL", "Název:")), edtName);
    form->addRow(QString::fromStdString(LangConst("HPE_DESC_LABEL", "Popis:")), meDesc);
    form->addRow(QString(), imgIcon);
    auto* actionRow = new QHBoxLayout;
    actionRow->addWidget(edtAction, 1);
    actionRow->addWidget(btnAction);
    form->addRow(QString::fromStdString(LangConst("HPE_ACTION_LABEL", "Akce:")), actionRow);
    auto* style = new QHBoxLayout;
    style->addWidget(chkDoubleButton);
    style->addWidget(chkFlatButton);
    form->addRow(QString::fromStdString(LangConst("HPE_STYLE_LABEL", "Styl tlačítka:")), style);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    buttons->addWidget(btnOK);
    buttons->addWidget(btnCancel);
    form->addRow(buttons);

    // textChanged does not fire for the text given to edtName at its creation, so the check is
    // also run once by hand: a button with an empty caption opens with OK disabled.
    const auto nameChanged = [this] { btnOK->setEnabled(!edtName->text().isEmpty()); };
    connect(edtName, &QLineEdit::textChanged, this, nameChanged);
    nameChanged();
    connect(imgIcon, &QToolButton::clicked, this, [this] {
        const QString file = QFileDialog::getOpenFileName(this);
        if (!file.isEmpty()) ChooseIcon(file.toStdString());
    });
    connect(btnAction, &QToolButton::clicked, this, [this] {
        std::string action = edtAction->text().toStdString();
        // The action dialog works on a local copy, and the field takes the result only on
        // confirmation.
        if (ActionDialog && ActionDialog(action)) edtAction->setText(QString::fromStdString(action));
    });
    connect(btnOK, &QPushButton::clicked, this, [this] {
        Apply();
        accept();
    });
    connect(btnCancel, &QPushButton::clicked, this, &QDialog::reject);
    ShowPicture();
}

void TfrmEditButton::ShowPicture() {
    QPixmap picture;
    // The button is not touched before Apply, so a newly picked icon has to be drawn from the
    // bytes held here. Until one is picked, the picture comes from the button itself.
    if (iconChosen_) picture.loadFromData(reinterpret_cast<const uchar*>(newIcon_.data()), static_cast<uint>(newIcon_.size()));
    else picture = HomeButtonPicture(button_);
    imgIcon->setIcon(QIcon(picture));
}

void TfrmEditButton::ChooseIcon(const std::string& fileName) {
    const size_t slash = iconReference_.rfind('/');
    // The folder part of the old reference is kept. For "set/old.png" rfind gives 3, so substr(0,
    // 4) keeps "set/" in front of the new file's name; without a slash the reference is that name
    // alone.
    iconReference_ = (slash == std::string::npos ? std::string() : iconReference_.substr(0, slash + 1)) + IconFileName(fileName);
    std::string bytes;
    if (IsSupportedPictureFile(fileName) && LoadFileToString(bytes, fileName)) {
        newIcon_ = std::move(bytes);
        iconChosen_ = true;
        ShowPicture();
        return;
    }
    // An unsupported or unreadable file drops the reference as well as an earlier pick, so
    // confirming after it stores an empty icon reference. newIcon_ may keep old bytes, but
    // iconChosen_ keeps Apply from using them.
    iconReference_.clear();
    iconChosen_ = false;
    if (Information) Information(LangConst("STR_NOT_SUPPORTED_FORMAT"));
}

void TfrmEditButton::Apply() {
    // The reference is set before the icon stream is asked for. A null stream means the picked
    // bytes have nowhere to go and are not stored.
    button_.SetIcon(iconReference_);
    if (iconChosen_)
        if (std::string* bytes = button_.GetIconStream()) *bytes = newIcon_;
    button_.SetCaption(edtName->text().toStdString());
    button_.Description = meDesc->toPlainText().toStdString();
    button_.Action = edtAction->text().toStdString();
    button_.Double = chkDoubleButton->isChecked();
    button_.SetFlat(chkFlatButton->isChecked());
}

bool EditButton(THEButton* button, QWidget* parent) {
    if (!button) return false;
    TfrmEditButton dialog(*button, parent);
    return dialog.exec() == QDialog::Accepted;
}

}  // namespace kx
