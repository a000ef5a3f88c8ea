/*
 * The window puts buttons and actions around the two trees of TActionSettingTrees and ties them to
 * a session. SetConnection or acRefreshExecute fills the trees for the kinds in mask_; adding,
 * removing and moving change the trees only, and acPostChangesExecute writes the result to the
 * items and saves it. Actions made by MakeAction end in UpdateActions, which derives the enabled
 * states from selection, focus and the modified state. While shortcuts are among the kinds, the
 * window also listens to the shortcut list and refills that kind when it changes. Closing goes
 * through DoClose, which may ask about unsaved changes.
 */
#include "client/ui/options/action_setting_window.h"

#include <QAction>
#include <QHBoxLayout>
#include <QPointer>
#include <QPushButton>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include "client/core/caches/shortcut_list.h"
#include "client/core/session/ex_info_list.h"
#include "client/core/session/open_databases.h"
#include "client/ui/connections/client_data_module.h"
#include "client/ui/lang_text.h"
#include "client/ui/main/main_form.h"
#include "client/ui/picture_icons.h"
#include "common/logging/kx_assert.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/model/lang_texts.h"
#include "common/ui/model/translate_form.h"

namespace kx {
namespace {

QPushButton* ActionSettingButton(QWidget* parent, QAction* action) {
    auto* button = new QPushButton(parent);
    // The two-letter prefix of the action's name is replaced, so "acAdd" gives "btnAdd".
    button->setObjectName("btn" + action->objectName().mid(2));
    // The button mirrors the action's text and state whenever the action reports a change. The
    // direct call at the end is needed for the initial state, as no change is reported then.
    const auto follow = [button, action] {
        button->setText(action->text());
        button->setAccessibleName(action->text());
        button->setEnabled(action->isEnabled());
        button->setVisible(action->isVisible());
    };
    QObject::connect(action, &QAction::changed, button, follow);
    QObject::connect(button, &QPushButton::clicked, action, &QAction::trigger);
    follow();
    return button;
}

TVirtualStringTree* ActionSettingTree(QWidget* parent, const char* name, const QString& caption) {
    auto* tree = new TVirtualStringTree(parent);
    tree->setObjectName(name);
    tree->setAccessibleName(caption);
    // Several rows can be selected at once, and acAddExecute and acRemExecute work through all of
    // them.
    tree->setSelectionMode(QAbstractItemView::ExtendedSelection);
    return tree;
}

}  // namespace

// The order of the steps matters: the trees have to exist before trees_ takes references to them,
// and the actions before BuildLayout makes buttons for them. SetKindMask, AfterLanguageChange and
// UpdateActions then use those actions and buttons, so they come last.
TfrmActionSetting::TfrmActionSetting(QWidget* owner) : TQVC_Form(owner) {
    setObjectName("frmActionSetting");
    setWindowFlag(Qt::Window);
    vstInputActions = ActionSettingTree(this, "vstInputActions", LangText("TFRMACTIONSETTING_INPUT", "Dostupné akce"));
    vstOutputActions = ActionSettingTree(this, "vstOutputActions", LangText("TFRMACTIONSETTING_OUTPUT", "Zobrazené akce"));
    trees_ = std::make_unique<TActionSettingTrees>(*vstInputActions, *vstOutputActions);
    acRefresh = MakeAction("acRefresh", LangKey("TFRMACTIONSETTING_REFRESH", "Obnovit"), &TfrmActionSetting::acRefreshExecute);
    acPostChanges = MakeAction("acPostChanges", LangKey("TFRMACTIONSETTING_POST", "Uložit změny"),
                               &TfrmActionSetting::acPostChangesExecute);
    acAdd = MakeAction("acAdd", LangKey("TFRMACTIONSETTING_ADD", "Přidat"), &TfrmActionSetting::acAddExecute);
    acRem = MakeAction("acRem", LangKey("TFRMACTIONSETTING_REM", "Odebrat"), &TfrmActionSetting::acRemExecute);
    acRemAll = MakeAction("acRemAll", LangKey("TFRMACTIONSETTING_REMALL", "Odebrat vše"), &TfrmActionSetting::acRemAllExecute);
    acUp = MakeAction("acUp", LangKey("TFRMACTIONSETTING_UP", "Nahoru"), &TfrmActionSetting::acUpExecute);
    acDown = MakeAction("acDown", LangKey("TFRMACTIONSETTING_DOWN", "Dolů"), &TfrmActionSetting::acDownExecute);
    acOK = MakeAction("acOK", LangKey("BTN_OK", "OK"), &TfrmActionSetting::acOKExecute);
    acShortCutsEdit = MakeAction("acShortCutsEdit", LangKey("AC_EDITSHORTCUTS", "Úprava zástupců"),
                                 &TfrmActionSetting::acShortCutsEditExecute);
    acPluginMng = MakeAction("acPluginMng", LangKey("TFRMACTIONSETTING_PLUGINS", "Správa doplňků"),
                             &TfrmActionSetting::acPluginMngExecute);
    BuildLayout();
    for (TVirtualStringTree* tree : {vstInputActions, vstOutputActions}) {
        tree->OnGetCellData = [this, tree](PVirtualNode node, int, int role) { return CellData(tree, node, role); };
        tree->installEventFilter(this);
        connect(tree->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateActions(); });
        connect(tree->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateActions(); });
    }
    // A double click calls the method directly and passes by the action's enabled state; folders
    // and items already chosen are refused by TActionSettingTrees::Add itself.
    connect(vstInputActions, &QAbstractItemView::doubleClicked, this, [this] { acAddExecute(); });
    connect(vstOutputActions, &QAbstractItemView::doubleClicked, this, [this] { acRemExecute(); });
    trees_->Clear(frmDM().ilTemplates16.Image(0));
    SetKindMask(kActionsMask);
    AfterLanguageChange();
    UpdateActions();
}

TfrmActionSetting::~TfrmActionSetting() {
    BeginDestroy();
    // The notifiers hold callbacks that capture this window, so they have to be removed before it
    // is gone.
    Listen(false);
}

// The action runs the given member function and then refreshes the enabled states, so the execute
// methods need not do it themselves.
QAction* TfrmActionSetting::MakeAction(const char* name, const TLangKey& caption, void (TfrmActionSetting::*run)()) {
    auto* action = new QAction(this);
    action->setObjectName(name);
    BindLangText(action, caption);
    addAction(action);
    connect(action, &QAction::triggered, this, [this, run] {
        (this->*run)();
        UpdateActions();
    });
    return action;
}

void TfrmActionSetting::BuildLayout() {
    auto* layout = new QVBoxLayout(this);
    auto* lists = new QHBoxLayout;
    lists->addWidget(vstInputActions, 1);
    auto* middle = new QVBoxLayout;
    middle->addStretch(1);
    for (QAction* a : {acAdd, acRem, acRemAll, acUp, acDown}) middle->addWidget(ActionSettingButton(this, a));
    middle->addStretch(1);
    for (QAction* a : {acShortCutsEdit, acPluginMng}) middle->addWidget(ActionSettingButton(this, a));
    lists->addLayout(middle);
    lists->addWidget(vstOutputActions, 1);
    layout->addLayout(lists, 1);
    auto* panel = new QWidget(this);
    panel->setObjectName("AdvPanel1");
    auto* buttons = new QHBoxLayout(panel);
    btnHelp = new QPushButton(panel);
    btnHelp->setObjectName("btnHelp");
    buttons->addWidget(btnHelp);
    buttons->addStretch(1);
    btnOK = ActionSettingButton(panel, acOK);
    btnOK->setObjectName("btnOK");
    btnOK->setDefault(true);
    buttons->addWidget(btnOK);
    btnCancel = new QPushButton(panel);
    btnCancel->setObjectName("btnCancel");
    buttons->addWidget(btnCancel);
    layout->addWidget(panel);
    connect(btnCancel, &QPushButton::clicked, this, [this] { btnCancelClick(); });
    connect(btnHelp, &QPushButton::clicked, this, [this] { ShowHelp({}); });
    resize(640, 420);
}

// Buttons made by ActionSettingButton take their new text from their actions. Cancel and Help have
// no action, so their texts are set here by hand.
void TfrmActionSetting::AfterLanguageChange() {
    TQVC_Form::AfterLanguageChange();
    SetCaption(LangConst("TFRMACTIONSETTING_CAPTION", "Nastavení akcí"));
    RetranslateLangTexts(this);
    btnCancel->setText(LangText("BTN_CANCEL", "Storno"));
    btnHelp->setText(LangText("STR_HELP", "Nápověda"));
    for (QPushButton* b : {btnCancel, btnHelp}) b->setAccessibleName(b->text());
    TranslateForm(this, nullptr, "TfrmActionSetting");
}

// Bit n of the mask stands for kind n. Only the two editor actions and the listening follow at
// once; the trees keep their contents until the next acRefreshExecute.
void TfrmActionSetting::SetKindMask(uint16_t mask) {
    mask_ = mask;
    const bool shortcuts = mask & (1u << eikSML), plugins = mask & (1u << eikPLG);
    acShortCutsEdit->setVisible(shortcuts);
    acPluginMng->setVisible(plugins);
    // Changes of the shortcut list matter only when shortcuts are shown for a connected session.
    Listen(Connection && shortcuts);
}

void TfrmActionSetting::SetConnection(TConnectionRec* connection) {
    // Listen finds the notifiers through OpenDatabase, so the old ones are left before the base
    // class takes over the new connection.
    Listen(false);
    TQVC_Form::SetConnection(connection);
    if (Connection) {
        acRefreshExecute();
    } else {
        trees_->Clear(frmDM().ilTemplates16.Image(0));
    }
    // The mask itself is unchanged; the call decides again whether to listen, now for the new
    // connection.
    SetKindMask(mask_);
    UpdateActions();
}

void TfrmActionSetting::ProcessCommand(TPrcResponse&) {
    KxAssert(false, "TfrmActionSetting sends no commands");
}

void TfrmActionSetting::ProcessStream(TPrcResponse&) {
    KxAssert(false, "TfrmActionSetting sends no commands");
}

// Shortcuts index into the picture list of the shortcut list, the other kinds into the session's
// small images, so the same index can mean different pictures.
QIcon TfrmActionSetting::ItemImage(const TKX_ExInfo& item) const {
    if (!OpenDatabase) return {};
    if (item.Kind == eikSML) {
        const TKX_ShortCutList* list = OpenDatabase->GetShortCutList();
        return list ? PictureIcon(list->SmallImages, item.ImageIndex) : QIcon();
    }
    return PictureIcon(OpenDatabase->GetSmallImages(), item.ImageIndex);
}

void TfrmActionSetting::acRefreshExecute() {
    // Clearing comes before the test, so that without a session the trees end up empty instead of
    // showing old items.
    trees_->Clear(frmDM().ilTemplates16.Image(0));
    if (!OpenDatabase || !OpenDatabase->ExInfo) return;
    vstInputActions->BeginUpdate();
    vstOutputActions->BeginUpdate();
    // A mask of 112 is 16 + 32 + 64, so bits 4, 5 and 6 are set and just those kinds are filled.
    for (int kind = 0; kind < kExInfoKindCount; ++kind)
        if (mask_ & (1u << kind))
            trees_->FillKind(kind, *OpenDatabase->ExInfo, [this](const TKX_ExInfo& item) { return ItemImage(item); });
    // The fill appends chosen items kind by kind; sorting afterwards mixes the kinds into one
    // common order.
    trees_->SortChosen();
    vstOutputActions->EndUpdate();
    vstInputActions->EndUpdate();
    // The fill marks the trees as modified through Add although the user has changed nothing yet.
    trees_->Modified = false;
}

QVariant TfrmActionSetting::CellData(TVirtualStringTree*, PVirtualNode node, int role) {
    if (role == Qt::DisplayRole || role == Qt::AccessibleTextRole)
        return QString::fromStdString(trees_->DisplayText(node));
    // Index 0, the folder picture, is valid; only a negative index leaves the row without a
    // picture.
    if (role == Qt::DecorationRole)
        if (const TActionNode* d = trees_->Data(node); d && d->ImageIndex >= 0) return trees_->Images().Image(d->ImageIndex);
    return {};
}

void TfrmActionSetting::acAddExecute() {
    for (PVirtualNode node : vstInputActions->SelectedNodes()) trees_->Add(node);
}

void TfrmActionSetting::acRemExecute() {
    for (PVirtualNode node : vstOutputActions->SelectedNodes()) trees_->Remove(node);
}

void TfrmActionSetting::acRemAllExecute() { trees_->RemoveAll(); }

// Up and down act on the focused row alone, even when several rows are selected.
void TfrmActionSetting::MoveFocused(int step) {
    if (PVirtualNode node = vstOutputActions->FocusedNode()) trees_->Move(node, step);
}

void TfrmActionSetting::acPostChangesExecute() {
    if (!OpenDatabase || !OpenDatabase->ExInfo) return;
    trees_->Post();
    try {
        // The modified flag is cleared only after saving has returned. When saving throws, the
        // error is shown and the changes still count as unsaved.
        OpenDatabase->SaveButtonOrder();
        trees_->Modified = false;
    } catch (const std::exception& e) {
        ShowExceptionDlg(e, this, LangConst("TFRMACTIONSETTING_CAPTION", "Nastavení akcí"));
    }
}

// Setting asked_ first keeps DoClose from asking about changes the user has just confirmed or
// given up. A modal window ends through its result; any other one has to be closed explicitly.
void TfrmActionSetting::CloseSelf(int result) {
    asked_ = true;
    SetModalResult(result);
    if (!IsModal()) Close();
}

void TfrmActionSetting::acOKExecute() {
    asked_ = true;
    acPostChangesExecute();
    CloseSelf(mrOk);
}

void TfrmActionSetting::btnCancelClick() { CloseSelf(mrCancel); }

// True lets the window close. Cancel returns false and leaves asked_ unset, so the next attempt
// asks again; Yes posts the changes and sets the result to mrOk, while No closes without posting.
bool TfrmActionSetting::AskToClose() {
    if (asked_ || !Modified() || !Connection) return true;
    const int answer = MsgBox(LangConst("STR_SAVED_CHANGES", "Uložit provedené změny?"), LangConst("MT_QUESTION", "Dotaz"),
                              MB_YESNOCANCEL | MB_ICONQUESTION);
    if (answer == IDCANCEL) return false;
    asked_ = true;
    if (answer == IDYES) {
        acPostChangesExecute();
        SetModalResult(mrOk);
    }
    return true;
}

void TfrmActionSetting::DoClose(TCloseAction& action) {
    // A window already being destroyed cannot be kept open, so it is not asked about. The question
    // comes before Listen(false), so a window that stays open goes on following the shortcut list.
    if (!Destroying() && !AskToClose()) {
        action = caNone;
        return;
    }
    Listen(false);
    action = caFree;
    TQVC_Form::DoClose(action);
}

// The result is -1 unless the left tree has the keyboard focus and its focused node has a record.
int TfrmActionSetting::FocusedKind() const {
    if (!vstInputActions->hasFocus()) return -1;
    const TActionNode* d = trees_->Data(vstInputActions->FocusedNode());
    return d ? d->Kind : -1;
}

void TfrmActionSetting::UpdateActions() {
    const std::vector<PVirtualNode> inputSelected = vstInputActions->SelectedNodes();
    PVirtualNode inputFocus = vstInputActions->FocusedNode();
    const TActionNode* focused = trees_->Data(inputFocus);
    // Adding needs the focused row to be a selected leaf that is not chosen yet; other selected
    // rows do not enable it by themselves.
    acAdd->setEnabled(!inputSelected.empty() && focused && !focused->Folder && vstInputActions->Selected(inputFocus) &&
                      !vstInputActions->IsDisabled(inputFocus));
    acRem->setEnabled(!vstOutputActions->SelectedNodes().empty());
    acRemAll->setEnabled(vstOutputActions->GetFirstChild(nullptr) != nullptr);
    PVirtualNode chosen = vstOutputActions->FocusedNode();
    // A missing neighbour means the row is already first or last, so the move would have nowhere
    // to go.
    acUp->setEnabled(chosen && vstOutputActions->GetPreviousSibling(chosen));
    acDown->setEnabled(chosen && vstOutputActions->GetNextSibling(chosen));
    acOK->setEnabled(Connection && Modified());
    acPostChanges->setEnabled(Connection && Modified());
    // A folder carries its kind too, so the editors are available on the kind's folders as well as
    // on its leaves.
    const int kind = focused ? focused->Kind : -1;
    acShortCutsEdit->setEnabled(kind == eikSML);
    acPluginMng->setEnabled(kind == eikPLG);
}

// The editors are not opened here; the window only passes a named request on to ExecuteRequest.
void TfrmActionSetting::HandOver(const std::string& request) {
    auto command = std::make_unique<TOMS_Request>(request);
    ExecuteRequest(command);
}

void TfrmActionSetting::acShortCutsEditExecute() { HandOver("EditShortcuts"); }

void TfrmActionSetting::acPluginMngExecute() { HandOver("action.acPlugInMng"); }

void TfrmActionSetting::Listen(bool on) {
    TKX_ShortCutList* list = OpenDatabase ? OpenDatabase->GetShortCutList() : nullptr;
    if (listening_ && !on) {
        if (list) list->Notifier.RemoveListeners(this);
        if (OpenDatabase && OpenDatabase->ExInfo) OpenDatabase->ExInfo->Notifier.RemoveListeners(this);
    }
    listening_ = false;
    // Without a shortcut list nothing is subscribed and listening_ stays false, so a later
    // Listen(false) has nothing to remove.
    if (!on || !list) return;
    list->Notifier.AddListener(this, objectName().toStdString(), [this](void*) { ShortCutsChanged(); }, "AfterChange");
    if (OpenDatabase->ExInfo)
        OpenDatabase->ExInfo->Notifier.AddListener(this, objectName().toStdString(), [](void*) {}, "AfterChange");
    listening_ = true;
}

// The shortcut kind is filled again once the session's items follow the
// list; chosen shortcuts stay chosen, unless they left the bar.
void TfrmActionSetting::ShortCutsChanged() {
    // The zero timer puts the refill off until control is back in the event loop, after the
    // running notification has ended. By then the window or its session may be gone, so both are
    // tested again.
    QPointer<TfrmActionSetting> self(this);
    QTimer::singleShot(0, this, [self] {
        if (!self || !self->OpenDatabase || !self->OpenDatabase->ExInfo || self->Destroying()) return;
        // The refill adds nodes and so sets the flag; the earlier value is put back, so that a
        // change of the shortcut list alone does not count as an edit by the user.
        const bool modified = self->Modified();
        self->vstInputActions->BeginUpdate();
        self->vstOutputActions->BeginUpdate();
        self->trees_->RefillKind(eikSML, *self->OpenDatabase->ExInfo,
                                 [s = self.data()](const TKX_ExInfo& item) { return s->ItemImage(item); });
        self->vstOutputActions->EndUpdate();
        self->vstInputActions->EndUpdate();
        self->trees_->Modified = modified;
        self->UpdateActions();
    });
}

// The mask set on creation is 1 + 2 + 4 + 112 = 119, which covers kinds 0 to 6 and replaces the
// constructor's narrower one. The trees stay empty until the window gets a connection.
void InstallActionSettingWindow(TfrmMain& main) {
    main.FormClasses.Register("TfrmActionSetting", [](QWidget* owner, const std::string&) -> QWidget* {
        auto* window = new TfrmActionSetting(owner);
        // Every kind the navigation's entry page shows.
        window->SetKindMask(kNaviEntriesMask);
        return window;
    });
}

}  // namespace kx
