/*
 * Shows two class trees side by side and, below them, a tree of join classes with their member
 * classes. Expanding a node sends a request and records the node in pending_. The answer arrives
 * later in ProcessStream, which passes it to the method that builds or updates nodes. Top-level
 * classes are sorted into one group node per solution, and the combo box above each tree decides
 * which group is visible. pending_, groups_ and joinedFocus_ hold raw node pointers, so they must
 * be reset whenever the trees are emptied. Unsaved edits sit in buffer_, and closing the window or
 * switching the connection asks before dropping them.
 */
#include "client/ui/joins/join_classes_window.h"

#include <QAction>
#include <QCheckBox>
#include <QComboBox>
#include <QEvent>
#include <QFont>
#include <QGroupBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSplitter>
#include <QToolBar>
#include <QVBoxLayout>

#include "client/core/caches/solution_list.h"
#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/records/record_keys.h"
#include "client/core/records/record_readers.h"
#include "client/core/session/open_databases.h"
#include "client/core/session/refresh_event.h"
#include "client/ui/admin/classes/solution_catalogue.h"
#include "client/ui/picture_icons.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"
#include "common/ui/controls/colour_drawing.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace {

// The class data kind of the refresh bus.
constexpr int kRefreshClassData = 13;
// ApplyChildren drops rows whose class ID is one of these two. The value -9998 also serves as the
// key of the group for solution 0, which is a node made here and not a row from the server.
constexpr int64_t kHiddenClass1 = -9999, kHiddenClass2 = -9998;

// Selects the source classes mapped to one destination class. DEST_SOL_ID and DEST_ID must stay in
// the column list, because ApplyMembers uses them to find the join a row belongs to. For the key
// {0, 25} the condition ends as "cm.dest_sol_id=0 and cm.dest_id=25". The outer join on objects
// keeps mappings that have no default parent.
std::string MemberQuery(const TRPL_KEY& join) {
    return "select cm.DEST_SOL_ID, cm.DEST_ID, c.*,        cm.FLAG_PARENT as USE_JPARENT,         "
           "cm.DEST_DEF_PARENT_ID as DEF_PARENT_ID,         o.NAME as DEF_PARENT_NAME  from class_map cm  left join "
           "classes c on c.SOL_ID=cm.SOURCE_SOL_ID and c.CLASS_ID=cm.SOURCE_ID   left outer join objects o on "
           "o.OBJECT_ID=cm.DEST_DEF_PARENT_ID  where cm.dest_sol_id=" +
           std::to_string(join.DbID) + " and cm.dest_id=" + std::to_string(join.ID);
}

std::string JoinText(const char* component, const char* def) {
    return LangComponentProperty("TfrmJoinClasses", component, "Caption", def);
}

}  // namespace

// The trees are created without a parent because the node wrappers need them at once;
// CreateControls gives them their parents. The calls in the body depend on their order:
// UpdateActions and the text and palette updates use widgets and actions that must exist by then.
TfrmJoinClasses::TfrmJoinClasses(QWidget* parent)
    : TQVC_Form(parent),
      vstTree1(new TVirtualStringTree),
      vstTree2(new TVirtualStringTree),
      vstJoined(new TVirtualStringTree),
      Nodes1(*vstTree1, [this](const TJoinNode& d) { return NodeText(d, false); }),
      Nodes2(*vstTree2, [this](const TJoinNode& d) { return NodeText(d, false); }),
      NodesJoined(*vstJoined, [this](const TJoinNode& d) { return NodeText(d, true); }) {
    setObjectName("frmJoinClasses");
    // Dialogs go through these replaceable callbacks, so the rest of the class asks and reports
    // without calling MsgDlg itself.
    Warn = [](const std::string& text) { MsgDlg(mtWarning, text); };
    Ask = [](const std::string& text) { return MsgDlg(mtQuestion, text) == IDYES; };
    ShowSummary = [](bool ok, const std::string& text, const std::string& detail) {
        MsgDlg(ok ? mtInformation : mtWarning, text, detail);
    };
    ShowError = [](const std::string& text, const std::string& detail) { MsgDlg(mtWarning, text, detail); };
    count_.OnFinished = [this](TBaseDataCMM&) {
        lbInfo->setText(QString::fromStdString(ShowCountText(count_)));
        UpdateActions();
    };
    CreateControls();
    CreateActions();
    AfterLanguageChange();
    AfterOptionsChange();
    UpdateActions();
    resize(760, 560);
}

TfrmJoinClasses::~TfrmJoinClasses() {
    BeginDestroy();
    // The callback writes to lbInfo, so it is detached before the counter loses its connection and
    // can no longer run during teardown.
    count_.OnFinished = nullptr;
    count_.SetConnection(nullptr);
    buffer_.Clear();
    for (auto* nodes : {&Nodes1, &Nodes2, &NodesJoined}) nodes->Clear();
    // Calls the base version directly: the override in this class would also refill the combo
    // boxes and update captions and actions of a window that is going away.
    if (Connection) TQVC_Form::SetConnection(nullptr);
}

void TfrmJoinClasses::CreateControls() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(2, 2, 2, 2);
    auto* split = new QSplitter(Qt::Vertical, this);
    layout->addWidget(split, 1);
    auto* upper = new QWidget(split);
    upper->setObjectName("pnlClasses");
    auto* upperLayout = new QHBoxLayout(upper);
    upperLayout->setContentsMargins(0, 0, 0, 0);
    // Builds one column of the upper half. The combo is passed as a reference to the pointer so
    // the lambda can fill the member itself, and a null check argument means the column gets no
    // check box, as on the left side.
    auto side = [this, upper, upperLayout](QComboBox*& combo, const char* comboName, TVirtualStringTree* tree,
                                           const char* treeName, QCheckBox** check) {
        auto* column = new QWidget(upper);
        auto* columnLayout = new QVBoxLayout(column);
        columnLayout->setContentsMargins(0, 0, 0, 0);
        auto* top = new QHBoxLayout;
        combo = new QComboBox(column);
        combo->setObjectName(comboName);
        top->addWidget(combo, 1);
        if (check) {
            *check = new QCheckBox(column);
            (*check)->setObjectName("chbSecond");
            (*check)->setChecked(true);
            top->addWidget(*check);
        }
        columnLayout->addLayout(top);
        tree->setParent(column);
        tree->setObjectName(treeName);
        tree->Header()->setVisible(false);
        tree->setSelectionMode(QAbstractItemView::SingleSelection);
        tree->installEventFilter(this);
        // The flag from the server shows an expander before any child is loaded. The test for real
        // children covers group nodes, for which GroupNode sets no flag.
        tree->OnHasChildren = [this, tree](PVirtualNode node) {
            const TJoinNode* d = Node(tree, node);
            return d && (d->Data.HasChildren || !node->Children.empty());
        };
        tree->OnGetCellData = [this, tree](PVirtualNode node, int, int role) { return CellData(tree, node, role); };
        // Returns a loading note while the node waits in the pending list of its side, and an
        // empty string otherwise.
        tree->OnGetStaticText = [this, tree](PVirtualNode node, int) { return PendingText(tree == vstTree1 ? 0 : 1, node); };
        columnLayout->addWidget(tree, 1);
        upperLayout->addWidget(column, 1);
    };
    side(cmbSol1, "cmbSol1", vstTree1, "vstTree1", nullptr);
    tbClasses = new QToolBar(upper);
    tbClasses->setObjectName("tbClasses");
    tbClasses->setOrientation(Qt::Vertical);
    upperLayout->addWidget(tbClasses);
    side(cmbSol2, "cmbSol2", vstTree2, "vstTree2", &chbSecond);
    pnlJoined = new QWidget(split);
    pnlJoined->setObjectName("pnlJoined");
    auto* lower = new QVBoxLayout(pnlJoined);
    lower->setContentsMargins(0, 0, 0, 0);
    ToolBar = new QToolBar(pnlJoined);
    ToolBar->setObjectName("ToolBar");
    ToolBar->setToolButtonStyle(Qt::ToolButtonTextOnly);
    lower->addWidget(ToolBar);
    vstJoined->setParent(pnlJoined);
    vstJoined->setObjectName("vstJoined");
    vstJoined->Header()->setVisible(false);
    vstJoined->setSelectionMode(QAbstractItemView::SingleSelection);
    vstJoined->installEventFilter(this);
    vstJoined->OnGetCellData = [this](PVirtualNode node, int, int role) { return CellData(vstJoined, node, role); };
    lower->addWidget(vstJoined, 1);
    auto* bottom = new QHBoxLayout;
    auto* info = new QVBoxLayout;
    lbInfo = new QLabel("---", pnlJoined);
    lbInfo->setObjectName("lbInfo");
    lbInfo->setWordWrap(true);
    btnShowCount = new QPushButton(pnlJoined);
    btnShowCount->setObjectName("btnShowCount");
    info->addWidget(lbInfo, 1);
    info->addWidget(btnShowCount, 0, Qt::AlignLeft);
    bottom->addLayout(info, 1);
    gbDefaultParent = new QGroupBox(pnlJoined);
    gbDefaultParent->setObjectName("gbDefaultParent");
    auto* parentLayout = new QVBoxLayout(gbDefaultParent);
    auto* label = new QLabel(gbDefaultParent);
    label->setObjectName("lbDefaultParent");
    cbUseJuncturedParent = new QCheckBox(gbDefaultParent);
    cbUseJuncturedParent->setObjectName("cbUseJuncturedParent");
    cbUseJuncturedParent->setProperty("Tag", 0);
    auto* pick = new QHBoxLayout;
    edDefaultParent = new QLineEdit(gbDefaultParent);
    edDefaultParent->setObjectName("edDefaultParent");
    edDefaultParent->setReadOnly(true);
    edDefaultParent->setProperty("Tag", 0);
    btnDefaultParent = new QPushButton("...", gbDefaultParent);
    btnDefaultParent->setObjectName("btnDefaultParent");
    btnDefaultParent->setMaximumWidth(30);
    pick->addWidget(edDefaultParent, 1);
    pick->addWidget(btnDefaultParent);
    parentLayout->addWidget(label);
    parentLayout->addWidget(cbUseJuncturedParent);
    parentLayout->addLayout(pick);
    bottom->addWidget(gbDefaultParent, 1);
    lower->addLayout(bottom);
    split->setStretchFactor(0, 3);
    split->setStretchFactor(1, 2);
    for (TVirtualStringTree* tree : {vstTree1, vstTree2, vstJoined}) {
        connect(tree->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateActions(); });
        // A double click follows the state of the edit action, so it does nothing while editing is
        // disabled.
        connect(tree, &QAbstractItemView::doubleClicked, this, [this] {
            if (acEditClass->isEnabled()) EditClass();
        });
    }
    // The index in the signal is not used; the whole tree is scanned for expanded nodes without
    // children. Expand itself rejects group nodes and nodes whose request is already running, so
    // repeated scans send nothing twice.
    for (int s = 0; s < 2; ++s)
        connect(Tree(s), &QTreeView::expanded, this, [this, s](const QModelIndex&) {
            // The node the view expanded: the focused one, or the one whose flag changed.
            for (PVirtualNode n = Tree(s)->GetFirst(); n; n = Tree(s)->GetNext(n))
                if (n->Expanded && n->Children.empty()) Expand(s, n);
        });
    // JoinedFocusChanged must receive the node that is losing the focus, so joinedFocus_ is moved
    // to the new node only afterwards.
    connect(vstJoined->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] {
        JoinedFocusChanged(joinedFocus_);
        joinedFocus_ = vstJoined->FocusedNode();
        UpdateActions();
    });
    // Qt emits clicked for user input but not for setChecked, so Tag becomes 1 only when the user
    // changes the box while a join node is focused. Filling the box from code leaves the mark
    // alone.
    connect(cbUseJuncturedParent, &QCheckBox::clicked, this, [this] {
        if (vstJoined->FocusedNode()) cbUseJuncturedParent->setProperty("Tag", 1);
        UpdateActions();
    });
    connect(btnDefaultParent, &QPushButton::clicked, this, [this] { PickDefaultParent(); });
    // Connected after the box was checked in the side lambda, so that first setChecked does not
    // run this handler.
    connect(chbSecond, &QCheckBox::toggled, this, [this](bool on) {
        cmbSol2->setEnabled(on);
        vstTree2->setEnabled(on);
        UpdateActions();
    });
    for (int s = 0; s < 2; ++s)
        connect(s == 0 ? cmbSol1 : cmbSol2, &QComboBox::currentIndexChanged, this, [this, s] {
            // While FillSolutions rebuilds the lists the index changes several times; filling_
            // keeps those changes from restarting the side.
            if (!filling_ && Connection) RestartSide(s);
        });
}

// --- window base ---

void TfrmJoinClasses::GetDesktopProperties(StringList& paths, bool& isVisible) {
    TQVC_Form::GetDesktopProperties(paths, isVisible);
    paths.push_back("pnlJoined.Height");
}

void TfrmJoinClasses::AfterLanguageChange() {
    TQVC_Form::AfterLanguageChange();
    // The caption carries a suffix for the connection, which is why SetConnection calls this
    // method too and not just a change of language.
    SetCaption(LangComponentProperty("TfrmJoinClasses", "self", "Caption", "Spojení tříd") +
               ConnectionCaptionSuffix(Connection, LangConst("STR_LOCALHOSTALIAS", "místní")));
    chbSecond->setText(QString::fromStdString(JoinText("chbSecond", "Aktivní")));
    btnShowCount->setText(QString::fromStdString(JoinText("btnShowCount", "Zobraz počet")));
    gbDefaultParent->setTitle(QString::fromStdString(JoinText("gbDefaultParent", " Výchozí umístění ve stromu   ")));
    findChild<QLabel*>("lbDefaultParent")->setText(QString::fromStdString(JoinText("lbDefaultParent", "Výchozí rodič")));
    cbUseJuncturedParent->setText(
        QString::fromStdString(JoinText("cbUseJuncturedParent", "Použít propojení rodiče")));
    for (TVirtualStringTree* tree : {vstTree1, vstTree2, vstJoined}) tree->viewport()->update();
}

void TfrmJoinClasses::AfterOptionsChange() {
    const TKartexConf& conf = KartexConf();
    for (TVirtualStringTree* tree : {vstTree1, vstTree2, vstJoined}) {
        QPalette palette = tree->palette();
        palette.setColor(QPalette::Base, ToQColor(conf.WColor_Classes));
        tree->setPalette(palette);
        tree->setMouseTracking(conf.useHotTrack);
    }
}

void TfrmJoinClasses::RefreshData() {
    // Triggering the action instead of calling Reload makes a disabled refresh action block this
    // path as well.
    if (acRefresh->isEnabled()) acRefresh->trigger();
}

// Status becomes 1 even when nothing is reloaded, which happens for events of another kind and for
// class changes that arrive while buffer_ holds edits.
void TfrmJoinClasses::DoRefreshEvent(const TRefreshEvent& event, int, int& status) {
    if (!acRefresh->isEnabled()) {
        status = 2;  // a save runs: the event waits
        return;
    }
    status = 1;
    // Another window changed classes: unsaved edits are not thrown away unasked.
    if (event.Key.Kind == kRefreshClassData && buffer_.Empty()) Reload();
}

// The connection is tested first because its socket is read right after; without a connection the
// window does not count as idle.
bool TfrmJoinClasses::Idle() const { return Connection && !ConnectionBusy(Connection->Socket.get()); }

// Only asks and clears nothing. A caller that gets true has to empty buffer_ itself, as DoClose
// and SetConnection do.
bool TfrmJoinClasses::MayDiscardBuffer() {
    if (buffer_.Empty()) return true;
    return Ask(LangConst("MT_JOIN_DISCARD", "Neuložené změny spojení tříd budou ztraceny. Pokračovat?"));
}

void TfrmJoinClasses::DoClose(TCloseAction& action) {
    if (!MayDiscardBuffer()) {
        // caNone keeps the window open, and returning here leaves the edits and a running count
        // untouched.
        action = caNone;
        return;
    }
    buffer_.Clear();
    count_.Cancel();
    TQVC_Form::DoClose(action);
}

void TfrmJoinClasses::SetConnection(TConnectionRec* connection) {
    if (connection == Connection) return;
    // If the user refuses, the old connection stays with its trees and edits, so a caller cannot
    // assume that the switch took place.
    if (Connection && !MayDiscardBuffer()) return;
    // These lists point into the trees, so they are emptied before the nodes they refer to are
    // removed.
    for (auto& p : pending_) p.clear();
    for (auto& g : groups_) g.clear();
    TQVC_Form::SetConnection(connection);
    buffer_.Clear();
    for (auto* nodes : {&Nodes1, &Nodes2, &NodesJoined}) nodes->Clear();
    joinedFocus_ = nullptr;
    // The combo boxes are filled before Reload so that SideSolution already gives the chosen
    // solution when the group nodes are created.
    FillSolutions();
    AfterLanguageChange();
    if (Connection) Reload();
    UpdateActions();
}

void TfrmJoinClasses::FillSolutions() {
    filling_ = true;
    for (QComboBox* combo : {cmbSol1, cmbSol2}) {
        combo->clear();
        // With no open database the combo stays empty, its index is -1, and SideSolution then
        // reports that no solution is chosen.
        if (!OpenDatabase || !OpenDatabase->Solutions) continue;
        const TKX_SolutionList& list = *OpenDatabase->Solutions;
        for (int i = 0; i < list.GetCount(); ++i) {
            const TKX_Solution& s = list.GetSolution(i);
            // Solutions with IDs up to 16 are not offered: 16 is skipped, while 17 appears as "17
            // - " followed by its name. The numeric ID is stored as item data, so the text is
            // never parsed back.
            if (s.SolId <= 16) continue;
            combo->addItem(QString::fromStdString(std::to_string(s.SolId) + " - " + s.Name), s.SolId);
        }
        // Preselects the current solution, falls back to the first entry if it is not listed, and
        // leaves the index at -1 if the list is empty.
        const int current = combo->findData(GetSolId());
        combo->setCurrentIndex(current >= 0 ? current : combo->count() > 0 ? 0 : -1);
    }
    filling_ = false;
}

// Returns -1 when nothing is selected, which the group code takes as "show all groups".
int TfrmJoinClasses::SideSolution(int side) const {
    const QComboBox* combo = side == 0 ? cmbSol1 : cmbSol2;
    return combo->currentIndex() >= 0 ? combo->currentData().toInt() : -1;
}

// --- loading ---

void TfrmJoinClasses::Reload() {
    if (!Connection) return;
    // Edits are discarded here without a question, so the decision must be made before the call.
    // DoRefreshEvent, for instance, calls this only when buffer_ is empty.
    buffer_.Clear();
    for (auto& p : pending_) p.clear();
    for (auto& g : groups_) g.clear();
    for (auto* nodes : {&Nodes1, &Nodes2, &NodesJoined}) nodes->Clear();
    joinedFocus_ = nullptr;
    // Tag 0 means no edit by the user; the marks belong to the join that was focused before and
    // must not carry over to the reloaded tree.
    cbUseJuncturedParent->setProperty("Tag", 0);
    edDefaultParent->setProperty("Tag", 0);
    edDefaultParent->clear();
    for (int s = 0; s < 2; ++s) RestartSide(s);
    UpdateActions();
}

// Starts one tree again from a single placeholder that stands for the connection. Its key stays
// empty, so the request from Expand carries no key and the answer fills the tree from the top. The
// joined tree is left as it is.
void TfrmJoinClasses::RestartSide(int side) {
    pending_[side].clear();
    groups_[side].clear();
    NodesOf(Tree(side)).Clear();
    PVirtualNode placeholder = static_cast<PVirtualNode>(NodesOf(Tree(side)).AddChild(nullptr));
    TJoinNode& d = NodesOf(Tree(side)).Data(placeholder);
    d.Placeholder = true;
    d.Data.HasChildren = 1;
    NodesOf(Tree(side)).ShowText(placeholder);
    Expand(side, placeholder);
}

void TfrmJoinClasses::Expand(int side, PVirtualNode node) {
    TJoinNode* d = Node(Tree(side), node);
    // Only a loaded class node or the placeholder may ask for children, and only while it has
    // none. Group nodes get their content from ApplyChildren and are never requested.
    if (!d || !Connection || !node->Children.empty() || d->Kind != jnkLoaded) return;
    if (ConnectionBusy(Connection->Socket.get())) {
        // The expansion waits for an idle connection and tries again.
        QTimer::singleShot(50, this, [this, side, node] {
            if (NodesOf(Tree(side)).Contains(node)) Expand(side, node);
        });
        return;
    }
    if (std::find(pending_[side].begin(), pending_[side].end(), node) != pending_[side].end()) return;
    pending_[side].push_back(node);
    const std::string params = d->Data.Key.IsEmpty() ? std::string() : "\"key=" + KeyToStr(d->Data.Key) + "\"";
    // A refused request gets no answer, so the node leaves the pending list at once. Otherwise it
    // would keep its loading note and the check above would block another attempt.
    if (SendCommand("getClassChildren", params) == srRefused) std::erase(pending_[side], node);
    Tree(side)->viewport()->update();
}

// The resulting rows are merged into the joined tree by ApplyMembers, which relies on the two DEST
// columns of the query.
void TfrmJoinClasses::RequestMembers(const TRPL_KEY& join) { SendCommand("sqlSelect", MemberQuery(join)); }

int TfrmJoinClasses::IconImage(const TRPL_KEY& key) const {
    // -1 stands for no picture; CellData draws an icon only for an index of 0 or more.
    if (!OpenDatabase || !Connection || key.IsEmpty()) return -1;
    return OpenDatabase->Icons.GetImageIndex(RplConnKeyFromRec(key, *Connection));
}

// Returns the existing group of this side or creates it, in which case it goes under parent.
// Solution 20 gets the key {20, 0} and is listed under 20, while solution 0 gets {0, -9998} and is
// listed under -9998.
PVirtualNode TfrmJoinClasses::GroupNode(int side, PVirtualNode parent, int64_t solId) {
    const int64_t groupKey = solId == 0 ? -9998 : solId;
    for (const auto& [key, node] : groups_[side])
        if (key == groupKey) return node;
    auto& nodes = NodesOf(Tree(side));
    PVirtualNode group = static_cast<PVirtualNode>(nodes.AddChild(parent));
    TJoinNode& d = nodes.Data(group);
    d.Kind = jnkGroup;
    d.Data.Key = solId == 0 ? TRPL_KEY{0, -9998} : TRPL_KEY{solId, 0};
    d.Data.ImageIndex = -1;
    TSolution entry;
    // A known solution with short code "AB" and description "Stock" reads "AB-Stock". An unknown
    // one, or one without a short code, falls back to the general text with its number.
    d.Data.Name = FindSolutionInfo(static_cast<int32_t>(solId), entry) && !entry.ShortCode.empty()
                      ? entry.ShortCode + "-" + entry.Description
                      : "Skupina typů " + std::to_string(solId);
    groups_[side].emplace_back(groupKey, group);
    nodes.ShowText(group);
    Tree(side)->SetExpanded(group, true);
    const int shown = SideSolution(side);
    // A new group follows the current combo choice at once. As the combo lists only IDs above 16,
    // the group of solution 0 is hidden as soon as a solution is chosen.
    Tree(side)->SetVisible(group, shown < 0 || shown == solId);
    return group;
}

void TfrmJoinClasses::ApplyChildren(int side, const TRPL_KEY& key, const std::string& stream) {
    TVirtualStringTree* tree = Tree(side);
    PVirtualNode waiting = nullptr;
    // Finds the node that asked for this key. Both keys must also agree on being empty, so an
    // answer without a key reaches only the placeholder. A side with no waiting node ignores the
    // answer.
    for (PVirtualNode n : pending_[side])
        if (const TJoinNode* d = Node(tree, n); d && SameKey(d->Data.Key, key) && d->Data.Key.IsEmpty() == key.IsEmpty())
            waiting = n;
    if (!waiting) return;
    // Removed before the stream is parsed, so an unreadable answer also ends the loading state and
    // the node can be requested again.
    std::erase(pending_[side], waiting);
    auto& nodes = NodesOf(tree);
    nodes.DeleteChildren(waiting);
    XmlDocument doc;
    try {
        doc = XmlDocument::LoadMemory(stream, "classChildren");
    } catch (const EKxError&) {
        return;
    }
    if (!doc.root()) return;
    const int gen = GetDbVersion();
    std::vector<PVirtualNode> groups;
    for (const XmlNode& row : doc.root().children("R")) {
        TClassData data;
        ReadClassData(gen, row, &data);
        if (data.Key.ID == kHiddenClass1 || data.Key.ID == kHiddenClass2) continue;
        PVirtualNode child = static_cast<PVirtualNode>(nodes.AddChild(waiting));
        data.ImageIndex = data.Key.ID != 0 ? IconImage(data.IconKey) : -1;
        nodes.Data(child).Data = data;
        nodes.ShowText(child);
        // A class without a parent moves from the requesting node to the group of its solution: a
        // row with DbID 20 lands in group 20. Each group touched is noted once, so it is sorted
        // only once after the loop.
        if (data.ParentKey.IsEmpty()) {
            PVirtualNode group = GroupNode(side, waiting, data.Key.DbID);
            tree->MoveTo(child, group);
            if (std::find(groups.begin(), groups.end(), group) == groups.end()) groups.push_back(group);
            // Classes of solution 0 with a nonzero ID are also shown as joins below. Both sides
            // load the same classes, so the lookup keeps the second answer from adding a join
            // again and requesting its members twice.
            if (data.Key.DbID == 0 && data.Key.ID != 0 && !FindByKey(vstJoined, data.Key)) {
                PVirtualNode join = static_cast<PVirtualNode>(NodesJoined.AddChild(nullptr));
                NodesJoined.Data(join).Data = data;
                NodesJoined.ShowText(join);
                RequestMembers(data.Key);
            }
        }
    }
    tree->SetExpanded(waiting, true);
    for (PVirtualNode group : groups) SortChildren(tree, group);
    // Sorts the direct children, which at the top level are the groups themselves; their contents
    // were sorted just before.
    SortChildren(tree, waiting);
    UpdateActions();
}

void TfrmJoinClasses::ApplyMembers(const std::string& stream) {
    XmlDocument doc;
    try {
        doc = XmlDocument::LoadMemory(stream, "classMembers");
    } catch (const EKxError&) {
        return;
    }
    if (!doc.root()) return;
    const int gen = GetDbVersion();
    for (const XmlNode& row : doc.root().children("R")) {
        TRPL_KEY joinKey;
        // A row that does not name its join cannot be placed and is skipped, as is one whose join
        // is not in the tree.
        if (!ReadRplKey(row, joinKey, {"DEST_SOL_ID", "DEST_ID"})) continue;
        PVirtualNode join = nullptr;
        for (PVirtualNode n = vstJoined->GetFirst(); n && !join; n = vstJoined->GetNextSibling(n))
            if (SameKey(NodesJoined.Data(n).Data.Key, joinKey)) join = n;
        if (!join) continue;
        TClassData data;
        ReadClassData(gen, row, &data);
        // A member already listed under the join is updated in place, so receiving the same rows
        // again creates no duplicates.
        PVirtualNode member = nullptr;
        for (PVirtualNode n = vstJoined->GetFirstChild(join); n && !member; n = vstJoined->GetNextSibling(n))
            if (SameKey(NodesJoined.Data(n).Data.Key, data.Key)) member = n;
        if (!member) member = static_cast<PVirtualNode>(NodesJoined.AddChild(join));
        data.ImageIndex = IconImage(data.IconKey);
        NodesJoined.Data(member).Data = data;
        NodesJoined.ShowText(member);
    }
}

void TfrmJoinClasses::ApplyClass(const std::string& stream) {
    XmlDocument doc;
    try {
        doc = XmlDocument::LoadMemory(stream, "class");
    } catch (const EKxError&) {
        return;
    }
    const XmlNode row = doc.root() ? doc.root().child("R") : XmlNode();
    if (!row) return;
    TClassData data;
    ReadClassData(GetDbVersion(), row, &data);
    for (TVirtualStringTree* tree : {vstTree1, vstTree2})
        if (PVirtualNode node = FindByKey(tree, data.Key)) {
            data.ImageIndex = IconImage(data.IconKey);
            // Only the class data is replaced; the node keeps its kind and its children.
            NodesOf(tree).Data(node).Data = data;
            NodesOf(tree).ShowText(node);
            // The name may have changed, so the siblings are sorted again. A top-level node passes
            // nullptr, which SortChildren turns back into the root.
            SortChildren(tree, node->Parent == tree->RootNode() ? nullptr : node->Parent);
            return;
        }
}

// Orders by name without regard to case, so "abc" and "ABC" count as equal. Nodes without data
// also compare as equal to anything, which keeps the comparison from reading a null pointer.
void TfrmJoinClasses::SortChildren(TVirtualStringTree* tree, PVirtualNode parent) {
    tree->SortChildren(parent ? parent : tree->RootNode(), [this, tree](PVirtualNode a, PVirtualNode b) {
        const TJoinNode* x = Node(tree, a);
        const TJoinNode* y = Node(tree, b);
        if (!x || !y) return false;
        return QString::fromStdString(x->Data.Name).compare(QString::fromStdString(y->Data.Name), Qt::CaseInsensitive) <
               0;
    });
}

void TfrmJoinClasses::ApplyGroupVisibility(int side) {
    const int shown = SideSolution(side);
    // The stored key -9998 is turned back into solution 0 before comparing. With solution 20
    // chosen, the group with key 20 is shown and the one with key -9998 compares as 0 and is
    // hidden.
    for (const auto& [key, node] : groups_[side])
        Tree(side)->SetVisible(node, shown < 0 || shown == (key == -9998 ? 0 : key));
}

// --- answers ---

void TfrmJoinClasses::ProcessStream(TPrcResponse& response) {
    const std::string& header = response.StreamName;
    // The header is split at the first blank: the part before it selects the handler and the rest
    // holds the parameters of the request. A header without a blank is all name and leaves the
    // parameters empty.
    const size_t blank = header.find(' ');
    const std::string name = header.substr(0, blank);
    const std::string rest = blank == std::string::npos ? std::string() : header.substr(blank + 1);
    if (name.empty())
        ApplyMembers(response.Stream);
    else if (SameTextAscii(name, "class"))
        ApplyClass(response.Stream);
    else if (SameTextAscii(name, "classChildren"))
        for (int s = 0; s < 2; ++s) ApplyChildren(s, KeyFromParams(rest), response.Stream);
    UpdateActions();
}

void TfrmJoinClasses::ProcessCommand(TPrcResponse& response) {
    if (SameTextAscii(response.Event, "rowsAffected")) return;
    // The event does not tell which request it belongs to, so the waiting nodes of both sides are
    // released. Their loading notes disappear and they can be expanded again.
    for (auto& p : pending_) p.clear();
    if (SameTextAscii(response.Event, "commandFail") || SameTextAscii(response.Event, "commandWarning"))
        ShowError(LangConst("MT_COMMONERROR", "Obecná chyba."), response.Params);
    else
        ShowError(response.Event, response.Params);
    UpdateActions();
}

// --- nodes ---

TVirtualTreeNodes<TJoinNode>& TfrmJoinClasses::NodesOf(TVirtualStringTree* tree) const {
    // The const_cast lets const lookups share this accessor while loaders still get writable
    // nodes. Any tree other than the two upper ones yields NodesJoined.
    auto* self = const_cast<TfrmJoinClasses*>(this);
    return tree == vstTree1 ? self->Nodes1 : tree == vstTree2 ? self->Nodes2 : self->NodesJoined;
}

// Returns nullptr for a null node or one the tree no longer contains, so callers have to test the
// result before using it.
TJoinNode* TfrmJoinClasses::Node(TVirtualStringTree* tree, PVirtualNode node) const {
    auto& nodes = NodesOf(tree);
    return node && nodes.Contains(node) ? &nodes.Data(node) : nullptr;
}

// The focused node wins if it matches, which matters when a key occurs more than once, as a class
// may be a member of several joins. Groups and the placeholder are left out because their keys do
// not name a class.
PVirtualNode TfrmJoinClasses::FindByKey(TVirtualStringTree* tree, const TRPL_KEY& key) const {
    const auto matches = [&](PVirtualNode n) {
        const TJoinNode* d = Node(tree, n);
        return d && !d->Placeholder && d->Kind != jnkGroup && SameKey(d->Data.Key, key);
    };
    if (PVirtualNode focused = tree->FocusedNode(); focused && matches(focused)) return focused;
    for (PVirtualNode n = tree->GetFirst(); n; n = tree->GetNext(n))
        if (matches(n)) return n;
    return nullptr;
}

// Compares without regard to case and also requires the node to be visible, so a name is not found
// on a node hidden by the combo choice.
PVirtualNode TfrmJoinClasses::FindByName(TVirtualStringTree* tree, const std::string& name) const {
    const auto matches = [&](PVirtualNode n) {
        const TJoinNode* d = Node(tree, n);
        return d && !d->Placeholder && d->Kind != jnkGroup && tree->IsVisible(n) &&
               QString::fromStdString(d->Data.Name).compare(QString::fromStdString(name), Qt::CaseInsensitive) == 0;
    };
    if (PVirtualNode focused = tree->FocusedNode(); focused && matches(focused)) return focused;
    for (PVirtualNode n = tree->GetFirst(); n; n = tree->GetNext(n))
        if (matches(n)) return n;
    return nullptr;
}

QVariant TfrmJoinClasses::CellData(TVirtualStringTree* tree, PVirtualNode node, int role) const {
    const TJoinNode* d = Node(tree, node);
    if (!d) return {};
    switch (role) {
    case Qt::ToolTipRole:
        return d->Data.Note.empty() ? QVariant() : QVariant(QString::fromStdString(d->Data.Note));
    case Qt::FontRole:
        if (d->Data.StateFlag != 0) {
            // Starts from the font of the tree so that a class with a nonzero state differs only
            // by the strikeout.
            QFont font = tree->font();
            font.setStrikeOut(true);
            return font;
        }
        return {};
    case Qt::DecorationRole:
        if (OpenDatabase && d->Data.ImageIndex >= 0 && !d->Placeholder)
            return PictureIcon(OpenDatabase->GetSmallImages(), d->Data.ImageIndex);
        return {};
    default:
        return {};
    }
}

// In the joined tree a member from another solution is prefixed with its number: key {20, 5} named
// "Stock" reads "20 Stock". Joins have DbID 0 and show just the name, and the placeholder shows
// the connection instead.
std::string TfrmJoinClasses::NodeText(const TJoinNode& d, bool joined) const {
    if (d.Placeholder) return ConnectionDisplayName(Connection, "localhost");
    if (joined && d.Data.Key.DbID != 0 && d.Kind != jnkGroup) return std::to_string(d.Data.Key.DbID) + " " + d.Data.Name;
    return d.Data.Name;
}

std::string TfrmJoinClasses::PendingText(int side, PVirtualNode node) const {
    const auto& pending = pending_[side];
    if (std::find(pending.begin(), pending.end(), node) == pending.end()) return {};
    return "(" + LangConst("PG_LOADINGDATA", "Načítání dat...") + ")";
}

// Only notes which tree received the focus. The event still goes on to the base class, so the tree
// handles it as usual.
bool TfrmJoinClasses::eventFilter(QObject* watched, QEvent* event) {
    if (event->type() == QEvent::FocusIn)
        for (TVirtualStringTree* tree : {vstTree1, vstTree2, vstJoined})
            if (watched == tree) SetActiveTree(tree);
    return TQVC_Form::eventFilter(watched, event);
}

void TfrmJoinClasses::SetActiveTree(TVirtualStringTree* tree) {
    // Stored before UpdateActions runs, so the actions are evaluated with the newly focused tree
    // in place.
    activeTree_ = tree;
    UpdateActions();
}

}  // namespace kx
