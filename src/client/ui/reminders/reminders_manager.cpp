/*
 * Turns the server's answers into the window's list, detail editors and history, and sends the
 * requests that bring them. Requests leave through SendCommand; answers come back through
 * ProcessCommand or ProcessStream, which hands each XML dataset to the matching Fill method.
 * Focusing a row runs ShowDetail, which copies its record into the editors and starts a timer that
 * may then ask for its history. Two pieces of state hold this together: filling_ separates values
 * set by code from the user's edits, and sqlPending_ separates a refused change from a failed
 * load. Widgets exist only after Build, so it runs before anything that reads or fills them.
 */
#include "client/ui/reminders/reminders_manager.h"

#include <QComboBox>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QToolButton>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "client/core/connections/connection_rec.h"
#include "client/core/net/prc_response.h"
#include "client/core/reminders/reminder_manager_texts.h"
#include "client/core/reminders/reminder_statements.h"
#include "client/core/reminders/reminder_times.h"
#include "client/core/session/open_databases.h"
#include "client/ui/main/main_form.h"
#include "client/ui/reminders/reminder_row_item.h"
#include "client/ui/lang_text.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"
#include "common/ui/controls/date_time_picker_ex.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/xml/xml_document.h"

namespace kx {

namespace {

// Fallback caption and starting width for each column, in column order. The index also forms the
// language key (STR_REMINDERS_COL_0 for the first), so reordering entries moves translations and
// the default sort column too. Width 0 leaves that column at Qt's own default.
constexpr std::pair<const char*, int> kColumns[kHeadColumnCount] = {
    {"Recipient", 100}, {"Subject", 140}, {"Delivery time", 140}, {"From", 120}, {"To", 120},
    {"Sent", 130},      {"DeliverAt", 130}, {"Received", 130},    {"Priority", 0}, {"MsgKind", 10},
};

// The parent owns the button, which is why the form keeps plain pointers and deletes nothing
// itself.
QToolButton* ToolButton(QWidget* parent, const char* name, const QString& text) {
    auto* b = new QToolButton(parent);
    b->setObjectName(name);
    b->setText(text);
    b->setToolButtonStyle(Qt::ToolButtonTextOnly);
    return b;
}

}  // namespace

// The order matters: AfterLanguageChange fills the headers and cbAgain that Build creates, and
// ShowDetail then puts the editors into their state for an empty list.
TfrmReminders4::TfrmReminders4(QWidget* parent) : TQVC_Form(parent) {
    setObjectName("frmReminders4");
    resize(892, 661);
    // Starting a running timer restarts its 250 ms, so moving quickly through ten rows leads to
    // one history request, for the row where the user stops, instead of ten.
    TimerHistory.setInterval(250);
    TimerHistory.setSingleShot(true);
    connect(&TimerHistory, &QTimer::timeout, this, [this] { RequestHistory(); });
    Build();
    AfterLanguageChange();
    ShowDetail();
}

TfrmReminders4::~TfrmReminders4() = default;

void TfrmReminders4::Build() {
    auto* layout = new QVBoxLayout(this);
    auto* bar = new QHBoxLayout();
    btnAgain = ToolButton(this, "btnAgain", LangText("STR_REMINDERS_AGAIN", "Odložit"));
    btnNew = ToolButton(this, "btnNew", LangText("STR_REMINDERS_NEW", "Nová"));
    btnRemove = ToolButton(this, "btnRemove", LangText("STR_REMINDERS_REMOVE", "Smazat"));
    btnMarkReaded = ToolButton(this, "btnMarkReaded", LangText("STR_REMINDERS_READ", "Přečteno"));
    btnMarkReaded->setCheckable(true);
    btnRefresh = ToolButton(this, "btnRefresh", LangText("STR_REMINDERS_REFRESH", "Obnovit"));
    btnTreeOptions = ToolButton(this, "btnTreeOptions", LangText("STR_REMINDERS_OPTIONS", "Zobrazení"));
    btnTreeOptions->setCheckable(true);
    cbAgain = new QComboBox(this);
    cbAgain->setObjectName("cbAgain");
    cbAgain->setMaxVisibleItems(20);
    for (QWidget* w : std::initializer_list<QWidget*>{btnAgain, btnNew, btnRemove, btnMarkReaded, btnRefresh,
                                                      btnTreeOptions, cbAgain})
        bar->addWidget(w);
    bar->addStretch();
    layout->addLayout(bar);
    auto* split = new QSplitter(this);
    vstItems = new QTreeWidget(split);
    vstItems->setObjectName("vstItems");
    vstItems->setColumnCount(kHeadColumnCount);
    vstItems->setSelectionMode(QAbstractItemView::ExtendedSelection);
    vstItems->setRootIsDecorated(false);
    vstItems->setSortingEnabled(true);
    // Column 2 is the delivery time; the earliest delivery comes first until the user or a
    // restored setting picks another order.
    vstItems->sortByColumn(2, Qt::AscendingOrder);
    for (int i = 0; i < kHeadColumnCount; ++i)
        if (kColumns[i].second) vstItems->setColumnWidth(i, kColumns[i].second);
    // BuildDetail creates pgDetail, btnOpen, btnPost and btnCancel, so it must come before the
    // splitter takes the pane and before the connections below.
    BuildDetail();
    split->addWidget(vstItems);
    split->addWidget(pgDetail);
    layout->addWidget(split);

    connect(btnAgain, &QToolButton::clicked, this, [this] { Again(); });
    connect(btnNew, &QToolButton::clicked, this, [this] { New(); });
    connect(btnRemove, &QToolButton::clicked, this, [this] { Remove(); });
    // Toggled, not clicked: a press through the accessibility interface
    // toggles the button without a click.
    connect(btnMarkReaded, &QToolButton::toggled, this, [this] { MarkReaded(); });
    connect(btnRefresh, &QToolButton::clicked, this, [this] { Refresh(); });
    connect(btnTreeOptions, &QToolButton::clicked, this, [this] { TreeOptions(); });
    connect(btnOpen, &QToolButton::clicked, this, [this] { Open(); });
    connect(btnPost, &QToolButton::clicked, this, [this] { Post(); });
    connect(btnCancel, &QToolButton::clicked, this, [this] { Cancel(); });
    // The handler either puts the focus back or shows the newly focused row. The test on focused_
    // limits the first case to leaving the row whose message is in the editors; after FillList has
    // reset focused_ to null, the move goes through.
    connect(vstItems, &QTreeWidget::currentItemChanged, this, [this](QTreeWidgetItem* now, QTreeWidgetItem* was) {
        // While a message is written or changed the focus stays on it.
        if (Editing() && was && now != was && focused_ == was) {
            // Without the block, setCurrentItem would enter this handler again. ShowDetail is
            // skipped on this path, so the text being typed stays in the editors.
            QSignalBlocker block(vstItems);
            vstItems->setCurrentItem(was);
            return;
        }
        ShowDetail();
    });
    connect(vstItems, &QTreeWidget::itemSelectionChanged, this, [this] { UpdateActions(); });
    // RequestHistory does nothing while the history tab is hidden, so opening that tab has to
    // start the timer for the row already focused.
    connect(pgDetail, &QTabWidget::currentChanged, this, [this] { TimerHistory.start(); });
}

// Creates the two tabs, the message editors and the history list, and then connects the editors to
// Edited. No values are loaded here; ShowDetail does that for each focused row.
void TfrmReminders4::BuildDetail() {
    pgDetail = new QTabWidget(this);
    pgDetail->setObjectName("pgDetail");
    auto* tsDetail = new QWidget(pgDetail);
    tsDetail->setObjectName("tsDetail");
    auto* form = new QVBoxLayout(tsDetail);
    edSubject = new QLineEdit(tsDetail);
    edSubject->setObjectName("edSubject");
    // QLineEdit applies the limit to setText as well: a subject of 70 characters shows its first
    // 60, while focusedCopy_ keeps all of it.
    edSubject->setMaxLength(60);
    dtpSent = new QLabel(tsDetail);
    dtpSent->setObjectName("dtpSent");
    dtpDeliverAt = new TDateTimePickerEx(tsDetail);
    dtpDeliverAt->setObjectName("dtpDeliverAt");
    lbReceiveInfo = new QLabel(tsDetail);
    lbReceiveInfo->setObjectName("lbReceiveInfo");
    mBody = new QPlainTextEdit(tsDetail);
    mBody->setObjectName("mBody");
    edUsers = new QComboBox(tsDetail);
    edUsers->setObjectName("edUsers");
    edUsers->setEditable(true);
    cbDestSolution = new QComboBox(tsDetail);
    cbDestSolution->setObjectName("cbDestSolution");
    edActionOMS = new QLineEdit(tsDetail);
    edActionOMS->setObjectName("edActionOMS");
    btnOpen = ToolButton(tsDetail, "btnOpen", LangText("STR_REMINDERS_OPEN", "Otevřít"));
    btnPost = ToolButton(tsDetail, "btnPost", LangText("STR_REMINDERS_POST", "Uložit"));
    btnCancel = ToolButton(tsDetail, "btnCancel", LangText("STR_REMINDERS_CANCEL", "Zrušit"));
    const auto row = [tsDetail, form](const QString& label, QWidget* w) {
        form->addWidget(new QLabel(label, tsDetail));
        form->addWidget(w);
    };
    row(LangText("STR_REMINDERS_SUBJECT", "Předmět"), edSubject);
    row(LangText("STR_REMINDERS_SENT", "Odesláno"), dtpSent);
    row(LangText("STR_REMINDERS_DELIVERAT", "Doručit"), dtpDeliverAt);
    form->addWidget(lbReceiveInfo);
    // The stretch of 1 gives the body the spare height; the other rows keep their natural size.
    form->addWidget(mBody, 1);
    row(LangText("STR_REMINDERS_USERS", "Příjemci"), edUsers);
    row(LangText("STR_REMINDERS_ACTION", "Zástupce"), cbDestSolution);
    auto* action = new QHBoxLayout();
    action->addWidget(edActionOMS);
    action->addWidget(btnOpen);
    form->addLayout(action);
    auto* buttons = new QHBoxLayout();
    buttons->addStretch();
    buttons->addWidget(btnPost);
    buttons->addWidget(btnCancel);
    form->addLayout(buttons);
    pgDetail->addTab(tsDetail, LangText("STR_REMINDERS_DETAIL", "Detail"));
    vstHistory = new QTreeWidget(pgDetail);
    vstHistory->setObjectName("vstHistory");
    vstHistory->setColumnCount(3);
    vstHistory->setRootIsDecorated(false);
    vstHistory->setHeaderLabels({LangText("STR_REMINDERS_CHANGED", "Změněno"), LangText("STR_REMINDERS_CHANGEDBY", "Změnil"),
                                 LangText("STR_REMINDERS_DESCRIPTION", "Popis")});
    vstHistory->setColumnWidth(0, 120);
    vstHistory->setColumnWidth(1, 100);
    pgDetail->addTab(vstHistory, LangText("STR_REMINDERS_HISTORY", "Historie"));
    // textEdited comes only from typing, but textChanged, currentTextChanged and
    // currentIndexChanged also fire when code sets a value. Any code that fills those editors must
    // therefore raise filling_ first, or the message counts as changed.
    const auto edited = [this] { Edited(); };
    connect(edSubject, &QLineEdit::textEdited, this, edited);
    connect(mBody, &QPlainTextEdit::textChanged, this, edited);
    connect(edUsers, &QComboBox::currentTextChanged, this, edited);
    connect(cbDestSolution, &QComboBox::currentIndexChanged, this, edited);
    connect(edActionOMS, &QLineEdit::textEdited, this, edited);
    dtpDeliverAt->OnChange = [this](QObject*) { Edited(); };
}

std::string TfrmReminders4::UserName() const {
    return Connection ? Connection->UserName.str() : std::string();
}

// The cast is unchecked: the item must be a non-null row of vstItems made by AddRow, never one of
// vstHistory, whose items are plain. The reference dies with its row, so do not keep it across
// FillList.
TReminderData& TfrmReminders4::RecordOf(QTreeWidgetItem* item) { return static_cast<TReminderRowItem*>(item)->Record; }

// Flags are worked out at each call from the record, the user's name and the present time, so they
// can differ between two calls for an unchanged record. A null item is passed on as a null record.
reminders4::TReminderFlags TfrmReminders4::FlagsOf(QTreeWidgetItem* item) {
    return reminders4::GetReminderFlags(item ? &RecordOf(item) : nullptr, UserName(), Now());
}

QTreeWidgetItem* TfrmReminders4::AddRow(const TReminderData& record) {
    auto* item = new TReminderRowItem(vstItems, record, UserName());
    ShowRow(item);
    return item;
}

void TfrmReminders4::ShowRow(QTreeWidgetItem* item) { static_cast<TReminderRowItem*>(item)->Refresh(Now()); }

// Each child element of the root becomes one record; text between elements is skipped.
std::vector<TReminderData> TfrmReminders4::ReadRows(const std::string& dataset, bool) const {
    std::vector<TReminderData> rows;
    const XmlDocument doc = XmlDocument::LoadMemory(dataset, "reminders");
    for (XmlNode row : doc.root().children()) {
        if (!row.isElement()) continue;
        reminders4::ReadReminderRow(row, rows.emplace_back());
    }
    return rows;
}

// Replaces all rows and keeps the focus by position, not by message. If row 3 has been deleted,
// the message that moved up into place 3 gets the focus. An empty dataset just empties the list.
void TfrmReminders4::FillList(const std::string& dataset) {
    const int position = vstItems->currentItem() ? vstItems->indexOfTopLevelItem(vstItems->currentItem()) : -1;
    std::vector<TReminderData> rows;
    // Parsing comes before the clearing, so an exception from ReadRows leaves the old rows and
    // focus as they were.
    if (!dataset.empty()) rows = ReadRows(dataset, false);
    {
        // Clearing moves the current item through rows that are being deleted. The block keeps the
        // handlers away from them, and focused_ is reset because the row it pointed to is gone.
        QSignalBlocker block(vstItems);
        vstItems->clear();
        focused_ = nullptr;
        for (TReminderData& r : rows) {
            if (OpenDatabase) r.ImageIndex = OpenDatabase->IconImageIndex(r.IconKey);
            AddRow(r);
        }
    }
    // Sorting comes before the position is looked up, so the remembered number refers to the order
    // the user sees.
    vstItems->sortByColumn(vstItems->header()->sortIndicatorSection(), vstItems->header()->sortIndicatorOrder());
    const int count = vstItems->topLevelItemCount();
    // With position 4 and only 4 rows left, 4 < 4 fails and the first row is taken. An empty list
    // gives null.
    QTreeWidgetItem* focus = position >= 0 && position < count ? vstItems->topLevelItem(position)
                             : count ? vstItems->topLevelItem(0) : nullptr;
    if (focus) {
        vstItems->setCurrentItem(focus);
        focus->setSelected(true);
    }
    // An empty list raises no change of the current item here, so the detail is brought up to date
    // explicitly.
    ShowDetail();
}

void TfrmReminders4::FillUsers(const std::string& dataset) {
    const int position = edUsers->currentIndex();
    const XmlDocument doc = XmlDocument::LoadMemory(dataset, "availableUsers");
    // Clearing and refilling the combo changes its text, which would otherwise reach Edited and
    // mark the focused message as changed.
    filling_ = true;
    edUsers->clear();
    for (XmlNode user : doc.root().select(".//USER_NAME")) edUsers->addItem(QString::fromStdString(user.text()));
    // Adding to an empty combo selects its first entry. Restoring -1 undoes that when no user was
    // selected; a position beyond the new list, say 5 of 3 users, leaves the first one selected.
    if (position < edUsers->count()) edUsers->setCurrentIndex(position);
    filling_ = false;
}

void TfrmReminders4::FillHistory(const std::string& dataset) {
    std::vector<reminders4::TReminderHistoryData> rows;
    const XmlDocument doc = XmlDocument::LoadMemory(dataset, "history");
    for (XmlNode row : doc.root().children())
        if (row.isElement()) reminders4::ReadReminderHistoryRow(row, rows.emplace_back());
    // Descriptions are made once all rows are read, because DescribeHistory takes the whole list.
    reminders4::DescribeHistory(rows);
    vstHistory->clear();
    const QColor deleted = palette().color(QPalette::Highlight);
    for (const auto& h : rows) {
        auto* item = new QTreeWidgetItem(vstHistory);
        item->setText(0, QString::fromStdString(ReminderTimeText(h.LastUpdate)));
        item->setText(1, QString::fromStdString(h.ChangedBy));
        item->setText(2, QString::fromStdString(h.Description));
        item->setToolTip(2, item->text(2));
        // Operation 2 colours all three cells of the row with the palette's highlight colour.
        if (h.Operation == 2)
            for (int c = 0; c < 3; ++c) item->setForeground(c, deleted);
    }
}

// Loads the current row into the editors, or empties them when there is none. The pane shows only
// with a current row and no more than one row selected, but the fields are filled even while it is
// hidden.
void TfrmReminders4::ShowDetail() {
    QTreeWidgetItem* item = vstItems->currentItem();
    const bool one = item && vstItems->selectedItems().size() <= 1;
    pgDetail->setVisible(one);
    focused_ = item;
    filling_ = true;
    vstHistory->clear();
    if (item) {
        // The editors are filled from a copy, so the values as loaded remain at hand apart from
        // the list row.
        focusedCopy_ = RecordOf(item);
        const TReminderData& r = focusedCopy_;
        focusedFlags_ = FlagsOf(item);
        edSubject->setText(QString::fromStdString(r.Subject));
        dtpSent->setText(r.Sent != 0 ? QString::fromStdString(ReminderTimeText(r.Sent)) : "<nevyplněno>");
        dtpDeliverAt->SetDateTime(r.DeliverAt);
        mBody->setPlainText(QString::fromStdString(r.Body));
        edUsers->setCurrentIndex(edUsers->findText(QString::fromStdString(r.RecipientName)));
        // A recipient missing from the list gives index -1, which would show an empty field; the
        // name is then written as free text, which the editable combo allows.
        if (edUsers->currentIndex() < 0) edUsers->setEditText(QString::fromStdString(r.RecipientName));
        cbDestSolution->setCurrentIndex(cbDestSolution->findData(r.CommandSolId));
        edActionOMS->setText(QString::fromStdString(r.Command));
        lbReceiveInfo->setText(QString::fromStdString(reminders4::ReceiveInfoText(r, focusedFlags_)));
        // Only a message flagged as outgoing can be edited; for others the subject, delivery time,
        // body and recipient are disabled.
        LockEditors(!(focusedFlags_ & reminders4::kReminderOutgoing));
        // Only the wanted id is noted here. The query goes out when the timer fires, and then only
        // if the history tab is in front.
        wantedHistory_ = static_cast<int>(r.Key.ID);
        TimerHistory.start();
    } else {
        focusedFlags_ = 0;
        for (QLineEdit* e : {edSubject, edActionOMS}) e->clear();
        dtpSent->clear();
        dtpDeliverAt->SetDateTime(0);
        mBody->clear();
        edUsers->setEditText({});
        cbDestSolution->setCurrentIndex(-1);
        lbReceiveInfo->clear();
        LockEditors(true);
        // Stopping the timer and setting -1 keeps a request started for the previous row from
        // going out after the focus is gone.
        TimerHistory.stop();
        wantedHistory_ = -1;
    }
    filling_ = false;
    // Comes after filling_ is lowered and focusedFlags_ is set, so the buttons are judged by the
    // new row's state.
    UpdateActions();
}

// The command's solution and text are not in this set and keep their own enabled state.
void TfrmReminders4::LockEditors(bool locked) {
    for (QWidget* w : std::initializer_list<QWidget*>{edSubject, dtpDeliverAt, mBody, edUsers}) w->setEnabled(!locked);
}

void TfrmReminders4::Edited() {
    // Three cases are no change to an existing message: values set by code, a new message, which
    // new_ already puts into editing, and no focused row.
    if (filling_ || new_ || !focused_) return;
    changed_ = true;
    UpdateActions();
}

void TfrmReminders4::RequestHistory() {
    TimerHistory.stop();
    // Ids of zero or less, such as the -1 set when no row is focused, are never asked for.
    if (pgDetail->currentWidget() != vstHistory || wantedHistory_ == requestedHistory_ || wantedHistory_ <= 0) return;
    requestedHistory_ = wantedHistory_;
    SendCommand("sqlSelect", reminder_sql::HistoryQuery(wantedHistory_));
}

// Counts the change as unanswered unless SendCommand returns 1. ProcessCommand takes one off per
// answer, so changes must go out through here and not through a bare SendCommand.
void TfrmReminders4::SendSql(const std::string& sql) {
    if (SendCommand("sqlExec", sql) != 1) ++sqlPending_;
}

void TfrmReminders4::SendList() { SendCommand("getReminders", "list"); }

// Names this window as the sender, by which DoRefreshEvent recognises and skips its own broadcast.
void TfrmReminders4::BroadcastChange() { BroadcastRefresh(TRefreshEvent{this, 3, TDataKey::Whole(Connection, 8)}); }

// Copies only the received and delivery times; other fields of the cached message stay as they
// were. Without an open database or a cached message with this key nothing happens.
void TfrmReminders4::ApplyToCache(const TReminderData& record) {
    if (!OpenDatabase) return;
    const int index = OpenDatabase->IndexOfReminder(record.Key);
    if (index < 0) return;
    TReminderData& cached = OpenDatabase->Reminders[static_cast<size_t>(index)];
    cached.Received = record.Received;
    cached.DeliverAt = record.DeliverAt;
}

void TfrmReminders4::ReportError(const std::string& text) {
    const std::string line = "TfrmReminders4 " + text;
    ErrorLines.push_back(line);
    // The main form may be absent; the line is then kept in ErrorLines alone.
    if (TfrmMain* main = frmMain()) main->AddServerError(line);
}

// ---- window slots ----

void TfrmReminders4::DoRefreshEvent(const TRefreshEvent& event, int, int& status) {
    // Set first so that every early return reports 0. Events are passed over while answers are
    // outstanding or a message is being edited, since a new list would reload the editors over the
    // typed text.
    status = 0;
    if (event.SenderType != 3 || PendingCount > 0 || Editing() || event.Sender == this) return;
    status = 1;
    SendList();
}

// Two independent requests; ProcessStream tells their answers apart by the stream name, so either
// may arrive first.
void TfrmReminders4::ApplyCommand() {
    SendList();
    SendCommand("getAvailableUsers", "list");
}

bool TfrmReminders4::AcceptsCommand(std::string_view name) const { return SameTextAscii(name, "system.showReminders"); }

std::string TfrmReminders4::GetHelpTopic(const std::string& topic) const {
    return topic.empty() ? "Reminders.htm" : TQVC_Form::GetHelpTopic(topic);
}

void TfrmReminders4::SetConnection(TConnectionRec* connection) {
    // The rows belong to the connection being left, so they are dropped before the base class
    // switches. On the first call there is no connection and nothing to drop.
    if (Connection) {
        filling_ = true;
        vstItems->clear();
        focused_ = nullptr;
        filling_ = false;
    }
    TQVC_Form::SetConnection(connection);
    if (!Connection) return;
    filling_ = true;
    cbDestSolution->clear();
    if (OpenDatabase && OpenDatabase->Solutions)
        for (int i = 0; i < OpenDatabase->Solutions->GetCount(); ++i) {
            const TKX_Solution& s = OpenDatabase->Solutions->GetSolution(i);
            // The item's data is the solution id, by which ShowDetail finds a message's solution.
            // Id 7 named Stock reads "7 - Stock".
            cbDestSolution->addItem(QString::fromStdString(std::to_string(s.SolId) + " - " + s.Name), s.SolId);
        }
    // The first added solution became the selection; -1 takes it back so that none appears chosen
    // without a message.
    cbDestSolution->setCurrentIndex(-1);
    filling_ = false;
    ShowDetail();
}

void TfrmReminders4::UpdateActionsAfterAnswer() {
    // The answer is counted off only once it has been handled: Obnovit
    // follows the count from the event loop.
    QTimer::singleShot(0, this, [this] { UpdateActions(); });
}

void TfrmReminders4::ProcessCommand(TPrcResponse& response) {
    // Stands before the branches because several of them return early; the update itself runs
    // later from the event loop.
    UpdateActionsAfterAnswer();
    const std::string name = AsciiLowerCase(response.Event);
    const bool failed = name == "commandfail" || name == "commandwarning";
    // A failure does not say which request it answers, so while changes are pending it is charged
    // to one of them. With two pending, a commandfail leaves one, is added to the error list and
    // reloads the rows. With none pending it falls through, empties the list and shows a dialog.
    if (name == "rowsaffected" || (failed && sqlPending_ > 0)) {
        if (sqlPending_ > 0) --sqlPending_;
        // A refused change: the errors list tells why, and the list shows
        // again what the server holds.
        if (failed) {
            ReportError(response.Params);
            SendList();
        }
        return;
    }
    if (failed) {
        FillList({});
        MsgDlg(mtError, LangConst("STR_REMINDERS_ERROR", "Obecná chyba"), response.Params);
    } else if (name == "noreminders") {
        // Having no messages is a normal answer: the list is emptied and no dialog appears.
        FillList({});
    } else if (name == "remindersfailed") {
        FillList({});
        MsgDlg(mtError, LangConst("STR_REMINDERS_LOADFAILED", "Selhalo načtení."), response.Params);
    }
}

void TfrmReminders4::ProcessStream(TPrcResponse& response) {
    UpdateActionsAfterAnswer();
    // Only the part before the first space counts, so "reminders list" becomes "reminders".
    // Without a space, find returns npos and substr keeps the whole name.
    const std::string name = response.StreamName.substr(0, response.StreamName.find(' '));
    try {
        if (SameTextAscii(name, "reminders")) FillList(response.Stream);
        else if (SameTextAscii(name, "availableUsers")) FillUsers(response.Stream);
        else if (name.empty() || SameTextAscii(name, "sqlSelect")) FillHistory(response.Stream);
        else throw EKxError("TfrmReminders4: unexpected answer " + name);
    } catch (const EKxError& e) {
        MsgDlg(mtError, LangConst("STR_REMINDERS_ERROR", "Obecná chyba"), e.what());
    }
}

void TfrmReminders4::GetDesktopProperties(StringList& paths, bool& isVisible) {
    TQVC_Form::GetDesktopProperties(paths, isVisible);
    // Adds to the paths the base class has already put in. cbAgain_ItemIndex and RowFilter below
    // are the form's Q_PROPERTY names and must be renamed together with them.
    for (int i = 0; i < kHeadColumnCount; ++i) paths.push_back("vstItems.Header.Columns[" + std::to_string(i) + "].Width");
    for (const char* p : {"vstItems.Header.SortColumn", "vstItems.Header.SortDirection", "cbAgain_ItemIndex", "RowFilter",
                          "pgDetail.Width"})
        paths.push_back(p);
}

void TfrmReminders4::AfterLanguageChange() {
    // Read before clear() loses it. The index is kept, not the text, because the texts change with
    // the language.
    const int selected = cbAgain->currentIndex();
    TQVC_Form::AfterLanguageChange();
    setWindowTitle(LangText("STR_REMINDERS4_CAPTION", "Připomenutí a zprávy"));
    QStringList headers;
    for (int i = 0; i < kHeadColumnCount; ++i) headers << LangText("STR_REMINDERS_COL_" + std::to_string(i), kColumns[i].first);
    vstItems->setHeaderLabels(headers);
    cbAgain->clear();
    for (const QString& text : ReminderIntervalTexts()) cbAgain->addItem(text);
    // On the first run the index is -1, so the third interval is chosen, or the first when there
    // are fewer than three.
    cbAgain->setCurrentIndex(selected >= 0 && selected < cbAgain->count() ? selected : cbAgain->count() > 2 ? 2 : 0);
}

int TfrmReminders4::AgainIndex() const { return cbAgain->currentIndex(); }
void TfrmReminders4::SetAgainIndex(int index) {
    // An index outside the list, such as one saved when it was longer, leaves the present choice
    // alone.
    if (index >= 0 && index < cbAgain->count()) cbAgain->setCurrentIndex(index);
}

QString TfrmReminders4::RowFilter() const { return QString::fromStdString(ConditionsToText(Conditions)); }

// Replaces the conditions with those read from text, the counterpart of RowFilter. Empty
// beforehand, the list never mixes old conditions with new ones.
void TfrmReminders4::SetRowFilter(const QString& text) {
    Conditions.clear();
    try {
        ConditionsFromText(Conditions, text.toStdString());
    } catch (const EKxError&) {
        // A damaged filter keeps the conditions read before it.
    }
    // The button shows whether conditions exist. setChecked emits toggled but not clicked, and
    // TreeOptions is connected to clicked, so restoring a filter does not run it.
    btnTreeOptions->setChecked(!Conditions.empty());
}

}  // namespace kx
