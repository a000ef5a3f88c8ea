/*
 * Runs the quick search for a text box and lists the objects found. AttachQuickSearchBox links the
 * box to one shared window: a changed text goes through Search to Requester, whose OnFinished
 * calls ShowResult to fill the list. One search runs at a time; a text typed meanwhile is noticed
 * in ShowResult, which then starts another search instead of showing the rows. UpdateActions
 * enables going to or opening the current row, and Goto and Edit rely on that state. Closing the
 * window detaches the requester and gives up the shared pointer.
 */
#include "client/ui/pickers/search_popup.h"

#include <QAction>
#include <QEvent>
#include <QKeyEvent>
#include <QLineEdit>
#include <QPointer>
#include <QVBoxLayout>

#include "client/core/connections/connection_data.h"
#include "client/core/connections/connection_rec.h"
#include "client/core/session/open_databases.h"
#include "client/ui/connections/empty_text_tree.h"
#include "client/ui/lang_text.h"
#include "client/ui/picture_icons.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

constexpr int kSearchRowRole = Qt::UserRole + 1;

// The QPointer turns null by itself when the window is destroyed, so a deleted window is not
// handed out.
QPointer<TfrmSearchP4>& QuickSearchInstance() {
    static QPointer<TfrmSearchP4> instance;
    return instance;
}

// Rows sort by name, case-insensitive.
class TSearchRowItem : public QTreeWidgetItem {
public:
    using QTreeWidgetItem::QTreeWidgetItem;
    TObjectData Data;
    bool operator<(const QTreeWidgetItem& other) const override {
        // The cast needs every item in the list to be a TSearchRowItem; ShowResult adds no other
        // kind.
        return CompareTextUser(Data.Name, static_cast<const TSearchRowItem&>(other).Data.Name) < 0;
    }
};

}  // namespace

// The order matters: defaults first, then the saved options over them, then the values that the
// quick search forces whatever was saved.
void LoadQuickSearchSettings(TSearch4CMM& search) {
    TSearchSettings defaults;
    defaults.Match = smAny;
    defaults.Name = true;
    search.Settings = defaults;
    search.CaseSensitive = false;
    if (search.Connection) search.LoadOptions("LastSearch");
    search.StartWith = false;
    // With both Name and Label set, Label is dropped; Label alone is kept.
    if (search.Settings.Name) search.Settings.Label = false;
}

TfrmSearchP4* QuickSearchWindow() { return QuickSearchInstance().data(); }

TfrmSearchP4::TfrmSearchP4(QWidget* parent) : TQVC_Form(parent) {
    setObjectName("frmSearchP4");
    resize(420, 360);
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(0, 0, 0, 0);
    vstList = new TEmptyTextTree(this);
    vstList->setObjectName("vstList");
    vstList->setColumnCount(1);
    vstList->setRootIsDecorated(false);
    vstList->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vstList->setSortingEnabled(true);
    vstList->sortByColumn(0, Qt::AscendingOrder);
    layout->addWidget(vstList);
    acGoto = new QAction(this);
    acGoto->setObjectName("acGoto");
    acEdit = new QAction(this);
    acEdit->setObjectName("acEdit");
    acEdit->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_Return));
    acEdit->setShortcutContext(Qt::WidgetWithChildrenShortcut);
    // The shortcut's context covers the widget that holds the action and its children, so the
    // action is added to the window itself and not just to the list.
    addAction(acEdit);
    vstList->setContextMenuPolicy(Qt::ActionsContextMenu);
    vstList->addActions({acGoto, acEdit});
    connect(acGoto, &QAction::triggered, this, [this] { Goto(); });
    connect(acEdit, &QAction::triggered, this, [this] { Edit(); });
    connect(vstList, &QTreeWidget::currentItemChanged, this, [this] { UpdateActions(); });
    connect(vstList, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (acEdit->isEnabled()) acEdit->trigger();
    });
    connect(vstList, &QTreeWidget::itemActivated, this, [this] {
        if (acGoto->isEnabled()) acGoto->trigger();
    });
    Requester.OnFinished = [this](TBaseDataCMM&) { ShowResult(); };
    // Both calls use the list and the actions, so they come after these have been created.
    AfterLanguageChange();
    UpdateActions();
}

TfrmSearchP4::~TfrmSearchP4() {
    // The callback is removed first, so detaching the requester cannot call ShowResult on a window
    // that is being destroyed.
    Requester.OnFinished = nullptr;
    Requester.SetConnection(nullptr);
    if (QuickSearchInstance() == this) QuickSearchInstance() = nullptr;
}

std::string TfrmSearchP4::GetHelpTopic(const std::string& topic) const {
    return topic.empty() ? "Search.htm" : TQVC_Form::GetHelpTopic(topic);
}

void TfrmSearchP4::SetConnection(TConnectionRec* connection) {
    if (connection == Connection) return;
    // The requester leaves the old connection before the form switches, and the rows are cleared
    // below because they were found through the old one.
    Requester.SetConnection(nullptr);
    TQVC_Form::SetConnection(connection);
    Requester.SetConnection(connection);
    vstList->clear();
    SetCaption(LangConst("TXT_SEARCHPOPUP", "Rychlé hledání") + ConnectionCaptionSuffix(Connection));
    ShowEmptyText();
    UpdateActions();
}

void TfrmSearchP4::AfterLanguageChange() {
    TQVC_Form::AfterLanguageChange();
    vstList->setHeaderLabels({LangText("STR_SEARCHPOPUP_COLNAME", "Název")});
    acGoto->setText(LangText("STR_SEARCHPOPUP_GOTO", "Přejít na objekt"));
    acEdit->setText(LangText("STR_SEARCHPOPUP_EDIT", "Otevřít formulář"));
    SetCaption(LangConst("TXT_SEARCHPOPUP", "Rychlé hledání") + ConnectionCaptionSuffix(Connection));
    ShowEmptyText();
}

void TfrmSearchP4::ShowEmptyText() {
    // A running search takes precedence; only an idle requester shows the text for an empty result
    // or for a missing database.
    vstList->EmptyText = Requester.State != rsIdle ? LangText("PG_SEARCHING", "Hledání...")
                         : Connection              ? LangText("LS_EMPTY", "Žádné položky")
                                                   : LangText("STR_NODBSELECTED", "Není vybrána databáze");
    vstList->viewport()->update();
}

void TfrmSearchP4::Search(const std::string& text, QLineEdit* box, bool focusList) {
    // The box is stored even when the search is refused. If "ab" is being searched and the user
    // types "abc", this call returns on the next line, and ShowResult later finds "abc" in the box
    // and searches it.
    Box = box;
    if (Requester.State != rsIdle || !Connection) return;
    // This replaces the whole Settings, so the text and the keys must be set after it.
    LoadQuickSearchSettings(Requester);
    FocusList = focusList;
    SearchedText = text;
    Requester.Settings.Text = text;
    // Without these keys the search is not narrowed to a class, relation or property left in the
    // settings.
    Requester.Settings.ClassKey = Requester.Settings.RelationKey = Requester.Settings.PropertyKey = nullptr;
    Requester.Execute();
    ShowEmptyText();
}

void TfrmSearchP4::ShowResult() {
    // A requester that has been detached, as DoClose does, has no result to show.
    if (!Requester.Connection) return;
    // A text changed meanwhile is searched now; these rows are not shown.
    if (Box && Box->text().toStdString() != SearchedText) {
        const std::string wanted = Box->text().toStdString();
        // Search does nothing unless the requester is idle, so the repeat is queued to run after
        // this callback has returned. Passing this as the context drops the queued call if the
        // window is destroyed first.
        QMetaObject::invokeMethod(
            this,
            [this, wanted] {
                if (Requester.Connection) Search(wanted, Box, false);
            },
            Qt::QueuedConnection);
        return;
    }
    vstList->setUpdatesEnabled(false);
    vstList->clear();
    TKartexOpenDatabase* session = OpenDatabase;
    for (const TSearchObjData& row : Requester.Rows) {
        auto* item = new TSearchRowItem();
        TObjectData& d = item->Data;
        d.Key.ID = row.ID;
        d.ParentKey.ID = row.ParentID;
        d.IconKey.ID = row.IconID;
        d.StateFlag = static_cast<int16_t>(row.StateFlag);
        d.Name = row.Name;
        d.Detail = row.Detail;
        d.ImageIndex = row.ImageIndex;
        // The list shows the trimmed caption, while Name stays as received and is what the rows
        // sort by.
        d.Caption = QString::fromStdString(row.Name).trimmed().toStdString();
        item->setText(0, QString::fromStdString(d.Caption));
        if (session && d.ImageIndex >= 0) item->setIcon(0, PictureIcon(session->GetSmallImages(), d.ImageIndex));
        // Rows with a nonzero StateFlag are listed in a darker colour, and UpdateActions keeps
        // both actions off for them.
        if (d.StateFlag != 0) item->setForeground(0, palette().color(QPalette::Dark));
        // The item is added once it is filled, because the sorted list places it by Data.Name.
        vstList->addTopLevelItem(item);
    }
    vstList->setUpdatesEnabled(true);
    ShowEmptyText();
    if (FocusList) {
        // The request for focus holds for one result. With rows the focus goes to the list, and
        // without rows it returns to the box, cursor at the end, so the user can go on typing.
        FocusList = false;
        if (vstList->topLevelItemCount() > 0) {
            activateWindow();
            vstList->setFocus();
            if (vstList->selectedItems().isEmpty()) {
                vstList->setCurrentItem(vstList->topLevelItem(0));
                vstList->topLevelItem(0)->setSelected(true);
            }
        } else if (Box) {
            Box->window()->activateWindow();
            Box->setFocus();
            Box->end(false);
        }
    }
    UpdateActions();
}

// The item must be a non-null row of this list, since neither is checked.
const TObjectData& TfrmSearchP4::RecordOf(const QTreeWidgetItem* item) const {
    return static_cast<const TSearchRowItem*>(item)->Data;
}

void TfrmSearchP4::UpdateActions() {
    const QTreeWidgetItem* item = vstList->currentItem();
    // An enabled action therefore implies a connection, which is why Goto and Edit use Connection
    // without testing it again.
    const bool enabled = Connection && item && RecordOf(item).StateFlag == 0;
    acGoto->setEnabled(enabled);
    acEdit->setEnabled(enabled);
}

void TfrmSearchP4::Goto() {
    const QTreeWidgetItem* item = vstList->currentItem();
    // Nothing happens while the connection is busy; the user has to trigger the action again.
    if (!acGoto->isEnabled() || !item || ConnectionBusy(Connection->Socket.get())) return;
    if (OnGotoObject) OnGotoObject(Connection, RecordOf(item).Key);
}

void TfrmSearchP4::Edit() {
    const QTreeWidgetItem* item = vstList->currentItem();
    if (!acEdit->isEnabled() || !item || !OpenDatabase || ConnectionBusy(Connection->Socket.get())) return;
    OpenDatabase->OpenObject({}, {}, RecordOf(item).Key);
}

void TfrmSearchP4::keyPressEvent(QKeyEvent* e) {
    if (e->key() == Qt::Key_Escape && e->modifiers() == Qt::NoModifier) {
        Close();
        return;
    }
    TQVC_Form::keyPressEvent(e);
}

void TfrmSearchP4::DoClose(TCloseAction& action) {
    TQVC_Form::DoClose(action);
    // The shared pointer is given up before the window is freed, so text typed after closing
    // creates a new window instead of reusing this one.
    if (QuickSearchInstance() == this) QuickSearchInstance() = nullptr;
    Requester.SetConnection(nullptr);
    action = caFree;
}

namespace {

// Watches the box's keys: Enter into the list, Escape away.
class TQuickSearchKeys : public QObject {
public:
    // The box is the parent of the filter, so the filter lives as long as the box.
    TQuickSearchKeys(QLineEdit* box, std::function<TfrmSearchP4*(bool create)> window)
        : QObject(box), box_(box), window_(std::move(window)) {}

protected:
    bool eventFilter(QObject*, QEvent* e) override {
        if (e->type() != QEvent::KeyPress) return false;
        const int key = static_cast<QKeyEvent*>(e)->key();
        if (key == Qt::Key_Escape) {
            // Blocking signals keeps this clearing from reaching the handlers of textChanged.
            QSignalBlocker block(box_);
            box_->clear();
            if (TfrmSearchP4* w = QuickSearchWindow()) w->Close();
            return true;
        }
        if (key != Qt::Key_Return && key != Qt::Key_Enter) return false;
        // Enter without a window creates one and searches with the focus meant for the list. With
        // rows on show it moves into them, and with an empty list it does nothing. The key is
        // consumed in all three cases.
        TfrmSearchP4* w = QuickSearchWindow();
        if (!w) {
            w = window_(true);
            if (w) w->Search(box_->text().toStdString(), box_, true);
        } else if (w->vstList->topLevelItemCount() > 0) {
            w->activateWindow();
            w->vstList->setFocus();
            if (w->vstList->selectedItems().isEmpty()) {
                w->vstList->setCurrentItem(w->vstList->topLevelItem(0));
                w->vstList->topLevelItem(0)->setSelected(true);
            }
        }
        return true;
    }

private:
    QLineEdit* box_;
    std::function<TfrmSearchP4*(bool)> window_;
};

}  // namespace

void AttachQuickSearchBox(QLineEdit* box, QWidget* owner, std::function<TConnectionRec*()> connection,
                          std::function<void(TConnectionRec*, const TRPL_KEY&)> gotoObject) {
    // Returns null whenever there is no connection, even if a window is open; without create it
    // only looks up the existing one.
    const auto window = [owner, connection, gotoObject](bool create) -> TfrmSearchP4* {
        TConnectionRec* rec = connection ? connection() : nullptr;
        if (!rec) return nullptr;
        TfrmSearchP4* w = QuickSearchWindow();
        if (!w && create) {
            w = new TfrmSearchP4(owner);
            w->SetConnection(rec);
            w->OnGotoObject = gotoObject;
            QuickSearchInstance() = w;
            w->show();
        }
        return w;
    };
    const auto changed = [box, window] {
        // Emptying the box by hand starts no search and leaves the last rows on show.
        if (box->text().isEmpty()) return;
        TfrmSearchP4* w = window(true);
        if (!w) return;
        if (!w->isVisible()) w->show();
        w->Search(box->text().toStdString(), box, false);
        // Showing the window can take the focus, so it is given back, with the cursor at the end
        // and nothing selected; otherwise the next key could miss the box or replace its text.
        box->setFocus();
        box->end(false);
    };
    // With the box as context, the connection ends when the box is destroyed, so the captured
    // pointer is not used after that.
    QObject::connect(box, &QLineEdit::textChanged, box, changed);
    box->installEventFilter(new TQuickSearchKeys(box, window));
}

}  // namespace kx
