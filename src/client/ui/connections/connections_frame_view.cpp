// The face of the connections frame: widgets, node texts, hints and images,
// the three tree styles, the lookup filter and the console.
#include <QAction>
#include <QApplication>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QMimeData>
#include <QPalette>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QStatusBar>
#include <QTextBlock>
#include <QTextCursor>
#include <QTreeWidget>
#include <QTreeWidgetItemIterator>
#include <QUrl>
#include <QVBoxLayout>
#include <algorithm>
#include <cmath>
#include <vector>

#include "client/core/connections/connection_data.h"
#include "client/ui/connections/connections_frame.h"
#include "client/ui/connections/empty_text_tree.h"
#include "client/ui/connections/widget_helpers.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"
#include "common/text/str_utils.h"
#include "common/ui/model/component_model.h"

namespace kx {

namespace {

constexpr int kMaxConsoleLines = 600;
constexpr int kConsoleMinHeight = 60;
constexpr int kSearchTimeoutMs = 500;

// The part of a record a node shows and sorts by.
std::string AliasOrName(const TConnectionRec& rec) { return rec.Alias.empty() ? rec.DatabaseName.str() : rec.Alias.str(); }

}  // namespace

void TfrmConnections::BuildWidgets() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    edLookup_ = Named(new QLineEdit, "edLookup");
    edLookup_->setClearButtonEnabled(true);
    edLookup_->setAccessibleName(ToQString(LangConst("ED_FIND_IN_TREE", "Hledat ve stromu")));
    layout->addWidget(edLookup_);
    sConsole_ = Named(new QSplitter(Qt::Vertical), "sConsole");
    vtConnections_ = Named(new TEmptyTextTree, "vtConnections");
    vtConnections_->setHeaderHidden(true);
    vtConnections_->setColumnCount(1);
    vtConnections_->setSelectionMode(QAbstractItemView::SingleSelection);
    vtConnections_->setEditTriggers(QAbstractItemView::NoEditTriggers);
    vtConnections_->setDragEnabled(true);
    vtConnections_->setAcceptDrops(true);
    vtConnections_->viewport()->setAcceptDrops(true);
    vtConnections_->setDragDropMode(QAbstractItemView::DragDrop);
    vtConnections_->setDefaultDropAction(Qt::MoveAction);
    vtConnections_->viewport()->installEventFilter(this);
    vtConnections_->installEventFilter(this);  // the incremental search
    vtConnections_->setContextMenuPolicy(Qt::CustomContextMenu);
    connect(vtConnections_, &QWidget::customContextMenuRequested, this, [this](const QPoint& at) { ShowPopupMenu(at); });
    sConsole_->addWidget(vtConnections_);
    pConsole_ = Named(new QWidget, "pConsole");
    auto* consoleLayout = new QVBoxLayout(pConsole_);
    consoleLayout->setContentsMargins(0, 0, 0, 0);
    seConsole_ = Named(new QPlainTextEdit, "seConsole");
    seConsole_->setReadOnly(true);
    seConsole_->setAccessibleName(ToQString(LangConst("STR_CONNS_CONSOLE", "Konzole")));
    seConsole_->setLineWrapMode(QPlainTextEdit::NoWrap);
    consoleLayout->addWidget(seConsole_);
    pConsole_->setMinimumHeight(kConsoleMinHeight);
    sConsole_->addWidget(pConsole_);
    sConsole_->setCollapsible(1, false);
    layout->addWidget(sConsole_, 1);

    timerLookUp_.setSingleShot(true);
    timerLookUp_.setInterval(250);
    connect(&timerLookUp_, &QTimer::timeout, this, [this] {
        UpdateActions();  // the action waited for the timer
        if (!Loading) acLookUp->trigger();
    });
    connect(edLookup_, &QLineEdit::textEdited, this, [this] {
        lookupTag_ = 0;
        timerLookUp_.start();
        UpdateActions();
    });
    connect(edLookup_, &QLineEdit::returnPressed, this, [this] {
        if (acLookUp->isEnabled()) acLookUp->trigger();
    });
    timerSearch_.setSingleShot(true);
    timerSearch_.setInterval(kSearchTimeoutMs);
    connect(&timerSearch_, &QTimer::timeout, this, [this] { EndIncrementalSearch(); });
    connect(vtConnections_, &QTreeWidget::itemEntered, this, [this](QTreeWidgetItem* node) { SetHotNode(node); });
    connect(vtConnections_, &QTreeWidget::itemClicked, this, [this](QTreeWidgetItem* node) {
        if (!hotTrack_) return;
        // The tree toggles a server with databases on its own double click only.
        if (node && !IsDatabaseNode(node) && node->childCount() > 0)
            node->setExpanded(!node->isExpanded());
        else
            DoubleClicked(node);
    });
    connect(vtConnections_, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem* node) { DoubleClicked(node); });
    connect(vtConnections_, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* node) { FocusChanged(node); });
    connect(vtConnections_, &QTreeWidget::itemCollapsed, this, [this](QTreeWidgetItem* node) {
        if (treeStyle_ == 1) node->setExpanded(true);  // the full style shows every database
    });
}

std::string TfrmConnections::NodeText(const TConnectionRec& rec) const {
    if (rec.IsServerEntry) {
        const std::string server = TrimmedLower(rec.Server.str()) == "localhost" ? LocalHostAlias : rec.Server.str();
        return server + ": " + rec.Port.str() + ((rec.Options & kOptionCompressedStreams) ? ", komprese" : "");
    }
    if (treeStyle_ == 0) return AliasOrName(rec);
    // The full and large styles show the database on several lines.
    std::string text = AliasOrName(rec);
    if (treeStyle_ == 1) {
        if (!rec.DbDescription.empty()) text += "\n" + rec.DbDescription.str();
        if (!rec.Alias.empty() && !rec.DatabaseName.empty()) text += "\n" + rec.DatabaseName.str();
        std::string login;
        for (const std::string& part : {rec.UserName.str(), rec.Role.str(), rec.Charset.str()})
            if (!part.empty()) login += (login.empty() ? "" : ", ") + part;
        if (!login.empty()) text += "\n" + login;
    }
    return text;
}

std::string TfrmConnections::NodeHint(const TConnectionRec& rec) const {
    std::string hint;
    if (rec.IsServerEntry) {
        hint = rec.Server.str() + (rec.Description.empty() ? "" : " (" + rec.Description.str() + ")") + "\r\nPort: " +
               rec.Port.str();
    } else {
        hint = rec.Alias.str() + (rec.DbDescription.empty() ? "" : " (" + rec.DbDescription.str() + ")") + "\r\n";
        if (!rec.DatabaseName.empty() && rec.DatabaseName != rec.Alias.str()) hint += rec.DatabaseName.str() + "\r\n";
        const bool in = rec.LoginState == lsLoggedIn;
        hint += (in ? rec.LoginUser.str() : rec.UserName.str()) + "\r\n" + (in ? rec.LoginRole.str() : rec.Role.str());
    }
    return TrimWhiteSpace(hint);
}

void TfrmConnections::UpdateNode(QTreeWidgetItem* node) {
    const TConnectionRec* rec = RecordOf(node);
    if (!rec) return;
    std::string text = NodeText(*rec);
    if (acMonitorActivity && acMonitorActivity->isChecked() && rec->Socket) {
        const std::string status = ConnectionStatusText(*rec->Socket);
        if (!status.empty()) text += "  " + status;
    }
    node->setText(0, ToQString(text));
    node->setToolTip(0, ToQString(NodeHint(*rec)));
    const QStyle::StandardPixmap icon =
        rec->IsServerEntry
            ? (IsConnected(rec->Socket.get()) || HasLoggedInDatabase(node) ? QStyle::SP_DriveNetIcon : QStyle::SP_ComputerIcon)
            : (rec->LoginState == lsLoggedIn ? QStyle::SP_DialogOpenButton : QStyle::SP_DriveHDIcon);
    const bool showIcon = !rec->IsServerEntry || treeStyle_ == 0;
    node->setIcon(0, showIcon ? style()->standardIcon(icon) : QIcon());
    QFont font = node->font(0);
    font.setBold(!rec->IsServerEntry && rec->LoginState == lsLoggedIn);
    const bool hot = hotTrack_ && node == hotNode_ && !rec->IsServerEntry;
    font.setUnderline(hot);
    node->setFont(0, font);
    node->setData(0, Qt::ForegroundRole, hot ? QVariant(palette().color(QPalette::Link)) : QVariant());
    const int height = rec->IsServerEntry || treeStyle_ == 0 ? 0 : (treeStyle_ == 1 ? 80 : 64);
    node->setSizeHint(0, height ? QSize(-1, height) : QSize());
    node->setTextAlignment(0, treeStyle_ == 2 && !rec->IsServerEntry ? Qt::AlignHCenter | Qt::AlignVCenter
                                                                      : Qt::AlignLeft | Qt::AlignVCenter);
}

void TfrmConnections::UpdateAllNodes() {
    for (QTreeWidgetItem* node : AllNodes()) UpdateNode(node);
}

void TfrmConnections::SortChildren(QTreeWidgetItem* parent) {
    if (!parent || parent->childCount() < 2) return;
    QList<QTreeWidgetItem*> children = parent->takeChildren();
    std::stable_sort(children.begin(), children.end(), [this](QTreeWidgetItem* a, QTreeWidgetItem* b) {
        return SameTextUser(AliasOrName(*RecordOf(a)), AliasOrName(*RecordOf(b)))
                   ? false
                   : AsciiLowerCase(AliasOrName(*RecordOf(a))) < AsciiLowerCase(AliasOrName(*RecordOf(b)));
    });
    parent->addChildren(children);
}

void TfrmConnections::SetTreeStyle(int style) {
    treeStyle_ = std::clamp(style, 0, 2);
    if (OnTreeStyleChanged) OnTreeStyleChanged(treeStyle_);
    vtConnections_->setUpdatesEnabled(false);
    vtConnections_->setRootIsDecorated(treeStyle_ != 1);
    vtConnections_->setIndentation(treeStyle_ == 0 ? 18 : treeStyle_ == 1 ? 0 : 14);
    vtConnections_->setIconSize(treeStyle_ == 0 ? QSize(16, 16) : QSize(32, 32));
    vtConnections_->setUniformRowHeights(false);
    if (treeStyle_ != 0) vtConnections_->expandAll();
    UpdateAllNodes();
    vtConnections_->setUpdatesEnabled(true);
}

std::string TfrmConnections::ConnectionStatusText(const TConnectionData& socket) {
    if (socket.State() == wsInvalidState) return "?";
    if (socket.State() == wsConnecting) return LangConst("PG_CONNECTING", "Připojování...");
    const auto state = [](int n) { return LangConst("CONNECTION_JOBSTATE_" + std::to_string(n)); };
    const auto percent = [](double done, double total) {
        return total <= 0 ? std::string("100%") : std::to_string(std::lround(100.0 * done / total)) + "%";
    };
    switch (socket.TransferState) {
    case jsPutStream:
        return socket.SendDone >= socket.SendTotal ? state(2)
                                                   : state(3) + " " + percent(double(socket.SendDone), double(socket.SendTotal));
    case jsGetStream:
        return socket.ReceivedBytes < socket.AnnouncedBytes
                   ? state(4) + " " + percent(double(socket.ReceivedBytes), double(socket.AnnouncedBytes))
                   : state(1);
    case jsSendCommand:
        if (socket.LastCommand == "cxQueryBreak") return {};
        return state(2);
    case jsCommand: return state(1);
    default: break;
    }
    const TConnectionRec* rec = socket.ConnectionRec;
    if (rec && rec->LoginState == lsLoggingIn) return LangConst("CONNECTION_DBSTATE_2", "Přihlašování...");
    if (rec && rec->LoginState == lsLoggingOut) return LangConst("CONNECTION_DBSTATE_3", "Odhlašování...");
    return {};
}

void TfrmConnections::LanguageChanged() {
    searchPrefix_ = LangConst("STR_SEARCHING", "Hledání:") + " ";
    LocalHostAlias = LangConst("STR_LOCALHOSTALIAS", "localhost");
    acLookUp->setText(ToQString(LangProperty("TfrmObjects.sbLookup.Caption", "Vyhledat")));
    acLookUp->setToolTip(ToQString(LangProperty("TfrmObjects.sbLookup.Hint", "Vyhledat (F3)")));
    edLookup_->clear();
    edLookup_->setPlaceholderText(ToQString(LangConst("ED_FIND_IN_TREE", "Hledat ve stromu")));
    edLookup_->setToolTip(edLookup_->placeholderText());
    odImport_.Filter = LangProperty("TfrmConnections.odImport.Filter", "Seznam spojení (*.xml)|*.xml|Všechny soubory (*.*)|*.*");
    sdExport_.Filter = odImport_.Filter;
    sdExport_.DefaultExt = odImport_.DefaultExt;
    odImport_.Title = FromQString(acImportCon->text());
    sdExport_.Title = FromQString(acExportCon->text());
    sdConsole_.Title = FromQString(acSaveConsole->text());
    sdConsole_.Filter = LangProperty("TfrmConnections.sdConsole.Filter", "Log (*.log)|*.log|Všechny soubory (*.*)|*.*");
    errorSubst_.Clear();
    LoadErrorSubst();
    if (auto* tree = qobject_cast<TEmptyTextTree*>(vtConnections_)) tree->LanguageChanged();
    UpdateAllNodes();
}

// ---------------------------------------------------------------- console

void TfrmConnections::AddConsoleLine(const std::string& text, bool show) {
    if (show) {
        QTextDocument* doc = seConsole_->document();
        if (doc->blockCount() > kMaxConsoleLines) {
            QTextCursor last(doc->lastBlock());
            last.select(QTextCursor::BlockUnderCursor);
            last.removeSelectedText();
        }
        QTextCursor first(doc->firstBlock());
        first.movePosition(QTextCursor::StartOfBlock);
        if (doc->isEmpty())
            first.insertText(ToQString(text));
        else
            first.insertText(ToQString(text) + "\n");
        UpdateActions();
    }
    log_->AddLine(text);
}

void TfrmConnections::UpdateConsole() {
    manager_->LogActivity = acLogActivity->isChecked();
    manager_->MonitorActivity = acMonitorActivity->isChecked();
    const bool visible = acMonitorActivity->isChecked() || acLogActivity->isChecked() || acOMSActivity->isChecked() ||
                         acIFMActivity->isChecked();
    pConsole_->setVisible(visible);
    if (visible && pConsole_->height() < kConsoleMinHeight) pConsole_->resize(pConsole_->width(), kConsoleMinHeight);
    UpdateAllNodes();
}

void TfrmConnections::ApplyConsoleHeight(int height) {
    const QList<int> sizes = sConsole_->sizes();
    const int total = sizes.size() == 2 && sizes[0] + sizes[1] > 0 ? sizes[0] + sizes[1] : this->height();
    height = std::max(height, kConsoleMinHeight);
    sConsole_->setSizes({std::max(0, total - height), height});
    pConsole_->resize(pConsole_->width(), height);
}

void TfrmConnections::resizeEvent(QResizeEvent* event) {
    QWidget::resizeEvent(event);
    const int limit = static_cast<int>(std::lround(height() * 0.75));
    if (pConsole_->isVisible() && height() > kConsoleMinHeight && pConsole_->height() > limit) {
        const QList<int> sizes = sConsole_->sizes();
        if (sizes.size() == 2) sConsole_->setSizes({sizes[0] + sizes[1] - limit, limit});
    }
}

// ---------------------------------------------------------------- lookup filter

void TfrmConnections::RunLookup() {
    timerLookUp_.stop();
    const std::string filter = TrimmedLower(FromQString(edLookup_->text()));
    if (filter.empty() && lookupTag_ == 0 && !edLookup_->hasFocus() && !FilterRestored) {
        // The edit shows its hint: nothing to look for, every database shows.
        for (QTreeWidgetItem* node : AllNodes()) node->setHidden(false);
        edLookup_->setFocus();
        return;
    }
    const auto matches = [&](const TConnectionRec& rec) {
        return filter.empty() || TrimmedLower(rec.Alias.str()).find(filter) != std::string::npos;
    };
    const auto open = [](const TConnectionRec& rec) {
        return rec.LoginState == lsLoggedIn || rec.LoginState == lsLoggingIn;
    };
    vtConnections_->setUpdatesEnabled(false);
    QTreeWidgetItem* candidate = nullptr;
    if (QTreeWidgetItem* focused = FocusedNode(); IsDatabaseNode(focused) && open(*RecordOf(focused)) &&
                                                  (FilterRestored || matches(*RecordOf(focused))))
        candidate = focused;
    FilterRestored = false;
    const std::vector<QTreeWidgetItem*> nodes = AllNodes();
    if (lookupTag_ == 0) {
        for (QTreeWidgetItem* node : nodes) {
            if (!IsDatabaseNode(node)) continue;
            const TConnectionRec& rec = *RecordOf(node);
            const bool visible = rec.LoginState == lsLoggedIn || matches(rec);
            node->setHidden(!visible);
            if (visible && !candidate) candidate = node;
        }
        lookupTag_ = 1;
        if (!candidate && !nodes.empty()) candidate = nodes.front();
    } else {
        const auto at = std::find(nodes.begin(), nodes.end(), FocusedNode());
        const size_t start = at == nodes.end() ? 0 : static_cast<size_t>(at - nodes.begin()) + 1;
        for (size_t step = 0; step < nodes.size() && !candidate; ++step) {
            QTreeWidgetItem* node = nodes[(start + step) % nodes.size()];
            if (IsDatabaseNode(node) && !filter.empty() && matches(*RecordOf(node))) candidate = node;
        }
    }
    vtConnections_->setUpdatesEnabled(true);
    if (candidate && (candidate != FocusedNode() || !candidate->isSelected())) {
        vtConnections_->clearSelection();
        FocusNode(candidate);
        vtConnections_->scrollToItem(candidate, QAbstractItemView::PositionAtCenter);
    }
    UpdateActions();
}

// ---------------------------------------------------------------- keys and drops

void TfrmConnections::keyPressEvent(QKeyEvent* event) {
    const auto run = [this](QAction* first, QAction* second) {
        UpdateActions();
        if (first->isEnabled())
            first->trigger();
        else if (second && second->isEnabled())
            second->trigger();
    };
    const bool ctrl = event->modifiers() & Qt::ControlModifier;
    switch (event->key()) {
    case Qt::Key_Return:
    case Qt::Key_Enter: ctrl ? run(acDBEdit, acServerEdit) : run(acDBOpen, acConnect); return;
    case Qt::Key_Insert: ctrl ? run(acServerAdd, nullptr) : run(acDBAdd, nullptr); return;
    case Qt::Key_Delete:
        if (ctrl) {
            run(acDBDel, acServerDel);
            return;
        }
        break;
    case Qt::Key_D:
        if (ctrl) {
            run(acDBDuplicate, nullptr);
            return;
        }
        break;
    default: break;
    }
    QWidget::keyPressEvent(event);
}

void TfrmConnections::SetTreeColor(const QColor& color) {
    QPalette palette = vtConnections_->palette();
    palette.setColor(QPalette::Base, color.isValid() ? color : QApplication::palette().color(QPalette::Base));
    vtConnections_->setPalette(palette);
}

void TfrmConnections::SetHotTrack(bool on) {
    hotTrack_ = on;
    vtConnections_->setMouseTracking(on);
    SetHotNode(nullptr);
}

void TfrmConnections::SetHotNode(QTreeWidgetItem* node) {
    if (!hotTrack_) node = nullptr;
    if (node == hotNode_) return;
    QTreeWidgetItem* old = hotNode_;
    hotNode_ = node;
    if (old) UpdateNode(old);
    if (node) UpdateNode(node);
}

// Typing in the tree looks for the first visible node, from the focused one
// on, whose server name (server) or alias (database) starts with the typed
// text ignoring case; the text grows until a pause of half a second.
bool TfrmConnections::IncrementalSearch(const QString& typed) {
    searchText_ += typed;
    timerSearch_.start();
    if (statusBar_) statusBar_->showMessage(ToQString(searchPrefix_) + searchText_);
    std::vector<QTreeWidgetItem*> nodes;
    for (QTreeWidgetItemIterator it(vtConnections_); *it; ++it)
        if (!(*it)->isHidden()) nodes.push_back(*it);
    const auto at = std::find(nodes.begin(), nodes.end(), FocusedNode());
    const size_t start = at == nodes.end() ? 0 : static_cast<size_t>(at - nodes.begin());
    for (size_t step = 0; step < nodes.size(); ++step) {
        QTreeWidgetItem* node = nodes[(start + step) % nodes.size()];
        const TConnectionRec* rec = RecordOf(node);
        if (!rec) continue;
        const QString name = ToQString(rec->IsServerEntry ? rec->Server.str() : rec->Alias.str());
        if (name.startsWith(searchText_, Qt::CaseInsensitive)) {
            if (node != FocusedNode()) {
                vtConnections_->clearSelection();
                FocusNode(node);
                vtConnections_->scrollToItem(node);
            }
            break;
        }
    }
    return true;
}

void TfrmConnections::EndIncrementalSearch() {
    timerSearch_.stop();
    searchText_.clear();
    if (statusBar_) statusBar_->clearMessage();
}

bool TfrmConnections::eventFilter(QObject* watched, QEvent* event) {
    if (watched == vtConnections_ && event->type() == QEvent::KeyPress) {
        auto* key = static_cast<QKeyEvent*>(event);
        const bool plain = !(key->modifiers() & (Qt::ControlModifier | Qt::AltModifier | Qt::MetaModifier));
        const QString text = key->text();
        if (plain && !text.isEmpty() && text.at(0).isPrint() && (!searchText_.isEmpty() || !text.at(0).isSpace()))
            return IncrementalSearch(text);
        if (key->key() == Qt::Key_Escape && !searchText_.isEmpty()) {
            EndIncrementalSearch();
            return true;
        }
        return QWidget::eventFilter(watched, event);
    }
    if (watched != vtConnections_->viewport()) return QWidget::eventFilter(watched, event);
    if (event->type() == QEvent::Leave) SetHotNode(nullptr);
    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        bool accept = drag->mimeData()->hasUrls();
        if (drag->source() == vtConnections_) {
            const TConnectionRec* dragged = FocusedRecord();
            accept = vtConnections_->itemAt(drag->position().toPoint()) && IsDatabaseNode(FocusedNode()) && dragged &&
                     (dragged->LoginState == lsNotLoggedIn || dragged->LoginState == lsLoginFailed);
        }
        if (accept)
            drag->acceptProposedAction();
        else
            drag->ignore();
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (drop->source() == vtConnections_) {
            MoveDatabase(FocusedNode(), vtConnections_->itemAt(drop->position().toPoint()));
        } else if (drop->mimeData()->hasUrls()) {
            std::vector<std::string> files;
            for (const QUrl& url : drop->mimeData()->urls())
                if (url.isLocalFile()) files.push_back(FromQString(url.toLocalFile()));
            DropFiles(files);
        }
        drop->setDropAction(drop->proposedAction() == Qt::CopyAction ? Qt::CopyAction : Qt::MoveAction);
        drop->accept();
        return true;
    }
    default: return QWidget::eventFilter(watched, event);
    }
}

}  // namespace kx
