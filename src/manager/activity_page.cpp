// The activity page: the server's main log, the scheduler, full-text and
// web-update logs and the client journals as lists, newest first, with the
// text of the selected entry below the server, scheduler and journal lists.
#include <QAction>
#include <QApplication>
#include <QMenu>
#include <QPlainTextEdit>
#include <QProgressBar>
#include <QPushButton>
#include <QSplitter>
#include <QTabWidget>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <cmath>
#include <filesystem>
#include <set>

#include "client/ui/connections/empty_text_tree.h"
#include "client/ui/templates/progress_form.h"
#include "common/files/file_utils.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/text/date_format.h"
#include "common/text/date_time.h"
#include "common/text/format_settings.h"
#include "common/text/str_utils.h"
#include "common/text/time_utils.h"
#include "manager/activity_logs.h"
#include "manager/activity_names.h"
#include "manager/manager_window.h"

namespace kx::mngr {
namespace {

namespace fs = std::filesystem;

QString Q(const std::string& text) { return QString::fromStdString(text); }

std::string LowerUser(const std::string& user) { return Q(user).toLower().toStdString(); }

std::string TimeText(TDateTime time) { return time == 0 ? std::string() : FormatDateTime("c", time, FormatSettings{}); }

QTreeWidget* LogView(const char* name) {
    auto* view = new TEmptyTextTree;
    view->setObjectName(name);
    view->setRootIsDecorated(false);
    view->setSortingEnabled(false);
    view->setUniformRowHeights(true);
    return view;
}

QPlainTextEdit* DetailBox(const char* name) {
    auto* box = new QPlainTextEdit;
    box->setObjectName(name);
    box->setReadOnly(true);
    return box;
}

// A list with its detail box below it (none for the full-text and update logs).
QWidget* LogPane(QTreeWidget* view, QPlainTextEdit* detail) {
    auto* splitter = new QSplitter(Qt::Vertical);
    splitter->addWidget(view);
    if (detail) splitter->addWidget(detail);
    return splitter;
}

// Newest first; equal times keep their order of arrival.
template <class Entry> void NewestFirst(std::vector<Entry>& entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.Time > b.Time; });
}

std::vector<std::string> SortedFiles(std::vector<std::string> files) {
    std::sort(files.begin(), files.end(), LogFileBefore);
    return files;
}

// The files of one folder (not below it) matching prefix*.log.
std::vector<std::string> LogFiles(const std::string& folder, const std::string& prefix) {
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec)) {
        const std::string name = entry.path().filename().string();
        if (entry.is_regular_file(ec) && name.starts_with(prefix) && name.ends_with(".log"))
            files.push_back(entry.path().string());
    }
    return SortedFiles(std::move(files));
}

// The journal files of a period: with a start, those of this month's
// folder written since then; without one, every file below the folder.
std::vector<std::string> JournalFiles(const std::string& logFolder, TDateTime start, TDateTime now) {
    const fs::path journal = fs::path(logFolder) / "Journal";
    std::vector<std::string> files;
    std::error_code ec;
    if (start == 0) {
        for (auto it = fs::recursive_directory_iterator(journal, ec); !ec && it != fs::recursive_directory_iterator();
             it.increment(ec))
            if (it->is_regular_file(ec)) files.push_back(it->path().string());
        return SortedFiles(std::move(files));
    }
    const DateTimeParts today = DecodeDateTime(now);
    const fs::path month = journal / std::to_string(today.year) / std::to_string(today.month);
    for (const auto& entry : fs::directory_iterator(month, ec)) {
        if (!entry.is_regular_file(ec)) continue;
        const TDateTime written = GetFileDateTime(entry.path().string());
        if (written >= start && written <= now) files.push_back(entry.path().string());
    }
    return SortedFiles(std::move(files));
}

// The type column of a row: the database name for a database line; in the
// journal the subtype's name for types 3 and 4 with a subtype.
QString TypeText(const QTreeWidgetItem* row) {
    const int type = row->data(0, kTypeRole).toInt(), subType = row->data(0, kSubTypeRole).toInt();
    if (row->data(0, kDatabaseRole).toBool()) return Q(DatabaseEntryName());
    return Q((type == 3 || type == 4) && subType > 0 ? JournalSubTypeName(subType) : LogTypeName(type));
}

void AddShortEntries(QTreeWidget* view, std::vector<TLogEntry> entries) {
    NewestFirst(entries);
    for (const TLogEntry& e : entries) {
        auto* item = new QTreeWidgetItem(view, QStringList{QString(), Q(TimeText(e.Time)), Q(e.Text)});
        item->setData(0, kTypeRole, e.Type);
        item->setData(0, kDatabaseRole, e.Database);
        item->setText(0, TypeText(item));
        item->setIcon(0, LogTypeIcon(e.Type));
    }
}

// One view of the short form from its files, in their order.
void FillShortView(QTreeWidget* view, const std::vector<std::string>& files, bool databaseMark) {
    view->setUpdatesEnabled(false);
    view->clear();
    std::vector<TLogEntry> entries;
    std::string bytes;
    for (const std::string& file : files) {
        if (!LoadFileToString(bytes, file)) break;
        for (const std::string& line : SplitLogLines(bytes))
            if (TLogEntry e; ParseShortLine(line, databaseMark, e)) entries.push_back(std::move(e));
    }
    AddShortEntries(view, std::move(entries));
    view->setUpdatesEnabled(true);
}

void SetProgress(int position) {
    if (TfrmProgress* progress = ProgressFormWindow()) progress->ProgressBar->setValue(position);
    QApplication::processEvents(QEventLoop::ExcludeUserInputEvents);
}

}  // namespace

QWidget* TfrmManager::BuildActivityPage() {
    auto* page = new QWidget;
    page->setObjectName("tsActivity");
    vstSrv_ = LogView("vstSrv");
    vstSched_ = LogView("vstSched");
    vstTxt_ = LogView("vstTxt");
    vstWWW_ = LogView("vstWWW");
    vstActions_ = LogView("vstActions");
    reSrvLog_ = DetailBox("reSrvLog");
    reSchedLog_ = DetailBox("reSchedLog");
    reCliLog_ = DetailBox("reCliLog");
    pcLogs_ = new QTabWidget;
    pcLogs_->setObjectName("pcLogs");
    pcLogs_->addTab(LogPane(vstSrv_, reSrvLog_), {});
    pcLogs_->addTab(LogPane(vstSched_, reSchedLog_), {});
    pcLogs_->addTab(LogPane(vstTxt_, nullptr), {});
    pcLogs_->addTab(LogPane(vstWWW_, nullptr), {});
    pcLogs_->addTab(LogPane(vstActions_, reCliLog_), {});
    btnRefreshLogs_ = new QPushButton;
    btnRefreshLogs_->setObjectName("btnRefreshLogs");
    connect(btnRefreshLogs_, &QPushButton::clicked, this, &TfrmManager::LoadActivityLogs);
    timerWait_ = new QTimer(this);
    timerWait_->setSingleShot(true);
    timerWait_->setInterval(250);
    connect(timerWait_, &QTimer::timeout, this, &TfrmManager::RunDelayedAction);
    connect(vstSrv_, &QTreeWidget::itemSelectionChanged, this, [this] { DelayAction(kShowServerEntry); });
    connect(vstActions_, &QTreeWidget::itemSelectionChanged, this, [this] { DelayAction(kShowJournalEntry); });
    connect(vstSched_, &QTreeWidget::itemSelectionChanged, this, [this] { DelayAction(kShowSchedulerEntry); });
    BuildActivityMenus();
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(pcLogs_);
    layout->addWidget(btnRefreshLogs_, 0, Qt::AlignRight);
    return page;
}

std::string TfrmManager::LogFolder() const {
    const std::string path = ReadServerIniFile(iniFile_).LogPath;
    return (path.empty() ? GetUserDataFolder(TSpecialFolder::CommonAppData) : IncludeTrailingSlash(path)) + "Logs/";
}

void TfrmManager::LoadActivityLogs() {
    timerStatus_->stop();
    timerWait_->stop();
    ChooseServerLogFilter(nullptr);
    QApplication::setOverrideCursor(Qt::WaitCursor);
    ShowProgressForm(pcMain_->tabText(3).toStdString(), LangConst("PG_LOADINGDATA", "Načítání dat..."), vstSrv_, false, 0,
                     -1);
    sbState_->setEnabled(false);
    ClearJournalUsers();
    for (QPlainTextEdit* box : {reSrvLog_, reSchedLog_, reCliLog_}) box->clear();

    const std::string folder = LogFolder();
    FillShortView(vstSrv_, {folder + "KxSrv4.log"}, false);
    SetProgress(10);
    FillShortView(vstSched_, LogFiles(folder, "KxSched_"), true);
    SetProgress(20);
    FillShortView(vstTxt_, LogFiles(folder, "KxTxt_"), true);
    SetProgress(25);
    FillShortView(vstWWW_, LogFiles(folder, "KxUpdates_"), true);
    SetProgress(30);
    LoadJournals(folder);
    ChooseJournalFilter(nullptr);
    SetProgress(100);

    sbState_->setEnabled(true);
    CloseProgressForm();
    QApplication::restoreOverrideCursor();
    timerStatus_->start();
}

void TfrmManager::LoadJournals(const std::string& folder) {
    vstActions_->setUpdatesEnabled(false);
    vstActions_->clear();
    const TDateTime now = Now();
    const std::vector<std::string> files = JournalFiles(folder, JournalPeriodStart(journalPeriod_, now), now);
    std::vector<TJournalEntry> journal;
    std::set<std::string> users;
    std::string bytes;
    bool broken = false;
    for (size_t i = 0; i < files.size() && !broken; ++i) {
        SetProgress(30 + static_cast<int>(std::lround(80.0 * static_cast<double>(i) / static_cast<double>(files.size()))));
        if (!LoadFileToString(bytes, files[i])) break;
        const std::string user = JournalUser(files[i]);
        for (const std::string& line : SplitLogLines(bytes)) {
            TJournalEntry e;
            // A line that is not a journal line ends the pass with what was read.
            if (!ParseJournalLine(line, e)) {
                broken = true;
                break;
            }
            e.User = user;
            journal.push_back(std::move(e));
        }
        if (users.insert(LowerUser(user)).second) AddJournalUser(LowerUser(user));
    }
    NewestFirst(journal);
    for (const TJournalEntry& e : journal) {
        auto* item = new QTreeWidgetItem(vstActions_, QStringList{QString(), Q(TimeText(e.Time)), Q(e.User), Q(e.Text)});
        item->setData(0, kTypeRole, e.Type);
        item->setData(0, kSubTypeRole, e.SubType);
        item->setText(0, TypeText(item));
        item->setData(0, kUserRole, Q(LowerUser(e.User)));
        item->setIcon(0, LogTypeIcon(e.Type));
    }
    vstActions_->setUpdatesEnabled(true);
}

void TfrmManager::DelayAction(int tag) {
    timerWait_->stop();
    waitTag_ = tag;
    timerWait_->start();
}

void TfrmManager::RunDelayedAction() {
    const auto show = [](QTreeWidget* view, QPlainTextEdit* box, int column) {
        const auto items = view->selectedItems();
        box->setPlainText(items.isEmpty() ? QString() : items.front()->text(column));
    };
    switch (waitTag_) {
        case kShowServerEntry: return show(vstSrv_, reSrvLog_, 2);
        case kShowJournalEntry: return show(vstActions_, reCliLog_, 3);
        case kShowSchedulerEntry: return show(vstSched_, reSchedLog_, 2);
        default: return;
    }
}

void TfrmManager::TranslateActivityPage() {
    const QStringList shortColumns{Q(LangConst("MNGR_COL_TYPE", "Typ")), Q(LangConst("MNGR_COL_TIME", "Čas")),
                                   Q(LangConst("MNGR_COL_TEXT", "Text"))};
    for (QTreeWidget* view : {vstSrv_, vstSched_, vstTxt_, vstWWW_}) view->setHeaderLabels(shortColumns);
    vstActions_->setHeaderLabels({Q(LangConst("MNGR_COL_TYPE", "Typ")), Q(LangConst("MNGR_COL_TIME", "Čas")),
                                  Q(LangConst("MNGR_COL_USER", "Uživatel")), Q(LangConst("MNGR_COL_TEXT", "Text"))});
    const QString empty = Q(LangConst("LS_EMPTY_MS", "Žádné položky"));
    for (QTreeWidget* view : {vstSrv_, vstSched_, vstTxt_, vstWWW_, vstActions_}) {
        static_cast<TEmptyTextTree*>(view)->EmptyText = empty;
        // The type names of the rows already listed follow the language.
        for (int i = 0; i < view->topLevelItemCount(); ++i)
            view->topLevelItem(i)->setText(0, TypeText(view->topLevelItem(i)));
        view->viewport()->update();
    }
    const std::string tabs[] = {LangConst("MNGR_LOG_SERVER", "Server"), LangConst("MNGR_LOG_SCHEDULER", "Plánovač"),
                                LangConst("MNGR_LOG_FULLTEXT", "Fulltext"), LangConst("MNGR_LOG_UPDATES", "Aktualizace"),
                                LangConst("MNGR_LOG_JOURNAL", "Činnost klientů")};
    for (int i = 0; i < 5; ++i) pcLogs_->setTabText(i, Q(tabs[i]));
    btnRefreshLogs_->setText(Q(LangConst("MNGR_REFRESHLOGS", "Obnovit")));
    TranslateActivityMenus();
}

}  // namespace kx::mngr
