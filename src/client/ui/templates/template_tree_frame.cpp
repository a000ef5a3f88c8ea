/*
 * Shows a tree of templates and turns clicks, keys, drops and menu actions into host events or
 * server commands. Different inputs share one path: Enter and double-click end in DoubleClicked,
 * while dropped, pasted and chosen files go to UploadFiles. Nodes links the tree's nodes to
 * template items, and methods that act on a template start from GetFocusedItem, which gives null
 * for a folder. What is allowed depends on the connection, its busy state and the handlers the
 * host has set, so UpdateActions has to run again when these change.
 */
#include "client/ui/templates/template_tree_frame.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDragEnterEvent>
#include <QFileDialog>
#include <QKeyEvent>
#include <QLabel>
#include <QMimeData>
#include <QStatusBar>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/options/kartex_conf.h"
#include "client/ui/admin/security/security_rights_dialog.h"
#include "client/ui/connections/empty_text_tree.h"
#include "client/ui/connections/file_dialog.h"
#include "client/ui/connections/image_list.h"
#include "client/ui/framework/progress_hooks.h"
#include "common/files/file_utils.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/model/component_model.h"
#include "common/ui/named_action.h"

namespace kx {

namespace {

constexpr int kMaxDroppedNameLength = 260;

// The text stays empty here because TranslateActions sets it. The shortcut context limits F5,
// Insert and Delete to times when the focus is inside the frame, so several frames can use the
// same keys.
QAction* TemplTreeAction(QWidget* owner, const char* name, QKeySequence key = {}) {
    return AddNamedAction(owner, name, {}, key, Qt::WidgetWithChildrenShortcut);
}

}  // namespace

// The parent panel, when given, takes precedence over owner as the Qt parent. Nodes is built from
// vstTemplates, so vstTemplates must stay declared before it in the class.
TfrmTemplTree::TfrmTemplTree(QWidget* owner, const TTemplTreeSettings& settings, QWidget* parentPanel)
    : TQVC_Frame(parentPanel ? parentPanel : owner),
      Settings(settings),
      vstTemplates(new TEmptyTextVTree(this)),
      Nodes(vstTemplates),
      KeyTimer(new QTimer(this)) {
    setObjectName("frmTemplTree");
    vstTemplates->setObjectName("vstTemplates");
    vstTemplates->setHeaderHidden(true);
    vstTemplates->setContextMenuPolicy(Qt::ActionsContextMenu);
    vstTemplates->viewport()->setAcceptDrops(true);
    // DropOnly switches dragging off in Qt, so this must come before OfferTemplateDrag, which
    // switches it on again. In the other order templates could no longer be dragged out.
    vstTemplates->setDragDropMode(QAbstractItemView::DropOnly);
    vstTemplates->installEventFilter(this);
    OfferTemplateDrag();
    // Mouse and drop events reach the viewport, while key and focus events reach the view itself,
    // so the filter is installed on both.
    vstTemplates->viewport()->installEventFilter(this);
    vstTemplates->OnGetCellData = [this](PVirtualNode node, int, int role) -> QVariant {
        if (role == Qt::ToolTipRole) {
            const TTemplateItem* item = Nodes.TemplateOf(node);
            return item ? QVariant(ToQString(item->Header.Description)) : QVariant();
        }
        if (role != Qt::DecorationRole || !Settings.Images) return {};
        const TTemplateItem* item = Nodes.TemplateOf(node);
        // Image 0 is for folders. A template uses the number of its kind as the index, or image 1
        // when kinds are not told apart, so the order of the image list must match the kind
        // values.
        const int image = !item ? 0 : Settings.ShowKindIcons ? int(item->Header.Kind) : 1;
        return Settings.Images->Image(image);
    };
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->addWidget(vstTemplates);
    if (parentPanel) {
        // A panel that already has a layout keeps it and the frame is added to it, but its margins
        // are still set to zero.
        if (!parentPanel->layout()) new QVBoxLayout(parentPanel);
        parentPanel->layout()->setContentsMargins(0, 0, 0, 0);
        parentPanel->layout()->addWidget(this);
    }
    // Enter starts this timer instead of acting at once. Each further press within the 100 ms
    // starts the wait again, so a quick series of presses leads to one DoubleClicked, run after
    // the key event has been handled.
    KeyTimer->setSingleShot(true);
    KeyTimer->setInterval(100);
    connect(KeyTimer, &QTimer::timeout, this, [this] {
        KeyTimer->stop();
        DoubleClicked();
    });
    connect(vstTemplates->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this] { NodeFocused(vstTemplates->FocusedNode()); });
    // The actions come first, because TranslateActions and UpdateActions dereference their
    // pointers.
    CreateActions();
    TranslateActions();
    OptionsChanged();
    UpdateActions();
}

TfrmTemplTree::~TfrmTemplTree() = default;

void TfrmTemplTree::CreateActions() {
    acRefreshTemplates = TemplTreeAction(this, "acRefreshTemplates", QKeySequence(Qt::Key_F5));
    acExecute = TemplTreeAction(this, "acExecute");
    acEditTemplate = TemplTreeAction(this, "acEditTemplate");
    acAddTemplate = TemplTreeAction(this, "acAddTemplate", QKeySequence(Qt::Key_Insert));
    acDuplicate = TemplTreeAction(this, "acDuplicate");
    acDelTemplate = TemplTreeAction(this, "acDelTemplate", QKeySequence(Qt::Key_Delete));
    acSaveToFile = TemplTreeAction(this, "acSaveToFile");
    acLoadFromFile = TemplTreeAction(this, "acLoadFromFile");
    acSecurity = TemplTreeAction(this, "acSecurity");
    // The view builds its context menu from its own actions, so the frame's actions are added to
    // it too, after all of them have been created.
    vstTemplates->addActions(actions());
    connect(acRefreshTemplates, &QAction::triggered, this, [this] { RefreshTemplates(); });
    connect(acExecute, &QAction::triggered, this, [this] { ExecuteFocused(); });
    connect(acEditTemplate, &QAction::triggered, this, [this] { DownloadTemplate(); });
    connect(acAddTemplate, &QAction::triggered, this, [this] { AddNewTemplate(); });
    connect(acDuplicate, &QAction::triggered, this, [this] { DuplicateFocused(); });
    connect(acDelTemplate, &QAction::triggered, this, [this] { DeleteFocused(); });
    connect(acSaveToFile, &QAction::triggered, this, [this] { SaveFocusedToFile(); });
    connect(acLoadFromFile, &QAction::triggered, this, [this] { LoadFromFiles(); });
    connect(acSecurity, &QAction::triggered, this, [this] { SecureFocused(); });
}

void TfrmTemplTree::TranslateActions() {
    const auto set = [](QAction* action, const std::string& text) { action->setText(ToQString(text)); };
    set(acRefreshTemplates, LangConst("TPL_REFRESH", "Obnovit"));
    set(acExecute, LangConst("TPL_EXECUTE", "Spustit"));
    set(acEditTemplate, LangConst("TPL_EDIT", "Upravit"));
    set(acAddTemplate, LangConst("TPL_ADD", "Nová šablona"));
    set(acDuplicate, LangConst("TPL_DUPLICATE", "Duplikovat"));
    set(acDelTemplate, LangConst("TPL_DELETE", "Smazat"));
    set(acSaveToFile, LangConst("TPL_SAVETOFILE", "Uložit do souboru ..."));
    set(acLoadFromFile, LangConst("TPL_LOADFROMFILE", "Načíst ze souboru ..."));
    set(acSecurity, LangConst("TPL_SECURITY", "Zabezpečení ..."));
}

void TfrmTemplTree::LanguageChanged() {
    TranslateActions();
    vstTemplates->LanguageChanged();
    RefreshTemplates();
}

void TfrmTemplTree::OptionsChanged() { vstTemplates->setMouseTracking(KartexConf().useHotTrack); }

void TfrmTemplTree::SetConnection(TConnectionRec* connection) {
    // Setting the same connection again keeps the loaded tree and the focus.
    if (connection == Connection) return TQVC_Frame::SetConnection(connection);
    TQVC_Frame::SetConnection(connection);
    Nodes.Clear();
    // The remembered node belonged to the cleared tree, and the pointer must not be compared with
    // nodes created later.
    LastFocusedNode = nullptr;
    HeadersLoaded = false;
    UpdateActions();
}

bool TfrmTemplTree::HasSocket() const { return Connection && Connection->Socket; }

// A missing socket counts as busy, so callers about to send need only this check. The event filter
// asks HasSocket as well, so that without a socket the user can still move around the tree.
bool TfrmTemplTree::Busy() const { return !HasSocket() || ConnectionBusy(Connection->Socket.get()); }

// The text goes to the first panel if the status bar has panels, else to the bar's own message.
// StatusText reads from the same place, so the two must change together.
void TfrmTemplTree::SetStatusText(const std::string& text) {
    if (!Settings.StatusBar) return;
    const auto panels = StatusPanels(Settings.StatusBar);
    if (!panels.empty())
        panels[0]->setText(ToQString(text));
    else
        Settings.StatusBar->showMessage(ToQString(text));
}

std::string TfrmTemplTree::StatusText() const {
    if (!Settings.StatusBar) return {};
    const auto panels = StatusPanels(Settings.StatusBar);
    return (panels.empty() ? Settings.StatusBar->currentMessage() : panels[0]->text()).toStdString();
}

// The selection is consulted only when no node has the focus. A focused folder therefore gives
// null even if a template row is selected.
PVirtualNode TfrmTemplTree::FocusedTemplateNode() const {
    PVirtualNode node = vstTemplates->FocusedNode();
    if (!node) {
        const QModelIndexList rows = vstTemplates->selectionModel()->selectedRows();
        if (!rows.isEmpty()) node = static_cast<PVirtualNode>(rows.first().internalPointer());
    }
    return Nodes.TemplateOf(node) ? node : nullptr;
}

const TTemplateItem* TfrmTemplTree::GetFocusedItem() const { return Nodes.TemplateOf(FocusedTemplateNode()); }

PVirtualNode TfrmTemplTree::FindTemplateNode(const std::string& location, const std::string& user) const {
    return Nodes.FindTemplateNode(location, user);
}

void TfrmTemplTree::FocusNode(PVirtualNode node) {
    // With null the focus stays where it is, so a search without a result changes nothing.
    if (!node) return;
    // The focus moves first, because the selection and the scrolling below both use the current
    // index it sets.
    vstTemplates->SetFocusedNode(node);
    vstTemplates->selectionModel()->select(vstTemplates->currentIndex(),
                                           QItemSelectionModel::ClearAndSelect | QItemSelectionModel::Rows);
    vstTemplates->scrollTo(vstTemplates->currentIndex());
}

void TfrmTemplTree::SelectTemplate(const std::string& location) { FocusNode(FindTemplateNode(location, {})); }

// The add and execute actions depend on handlers that the host assigns after construction, so the
// call in the constructor leaves both disabled until this runs again. Of these actions only
// execute also waits for the connection to be idle.
void TfrmTemplTree::UpdateActions() {
    const bool connected = Connection != nullptr;
    const TTemplateItem* item = GetFocusedItem();
    acRefreshTemplates->setEnabled(connected);
    acLoadFromFile->setEnabled(connected);
    for (QAction* action : {acEditTemplate, acSaveToFile, acDuplicate, acSecurity})
        action->setEnabled(connected && item);
    acDelTemplate->setEnabled(connected && item && !IsReadOnlyTemplate(item->Storage));
    acAddTemplate->setEnabled(connected && OnAddTemplate);
    acExecute->setEnabled(OnExecute && item && !Busy());
}

void TfrmTemplTree::NodeFocused(PVirtualNode node) {
    if (refusingFocus_) return;
    UpdateActions();
    // Folders return before LastFocusedNode changes. Going from template A to a folder and back to
    // A therefore reports A to OnFocusTemplate just once.
    if (!Nodes.TemplateOf(node) || node == LastFocusedNode) return;
    if (OnFocusTemplate) {
        // The node is remembered before the handler runs, so focusing it again from inside the
        // handler does not report it a second time.
        LastFocusedNode = node;
        OnFocusTemplate(*this, Nodes.TemplateOf(node)->Storage);
    } else if (KartexConf().useHotTrack) {
        // Hot tracking runs a template as soon as it gets the focus, but only where the host has
        // no OnFocusTemplate handler.
        ExecuteFocused();
    }
}

void TfrmTemplTree::DoubleClicked() {
    if (OnDblClick) return OnDblClick(*this);
    // The choice below reads the enabled states, which may be stale by now. A template that cannot
    // run, because the connection is busy or the action is hidden, is opened instead, and on a
    // folder nothing happens.
    UpdateActions();
    if (acExecute->isEnabled() && acExecute->isVisible())
        ExecuteFocused();
    else if (acEditTemplate->isEnabled())
        DownloadTemplate();
}

void TfrmTemplTree::ExecuteFocused() {
    const TTemplateItem* item = GetFocusedItem();
    // Hot tracking comes here without passing through acExecute, so the conditions are checked
    // again and do not rest on the action's state.
    if (!OnExecute || !item || Busy()) return;
    Q_ASSERT(!item->Storage.Location.empty());
    OnExecute(*this, item->Storage);
}

// Saves nothing itself: it prepares a storage marked as new and a header with category, project
// and language, and leaves the rest to the host's handler. The category comes from the focused
// node.
void TfrmTemplTree::AddNewTemplate() {
    if (!OnAddTemplate || !Connection) return;
    TTemplateHeader header;
    TTemplateStorage storage;
    storage.AsNew = true;
    header.Cathegory = Nodes.CategoryOf(vstTemplates->FocusedNode());
    header.For = AsciiUpperCase(LanguageManager().ProjectName());
    header.LangID = LanguageManager().GetLangID();
    // Forgetting the last node lets the same template be reported to OnFocusTemplate again when
    // the user returns to it.
    LastFocusedNode = nullptr;
    OnAddTemplate(*this, storage, header);
}

void TfrmTemplTree::SecureFocused() {
    const TTemplateItem* item = GetFocusedItem();
    if (!item || !Connection) return;
    ShowSecurityRightsDialog(item->Storage.Key, TSecurityTableType::Template, Connection, item->Header.Name);
}

std::string TfrmTemplTree::LoadFileFilter() const {
    TTemplateKinds kinds = Settings.Kinds;
    // The comparison is exact, so only a tree of nothing but reports widens its filter. A tree of
    // reports and queries keeps those two kinds.
    if (kinds == TemplateKindBit(tkReport))
        kinds |= TemplateKindBit(tkQuery) | TemplateKindBit(tkGraph);
    const std::string masks = GetTemplateFileFilter(kinds, true);
    return LangConst("FF_ALL_SUPPORTED", "Všechny podporované soubory") + " (" + masks + ")|" + masks + "|" +
           LangConst("FF_ALL_FILES", "Všechny soubory (*.*)|*");
}

// Only chooses the file and asks for the template. The content arrives later, so the target name
// is kept in SaveFileName until then.
void TfrmTemplTree::SaveFocusedToFile() {
    const TTemplateItem* item = GetFocusedItem();
    if (!item || !Connection) return;
    const std::string extension(TemplateKindDescs(item->Header.Kind).extension);
    const std::string filter =
        GetTemplateFileFilter(Settings.Kinds, false) + "|" + LangConst("FF_ALL_FILES", "Všechny soubory (*.*)|*");
    // Location "orders" with extension "rpt" proposes "orders.rpt". If the templates folder
    // exists, its trailing slash is cut before joining, so "/data/templates/" gives
    // "/data/templates/orders.rpt". Otherwise the bare name is proposed.
    std::string proposed = item->Storage.Location + "." + extension;
    const std::string folder = ClientFolders().TemplatesFolder;
    if (!folder.empty() && DirectoryExistsEx(folder)) proposed = ExcludeTrailingSlash(folder) + "/" + proposed;
    std::string fileName;
    if (ChooseSaveFile) {
        fileName = ChooseSaveFile(proposed, filter);
    } else {
        QFileDialog dialog(this);
        dialog.setAcceptMode(QFileDialog::AcceptSave);
        dialog.setNameFilters(DialogNameFilters(filter));
        dialog.setDefaultSuffix(ToQString(extension));
        dialog.selectFile(ToQString(proposed));
        if (dialog.exec() == QDialog::Accepted && !dialog.selectedFiles().isEmpty())
            fileName = dialog.selectedFiles().first().toStdString();
    }
    // An empty name means that the user cancelled, in the dialog as well as in a replacing
    // ChooseSaveFile.
    if (fileName.empty()) return;
    SaveFileName = fileName;
    SetStatusText(LangConst("PG_DOWNLOADINGTEMPLATE", "Načítám šablonu ..."));
    // The flag and the file name are set before the command is sent, so they are in place whenever
    // the answer comes.
    SaveToFilePending = true;
    SendCommand("getTemplate", BuildTemplateParams(item->Storage, item->Header.Kind, SolId));
}

void TfrmTemplTree::LoadFromFiles() {
    if (!Connection || Busy()) return;
    const std::string filter = LoadFileFilter();
    QStringList files;
    if (ChooseOpenFiles) {
        files = ChooseOpenFiles(filter);
    } else {
        files = QFileDialog::getOpenFileNames(this, {}, ToQString(ClientFolders().TemplatesFolder),
                                              DialogNameFilters(filter).join(";;"));
    }
    // A cancelled dialog ends here, because UploadFiles gives an empty list a meaning of its own.
    if (!files.isEmpty()) UploadFiles(files);
}

// Returning true consumes the event, and the tree's own handling does not run. Viewport events are
// dealt with first, then the view's keys and its loss of focus.
bool TfrmTemplTree::eventFilter(QObject* watched, QEvent* event) {
    // While the connection is busy the user may not move the focus.
    const bool busy = HasSocket() && Busy();
    if (watched == vstTemplates->viewport()) {
        switch (event->type()) {
        case QEvent::MouseButtonPress:
            // A swallowed press never reaches the view, so a click cannot change the focused node
            // while an answer is awaited.
            return busy;
        case QEvent::MouseButtonDblClick:
            // The event is consumed even when DoubleClicked does nothing, so the view does not add
            // its own reaction, such as expanding a folder.
            DoubleClicked();
            return true;
        case QEvent::DragEnter:
        case QEvent::DragMove: {
            // Drag enter and drag move events both derive from QDropEvent, so one cast serves
            // both.
            auto* drag = static_cast<QDropEvent*>(event);
            // The tree is a drag source too, so its own drags are turned away, as is anything that
            // carries no URLs.
            if (drag->source() == vstTemplates || drag->source() == vstTemplates->viewport() ||
                !drag->mimeData()->hasUrls()) {
                // The event is ignored yet consumed, which keeps the view from accepting the drag
                // by its own rules.
                drag->ignore();
                return true;
            }
            // Copying is preferred, so that the source keeps its files. Move is used only when the
            // source does not offer copy.
            drag->setDropAction(drag->possibleActions() & Qt::CopyAction ? Qt::CopyAction : Qt::MoveAction);
            drag->accept();
            return true;
        }
        case QEvent::Drop: {
            auto* drop = static_cast<QDropEvent*>(event);
            if (drop->source() == vstTemplates || drop->source() == vstTemplates->viewport()) return true;
            // The drop is accepted only if at least one file was passed on for upload.
            if (DropFiles(drop->mimeData())) drop->acceptProposedAction();
            return true;
        }
        default:
            return false;
        }
    }
    if (watched == vstTemplates && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        static const int kMovingKeys[] = {Qt::Key_Up, Qt::Key_Down, Qt::Key_PageUp, Qt::Key_PageDown, Qt::Key_Home,
                                          Qt::Key_End, Qt::Key_Left, Qt::Key_Right};
        // Moving by keyboard is blocked while busy for the same reason as the mouse press. Other
        // keys go on to the checks below.
        if (busy && std::find(std::begin(kMovingKeys), std::end(kMovingKeys), key->key()) != std::end(kMovingKeys))
            return true;
        if (key->key() == Qt::Key_Return || key->key() == Qt::Key_Enter) {
            KeyTimer->start();
            return true;
        }
        // Pasting copied files works like dropping them. The key is consumed even when the
        // clipboard holds no files.
        if (key->matches(QKeySequence::Paste)) {
            DropFiles(QApplication::clipboard()->mimeData());
            return true;
        }
        // Printable keys extend the search text. This is skipped while busy, because a match would
        // move the focus, and with Ctrl held, which is left to shortcuts.
        if (!busy && !key->text().isEmpty() && key->text()[0].isPrint() && !(key->modifiers() & Qt::ControlModifier)) {
            IncrementalSearch(searchText_ + key->text());
            return true;
        }
        // Other keys end the search. Backspace is not printable, so it drops the whole text typed
        // so far, not just the last letter.
        if (!searchText_.isEmpty()) IncrementalSearch({});
        return false;
    }
    // Leaving the tree ends the search and clears its status text, so the next letter typed here
    // starts a new one.
    if (watched == vstTemplates && event->type() == QEvent::FocusOut && !searchText_.isEmpty()) IncrementalSearch({});
    return false;
}

// Each call searches from the first node and takes the first whose text begins with the typed
// letters, in either case, folders included. With "Sales" before "Stock", "s" focuses Sales and
// "st" moves on to Stock. Without a match the focus stays, and the text remains in the status bar.
void TfrmTemplTree::IncrementalSearch(const QString& typed) {
    searchText_ = typed;
    if (typed.isEmpty()) return SetStatusText({});
    SetStatusText(LangConst("STR_SEARCHING", "Hledání:") + " " + typed.toStdString());
    for (PVirtualNode node = vstTemplates->GetFirst(); node; node = vstTemplates->GetNext(node)) {
        if (ToQString(Nodes.NodeText(node)).startsWith(typed, Qt::CaseInsensitive)) {
            FocusNode(node);
            return;
        }
    }
}

// Serves both drops and pastes. False means that nothing was handed on, so the caller does not
// accept the drop.
bool TfrmTemplTree::DropFiles(const QMimeData* data) {
    if (!data || !data->hasUrls()) return false;
    QStringList files;
    for (const QUrl& url : data->urls()) {
        const QString file = url.toLocalFile();
        // A URL that is not a local file gives an empty path and is skipped. The limit applies to
        // the whole path, not just the file name, and longer ones are left out while the rest
        // still upload.
        if (!file.isEmpty() && file.size() <= kMaxDroppedNameLength) files << file;
    }
    if (files.isEmpty()) return false;
    UploadFiles(files);
    return true;
}

}  // namespace kx
