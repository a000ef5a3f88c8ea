/*
 * Runs a modal dialog around a template tree and hands back the template the user picks.
 * SelectTemplateFromPopup builds the dialog, places it on the screen and blocks in exec(). The
 * tree gets its connection and asks for its templates at the first show, and once the headers are
 * in, the template named by the caller is focused. OK, double-click and Enter all end in
 * sbOKClick, which stores the choice in the dialog's members for the caller to read after exec()
 * returns.
 */
#include "client/ui/templates/template_popup.h"

#include <QAction>
#include <QPushButton>
#include <QVBoxLayout>

#include "client/ui/main/main_form.h"
#include "client/ui/framework/popup_bounds.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/templates/template_tree_frame.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/shell_dialogs.h"
#include "common/ui/model/component_model.h"

namespace kx {

namespace {
constexpr int kTmplPopupButtonGap = 4;
}  // namespace

TfrmTmplPopup::TfrmTmplPopup(TConnectionRec* connection, TTemplateKinds kinds, const std::string& special,
                             const std::string& extraParams, bool anySpecial, const TTemplateStorage& storage,
                             QWidget* parent)
    : QDialog(parent), Connection(connection), Storage(storage), pMain(new QWidget(this)), pBottom(new QWidget(this)) {
    setObjectName("frmTmplPopup");
    setWindowTitle(ToQString(LangConst("TPL_POPUP_CAPTION", "Výběr šablony")));
    resize(320, 400);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(pMain, 1);
    layout->addWidget(pBottom);
    pBottom->setFixedHeight(32);
    sbOK = new QPushButton(ToQString(LangConst("MB_BOK", "OK")), pBottom);
    sbOK->setObjectName("sbOK");
    sbCancel = new QPushButton(ToQString(LangConst("MB_BCANCEL", "Storno")), pBottom);
    sbCancel->setObjectName("sbCancel");
    connect(sbOK, &QPushButton::clicked, this, &TfrmTmplPopup::sbOKClick);
    connect(sbCancel, &QPushButton::clicked, this, &QDialog::reject);

    TTemplTreeSettings settings;
    settings.Special = special;
    settings.ExtraParams = extraParams;
    settings.ShowKindIcons = true;
    // The tree keeps a bare pointer into the data module's image list. Without a main window or
    // data module Images stays null and the tree draws no icons.
    if (TfrmMain* main = frmMain(); main && main->DataModule()) settings.Images = &main->DataModule()->ilTemplates16;
    settings.AnySecurity = true;
    settings.AnySpecial = anySpecial;
    settings.Kinds = kinds;
    Tree = new TfrmTemplTree(this, settings, pMain);
    for (QAction* action : {Tree->acAddTemplate, Tree->acEditTemplate, Tree->acDelTemplate, Tree->acDuplicate,
                            Tree->acSaveToFile, Tree->acExecute})
        action->setVisible(false);
    // A double-click (or Enter) picks: nothing runs and nothing opens here.
    Tree->OnDblClick = [this](TfrmTemplTree&) { sbOKClick(); };
    // The headers arrive after the refresh is asked for, so the preselection has to wait for this
    // event.
    Tree->OnHeadersLoaded = [this](TfrmTemplTree&) { AfterRefresh(); };
    PlaceButtons();
}

void TfrmTmplPopup::showEvent(QShowEvent* e) {
    QDialog::showEvent(e);
    // A dialog can get several show events, for instance after being hidden. Only the first one
    // loads the tree, so the user's place in it is kept.
    if (shown_) return;
    shown_ = true;
    // The connection goes in before the refresh, because a change of connection empties the tree.
    Tree->SetConnection(Connection);
    Tree->RefreshTemplates();
}

void TfrmTmplPopup::resizeEvent(QResizeEvent* e) {
    // The two buttons are in no layout, so they must be placed again whenever the width changes.
    QDialog::resizeEvent(e);
    PlaceButtons();
}

void TfrmTmplPopup::PlaceButtons() {
    // Centres the buttons in the bar: with a height of 32 and a button 24 high, top is 4. Cancel
    // is placed first, from the right edge, because OK takes its position from Cancel's left side.
    const int top = (pBottom->height() - sbCancel->sizeHint().height()) / 2;
    sbCancel->resize(sbCancel->sizeHint());
    sbOK->resize(sbOK->sizeHint());
    sbCancel->move(pBottom->width() - kTmplPopupButtonGap - sbCancel->width(), top);
    sbOK->move(sbCancel->x() - kTmplPopupButtonGap - sbOK->width(), top);
}

void TfrmTmplPopup::AfterRefresh() {
    // The handler removes itself, so a later refresh does not pull the focus back to the template
    // the caller named.
    Tree->OnHeadersLoaded = nullptr;
    Tree->SelectTemplate(Storage.Location);
}

void TfrmTmplPopup::sbOKClick() {
    const TTemplateItem* item = Tree->GetFocusedItem();
    if (!item) return;
    Header = item->Header;
    Storage = item->Storage;
    accept();
}

// The storage works both ways: its Location names the template to preselect, and after a pick it
// holds the chosen one. On a cancel, or without a connection, storage and header stay as the
// caller passed them.
bool SelectTemplateFromPopup(TConnectionRec* connection, const QRect& rect, TTemplateKinds kinds,
                             const std::string& special, const std::string& extraParams, TTemplateStorage& storage,
                             TTemplateHeader& header, bool anySpecial) {
    if (!connection) return false;
    TfrmTmplPopup popup(connection, kinds, special, extraParams, anySpecial, storage);
    QRect workArea;
    GetDesktopWorkArea(workArea);
    popup.setGeometry(PlacePopupRect(rect, popup.size(), workArea));
    if (popup.exec() != QDialog::Accepted) return false;
    storage = popup.Storage;
    header = popup.Header;
    return true;
}

}  // namespace kx
