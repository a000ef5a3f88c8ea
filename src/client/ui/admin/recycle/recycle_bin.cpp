/*
 * Shows deleted records on three tabs and lets the user restore them, remove them for good or
 * empty the bin. Each tab loads in chunks: RefreshList asks for the first, ReadRecycleBin adds the
 * rows and starts TimerLoad, and LoadNextChunk asks for the next until a reply has no rows. Pages
 * keeps the progress of each tab, while LoadingCount drives the empty-list text and the actions.
 * Restoring and removing send the selected keys, and rows leave the lists only when the server's
 * answer reaches ReadHandled. State changes are followed by ShowStatus and UpdateActions, which
 * derive the labels and the enabled actions from that shared state.
 */
#include "client/ui/admin/recycle/recycle_bin.h"

#include <QAction>
#include <QCheckBox>
#include <QApplication>
#include <QEvent>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QTabWidget>
#include <QToolBar>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>

#include "client/core/connections/connection_rec.h"
#include "client/core/net/prc_response.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/session/open_databases.h"
#include "client/ui/admin/recycle/recycle_bin_query.h"
#include "client/ui/connections/empty_text_tree.h"
#include "client/ui/lang_text.h"
#include "client/ui/picture_icons.h"
#include "client/ui/framework/requester_link.h"
#include "common/language/language_manager.h"
#include "common/text/date_format.h"
#include "common/text/date_time.h"
#include "common/text/format_settings.h"
#include "common/text/format_text.h"
#include "common/text/text_case.h"
#include "common/ui/controls/date_time_picker_ex.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace {

// What a column of a list shows.
enum TRecycleColumn { rcCaption, rcPath, rcInfo, rcDeleted, rcDeletedBy, rcKindName };

// Milliseconds between a reply and the request for the next chunk.
constexpr int kRecycleTimerInterval = 250;

// A zero date means no deletion time and gives empty text. The configured date format wins over
// the regional one; the time part is always regional.
std::string RecycleDeletedText(TDateTime value) {
    if (value == 0) return {};
    const auto settings = RegionalSettings();
    const std::string date = KartexConf().DateFormat.empty() ? settings->shortDateFormat : KartexConf().DateFormat;
    return FormatDateTime(date + " " + settings->longTimeFormat, value, *settings);
}

// The kind is both the index of the default text and the end of the language key, so the order of
// the defaults must follow the kind numbers. The range check has to come before the array is read.
std::string RecycleKindName(int kind) {
    static const char* const kDefaults[kRecycleBinKindCount] = {"objekt",          "vlastnost objektu",
                                                               "vazba objektu",   "vlastnost vazby",
                                                               "třída",           "vlastnost",
                                                               "vazba"};
    if (kind < 0 || kind >= kRecycleBinKindCount) return {};
    return LangConst("STR_RECYCLEBINKIND_" + std::to_string(kind), kDefaults[kind]);
}

// A list row: its record, shown by the list's column roles, sorted by what
// the column shows.
class TRecycleBinItem : public QTreeWidgetItem {
public:
    // Passing the list to the base constructor adds the row to it at once. The roles are held by
    // reference, not copied, so the vector must outlive the row and keep its column order.
    TRecycleBinItem(QTreeWidget* list, TRecycleBinData data, const std::vector<int>& roles)
        : QTreeWidgetItem(list), Data(std::move(data)), roles_(roles) {
        for (size_t c = 0; c < roles_.size(); ++c) setText(static_cast<int>(c), QString::fromStdString(Text(roles_[c])));
    }
    std::string Text(int role) const {
        switch (role) {
            case rcCaption: return Data.Caption;
            case rcPath: return Data.Path;
            case rcInfo: return Data.Info;
            case rcDeleted: return RecycleDeletedText(Data.Deleted);
            case rcDeletedBy: return Data.DeletedBy;
            case rcKindName: return RecycleKindName(Data.Kind);
        }
        return {};
    }
    // Deletion times and kinds compare by value, since their displayed text would sort wrongly: as
    // text, 10.1. comes before 2.1. Other columns use the user's text comparison.
    bool operator<(const QTreeWidgetItem& other) const override {
        const int column = treeWidget() ? treeWidget()->sortColumn() : 0;
        // The cast is unchecked and relies on AddRow being the one place that puts rows into these
        // lists.
        const auto& o = static_cast<const TRecycleBinItem&>(other);
        // Column -1, the state of a list without a sort column, falls back to the caption.
        const int role = column >= 0 && column < static_cast<int>(roles_.size()) ? roles_[column] : rcCaption;
        if (role == rcDeleted) return Data.Deleted < o.Data.Deleted;
        if (role == rcKindName) return Data.Kind < o.Data.Kind;
        return CompareTextUser(Text(role), o.Text(role)) < 0;
    }
    TRecycleBinData Data;

private:
    const std::vector<int>& roles_;
};

}  // namespace

// Build must run before AfterLanguageChange, which writes texts into the actions, tabs and headers
// made there. The timer repeats by setting, but LoadNextChunk stops it on each tick, so a tick
// sends at most one request.
TfrmRecycleBin::TfrmRecycleBin(QWidget* parent) : TQVC_Form(parent) {
    setObjectName("frmRecycleBin");
    resize(700, 450);
    TimerLoad.setInterval(kRecycleTimerInterval);
    TimerLoad.setSingleShot(false);
    connect(&TimerLoad, &QTimer::timeout, this, [this] { LoadNextChunk(); });
    Build();
    AfterLanguageChange();
}

TfrmRecycleBin::~TfrmRecycleBin() = default;

// The four actions must exist already, because they become the list's context menu. The page
// number ties the list to its entry in roles_, which its rows refer to.
TEmptyTextTree* TfrmRecycleBin::MakeList(QWidget* parent, const char* name, int page, std::vector<int> roles) {
    auto* list = new TEmptyTextTree(parent);
    list->setObjectName(name);
    list->setColumnCount(static_cast<int>(roles.size()));
    list->setRootIsDecorated(false);
    list->setSelectionMode(QAbstractItemView::ExtendedSelection);
    list->setContextMenuPolicy(Qt::ActionsContextMenu);
    list->addActions({acRefresh, acRestore, acDelete, acClearAll});
    list->setSortingEnabled(true);
    // Moved only after the column count was taken from it.
    roles_[page] = std::move(roles);
    connect(list, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
    return list;
}

// The order matters: actions first, then the lists that use them, then the tabs and status labels,
// and the tab signal last.
void TfrmRecycleBin::Build() {
    auto* layout = new QVBoxLayout(this);
    const auto action = [this](const char* name, const QKeySequence& key, auto slot) {
        auto* a = new QAction(this);
        a->setObjectName(name);
        a->setShortcut(key);
        // The shortcut works while the focus is in this form or one of its children, which also
        // requires the action to be added to the form.
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
        return a;
    };
    acRefresh = action("acRefresh", QKeySequence(Qt::Key_F5), [this] { RefreshList(); });
    acRestore = action("acRestore", QKeySequence(Qt::CTRL | Qt::Key_Backspace), [this] { Restore(); });
    acDelete = action("acDelete", QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { Delete(); });
    acClearAll = action("acClearAll", QKeySequence(), [this] { ClearAll(); });
    auto* bar = new QToolBar(this);
    bar->setObjectName("tbMain");
    bar->addActions({acRefresh, acRestore, acDelete, acClearAll});
    layout->addWidget(bar);
    pgMain = new QTabWidget(this);
    pgMain->setObjectName("pgMain");
    pgMain->setTabPosition(QTabWidget::West);
    // The page numbers here, the order of the addTab calls and the choice in List must agree,
    // since the tab index is used as the page number everywhere.
    vstObjectsList = MakeList(pgMain, "vstObjectsList", 0, {rcCaption, rcPath, rcDeleted, rcDeletedBy});
    vstOPropsList = MakeList(pgMain, "vstOPropsList", 1, {rcCaption, rcInfo, rcPath, rcDeleted, rcDeletedBy});
    vstORelsList = MakeList(pgMain, "vstORelsList", 2, {rcCaption, rcInfo, rcPath, rcDeleted, rcDeletedBy, rcKindName});
    // The objects start without a sort column, so they stay in the order received. The other two
    // start with the newest deletion first; column 3 is rcDeleted in both of their role lists.
    vstObjectsList->header()->setSortIndicator(-1, Qt::DescendingOrder);
    vstOPropsList->sortByColumn(3, Qt::DescendingOrder);
    vstORelsList->sortByColumn(3, Qt::DescendingOrder);
    pgMain->addTab(vstObjectsList, QString());
    pgMain->addTab(vstOPropsList, QString());
    pgMain->addTab(vstORelsList, QString());
    layout->addWidget(pgMain, 1);
    auto* status = new QHBoxLayout();
    lbStatus = new QLabel(this);
    lbStatus->setObjectName("lbStatus");
    lbStatus->setTextFormat(Qt::PlainText);
    lbCount = new QLabel(this);
    lbCount->setObjectName("lbCount");
    status->addWidget(lbStatus, 1);
    status->addWidget(lbCount);
    layout->addLayout(status);
    // Connected last, because adding the first tab already changes the current index and would
    // start PageChanged before the form is complete.
    connect(pgMain, &QTabWidget::currentChanged, this, [this](int index) { PageChanged(index); });
}

std::string TfrmRecycleBin::GetWindowHint() const { return LangConst("STR_RECYCLEBIN_CAPTION", "Koš"); }

// Any number other than 1 or 2 yields the objects list, so the result is never null once Build has
// run.
QTreeWidget* TfrmRecycleBin::List(int page) const {
    return page == 1 ? vstOPropsList : page == 2 ? vstORelsList : vstObjectsList;
}

// The item must be a row from one of the three lists; the cast is not checked.
const TRecycleBinData& TfrmRecycleBin::RecordOf(const QTreeWidgetItem* item) const {
    return static_cast<const TRecycleBinItem*>(item)->Data;
}

std::string TfrmRecycleBin::StatusText() const { return status_; }

// No current tab counts as page 0, so the result can index Pages directly.
int TfrmRecycleBin::ActivePageIndex() const {
    const int index = pgMain->currentIndex();
    return index >= 0 && index < kRecycleBinPageCount ? index : 0;
}

void TfrmRecycleBin::SetActivePageIndex(int index) {
    if (index >= 0 && index < kRecycleBinPageCount) pgMain->setCurrentIndex(index);
}

bool TfrmRecycleBin::IsActiveForm() const { return isActiveWindow(); }

void TfrmRecycleBin::changeEvent(QEvent* e) {
    TQVC_Form::changeEvent(e);
    // Coming back to the window goes on with an unfinished page.
    if (e->type() == QEvent::ActivationChange && isActiveWindow()) TimerLoad.start();
}

// A set ShowMessage takes the place of the dialog, and its return value is used as the user's
// answer.
int TfrmRecycleBin::Message(uint8_t type, const std::string& text, const std::string& detail) {
    if (ShowMessage) return ShowMessage(type, text, detail);
    return MsgDlg(type, text, detail);
}

void TfrmRecycleBin::SetConnection(TConnectionRec* connection) {
    if (connection == Connection) return;
    TQVC_Form::SetConnection(connection);
    if (!Connection) {
        TimerLoad.stop();
        LoadingCount = 0;
    }
    // Resetting the page states first matters: RefreshList returns at once for a page still marked
    // as requested.
    for (int page = 0; page < kRecycleBinPageCount; ++page) Pages[page] = {};
    ClearLists();
    ShowStatus(2 | 4);
    RefreshList();
    UpdateActions();
}

// The count of unlisted definitions belongs to the rows being dropped, so it restarts with them.
void TfrmRecycleBin::ClearLists() {
    for (int page = 0; page < kRecycleBinPageCount; ++page) List(page)->clear();
    DefinitionCount = 0;
}

// Asks for one chunk of the page's kind, starting at NextFrom; callers set that position
// beforehand.
void TfrmRecycleBin::SendPage(int page) {
    SendCommand("getRecycleBin", RecycleBinRequestParams(GetSolId(), RecycleBinKindOfPage(page), Pages[page].NextFrom));
}

void TfrmRecycleBin::RefreshList() {
    if (!Connection) {
        LoadingCount = 0;
        return;
    }
    const int page = ActivePageIndex();
    TPageLoad& load = Pages[page];
    // A page whose chunks are still coming in is not started over, which would mix two runs in one
    // list.
    if (load.Requested) return;
    load = {true, false, 0};
    List(page)->clear();
    // Set before ShowStatus, which picks the loading text for empty lists when this is above zero.
    LoadingCount = 1;
    ShowStatus(4 | 8, LangConst("PG_LOADINGDATA", "Načítání dat..."));
    UpdateActions();
    SendPage(page);
}

// An inactive window pauses the loading here, and changeEvent starts the timer again when the
// window returns. The page comes from TimerPage, so whoever starts the timer for another page must
// set that first.
void TfrmRecycleBin::LoadNextChunk() {
    TimerLoad.stop();
    if (!IsActiveForm() || !Connection) return;
    const int page = TimerPage;
    TPageLoad& load = Pages[page];
    if (load.Complete) return;
    ShowStatus(4 | 8, LangConst("PG_LOADINGDATA", "Načítání dat..."));
    // The position moves on only if a chunk was requested before: the requests start at 0, then
    // kRecycleBinChunk, then twice that. A page not yet requested starts at its current position.
    if (load.Requested) load.NextFrom += kRecycleBinChunk;
    load.Requested = true;
    SendPage(page);
}

// A first visit loads the page, a half-loaded page goes on where it stopped, and a complete one
// keeps its rows. The timer is stopped first because it may still be running for the tab just
// left.
void TfrmRecycleBin::PageChanged(int index) {
    TimerLoad.stop();
    if (index < 0 || index >= kRecycleBinPageCount) return;
    TimerPage = index;
    if (Pages[index].Complete) {
        // nothing to load
    } else if (Pages[index].Requested) {
        TimerLoad.start();
    } else {
        RefreshList();
    }
    ShowStatus(4);
    UpdateActions();
}

// Calls must come in pairs, or the lists stay unpainted. That is why the readers catch parse
// errors between the two calls.
void TfrmRecycleBin::SetListsUpdating(bool updating) {
    for (int page = 0; page < kRecycleBinPageCount; ++page) List(page)->setUpdatesEnabled(!updating);
}

// Kinds without a page of their own are only counted; ReadRecycleBin reports the number in the
// status line.
void TfrmRecycleBin::AddRow(const TRecycleBinData& data) {
    const int page = RecycleBinPageOfKind(data.Kind);
    if (page < 0) {
        ++DefinitionCount;
        return;
    }
    TRecycleBinData row = data;
    row.ImageIndex = OpenDatabase && !row.IconKey.IsEmpty() ? OpenDatabase->IconImageIndex(row.IconKey) : -1;
    auto* item = new TRecycleBinItem(List(page), std::move(row), roles_[page]);
    if (OpenDatabase && item->Data.ImageIndex >= 0)
        item->setIcon(0, PictureIcon(OpenDatabase->GetSmallImages(), item->Data.ImageIndex));
}

// The reply's own kind parameter decides which page it fills, so an answer that arrives after a
// tab change still goes to the right list.
void TfrmRecycleBin::ReadRecycleBin(const std::string& params, const std::string& stream) {
    const std::string loading = LangConst("PG_LOADINGDATA", "Načítání dat...");
    ShowStatus(8, loading);
    SetListsUpdating(true);
    const std::string kindText = RecycleBinParam(params, "kind");
    // A 3.x server answers every request with the whole bin, paging
    // ignored: that answer then completes every page at once.
    const bool whole = kindText.empty() || DbGenerationOf(Connection) == 3;
    const int replyKind = RecycleBinKindFromText(kindText);
    const int replyPage = whole ? -1 : RecycleBinPageOfKind(replyKind);
    // A whole answer refills all three lists, so rows loaded earlier must go or they would appear
    // twice.
    if (whole) ClearLists();
    int rows = -1;
    try {
        const XmlDocument doc = XmlDocument::LoadMemory(stream, "recycleBin");
        const std::vector<XmlNode> all = doc.root().children("R");
        rows = static_cast<int>(all.size());
        const std::string documentKind = LangConst("STR_PROPKIND_10", "dokument");
        for (int i = 0; i < rows; ++i) {
            // Progress is shown every 100 rows: row 100 of 400 reads 25%.
            if (i > 0 && i % 100 == 0)
                ShowStatus(8, loading + " " + std::to_string(static_cast<int>(std::lround(100.0 * i / rows))) + "%");
            AddRow(ReadRecycleBinRow(all[static_cast<size_t>(i)], documentKind, std::max(0, replyKind)));
        }
    } catch (const EKxError&) {
        rows = -1;  // the page ends as complete below
    }
    if (whole) {
        for (TPageLoad& load : Pages) load = {false, true, load.NextFrom};
        TimerLoad.stop();
    } else if (replyPage >= 0) {
        TPageLoad& load = Pages[replyPage];
        // Only a reply without rows ends a page, so even a short last chunk is followed by one
        // more request. A failed parse leaves -1 and ends the page too, which stops the timer from
        // asking forever.
        load.Complete = rows <= 0;
        TimerPage = replyPage;
        // Stays set between chunks: it makes LoadNextChunk advance the position and keeps
        // RefreshList from restarting the page.
        load.Requested = Connection && !load.Complete;
        if (load.Requested)
            TimerLoad.start();
        else
            TimerLoad.stop();
    }
    SetListsUpdating(false);
    if (LoadingCount > 0) --LoadingCount;
    // New rows may have been sorted in above the current one, so it is brought back into view.
    if (QTreeWidgetItem* focused = List(ActivePageIndex())->currentItem()) List(ActivePageIndex())->scrollToItem(focused);
    std::string definitions;
    if (DefinitionCount > 0)
        definitions = FormatText(LangConst("STR_RECYCLEBIN_DEFINITIONS", "Smazané definice tříd, vlastností a vazeb: %d"),
                                 {DefinitionCount});
    // With no definitions the text is empty, which also clears the loading message.
    ShowStatus(4 | 8, definitions);
    UpdateActions();
}

// Handles both answers, restored and removed, by taking the listed rows out of the lists. Rows are
// matched by kind and key, and all pages are searched by kind, so the user may have changed tabs
// meanwhile.
void TfrmRecycleBin::ReadHandled(const std::string& stream, bool restored) {
    ShowStatus(8, LangConst("PG_DELETINGRECORD", "Mazání záznamů..."));
    bool objects = false, definitions = false;
    SetListsUpdating(true);
    try {
        const XmlDocument doc = XmlDocument::LoadMemory(stream, restored ? "restoredRecords" : "removedRecords");
        for (const XmlNode& row : doc.root().children("R")) {
            const TRecycleBinData handled = ReadRecycleBinRow(row, {});
            const int page = RecycleBinPageOfKind(handled.Kind);
            // Set before the page test, because restored definitions have no row here but must
            // still be announced. Kinds up to rbkRelProp count as object data, later ones as
            // definitions. A removal sets neither flag and so broadcasts nothing.
            if (restored) (handled.Kind <= rbkRelProp ? objects : definitions) = true;
            if (page < 0) continue;
            QTreeWidget* list = List(page);
            for (int i = 0; i < list->topLevelItemCount(); ++i) {
                const TRecycleBinData& data = RecordOf(list->topLevelItem(i));
                if (RecycleBinPageOfKind(data.Kind) == page && data.Kind == handled.Kind && data.Key == handled.Key) {
                    // Taking the item out hands over its ownership, so it is deleted here. The
                    // loop ends at once because the index no longer fits the list.
                    delete list->takeTopLevelItem(i);
                    break;
                }
            }
        }
    } catch (const EKxError& e) {
        Message(mtWarning, LangConst("STR_RECYCLEBIN_FAILED", "Operace selhala."), e.what());
    }
    SetListsUpdating(false);
    ShowStatus(4 | 8);
    UpdateActions();
    // Sent after the lists and actions are up to date, and also after a parse error for the rows
    // read before it.
    if (objects) BroadcastRefresh(TRefreshEvent{this, 5, TDataKey::Whole(Connection, 1)});
    if (definitions) BroadcastRefresh(TRefreshEvent{this, 5, TDataKey::Whole(Connection, 2)});
}

// Returns the rows from top to bottom, not in the order they were selected.
std::vector<QTreeWidgetItem*> TfrmRecycleBin::SelectedRows() const {
    std::vector<QTreeWidgetItem*> rows;
    QTreeWidget* list = List(ActivePageIndex());
    for (int i = 0; i < list->topLevelItemCount(); ++i)
        if (list->topLevelItem(i)->isSelected()) rows.push_back(list->topLevelItem(i));
    return rows;
}

// The pointers lead into the list rows, so the document is built before anything can change the
// list. The rows stay visible until the server confirms them through ReadHandled.
void TfrmRecycleBin::SendKeys(const std::string& command) {
    std::vector<const TRecycleBinData*> rows;
    for (QTreeWidgetItem* item : SelectedRows()) rows.push_back(&RecordOf(item));
    if (rows.empty() || !Connection) return;
    SendStream(RecycleBinKeysDocument(rows), command, {});
}

void TfrmRecycleBin::Restore() {
    // Checks the action itself, so a direct call obeys the same conditions as the menu or the
    // shortcut.
    if (!acRestore->isEnabled()) return;
    SendKeys("restoreRecords");
}

void TfrmRecycleBin::Delete() {
    if (!acDelete->isEnabled()) return;
    // Any answer but yes, including a closed dialog, sends nothing.
    if (Message(mtQuestion, LangConst("MT_DELETERECORDS", "Opravdu smazat vybrané záznamy?")) != IDYES) return;
    SendKeys("removeRecords");
}

void TfrmRecycleBin::ClearAll() {
    if (!acClearAll->isEnabled()) return;
    TfrmRecycleBin_Query query(this);
    const int answer = ExecuteQuery ? ExecuteQuery(query) : query.Execute();
    // The connection is tested again after the dialog, since it may have gone while the dialog was
    // open.
    if (answer != IDYES || !Connection) return;
    // Keeps acRefresh disabled until a bin reply or a failure counts it down again.
    LoadingCount = 1;
    ShowStatus(8, LangConst("PG_DELETINGRECORD", "Mazání záznamů..."));
    std::string params;
    AddSolIdParam(1, params);
    // The limit is cut to the start of the day: 6 May 14:30 is sent as 6 May 00:00:00. Without a
    // limit, the comma left after the solution parameter is removed, as nothing follows it.
    if (query.chOlder->isChecked())
        params += "old=" + DateTimeToIsoStr("yyyy-mm-dd hh:nn:ss", static_cast<TDateTime>(DatePart(query.dtOlder->DateTime())));
    else if (!params.empty() && params.back() == ',')
        params.pop_back();
    UpdateActions();
    SendCommand("emptyRecycleBin", params);
}

// Refresh waits until the active page is complete and the timer is idle, so it cannot interrupt
// paging. Emptying the bin is already possible during loading once the list shows a row.
void TfrmRecycleBin::UpdateActions() {
    const bool connected = Connection != nullptr;
    const int page = ActivePageIndex();
    const bool selected = !SelectedRows().empty();
    acRefresh->setEnabled(connected && LoadingCount == 0 && Pages[page].Complete && !TimerLoad.isActive());
    acRestore->setEnabled(connected && selected);
    acDelete->setEnabled(connected && selected);
    acClearAll->setEnabled(connected && (LoadingCount == 0 || List(page)->topLevelItemCount() > 0));
}

// The flags are bits: 2 sets the caption, 4 the record count, 8 the status text, and 1 all three.
// So 4 | 8 without a text refreshes the count and clears the status, while the text is ignored
// when neither 1 nor 8 is set.
void TfrmRecycleBin::ShowStatus(int flags, const std::string& text) {
    if (flags & (1 | 2)) SetCaption(GetWindowHint() + ConnectionCaptionSuffix(Connection));
    if (flags & (1 | 4))
        lbCount->setText(QString::fromStdString(
            FormatText(LangConst("STR_RECORDCOUNT", "Počet záznamů: %d"), {List(ActivePageIndex())->topLevelItemCount()})));
    if (flags & (1 | 8)) {
        status_ = text;
        lbStatus->setText(QString::fromStdString(text));
    }
    // Recomputed on every call whatever the flags, so an empty list tells loading, nothing found
    // and no database apart.
    const QString empty = LoadingCount > 0 ? LangText("PG_LOADINGDATA", "Načítání dat...")
                          : Connection     ? LangText("LS_EMPTY", "Žádné položky")
                                           : LangText("STR_NODBSELECTED", "Není vybrána databáze");
    for (TEmptyTextTree* list : {vstObjectsList, vstOPropsList, vstORelsList}) {
        list->EmptyText = empty;
        list->viewport()->update();
    }
}

// Reacts to failures and warnings only. Marking the unfinished pages as complete lets
// UpdateActions enable acRefresh again, and clearing their requested mark lets RefreshList start
// from the beginning.
void TfrmRecycleBin::ProcessCommand(TPrcResponse& response) {
    const std::string name = AsciiLowerCase(response.Event);
    if (name != "commandfail" && name != "commandwarning") return;
    if (LoadingCount > 0) --LoadingCount;
    // Loading does not resume by itself; acRefresh starts over.
    for (TPageLoad& load : Pages)
        if (load.Requested && !load.Complete) load = {false, true, load.NextFrom};
    TimerLoad.stop();
    Message(mtWarning, LangConst("STR_RECYCLEBIN_FAILED", "Operace selhala."), response.Params);
    ShowStatus(4 | 8);
    UpdateActions();
}

// Splits the stream name at the first blank into the reply's name and its parameters. Names
// compare without regard to ASCII case, and unknown ones are ignored.
void TfrmRecycleBin::ProcessStream(TPrcResponse& response) {
    const std::string& full = response.StreamName;
    const size_t blank = full.find(' ');
    const std::string name = full.substr(0, blank);
    const std::string params = blank == std::string::npos ? std::string() : full.substr(blank + 1);
    if (SameTextAscii(name, "recycleBin")) ReadRecycleBin(params, response.Stream);
    else if (SameTextAscii(name, "restoredRecords")) ReadHandled(response.Stream, true);
    else if (SameTextAscii(name, "removedRecords")) ReadHandled(response.Stream, false);
}

// Status 2 reports that no refresh is possible now, 1 that the event was taken, even when its kind
// leads to no reload. The actions are updated first because the enabled state of acRefresh is the
// test.
void TfrmRecycleBin::DoRefreshEvent(const TRefreshEvent& event, int, int& status) {
    UpdateActions();
    if (!acRefresh->isEnabled()) {
        status = 2;
        return;
    }
    status = 1;
    const int kind = event.Key.Kind;
    if (kind == 0 || kind == 1 || kind == 3 || kind == 5) {
        RefreshList();
    }
}

// Adds the property paths to those of the base form, such as
// vstObjectsList.Header.Columns[0].Width. They contain the list names, so renaming a list changes
// its paths.
void TfrmRecycleBin::GetDesktopProperties(StringList& paths, bool& isVisible) {
    TQVC_Form::GetDesktopProperties(paths, isVisible);
    paths.push_back("ActivePageIndex");
    const std::pair<const char*, int> lists[] = {{"vstObjectsList", 4}, {"vstOPropsList", 4}, {"vstORelsList", 5}};
    for (const auto& [list, widths] : lists) {
        for (int i = 0; i < widths; ++i)
            paths.push_back(std::string(list) + ".Header.Columns[" + std::to_string(i) + "].Width");
        paths.push_back(std::string(list) + ".Header.SortColumn");
        paths.push_back(std::string(list) + ".Header.SortDirection");
    }
}

void TfrmRecycleBin::AfterLanguageChange() {
    TQVC_Form::AfterLanguageChange();
    acRefresh->setText(LangText("STR_RECYCLEBIN_REFRESH", "Obnovit"));
    acRestore->setText(LangText("STR_RECYCLEBIN_RESTORE", "Obnovit záznamy"));
    acDelete->setText(LangText("STR_RECYCLEBIN_DELETE", "Odstranit"));
    acClearAll->setText(LangText("STR_RECYCLEBIN_CLEARALL", "Vysypat koš"));
    pgMain->setTabText(0, LangText("STR_RECYCLEBIN_OBJECTS", "Objekty"));
    pgMain->setTabText(1, LangText("STR_RECYCLEBIN_OBJPROPS", "Vlastnosti objektů"));
    pgMain->setTabText(2, LangText("STR_RECYCLEBIN_OBJRELS", "Vazby objektů"));
    const QString caption = LangText("STR_RECYCLEBIN_COLCAPTION", "Název"), path = LangText("STR_RECYCLEBIN_COLPATH", "Umístění"),
                  info = LangText("STR_RECYCLEBIN_COLINFO", "Hodnota"), deleted = LangText("STR_RECYCLEBIN_COLDELETED", "Smazáno"),
                  by = LangText("STR_RECYCLEBIN_COLDELETEDBY", "Smazal"), kind = LangText("STR_RECYCLEBIN_COLKIND", "Druh");
    // The labels must keep the order of the roles given to MakeList in Build, or headers and cells
    // no longer match.
    vstObjectsList->setHeaderLabels({caption, path, deleted, by});
    vstOPropsList->setHeaderLabels({caption, info, path, deleted, by});
    vstORelsList->setHeaderLabels({caption, info, path, deleted, by, kind});
    for (TEmptyTextTree* list : {vstObjectsList, vstOPropsList, vstORelsList}) list->LanguageChanged();
    // Renews the caption, the count and the empty-list text in the new language, while the current
    // status text is passed back in and stays as it was.
    ShowStatus(1, status_);
}

}  // namespace kx
