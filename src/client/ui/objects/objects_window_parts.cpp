/*
 * Builds the objects window's widgets, actions and timers, joins them to the window's methods, and
 * keeps their captions, layout and enabled state up to date. CreateParts has to run before
 * CreateActions, which adds buttons to the layout of tsSysEdit and fills ToolBar. Captions stay
 * empty until TranslateObjectsWindow sets them, so it needs the parts to exist. Tabs and history
 * buttons are matched by position across these functions, so a change of order in one place must
 * be made in the others. LayOutPane and UpdateActions recompute their results from current state
 * at each call.
 */
#include "client/ui/objects/objects_window_parts.h"

#include <QAbstractButton>
#include <QAction>
#include <QFrame>
#include <QHeaderView>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPainter>
#include <QTabWidget>
#include <QToolBar>
#include <QToolButton>
#include <QTreeView>
#include <QVBoxLayout>

#include "client/core/connections/connection_rec.h"
#include "client/core/session/open_databases.h"
#include "client/ui/connections/data_module_images.h"
#include "client/ui/objects/doc_preview_panel.h"
#include "client/ui/objects/objects_window.h"
#include "client/ui/picture_icons.h"
#include "common/language/language_manager.h"
#include "common/ui/model/component_model.h"

namespace kx {

// A child of the tree under the fixed object name "Header", so a search by object name finds it
// below the tree. The tree owns it and deletes it, which is why callers keep no pointer.
TTreeHeaderPath::TTreeHeaderPath(QTreeView* tree) : QObject(tree), tree_(tree) { setObjectName("Header"); }

// Reads the tree's own "Columns" property at each call; nothing is cached here.
QObject* TTreeHeaderPath::Columns() const { return ObjectProperty(tree_, "Columns"); }

// Gives a button's checked state a second object name. It belongs to the button and dies with it,
// so the button itself needs a different name, or a search by name would find two objects.
TDownPath::TDownPath(QAbstractButton* button, const char* name) : QObject(button), button_(button) {
    setObjectName(name);
}

// Reports false when there is no button.
bool TDownPath::Down() const { return button_ && button_->isChecked(); }

// setChecked emits toggled but not clicked, so handlers connected to clicked do not run when the
// state is set from here.
void TDownPath::SetDown(bool down) {
    if (button_) button_->setChecked(down);
}

// Makes a rich-text tooltip that shows the text literally. Escaping comes before the wrapping,
// otherwise the wrapper's own markup would be escaped too. The pre-wrap style keeps line breaks
// and runs of spaces, which rich text would otherwise collapse, and still wraps long lines.
QString PlainToolTip(const std::string& text) {
    QString plain = ToQString(text);
    plain.replace("\r\n", "\n");  // one line break, not two
    return "<qt style='white-space:pre-wrap'>" + plain.toHtmlEscaped() + "</qt>";
}

namespace {

// An image of the shared action list, drawn once for every window.
QIcon ActionImage(int index) {
    // The lambda runs at the first call and its result is kept for later ones. FillActionImages
    // fills two lists, but only the enabled one is kept.
    static const TImageList images = [] {
        TImageList enabled{16}, disabled{16};
        FillActionImages(enabled, disabled);
        return enabled;
    }();
    return images.Image(index);
}

// Builds the key from its parts: "tsPreview" and "Caption" give "TfrmObjects4.tsPreview.Caption".
// The text in def goes along as the default.
QString ObjectsWindowText(const char* component, const char* name, const char* def) {
    return ToQString(LangProperty(std::string("TfrmObjects4.") + component + "." + name, def));
}

// The tree draws the text of an empty list in its middle.
class TObjectTreeView : public TVirtualStringTree {
public:
    // The window is kept for its text and is not made the parent; CreateParts puts the tree under
    // body_, so the window outlives it.
    explicit TObjectTreeView(TfrmObjects4* window) : window_(window) {}

protected:
    // Opening everything at once (the keypad's asterisk, Ctrl and its plus)
    // would load every level: those keys are not the tree's.
    void keyPressEvent(QKeyEvent* e) override {
        const bool keypad = e->modifiers() & Qt::KeypadModifier;
        const bool ctrl = e->modifiers() & Qt::ControlModifier;
        const bool shift = e->modifiers() & Qt::ShiftModifier;
        // The keypad's asterisk is caught with any other modifiers, its plus only with Ctrl and
        // without Shift. A plain keypad plus therefore still reaches the base class.
        if (keypad && (e->key() == Qt::Key_Asterisk || (e->key() == Qt::Key_Plus && ctrl && !shift))) {
            // Accepting the event keeps it from travelling on to the parent widget.
            e->accept();
            return;
        }
        TVirtualStringTree::keyPressEvent(e);
    }
    void paintEvent(QPaintEvent* e) override {
        // The base class paints first, so the text lands on top of the background and the base's
        // painter is finished before a second one opens on the viewport.
        TVirtualStringTree::paintEvent(e);
        if (TotalCount() > 0) return;
        QPainter painter(viewport());
        // The text is asked for at each paint, so a changed connection shows at the next repaint.
        painter.drawText(viewport()->rect(), Qt::AlignCenter, ToQString(window_->EmptyTreeText()));
    }

private:
    TfrmObjects4* window_;
};

}  // namespace

void TranslateObjectsWindow(TfrmObjects4& w) {
    // The window list, the tabs and the title bar name the window by it.
    w.setWindowTitle(ObjectsWindowText("Self", "Caption", "Objekty"));
    // Tab numbers follow the order of the addTab calls in CreateParts: 0 preview, 1 system edit, 2
    // history.
    w.nbDetail->setTabText(0, ObjectsWindowText("tsPreview", "Caption", "Náhled"));
    w.nbDetail->setTabText(1, ObjectsWindowText("tsSysEdit", "Caption", "Systémová editace"));
    w.nbDetail->setTabText(2, ObjectsWindowText("tsHistory", "Caption", "Historie"));
    const struct {
        QAction* action;
        const char* name;
        const char* caption;
    } actions[] = {
        {w.acRefresh, "acRefresh", "Obnovit"},
        {w.acRefreshCurrent, "acRefreshCurrent", "Obnovit objekt"},
        {w.acRootLevel, "acRootLevel", "Kořenová úroveň"},
        {w.acUpOneLevel, "acUpOneLevel", "O úroveň výš"},
        {w.acNewWindow, "acNewWindow", "Nové okno"},
        {w.acCollapseAll, "acCollapseAll", "Sbalit vše"},
        {w.acCollapsePartial, "acCollapsePartial", "Sbalit částečně"},
        {w.acExpandAll, "acExpandAll", "Rozbalit vše"},
        {w.acNewForm, "acNewForm", "Nový formulář"},
        {w.acPost, "acPost", "Uložit"},
        {w.acCancel, "acCancel", "Zrušit"},
        {w.acAddProperty, "acAddProperty", "Přidat vlastnost"},
        {w.acAddRelation, "acAddRelation", "Přidat vazbu"},
        {w.acClearProperty, "acClearProperty", "Vymazat hodnotu"},
        {w.acDeleteProperty, "acDeleteProperty", "Odstranit hodnotu"},
        {w.acUnlinkRelation, "acUnlinkRelation", "Zrušit cíl vazby"},
        {w.acDeleteRelation, "acDeleteRelation", "Odstranit vazbu"},
        {w.acGotoRelationTarget, "acGotoRelationTarget", "Přejít na cíl vazby"},
        {w.acSysEditToReport, "acSysEditToReport", "Sestava"},
        {w.acSelectFile, "acSelectFile", "Vybrat soubor..."},
        {w.acSelectFolder, "acSelectFolder", "Vybrat složku..."},
        {w.acGotoObjHistTarget, "acGotoObjHistTarget", "Přejít na cíl"},
        {w.acShowObjHistBinary, "acShowObjHistBinary", "Zobrazit dokument"},
        {w.acDelObjHist, "acDelObjHist", "Smazat historii"},
        {w.acHistoryToReport, "acHistoryToReport", "Sestava"},
    };
    // An action that is still null is skipped, so the table may name actions that have not been
    // created.
    for (const auto& a : actions)
        if (a.action) a.action->setText(ObjectsWindowText(a.name, "Caption", a.caption));
    w.pDocPreview->LanguageChanged();
    w.pHistDocPreview->LanguageChanged();
    w.tbStyleShowDetail->setToolTip(ObjectsWindowText("tbStyleShowDetail", "Hint", "Zobrazit detail"));
    // Names and texts pair by index with HistoryButtons, whose order comes from the filters table
    // in CreateParts. The loop below runs to the number of buttons, so a sixth button needs a
    // sixth entry in both arrays.
    const char* history[] = {"tbHistLocation", "tbHistContent", "tbHistProperties", "tbHistRelations",
                             "tbHistRelProps"};
    const char* historyText[] = {"Umístění", "Objekt", "Vlastnosti", "Vazby", "Vlast. vaz."};
    const char* columns[] = {"Čas", "Událost", "", "", "Uživatel"};
    // Columns 2 and 3 have no caption: a missing text leaves them empty
    // rather than showing its key.
    for (int i = 0; i < 5 && i < w.vstHistory->ColumnCount(); ++i)
        w.vstHistory->SetColumnCaption(i, LangComponentProperty("TfrmObjects4", "vstHistory",
                                                                "Columns" + std::to_string(i), columns[i]));
    for (size_t i = 0; i < w.HistoryButtons.size(); ++i) {
        const QString caption = ObjectsWindowText(history[i], "Caption", historyText[i]);
        w.HistoryButtons[i]->setText(caption);
        // The translated caption serves as the default hint. The temporary UTF-8 copy lives until
        // the end of the full statement, so the pointer stays valid during the call.
        w.HistoryButtons[i]->setToolTip(ObjectsWindowText(history[i], "Hint", caption.toUtf8().constData()));
    }
    w.HistoryFilterResize();  // the captions' widths changed
}

// Creates the widgets and their signal handlers but no actions. Order matters within it:
// vstSysEdit must exist before both preview panels take it as their colour source, and the trees
// before the handlers that use them.
void TfrmObjects4::CreateParts() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    ToolBar = new QToolBar(this);
    ToolBar->setObjectName("ToolBar");
    layout->addWidget(ToolBar);
    // body_ gets no layout of its own; LayOutPane places the tree, the splitter and the detail
    // pane in it by hand.
    body_ = new QWidget(this);
    body_->setObjectName("pBody");
    layout->addWidget(body_, 1);
    body_->installEventFilter(this);

    vstTree = new TObjectTreeView(this);
    vstTree->setParent(body_);
    vstTree->setObjectName("vstTree");
    vstTree->setProperty("Tag", 106);
    vstTree->setHeaderHidden(true);
    // The one column of names takes the tree's width.
    vstTree->header()->setStretchLastSection(true);
    sSecond = new QFrame(body_);
    sSecond->setObjectName("sSecond");
    sSecond->setFrameShape(QFrame::VLine);
    sSecond->setCursor(Qt::SplitHCursor);
    // LayOutPane reads this width back when it divides the area.
    sSecond->setFixedWidth(4);
    sSecond->installEventFilter(this);
    nbDetail = new QTabWidget(body_);
    nbDetail->setObjectName("nbDetail");
    nbDetail->setTabPosition(QTabWidget::South);
    // The same 250 is the lower bound in LayOutPane; change both together.
    nbDetail->setMinimumWidth(250);
    // The starting width of the pane: LayOutPane takes the current width as the wanted one.
    nbDetail->resize(300, 300);
    nbDetail->installEventFilter(this);

    // Created without a parent because addTab hands the page to the tab widget.
    tsPreview = new QWidget;
    tsPreview->setObjectName("tsPreview");
    pPreview = new QWidget(tsPreview);
    pPreview->setObjectName("pPreview");
    (new QVBoxLayout(tsPreview))->addWidget(pPreview);
    nbDetail->addTab(tsPreview, {});

    tsSysEdit = new QWidget;
    tsSysEdit->setObjectName("tsSysEdit");
    vstSysEdit = new TVirtualStringTree(tsSysEdit);
    vstSysEdit->setObjectName("vstSysEdit");
    vstSysEdit->setProperty("Tag", 110);
    pDocPreview = new TDocPreviewPanel(tsSysEdit, "");
    pDocPreview->setVisible(false);
    pDocPreview->ColourSource = vstSysEdit;
    auto* sysLayout = new QVBoxLayout(tsSysEdit);
    sysLayout->addWidget(new TDocPreviewArea(tsSysEdit, vstSysEdit, pDocPreview), 1);
    nbDetail->addTab(tsSysEdit, {});

    tsHistory = new QWidget;
    tsHistory->setObjectName("tsHistory");
    auto* histLayout = new QVBoxLayout(tsHistory);
    tbHistoryFilter = new QToolBar(tsHistory);
    tbHistoryFilter->setObjectName("tbHistoryFilter");
    tbHistoryFilter->setMovable(false);
    tbHistoryFilter->installEventFilter(this);
    const struct {
        const char* name;
        int image;
    } filters[] = {{"tbHistLocation", 51}, {"tbHistContent", 50}, {"tbHistProperties", 47},
                   {"tbHistRelations", 48}, {"tbHistRelProps", 108}};
    // The position in this table becomes the index in HistoryButtons, which TranslateObjectsWindow
    // relies on.
    for (const auto& f : filters) {
        auto* button = new QToolButton(tbHistoryFilter);
        // The suffix leaves the plain name free for the TDownPath child: "tbHistLocationButton" is
        // the button, "tbHistLocation" its state object.
        button->setObjectName(QString(f.name) + "Button");
        button->setCheckable(true);
        button->setChecked(true);
        button->setIcon(ActionImage(f.image));
        button->setToolButtonStyle(Qt::ToolButtonTextBesideIcon);
        new TDownPath(button, f.name);
        tbHistoryFilter->addWidget(button);
        HistoryButtons.push_back(button);
    }
    histLayout->addWidget(tbHistoryFilter);
    vstHistory = new TVirtualStringTree(tsHistory);
    vstHistory->setObjectName("vstHistory");
    for (const int width : {128, 128, 128, 10, 64}) vstHistory->AddColumn({}, width);
    // The column of old and new values takes what the others leave.
    vstHistory->header()->setSectionResizeMode(3, QHeaderView::Stretch);
    new TTreeHeaderPath(vstHistory);
    pHistDocPreview = new TDocPreviewPanel(tsHistory, "Hist");
    pHistDocPreview->setVisible(false);
    // The history panel also takes its colours from vstSysEdit, not from the history tree beside
    // it.
    pHistDocPreview->ColourSource = vstSysEdit;
    histLayout->addWidget(new TDocPreviewArea(tsHistory, vstHistory, pHistDocPreview), 1);
    nbDetail->addTab(tsHistory, {});

    tbStyleShowDetail = new QToolButton(ToolBar);
    tbStyleShowDetail->setObjectName("tbStyleShowDetail");
    tbStyleShowDetail->setCheckable(true);
    tbStyleShowDetail->setChecked(true);
    // Connected to clicked, so a setChecked from code does not call SetDetailVisible.
    connect(tbStyleShowDetail, &QToolButton::clicked, this,
            [this] { SetDetailVisible(tbStyleShowDetail->isChecked()); });
    // Connected after the three pages are added, because adding the first one already emits
    // currentChanged.
    connect(nbDetail, &QTabWidget::currentChanged, this, [this](int page) {
        // Clears the three loaded marks before ShowDetailPage, so no page counts as loaded after a
        // switch.
        PreviewLoaded = SysEditLoaded = HistoryLoaded = false;
        ShowDetailPage();
        static const char* const topics[] = {"ObjectsPV.htm", "ObjectsSE.htm", "ObjectsHS.htm"};
        // The page is -1 when the tab widget has no current page; the range check keeps that out
        // of the array.
        if (page >= 0 && page < 3) ShowHelp(topics[page]);
    });

    // Answers from the node's own data, so an expand mark can be drawn before its children are
    // loaded.
    vstTree->OnHasChildren = [this](PVirtualNode node) {
        const TObjectData* data = NodeData(node);
        return data && data->HasChildren != 0;
    };
    vstTree->OnGetStaticText = [this](PVirtualNode node, int) { return NodeStaticText(node); };
    vstTree->OnGetCellData = [this](PVirtualNode node, int, int role) -> QVariant {
        if (role == Qt::ToolTipRole) {
            // NodeHint is given the visible width of the tree; an empty result means no tooltip.
            const std::string hint = NodeHint(node, vstTree->viewport()->width());
            return hint.empty() ? QVariant() : QVariant(PlainToolTip(hint));
        }
        if (role == Qt::DecorationRole) {
            const TObjectData* data = NodeData(node);
            // The database root has no image.
            if (!data || !OpenDatabase || (data->Key.IsEmpty() && data->ParentKey.IsEmpty())) return {};
            const QIcon icon = PictureIcon(OpenDatabase->GetSmallImages(), data->ImageIndex);
            return icon.isNull() ? QVariant() : QVariant(icon);
        }
        if (role == Qt::ForegroundRole) {
            const TObjectData* data = NodeData(node);
            // A StateFlag of 1 draws the name in the palette's disabled text colour; other nodes
            // fall through to the default.
            if (data && data->StateFlag == 1) return vstTree->palette().color(QPalette::Disabled, QPalette::Text);
        }
        return {};
    };
    // The model index carries the node in its internal pointer, which is how view signals get back
    // to nodes.
    connect(vstTree, &QTreeView::expanded, this, [this](const QModelIndex& index) {
        TreeExpanding(static_cast<PVirtualNode>(index.internalPointer()));
    });
    connect(vstTree, &QTreeView::collapsed, this, [this](const QModelIndex& index) {
        TreeCollapsed(static_cast<PVirtualNode>(index.internalPointer()));
    });
    // This is the selection model in place now. Giving the view another model creates a new one,
    // and this connection would not follow. An invalid index, when nothing is current, arrives as
    // a null node.
    connect(vstTree->selectionModel(), &QItemSelectionModel::currentChanged, this,
            [this](const QModelIndex& current) {
                TreeFocusChanged(current.isValid() ? static_cast<PVirtualNode>(current.internalPointer()) : nullptr);
            });
}

// Divides body_ between tree, splitter and pane. In an area 800 wide with a pane of 300, the split
// takes 4, the tree gets 496 and the pane starts at 500.
void TfrmObjects4::LayOutPane() {
    if (!body_) return;
    const QRect area = body_->rect();
    // The inner max keeps the upper bound from falling below 250, since std::clamp is undefined
    // with crossed bounds. An area 280 wide would give 230, so the bound becomes 250 and the tree
    // keeps 26.
    int paneWidth = detailVisible_ ? std::clamp(nbDetail->width(), 250, std::max(250, area.width() - 50)) : 0;
    const int split = detailVisible_ ? sSecond->width() : 0;
    const int treeWidth = std::max(0, area.width() - paneWidth - split);
    vstTree->setGeometry(0, 0, treeWidth, area.height());
    // With the detail hidden the tree has the whole width, and the pane's geometry is left alone,
    // so its width is still there when it is shown again.
    if (!detailVisible_) return;
    sSecond->setGeometry(treeWidth, 0, split, area.height());
    const QRect pane(treeWidth + split, 0, paneWidth, area.height());
    if (nbDetail->geometry() != pane) nbDetail->setGeometry(pane);
}

// Creates the window's actions, then the buttons and toolbar entries that use them. The order of
// the ToolBar calls is the order on the bar.
void TfrmObjects4::CreateActions() {
    // Names the action, makes the window its owner and runs the given function when triggered.
    // Adding it to the window lets its shortcut work without a menu or button.
    const auto make = [this](const char* name, std::function<void()> run) {
        auto* action = new QAction(this);
        action->setObjectName(name);
        connect(action, &QAction::triggered, this, [run = std::move(run)] { run(); });
        addAction(action);
        return action;
    };
    acRefresh = make("acRefresh", [this] { RefreshTree(); });
    acRefreshCurrent = make("acRefreshCurrent", [this] { RefreshCurrent(); });
    acRootLevel = make("acRootLevel", [this] { ShowFromObject(nullptr); });
    acUpOneLevel = make("acUpOneLevel", [this] { UpOneLevel(); });
    acNewWindow = make("acNewWindow", [this] {
        // Focus and callback are tested at the moment of triggering, as either may have changed
        // since UpdateActions last ran.
        if (PVirtualNode node = vstTree->FocusedNode(); node && OnNewWindow) OnNewWindow(NodeData(node)->Key, Connection);
    });
    acCollapseAll = make("acCollapseAll", [this] { CollapseAll(); });
    acCollapsePartial = make("acCollapsePartial", [this] { CollapsePartial(); });
    acExpandAll = make("acExpandAll", [this] { ExpandAll(); });
    acNewForm = make("acNewForm", [] {});
    acPost = make("acPost", [this] { acPostExecute(); });
    acCancel = make("acCancel", [this] { acCancelExecute(); });
    acPost->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    acCancel->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_U));
    // The keys belong to this window, not to every window of the desktop.
    for (QAction* action : {acPost, acCancel}) action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The system edit page posts or drops its changes by buttons under the grid.
    auto* postButtons = new QHBoxLayout;
    postButtons->addStretch(1);
    for (QAction* action : {acPost, acCancel}) {
        auto* button = new QToolButton(tsSysEdit);
        // Swaps the prefix: "acPost" gives "tbPost", "acCancel" gives "tbCancel".
        button->setObjectName(QString("tb") + action->objectName().mid(2));
        button->setToolButtonStyle(Qt::ToolButtonTextOnly);
        // The button takes its text and enabled state from the action, so translation and enabling
        // need to touch only the action.
        button->setDefaultAction(action);
        postButtons->addWidget(button);
    }
    // The cast relies on CreateParts having given tsSysEdit a QVBoxLayout. The grid is already in
    // it, so the buttons come below.
    static_cast<QVBoxLayout*>(tsSysEdit->layout())->addLayout(postButtons);
    CreateObjectActions();
    ToolBar->addAction(acRefresh);
    ToolBar->addAction(acUpOneLevel);
    CreateLocateParts();
    CreateLookup();
    ToolBar->addWidget(tbStyleShowDetail);
    SetSysEditModified(false);
}

// Sets intervals and handlers but starts no timer. Starting a single-shot timer that is already
// running restarts its wait, so a burst of starts ends in one tick.
void TfrmObjects4::CreateTimers() {
    const auto timer = [this](QTimer& t, int interval, void (TfrmObjects4::*tick)()) {
        // The timers are members as well as children. Members are destroyed before the QObject
        // base deletes its children, so they are not deleted twice.
        t.setParent(this);
        t.setInterval(interval);
        // The waiting timers tick again while they wait; the others run once per start.
        t.setSingleShot(&t != &TimerRefreshing && &t != &TimerRefreshingRoot && &t != &TimerExpandAll);
        // A null tick means no handler of the window is connected here.
        if (tick) connect(&t, &QTimer::timeout, this, tick);
    };
    timer(TimerRefreshing, 1, &TfrmObjects4::TimerRefreshingTick);
    timer(TimerRefreshingRoot, 100, &TfrmObjects4::TimerRefreshingRootTick);
    timer(TimerMoves, 10, nullptr);
    connect(&TimerMoves, &QTimer::timeout, &TimerMoves, &QTimer::stop);
    timer(TimerPath, 200, &TfrmObjects4::TimerPathTick);
    timer(TimerDetail, 250, &TfrmObjects4::TimerDetailTick);
    timer(TimerPreviews, 50, &TfrmObjects4::TimerPreviewsTick);
    timer(TimerSysEditGroups, 25, &TfrmObjects4::TimerSysEditGroupsTick);
    timer(TimerChangeClass, 200, &TfrmObjects4::TimerChangeClassTimer);
    timer(TimerDocPreview, 200, nullptr);
    timer(TimerLargeIcons, 50, nullptr);
    timer(TimerObjHistRefresh, 50, nullptr);
    timer(TimerHistDocPreview, 200, nullptr);
    timer(TimerWait, 50, &TfrmObjects4::TimerWaitTick);
    timer(TimerExpandAll, 50, &TfrmObjects4::TimerExpandAllTick);
}

// Recomputes enabled states from the current connection, focus and loading state; it needs the
// results of CreateParts and CreateActions.
void TfrmObjects4::UpdateActions() {
    const bool connected = Connection != nullptr;
    acRefresh->setEnabled(RefreshEnabled());
    PVirtualNode focused = vstTree->FocusedNode();
    // Contains is tested before NodeData is followed, so a focused node that Nodes does not hold
    // is never read. The database root has an empty key and does not count.
    const bool keyed = focused && Nodes && Nodes->Contains(focused) && !NodeData(focused)->Key.IsEmpty();
    acRefreshCurrent->setEnabled(connected && keyed);
    PVirtualNode first = vstTree->GetFirst();
    // A first node with a key means the tree starts at some object, not at the database root, so
    // there is a root to return to.
    acRootLevel->setEnabled(connected && first && !NodeData(first)->Key.IsEmpty());
    // Stays off while a move up, a node load or a root refresh is under way, and while the focus
    // is in the system edit grid or the lookup field. edLookup may still be null.
    acUpOneLevel->setEnabled(connected && !UpRoot && !LoadingNode && !TimerRefreshingRoot.isActive() && first &&
                             !vstSysEdit->hasFocus() && !vstSysEdit->IsEditing() &&
                             !(edLookup && edLookup->hasFocus()));
    acNewWindow->setEnabled(connected && OnNewWindow && keyed);
    for (QAction* a : {acCollapseAll, acCollapsePartial, acExpandAll}) a->setEnabled(connected && first && keyed);
    UpdateObjectActions();
    UpdateListActions();
}

// Refuses a refresh while one is running or any level is pending or awaited, so two loads do not
// overlap. It also needs a connection and a DetailKey.
bool TfrmObjects4::RefreshEnabled() const {
    return Connection && !DetailKey.IsEmpty() && !Refreshing && PendingLevels.Count() == 0 &&
           AwaitedLevels.Count() == 0;
}

// Tells an empty database from no database at all; the tree draws the result only when it has no
// nodes.
std::string TfrmObjects4::EmptyTreeText() const {
    return Connection ? LangConst("LS_EMPTY") : LangConst("STR_NODBSELECTED", "Není vybrána databáze");
}

}  // namespace kx
