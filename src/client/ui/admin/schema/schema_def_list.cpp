/*
 * Runs a list of schema definitions whose commands, texts and rules come from Kind and whose
 * records are kept by the derived class. RefreshData empties the rows and asks the server; the
 * answer reaches ProcessStream, where ReadList hands each row to TakeRow and FillList builds the
 * tree anew. Items hold an index into the records, so adding or removing records has to be
 * followed by FillList before the items are used again. Loading and StatusText are shared by these
 * steps and decide what the status line shows and whether a refresh is allowed.
 */
#include "client/ui/admin/schema/schema_def_list.h"

#include <QAction>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QToolBar>
#include <QTimer>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/net/oms_request.h"
#include "client/core/options/kartex_conf.h"
#include "client/ui/connections/client_data_module.h"
#include "client/core/records/record_keys.h"
#include "client/core/records/record_readers.h"
#include "client/core/schema/schema_sql.h"
#include "client/core/session/base_data_cmm.h"
#include "client/core/session/open_databases.h"
#include "client/ui/admin/schema/schema_editor_rows.h"
#include "client/ui/pickers/picker_layout.h"
#include "common/language/language_manager.h"
#include "common/records/dataset_writer.h"
#include "common/ui/controls/colour_drawing.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/model/translate_form.h"
#include "common/ui/named_action.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace schema_def_list {

QAction* ListAction(QWidget* owner, const char* name, const char* text, QKeySequence key) {
    return AddNamedAction(owner, name, QString::fromUtf8(text), key);
}

// A row of the list: the id column sorts larger ids first, columns 2 to the
// kind's last text column by their texts, every other column by the name.
class TSchemaDefItem : public QTreeWidgetItem {
public:
    TSchemaDefItem(QTreeWidget* tree, const QStringList& texts, int64_t id, int lastTextColumn)
        : QTreeWidgetItem(tree, texts), id_(id), lastTextColumn_(lastTextColumn) {}

    bool operator<(const QTreeWidgetItem& other) const override {
        const auto* that = dynamic_cast<const TSchemaDefItem*>(&other);
        if (!that) return QTreeWidgetItem::operator<(other);
        // An item outside a tree has no sort column and is compared by name.
        const int column = treeWidget() ? treeWidget()->sortColumn() : 1;
        // Turned round on purpose: with the ascending indicator, id 12 stands before id 7. The
        // numbers are compared, not their texts.
        if (column == 0) return id_ > that->id_;
        const int by = column >= 2 && column <= lastTextColumn_ ? column : 1;
        // Both texts are lowered first, so case does not affect the order, and accented letters
        // sort as the user's locale wants.
        return QString::localeAwareCompare(text(by).toLower(), other.text(by).toLower()) < 0;
    }

private:
    int64_t id_;
    int lastTextColumn_;
};

}  // namespace schema_def_list

using namespace schema_def_list;

TfrmSchemaDefList::TfrmSchemaDefList(const TSchemaDefKind& kind, QWidget* parent)
    : TQVC_Form(parent), Kind(kind) {
    setObjectName(kind.ObjectName);
    setToolTip(QString::fromUtf8(kind.Caption));
    resize(640, 420);
    acNew = ListAction(this, "acNew", "Nový", Qt::Key_Insert);
    acEdit = ListAction(this, "acEdit", "Upravit", Qt::CTRL | Qt::Key_Return);
    acDelete = ListAction(this, "acDelete", "Smazat", Qt::CTRL | Qt::Key_Delete);
    acRefresh = ListAction(this, "acRefresh", "Obnovit", Qt::Key_F5);
    acSecurity = ListAction(this, "acSecurity", "Práva", {});
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* tools = new QToolBar(this);
    tools->setObjectName("tools");
    for (QAction* a : {acNew, acEdit, acDelete, acRefresh}) tools->addAction(a);
    tbFilterBySOL = new QToolButton(this);
    tbFilterBySOL->setObjectName("tbFilterBySOL");
    tbFilterBySOL->setCheckable(true);
    tbFilterBySOL->setText(QString::fromUtf8("Všechny"));
    tbFilterBySOL->setToolTip(QString::fromUtf8("Zobrazit pouze použité v řešení"));
    tools->addWidget(tbFilterBySOL);
    tools->addAction(acSecurity);
    layout->addWidget(tools);
    vstList = new TSchemaRowsTree(this);
    vstList->setObjectName("vstList");
    vstList->setProperty("Tag", kind.ListTag);
    vstList->setRootIsDecorated(false);
    vstList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vstList->setDragDropMode(QAbstractItemView::DragOnly);
    vstList->setContextMenuPolicy(Qt::ActionsContextMenu);
    vstList->addActions({acNew, acEdit, acDelete, acSecurity, acRefresh});
    vstList->setSortingEnabled(true);
    // Typing finds a row by the beginning of its text in the sort column.
    TypeSearch = new TListTypeSearch(vstList, {[this](const QTreeWidgetItem* item) {
                                         return item->text(std::max(0, vstList->sortColumn()));
                                     }});
    TypeSearch->OnSearchText = [this](const QString& typed) {
        StatusText = typed.isEmpty() ? std::string()
                                     : LangConst("STR_SEARCHING", "Hledání:") + " " + typed.toStdString();
        lbStatus->setText(QString::fromStdString(StatusText));
    };
    layout->addWidget(vstList, 1);
    auto* status = new QHBoxLayout;
    lbStatus = new QLabel(this);
    lbStatus->setObjectName("lbStatus");
    lbStatus->setTextFormat(Qt::PlainText);
    lbCount = new QLabel(this);
    lbCount->setObjectName("lbCount");
    status->addWidget(lbStatus, 1);
    status->addWidget(lbCount);
    layout->addLayout(status);

    // Row -1 tells OpenEditor that a new definition is wanted.
    connect(acNew, &QAction::triggered, this, [this] { OpenEditor(-1); });
    connect(acEdit, &QAction::triggered, this, [this] {
        const std::vector<int> rows = SelectedRows();
        // With several rows selected just one editor opens, for the first row in the selection's
        // own order, which need not be the topmost one.
        if (!rows.empty()) OpenEditor(rows.front());
    });
    connect(acDelete, &QAction::triggered, this, [this] { DeleteSelected(); });
    connect(acRefresh, &QAction::triggered, this, [this] { RunRefresh(); });
    connect(acSecurity, &QAction::triggered, this, [this] { OpenSecurity(); });
    // clicked leaves out setChecked, so SetSolutionFilter can set the button itself without being
    // called again.
    connect(tbFilterBySOL, &QToolButton::clicked, this, [this](bool down) { SetSolutionFilter(down); });
    connect(vstList, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
    const auto editClicked = [this] {
        // The connection may have become busy or idle since the last selection change, so the
        // state of acEdit is renewed before it is relied on.
        UpdateActions();
        if (acEdit->isEnabled()) acEdit->trigger();
    };
    connect(vstList, &QTreeWidget::itemDoubleClicked, this, editClicked);
    // With hot tracking one click on a row edits it.
    connect(vstList, &QTreeWidget::itemClicked, this, [editClicked] {
        if (KartexConf().useHotTrack) editClicked();
    });
    vstList->MakeDrag = [this]() -> TSchemaRowsMime* {
        auto* rows = new TSchemaRowsMime(Kind.ListTag, vstList, ClassName());
        // The selection is read when the drag starts, so the drag carries the rows selected at
        // that moment.
        FillDrag(*rows, SelectedRows());
        return rows;
    };
}

TfrmSchemaDefList::~TfrmSchemaDefList() = default;

void TfrmSchemaDefList::ApplySecurityLevel(int level) {
    // Level 2 shows the editing actions and level 3 the rights as well; at 0 or 1 neither is
    // shown. Only visibility is set here, while UpdateActions decides what is enabled.
    for (QAction* a : {acNew, acEdit, acDelete}) a->setVisible(level > 1);
    acSecurity->setVisible(level == 3);
}

void TfrmSchemaDefList::SetConnection(TConnectionRec* connection) {
    // Setting the same connection again is ignored, which spares a reload and the loss of the
    // current rows.
    if (connection == Connection) return;
    TQVC_Form::SetConnection(connection);
    SetCaption(toolTip().toStdString());
    RefreshData();
}

void TfrmSchemaDefList::DoClose(TCloseAction& action) {
    // Any close that was not refused frees the window instead of hiding it; this must be decided
    // before the base class acts on the value.
    if (action != caNone) action = caFree;
    TQVC_Form::DoClose(action);
}

void TfrmSchemaDefList::AfterLanguageChange() {
    TQVC_Form::AfterLanguageChange();
    SetCaption(toolTip().toStdString());
    QStringList captions;
    for (const char* caption : Kind.Columns) captions << QString::fromUtf8(caption);
    vstList->setHeaderLabels(captions);
    // The name column is the sort column at start.
    if (!sortChosen_) vstList->sortByColumn(1, Qt::AscendingOrder);
    // The name column is chosen once; later language changes keep the column and direction the
    // user has picked.
    sortChosen_ = true;
    StatusText.clear();
    ShowStatus();
}

void TfrmSchemaDefList::AfterOptionsChange() {
    QPalette palette = vstList->palette();
    // ListColour is a pointer to a member of the options, so each kind of list names its own
    // colour setting.
    palette.setColor(QPalette::Base, ToQColor(KartexConf().*Kind.ListColour));
    vstList->setPalette(palette);
    vstList->setMouseTracking(KartexConf().useHotTrack);
    vstList->viewport()->setAttribute(Qt::WA_Hover, KartexConf().useHotTrack);
}

// False without a connection as well; the order of the two tests keeps Connection from being
// followed when null.
bool TfrmSchemaDefList::Idle() const { return Connection && !ConnectionBusy(Connection->Socket.get()); }

int TfrmSchemaDefList::RowOfItem(const QTreeWidgetItem* item) const { return SchemaRowOf(item); }

std::optional<TShortCutRecord> TfrmSchemaDefList::ShortCutRecordOf(const QWidget& control) const {
    // Only the list itself can give a shortcut, and only with a current item; any other control
    // gets an empty result.
    const int row = &control == vstList && vstList->currentItem() ? RowOfItem(vstList->currentItem()) : -1;
    if (row < 0) return std::nullopt;
    TShortCutRecord record;
    record.Name = RowName(row);
    // A row with an empty key still gives a record, with its name alone.
    if (!RowKey(row).IsEmpty()) record.Key = KeyToStr(RowKey(row));
    return record;
}

std::vector<int> TfrmSchemaDefList::SelectedRows() const {
    std::vector<int> rows;
    // These are indexes into the records, not positions on screen, which change with sorting.
    for (QTreeWidgetItem* item : vstList->selectedItems()) rows.push_back(SchemaRowOf(item));
    return rows;
}

QTreeWidgetItem* TfrmSchemaDefList::FindNode(const TRPL_KEY& key) const {
    for (int i = 0; i < vstList->topLevelItemCount(); ++i)
        if (SameKey(RowKey(SchemaRowOf(vstList->topLevelItem(i))), key)) return vstList->topLevelItem(i);
    return nullptr;
}

void TfrmSchemaDefList::UpdateActions() {
    const std::vector<int> rows = SelectedRows();
    const bool idle = Idle();
    // Under PropertyRules the connection must be idle even to refresh or create, and editing needs
    // exactly one row. Other kinds need just a connection for those two and accept several
    // selected rows for editing. Loading blocks a second refresh until the first is answered.
    acRefresh->setEnabled((Kind.PropertyRules ? idle : Connection != nullptr) && Loading == 0);
    acNew->setEnabled(Kind.PropertyRules ? idle : Connection != nullptr);
    acEdit->setEnabled(idle && (Kind.PropertyRules ? rows.size() == 1 : !rows.empty()));
    // A system definition alone is never offered for deletion (several selected rows skip them).
    acDelete->setEnabled(idle && (rows.size() > 1 || (rows.size() == 1 && RowSystemFlag(rows.front()) == 0)));
    acSecurity->setEnabled(Connection && vstList->currentItem());
}

std::string TfrmSchemaDefList::KeyParam(const TRPL_KEY& key) const {
    // The quotes belong to the parameter: DbID 5 and ID 120 give "key=5,120" inside double quotes.
    return "\"key=" + std::to_string(key.DbID) + "," + std::to_string(key.ID) + "\"";
}

// --- Loading ---

void TfrmSchemaDefList::RefreshData() {
    // The focused key must be read before ClearRows, since the item only knows an index into those
    // records. ReadList uses it later to put the focus back.
    QTreeWidgetItem* current = vstList->currentItem();
    focusedBefore_ = current ? RowKey(SchemaRowOf(current)) : TRPL_KEY{};
    ClearRows();
    // Empties the tree at once, so that no item points at a removed record while the answer is
    // awaited.
    FillList();
    if (!Connection) {
        Loading = 0;
        UpdateActions();
        return;
    }
    Loading = 1;
    StatusText = LangConst("PG_LOADINGDATA", "Načítání dat...");
    const TThemeCache* themes = OpenDatabase ? &OpenDatabase->Themes : nullptr;
    // On version 3 the load is narrowed to the checked themes, but only if some are unchecked:
    // with 5 of 8 checked their keys are sent, with 8 of 8 the plain load command is enough.
    if (GetDbVersion() == 3 && themes && themes->ThemeCount() != themes->CheckedThemeCount())
        SendStream(OpenDatabase->WriteCheckedThemeKeys(), Kind.ThemesLoadCommand, "");
    else
        SendCommand(Kind.LoadCommand, "");
    ShowStatus();
    UpdateActions();
}

void TfrmSchemaDefList::FillList() {
    // Keeps clear() and the new items from raising selection signals, which would run
    // UpdateActions against a half-built tree. Callers update the actions themselves.
    const QSignalBlocker quiet(vstList);
    const int sortColumn = vstList->sortColumn();
    const Qt::SortOrder order = vstList->header()->sortIndicatorOrder();
    // With sorting on, items could move while they are still being filled. The column and
    // direction were read above so that the same order can be restored afterwards.
    vstList->setSortingEnabled(false);
    vstList->clear();
    for (int row = 0; row < RowCount(); ++row) {
        auto* item = new TSchemaDefItem(vstList, RowTexts(row), RowKey(row).ID, Kind.LastTextColumn);
        // Set before ApplyFilter runs, which finds each item's record through this index.
        item->setData(0, kSchemaRowRole, row);
        item->setToolTip(1, QString::fromStdString(RowNote(row)));
        item->setIcon(Kind.IconColumn, RowIcon(row));
        // Deleted definitions stay in the list with their text struck out in each column.
        if (RowStateFlag(row) != 0)
            for (int c = 0; c < item->columnCount(); ++c) {
                QFont font = item->font(c);
                font.setStrikeOut(true);
                item->setFont(c, font);
            }
    }
    vstList->setSortingEnabled(true);
    // A negative column means that no sort column was set; the name column takes its place.
    vstList->sortItems(sortColumn < 0 ? 1 : sortColumn, order);
    // The new items start out visible, so the current filter has to be applied to them again.
    ApplyFilter();
}

void TfrmSchemaDefList::ReadList(const std::string& stream) {
    StatusText = LangConst("PG_LOADINGDATA", "Načítání dat...");
    // The count before reading separates a full load from a few saved rows coming back, which
    // decides the focus below.
    const int before = RowCount();
    int firstNew = -1;
    std::vector<int> touched;
    try {
        const XmlDocument doc = XmlDocument::LoadMemory(stream, Kind.ListReply);
        if (doc.root())
            for (const XmlNode& row : doc.root().children("R")) {
                const int index = TakeRow(row);
                // An unreadable row ends the loop; what was taken before it stays in the list.
                if (index < 0) break;
                // With 40 rows before, index 40 is a new definition and gets the focus, while
                // index 12 is an update. After a refresh the count starts at 0, so no row is
                // treated as new.
                if (before > 0 && index >= before && firstNew < 0) firstNew = index;
                // 3.x lists never show deleted definitions.
                if (GetDbVersion() == 3 && RowStateFlag(index) == 1) RemoveRow(index);
            }
    } catch (const EKxError&) {
        // The rows read so far stay.
    }
    // Rows saved by an editor arrive without a refresh having been counted, so the counter is held
    // at zero.
    Loading = std::max(0, Loading - 1);
    const TRPL_KEY focused = vstList->currentItem() ? RowKey(SchemaRowOf(vstList->currentItem())) : TRPL_KEY{};
    FillList();
    // The focus goes to a newly added row first, then to the row that had it, then to the top
    // item. After RefreshData the tree was empty, so the key remembered in focusedBefore_ serves
    // for the second case.
    if (firstNew >= 0 && firstNew < RowCount())
        Focus(firstNew);
    else if (QTreeWidgetItem* item = FindNode(!IsEmptyKey(focused) ? focused : focusedBefore_))
        Focus(SchemaRowOf(item));
    else if (vstList->topLevelItemCount() > 0)
        Focus(SchemaRowOf(vstList->topLevelItem(0)));
    StatusText.clear();
    ShowStatus();
    // FillList has used the ids already known; they are asked for again because the new rows may
    // bring definitions those ids do not cover.
    if (FilterBySOL()) SetSolutionFilter(true);
    UpdateActions();
}

void TfrmSchemaDefList::Focus(int row) {
    for (int i = 0; i < vstList->topLevelItemCount(); ++i)
        if (SchemaRowOf(vstList->topLevelItem(i)) == row) {
            // Clears the old selection first, so that exactly the focused row is selected and the
            // actions apply to it alone.
            vstList->clearSelection();
            vstList->setCurrentItem(vstList->topLevelItem(i));
            vstList->topLevelItem(i)->setSelected(true);
            vstList->scrollToItem(vstList->topLevelItem(i));
        }
}

void TfrmSchemaDefList::ShowStatus() {
    lbStatus->setText(QString::fromStdString(StatusText));
    lbCount->setText(QString::fromStdString(
        LangFormat("STR_RECORDCOUNT", {RowCount()}, "Počet záznamů: %d")));
    // An empty list has three explanations: still loading, nothing found, or no connection.
    // Loading is tested first, so a pending answer is not shown as an empty result.
    std::string empty = Loading > 0 ? LangConst("PG_LOADINGDATA", "Načítání dat...")
                                    : Connection ? LangConst("LS_EMPTY") : LangConst("STR_NODBSELECTED");
    ShowEmptyListText(vstList, empty);
}

// --- Solution filter ---

bool TfrmSchemaDefList::FilterBySOL() const { return tbFilterBySOL->isChecked(); }

// Sets the button without asking the server. ReadList looks at the button after the next load and
// requests the filter then.
void TfrmSchemaDefList::SetFilterBySOL(bool down) { tbFilterBySOL->setChecked(down); }

void TfrmSchemaDefList::SetSolutionFilter(bool down) {
    tbFilterBySOL->setChecked(down);
    tbFilterBySOL->setText(QString::fromUtf8(down ? "Pouze v řešení" : "Všechny"));
    // Turning the filter on changes no row yet: the ids come with the answer, and ProcessStream
    // applies them. Turning it off, or having no connection, clears the ids and shows all rows at
    // once.
    if (down && Connection) {
        SendCommand("sqlSelect", Kind.SolutionSql(GetSolId()));
        return;
    }
    FilterIds.clear();
    ApplyFilter();
}

void TfrmSchemaDefList::ApplyFilter() {
    for (int i = 0; i < vstList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = vstList->topLevelItem(i);
        const std::string id = std::to_string(RowKey(SchemaRowOf(item)).ID);
        // An empty FilterIds means no filter, so the rows are shown. Otherwise a row needs its id
        // in the list, and only the ID part of the key is compared, as text.
        item->setHidden(!FilterIds.empty() && std::find(FilterIds.begin(), FilterIds.end(), id) == FilterIds.end());
    }
}

// --- Deleting ---

std::string TfrmSchemaDefList::KeysDocument(const std::vector<int>& rows, bool undelete) const {
    // The writer fills this string, so it has to be flushed before the string is returned.
    std::string out;
    TDataSetWriter w(out, ClientDataSetOptions());
    w.BeginDocument();
    for (int row : rows) {
        // System definitions are left out without a message, so a mixed selection deletes just the
        // others. If only system rows were passed, the document has no rows.
        if (RowSystemFlag(row) != 0) continue;
        const TRPL_KEY key = RowKey(row);
        w.BeginRow();
        // From version 4 on, the key goes under SOL_ID and the kind's own id column; before that
        // the two replication columns carry it.
        if (GetDbVersion() >= 4) {
            w.WriteIntegerField("SOL_ID", key.DbID);
            w.WriteIntegerField(Kind.IdColumn, key.ID);
        } else {
            w.WriteIntegerField("RPL_GUID_DB", key.DbID);
            w.WriteIntegerField("RPL_GUID_ID", key.ID);
        }
        // STATE_FLAG 0 is the state of a definition that is not deleted, so writing it brings the
        // row back.
        if (undelete) w.WriteIntegerField("STATE_FLAG", 0);
        w.EndRow();
    }
    w.EndDocument();
    w.Flush();
    return out;
}

void TfrmSchemaDefList::DeleteSelected() {
    UpdateActions();
    // The state was renewed just above, so a stale action cannot send a delete on a busy
    // connection or for a lone system row.
    if (!acDelete->isEnabled()) return;
    const std::vector<int> rows = SelectedRows();
    // Only this first question can be switched off by the option; the warning before a final
    // removal is asked regardless.
    if (KartexConf().ConfirmDelete &&
        MsgBox(LangConst("MT_DELETERECORDS", "Smazat vybrané záznamy?"), LangConst("MT_QUESTION", "Dotaz"),
               MB_YESNO | MB_ICONQUESTION) == IDNO)
        return;
    if (rows.size() == 1) {
        const TRPL_KEY key = RowKey(rows.front());
        // Deleting has two stages for a single row: one with state 0 is marked as deleted, one
        // already marked, with state 1, is removed for good after the warning.
        if (RowStateFlag(rows.front()) <= 0) {
            SendCommand(Kind.DeleteOne, KeyParam(key));
        } else if (MsgBox(LangConst(Kind.RemoveKey, Kind.RemoveText), LangConst("MT_QUESTION", "Dotaz"),
                          MB_YESNO | MB_ICONWARNING) != IDNO) {
            SendCommand(Kind.RemoveOne, KeyParam(key));
        }
        return;
    }
    // Several rows go out in one document with the same command, whatever their states, so the
    // removal warning does not arise here.
    SendStream(KeysDocument(rows, false), Kind.DeleteMany, "");
}

void TfrmSchemaDefList::RemoveKey(const TRPL_KEY& key) {
    for (int row = 0; row < RowCount(); ++row)
        if (SameKey(RowKey(row), key)) {
            RemoveRow(row);
            // Stops at the match, because the indexes behind the removed record have shifted. The
            // tree is not touched, so the caller must run FillList afterwards.
            break;
        }
}

void TfrmSchemaDefList::ReadDeleted(const std::string& stream) {
    StatusText = LangConst("PG_DELETINGRECORD", "Mazání záznamů...");
    if (ReloadAfterDelete()) {
        RefreshData();
    } else {
        try {
            const XmlDocument doc = XmlDocument::LoadMemory(stream, Kind.DeletedReply);
            if (doc.root())
                for (const XmlNode& row : doc.root().children("R")) {
                    TRPL_KEY key;
                    if (GetDbVersion() >= 4)
                        ReadRplKeyByColumns("SOL_ID", Kind.IdColumn, row, key);
                    else
                        ReadRplKeyByColumns("RPL_GUID_DB", "RPL_GUID_ID", row, key);
                    // From version 4 on, the rows are matched with a DbID of 0, whatever SOL_ID
                    // the answer carries.
                    if (GetDbVersion() >= 4) key.DbID = 0;
                    RemoveKey(key);
                }
        } catch (const EKxError&) {
        }
        // One refill after all the removals is enough, and it is needed even if reading broke off,
        // since some records may already be gone.
        FillList();
    }
    // Tells the other windows that the whole kind of data has changed; this list names itself as
    // the sender.
    BroadcastRefresh(TRefreshEvent{this, Kind.SenderType, TDataKey::Whole(Connection, Kind.DataKind)});
    ShowStatus();
}

void TfrmSchemaDefList::OpenSecurity() {
    QTreeWidgetItem* item = vstList->currentItem();
    if (!item || !Connection) return;
    // The relation list hands the rights over only from an idle connection.
    if (!Kind.PropertyRules && !Idle()) return;
    const int row = SchemaRowOf(item);
    auto request = std::make_unique<TOMS_Request>(Kind.SecurityCommand);
    request->SetParam(Kind.SecurityKeyParam, KeyToStr(RowKey(row)));
    request->SetParam("title", RowName(row));
    ExecuteRequest(request);
}

void TfrmSchemaDefList::RunRefresh() {
    UpdateActions();
    // The action may be stale: the connection can have turned busy since it was last updated.
    if (!acRefresh->isEnabled() || !Idle()) return;
    RefreshData();
}

// --- Answers and refresh events ---

void TfrmSchemaDefList::UpdateActionsWhenRead() {
    // While an answer is read the connection counts as busy: the actions that
    // want it idle are updated once the reading is over.
    QTimer::singleShot(0, this, [this] { UpdateActions(); });
}

void TfrmSchemaDefList::ProcessStream(TPrcResponse& response) {
    // An answer may come after the connection was dropped; there is then nothing to show it for.
    if (!Connection) return;
    UpdateActionsWhenRead();
    // Only the part before the first space names the answer. The solution filter's select comes
    // back without a name and is recognised by that below.
    const std::string name = response.StreamName.substr(0, response.StreamName.find(' '));
    if (name == Kind.ListReply) {
        ReadList(response.Stream);
    } else if (name == Kind.DeletedReply) {
        ReadDeleted(response.Stream);
    } else if (name.empty()) {
        // The solution filter: one blank entry, so that an answer without rows hides every row.
        FilterIds = {" "};
        // Ids 7 and 9 give the entries " ", "7" and "9", the form in which ApplyFilter compares
        // them.
        for (int64_t id : FirstColumnIds(response.Stream)) FilterIds.push_back(std::to_string(id));
        ApplyFilter();
    }
}

void TfrmSchemaDefList::ProcessCommand(TPrcResponse& response) {
    if (!Connection) return;
    UpdateActionsWhenRead();
    // The notice for a single deleted row: its key is in the parameters, so the record can go
    // without a reload unless ReloadAfterDelete asks for one.
    if (response.Event == Kind.DeletedNotice) {
        if (ReloadAfterDelete()) {
            RefreshData();
        } else {
            TRPL_KEY key = KeyFromParams(response.Params);
            RemoveKey(key);
            FillList();
        }
    } else if (IsFailureAnswer(response.Event) || response.Event == "commandWarning") {
        // A failed load counts as answered; otherwise Loading would keep the refresh action
        // disabled.
        Loading = std::max(0, Loading - 1);
        // A save under this list's id that the server refused: say so.
        StatusText = response.Params;
        ShowStatus();
        UpdateActions();
        // Returns here so that the message stays in the status line; the common ending below would
        // clear it.
        return;
    } else {
        // Properties reload on any other notification; relations let it be.
        if (Kind.ReloadOnOtherNotice) RefreshData();
        return;
    }
    StatusText.clear();
    ShowStatus();
    UpdateActions();
}

void TfrmSchemaDefList::DoRefreshEvent(const TRefreshEvent& event, int, int& status) {
    UpdateActions();
    // A change that comes while the connection is busy is kept for a retry
    // rather than dropped, so that the list never stays out of date.
    if (!acRefresh->isEnabled() || (ReloadsFor(event.Key.Kind) && !Idle())) {
        // Status 2 keeps the event for a later attempt, status 1 marks it as dealt with. An event
        // of a kind this list does not reload for also waits while the refresh action is disabled.
        status = 2;
        return;
    }
    status = 1;
    if (ReloadsFor(event.Key.Kind)) RunRefresh();
}

void TfrmSchemaDefList::GetDesktopProperties(StringList& paths, bool& isVisible) {
    isVisible = true;
    // Column widths are stored by index: with DesktopColumns at 2 the paths are Columns[0] and
    // Columns[1]. The sort column, its direction and the filter button follow.
    for (int i = 0; i < Kind.DesktopColumns; ++i)
        paths.push_back("vstList.Header.Columns[" + std::to_string(i) + "].width");
    for (const char* p : {"vstList.Header.SortColumn", "vstList.Header.SortDirection", "FilterBySOL"})
        paths.push_back(p);
}

QIcon TfrmSchemaDefList::RowIcon(int) const { return frmDM().ilActions.Image(Kind.RowImage); }

bool TfrmSchemaDefList::ReloadsFor(int dataKind) const {
    // The kinds of data whose changes make this list reload are set in Kind, so a new dependency
    // needs no code here.
    return std::find(Kind.ReloadKinds.begin(), Kind.ReloadKinds.end(), dataKind) != Kind.ReloadKinds.end();
}

}  // namespace kx
