/*
 * Shows the icons of an open database in a sortable list and lets the user add, replace, rename,
 * delete, export and filter them. Edits go out as TIconUpdate records through SendUpdates, and
 * rows are built by LoadIcons from the session's icon cache, not from the edits themselves. A load
 * runs in two passes counted down by LoadPhase: the first fill starts a timer that requests the
 * large pictures, and the fill that brings the count to 0 restores the focused row. Rows store
 * cache indices, so they have to be rebuilt when the cache changes. The solution filter is a
 * separate query whose answer reaches ProcessStream later and only hides rows.
 */
#include "client/ui/admin/schema/icons_window.h"

#include <QAction>
#include <QApplication>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QInputDialog>
#include <QLabel>
#include <QToolBar>
#include <QToolButton>
#include <QVBoxLayout>

#include <filesystem>

#include "client/core/caches/cached_icon_list.h"
#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/net/prc_response.h"
#include "client/core/options/kartex_conf.h"
#include "client/ui/connections/empty_text_tree.h"
#include "client/ui/connections/file_dialog.h"
#include "client/ui/lang_text.h"
#include "client/ui/picture_icons.h"
#include "client/ui/framework/requester_link.h"
#include "client/ui/shortcuts/db_icon_popup.h"
#include "common/files/file_utils.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/logging/errors.h"
#include "common/text/format_text.h"
#include "common/text/text_case.h"
#include "common/ui/dialogs/confirm_replace_dialog.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/dialogs/shell_dialogs.h"
#include "common/ui/icons/icon_file_writer.h"
#include "common/ui/icons/icon_loading.h"
#include "common/xml/xml_document.h"

namespace kx {

// Static, so all windows of this class share the folder last used for a multi-icon export; while
// it is empty, Export starts from GetAppDataFolder.
std::string TfrmIcons4::lastExportFolder_;

namespace {

// The image column carries the cache index under kIconIndexRole, while the id column carries its
// numeric value under Qt::UserRole for sorting.
enum TIconColumn { icImage = 0, icName = 1, icId = 2 };
constexpr int kIconIndexRole = Qt::UserRole + 1;

// Rows sort by name (case-insensitive) or by the id as a number.
class TIconItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    bool operator<(const QTreeWidgetItem& other) const override {
        const int column = treeWidget() ? treeWidget()->sortColumn() : icName;
        // Compares the stored number, not the displayed text: as text "10" would sort before "9",
        // as numbers 9 comes first.
        if (column == icId) return data(icId, Qt::UserRole).toLongLong() < other.data(icId, Qt::UserRole).toLongLong();
        return CompareTextUser(text(icName).toStdString(), other.text(icName).toStdString()) < 0;
    }
};

QToolButton* IconToolButton(QWidget* parent, const char* name, bool checkable) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setCheckable(checkable);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

// The file of an exported icon: its name made fit for a file name, inside
// the folder whatever the name holds.
std::string ExportFileName(const std::string& folder, const std::string& iconName, int64_t id) {
    // The id is put in front when nothing but dots and spaces is left, since such a name could not
    // stand as a file name. With id 42 an empty name gives "42.ico" and ".." gives "42...ico"; a
    // name like "Tree" stays "Tree.ico".
    std::string name = RemoveInvalidFileNameChars(iconName);
    if (name.find_first_not_of(". ") == std::string::npos) name = std::to_string(id) + name;
    return (std::filesystem::path(folder) / (name + ".ico")).string();
}

}  // namespace

TfrmIcons4::TfrmIcons4(QWidget* parent) : TQVC_Form(parent) {
    setObjectName("frmIcons4");
    resize(460, 520);
    // TimerRefreshLarge repeats every 50 ms until RefreshLarge stops it, whereas TimerWait fires
    // once, 100 ms after a fill that asked for focus.
    TimerRefreshLarge.setInterval(50);
    TimerWait.setInterval(100);
    TimerWait.setSingleShot(true);
    connect(&TimerRefreshLarge, &QTimer::timeout, this, [this] { RefreshLarge(); });
    connect(&TimerWait, &QTimer::timeout, this, [this] { FocusRemembered(); });
    // Build has to come first, because AfterLanguageChange sets texts on the actions, buttons and
    // tree that Build creates.
    Build();
    AfterLanguageChange();
}

TfrmIcons4::~TfrmIcons4() = default;

void TfrmIcons4::Build() {
    auto* layout = new QVBoxLayout(this);
    // Creates an action whose shortcut works while the focus is in this window or one of its
    // children. That context depends on addAction, which ties the action to the window; being on
    // the toolbar alone would tie it to the toolbar.
    const auto action = [this](const char* name, const QKeySequence& key, auto slot) {
        auto* a = new QAction(this);
        a->setObjectName(name);
        if (!key.isEmpty()) a->setShortcut(key);
        a->setShortcutContext(Qt::WidgetWithChildrenShortcut);
        connect(a, &QAction::triggered, this, slot);
        addAction(a);
        return a;
    };
    acNew = action("acNew", QKeySequence(Qt::Key_Insert), [this] { New(); });
    acEdit = action("acEdit", QKeySequence(Qt::CTRL | Qt::Key_Return), [this] { Edit(false); });
    acEditSmall = action("acEditSmall", QKeySequence(), [this] { Edit(true); });
    acChangeName = action("acChangeName", QKeySequence(), [this] { ChangeName(); });
    acDelete = action("acDelete", QKeySequence(Qt::CTRL | Qt::Key_Delete), [this] { DeleteSelected(); });
    acExport = action("acExport", QKeySequence(), [this] { Export(); });
    acRefresh = action("acRefresh", QKeySequence(Qt::Key_F5), [this] { Refresh(); });
    auto* bar = new QToolBar(this);
    bar->setObjectName("tlbMain");
    bar->addActions({acNew, acEdit, acChangeName, acDelete, acExport, acRefresh});
    tbLarge = IconToolButton(this, "tbLarge", true);
    tbSmall = IconToolButton(this, "tbSmall", true);
    tbFilterBySOL = IconToolButton(this, "tbFilterBySOL", true);
    // Auto-exclusive buttons under one parent release each other, so large and small act as a
    // pair; tbFilterBySOL is left out and toggles on its own.
    tbLarge->setAutoExclusive(true);
    tbSmall->setAutoExclusive(true);
    // Checked before the toggled handlers are connected further down, so the initial state does
    // not run SetListStyle and a fill.
    tbLarge->setChecked(true);
    bar->addWidget(tbLarge);
    bar->addWidget(tbSmall);
    bar->addWidget(tbFilterBySOL);
    layout->addWidget(bar);
    vstIcons = new TEmptyTextTree(this);
    vstIcons->setObjectName("vstIcons");
    vstIcons->setColumnCount(3);
    vstIcons->setRootIsDecorated(false);
    vstIcons->setSelectionMode(QAbstractItemView::ExtendedSelection);
    // The context menu is made of the actions added to the tree itself. acEditSmall is offered
    // here but not on the toolbar.
    vstIcons->setContextMenuPolicy(Qt::ActionsContextMenu);
    vstIcons->addActions({acNew, acEdit, acEditSmall, acChangeName, acDelete, acExport});
    vstIcons->setIconSize(QSize(32, 32));
    vstIcons->header()->setSortIndicatorShown(true);
    vstIcons->header()->setSectionsClickable(true);
    layout->addWidget(vstIcons, 1);
    auto* status = new QHBoxLayout();
    lbStatus = new QLabel(this);
    lbStatus->setObjectName("lbStatus");
    lbCount = new QLabel(this);
    lbCount->setObjectName("lbCount");
    status->addWidget(lbStatus, 1);
    status->addWidget(lbCount);
    layout->addLayout(status);
    // A click sorts in ascending order even when repeated; the picture column has nothing to
    // compare and is ignored.
    connect(vstIcons->header(), &QHeaderView::sectionClicked, this, [this](int column) {
        if (column != icImage) vstIcons->sortItems(column, Qt::AscendingOrder);
    });
    connect(vstIcons, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
    // Keeps the database key of the current row instead of the item pointer, because a refill
    // destroys the items. FocusRemembered uses the key to find the same icon again.
    connect(vstIcons, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* item) {
        const int index = item ? CacheIndexOf(item) : -1;
        RememberedKey = Session() && index >= 0 ? Session()->Icons.GetHeader(index).Key : TRPL_CONN_KEY{};
    });
    // A double click on the picture replaces it, on the name renames it, and on the id does
    // nothing. Visibility is tested too, because ApplySecurityLevel withholds editing by hiding
    // actions.
    connect(vstIcons, &QTreeWidget::itemDoubleClicked, this, [this](QTreeWidgetItem*, int column) {
        QAction* a = column == icImage ? acEdit : column == icName ? acChangeName : nullptr;
        if (a && a->isEnabled() && a->isVisible()) a->trigger();
    });
    // Switching styles toggles both buttons; acting on the one that goes down gives one style
    // change per click.
    connect(tbLarge, &QToolButton::toggled, this, [this](bool on) {
        if (on) SetListStyle(0);
    });
    connect(tbSmall, &QToolButton::toggled, this, [this](bool on) {
        if (on) SetListStyle(1);
    });
    // Switching on only sends the query, and rows are hidden once the answer arrives. Switching
    // off needs no query: an empty FilterIds shows all rows at once.
    connect(tbFilterBySOL, &QToolButton::toggled, this, [this](bool) {
        ShowFilterButton();
        if (tbFilterBySOL->isChecked()) {
            SendFilter();
        } else {
            FilterIds.clear();
            ApplyFilter();
        }
    });
}

// Gives the database only while a connection is set. The other methods test this result, not
// OpenDatabase, before they touch the session.
TKartexOpenDatabase* TfrmIcons4::Session() const { return Connection ? OpenDatabase : nullptr; }

bool TfrmIcons4::Busy() const { return Connection && ConnectionBusy(Connection->Socket.get()); }

std::string TfrmIcons4::GetHelpTopic(const std::string& topic) const {
    return topic.empty() ? "Icons.htm" : TQVC_Form::GetHelpTopic(topic);
}

std::string TfrmIcons4::GetWindowHint() const { return LangConst("STR_ICONS_CAPTION", "Ikony"); }

// A ShowMessage handler, when set, takes the place of the dialog and its return value counts as
// the user's answer.
int TfrmIcons4::Message(uint8_t type, const std::string& text, const std::string& detail) {
    if (ShowMessage) return ShowMessage(type, text, detail);
    return MsgDlg(type, text, detail);
}

// Hides the editing actions below the required level; export and refresh stay available. Enabling
// by selection is a separate matter, handled in UpdateActions.
void TfrmIcons4::ApplySecurityLevel(int level) {
    const bool edit = level >= GetEditSecurityLevel();
    for (QAction* a : {acNew, acEdit, acDelete, acChangeName, acEditSmall}) a->setVisible(edit);
}

void TfrmIcons4::SetConnection(TConnectionRec* connection) {
    if (connection == Connection) return;
    TQVC_Form::SetConnection(connection);
    SetCaption(GetWindowHint() + ConnectionCaptionSuffix(Connection));
    if (Session()) {
        ApplySecurityLevel(Session()->GetSecurityLevel());
        // Set before the request, so that the first fill it leads to sees phase 2 and starts the
        // timer for the large pictures.
        LoadPhase = 2;
        Session()->LoadIcons();
    } else {
        vstIcons->clear();
        RememberedKey = {};
    }
    UpdateActions();
    ShowCount();
}

// The index is the entry's position in session->Icons when the row was filled, so it must not be
// used after the cache has been reordered or reloaded without a refill.
int TfrmIcons4::CacheIndexOf(const QTreeWidgetItem* item) const { return item->data(icImage, kIconIndexRole).toInt(); }

// Walks the rows from top to bottom, so the result follows the list order and not the order in
// which rows were selected.
std::vector<QTreeWidgetItem*> TfrmIcons4::SelectedRows() const {
    std::vector<QTreeWidgetItem*> rows;
    for (int i = 0; i < vstIcons->topLevelItemCount(); ++i)
        if (vstIcons->topLevelItem(i)->isSelected()) rows.push_back(vstIcons->topLevelItem(i));
    return rows;
}

// Rebuilds all rows from the cache and moves the load one phase on. Starting at 2, the first fill
// starts the timer and leaves 1, the second leaves 0 and restores the focus; later fills stay at 0
// and restore it each time.
void TfrmIcons4::LoadIcons(bool focus) {
    vstIcons->setUpdatesEnabled(false);
    {
        // Without the blocker, clear would emit currentItemChanged and wipe RememberedKey before
        // FocusRemembered can use it. The block ends with this scope, so focusing a row later
        // updates the key again.
        QSignalBlocker block(vstIcons);
        vstIcons->clear();
        if (TKartexOpenDatabase* session = Session()) {
            const bool large = tbLarge->isChecked();
            const TPictureList& pictures = large ? session->GetLargeImages() : session->GetSmallImages();
            const TCachedIconList& cache = session->Icons;
            for (int i = 0; i < cache.GetCount(); ++i) {
                const TDBHeaderData& entry = cache.GetHeader(i);
                // Skipped entries make row numbers and cache indices differ. If entry 1 of 0, 1, 2
                // is skipped, the second row added holds index 2, and sorting then moves rows
                // further.
                if (!entry.Loaded || entry.LastUpdate == 1.0) continue;
                auto* item = new TIconItem(vstIcons);
                item->setData(icImage, kIconIndexRole, i);
                item->setText(icName, QString::fromStdString(entry.Name));
                item->setText(icId, QString::number(entry.Key.ID));
                item->setData(icId, Qt::UserRole, static_cast<qlonglong>(entry.Key.ID));
                const int image = entry.ImageIndex[large ? kIconLarge : kIconSmall];
                if (image >= 0) item->setIcon(icImage, PictureIcon(pictures, image));
            }
            vstIcons->sortItems(icName, Qt::AscendingOrder);
            // Has to be tested before LoadPhase is lowered below; only the first of the two fills
            // may start the timer.
            if (LoadPhase == 2) TimerRefreshLarge.start();
        }
    }
    vstIcons->setUpdatesEnabled(true);
    if (LoadPhase > 0) --LoadPhase;
    if (LoadPhase == 0) FocusRemembered();
    // The new rows may need new ids, so the query is repeated. Until its answer comes, ApplyFilter
    // works with the ids already held.
    if (tbFilterBySOL->isChecked()) SendFilter();
    ApplyFilter();
    if (focus) TimerWait.start();
    UpdateActions();
    ShowCount();
}

// Selects the remembered icon, or the first row when no key is held or its icon is gone. Making a
// row current also runs the currentItemChanged handler, so a fallback to the first row replaces
// the remembered key.
void TfrmIcons4::FocusRemembered() {
    QTreeWidgetItem* focus = vstIcons->topLevelItemCount() ? vstIcons->topLevelItem(0) : nullptr;
    if (TKartexOpenDatabase* session = Session(); session && (RememberedKey.DbID || RememberedKey.ID))
        for (int i = 0; i < vstIcons->topLevelItemCount(); ++i) {
            const TRPL_CONN_KEY& key = session->Icons.GetHeader(CacheIndexOf(vstIcons->topLevelItem(i))).Key;
            if (key.DbID == RememberedKey.DbID && key.ID == RememberedKey.ID) focus = vstIcons->topLevelItem(i);
        }
    if (!focus) return;
    vstIcons->clearSelection();
    vstIcons->setCurrentItem(focus);
    focus->setSelected(true);
    vstIcons->scrollToItem(focus);
}

// Polls until the connection is free. While it is busy the timer keeps running and tries again
// after 50 ms; it is stopped before the request, so one load sends one request. Losing the session
// ends the polling.
void TfrmIcons4::RefreshLarge() {
    if (!Session()) {
        TimerRefreshLarge.stop();
        return;
    }
    if (Busy()) return;
    TimerRefreshLarge.stop();
    Session()->LoadLargeIcons();
}

void TfrmIcons4::Refresh() {
    if (!Session() || Busy()) return;
    LoadPhase = 2;
    UpdateActions();
    Session()->LoadIcons();
}

// Editing, renaming and deleting need exactly one selected row, export one or more. Refresh stays
// disabled until both passes of a load are done.
void TfrmIcons4::UpdateActions() {
    const bool connected = Session() != nullptr;
    const size_t selected = SelectedRows().size();
    acNew->setEnabled(connected);
    for (QAction* a : {acEdit, acEditSmall, acChangeName, acDelete}) a->setEnabled(connected && selected == 1);
    acExport->setEnabled(connected && selected >= 1);
    acRefresh->setEnabled(connected && LoadPhase == 0);
}

void TfrmIcons4::ShowCount() {
    lbStatus->setText(LoadPhase > 0 ? LangText("PG_LOADINGDATA", "Načítání dat...") : QString());
    lbCount->setText(QString::fromStdString(
        FormatText(LangConst("STR_RECORDCOUNT", "Počet záznamů: %d"), {vstIcons->topLevelItemCount()})));
    // The text for an empty list is chosen in order: loading first, then connected without rows,
    // then no database.
    vstIcons->EmptyText = LoadPhase > 0 ? LangText("PG_LOADINGDATA", "Načítání dat...")
                          : Connection  ? LangText("LS_EMPTY", "Žádné položky")
                                        : LangText("STR_NODBSELECTED", "Není vybrána databáze");
    vstIcons->viewport()->update();
}

// Does nothing without a session or with no updates. The session receives a pointer to the
// caller's vector, and ReplaceFromFile and Rename pass a temporary that ends with the call.
void TfrmIcons4::SendUpdates(int mode, const std::vector<TIconUpdate>& updates) {
    if (Session() && !updates.empty()) Session()->SendIconUpdates(mode, &updates);
}

// Builds one record per file and sends them together as a single insert.
void TfrmIcons4::AddFiles(const std::vector<std::string>& files) {
    lbStatus->setText(LangText("PG_EXTRACTINGICONS", "Načítání ikon ze souborů..."));
    std::vector<TIconUpdate> updates;
    for (const std::string& file : files) updates.push_back(IconRecordFromFile(file));
    SendUpdates(iumInsert, updates);
    lbStatus->clear();
}

// Copies only the picture fields from the file's record and takes the key from the selected row,
// so nothing else the file supplies reaches the update. With smallOnly the large picture is left
// out as well.
void TfrmIcons4::ReplaceFromFile(const std::string& file, bool smallOnly) {
    const std::vector<QTreeWidgetItem*> rows = SelectedRows();
    if (!Session() || rows.size() != 1) return;
    const TIconUpdate read = IconRecordFromFile(file);
    TIconUpdate update;
    update.Key = Session()->Icons.GetHeader(CacheIndexOf(rows[0])).Key.Key();
    update.Small = read.Small;
    update.SmallChanged = read.SmallChanged;
    if (!smallOnly) {
        update.Large = read.Large;
        update.LargeChanged = read.LargeChanged;
    }
    SendUpdates(iumUpdate, {update});
}

// Trims the answer and sends nothing when it is empty or equal to the current name. " Tree " for
// an icon named "Tree" is no change, but "tree" is, as the comparison is case-sensitive.
void TfrmIcons4::Rename(const std::string& answer) {
    const std::vector<QTreeWidgetItem*> rows = SelectedRows();
    if (!Session() || rows.size() != 1) return;
    const std::string name = QString::fromStdString(answer).trimmed().toStdString();
    const TDBHeaderData& entry = Session()->Icons.GetHeader(CacheIndexOf(rows[0]));
    if (name.empty() || name == entry.Name) return;
    TIconUpdate update;
    update.Key = entry.Key.Key();
    update.NameChanged = true;
    update.Name = name;
    SendUpdates(iumUpdate, {update});
}

void TfrmIcons4::DeleteSelected() {
    const std::vector<QTreeWidgetItem*> rows = SelectedRows();
    if (!Session() || rows.empty() || !acDelete->isEnabled()) return;
    // As the other lists do, a deletion is confirmed first when the user wants it so.
    if (KartexConf().ConfirmDelete &&
        Message(mtQuestion, LangConst("MT_DELETERECORDS", "Opravdu smazat vybrané záznamy?")) != IDYES)
        return;
    std::vector<TIconUpdate> updates;
    for (QTreeWidgetItem* row : rows) updates.push_back({Session()->Icons.GetHeader(CacheIndexOf(row)).Key.Key()});
    SendUpdates(iumDelete, updates);
}

// size is kIconSmall or kIconLarge, an index into the picture slots and not a pixel count. A null
// image comes back when there is no session or the icon has no picture of that size.
QImage TfrmIcons4::Picture(int cacheIndex, int size) const {
    TKartexOpenDatabase* session = Session();
    if (!session) return {};
    const int image = session->Icons.GetHeader(cacheIndex).ImageIndex[size];
    if (image < 0) return {};
    return IcoPixmap(session->Icons.GetImageList(size).Picture(image)).toImage();
}

// The extension, in any letter case, chooses the format. An .ico holds the small picture followed
// by the large one, while .bmp and .gif take the large one alone; other extensions write nothing.
void TfrmIcons4::ExportIcon(int cacheIndex, const std::string& fileName) {
    const std::string ext = AsciiLowerCase(QFileInfo(QString::fromStdString(fileName)).suffix().toStdString());
    if (ext == "ico") {
        TIcons icons;
        icons.Add() = Picture(cacheIndex, kIconSmall);
        icons.Add() = Picture(cacheIndex, kIconLarge);
        icons.SaveToFile(fileName);
    } else if (ext == "bmp") {
        const QImage large = Picture(cacheIndex, kIconLarge);
        if (large.isNull() || !large.save(QString::fromStdString(fileName), "BMP"))
            throw EKxError("Cannot write the file " + fileName);
    } else if (ext == "gif") {
        SaveGifFile(Picture(cacheIndex, kIconLarge), fileName);
    }
}

// Writes each selected icon as .ico. No skips one file, Cancel ends the run but keeps files
// already written, and Yes to all drops the question for the rest. Two icons named "Tree" share
// Tree.ico, so the second one asks as well unless all is set.
void TfrmIcons4::ExportIcons(const std::string& folder) {
    TKartexOpenDatabase* session = Session();
    if (!session) return;
    bool all = false;
    for (QTreeWidgetItem* row : SelectedRows()) {
        const int index = CacheIndexOf(row);
        const TDBHeaderData& entry = session->Icons.GetHeader(index);
        const std::string file = ExportFileName(folder, entry.Name, entry.Key.ID);
        if (!all && std::filesystem::exists(file)) {
            const std::string caption = LangConst("STR_FILEEXIST", "Soubor existuje");
            const std::string text = FormatText(LangConst("STR_FILEREPLACE", "Nahradit soubor %s?"),
                                                {"\"" + QFileInfo(QString::fromStdString(file)).fileName().toStdString() + "\""});
            int answer = crCancel;
            if (AskReplace) {
                answer = AskReplace(caption, text);
            } else {
                TConfirmReplaceDialog dialog(this);
                dialog.SetText(QString::fromStdString(caption), QString::fromStdString(text));
                answer = dialog.Execute();
            }
            if (answer == crCancel) return;
            if (answer == crNo) continue;
            all = answer == crYesToAll;
        }
        ExportIcon(index, file);
    }
}

void TfrmIcons4::New() {
    if (!Session() || Busy()) return;
    TFileDialog dialog(TFileDialog::fdOpen);
    dialog.Filter = IconFileFilter();
    dialog.MultiSelect = true;
    if (dialog.Execute(this)) AddFiles(dialog.Files);
}

void TfrmIcons4::Edit(bool smallOnly) {
    if (!Session() || Busy() || SelectedRows().size() != 1) return;
    TFileDialog dialog(TFileDialog::fdOpen);
    dialog.Filter = IconFileFilter();
    if (dialog.Execute(this)) ReplaceFromFile(dialog.FileName, smallOnly);
}

void TfrmIcons4::ChangeName() {
    const std::vector<QTreeWidgetItem*> rows = SelectedRows();
    if (!Session() || rows.size() != 1) return;
    bool ok = false;
    const QString answer = QInputDialog::getText(this, acChangeName->text(), QString(), QLineEdit::Normal,
                                                 rows[0]->text(icName), &ok);
    if (ok) Rename(answer.toStdString());
}

// One row goes through a save dialog with a choice of three formats; several rows go to a folder,
// as .ico files. An EKxError from writing, such as a failed .bmp, is shown as a message.
void TfrmIcons4::Export() {
    const std::vector<QTreeWidgetItem*> rows = SelectedRows();
    if (!Session() || rows.empty()) return;
    try {
        if (rows.size() == 1) {
            TFileDialog dialog(TFileDialog::fdSave, "ico", true);
            dialog.FileName = RemoveInvalidFileNameChars(rows[0]->text(icName).toStdString());
            dialog.Filter = LangConst("FF_GPH_ICO", "Ikony (*.ico)|*.ico") + "|" +
                            LangConst("FF_GPH_BMP", "Obrázky (*.bmp)|*.bmp") + "|" +
                            LangConst("FF_GPH_GIF", "Obrázky GIF (*.gif)|*.gif");
            if (dialog.Execute(this)) ExportIcon(CacheIndexOf(rows[0]), dialog.FileName);
            return;
        }
        std::string folder = lastExportFolder_.empty() ? GetAppDataFolder() : lastExportFolder_;
        if (!BrowseForFolderEx(this, acExport->text().toStdString(), folder, folder, QPoint(100, 100), 0x40)) return;
        if (!folder.empty() && folder.back() != '/' && folder.back() != '\\') folder += '/';
        // Stored before the export starts, so the choice is kept even if writing fails.
        lastExportFolder_ = folder;
        ExportIcons(folder);
    } catch (const EKxError& e) {
        Message(mtError, e.what());
    }
}

// Selects the icons in use: a fixed id range, classes of the current solution or mapped from it,
// and objects placed in its tree. Icons of templates and messages are included whatever the
// solution, as those two conditions do not test it.
std::string TfrmIcons4::FilterQuery() const {
    const std::string sol = std::to_string(GetSolId());
    return "select I.ICON_ID from ICONS I where I.ICON_ID between -10099 and -9990 "
           "or exists(select 1 from CLASSES C where C.ICON_ID=I.ICON_ID and (C.SOL_ID=" + sol +
           " or exists(select 1 from CLASS_MAP M where M.SOURCE_SOL_ID=" + sol +
           " and M.DEST_SOL_ID=C.SOL_ID and M.DEST_ID=C.CLASS_ID))) "
           "or exists(select 1 from V_OBJECTS O join V_OBJECT_TREE T on T.OBJECT_ID=O.OBJECT_ID where T.SOL_ID=" + sol +
           " and O.ICON_ID=I.ICON_ID) "
           "or exists(select 1 from V_TEMPLATES P where P.ICON_ID=I.ICON_ID) "
           "or exists(select 1 from V_MESSAGES G where G.ICON_ID=I.ICON_ID)";
}

// Below generation 4 no query is sent, so no answer arrives and FilterIds stays as it was.
void TfrmIcons4::SendFilter() {
    if (Session() && DbGenerationOf(Connection) >= 4) SendCommand("sqlSelect", FilterQuery());
}

void TfrmIcons4::ProcessStream(TPrcResponse& response) {
    // Only the part before the first space is compared, so "sqlSelect 12" counts as "sqlSelect". A
    // stream without a name is accepted too; other names are ignored.
    const std::string name = response.StreamName.substr(0, response.StreamName.find(' '));
    if (!name.empty() && !SameTextAscii(name, "sqlSelect")) return;
    // The blank entry matches no row but keeps the list from being empty, which ApplyFilter would
    // read as no filter. An answer without ids therefore hides all rows instead of showing them.
    FilterIds = {std::string()};
    try {
        const XmlDocument doc = XmlDocument::LoadMemory(response.Stream, "icons filter");
        for (const XmlNode& id : doc.root().select(".//ICON_ID")) FilterIds.push_back(id.text());
    } catch (const EKxError& e) {
        Message(mtError, e.what());
    }
    // The button may have been released while the query was running; a late answer must not bring
    // the filter back.
    if (!tbFilterBySOL->isChecked()) FilterIds.clear();
    ApplyFilter();
}

// Hides rows without removing them, so the filter can be lifted without a refill. Ids are compared
// as text: with "7" in FilterIds, row 7 stays and row 12 is hidden.
void TfrmIcons4::ApplyFilter() {
    for (int i = 0; i < vstIcons->topLevelItemCount(); ++i) {
        QTreeWidgetItem* row = vstIcons->topLevelItem(i);
        const std::string id = row->text(icId).toStdString();
        row->setHidden(!FilterIds.empty() && std::find(FilterIds.begin(), FilterIds.end(), id) == FilterIds.end());
    }
}

// The caption names what the list shows now, not what a click would do.
void TfrmIcons4::ShowFilterButton() {
    tbFilterBySOL->setText(tbFilterBySOL->isChecked() ? LangText("STR_ICONS_INSOLUTION", "Pouze v řešení")
                                                      : LangText("STR_ICONS_ALL", "Všechny"));
}

int TfrmIcons4::ListStyle() const { return tbSmall->isChecked() ? 1 : 0; }

// Any style but 0 means small. The button must be down before LoadIcons, which reads tbLarge to
// pick the picture list. setChecked fires toggled and calls back here; the isChecked test ends
// that recursion.
void TfrmIcons4::SetListStyle(int style) {
    QToolButton* pressed = style != 0 ? tbSmall : tbLarge;
    if (!pressed->isChecked()) pressed->setChecked(true);
    vstIcons->setIconSize(style != 0 ? QSize(16, 16) : QSize(32, 32));
    LoadIcons();
}

bool TfrmIcons4::FilterBySOL() const { return tbFilterBySOL->isChecked(); }

// Goes through the button, so a real change runs the toggled handler and sends or clears the
// filter; setting the same state again does nothing.
void TfrmIcons4::SetFilterBySOL(bool on) { tbFilterBySOL->setChecked(on); }

// Appends this window's paths to those of the base form. Column indices 0 to 2 follow TIconColumn,
// so reordering the columns changes which width each path refers to.
void TfrmIcons4::GetDesktopProperties(StringList& paths, bool& isVisible) {
    TQVC_Form::GetDesktopProperties(paths, isVisible);
    for (const char* p : {"ListStyle", "FilterBySOL", "vstIcons.Header.Columns[0].Width", "vstIcons.Header.Columns[1].Width",
                          "vstIcons.Header.Columns[2].Width", "vstIcons.Header.SortColumn", "vstIcons.Header.SortDirection"})
        paths.push_back(p);
}

// Sets every text again, including the composed ones: the filter caption, window caption and
// count. It also runs from the constructor.
void TfrmIcons4::AfterLanguageChange() {
    TQVC_Form::AfterLanguageChange();
    acNew->setText(LangText("STR_ICONS_NEW", "Přidat ikony"));
    acEdit->setText(LangText("STR_ICONS_EDIT", "Nahradit obrázky"));
    acEditSmall->setText(LangText("STR_ICONS_EDITSMALL", "Nahradit malý obrázek"));
    acChangeName->setText(LangText("STR_ICONS_RENAME", "Přejmenovat"));
    acDelete->setText(LangText("STR_ICONS_DELETE", "Smazat"));
    acExport->setText(LangText("STR_ICONS_EXPORT", "Exportovat"));
    acRefresh->setText(LangText("STR_ICONS_REFRESH", "Obnovit"));
    tbLarge->setText(LangText("STR_ICONS_LARGE", "Velké"));
    tbSmall->setText(LangText("STR_ICONS_SMALL", "Malé"));
    ShowFilterButton();
    vstIcons->setHeaderLabels({QString(), LangText("STR_ICONS_COLNAME", "Název"), LangText("STR_ICONS_COLID", "ID")});
    vstIcons->LanguageChanged();
    SetCaption(GetWindowHint() + ConnectionCaptionSuffix(Connection));
    ShowCount();
}

// Refills the windows attached to this session, compared by address. It searches all widgets, not
// just top-level ones, so a window embedded in another is found as well. Call it after the
// session's icon cache changes, because existing rows hold indices into it.
void ReloadIconWindows(TKartexOpenDatabase& session) {
    for (QWidget* w : QApplication::allWidgets())
        if (auto* window = qobject_cast<TfrmIcons4*>(w); window && window->OpenDatabase == &session && window->Connection)
            window->LoadIcons();
}

}  // namespace kx
