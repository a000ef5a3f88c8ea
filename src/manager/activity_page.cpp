// The activity page: the server's main log and today's client journals as
// lists, newest first, with the text of the selected entry below each.
#include <QDateTime>
#include <QHeaderView>
#include <QLabel>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSplitter>
#include <QTreeWidget>
#include <QVBoxLayout>

#include <algorithm>
#include <filesystem>

#include "common/files/file_utils.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/text/date_format.h"
#include "common/text/date_time.h"
#include "common/text/format_settings.h"
#include "common/text/str_utils.h"
#include "common/text/time_utils.h"
#include "manager/activity_logs.h"
#include "manager/manager_window.h"

namespace kx::mngr {
namespace {

namespace fs = std::filesystem;

QString Q(const std::string& text) { return QString::fromStdString(text); }

std::string TypeName(int type) {
    switch (type) {
        case 0: return LangConst("JOURNAL_MK_0", "Informace");
        case 1: return LangConst("JOURNAL_MK_1", "Upozornění");
        case 2: return LangConst("JOURNAL_MK_2", "Chyba");
        case 3: return LangConst("JOURNAL_MK_3", "Zabezpečení");
        case 4: return LangConst("JOURNAL_MK_4", "Změna");
        default: return std::to_string(type);
    }
}

std::string SubTypeName(int subType) {
    switch (subType) {
        case 1: return LangConst("JOURNAL_MID_1", "Přihlášení");
        case 2: return LangConst("JOURNAL_MID_2", "Odhlášení");
        case 3: return LangConst("JOURNAL_MID_3", "Vložení");
        case 4: return LangConst("JOURNAL_MID_4", "Úprava");
        case 5: return LangConst("JOURNAL_MID_5", "Smazání");
        case 6: return LangConst("JOURNAL_MID_6", "SQL");
        case 7: return LangConst("JOURNAL_MID_7", "SQL skript");
        case 8: return LangConst("JOURNAL_MID_8", "Knihovna řešení");
        case 9: return LangConst("JOURNAL_MID_9", "Ostatní");
        default: return {};
    }
}

std::string TimeText(TDateTime time) { return time == 0 ? std::string() : FormatDateTime("c", time, FormatSettings{}); }

QTreeWidget* LogView(const char* name) {
    auto* view = new QTreeWidget;
    view->setObjectName(name);
    view->setRootIsDecorated(false);
    view->setSortingEnabled(false);
    return view;
}

// Newest first; equal times keep their order of arrival.
template <class Entry> void NewestFirst(std::vector<Entry>& entries) {
    std::stable_sort(entries.begin(), entries.end(), [](const Entry& a, const Entry& b) { return a.Time > b.Time; });
}

}  // namespace

QWidget* TfrmManager::BuildActivityPage() {
    auto* page = new QWidget;
    page->setObjectName("tsActivity");
    vstSrv_ = LogView("vstSrv");
    vstActions_ = LogView("vstActions");
    reSrvLog_ = new QPlainTextEdit;
    reSrvLog_->setObjectName("reSrvLog");
    reSrvLog_->setReadOnly(true);
    reCliLog_ = new QPlainTextEdit;
    reCliLog_->setObjectName("reCliLog");
    reCliLog_->setReadOnly(true);
    btnRefreshLogs_ = new QPushButton;
    btnRefreshLogs_->setObjectName("btnRefreshLogs");
    connect(btnRefreshLogs_, &QPushButton::clicked, this, &TfrmManager::LoadActivityLogs);
    const auto detail = [](QTreeWidget* view, QPlainTextEdit* box, int column) {
        connect(view, &QTreeWidget::itemSelectionChanged, box, [view, box, column] {
            const auto items = view->selectedItems();
            box->setPlainText(items.isEmpty() ? QString() : items.front()->text(column));
        });
    };
    detail(vstSrv_, reSrvLog_, 2);
    detail(vstActions_, reCliLog_, 3);
    auto* splitter = new QSplitter(Qt::Vertical);
    for (QWidget* w : {static_cast<QWidget*>(vstSrv_), static_cast<QWidget*>(reSrvLog_),
                       static_cast<QWidget*>(vstActions_), static_cast<QWidget*>(reCliLog_)})
        splitter->addWidget(w);
    auto* layout = new QVBoxLayout(page);
    layout->addWidget(splitter);
    layout->addWidget(btnRefreshLogs_, 0, Qt::AlignRight);
    return page;
}

std::string TfrmManager::LogFolder() const {
    const std::string path = ReadServerIniFile(iniFile_).LogPath;
    return (path.empty() ? GetUserDataFolder(TSpecialFolder::CommonAppData) : IncludeTrailingSlash(path)) + "Logs/";
}

void TfrmManager::LoadActivityLogs() {
    vstSrv_->clear();
    vstActions_->clear();
    reSrvLog_->clear();
    reCliLog_->clear();
    std::string bytes;
    std::vector<TLogEntry> server;
    if (LoadFileToString(bytes, LogFolder() + "KxSrv4.log"))
        for (const std::string& line : SplitLogLines(bytes))
            if (TLogEntry e; ParseShortLine(line, false, e)) server.push_back(std::move(e));
    NewestFirst(server);
    for (const TLogEntry& e : server)
        new QTreeWidgetItem(vstSrv_, QStringList{Q(TypeName(e.Type)), Q(TimeText(e.Time)), Q(e.Text)});

    // Today's journals of this month's folder.
    std::vector<TJournalEntry> journal;
    const TDateTime start = JournalPeriodStart(0, Now());
    const DateTimeParts today = DecodeDateTime(Now());
    const fs::path folder = fs::path(LogFolder()) / "Journal" / std::to_string(today.year) / std::to_string(today.month);
    std::vector<std::string> files;
    std::error_code ec;
    for (const auto& entry : fs::directory_iterator(folder, ec))
        if (entry.is_regular_file()) files.push_back(entry.path().string());
    std::sort(files.begin(), files.end(), LogFileBefore);
    for (const std::string& file : files) {
        if (GetFileDateTime(file) < start || !LoadFileToString(bytes, file)) continue;
        const std::string user = JournalUser(file);
        for (const std::string& line : SplitLogLines(bytes)) {
            TJournalEntry e;
            if (!ParseJournalLine(line, e)) break;
            e.User = user;
            journal.push_back(std::move(e));
        }
    }
    NewestFirst(journal);
    for (const TJournalEntry& e : journal) {
        const std::string type = (e.Type == 3 || e.Type == 4) && e.SubType > 0 ? SubTypeName(e.SubType) : TypeName(e.Type);
        new QTreeWidgetItem(vstActions_, QStringList{Q(type), Q(TimeText(e.Time)), Q(e.User), Q(e.Text)});
    }
}

void TfrmManager::TranslateActivityPage() {
    vstSrv_->setHeaderLabels({Q(LangConst("MNGR_COL_TYPE", "Typ")), Q(LangConst("MNGR_COL_TIME", "Čas")),
                              Q(LangConst("MNGR_COL_TEXT", "Text"))});
    vstActions_->setHeaderLabels({Q(LangConst("MNGR_COL_TYPE", "Typ")), Q(LangConst("MNGR_COL_TIME", "Čas")),
                                  Q(LangConst("MNGR_COL_USER", "Uživatel")), Q(LangConst("MNGR_COL_TEXT", "Text"))});
    btnRefreshLogs_->setText(Q(LangConst("MNGR_REFRESHLOGS", "Obnovit")));
}

}  // namespace kx::mngr
