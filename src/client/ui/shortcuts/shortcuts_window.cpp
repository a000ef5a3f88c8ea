/*
 * Shows an editor window for the client's shortcut groups, with a tree on one side and a detail
 * pane on the other. Editing happens on WorkingCopy, which is loaded when a connection is set and
 * written to ClientList by OK or by a Yes to the closing question. Tree nodes hold raw pointers to
 * the working copy's entries, so the tree has to be rebuilt when those are replaced. Selecting an
 * entry fills the detail pane after a short delay, and moving the focus first commits the edited
 * frame. ownChange_ marks tree changes made by the code itself, which trigger neither.
 */
#include "client/ui/shortcuts/shortcuts_window.h"

#include <QAction>
#include <QCloseEvent>
#include <QHBoxLayout>
#include <QLabel>
#include <QMenu>
#include <QMimeData>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include "client/core/session/open_databases.h"
#include "client/ui/picture_icons.h"
#include "client/ui/shortcuts/shortcut_editor_frame.h"
#include "client/ui/shortcuts/shortcut_group_frame.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/model/lang_texts.h"
#include "common/ui/virtual_tree/virtual_tree.h"

namespace kx {

namespace {

// The timer restarts with each selection change, so walking quickly through the tree loads just
// the entry it stops on.
constexpr int kDetailDelayMs = 250;

QAction* MakeAction(QWidget& owner, const char* name, const TLangKey& caption, const QKeySequence& keys = {}) {
    auto* action = new QAction(&owner);
    action->setObjectName(name);
    BindLangText(action, caption);
    action->setShortcut(keys);
    // The keys work while the focus is in the owner or one of its children, which needs the action
    // added to the owner.
    action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    owner.addAction(action);
    return action;
}

}  // namespace

TfrmShortcuts4::TfrmShortcuts4(QWidget* parent) : TQVC_Form(parent) {
    setObjectName("frmShortcuts4");
    setAttribute(Qt::WA_DeleteOnClose);
    BindLangText(this, LangKey("AC_EDITSHORTCUTS", "Úprava zástupců"), "windowTitle");
    // Null without open databases: the window then starts with an empty copy and Apply writes
    // nothing back.
    ClientList = OpenDatabases() ? &OpenDatabases()->ShortCuts : nullptr;
    // The closing question and the commit warning go through Box, so another function put here
    // answers them in place of the dialog.
    Box = [](const std::string& text, const std::string& caption, int flags, const std::string& detail) {
        return MsgBox(text, caption, flags, detail);
    };
    // Comes first because it makes the toolbar added below and the actions that the tree's context
    // menu and the buttons use.
    CreateActions();
    auto* layout = new QVBoxLayout(this);
    layout->addWidget(tbCardList);
    auto* split = new QSplitter(Qt::Horizontal, this);
    layout->addWidget(split, 1);
    CreateTree();
    split->addWidget(vstItems);
    CreateDetail();
    split->addWidget(pDetail);
    auto* buttons = new QHBoxLayout;
    buttons->addStretch(1);
    for (QAction* action : {acOK, acCancel}) {
        auto* button = new QPushButton(this);
        button->setObjectName(action == acOK ? "btnOK" : "btnCancel");
        // A QPushButton does not follow a QAction by itself, so text and enabled state are copied
        // at each change and once at the start. That is how the OK button greys out while nothing
        // is modified.
        const auto follow = [button, action] {
            button->setText(action->text());
            button->setEnabled(action->isEnabled());
        };
        connect(action, &QAction::changed, button, follow);
        follow();
        connect(button, &QPushButton::clicked, action, &QAction::trigger);
        buttons->addWidget(button);
    }
    layout->addLayout(buttons);
    TimerDetail.setSingleShot(true);
    TimerDetail.setInterval(kDetailDelayMs);
    connect(&TimerDetail, &QTimer::timeout, this, [this] { ShowDetail(); });
    resize(760, 480);
    UpdateActions();
}

// The listener captures this, so it is taken off while the members are still alive.
TfrmShortcuts4::~TfrmShortcuts4() { ListenToWorkingCopy(false); }

void TfrmShortcuts4::CreateActions() {
    actAddGroup = MakeAction(*this, "actAddGroup", LangKey("STR_SHORTCUTS_ADDGROUP", "Nová skupina"),
                             QKeySequence(Qt::SHIFT | Qt::Key_Insert));
    actAddItem = MakeAction(*this, "actAddItem", LangKey("STR_SHORTCUTS_ADDITEM", "Nový zástupce"),
                            QKeySequence(Qt::Key_Insert));
    acVisibilityItem = MakeAction(*this, "acVisibilityItem", LangKey("CAPT_VISIBILITY_HIDE2", "Skrýt"));
    actMoveUp = MakeAction(*this, "actMoveUp", LangKey("STR_SHORTCUTS_MOVEUP", "Posunout nahoru"),
                           QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Up));
    actMoveDown = MakeAction(*this, "actMoveDown", LangKey("STR_SHORTCUTS_MOVEDOWN", "Posunout dolů"),
                             QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Down));
    actDelItem = MakeAction(*this, "actDelItem", LangKey("STR_SHORTCUTS_DELETE", "Odstranit"),
                            QKeySequence(Qt::CTRL | Qt::Key_Delete));
    acSImport = MakeAction(*this, "acSImport", LangKey("STR_SHORTCUTS_IMPORT", "Import zástupců..."));
    acSExport = MakeAction(*this, "acSExport", LangKey("STR_SHORTCUTS_EXPORT", "Export vybraných zástupců..."));
    acSExportAll = MakeAction(*this, "acSExportAll", LangKey("STR_SHORTCUTS_EXPORTALL", "Export všech zástupců..."));
    acOK = MakeAction(*this, "acOK", LangKey("STR_OK", "OK"));
    acCancel = MakeAction(*this, "acCancel", LangKey("STR_CANCEL", "Storno"));
    connect(actAddGroup, &QAction::triggered, this, [this] { AddGroup(); });
    connect(actAddItem, &QAction::triggered, this, [this] { AddItem(); });
    connect(acVisibilityItem, &QAction::triggered, this, [this] { ToggleVisibility(); });
    connect(actMoveUp, &QAction::triggered, this, [this] { MoveUp(); });
    connect(actMoveDown, &QAction::triggered, this, [this] { MoveDown(); });
    connect(actDelItem, &QAction::triggered, this, [this] { DeleteSelected(); });
    connect(acSImport, &QAction::triggered, this, [this] { ImportFiles(); });
    connect(acSExport, &QAction::triggered, this, [this] { ExportSelection(); });
    connect(acSExportAll, &QAction::triggered, this, [this] { ExportAll(); });
    // closing_ is set before close() so that closeEvent does not ask about changes this handler
    // has just applied.
    connect(acOK, &QAction::triggered, this, [this] {
        closing_ = true;
        Apply();
        close();
    });
    // With closing_ set, closeEvent neither asks nor applies, so the changes go away with the
    // working copy.
    connect(acCancel, &QAction::triggered, this, [this] {
        closing_ = true;
        close();
    });
    tbCardList = new QToolBar(this);
    tbCardList->setObjectName("tbCardList");
    tbCardList->setToolButtonStyle(Qt::ToolButtonTextOnly);
    for (QAction* action : {actAddGroup, actAddItem, acVisibilityItem, actMoveUp, actMoveDown, actDelItem})
        tbCardList->addAction(action);
    auto* pumOther = new QMenu(this);
    pumOther->setObjectName("pumOther");
    pumOther->addActions({acSExport, acSExportAll, acSImport});
    btnOther = new QToolButton(tbCardList);
    btnOther->setObjectName("btnOther");
    BindLangText(btnOther, LangKey("STR_SHORTCUTS_OTHER", "Další"));
    btnOther->setMenu(pumOther);
    btnOther->setPopupMode(QToolButton::InstantPopup);
    tbCardList->addWidget(btnOther);
}

void TfrmShortcuts4::CreateTree() {
    vstItems = new TVirtualStringTree(this);
    vstItems->setObjectName("vstItems");
    vstItems->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vstItems->setDragEnabled(true);
    vstItems->setDragDropMode(QAbstractItemView::DragDrop);
    vstItems->setDropIndicatorShown(true);
    vstItems->viewport()->setAcceptDrops(true);
    // Qt delivers an item view's drag and drop events to its viewport, so the filter sits there.
    vstItems->viewport()->installEventFilter(this);
    // This policy builds the context menu from the actions added to the tree.
    vstItems->setContextMenuPolicy(Qt::ActionsContextMenu);
    vstItems->addActions({actAddGroup, actAddItem, acVisibilityItem, actMoveUp, actMoveDown, actDelItem});
    vstItems->OnCreateDragData = [this] { return DragData(); };
    vstItems->OnGetCellData = [this](TVirtualNode* node, int, int role) -> QVariant {
        TKX_ShortCutBase* entry = EntryOf(node);
        if (!entry) return {};
        // Hidden entries stay in the tree, in gray, and can still be selected.
        if (role == Qt::ForegroundRole && !entry->GetVisible()) return QColor(Qt::gray);
        if (role == Qt::ToolTipRole) return QString::fromStdString(entry->GetHint());
        auto* shortCut = dynamic_cast<TKX_ShortCut*>(entry);
        if (role == Qt::DecorationRole && shortCut) {
            int index = -1;
            // A failing lookup leaves index at -1 rather than letting the exception escape while
            // Qt paints.
            try {
                index = shortCut->GetImageIndex();
            } catch (const EKxError&) {
            }
            return PictureIcon(WorkingCopy.SmallImages, index);
        }
        return {};
    };
    // Commits the open frame before the focus leaves its entry; refused input keeps the focus
    // there. Focus changes made by the code itself pass without a commit.
    vstItems->OnFocusChanging = [this](TVirtualStringTree*, TVirtualNode*, TVirtualNode*, int, int, bool& allowed) {
        if (!ownChange_) allowed = CommitDetail();
    };
    connect(vstItems->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] {
        UpdateActions();
        if (!ownChange_) TimerDetail.start();
    });
}

void TfrmShortcuts4::CreateDetail() {
    pDetail = new QWidget(this);
    pDetail->setObjectName("pDetail");
    auto* layout = new QVBoxLayout(pDetail);
    frmGroup = new TfrmShortcutGroup(this, pDetail);
    frmShortCut = new TfrmShortCutEd(this, pDetail);
    lbMulti = new QLabel(pDetail);
    lbMulti->setObjectName("lbMulti");
    lbMulti->setAlignment(Qt::AlignCenter);
    BindLangText(lbMulti, LangKey("STR_MULTI_NO_EDIT", "Vybráno více položek, nelze upravovat."));
    // All three share one layout and start hidden; ShowDetail shows at most one of them.
    for (QWidget* w : std::initializer_list<QWidget*>{frmGroup, frmShortCut, lbMulti}) {
        layout->addWidget(w);
        w->hide();
    }
    frmGroup->OnModified = [this](TfrmShortcutGroup&) { SetModified(true); };
    frmShortCut->OnModified = [this](TfrmShortCutEd&) { SetModified(true); };
}

void TfrmShortcuts4::AfterLanguageChange() {
    TQVC_Form::AfterLanguageChange();
    frmGroup->LanguageChanged();
    frmShortCut->ApplyLanguage();
}

void TfrmShortcuts4::SetConnection(TConnectionRec* connection) {
    TQVC_Form::SetConnection(connection);
    // A null connection leaves the working copy and the tree as they are.
    if (GetConnection()) LoadWorkingCopy();
}

// ---- the working copy ----

void TfrmShortcuts4::ListenToWorkingCopy(bool listen) {
    // Removing first means that listening twice does not register two handlers.
    WorkingCopy.Notifier.RemoveListeners(this);
    if (listen)
        WorkingCopy.Notifier.AddListener(this, "TfrmShortcuts4", [this](void*) { SetModified(true); }, "AfterChange");
}

void TfrmShortcuts4::LoadWorkingCopy() {
    // Loading with the listener on could mark an untouched copy as modified.
    ListenToWorkingCopy(false);
    std::string bytes;
    if (ClientList) ClientList->SaveToStream(bytes);
    WorkingCopy.Reset();
    if (!bytes.empty()) WorkingCopy.ReloadFromStream(bytes);
    if (ClientList) {
        std::string groups, items;
        // Visibility is carried over separately, once the entries it applies to are loaded.
        ClientList->GetVisibility(groups, items);
        WorkingCopy.SetVisibility(groups, items);
    }
    ListenToWorkingCopy(true);
    SetModified(false);
    // Nodes from an earlier load still point to the old entries, so they are replaced here. The
    // empty selection picks the first node.
    RebuildTree({});
}

void TfrmShortcuts4::SetModified(bool modified) {
    modified_ = modified;
    acOK->setEnabled(modified);
}

void TfrmShortcuts4::Apply() {
    // Edits still in a detail frame have to reach WorkingCopy before it is copied.
    CommitDetail();
    if (ClientList) WorkingCopy.AssignTo(*ClientList);
}

void TfrmShortcuts4::closeEvent(QCloseEvent* event) {
    if (!closing_ && GetConnection() && modified_) {
        // Set before the box opens, so a close request arriving meanwhile does not ask again.
        // Cancel clears it and the next attempt asks anew; No falls through and closes without
        // applying.
        closing_ = true;
        const int answer = Box(LangConst("STR_SAVED_CHANGES", "Uložit provedené změny?"),
                               LangConst("MT_QUESTION", "Dotaz"), MB_YESNOCANCEL | MB_ICONQUESTION, {});
        if (answer == IDCANCEL) {
            closing_ = false;
            event->ignore();
            return;
        }
        if (answer == IDYES) Apply();
    }
    TimerDetail.stop();
    TQVC_Form::closeEvent(event);
}

// ---- the tree ----

TKX_ShortCutBase* TfrmShortcuts4::EntryOf(const TVirtualNode* node) const {
    return node ? reinterpret_cast<TKX_ShortCutBase*>(node->Data) : nullptr;
}

TVirtualNode* TfrmShortcuts4::NodeOf(const TKX_ShortCutBase* entry) const {
    for (TVirtualNode* node = vstItems->GetFirst(); node; node = vstItems->GetNext(node))
        if (EntryOf(node) == entry) return node;
    return nullptr;
}

void TfrmShortcuts4::RebuildTree(const std::vector<TKX_ShortCutBase*>& selected) {
    // Keeps Clear and Select from committing the detail frames or starting the timer, which is
    // started once at the end instead.
    ownChange_ = true;
    vstItems->BeginUpdate();
    vstItems->Clear();
    for (const auto& group : WorkingCopy.Groups) {
        TVirtualNode* node = vstItems->AddChild(nullptr, group->Caption);
        // The cast to the base comes before the integer cast because EntryOf reads the number back
        // as a base pointer, and a derived object's address may differ from that of its base.
        node->Data = reinterpret_cast<intptr_t>(static_cast<TKX_ShortCutBase*>(group.get()));
        for (const auto& shortCut : group->ShortCuts) {
            TVirtualNode* child = vstItems->AddChild(node, shortCut->Caption);
            child->Data = reinterpret_cast<intptr_t>(static_cast<TKX_ShortCutBase*>(shortCut.get()));
        }
        // Hidden and empty groups start collapsed; Select opens a group again if one of its
        // shortcuts is to be selected.
        vstItems->SetExpanded(node, group->GetVisible() && group->GetCount() > 0);
    }
    vstItems->EndUpdate();
    if (selected.empty()) Select({vstItems->GetFirst() ? EntryOf(vstItems->GetFirst()) : nullptr});
    else Select(selected);
    ownChange_ = false;
    UpdateActions();
    TimerDetail.start();
}

std::vector<TKX_ShortCutBase*> TfrmShortcuts4::SelectedEntries() const {
    std::vector<TKX_ShortCutBase*> entries;
    for (TVirtualNode* node : vstItems->SelectedNodes()) entries.push_back(EntryOf(node));
    return entries;
}

void TfrmShortcuts4::Select(const std::vector<TKX_ShortCutBase*>& entries) {
    // The old flag is restored, not cleared, because RebuildTree calls this while its own flag is
    // set.
    const bool own = ownChange_;
    ownChange_ = true;
    vstItems->clearSelection();
    TVirtualNode* first = nullptr;
    for (TKX_ShortCutBase* entry : entries)
        if (TVirtualNode* node = entry ? NodeOf(entry) : nullptr) {
            // A shortcut in a collapsed group would be selected out of sight; a group hangs from
            // the root and needs no expanding.
            if (node->Parent && node->Parent != vstItems->RootNode()) vstItems->SetExpanded(node->Parent, true);
            if (!first) vstItems->SetFocusedNode(first = node);
            vstItems->SetSelected(node, true);
        }
    if (first) vstItems->scrollTo(vstItems->currentIndex());
    ownChange_ = own;
    UpdateActions();
}

TKX_ShortCutGroup* TfrmShortcuts4::FocusedGroup() const {
    TKX_ShortCutBase* entry = EntryOf(vstItems->FocusedNode());
    if (auto* group = dynamic_cast<TKX_ShortCutGroup*>(entry)) return group;
    auto* shortCut = dynamic_cast<TKX_ShortCut*>(entry);
    return shortCut ? shortCut->Group : nullptr;
}

// ---- the detail pane ----

bool TfrmShortcuts4::CommitDetail() {
    try {
        // isHidden tells whether the frame itself was hidden; isVisible would also be false while
        // the window is not on screen, and the edit would be skipped.
        if (!frmGroup->isHidden() && frmGroup->Group && frmGroup->Modified) frmGroup->Apply();
        if (!frmShortCut->isHidden() && frmShortCut->Shortcut && frmShortCut->Modified) frmShortCut->Apply();
        frmGroup->Modified = frmShortCut->Modified = false;
    } catch (const EShortcutConstraint& e) {
        // The Modified flags are not cleared on this path, so the next commit tries the input
        // again.
        Box(e.what(), LangConst("MT_WARNING", "Upozornění"), MB_ICONWARNING, {});
        return false;
    }
    // A commit may have changed a caption, so the node texts are read afresh from the entries.
    for (TVirtualNode* node = vstItems->GetFirst(); node; node = vstItems->GetNext(node))
        node->Texts.assign(1, EntryOf(node)->GetCaption());
    vstItems->viewport()->update();
    return true;
}

void TfrmShortcuts4::ShowDetail() {
    // No selection hides all three parts, one entry loads and shows its frame, and several show
    // just the label.
    const std::vector<TKX_ShortCutBase*> selected = SelectedEntries();
    auto* group = selected.size() == 1 ? dynamic_cast<TKX_ShortCutGroup*>(selected[0]) : nullptr;
    auto* shortCut = selected.size() == 1 ? dynamic_cast<TKX_ShortCut*>(selected[0]) : nullptr;
    if (group) frmGroup->Load(GetConnection(), group);
    if (shortCut) frmShortCut->Load(GetConnection(), shortCut, true);
    frmGroup->setVisible(group != nullptr);
    frmShortCut->setVisible(shortCut != nullptr);
    lbMulti->setVisible(selected.size() > 1);
}

}  // namespace kx
