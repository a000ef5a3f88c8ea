/*
 * Offers a list of forms as radio buttons in a modal dialog and returns the position of the chosen
 * one. ShowObjectFormChooser prepares the dialog, fills it and runs it; InstallObjectFormChooser
 * hands that function to the object requester. The refresh button passes the dialog to the reload
 * procedure, which can call FillChoices again while the dialog is open. Each button carries its
 * list position, and that is what the caller finally gets.
 */
#include "client/ui/framework/form_chooser.h"

#include <QHBoxLayout>
#include <QLabel>
#include <QPushButton>
#include <QRadioButton>
#include <QScrollArea>
#include <QVBoxLayout>

namespace kx {

namespace {
// Buttons are placed by hand, without a layout: the third one starts at 12 + 24 * 2 = 60.
constexpr int kButtonTop = 12;
constexpr int kButtonStep = 24;
constexpr int kMaxContent = 400;
constexpr int kMinDialog = 260;
}  // namespace

TfrmUFDFormSel::TfrmUFDFormSel(QWidget* parent) : QDialog(parent) {
    setObjectName("frmUFDFormSel");
    auto* layout = new QVBoxLayout(this);
    lbPageHint = new QLabel(this);
    lbPageHint->setObjectName("lbPageHint");
    lbPageHint->setForegroundRole(QPalette::Highlight);
    layout->addWidget(lbPageHint);
    sbContainer = new QScrollArea(this);
    sbContainer->setObjectName("sbContainer");
    // Has no parent at first; setWidget makes the scroll area its owner.
    choices = new QWidget;
    sbContainer->setWidget(choices);
    sbContainer->setFixedHeight(200);
    layout->addWidget(sbContainer);
    lbNoForm = new QLabel(this);
    lbNoForm->setObjectName("lbNoForm");
    layout->addWidget(lbNoForm);
    auto* buttons = new QHBoxLayout;
    sbRefresh = new QPushButton(this);
    sbRefresh->setObjectName("sbRefresh");
    sbOK = new QPushButton(this);
    sbOK->setObjectName("sbOK");
    sbCancel = new QPushButton(this);
    sbCancel->setObjectName("sbCancel");
    buttons->addWidget(sbRefresh);
    buttons->addStretch();
    buttons->addWidget(sbOK);
    buttons->addWidget(sbCancel);
    layout->addLayout(buttons);
    // Stays disabled until SetRefresh brings a procedure to call.
    sbRefresh->setEnabled(false);
    connect(sbOK, &QPushButton::clicked, this, &QDialog::accept);
    connect(sbCancel, &QPushButton::clicked, this, &QDialog::reject);
    connect(sbRefresh, &QPushButton::clicked, this, [this] {
        if (reload_) reload_(*this);
    });
    resize(360, 300);
}

void TfrmUFDFormSel::SetPageHint(const std::string& hint) {
    lbPageHint->setText(QString::fromStdString(hint));
    lbPageHint->setVisible(!hint.empty());
}

void TfrmUFDFormSel::SetRefresh(TFormsReloadProc reload) {
    reload_ = std::move(reload);
    sbRefresh->setEnabled(static_cast<bool>(reload_));
}

void TfrmUFDFormSel::FillChoices(const TUserObjectForms& forms) {
    // The old buttons are deleted at once, not later, so ChosenIndex cannot find a checked button
    // of the previous list.
    qDeleteAll(choices->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly));
    const int width = sbContainer->width() - 32;
    QRadioButton* checked = nullptr;
    QRadioButton* first = nullptr;
    int bottom = 0;
    for (size_t i = 0; i < forms.size(); ++i) {
        const TUserObjectForm& form = forms[i];
        auto* button = new QRadioButton(choices);
        button->setText(QString::fromStdString(form.Name.str().empty() ? form.Location.str() : form.Name.str()));
        if (!form.Descr.str().empty()) button->setToolTip(QString::fromStdString(form.Descr.str()));
        // The position in forms, read back by ChosenIndex.
        button->setProperty("tag", static_cast<int>(i));
        button->setGeometry(12, kButtonTop + kButtonStep * static_cast<int>(i), width, button->sizeHint().height());
        // Qt does not show a child added to an already visible parent, which is the case after a
        // refresh.
        button->show();
        if (!first) first = button;
        if (form.Default && !checked) checked = button;
        // QRect::bottom() is the last row inside, hence the 1: a button at 12 with height 20 gives
        // 32.
        bottom = button->geometry().bottom() + 1;
    }
    if (!checked) checked = first;
    // Buttons with the same parent exclude each other, so checking one is enough.
    if (checked) checked->setChecked(true);
    const int content = bottom + 8;
    choices->resize(sbContainer->width() - 4, content);
    if (!forms.empty() && content <= kMaxContent) {
        // The dialog changes by as much as the scroll area does. With content 256, an area of 200
        // and a dialog of 300, the new height is 356 and the area grows to 256. With content 40 it
        // would be 140, not above 260, so the sizes stay and the area keeps its height.
        const int newHeight = height() + content - sbContainer->height();
        if (newHeight > kMinDialog) {
            sbContainer->setFixedHeight(content);
            resize(width + 32, newHeight);
        }
    }
    // An empty list leaves only refreshing or cancelling: OK is disabled and the label takes the
    // place of the area.
    sbOK->setEnabled(!forms.empty());
    lbNoForm->setVisible(forms.empty());
    sbContainer->setVisible(!forms.empty());
}

int TfrmUFDFormSel::ChosenIndex() const {
    for (QRadioButton* button : choices->findChildren<QRadioButton*>(Qt::FindDirectChildrenOnly))
        if (button->isChecked()) return button->property("tag").toInt();
    return -1;
}

int ShowObjectFormChooser(TUserObjectForms& forms, const TFormsReloadProc& reload, const std::string& caption,
                          const std::string& pageHint) {
    TfrmUFDFormSel dialog;
    if (!caption.empty()) dialog.setWindowTitle(QString::fromStdString(caption));
    dialog.SetPageHint(pageHint);
    dialog.SetRefresh(reload);
    dialog.FillChoices(forms);
    // The index counts in the list last given to FillChoices. Accepting with no button checked
    // gives -1 too, like cancelling.
    return dialog.exec() == QDialog::Accepted ? dialog.ChosenIndex() : -1;
}

void InstallObjectFormChooser() {
    // The two keys are not used; the chooser works from the forms alone.
    SetChooseObjectFormProc([](const TRPL_KEY&, const TRPL_KEY&, TUserObjectForms& forms,
                               const TFormsReloadProc& reload, const std::string& caption,
                               const std::string& note) { return ShowObjectFormChooser(forms, reload, caption, note); });
}

bool ObjectFormHook(const QPoint&, const QMetaObject*& formClass) {
    // Cleared so the caller does not go on with an old class.
    formClass = nullptr;
    return false;
}

}  // namespace kx
