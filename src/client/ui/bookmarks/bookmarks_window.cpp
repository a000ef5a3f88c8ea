/*
 * Shows the bookmarks of the connected database in a flat list, with a tab for each category once
 * there are two. LoadList copies the session's bookmarks into records_, and a node finds its
 * record through the index in its Data field. Changes made here go into the node's record and the
 * session's list, and bookmark changes are then broadcast so that other views can follow. Such an
 * event arriving here reloads the list. While tabGuard_ is set, a tab change does not filter the
 * rows, because tabs and rows may be out of step.
 */
#include "client/ui/bookmarks/bookmarks_window.h"

#include <QAction>
#include <QActionGroup>
#include <QEvent>
#include <QKeyEvent>
#include <QMenu>
#include <QTabBar>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <algorithm>

#include "client/core/caches/bookmark_list.h"
#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/records/record_keys.h"
#include "client/core/session/open_databases.h"
#include "client/core/session/refresh_event.h"
#include "client/ui/bookmarks/bookmarks_tree.h"
#include "client/ui/connections/input_line_dialog.h"
#include "client/ui/picture_icons.h"
#include "client/ui/records_mime_data.h"
#include "client/ui/shortcuts/input_memo.h"
#include "common/language/language_manager.h"
#include "common/text/rtf_html_text.h"
#include "common/ui/controls/colour_drawing.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/virtual_tree/vt_utils.h"

namespace kx {
namespace {

// The category of bookmarks without one of their own. Its tab caption comes from the language
// texts, and acEditCat and acDelCat stay disabled on it.
constexpr int kBookmarkDefaultCathegory = 0;

// A note of several lines as one line: blanks in the list, "<br/>" in a report.
std::string BookmarkNoteLine(const std::string& note, const std::string& lineBreak) {
    QString text = QString::fromStdString(note);
    // The pair "\r\n" is replaced first; otherwise a Windows line end would give two breaks.
    // "a\r\nb" becomes "a b" in the list.
    text.replace("\r\n", "\n").replace('\r', '\n').replace('\n', QString::fromStdString(lineBreak));
    return text.toStdString();
}

// text() returns a copy, so removing the shortcut mark leaves the action's own text alone.
std::string BookmarkMenuCaption(const QAction* action) { return action->text().remove('&').toStdString(); }

std::string BookmarkText(const char* component, const char* property, const char* def) {
    return LangComponentProperty("TfrmBookmarks", component, property, def);
}

}  // namespace

// The order of the steps matters: the menus hold the actions, the tool bar uses the list style
// actions and the menus, and the texts can be set only when all of them exist.
TfrmBookmarks::TfrmBookmarks(QWidget* parent) : TQVC_Form(parent) {
    setObjectName("frmBookmarks");
    // DeleteCathegory asks through this callback, so it can be replaced; an empty one deletes
    // without a question.
    AskDelete = [](const std::string& text) {
        return MsgBox(text, LangConst("MT_QUESTION", "Dotaz"), MB_ICONQUESTION | MB_YESNO) == IDYES;
    };
    CreateParts();
    CreateActions();
    CreateMenus();
    CreateToolBar();
    ConnectOutputActions();
    SetListStyle(0);
    AfterLanguageChange();
    AfterOptionsChange();
    UpdateActions();
    resize(420, 360);
}

TfrmBookmarks::~TfrmBookmarks() {
    BeginDestroy();
    // Calls the base class directly: the override of this class would clear and refill widgets and
    // report to OnBookmarkViews during destruction.
    if (Connection) TQVC_Form::SetConnection(nullptr);
}

void TfrmBookmarks::CreateParts() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(this);
    bar->setObjectName("ToolBar");
    layout->addWidget(bar);
    vstList = new TBookmarksTree(this);
    vstList->setObjectName("vstList");
    // The same number as in DragRecords; AcceptsTag knows the list by it, so the three places have
    // to agree.
    vstList->setProperty("Tag", 107);
    // Column 0 is the caption and column 1 the note; sorting, tool tips and the list style rely on
    // these numbers. The captions follow in AfterLanguageChange.
    vstList->AddColumn({}, 200);
    vstList->AddColumn({}, 200);
    vstList->Header()->setVisible(true);
    vstList->Header()->setSectionsClickable(true);
    vstList->Header()->setSortIndicatorShown(true);
    vstList->Header()->OnHeaderDrawQueryElements = VTHeaderDrawQueryElements;
    vstList->Header()->OnAdvancedHeaderDraw = VTAdvancedHeaderDraw;
    vstList->setRootIsDecorated(false);
    vstList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vstList->setSelectionBehavior(QAbstractItemView::SelectRows);
    vstList->setDragEnabled(true);
    vstList->setAcceptDrops(true);
    vstList->setDropIndicatorShown(false);
    vstList->MakeDrag = [this] { return DragRecords(); };
    vstList->Accepts = [this](const TRecordsMimeData& records) { return AcceptsRecords(records); };
    vstList->Dropped = [this](const TRecordsMimeData& records) {
        DropObjects(records.Connection, records.Objects);
    };
    vstList->setContextMenuPolicy(Qt::CustomContextMenu);
    vstList->OnGetCellData = [this](PVirtualNode node, int column, int role) { return CellData(node, column, role); };
    // Called when the desktop restores the sort column or direction; a click on the header goes
    // through SortBy instead.
    vstList->OnSortChanged = [this] { SortList(); };
    // Lets eventFilter see the Enter key before the tree does.
    vstList->installEventFilter(this);
    layout->addWidget(vstList, 1);
    tsCathegory = new QTabBar(this);
    tsCathegory->setObjectName("tsCathegory");
    tsCathegory->setShape(QTabBar::RoundedSouth);
    tsCathegory->setContextMenuPolicy(Qt::CustomContextMenu);
    tsCathegory->hide();
    layout->addWidget(tsCathegory);
    connect(tsCathegory, &QTabBar::currentChanged, this, [this](int index) {
        // Adding and removing tabs also changes the current tab. Under the guard the rows are not
        // filtered by such passing states; the code that set the guard shows the right category
        // itself.
        if (!tabGuard_) ShowCathegory(index);
        UpdateActions();
    });
    connect(vstList->Header(), &QHeaderView::sectionClicked, this, [this](int column) { SortBy(column); });
    connect(vstList->selectionModel(), &QItemSelectionModel::selectionChanged, this, [this] { UpdateActions(); });
    connect(vstList->selectionModel(), &QItemSelectionModel::currentChanged, this, [this] { UpdateActions(); });
    // A double click does the same as Ctrl+Return. The action is looked up when the click comes,
    // since it does not exist yet at this point.
    connect(vstList, &QAbstractItemView::doubleClicked, this, [this] {
        if (acEdit->isEnabled()) acEdit->trigger();
    });
}

void TfrmBookmarks::CreateActions() {
    // Takes the pointer by reference, so the call fills the member itself.
    auto make = [this](QAction*& action, const char* name, QKeySequence key = {}) {
        action = new QAction(this);
        action->setObjectName(name);
        if (!key.isEmpty()) {
            action->setShortcut(key);
            // The key works only while the focus is inside this window, so other windows can use
            // the same keys.
            action->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        }
        // The shortcut belongs to the window only after the action has been added to it.
        addAction(action);
    };
    make(acEdit, "acEdit", QKeySequence("Ctrl+Return"));
    make(acGoto, "acGoto");
    make(acReminder, "acReminder");
    make(acBNote, "acBNote");
    make(acRemove, "acRemove", QKeySequence("Ctrl+Del"));
    make(acDataToReport, "acDataToReport");
    make(acPrint, "acPrint");
    make(acExport, "acExport");
    make(acAddCat, "acAddCat");
    make(acEditCat, "acEditCat");
    make(acDelCat, "acDelCat");
    make(acOutlookSync, "acOutlookSync");
    acOutlookSync->setVisible(false);
    connect(acGoto, &QAction::triggered, this, [this] {
        // Nothing is sent while the connection is busy with another request.
        if (Idle() && OnShowObject && vstList->FocusedNode()) OnShowObject(Connection, FocusedRecord());
    });
    connect(acEdit, &QAction::triggered, this, [this] {
        if (Idle() && OpenDatabase && vstList->FocusedNode()) OpenDatabase->OpenObject({}, {}, FocusedRecord().Key);
    });
    connect(acBNote, &QAction::triggered, this, [this] {
        if (!vstList->FocusedNode()) return;
        // A copy, so the caption and note stay valid while the dialog is open, even if the list is
        // reloaded meanwhile.
        const TObjectData record = FocusedRecord();
        QString prompt = QString::fromStdString(record.Caption);
        // A caption of 55 characters is cut to its first 40 and " ...".
        if (prompt.size() > 40) prompt = prompt.left(40) + " ...";
        std::string note = record.Note;
        if (InputMemo(prompt.toStdString(), LangConst("IN_BOOK_NOTE", "Poznámka k záložce"), note,
                      acBNote->toolTip().toStdString()))
            SetNote(note);
    });
    connect(acRemove, &QAction::triggered, this, [this] { RemoveSelected(); });
    connect(acAddCat, &QAction::triggered, this, [this] {
        std::string name;
        // The dialog takes its title from the category menu, which CreateMenus makes later; it is
        // read only when the action runs.
        if (InputLineDialog(BookmarkMenuCaption(miBookCat->menuAction()),
                            LangConst("STR_CAT_NAME", "Název kategorie"), name, {}, this))
            AddCathegory(name);
    });
    connect(acEditCat, &QAction::triggered, this, [this] {
        // The present caption is offered for editing.
        std::string name = tsCathegory->tabText(tsCathegory->currentIndex()).toStdString();
        if (InputLineDialog(BookmarkMenuCaption(miBookCat->menuAction()),
                            LangConst("STR_CAT_NAME", "Název kategorie"), name, {}, this))
            RenameCathegory(name);
    });
    connect(acDelCat, &QAction::triggered, this, [this] { DeleteCathegory(); });
    // The list styles: the menu's radio items and the tool bar's two
    // buttons show the style, and either switches it.
    auto* styles = new QActionGroup(this);
    // Each call makes a checkable action that switches to its tag's style: 0 for the plain list, 1
    // for the details.
    auto style = [this, styles](QAction*& action, const char* name, int tag) {
        action = new QAction(this);
        action->setObjectName(name);
        action->setCheckable(true);
        action->setProperty("Tag", tag);
        styles->addAction(action);
        // Connected to triggered, which setChecked does not emit, so the setChecked calls in
        // SetListStyle do not lead back here.
        connect(action, &QAction::triggered, this, [this, tag] { SetListStyle(tag); });
    };
    style(miList, "miList", 0);
    style(miReport, "miReport", 1);
    auto* buttons = new QActionGroup(this);
    style(tbList, "tbList", 0);
    style(tbReport, "tbReport", 1);
    // An action belongs to one group at a time, so this takes the buttons out of the menu items'
    // group. In a single exclusive group only one of the four could be checked, and button and
    // menu item could not show the style together.
    buttons->addAction(tbList);
    buttons->addAction(tbReport);
}

void TfrmBookmarks::CreateMenus() {
    pumCat = new QMenu(this);
    pumCat->setObjectName("pumCat");
    // The same action objects are used in several menus and the tool bar, so enabling or renaming
    // one shows everywhere.
    pumCat->addActions({acAddCat, acEditCat, acDelCat});
    pumPrint = new QMenu(this);
    pumPrint->setObjectName("pumPrint");
    pumPrint->addActions({acDataToReport, acPrint});
    pumList = new QMenu(this);
    pumList->setObjectName("pumList");
    pumList->addActions({acEdit, acGoto, acReminder});
    pumList->addSeparator();
    pumList->addActions({acBNote, acRemove});
    // The submenus start without a title; AfterLanguageChange gives them one.
    miBookCat = pumList->addMenu(QString());
    miBookCat->setObjectName("miBookCat");
    // Marks the end of the category items: FillCathegoryMenu inserts them above this separator and
    // clears up to it.
    N7 = miBookCat->addSeparator();
    N7->setObjectName("N7");
    miBookCat->addActions({acAddCat, acEditCat, acDelCat});
    pumList->addSeparator();
    miShow = pumList->addMenu(QString());
    miShow->setObjectName("miShow");
    miShow->addActions({miList, miReport});
    pumList->addSeparator();
    miPrint = pumList->addMenu(QString());
    miPrint->setObjectName("miPrint");
    miPrint->addActions({acDataToReport, acPrint});
    pumList->addActions({acExport, acOutlookSync});
    connect(pumList, &QMenu::aboutToShow, this, [this] { ListPopup(); });
    connect(pumPrint, &QMenu::aboutToShow, this, [this] { printOrigin_ = tbPrint; });
    // The list reports the position in the coordinates of its viewport, so that is what maps it to
    // the screen; the tab bar below maps its own.
    connect(vstList, &QWidget::customContextMenuRequested, pumList,
            [this](const QPoint& at) { pumList->popup(vstList->viewport()->mapToGlobal(at)); });
    connect(tsCathegory, &QWidget::customContextMenuRequested, pumCat,
            [this](const QPoint& at) { pumCat->popup(tsCathegory->mapToGlobal(at)); });
}

void TfrmBookmarks::CreateToolBar() {
    // Found by the name that CreateParts gave it; the two names must stay the same.
    auto* bar = findChild<QToolBar*>("ToolBar");
    bar->addActions({acEdit, acGoto, acReminder});
    bar->addSeparator();
    bar->addActions({acBNote, acRemove});
    bar->addSeparator();
    bar->addActions({tbList, tbReport});
    bar->addSeparator();
    auto menuButton = [this, bar](QToolButton*& button, const char* name, QMenu* menu) {
        button = new QToolButton(bar);
        button->setObjectName(name);
        button->setMenu(menu);
        // The button has no action of its own: a click opens the menu at once.
        button->setPopupMode(QToolButton::InstantPopup);
        bar->addWidget(button);
    };
    menuButton(tbPrint, "tbPrint", pumPrint);
    bar->addAction(acExport);
    menuButton(tbCathegory, "tbCathegory", pumCat);
}

// True only with a connection whose socket is not busy. The commands that go to the server check
// it when they run, as UpdateActions does not look at the socket.
bool TfrmBookmarks::Idle() const { return Connection && !ConnectionBusy(Connection->Socket.get()); }

// Sets the actions by three separate conditions: a focused row for commands on one bookmark, a
// selection for removing, and visible rows for output. It has to run after changes of focus,
// selection, tab or connection.
void TfrmBookmarks::UpdateActions() {
    const bool focused = Connection && vstList->FocusedNode();
    for (QAction* action : {acEdit, acGoto, acBNote, acReminder}) action->setEnabled(focused);
    acRemove->setEnabled(!vstList->SelectedNodes().empty());
    const bool rows = VisibleCount() > 0;
    for (QAction* action : {acDataToReport, acPrint, acExport}) action->setEnabled(rows);
    acAddCat->setEnabled(Connection != nullptr);
    // Renaming and deleting need a shown tab of a category other than the default one.
    const bool own = Connection && tsCathegory->isVisible() && tsCathegory->currentIndex() >= 0 &&
                     tsCathegory->tabData(tsCathegory->currentIndex()).toInt() != kBookmarkDefaultCathegory;
    acEditCat->setEnabled(own);
    acDelCat->setEnabled(own);
}

void TfrmBookmarks::AfterLanguageChange() {
    TQVC_Form::AfterLanguageChange();
    // One row for each action: its name in the language texts and the Czech text passed as default
    // for both caption and hint.
    struct TText {
        QAction* Action;
        const char* Name;
        const char* Caption;
    };
    for (const TText& t : {TText{acEdit, "acEdit", "Otevřít"}, TText{acGoto, "acGoto", "Přejít na objekt"},
                           TText{acBNote, "acBNote", "Poznámka ..."}, TText{acRemove, "acRemove", "Odebrat záložku"},
                           TText{acDataToReport, "acDataToReport", "Data do sestavy"},
                           TText{acPrint, "acPrint", "Tisk ..."}, TText{acExport, "acExport", "Export ..."},
                           TText{acAddCat, "acAddCat", "Nová kategorie ..."},
                           TText{acEditCat, "acEditCat", "Přejmenovat kategorii ..."},
                           TText{acDelCat, "acDelCat", "Smazat kategorii"}, TText{miList, "miList", "Seznam"},
                           TText{miReport, "miReport", "Podrobnosti"}}) {
        t.Action->setText(QString::fromStdString(BookmarkText(t.Name, "Caption", t.Caption)));
        t.Action->setToolTip(QString::fromStdString(BookmarkText(t.Name, "Hint", t.Caption)));
    }
    // The buttons copy the texts of the menu items, so this has to follow the loop above.
    for (auto [button, item] : {std::pair{tbList, miList}, std::pair{tbReport, miReport}}) {
        button->setText(item->text());
        button->setToolTip(item->toolTip());
    }
    acReminder->setText(QString::fromStdString(LangConst("AC_REMINDER", "Připomínka")));
    acReminder->setToolTip(QString::fromStdString(LangConst("AC_REMINDERHINT", "Vytvořit připomínku k objektu")));
    // These two texts are looked up under TfrmObjects, not under this window's own name.
    acOutlookSync->setText(QString::fromStdString(LangProperty("TfrmObjects.acOutlookSync.Caption", "Outlook")));
    acOutlookSync->setToolTip(
        QString::fromStdString(LangProperty("TfrmObjects.acOutlookSync.Hint", "Synchronizovat s Outlookem")));
    miBookCat->setTitle(QString::fromStdString(BookmarkText("miBookCat", "Caption", "&Kategorie")));
    miShow->setTitle(QString::fromStdString(BookmarkText("miShow", "Caption", "Zobrazit")));
    miPrint->setTitle(QString::fromStdString(BookmarkText("miPrint", "Caption", "Tisk")));
    tbPrint->setText(miPrint->title());
    tbCathegory->setText(miBookCat->title());
    vstList->SetColumnCaption(0, BookmarkText("colName", "Caption", "Objekt"));
    vstList->SetColumnCaption(1, BookmarkText("colNote", "Caption", "Poznámka"));
    // The title and the text of the empty list depend on the language too.
    UpdateCaption();
    vstList->viewport()->update();
}

void TfrmBookmarks::AfterOptionsChange() {
    const TKartexConf& conf = KartexConf();
    // A changed copy is set back, so the other colours of the palette stay as they were.
    QPalette palette = vstList->palette();
    palette.setColor(QPalette::Base, ToQColor(conf.WColor_Bookmarks));
    vstList->setPalette(palette);
    vstList->Header()->viewport()->update();
    vstList->setMouseTracking(conf.useHotTrack);
    // The hover attribute goes together with mouse tracking; both follow the hot track option.
    vstList->viewport()->setAttribute(Qt::WA_Hover, conf.useHotTrack);
}

std::string TfrmBookmarks::TitleText() const { return BookmarkText("self", "Hint", "Záložky"); }

void TfrmBookmarks::UpdateCaption() {
    std::string caption = TitleText();
    if (Connection) caption += ConnectionCaptionSuffix(Connection, LangConst("STR_LOCALHOSTALIAS", "místní"));
    SetCaption(caption);
    UpdateEmptyText();
}

// Tells a database without bookmarks from a window without a database.
void TfrmBookmarks::UpdateEmptyText() {
    vstList->EmptyText = QString::fromStdString(Connection ? LangConst("LS_EMPTY", "Žádné položky")
                                                           : LangConst("STR_NODBSELECTED", "Není vybrána databáze"));
    vstList->viewport()->update();
}

void TfrmBookmarks::GetDesktopProperties(StringList& paths, bool& isVisible) {
    TQVC_Form::GetDesktopProperties(paths, isVisible);
    // The paths go by object names: "vstList" from CreateParts and "Header" from
    // TBookmarksHeaderPath. Renaming either object cuts the window off from layouts already
    // stored.
    for (const char* path : {"vstList.Header.Columns[0].width", "vstList.Header.Columns[1].width",
                             "vstList.Header.SortColumn", "vstList.Header.SortDirection", "ListStyle"})
        paths.push_back(path);
}

void TfrmBookmarks::SetListStyle(int style) {
    // Any value other than 1, for instance from a stored desktop, gives the plain list.
    listStyle_ = style == 1 ? 1 : 0;
    vstList->setUpdatesEnabled(false);
    vstList->setColumnHidden(1, listStyle_ == 0);
    // The last visible column fills the width: the caption in the plain list, the note in the
    // details.
    vstList->Header()->setStretchLastSection(true);
    vstList->setUpdatesEnabled(true);
    (listStyle_ == 0 ? miList : miReport)->setChecked(true);
    (listStyle_ == 0 ? tbList : tbReport)->setChecked(true);
}

// Null without an open database; the methods that change bookmarks test this and do nothing.
TBookmarkList* TfrmBookmarks::Bookmarks() const { return OpenDatabase ? &OpenDatabase->Bookmarks : nullptr; }

void TfrmBookmarks::SetConnection(TConnectionRec* connection) {
    // Setting the same connection again keeps the list, its selection and the current tab.
    if (connection == Connection) return;
    // Comes first because the steps below already work with the new connection.
    TQVC_Form::SetConnection(connection);
    vstList->Clear();
    // The nodes hold indexes into records_, so both are emptied together.
    records_.clear();
    tabGuard_ = true;
    while (tsCathegory->count() > 0) tsCathegory->removeTab(0);
    tabGuard_ = false;
    tsCathegory->hide();
    // The image indexes of the records refer to the icons of one session; LoadList fetches those
    // of the new one.
    icons_.clear();
    UpdateCaption();
    if (Connection && OpenDatabase) LoadList();
    acOutlookSync->setVisible(false);
    UpdateActions();
    // Reported last, when the list already shows the new connection, and also when the connection
    // was removed.
    if (OnBookmarkViews) OnBookmarkViews(this);
}

void TfrmBookmarks::DoRefreshEvent(const TRefreshEvent& event, int, int& status) {
    // The status is set for events of any kind; only the three bookmark kinds reload the list.
    status = 1;
    const int kind = event.Key.Kind;
    if ((kind == kRefreshBookmarkAdded || kind == kRefreshBookmarkRemoved || kind == kRefreshBookmarkChanged) &&
        OpenDatabase)
        LoadList();
}

void TfrmBookmarks::Broadcast(int kind, const TRPL_KEY& key) {
    TRefreshEvent event;
    // The event names this window as its sender and carries a single key, so a change of several
    // bookmarks sends one event for each.
    event.Sender = this;
    event.Key = TDataKey::ForKeys(Connection, {key}, kind);
    BroadcastRefresh(event);
}

bool TfrmBookmarks::eventFilter(QObject* watched, QEvent* event) {
    if (watched == vstList && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // Enter on the number pad comes with the keypad modifier and has to count as plain.
        // Ctrl+Return does not, so it stays free for acEdit.
        const bool plain = static_cast<QKeyEvent*>(event)->modifiers() == Qt::NoModifier ||
                           static_cast<QKeyEvent*>(event)->modifiers() == Qt::KeypadModifier;
        if ((key == Qt::Key_Return || key == Qt::Key_Enter) && plain) {
            if (acGoto->isEnabled()) acGoto->trigger();
            // The key is consumed even when acGoto is disabled, so the tree does not react to it
            // in its own way.
            return true;
        }
    }
    return TQVC_Form::eventFilter(watched, event);
}

// ------------------------------------------------------------------ list

TfrmBookmarks::TBookmarkNode* TfrmBookmarks::NodeOf(const TVirtualNode* node) const {
    if (!node) return nullptr;
    // A negative value turns into a very large index here and fails the range check below.
    const auto index = static_cast<size_t>(node->Data);
    // The cast lets this const lookup also serve the methods that change a record. The pointer
    // holds only until records_ grows or is cleared, so it must not be kept across AddNode or
    // LoadList.
    return index < records_.size() ? const_cast<TBookmarkNode*>(&records_[index]) : nullptr;
}

const TObjectData* TfrmBookmarks::NodeRecord(const TVirtualNode* node) const {
    const TBookmarkNode* data = NodeOf(node);
    return data ? &data->Record : nullptr;
}

TObjectData TfrmBookmarks::FocusedRecord() const {
    const TObjectData* record = NodeRecord(vstList->FocusedNode());
    // Without a focused row the result is an empty record, so callers that need a real one test
    // FocusedNode first.
    return record ? *record : TObjectData{};
}

// The rows the category filter leaves, in list order. The list is flat, so walking the siblings
// reaches every node.
std::vector<TVirtualNode*> TfrmBookmarks::VisibleNodes() const {
    std::vector<PVirtualNode> nodes;
    for (PVirtualNode node = vstList->GetFirst(); node; node = vstList->GetNextSibling(node))
        if (vstList->IsVisible(node)) nodes.push_back(node);
    return nodes;
}

int TfrmBookmarks::VisibleCount() const { return static_cast<int>(VisibleNodes().size()); }

// Supplies only icons and tool tips; the cell texts are kept in the nodes' Texts.
QVariant TfrmBookmarks::CellData(TVirtualNode* node, int column, int role) const {
    const TBookmarkNode* data = NodeOf(node);
    if (!data) return {};
    if (role == Qt::DecorationRole && column == 0) {
        const int index = data->Record.ImageIndex;
        // An image index outside the loaded icons, such as -1, gives no icon.
        return index >= 0 && index < static_cast<int>(icons_.size()) ? QVariant(icons_[size_t(index)]) : QVariant();
    }
    if (role == Qt::ToolTipRole) {
        const std::string& name = data->Record.Caption;
        const std::string& note = data->Record.Note;
        // In the details each column shows its own text. In the plain list the note column is
        // hidden, so the caption's tip shows the note, or the caption itself if there is no note.
        const std::string& hint = listStyle_ == 1 ? (column == 1 ? note : name) : (note.empty() ? name : note);
        return hint.empty() ? QVariant() : QVariant(QString::fromStdString(hint));
    }
    return {};
}

// Rewrites the note cells of all nodes, hidden ones included. After a call for a report, a call
// with false is needed to bring back the one-line texts; the notes in the records are not touched.
void TfrmBookmarks::WriteNoteTexts(bool forReport) {
    for (PVirtualNode node = vstList->GetFirst(); node; node = vstList->GetNextSibling(node)) {
        node->Texts.resize(2);
        node->Texts[1] = BookmarkNoteLine(NodeOf(node)->Record.Note, forReport ? "<br/>" : " ");
    }
    vstList->viewport()->update();
}

// Adds a row, or updates the one with the same key, so a record dropped twice does not appear
// twice. The search runs over the nodes, hidden ones included, not over records_.
PVirtualNode TfrmBookmarks::AddNode(const TObjectData& record, int32_t cathegory) {
    for (PVirtualNode node = vstList->GetFirst(); node; node = vstList->GetNextSibling(node)) {
        TBookmarkNode* data = NodeOf(node);
        if (SameKey(data->Record.Key, record.Key)) {
            // The note is saved before the record is overwritten: a dropped record has none, and
            // the user's note must survive.
            const std::string note = data->Record.Note;
            data->Record = record;
            data->Record.Note = note;
            data->Cathegory = cathegory;
            node->Texts = {record.Caption, BookmarkNoteLine(note, " ")};
            // The row may have been hidden under another category's tab.
            vstList->SetVisible(node, true);
            return node;
        }
    }
    PVirtualNode node = vstList->AddChild(nullptr);
    // The index has to be taken before the record is appended: with three records the new node
    // gets 3, and push_back then puts the record at records_[3].
    node->Data = static_cast<intptr_t>(records_.size());
    node->Texts = {record.Caption, BookmarkNoteLine(record.Note, " ")};
    records_.push_back({record, cathegory});
    return node;
}

void TfrmBookmarks::SortList() {
    const int column = vstList->SortColumn;
    const bool descending = vstList->SortDescending;
    // Compares the records and not the cell texts, so the form in which notes are written into the
    // cells does not change the order.
    vstList->SortChildren(nullptr, [this, column, descending](PVirtualNode a, PVirtualNode b) {
        const TObjectData& x = NodeOf(a)->Record;
        const TObjectData& y = NodeOf(b)->Record;
        // Column 1 sorts by note, any other by caption; lower case makes the order independent of
        // letter case.
        const QString left = QString::fromStdString(column == 1 ? x.Note : x.Caption).toLower();
        const QString right = QString::fromStdString(column == 1 ? y.Note : y.Caption).toLower();
        const int order = QString::localeAwareCompare(left, right);
        // Equal texts give false in both directions, as a sort comparison requires.
        return descending ? order > 0 : order < 0;
    });
    vstList->Header()->setSortIndicator(column, descending ? Qt::DescendingOrder : Qt::AscendingOrder);
}

void TfrmBookmarks::SortBy(int column) {
    // A click on the sort column turns its direction; on another one makes
    // that the sort column.
    if (column == vstList->SortColumn)
        vstList->SortDescending = !vstList->SortDescending;
    else
        vstList->SortColumn = column;
    // A change to another column keeps the direction: after a descending caption sort, a click on
    // the note column sorts the notes descending.
    SortList();
}

void TfrmBookmarks::RebuildTabs() {
    TBookmarkList* list = Bookmarks();
    // A caller may already hold the guard, so its former value is put back instead of false.
    const bool guard = tabGuard_;
    tabGuard_ = true;
    while (tsCathegory->count() > 0) tsCathegory->removeTab(0);
    if (list)
        for (const TBookmarkCathegory& c : list->Categories()) {
            const std::string caption =
                c.id == kBookmarkDefaultCathegory ? LangConst("PLG_OTHERS", "Ostatní") : c.caption;
            const int tab = tsCathegory->addTab(QString::fromStdString(caption));
            // The id is stored with the tab, because captions depend on the language. The tab's
            // position is used as well: renaming, deleting and adding pass it to the session's
            // list, so the tabs must keep the order of Categories().
            tsCathegory->setTabData(tab, c.id);
        }
    tabGuard_ = guard;
    // A single category needs no tabs; the list then shows all rows.
    tsCathegory->setVisible(tsCathegory->count() >= 2);
}

// Rebuilds tabs, rows and menu from the session's bookmarks. It ends with tabGuard_ cleared, so it
// is meant to be called with the guard off. Each reload also returns to the first tab and the
// first row.
void TfrmBookmarks::LoadList() {
    TBookmarkList* list = Bookmarks();
    if (!list) return;
    // The session's icons may have grown since the last load.
    icons_ = PictureIcons(OpenDatabase->GetSmallImages());
    vstList->BeginUpdate();
    vstList->Clear();
    records_.clear();
    tabGuard_ = true;
    RebuildTabs();
    for (const TBookmark& b : list->Bookmarks()) {
        TObjectData record;
        record.Key = b.Key;
        record.ClassKey = b.ClassKey;
        record.IconKey = b.IconKey;
        // Bookmarks have one text, which serves as caption and name.
        record.Caption = record.Name = b.Caption;
        record.Note = b.Note;
        record.ImageIndex = b.ImageIndex;
        AddNode(record, b.Cathegory);
    }
    // Sorted once after all rows are in, before the first visible row is chosen below.
    SortList();
    tabGuard_ = false;
    vstList->EndUpdate();
    if (tsCathegory->isVisible()) {
        tsCathegory->setCurrentIndex(0);
        // Called directly because setCurrentIndex emits nothing when the first tab is already
        // current.
        ShowCathegory(0);
    } else {
        // No tab index means no filter.
        ShowCathegory(-1);
    }
    FillCathegoryMenu();
    UpdateCaption();
    UpdateActions();
}

int TfrmBookmarks::CurrentCathegoryId() const {
    return tsCathegory->isVisible() && tsCathegory->currentIndex() >= 0
               ? tsCathegory->tabData(tsCathegory->currentIndex()).toInt()
               : kBookmarkDefaultCathegory;
}

void TfrmBookmarks::ShowCathegory(int tabIndex) {
    const bool tabs = tsCathegory->isVisible() && tabIndex >= 0;
    const int id = tabs ? tsCathegory->tabData(tabIndex).toInt() : kBookmarkDefaultCathegory;
    // Rows of other categories are only hidden; their nodes and records stay, so a change of tab
    // needs no reload.
    for (PVirtualNode node = vstList->GetFirst(); node; node = vstList->GetNextSibling(node))
        vstList->SetVisible(node, !tabs || NodeOf(node)->Cathegory == id);
    // Rows that have just been hidden must not stay selected, or removing and dragging would
    // include bookmarks the user cannot see.
    vstList->clearSelection();
    const std::vector<PVirtualNode> shown = VisibleNodes();
    // With no visible row the focus is cleared, which disables the commands for a single bookmark.
    vstList->SetFocusedNode(shown.empty() ? nullptr : shown.front());
    if (!shown.empty()) vstList->SetSelected(shown.front(), true);
    UpdateActions();
}

void TfrmBookmarks::FillCathegoryMenu() {
    // actions() returns a copy of the list, so items can be removed during the loop.
    for (QAction* item : miBookCat->actions()) {
        if (item == N7) break;
        miBookCat->removeAction(item);
        // Deleted later, because the call can come from the triggered signal of one of these very
        // items, through CathegoryClick and SelectCathegory.
        item->deleteLater();
    }
    N7->setVisible(tsCathegory->count() >= 2);
    if (tsCathegory->count() < 2) return;
    for (int i = 0; i < tsCathegory->count(); ++i) {
        auto* item = new QAction(tsCathegory->tabText(i), miBookCat);
        const int id = tsCathegory->tabData(i).toInt();
        // Keeps the id and not the tab index, which may stand for another category after the tabs
        // are rebuilt.
        connect(item, &QAction::triggered, this, [this, id] { CathegoryClick(id); });
        // Inserting each item directly before N7 leaves them in the order of the tabs.
        miBookCat->insertAction(N7, item);
    }
}

void TfrmBookmarks::SelectCathegory(int32_t id) {
    // An id without a tab falls back to the first one.
    int index = 0;
    for (int i = 0; i < tsCathegory->count(); ++i)
        if (tsCathegory->tabData(i).toInt() == id) index = i;
    tsCathegory->setVisible(tsCathegory->count() >= 2);
    FillCathegoryMenu();
    tsCathegory->setCurrentIndex(index);
    // Called directly: callers hold tabGuard_, under which the tab signal does not filter the
    // rows, and an unchanged index would send no signal at all.
    ShowCathegory(index);
}

// Moves the selected bookmarks into the chosen category and then shows that category, so the moved
// rows stay in view.
void TfrmBookmarks::CathegoryClick(int cathegoryId) {
    int tab = -1;
    for (int i = 0; i < tsCathegory->count(); ++i)
        if (tsCathegory->tabData(i).toInt() == cathegoryId) tab = i;
    TBookmarkList* list = Bookmarks();
    // Choosing the current category, or one whose tab is gone, changes nothing.
    if (tab < 0 || tab == tsCathegory->currentIndex() || !list) return;
    const std::vector<PVirtualNode> moved = vstList->SelectedNodes();
    for (PVirtualNode node : moved) {
        NodeOf(node)->Cathegory = cathegoryId;
        const TRPL_KEY key = NodeOf(node)->Record.Key;
        // The session's list is changed before the event goes out, so receivers that read it find
        // the new category.
        list->SetCategory(key, cathegoryId);
        Broadcast(kRefreshBookmarkChanged, key);
    }
    tabGuard_ = true;
    SelectCathegory(cathegoryId);
    tabGuard_ = false;
}

void TfrmBookmarks::AddCathegory(const std::string& name) {
    TBookmarkList* list = Bookmarks();
    if (name.empty() || !list) return;
    // The list assigns the id; the tabs are rebuilt before SelectCathegory can find it. The new
    // tab becomes current, so the next drop goes into the new category.
    const int32_t id = list->AddCategory(name);
    tabGuard_ = true;
    RebuildTabs();
    SelectCathegory(id);
    tabGuard_ = false;
}

void TfrmBookmarks::RenameCathegory(const std::string& name) {
    TBookmarkList* list = Bookmarks();
    const int index = tsCathegory->currentIndex();
    if (name.empty() || !list || index < 0) return;
    // Takes the position of the category and returns its id, by which the tab is found again after
    // the rebuild.
    const int32_t id = list->RenameCategory(index, name);
    tabGuard_ = true;
    RebuildTabs();
    SelectCathegory(id);
    tabGuard_ = false;
}

// Returns false when nothing was deleted: no list, no current tab, the default category, or a
// refused question.
bool TfrmBookmarks::DeleteCathegory() {
    TBookmarkList* list = Bookmarks();
    const int index = tsCathegory->currentIndex();
    if (!list || index < 0 || tsCathegory->tabData(index).toInt() == kBookmarkDefaultCathegory) return false;
    const int32_t id = tsCathegory->tabData(index).toInt();
    // Only a category that holds bookmarks needs the question; an empty one is deleted at once.
    const bool holds = std::any_of(list->Bookmarks().begin(), list->Bookmarks().end(),
                                   [id](const TBookmark& b) { return b.Cathegory == id; });
    if (holds && AskDelete &&
        !AskDelete(LangFormat("MT_DELCATWITHBOOKMARKS", {tsCathegory->tabText(index).toStdString()},
                              "Kategorie %s obsahuje záložky, které budou smazány. Pokračovat?")))
        return false;
    list->DeleteCategory(index);
    // The deleted bookmarks leave the list at once.
    LoadList();
    return true;
}

void TfrmBookmarks::SetNote(const std::string& note) {
    TBookmarkList* list = Bookmarks();
    PVirtualNode node = vstList->FocusedNode();
    TBookmarkNode* data = NodeOf(node);
    if (!list || !data) return;
    // The record and the session's list get the full note with its line breaks; only the cell text
    // is reduced to one line.
    data->Record.Note = note;
    node->Texts.resize(2);
    node->Texts[1] = BookmarkNoteLine(note, " ");
    list->SetNote(data->Record.Key, note);
    // The list may be sorted by note, so the row may have to move. Sorting moves nodes and not
    // records, so data stays valid for the broadcast below.
    SortList();
    vstList->viewport()->update();
    Broadcast(kRefreshBookmarkChanged, data->Record.Key);
}

void TfrmBookmarks::RemoveSelected() {
    TBookmarkList* list = Bookmarks();
    if (!list) return;
    const std::vector<PVirtualNode> selected = vstList->SelectedNodes();
    for (PVirtualNode node : selected) {
        const TRPL_KEY key = NodeOf(node)->Record.Key;
        list->Remove(key);
        Broadcast(kRefreshBookmarkRemoved, key);
    }
    // Only the nodes go; their entries in records_ stay unused until the next load. Erasing them
    // would shift the indexes of the others: if entry 1 of three went, the node with index 2 would
    // lose its record.
    for (PVirtualNode node : selected) vstList->DeleteNode(node);
    UpdateActions();
}

bool TfrmBookmarks::AcceptsTag(int tag, int selectedCount, bool singleHasKey) {
    if (tag != 106 && tag != 107) return false;
    // A single row must have a key. Several rows are taken without a look at their keys, since
    // DropObjects skips those without one.
    return selectedCount > 1 || (selectedCount == 1 && singleHasKey);
}

bool TfrmBookmarks::AcceptsDrop(const QObject* source, int selectedCount, bool singleHasKey) const {
    // A drag may name the list or its viewport as its source; both mean the list itself.
    if (!source || source == vstList || source == vstList->viewport()) return false;
    // A source without the property gives tag 0, which is refused.
    return AcceptsTag(source->property("Tag").toInt(), selectedCount, singleHasKey);
}

bool TfrmBookmarks::AcceptsRecords(const TRecordsMimeData& records) const {
    // Dropping the list's rows on itself is refused, while rows of another bookmarks window are
    // accepted.
    if (records.SourceList == vstList) return false;
    const int count = static_cast<int>(records.Objects.size());
    // The first object is read only when the count is 1, so an empty vector does no harm.
    return AcceptsTag(records.SourceTag, count, count == 1 && !records.Objects.front().Key.IsEmpty());
}

// Builds the data for a drag from the selected rows. The caller owns the result; null means there
// is nothing to drag.
TRecordsMimeData* TfrmBookmarks::DragRecords() const {
    auto* records = new TRecordsMimeData(107);
    records->SourceList = vstList;
    records->Connection = Connection;
    for (PVirtualNode node : vstList->SelectedNodes())
        if (const TObjectData* record = NodeRecord(node)) records->Objects.push_back(*record);
    if (!records->Objects.empty()) return records;
    delete records;
    return nullptr;
}

void TfrmBookmarks::DropObjects(TConnectionRec* source, const std::vector<TObjectData>& rows) {
    // Objects of another database switch the window to that connection first, so the bookmarks go
    // where the objects belong. A null source keeps the present one.
    if (source && source != Connection) SetConnection(source);
    TBookmarkList* list = Bookmarks();
    if (!list || rows.empty()) return;
    // Read after the switch, which rebuilds the tabs; a category taken earlier could belong to the
    // former database.
    const int cathegory = CurrentCathegoryId();
    const int tabIndex = tsCathegory->isVisible() ? tsCathegory->currentIndex() : -1;
    PVirtualNode first = nullptr;
    vstList->BeginUpdate();
    for (const TObjectData& row : rows) {
        if (row.Key.IsEmpty()) continue;
        // Only the needed fields are copied and the note stays empty; if the key is already
        // listed, AddNode keeps the note of that row.
        TObjectData record;
        record.Key = row.Key;
        record.ClassKey = row.ClassKey;
        record.IconKey = row.IconKey;
        record.ImageIndex = row.ImageIndex;
        // The class name goes before the name: "Invoice" and "12" give "Invoice 12".
        const std::string caption = row.ClassName.empty() ? row.Name : row.ClassName + " " + row.Name;
        record.Caption = record.Name = HtmlToText(caption, true);
        PVirtualNode node = AddNode(record, cathegory);
        // Remembers the first row really added or updated, which gets the focus; rows without a
        // key do not count.
        if (!first) first = node;
        list->Add(record, tabIndex);
        Broadcast(kRefreshBookmarkAdded, record.Key);
    }
    vstList->EndUpdate();
    vstList->clearSelection();
    if (first) {
        vstList->SetFocusedNode(first);
        vstList->SetSelected(first, true);
    }
    UpdateActions();
}

}  // namespace kx
