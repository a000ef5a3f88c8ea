#include "client/ui/outlook/outlook_run_view.h"

#include <QLabel>
#include <QPlainTextEdit>
#include <QProgressBar>

#include <algorithm>

#include "client/core/outlook/outlook_sync_script.h"
#include "common/language/language_manager.h"

namespace kx {

TOutlookRunView::TOutlookRunView(TOutlookSyncCompare& compare, TOutlSyncSetting& setting,
                                 TOutlookOLEApplication& outlook, const TOutlookRunWidgets& widgets)
    : compare_(compare), run_(compare, setting, outlook), widgets_(widgets) {
    run_.SendScript = [this](const std::string& script, const std::string& params) {
        if (SendScript) SendScript(script, params);
    };
    run_.PostContinue = [this] {
        if (PostContinue) PostContinue();
    };
}

void TOutlookRunView::Start() {
    widgets_.Status->setText(QString::fromStdString(LangConst("OSYNC_PG_SYNC")));
    widgets_.Status2->clear();
    widgets_.Progress->setMaximum(static_cast<int>(std::min(compare_.DatabaseRows.size(), compare_.OutlookRows.size())));
    widgets_.Progress->setValue(0);
    widgets_.Progress->show();
    widgets_.Report->clear();
    const int conflict = run_.StartSynchronisation();
    if (conflict >= 0) {
        if (ShowConflict) ShowConflict(conflict);
        return;
    }
    Progressed();
}

void TOutlookRunView::Step() {
    if (run_.RequestState != kOutlSyncStateRun || run_.Finished) return;
    run_.SynchroniseNextRow();
    Progressed();
}

void TOutlookRunView::Reply(const std::string& event, const std::string& text) {
    // Reply names are compared ignoring case.
    static const char* const kNames[] = {"objectsWritten", "commandFail", "commandWarning"};
    std::string name = event;
    for (const char* known : kNames)
        if (QString::fromStdString(event).compare(QLatin1String(known), Qt::CaseInsensitive) == 0) name = known;
    const auto [outcome, outcomeText] = SyncWritesReply(name, text, compare_.SolId);
    run_.ProcessReply(outcome, outcomeText);
    Progressed();
}

void TOutlookRunView::Progressed() {
    if (run_.Finished) {
        widgets_.Report->setPlainText(QString::fromStdString(run_.Report));
        if (ShowFinish) ShowFinish();
        return;
    }
    // The idle pairs are gone once the run has started: count the rest.
    const int pairs = static_cast<int>(std::min(compare_.DatabaseRows.size(), compare_.OutlookRows.size()));
    widgets_.Progress->setMaximum(std::max(pairs, 1));
    widgets_.Progress->setValue(std::clamp(run_.CurrentRow() + 1, 0, std::max(pairs, 1)));
    widgets_.Status2->setText(QString::fromStdString(run_.StatusLine));
}

}  // namespace kx
