/*
 * Builds and tears down the objects window and drives its detail pane. A focus move in the tree
 * reaches TreeFocusChanged, which unposted changes can stop; otherwise TimerDetail starts, and its
 * tick waits for a free socket, records the object in the navigation history and has
 * ShowDetailPage load the open page. PreviewLoaded, SysEditLoaded and HistoryLoaded tell which
 * pages already show the focused object, so a page is fetched only when it is in view. Losing the
 * connection or closing must also empty what refers to tree nodes, such as the level lists and
 * LoadingNode.
 */
#include "client/ui/objects/objects_window.h"

#include <QAction>
#include <QApplication>
#include <QCloseEvent>
#include <QFrame>
#include <QHBoxLayout>
#include <QMenu>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/session/open_databases.h"
#include "client/core/session/search4_cmm.h"
#include "client/ui/objects/doc_preview_panel.h"
#include "client/ui/objects/objects_window_parts.h"
#include "client/ui/framework/requester_link.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/logging/logger.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/controls/colour_drawing.h"
#include "common/ui/model/component_model.h"

namespace kx {

TNodeRead TObjectNodes::ReadNodeKey(TTreeNode node, TRPL_KEY& key) const {
    // The check has to come before Data: a node that is gone from the tree yields NoData and
    // leaves key untouched.
    if (!Contains(node)) return TNodeRead::NoData;
    key = const_cast<TObjectNodes*>(this)->Data(node).Key;
    return TNodeRead::Ok;
}

TfrmObjects4::TfrmObjects4(QWidget* parent)
    : TQVC_Form(parent), PendingLevels(nullptr), AwaitedLevels(nullptr) {
    setObjectName("frmObjects4");
    MessageBox = [](uint8_t kind, const std::string& text, const std::string& detail) {
        return MsgDlg(kind, text, detail);
    };
    // The widget pointers have no initial value in the class, so the steps that create the parts
    // come before any use of them.
    CreateParts();
    CreateActions();
    CreateTimers();
    CreateSysEditGrid();
    InstallHistoryPane();
    InstallDocPreviews();
    CreateSysEditActions();
    CreateListActions();
    InstallObjectDrops();
    PreviewFrame = MakePreviewPane(pPreview, true);
    if (PreviewFrame)
        PreviewFrame->OnNavigateLink = [this](QObject* browser, const std::string& url, bool& cancel) {
            // The slot is looked up at each click, so it may be filled or emptied after the window
            // was built.
            if (OnPreviewNavigate) OnPreviewNavigate(browser, url, cancel);
        };
    // Creation order: groups expanded, the lists over the tree, the options.
    Nodes = std::make_unique<TObjectNodes>(*vstTree, [this](const TObjectData& data) { return RecordText(data); });
    // Both level lists were constructed without a tree, because Nodes did not exist yet; they get
    // it here, before anything can queue a level.
    PendingLevels.Tree = Nodes.get();
    AwaitedLevels.Tree = Nodes.get();
    nbDetail->setCurrentIndex(0);
    SortMode = static_cast<uint8_t>(KartexConf().SortTree);
    SortDescending = KartexConf().SortTreeDesc;
    SortChildrenFirst = KartexConf().SortTreeWChFirst;
    // SetDetailVisible returns at once when the state is unchanged, so the flag is set to false
    // first to make the call below really show and lay out the pane.
    detailVisible_ = false;
    SetDetailVisible(true);
    ResetNavigation(true);
    AfterLanguageChange();
    // The sort fields were filled from the same options above, so this call finds no difference
    // and does not sort the tree.
    AfterOptionsChange();
    // The reader is handed the addresses of Locating, the nodes and both level lists, which ties
    // its life to theirs; the destructor therefore frees it explicitly.
    ChildrenReader = std::make_unique<TSAX_objectChildren>(&Locating, Nodes.get(), &PendingLevels, &AwaitedLevels);
    ChildrenReader->SortDescending = SortDescending;
    resize(760, 480);
}

TfrmObjects4::~TfrmObjects4() {
    BeginDestroy();
    // With closing_ set, LeaveSysEdit lets everything pass, so no question about unposted changes
    // comes up during teardown.
    closing_ = true;
    StopOwnedTimers(*this);
    ChildrenReader.reset();
    if (LookupRequest) LookupRequest->SetConnection(nullptr);
    // After a normal close DoClose has already dropped the connection and this is skipped; it
    // matters when the window is deleted without being closed.
    if (Connection) SetConnection(nullptr);
}

void TfrmObjects4::ShowMessage(uint8_t kind, const std::string& text, const std::string& detail) {
    if (MessageBox) MessageBox(kind, text, detail);
}

bool TfrmObjects4::HasSession() const { return Connection && OpenDatabase; }

std::string TfrmObjects4::LastCommand() const {
    return Connection && Connection->Socket ? Connection->Socket->LastCommand : std::string();
}

// ------------------------------------------------------------------ window base

void TfrmObjects4::GetDesktopProperties(StringList& paths, bool& isVisible) {
    TQVC_Form::GetDesktopProperties(paths, isVisible);
    isVisible = this->isVisible();
    for (const char* path : kObjectsDesktopPaths) paths.push_back(path);
}

void TfrmObjects4::AfterLanguageChange() {
    TQVC_Form::AfterLanguageChange();
    TranslateObjectsWindow(*this);
    TranslateListActions();
    // The pages count as not loaded, so they are fetched again when next shown and pick up the new
    // language.
    PreviewLoaded = SysEditLoaded = HistoryLoaded = false;
    vstTree->viewport()->update();
    vstHistory->viewport()->update();
}

void TfrmObjects4::AfterOptionsChange() {
    const TKartexConf& conf = KartexConf();
    QPalette palette = vstTree->palette();
    palette.setColor(QPalette::Base, ToQColor(conf.WColor_Data));
    vstTree->setPalette(palette);
    vstTree->setMouseTracking(conf.useHotTrack);
    // The event is posted, not handled at once, so the preview opens only after control is back in
    // the event loop.
    if (conf.AutoDocPreview) QApplication::postEvent(this, new QEvent(kDocPreviewEventType));
    nbDetail->setTabVisible(2, conf.ShowNavHist);
    const uint8_t mode = static_cast<uint8_t>(conf.SortTree);
    // Options are compared with the values last used, so changing an unrelated option does not
    // reorder a large tree.
    if (mode != SortMode || conf.SortTreeDesc != SortDescending || conf.SortTreeWChFirst != SortChildrenFirst) {
        SortMode = mode;
        SortDescending = conf.SortTreeDesc;
        SortChildrenFirst = conf.SortTreeWChFirst;
        if (ChildrenReader) ChildrenReader->SortDescending = SortDescending;
        SortLevel(nullptr);
        // Every level is sorted by itself; a node with a single child has nothing to order.
        for (PVirtualNode n = vstTree->GetFirst(); n; n = vstTree->GetNext(n))
            if (n->ChildCount() > 1) SortLevel(n);
    }
}

void TfrmObjects4::RefreshData() {
    // The enabled state tested next must be current, because a disabled refresh action is not
    // triggered.
    UpdateActions();
    if (acRefresh->isEnabled()) acRefresh->trigger();
}

std::string TfrmObjects4::GetHelpTopic(const std::string& topic) const {
    const std::string given = TQVC_Form::GetHelpTopic(topic);
    return topic.empty() ? "Objects.htm" : given;
}

void TfrmObjects4::ApplySecurityLevel(int level) {
    // From version 4 on the level alone decides: above 1 shows the system edit page, above 0 the
    // new form action. Older databases use the hide list page by page below.
    if (GetDbVersion() >= 4) {
        nbDetail->setTabVisible(1, level > 1);
        acNewForm->setVisible(level > 0);
        return;
    }
    const bool full = level == 3;
    bool any = false;
    for (int page = 0; page < 3; ++page) {
        // Page n is governed by entry n + 1 of the list, so page 1 reads entry 2. Without a
        // session, or with a list too short, the page counts as not hidden.
        const bool hidden = OpenDatabase && page + 1 < static_cast<int>(OpenDatabase->SecHideItems.size()) &&
                            OpenDatabase->SecHideItems[static_cast<size_t>(page + 1)].Hidden;
        const bool visible = full || !hidden;
        nbDetail->setTabVisible(page, visible);
        any = any || visible;
    }
    // detailVisible_ itself is not changed, so the pane returns to the user's own choice once a
    // page may be shown again.
    nbDetail->setVisible(any && detailVisible_);
    tbStyleShowDetail->setVisible(any);
    acNewForm->setVisible(full);
}

// ------------------------------------------------------------------ connection

void TfrmObjects4::SetConnection(TConnectionRec* connection) {
    if (connection == Connection) return;
    LookupRunning = false;
    NavHistory.clear();
    NavIndex = -1;
    // The level lists refer to nodes and are emptied before the tree is cleared.
    PendingLevels.Clear();
    AwaitedLevels.Clear();
    {
        // The inner block ends the tree update before the rest of the method goes on.
        TTreeUpdate<TObjectData> update(*Nodes);
        LoadingNode = nullptr;
        Nodes->Clear();
    }
    LookupKeys.clear();
    SetLookupPosition(-1);
    // The lines that follow read the Connection member, so this call must come before them.
    TQVC_Form::SetConnection(connection);
    LookupRequest->SetConnection(Connection);
    UpdateLookupButton();
    if (PreviewFrame) PreviewFrame->SetPaneConnection(Connection, SolId);
    if (!Connection) ClearCurrentDetail();
    if (Connection && OnConnectionSet) OnConnectionSet(this);
    ShowFromObject(nullptr);
    // The list menu follows the connection: its add-copy sources, bookmarks and Outlook.
    miAddCopy->setEnabled(Connection != nullptr);
    acOutlookSync->setVisible(false);
    FillAddCopyMenu();
    RebuildBookmarkMenus();
}

// ------------------------------------------------------------------ desktop and closing

void TfrmObjects4::AfterDesktopLoad() {
    if (KartexConf().AutoDocPreview) QApplication::postEvent(this, new QEvent(kDocPreviewEventType));
    const int client = width();
    // The pane's share of the window is remembered for resizeEvent: a pane of 304 in a window of
    // 760 gives 0.4. A share of 0 switches the scaling off.
    DetailWidthRatio = client > 0 ? static_cast<double>(nbDetail->width()) / client : 0;
}

void TfrmObjects4::DoClose(TCloseAction& action) {
    // The place is saved while the window is still whole, before the connection and the tree are
    // taken apart.
    if (OnSaveDesktop && !closing_) OnSaveDesktop(this);
    action = caFree;
    TQVC_Form::DoClose(action);
    // The base class can turn the action into caNone; nothing has been torn down up to here, so
    // the window simply stays usable.
    if (action == caNone) return;
    closing_ = true;
    StopOwnedTimers(*this);
    LookupRequest->SetConnection(nullptr);
    if (Connection) SetConnection(nullptr);
    // Emptying the slots keeps late events of the closing window from reaching their receivers.
    OnTimeSheetEvent = nullptr;
    OnPreviewNavigate = nullptr;
    OnNewWindow = nullptr;
    OnShowReport = nullptr;
    OnNewForm = nullptr;
    OnReminder = nullptr;
    OnExecuteCommand = nullptr;
    OnConnectionSet = nullptr;
    std::error_code ec;
    // The name contains the window's id, so each open window has a page of its own. Both file
    // calls take ec, so a page that can't be removed does not stop the closing.
    const std::filesystem::path page =
        std::filesystem::path(GetTempFolder()) / ("qflt" + std::to_string(winId()) + ".htm");
    if (std::filesystem::exists(page, ec)) std::filesystem::remove(page, ec);
    ResetNavigation(true);
}

void TfrmObjects4::customEvent(QEvent* e) {
    if (e->type() == kDocPreviewEventType) {
        ShowDocPreview();
        return;
    }
    TQVC_Form::customEvent(e);
}

void TfrmObjects4::CloseLater() {
    // Queuing lets the handler that asked for the close return first. As the window is the context
    // object, the call is dropped if the window is destroyed before it runs.
    QMetaObject::invokeMethod(this, [this] { Close(); }, Qt::QueuedConnection);
}

// ------------------------------------------------------------------ detail pane

void TfrmObjects4::SetDetailVisible(bool visible) {
    if (visible == detailVisible_) return;
    detailVisible_ = visible;
    tbStyleShowDetail->setChecked(visible);
    nbDetail->setVisible(visible);
    sSecond->setVisible(visible);
    if (!visible) {
        // Hiding the pane also drops its content, so showing it again has to load the focused
        // object afresh, which the tick below does without waiting for the timer.
        ClearCurrentDetail();
    } else {
        LayOutPane();
        TimerDetailTick();
    }
}

int TfrmObjects4::GetDetailIndex() const { return nbDetail->currentIndex(); }

void TfrmObjects4::SetDetailIndex(int index) {
    if (index != nbDetail->currentIndex()) nbDetail->setCurrentIndex(index);
}

void TfrmObjects4::resizeEvent(QResizeEvent* e) {
    TQVC_Form::resizeEvent(e);
    if (Destroying() || !detailVisible_ || DetailWidthRatio <= 0) {
        LayOutPane();
        return;
    }
    // The pane keeps its share of the width: 0.4 of a window now 1000 wide gives 400.
    const int wanted = static_cast<int>(width() * DetailWidthRatio);
    if (wanted != nbDetail->width()) nbDetail->resize(wanted, nbDetail->height());
    LayOutPane();
}

bool TfrmObjects4::eventFilter(QObject* watched, QEvent* e) {
    if (watched == nbDetail && e->type() == QEvent::Resize) LayOutPane();
    if (watched == tbHistoryFilter && e->type() == QEvent::Resize) HistoryFilterResize();
    // The viewport pointer is null until the drops are installed, hence the second test; a drag
    // the tree handles goes no further.
    if (watched == treeViewport_ && treeViewport_ && TreeDragEvent(e)) return true;
    if (watched == sysEditViewport_ && sysEditViewport_ &&
        (e->type() == QEvent::DragEnter || e->type() == QEvent::DragMove || e->type() == QEvent::Drop))
        return SysEditDragEvent(e);
    // The click is noted but not consumed, so the grid still gets the release.
    if (watched == sysEditViewport_ && sysEditViewport_ && e->type() == QEvent::MouseButtonRelease &&
        static_cast<QMouseEvent*>(e)->button() == Qt::LeftButton)
        SysEditClicked(static_cast<QMouseEvent*>(e)->position().toPoint());
    if (watched == sysEditViewport_ && sysEditViewport_ && e->type() == QEvent::MouseButtonDblClick)
        sysEditClickEdit_.stop();  // the double click edits by itself
    if (watched == vstSysEdit && e->type() == QEvent::KeyPress && SysEditKeyWhileClickPending(*static_cast<QKeyEvent*>(e)))
        return true;
    if (watched == vstSysEdit && e->type() == QEvent::Resize) FitSysEditNameColumn();
    if (watched == vstSysEdit && e->type() == QEvent::ShortcutOverride)
        SysEditShortcutOverride(*static_cast<QKeyEvent*>(e));
    if (watched == sSecond && e->type() == QEvent::MouseMove) {
        auto* move = static_cast<QMouseEvent*>(e);
        if (move->buttons() & Qt::LeftButton) {
            const int x = sSecond->mapTo(body(), move->position().toPoint()).x();
            // The pane takes what is right of the splitter, at least 250. In a body 1000 wide with
            // a splitter of 5, x = 600 gives 395, while x = 800 would give 195 and is raised to
            // 250.
            const int paneWidth = std::max(250, body()->width() - x - sSecond->width());
            nbDetail->resize(paneWidth, nbDetail->height());
            // The dragged width becomes the new share, otherwise the next resize of the window
            // would undo it.
            DetailWidthRatio = width() > 0 ? static_cast<double>(paneWidth) / width() : 0;
        }
    }
    return TQVC_Form::eventFilter(watched, e);
}

void TfrmObjects4::TreeFocusChanged(PVirtualNode node) {
    // lastFocused_ is the last accepted node, so repeated reports of the same focus do not reload
    // the detail.
    if (quietFocus_ || node == lastFocused_) return;
    if (!LeaveSysEdit()) {
        // The focus stays on the object whose changes are kept.
        quietFocus_ = true;
        vstTree->SetFocusedNode(lastFocused_);
        quietFocus_ = false;
        return;
    }
    lastFocused_ = node;
    // Stopping and restarting the timer at each move means that running quickly through the tree
    // loads only the object where the focus comes to rest.
    TimerDetail.stop();
    if (!node || !Nodes->Contains(node)) {
        ClearCurrentDetail();
        return;
    }
    DetailKey = NodeData(node)->Key;
    PreviewLoaded = SysEditLoaded = HistoryLoaded = false;
    // A new object opens in its form, and its detail loads as any focused object's does.
    if (OpenNewObject) {
        OpenNewObject = false;
        StartTimerWait(0);
    }
    TimerDetail.start();
}

void TfrmObjects4::TimerDetailTick() {
    TimerDetail.stop();
    if (!Connection) return;
    // A command is still under way on the socket, so the same step is tried again later instead of
    // sending into it.
    if (ConnectionBusy(Connection->Socket.get())) {
        TimerDetail.start();
        return;
    }
    PVirtualNode node = vstTree->FocusedNode();
    if (!node || !Nodes->Contains(node) || Destroying()) return;
    const TObjectData& data = *NodeData(node);
    AddToNavHistory(node);
    // A hidden pane or a preview already loaded needs only the keys and the actions brought up to
    // date; the full path below clears the pages first.
    if (detailVisible_ && (data.Key.IsEmpty() || !PreviewLoaded)) {
        ClearCurrentDetail();
        // ClearCurrentDetail has just emptied these fields, so they are set after it and before
        // the page that reads them is loaded.
        DetailKey = data.Key;
        DetailClassKey = data.ClassKey;
        DetailClassName = data.ClassName;
        UpdateActions();
        ShowDetailPage();
    } else {
        DetailKey = data.Key;
        DetailClassKey = data.ClassKey;
        DetailClassName = data.ClassName;
        UpdateActions();
    }
}

void TfrmObjects4::ShowDetailPage() {
    if (!Connection || Destroying()) return;
    switch (nbDetail->currentIndex()) {
    case 0:
        if (!PreviewLoaded) TimerPreviews.start();
        break;
    case 1:
        if (!SysEditLoaded) LoadSysEdit();
        // The keyboard focus waits until the page is loaded and no groups are pending, since the
        // remembered row may lie in a group still to come.
        if (SysEditLoaded && FocusSysEditOnLoad && !TimerSysEditGroups.isActive()) {
            FocusSysEditOnLoad = false;
            FocusRememberedSysEditRow();
            vstSysEdit->setFocus();
        }
        break;
    case 2:
        if (!HistoryLoaded) RequestHistory();
        break;
    default: break;
    }
}

void TfrmObjects4::TimerPreviewsTick() {
    // A busy pane returns before the timer is stopped and before PreviewLoaded is set, so the
    // preview still counts as due.
    if (PreviewFrame && PreviewFrame->PaneBusy()) return;
    TimerPreviews.stop();
    PVirtualNode node = vstTree->FocusedNode();
    const TObjectData* data = node && Nodes->Contains(node) ? NodeData(node) : nullptr;
    if (PreviewFrame) {
        // A missing node and a record with an empty key both clear the preview.
        if (data && !data->Key.IsEmpty()) {
            const TPreviewTarget target{1, data, nullptr};
            PreviewFrame->ShowObjectPreview(&target);
        } else {
            PreviewFrame->ClearPreview();
        }
    }
    // Set even when there is no preview frame, so ShowDetailPage does not keep starting the timer
    // for nothing.
    PreviewLoaded = true;
}

bool TfrmObjects4::LeaveSysEdit() {
    // An enabled post action is the sign of unposted changes; without one there is nothing to ask.
    if (!acPost->isEnabled() || closing_) return true;
    const int answer = ConfirmSysEdit();
    if (answer == IDYES) {
        acPostExecute();
        // Posting only sends the document and the rows must stay until the server has answered, so
        // the focus may not move yet, even after Yes.
        return false;
    }
    if (answer != IDNO) return false;
    // No drops the changes: once the mark is gone the next call passes without a question.
    SetSysEditModified(false);
    return true;
}

void TfrmObjects4::RequestHistory() {
    ClearHistory();
    if (KartexConf().AutoDocPreview) SetHistDocPreviewVisible(false);
    if (FindNode(DetailKey)) {
        std::string sol;
        AddSolIdParam(0, sol);
        SendCommand("getHistoryForObject", ",\"key=" + KeyToStr(DetailKey) + "\"" + sol);
    }
    // Marked when the request is sent, not when the answer arrives, so returning to the page
    // meanwhile does not ask twice.
    HistoryLoaded = true;
}

std::string TfrmObjects4::GetPreviewFolder(const TRPL_KEY& key) const {
    // One folder per object: DbID 5 and ID 12 give OBJPREVIEW_5_12 in the temporary folder.
    return (std::filesystem::path(GetTempFolder()) /
            ("OBJPREVIEW_" + std::to_string(key.DbID) + "_" + std::to_string(key.ID)))
        .string();
}

void TfrmObjects4::ClearCurrentDetail() {
    if (!DetailKey.IsEmpty()) {
        std::error_code ec;
        // The folder name is derived from DetailKey, so it has to be removed before the key is
        // emptied below. A failure is logged and the clearing goes on.
        const std::filesystem::path folder = GetPreviewFolder(DetailKey);
        if (std::filesystem::is_directory(folder, ec)) {
            std::filesystem::remove_all(folder, ec);
            if (ec) LogMsg("ClearCurrentDetail: " + ec.message());
        }
    }
    DetailKey = {};
    DetailClassKey = {};
    DetailClassName.clear();
    DetailClassPath.clear();
    PreviewLoaded = SysEditLoaded = HistoryLoaded = false;
    CloseDocPreview(true);
    CloseHistDocPreview(true);
    ClearSysEdit();
    ClearHistory();
    // An answer to a post of rows that are gone changes nothing here.
    SysEditPosting = ChangeClassAfterPost = false;
    // With the rows gone there is nothing left to post; a mark left standing would make
    // LeaveSysEdit ask about them.
    SetSysEditModified(false);
    UpdateActions();
}

void TfrmObjects4::ResetNavigation(bool withHistory) {
    ClearObjectDrop(DropOperation);
    LoadingNode = nullptr;
    PendingLevels.Clear();
    AwaitedLevels.Clear();
    UpRoot = false;
    UpRootKey = {};
    Refreshing = ExpandingAll = false;
    // The nodes these point at go with the tree.
    LocateNode = EditNode = nullptr;
    ClearCurrentDetail();
    // A caller that passes false keeps the list of visited objects; emptying it also sets the
    // index to -1, which stands for no entry.
    if (withHistory) {
        NavHistory.clear();
        NavIndex = -1;
    }
}

}  // namespace kx
