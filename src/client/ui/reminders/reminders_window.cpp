#include "client/ui/reminders/reminders_window.h"

#include <QApplication>
#include <QComboBox>
#include <QDateTime>
#include <QHBoxLayout>
#include <QHeaderView>
#include <QLabel>
#include <QMenu>
#include <QPushButton>
#include <QScreen>
#include <QSoundEffect>
#include <QTreeWidget>
#include <QVBoxLayout>

#include "client/core/connections/connection_rec.h"
#include "client/core/net/oms_request.h"
#include "client/core/net/prc_response.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/records/record_keys.h"
#include "client/core/reminders/reminder_statements.h"
#include "client/core/reminders/reminder_times.h"
#include "client/core/session/open_databases.h"
#include "client/ui/lang_text.h"
#include "client/ui/main/main_form.h"
#include "client/ui/picture_icons.h"
#include "client/ui/reminders/reminder_alerts.h"
#include "client/ui/reminders/reminder_dialog.h"
#include "client/ui/reminders/reminder_row_item.h"
#include "common/text/text_case.h"
#include "common/ui/dialogs/message_dialog.h"
#include "common/ui/dialogs/shell_dialogs.h"

namespace kx {

namespace {

std::vector<QPointer<TfrmReminders>>& Windows() {
    static std::vector<QPointer<TfrmReminders>> windows;
    return windows;
}

bool Due(const TReminderData& r, TDateTime now) { return !(r.DeliverAt != 0 && r.DeliverAt > now); }

QString OneLine(const std::string& text) {
    return QString::fromStdString(text).replace("\r\n", " ").replace('\n', ' ').replace('\r', ' ');
}

}  // namespace

std::vector<TfrmReminders*> RemindersWindows() {
    std::vector<TfrmReminders*> windows;
    // The newest first, as the program's forms are looked through.
    for (auto it = Windows().rbegin(); it != Windows().rend(); ++it)
        if (*it) windows.push_back(*it);
    return windows;
}

bool& KeepMainWindowZOrder() {
    static bool keep = false;
    return keep;
}

TfrmReminders::TfrmReminders(bool alerts, QWidget* parent) : TQVC_Form(parent), alerts_(alerts) {
    setObjectName("frmReminders");
    setWindowFlags(Qt::Window | Qt::WindowStaysOnTopHint | Qt::MSWindowsFixedSizeDialogHint);
    resize(455 + 16, 282 + 16);
    Windows().push_back(this);
    TimerIcons.setInterval(100);
    TimerIcons.setSingleShot(true);
    connect(&TimerIcons, &QTimer::timeout, this, [this] {
        if (OpenDatabase) OpenDatabase->LoadLargeIcons();
        PendingIcons.clear();
        IconsPending = false;
    });
    Build();
    BuildMenu();
    AfterLanguageChange();
}

TfrmReminders::~TfrmReminders() {
    KeepMainWindowZOrder() = false;
    auto& windows = Windows();
    windows.erase(std::remove(windows.begin(), windows.end(), this), windows.end());
}

void TfrmReminders::Build() {
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(8, 8, 8, 8);
    auto* detail = new QHBoxLayout();
    imgIcon = new QLabel(this);
    imgIcon->setFixedSize(16, 16);
    auto* texts = new QVBoxLayout();
    lbTitle = new QLabel(this);
    lbTitle->setObjectName("lbTitle");
    lbTitle->setTextFormat(Qt::PlainText);
    QFont bold = lbTitle->font();
    bold.setBold(true);
    lbTitle->setFont(bold);
    lbNote = new QLabel(this);
    lbNote->setObjectName("lbNote");
    lbNote->setTextFormat(Qt::PlainText);
    lbNote->setWordWrap(true);
    lbNote->setFixedHeight(39);
    texts->addWidget(lbTitle);
    texts->addWidget(lbNote);
    detail->addWidget(imgIcon, 0, Qt::AlignTop);
    detail->addLayout(texts, 1);
    layout->addLayout(detail);
    vstItems = new QTreeWidget(this);
    vstItems->setObjectName("vstItems");
    vstItems->setColumnCount(2);
    vstItems->setRootIsDecorated(false);
    vstItems->setColumnWidth(0, 272);
    vstItems->setColumnWidth(1, 164);
    vstItems->setContextMenuPolicy(Qt::CustomContextMenu);
    layout->addWidget(vstItems, 1);
    auto* bottom = new QHBoxLayout();
    lbAgain = new QLabel(this);
    cbAgain = new QComboBox(this);
    cbAgain->setObjectName("cbAgain");
    cbAgain->setMaxVisibleItems(20);
    const auto button = [this, bottom](const char* name, const QString& text) {
        auto* b = new QPushButton(text, this);
        b->setObjectName(name);
        bottom->addWidget(b);
        return b;
    };
    bottom->addWidget(lbAgain);
    bottom->addWidget(cbAgain);
    sbAgain = button("sbAgain", LangText("STR_REMINDER_AGAIN", "Odložit"));
    sbOpen = button("sbOpen", LangText("STR_REMINDER_OPEN", "Otevřít"));
    sbRemove = button("sbRemove", LangText("STR_REMINDER_READ", "Přečteno"));
    sbNew = button("sbNew", LangText("STR_REMINDER_NEW", "Nové"));
    sbEdit = button("sbEdit", LangText("STR_REMINDER_EDIT", "Upravit"));
    sbClose = button("sbClose", LangText("STR_REMINDER_CLOSE", "Zavřít"));
    layout->addLayout(bottom);
    connect(sbAgain, &QPushButton::clicked, this, [this] { Again(); });
    connect(sbOpen, &QPushButton::clicked, this, [this] { Open(); });
    connect(sbRemove, &QPushButton::clicked, this, [this] { MarkReaded(); });
    connect(sbNew, &QPushButton::clicked, this, [this] { New(); });
    connect(sbEdit, &QPushButton::clicked, this, [this] { Edit(); });
    connect(sbClose, &QPushButton::clicked, this, [this] { Close(); });
    connect(vstItems, &QTreeWidget::currentItemChanged, this, [this] { ShowDetail(); });
    connect(vstItems, &QTreeWidget::itemDoubleClicked, this, [this] {
        if (acOpen->isEnabled()) Open();
        else if (acEdit->isEnabled()) Edit();
    });
    connect(vstItems, &QTreeWidget::customContextMenuRequested, this,
            [this](const QPoint& p) { pumItems->popup(vstItems->viewport()->mapToGlobal(p)); });
    if (alerts_) {
        aaReminders = new TReminderAlertPopup(this);
        aaReminders->OnMessageChange = [this] { MessageChanged(); };
        aaReminders->OnCloseButton = [this] {
            MessageChanged();
            Close();
        };
        aaReminders->OnAutoHide = [this] { Close(); };
        aaReminders->OnClickPopup = [this] {
            KeepMainWindowZOrder() = false;
            BringProgramToFront();
        };
        aaReminders->OnMenuButton = [this](QPoint at) { pumItems->popup(at); };
        aaReminders->ImageOf = [this](int image) {
            if (!OpenDatabase || image < 0) return QPixmap();
            return IcoPixmap(OpenDatabase->GetLargeImages().Picture(image));
        };
    }
}

void TfrmReminders::BuildMenu() {
    pumItems = new QMenu(this);
    pumItems->setObjectName("pumItems");
    const auto action = [this](const char* name, const QString& text, std::function<void()> run) {
        QAction* a = pumItems->addAction(text);
        a->setObjectName(name);
        connect(a, &QAction::triggered, this, [run = std::move(run)] { run(); });
        return a;
    };
    acMarkReaded = action("acMarkReaded", LangText("STR_REMINDER_READ", "Přečteno"), [this] { MarkReaded(); });
    acOpen = action("acOpen", LangText("STR_REMINDER_OPEN", "Otevřít"), [this] { Open(); });
    pumItems->setDefaultAction(acOpen);
    acAgain = action("acAgain", LangText("STR_REMINDER_AGAIN", "Odložit"), [this] { Again(); });
    miAgain = pumItems->addMenu(acAgain->text());
    miAgain->setObjectName("miAgain");
    pumItems->addSeparator();
    acNew = action("acNew", LangText("STR_REMINDER_NEW", "Nové"), [this] { New(); });
    acEdit = action("acEdit", LangText("STR_REMINDER_EDIT", "Upravit"), [this] { Edit(); });
    pumItems->addSeparator();
    acGoto = action("acGoto", LangText("STR_REMINDER_GOTO", "Přejít na objekt"), [this] { Goto(); });
    connect(pumItems, &QMenu::aboutToShow, this, [this] {
        UpdateActions();
        const bool submenu = KartexConf().RemindersKind == 1 && alerts_;
        miAgain->menuAction()->setVisible(submenu);
        miAgain->setEnabled(acAgain->isEnabled());
        acAgain->setVisible(!submenu);
    });
}

void TfrmReminders::AfterLanguageChange() {
    const int selected = cbAgain->currentIndex();
    TQVC_Form::AfterLanguageChange();
    setWindowTitle(LangText("STR_REMINDERS_CAPTION", "Připomenutí"));
    lbAgain->setText(LangText("STR_REMINDER_AGAINLABEL", "Připomenout znovu za:"));
    cbAgain->clear();
    miAgain->clear();
    const QStringList intervals = ReminderIntervalTexts();
    for (int i = 0; i < intervals.size(); ++i) {
        cbAgain->addItem(intervals[i]);
        QAction* item = miAgain->addAction(intervals[i]);
        connect(item, &QAction::triggered, this, [this, i] { Again(i); });
    }
    cbAgain->setCurrentIndex(selected >= 0 && selected < cbAgain->count() ? selected : 0);
    if (!alerts_) ShowDetail();
}

std::vector<TReminderData>* TfrmReminders::Cache() const { return OpenDatabase ? &OpenDatabase->Reminders : nullptr; }

// ---- filling ----

void TfrmReminders::Fill() {
    const std::vector<TReminderData>* cache = Cache();
    if (alerts_) {
        RebuildAlertMessages();
    } else {
        TRPL_KEY focused;
        if (const int i = SelectedReminderIndex(false); i >= 0) focused = (*cache)[static_cast<size_t>(i)].Key;
        QSignalBlocker block(vstItems);
        vstItems->clear();
        QTreeWidgetItem* focus = nullptr;
        const TDateTime now = NowValue();
        for (size_t i = 0; cache && i < cache->size(); ++i) {
            const TReminderData& r = (*cache)[i];
            if (!Due(r, now)) continue;
            auto* item = new QTreeWidgetItem(vstItems);
            item->setData(0, Qt::UserRole, static_cast<int>(i));
            item->setText(0, QString::fromStdString(r.Subject));
            item->setText(1, OneLine(r.Body));
            if (OpenDatabase && r.ImageIndex >= 0)
                item->setIcon(0, PictureIcon(OpenDatabase->GetSmallImages(), r.ImageIndex));
            // Sent times that have passed paint maroon (a date alone from the next day on).
            const bool passed = r.Sent != 0 && (TimeOfDayMs(r.Sent) == 0 ? DatePart(r.Sent) < DatePart(now) : r.Sent < now);
            if (passed)
                for (int c = 0; c < 2; ++c) item->setForeground(c, QColor(128, 0, 0));
            if (!focus && focused.ID != 0 && SameKey(r.Key, focused)) focus = item;
        }
        if (!focus) focus = vstItems->topLevelItem(0);
        if (focus) {
            vstItems->setCurrentItem(focus);
            focus->setSelected(true);
        }
    }
    ShowDetail();
    PlaySound();
}

void TfrmReminders::ClearContent() {
    if (alerts_) ClearAlertMessages();
    else vstItems->clear();
    ShowDetail();
}

void TfrmReminders::ShowDetail() {
    UpdateActions();
    if (alerts_) return;
    const int index = SelectedReminderIndex(false);
    const TDateTime now = NowValue();
    QPalette palette = lbTitle->palette();
    palette.setColor(QPalette::WindowText, this->palette().color(QPalette::WindowText));
    if (index < 0) {
        lbTitle->setText(QLocale().toString(QDate::currentDate(), QLocale::LongFormat));
        lbNote->setText(QLocale().toString(QTime::currentTime(), QLocale::ShortFormat));
        lbTitle->setPalette(palette);
        if (vstItems->topLevelItemCount() == 0) lbNote->setText(LangText("NO_REMINDERS", "Žádná připomenutí"));
        return;
    }
    const TReminderData& r = (*Cache())[static_cast<size_t>(index)];
    lbTitle->setText(QString::fromStdString(r.Subject));
    std::string note = r.Body;
    if (r.Sent != 0) {
        const TReminderDueNote due = ReminderDueNote(r, now);
        note += "\r\n" + DueNoteText(due);
        if (due.Overdue()) palette.setColor(QPalette::WindowText, QColor(128, 0, 0));
    }
    lbTitle->setPalette(palette);
    lbNote->setText(QString::fromStdString(note));
}

int TfrmReminders::SelectedReminderIndex(bool withObject) const {
    const std::vector<TReminderData>* cache = Cache();
    if (!cache || cache->empty() || OpenReminderDialog()) return -1;
    int index = -1;
    if (alerts_) {
        const int active = aaReminders->Active();
        if (active >= 0 && active < static_cast<int>(aaReminders->Messages.size()))
            index = aaReminders->Messages[static_cast<size_t>(active)].Tag;
    } else if (QTreeWidgetItem* item = vstItems->currentItem()) {
        index = item->data(0, Qt::UserRole).toInt();
    }
    if (index < 0 || index >= static_cast<int>(cache->size())) return -1;
    if (withObject && (*cache)[static_cast<size_t>(index)].SenderKey.ID == 0) return -1;
    return index;
}

void TfrmReminders::UpdateActions() {
    const int index = SelectedReminderIndex(false);
    const bool gen4 = GetDbVersion() == 4;
    bool open = false;
    if (index >= 0) {
        const TReminderData& r = (*Cache())[static_cast<size_t>(index)];
        open = gen4 ? GetSolId() > 0 && !r.Command.empty() && r.CommandSolId == GetSolId()
                    : SelectedReminderIndex(true) >= 0;
    }
    acOpen->setEnabled(open);
    acAgain->setEnabled(index >= 0);
    acMarkReaded->setEnabled(index >= 0);
    acEdit->setEnabled(index >= 0);
    acNew->setEnabled(OpenDatabase && !OpenReminderDialog());
    acGoto->setEnabled(GotoHandler && SelectedReminderIndex(true) >= 0);
    sbOpen->setEnabled(acOpen->isEnabled());
    sbAgain->setEnabled(acAgain->isEnabled());
    lbAgain->setEnabled(acAgain->isEnabled());
    cbAgain->setEnabled(acAgain->isEnabled());
    sbRemove->setEnabled(acMarkReaded->isEnabled());
    sbNew->setEnabled(acNew->isEnabled());
    sbEdit->setEnabled(acEdit->isEnabled());
}

// ---- sending ----

void TfrmReminders::SendSql(const std::string& sql) {
    if (SendCommand("sqlExec", sql) != srRefused) ++sqlPending_;
}

void TfrmReminders::ProcessCommand(TPrcResponse& response) {
    const std::string name = AsciiLowerCase(response.Event);
    const bool failed = name == "commandfail" || name == "commandwarning";
    if (sqlPending_ == 0 || (name != "rowsaffected" && !failed)) return;
    --sqlPending_;
    if (!failed) return;
    // A refused change: the errors list tells why, and the reminders are
    // loaded again so that the view matches the server.
    const std::string line = "TfrmReminders " + response.Params;
    ErrorLines.push_back(line);
    if (TfrmMain* main = frmMain()) main->AddServerError(line);
    if (OpenDatabase) OpenDatabase->RequestReminders(false);
}

void TfrmReminders::Broadcast() { BroadcastRefresh(TRefreshEvent{this, 3, TDataKey::Whole(Connection, 0)}); }

void TfrmReminders::RemoveSelected() {
    const int index = SelectedReminderIndex(false);
    if (index < 0) return;
    if (alerts_) {
        RemoveAlertMessage(aaReminders->Active());
    } else if (QTreeWidgetItem* item = vstItems->currentItem()) {
        const int at = vstItems->indexOfTopLevelItem(item);
        QTreeWidgetItem* next = vstItems->topLevelItem(at + 1) ? vstItems->topLevelItem(at + 1) : vstItems->topLevelItem(at - 1);
        QSignalBlocker block(vstItems);
        delete item;
        // The rows after the removed entry point one place lower now.
        for (int i = 0; i < vstItems->topLevelItemCount(); ++i) {
            QTreeWidgetItem* row = vstItems->topLevelItem(i);
            const int cached = row->data(0, Qt::UserRole).toInt();
            if (cached > index) row->setData(0, Qt::UserRole, cached - 1);
        }
        if (next) {
            vstItems->setCurrentItem(next);
            next->setSelected(true);
        }
    }
    if (alerts_)
        for (TAlertMessage& m : aaReminders->Messages)
            if (m.Tag > index) --m.Tag;
    OpenDatabase->DeleteReminder(index);
    ShowDetail();
}

void TfrmReminders::AfterRemoval() {
    if (Cache() && Cache()->empty()) Close();
}

// ---- actions ----

void TfrmReminders::Open() {
    UpdateActions();
    if (!acOpen->isEnabled()) return;
    const int index = SelectedReminderIndex(false);
    const TReminderData r = (*Cache())[static_cast<size_t>(index)];
    KeepMainWindowZOrder() = false;
    BringProgramToFront();
    bool done = false;
    if (GetDbVersion() == 4) {
        // A command written by someone else runs only when the user agrees.
        if (r.SenderName != (Connection ? Connection->UserName.str() : std::string())) {
            const bool agreed = ConfirmCommand ? ConfirmCommand(r.Command)
                                               : MsgDlg(mtQuestion,
                                                        LangConst("STR_REMINDER_RUNCOMMAND",
                                                                  "Spustit příkaz připomenutí od jiného uživatele?"),
                                                        r.Command) == IDYES;
            if (!agreed) return;
        }
        const size_t blank = r.Command.find(' ');
        auto request = std::make_unique<TOMS_Request>(r.Command.substr(0, blank));
        request->SetParamsText(blank == std::string::npos ? std::string() : r.Command.substr(blank + 1));
        done = ExecuteRequest(request) == 0;
    } else if (OpenDatabase) {
        done = OpenDatabase->OpenObject({}, {}, r.SenderKey) == 0;
    }
    if (!done) return;
    RemoveSelected();
    if (!alerts_ || (Cache() && Cache()->empty())) Close();
}

void TfrmReminders::Again(int interval) {
    const int index = SelectedReminderIndex(false);
    if (index < 0) return;
    const TDateTime now = NowValue();
    const TDateTime when = PostponedTime(interval >= 0 ? interval : cbAgain->currentIndex(), now);
    if (when <= 0) return;
    SendSql(reminder_sql::Postpone(GetDbVersion(), (*Cache())[static_cast<size_t>(index)].Key, now, when));
    Broadcast();
    RemoveSelected();
    AfterRemoval();
}

void TfrmReminders::MarkReaded() {
    const int index = SelectedReminderIndex(false);
    if (index < 0) return;
    TReminderData& r = (*Cache())[static_cast<size_t>(index)];
    if (GetDbVersion() != 4) {
        SendSql(reminder_sql::MarkRead(GetDbVersion(), r.Key, NowValue()));
        RemoveSelected();
        AfterRemoval();
        return;
    }
    if (r.Received != 0) return;  // once
    const TDateTime now = NowValue();
    SendSql(reminder_sql::MarkRead(4, r.Key, now));
    r.Received = now;
    const size_t next = static_cast<size_t>(index) + 1;
    OpenDatabase->NextReminder = next < Cache()->size() ? (*Cache())[next] : TReminderData();
    Broadcast();
    ShowDetail();
}

void TfrmReminders::New() {
    if (!OpenDatabase || OpenReminderDialog()) return;
    TReminderData r;
    r.SenderName = Connection ? Connection->UserName.str() : std::string();
    r.RecipientName = r.SenderName;
    const bool popupShown = alerts_ && aaReminders->isVisible();
    if (popupShown) aaReminders->SetAutoHide(false);
    const bool ok = ReminderDialog ? ReminderDialog(GetDbVersion(), r, false)
                                   : ExecuteReminderDialog(GetDbVersion(), r, this);
    if (ok) {
        OpenDatabase->InsertMessage(r);
        OpenDatabase->AddReminder(r);
        const int last = static_cast<int>(Cache()->size()) - 1;
        if (alerts_) {
            // The placeholder gives way to the new reminder.
            if (aaReminders->Messages.size() == 1 && aaReminders->Messages.front().Tag < 0) aaReminders->Messages.clear();
            aaReminders->Messages.emplace_back();
            FillAlertMessage(aaReminders->Messages.size() - 1, last, Cache()->back());
            aaReminders->SetActive(static_cast<int>(aaReminders->Messages.size()) - 1);
        } else {
            auto* item = new QTreeWidgetItem(vstItems);
            item->setData(0, Qt::UserRole, last);
            item->setText(0, QString::fromStdString(r.Subject));
            item->setText(1, OneLine(r.Body));
            vstItems->setCurrentItem(item);
            item->setSelected(true);
            if (isVisible()) vstItems->setFocus();
        }
    }
    if (popupShown) aaReminders->SetAutoHide(true);
    ShowDetail();
}

void TfrmReminders::Edit() {
    const int index = SelectedReminderIndex(false);
    if (index < 0) return;
    TReminderData copy = (*Cache())[static_cast<size_t>(index)];
    const bool popupShown = alerts_ && aaReminders->isVisible();
    if (popupShown) aaReminders->SetAutoHide(false);
    const bool ok = ReminderDialog ? ReminderDialog(GetDbVersion(), copy, true)
                                   : EditReminderDialog(GetDbVersion(), copy, this);
    if (ok) {
        (*Cache())[static_cast<size_t>(index)] = copy;
        OpenDatabase->UpdateMessage((*Cache())[static_cast<size_t>(index)]);
        if (alerts_) FillAlertMessage(static_cast<size_t>(aaReminders->Active()), index, copy), aaReminders->Refresh();
        else if (QTreeWidgetItem* item = vstItems->currentItem()) {
            item->setText(0, QString::fromStdString(copy.Subject));
            item->setText(1, OneLine(copy.Body));
        }
    }
    if (popupShown) aaReminders->SetAutoHide(true);
    ShowDetail();
}

void TfrmReminders::Goto() {
    const int index = SelectedReminderIndex(true);
    if (index < 0 || !GotoHandler) return;
    const TRPL_KEY key = (*Cache())[static_cast<size_t>(index)].SenderKey;
    KeepMainWindowZOrder() = false;
    BringProgramToFront();
    GotoHandler(Connection, key, 1);
    if (!alerts_) Close();
}

void TfrmReminders::BringProgramToFront() {
    QWidget* main = frmMain();
    if (!main) return;
    if (main->isMinimized()) main->showNormal();
    main->raise();
    main->activateWindow();
}

void TfrmReminders::PlaySound() {
    const std::string& file = KartexConf().RemindersSound;
    if (file.empty()) return;
    if (!sound_) sound_ = new QSoundEffect(this);
    // A sound that plays is not interrupted.
    if (sound_->isPlaying()) return;
    sound_->setSource(QUrl::fromLocalFile(QString::fromStdString(file)));
    sound_->play();
}

// ---- the operations of the main window ----

TfrmReminders* FindRemindersWindow(TConnectionRec* connection) {
    for (const QPointer<TfrmReminders>& w : Windows())
        if (w && w->GetConnection() == connection) return w;
    return nullptr;
}

void ShowRemindersWindow(TConnectionRec* connection, bool refreshOnly, TfrmReminders::TGotoHandler gotoHandler,
                         QWidget* owner) {
    if (!connection || OpenReminderDialog()) return;
    TfrmReminders* window = FindRemindersWindow(connection);
    const bool alerts = KartexConf().RemindersKind != 0;
    if (!window && !refreshOnly) {
        if (KartexConf().RemindersKind == 1) KeepMainWindowZOrder() = true;
        window = new TfrmReminders(alerts, owner);
        window->setAttribute(Qt::WA_DeleteOnClose);
        window->GotoHandler = std::move(gotoHandler);
        window->SetConnection(connection);
        window->setWindowTitle(window->windowTitle() + " - [" + QString::fromStdString(connection->Alias.str()) + "]");
    }
    if (!window) return;
    if (refreshOnly) {
        window->ClearContent();
        return;
    }
    window->Fill();
    if (window->Alerts()) {
        if (!window->aaReminders->isVisible()) window->PlaceAlerts();
        if (window->IconsPending) window->TimerIcons.start();
        else window->ShowAlerts();
    } else {
        window->show();
        window->raise();
        window->activateWindow();
    }
}

void RefreshRemindersWindow(TConnectionRec* connection) {
    if (TfrmReminders* window = FindRemindersWindow(connection)) window->ClearContent();
}

void CloseReminderWindows(TConnectionRec* connection) {
    if (TfrmReminder* dialog = OpenReminderDialog()) dialog->reject();
    const auto windows = Windows();
    for (const QPointer<TfrmReminders>& w : windows)
        if (w && (!connection || w->GetConnection() == connection)) {
            if (w->aaReminders) w->aaReminders->hide();
            w->Close();
        }
}

}  // namespace kx
