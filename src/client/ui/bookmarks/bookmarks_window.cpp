#include "client/ui/bookmarks/bookmarks_window.h"

#include <QAction>
#include <QHeaderView>
#include <QInputDialog>
#include <QKeyEvent>
#include <QMenu>
#include <QTabBar>
#include <QToolBar>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "client/core/caches/bookmark_list.h"
#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/records/record_keys.h"
#include "client/core/session/open_databases.h"
#include "client/core/session/refresh_event.h"
#include "client/ui/connections/input_line_dialog.h"
#include "common/language/language_manager.h"
#include "common/text/rtf_html_text.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {
namespace {

constexpr int kBookmarkRecordRole = Qt::UserRole;
constexpr int kBookmarkCathegoryRole = Qt::UserRole + 1;
constexpr int kBookmarkDefaultCathegory = 0;

// A note of several lines as one line of the list.
QString BookmarkNoteLine(const std::string& note) {
    QString text = QString::fromStdString(note);
    text.replace("\r\n", " ").replace('\n', ' ').replace('\r', ' ');
    return text;
}

std::string BookmarkMenuCaption(const QAction* action) {
    return action->text().remove('&').toStdString();
}

}  // namespace

TfrmBookmarks::TfrmBookmarks(QWidget* parent) : TQVC_Form(parent) {
    setObjectName("frmBookmarks");
    AskDelete = [](const std::string& text) {
        return MsgBox(text, LangConst("MT_QUESTION", "Dotaz"), MB_ICONQUESTION | MB_YESNO) == IDYES;
    };
    CreateParts();
    CreateActions();
    AfterLanguageChange();
    resize(420, 360);
}

TfrmBookmarks::~TfrmBookmarks() {
    BeginDestroy();
    if (Connection) TQVC_Form::SetConnection(nullptr);
}

void TfrmBookmarks::CreateParts() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    auto* bar = new QToolBar(this);
    bar->setObjectName("ToolBar");
    layout->addWidget(bar);
    vstList = new QTreeWidget(this);
    vstList->setObjectName("vstList");
    vstList->setProperty("Tag", 107);
    vstList->setColumnCount(2);
    vstList->setRootIsDecorated(false);
    vstList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vstList->setSortingEnabled(true);
    vstList->sortByColumn(0, Qt::AscendingOrder);
    vstList->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(vstList, 1);
    tsCathegory = new QTabBar(this);
    tsCathegory->setObjectName("tsCathegory");
    tsCathegory->setShape(QTabBar::RoundedSouth);
    tsCathegory->hide();
    layout->addWidget(tsCathegory);
    connect(tsCathegory, &QTabBar::currentChanged, this, [this](int index) {
        if (!tabGuard_) ShowCathegory(index);
        UpdateActions();
    });
    connect(vstList, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
    connect(vstList, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (acEdit->isEnabled()) acEdit->trigger();
    });
    SetListStyle(0);
}

void TfrmBookmarks::CreateActions() {
    auto make = [this](QAction*& action, const char* name, QKeySequence key = {}) {
        action = new QAction(this);
        action->setObjectName(name);
        if (!key.isEmpty()) action->setShortcut(key);
        addAction(action);
    };
    make(acEdit, "acEdit", QKeySequence("Ctrl+Return"));
    make(acGoto, "acGoto");
    make(acBNote, "acBNote");
    make(acRemove, "acRemove", QKeySequence("Ctrl+Del"));
    make(acAddCat, "acAddCat");
    make(acEditCat, "acEditCat");
    make(acDelCat, "acDelCat");
    make(acOutlookSync, "acOutlookSync");
    acOutlookSync->setVisible(false);
    connect(acGoto, &QAction::triggered, this, [this] {
        if (!Connection || ConnectionBusy(Connection->Socket.get()) || !OnShowObject) return;
        OnShowObject(Connection, FocusedRecord());
    });
    connect(acEdit, &QAction::triggered, this, [this] {
        if (!Connection || ConnectionBusy(Connection->Socket.get()) || !OpenDatabase) return;
        OpenDatabase->OpenObject({}, {}, FocusedRecord().Key);
    });
    connect(acBNote, &QAction::triggered, this, [this] {
        const TObjectData record = FocusedRecord();
        std::string prompt = record.Caption;
        if (QString::fromStdString(prompt).size() > 40)
            prompt = QString::fromStdString(prompt).left(40).toStdString() + " ...";
        bool ok = false;
        const TBookmark* mark = nullptr;
        if (TBookmarkList* list = Bookmarks(); list && list->IndexOf(record.Key) >= 0)
            mark = &list->Bookmarks()[static_cast<size_t>(list->IndexOf(record.Key))];
        const QString note = QInputDialog::getMultiLineText(this, acBNote->toolTip(), QString::fromStdString(prompt),
                                                            mark ? QString::fromStdString(mark->Note) : QString(), &ok);
        if (ok) SetNote(note.toStdString());
    });
    connect(acRemove, &QAction::triggered, this, [this] { RemoveSelected(); });
    connect(acAddCat, &QAction::triggered, this, [this] {
        std::string name;
        if (InputLineDialog(BookmarkMenuCaption(miBookCat->menuAction()),
                            LangConst("STR_CAT_NAME", "Název kategorie"), name, {}, this))
            AddCathegory(name);
    });
    connect(acEditCat, &QAction::triggered, this, [this] {
        std::string name = tsCathegory->tabText(tsCathegory->currentIndex()).toStdString();
        if (InputLineDialog(BookmarkMenuCaption(miBookCat->menuAction()),
                            LangConst("STR_CAT_NAME", "Název kategorie"), name, {}, this))
            RenameCathegory(name);
    });
    connect(acDelCat, &QAction::triggered, this, [this] { DeleteCathegory(); });
    pumList = new QMenu(this);
    pumList->setObjectName("pumList");
    for (QAction* action : {acEdit, acGoto}) pumList->addAction(action);
    pumList->addSeparator();
    for (QAction* action : {acBNote, acRemove}) pumList->addAction(action);
    miBookCat = pumList->addMenu(QString());
    miBookCat->setObjectName("miBookCat");
    N7 = miBookCat->addSeparator();
    N7->setObjectName("N7");
    for (QAction* action : {acAddCat, acEditCat, acDelCat}) miBookCat->addAction(action);
    connect(vstList, &QWidget::customContextMenuRequested, pumList,
            [this](const QPoint& at) { pumList->popup(vstList->viewport()->mapToGlobal(at)); });
    UpdateActions();
}

void TfrmBookmarks::UpdateActions() {
    const bool focused = Connection && vstList->currentItem();
    for (QAction* action : {acEdit, acGoto, acBNote}) action->setEnabled(focused);
    acRemove->setEnabled(!vstList->selectedItems().isEmpty());
    acAddCat->setEnabled(Connection != nullptr);
    const bool own = Connection && tsCathegory->isVisible() && tsCathegory->currentIndex() >= 0 &&
                     tsCathegory->tabData(tsCathegory->currentIndex()).toInt() != kBookmarkDefaultCathegory;
    acEditCat->setEnabled(own);
    acDelCat->setEnabled(own);
}

void TfrmBookmarks::AfterLanguageChange() {
    TQVC_Form::AfterLanguageChange();
    struct TText {
        QAction* Action;
        const char* Name;
        const char* Caption;
    };
    for (const TText& t : {TText{acEdit, "acEdit", "Otevřít"}, TText{acGoto, "acGoto", "Přejít na objekt"},
                           TText{acBNote, "acBNote", "Poznámka ..."}, TText{acRemove, "acRemove", "Odebrat záložku"},
                           TText{acAddCat, "acAddCat", "Nová kategorie ..."},
                           TText{acEditCat, "acEditCat", "Přejmenovat kategorii ..."},
                           TText{acDelCat, "acDelCat", "Smazat kategorii"}}) {
        t.Action->setText(QString::fromStdString(LangComponentProperty("TfrmBookmarks", t.Name, "Caption", t.Caption)));
        t.Action->setToolTip(QString::fromStdString(LangComponentProperty("TfrmBookmarks", t.Name, "Hint", t.Caption)));
    }
    acOutlookSync->setText(QString::fromStdString(LangProperty("TfrmObjects.acOutlookSync.Caption", "Outlook")));
    miBookCat->setTitle(QString::fromStdString(LangComponentProperty("TfrmBookmarks", "miBookCat", "Caption", "&Kategorie")));
    vstList->setHeaderLabels({QString::fromStdString(LangComponentProperty("TfrmBookmarks", "colName", "Caption", "Objekt")),
                              QString::fromStdString(LangComponentProperty("TfrmBookmarks", "colNote", "Caption", "Poznámka"))});
    UpdateCaption();
}

void TfrmBookmarks::UpdateCaption() {
    std::string caption = LangComponentProperty("TfrmBookmarks", "self", "Hint", "Záložky");
    if (Connection) caption += ConnectionCaptionSuffix(Connection, LangConst("STR_LOCALHOSTALIAS", "místní"));
    SetCaption(caption);
}

void TfrmBookmarks::GetDesktopProperties(StringList& paths, bool& isVisible) {
    TQVC_Form::GetDesktopProperties(paths, isVisible);
    paths.push_back("ListStyle");
}

void TfrmBookmarks::SetListStyle(int style) {
    listStyle_ = style == 1 ? 1 : 0;
    vstList->setColumnHidden(1, listStyle_ == 0);
    vstList->header()->setStretchLastSection(true);
}

TBookmarkList* TfrmBookmarks::Bookmarks() const { return OpenDatabase ? &OpenDatabase->Bookmarks : nullptr; }

void TfrmBookmarks::SetConnection(TConnectionRec* connection) {
    if (connection == Connection) return;
    TQVC_Form::SetConnection(connection);
    vstList->clear();
    records_.clear();
    tabGuard_ = true;
    while (tsCathegory->count() > 0) tsCathegory->removeTab(0);
    tabGuard_ = false;
    tsCathegory->hide();
    UpdateCaption();
    if (Connection) LoadList();
    acOutlookSync->setVisible(false);
    if (OnBookmarkViews) OnBookmarkViews(this);
}

void TfrmBookmarks::DoRefreshEvent(const TRefreshEvent& event, int, int& status) {
    status = 1;
    const int kind = event.Key.Kind;
    if ((kind == kRefreshBookmarkAdded || kind == kRefreshBookmarkRemoved || kind == kRefreshBookmarkChanged) &&
        OpenDatabase)
        LoadList();
}

void TfrmBookmarks::Broadcast(int kind, const TRPL_KEY& key) {
    TRefreshEvent event;
    event.Sender = this;
    event.Key = TDataKey::ForKeys(Connection, {key}, kind);
    BroadcastRefresh(event);
}

// ------------------------------------------------------------------ list

QTreeWidgetItem* TfrmBookmarks::AddNode(const TObjectData& record, int32_t cathegory) {
    for (int i = 0; i < vstList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = vstList->topLevelItem(i);
        if (SameKey(NodeRecord(item).Key, record.Key)) {
            records_[item->data(0, kBookmarkRecordRole).toUInt()] = record;
            item->setText(0, QString::fromStdString(record.Caption));
            item->setData(0, kBookmarkCathegoryRole, cathegory);
            item->setHidden(false);
            return item;
        }
    }
    auto* item = new QTreeWidgetItem;
    item->setData(0, kBookmarkRecordRole, static_cast<uint>(records_.size()));
    item->setData(0, kBookmarkCathegoryRole, cathegory);
    item->setText(0, QString::fromStdString(record.Caption));
    item->setText(1, BookmarkNoteLine(record.Note));
    records_.push_back(record);
    vstList->addTopLevelItem(item);
    return item;
}

TObjectData TfrmBookmarks::NodeRecord(const QTreeWidgetItem* item) const {
    if (!item) return {};
    const uint index = item->data(0, kBookmarkRecordRole).toUInt();
    return index < records_.size() ? records_[index] : TObjectData{};
}

TObjectData TfrmBookmarks::FocusedRecord() const { return NodeRecord(vstList->currentItem()); }

void TfrmBookmarks::RebuildTabs() {
    TBookmarkList* list = Bookmarks();
    const bool guard = tabGuard_;
    tabGuard_ = true;
    while (tsCathegory->count() > 0) tsCathegory->removeTab(0);
    if (list)
        for (const TBookmarkCathegory& c : list->Categories()) {
            const std::string caption =
                c.id == kBookmarkDefaultCathegory ? LangConst("PLG_OTHERS", "Ostatní") : c.caption;
            const int tab = tsCathegory->addTab(QString::fromStdString(caption));
            tsCathegory->setTabData(tab, c.id);
        }
    tabGuard_ = guard;
    tsCathegory->setVisible(tsCathegory->count() >= 2);
}

void TfrmBookmarks::LoadList() {
    TBookmarkList* list = Bookmarks();
    if (!list) return;
    vstList->setSortingEnabled(false);
    vstList->clear();
    records_.clear();
    tabGuard_ = true;
    RebuildTabs();
    for (const TBookmark& b : list->Bookmarks()) {
        TObjectData record;
        record.Key = b.Key;
        record.ClassKey = b.ClassKey;
        record.IconKey = b.IconKey;
        record.Caption = record.Name = b.Caption;
        record.Note = b.Note;
        record.ImageIndex = b.ImageIndex;
        AddNode(record, b.Cathegory);
    }
    tabGuard_ = false;
    vstList->setSortingEnabled(true);
    if (tsCathegory->isVisible()) {
        tsCathegory->setCurrentIndex(0);
        ShowCathegory(0);
    } else {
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
    QTreeWidgetItem* first = nullptr;
    for (int i = 0; i < vstList->topLevelItemCount(); ++i) {
        QTreeWidgetItem* item = vstList->topLevelItem(i);
        item->setHidden(tabs && item->data(0, kBookmarkCathegoryRole).toInt() != id);
    }
    for (int i = 0; i < vstList->topLevelItemCount() && !first; ++i)
        if (!vstList->topLevelItem(i)->isHidden()) first = vstList->topLevelItem(i);
    vstList->clearSelection();
    if (first) {
        vstList->setCurrentItem(first);
        vstList->scrollToItem(first);
    }
    UpdateActions();
}

void TfrmBookmarks::FillCathegoryMenu() {
    for (QAction* item : miBookCat->actions())
        if (item == N7) break;
        else
            miBookCat->removeAction(item), item->deleteLater();
    N7->setVisible(tsCathegory->count() >= 2);
    if (tsCathegory->count() < 2) return;
    for (int i = 0; i < tsCathegory->count(); ++i) {
        auto* item = new QAction(tsCathegory->tabText(i), miBookCat);
        const int id = tsCathegory->tabData(i).toInt();
        connect(item, &QAction::triggered, this, [this, id] { CathegoryClick(id); });
        miBookCat->insertAction(N7, item);
    }
}

void TfrmBookmarks::SelectCathegory(int32_t id) {
    int index = 0;
    for (int i = 0; i < tsCathegory->count(); ++i)
        if (tsCathegory->tabData(i).toInt() == id) index = i;
    tsCathegory->setVisible(tsCathegory->count() >= 2);
    FillCathegoryMenu();
    tsCathegory->setCurrentIndex(index);
    ShowCathegory(index);
}

void TfrmBookmarks::CathegoryClick(int cathegoryId) {
    int tab = -1;
    for (int i = 0; i < tsCathegory->count(); ++i)
        if (tsCathegory->tabData(i).toInt() == cathegoryId) tab = i;
    TBookmarkList* list = Bookmarks();
    if (tab < 0 || tab == tsCathegory->currentIndex() || !list) return;
    const QList<QTreeWidgetItem*> moved = vstList->selectedItems();
    for (QTreeWidgetItem* item : moved) {
        item->setData(0, kBookmarkCathegoryRole, cathegoryId);
        const TRPL_KEY key = NodeRecord(item).Key;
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
    const int32_t id = list->RenameCategory(index, name);
    tabGuard_ = true;
    RebuildTabs();
    SelectCathegory(id);
    tabGuard_ = false;
}

bool TfrmBookmarks::DeleteCathegory() {
    TBookmarkList* list = Bookmarks();
    const int index = tsCathegory->currentIndex();
    if (!list || index < 0 || tsCathegory->tabData(index).toInt() == kBookmarkDefaultCathegory) return false;
    const int32_t id = tsCathegory->tabData(index).toInt();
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
    QTreeWidgetItem* item = vstList->currentItem();
    if (!list || !item) return;
    const uint index = item->data(0, kBookmarkRecordRole).toUInt();
    records_[index].Note = note;
    item->setText(1, BookmarkNoteLine(note));
    list->SetNote(records_[index].Key, note);
    vstList->sortByColumn(vstList->sortColumn(), vstList->header()->sortIndicatorOrder());
    Broadcast(kRefreshBookmarkChanged, records_[index].Key);
}

void TfrmBookmarks::RemoveSelected() {
    TBookmarkList* list = Bookmarks();
    if (!list) return;
    const QList<QTreeWidgetItem*> selected = vstList->selectedItems();
    for (QTreeWidgetItem* item : selected) {
        const TRPL_KEY key = NodeRecord(item).Key;
        list->Remove(key);
        Broadcast(kRefreshBookmarkRemoved, key);
    }
    qDeleteAll(selected);
    UpdateActions();
}

bool TfrmBookmarks::AcceptsDrop(const QObject* source, int selectedCount, bool singleHasKey) const {
    if (!source || source == vstList || source == vstList->viewport()) return false;
    const int tag = source->property("Tag").toInt();
    if (tag != 106 && tag != 107) return false;
    return selectedCount > 1 || (selectedCount == 1 && singleHasKey);
}

void TfrmBookmarks::DropObjects(TConnectionRec* source, const std::vector<TObjectData>& rows) {
    if (source && source != Connection) SetConnection(source);
    TBookmarkList* list = Bookmarks();
    if (!list || rows.empty()) return;
    const int cathegory = CurrentCathegoryId();
    const int tabIndex = tsCathegory->isVisible() ? tsCathegory->currentIndex() : -1;
    QTreeWidgetItem* first = nullptr;
    vstList->setSortingEnabled(false);
    for (const TObjectData& row : rows) {
        if (row.Key.IsEmpty()) continue;
        TObjectData record;
        record.Key = row.Key;
        record.ClassKey = row.ClassKey;
        record.IconKey = row.IconKey;
        record.ImageIndex = row.ImageIndex;
        std::string caption = row.ClassName.empty() ? row.Name : row.ClassName + " " + row.Name;
        record.Caption = record.Name = HtmlToText(caption, true);
        QTreeWidgetItem* item = AddNode(record, cathegory);
        if (!first) first = item;
        list->Add(record, tabIndex);
        Broadcast(kRefreshBookmarkAdded, record.Key);
    }
    vstList->setSortingEnabled(true);
    vstList->clearSelection();
    if (first) vstList->setCurrentItem(first);
}

}  // namespace kx
