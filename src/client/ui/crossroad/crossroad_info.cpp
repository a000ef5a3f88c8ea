/*
 * Collects navigation requests for three kinds of page and shows them from a timer tick through
 * the adapter of the current display. Navigate appends to queue_; ProcessQueue thins the queue,
 * runs the newest entry and records its topic in histories_. An info page without content makes a
 * second trip: it is requested from InfoPages, whose finish callback queues the loaded page again.
 * Adapters are created on demand and freed on hiding or on a change of display, so the last topics
 * are queued anew whenever one is shown.
 */
#include "client/ui/crossroad/crossroad_info.h"

#include "client/core/options/kartex_conf.h"
#include "client/core/session/open_databases.h"
#include "client/ui/crossroad/crossroad_page.h"

namespace kx {
namespace {

// The stored setting of a function: 1 info page, 2 help, 0 crossroad.
int FunctionSettingValue(uint8_t function) {
    // The reverse mapping is FunctionOfSettingValue in the settings code; both must change
    // together, or a saved choice comes back as another page.
    switch (function) {
        case crkInfoPage: return 1;
        case crkHelp: return 2;
        default: return 0;
    }
}

}  // namespace

TCrossRoadInfo::TCrossRoadInfo(QObject* parent) : QObject(parent) {
    timer_.setObjectName("CrossRoadInfoTimer");
    timer_.setInterval(kCrossRoadQueueInterval);
    connect(&timer_, &QTimer::timeout, this, &TCrossRoadInfo::ProcessQueue);
    InfoPages.OnFinished = [this](TBaseDataCMM&) { InfoPagesFinished(); };
}

TCrossRoadInfo::~TCrossRoadInfo() {
    timer_.stop();
    // The callback captures this, so it is removed before the controller goes away.
    InfoPages.OnFinished = nullptr;
    // The adapters were created with a reference to this controller, so they are destroyed here,
    // while its members still exist.
    for (auto& adapter : displays_) adapter.reset();
}

void TCrossRoadInfo::Navigate(uint8_t kind, std::unique_ptr<TCrossRoadTopic> topic, TKartexOpenDatabase* session) {
    // This check is what lets the rest of the class index histories_ by kind without a range test
    // and use the topic without a null test.
    if (kind >= kCrossRoadKindCount || !topic) return;
    auto entry = std::make_unique<TCRNavigateInfo>();
    entry->Kind = kind;
    entry->Topic = std::move(topic);
    entry->Session = session;
    queue_.push_back(std::move(entry));
    // Starting a running timer restarts its interval, so a burst is handled 551 ms after its last
    // request. While hidden, entries just wait; the 1001st starts the timer once so that
    // ProcessQueue can prune.
    if (visible_ || queue_.size() > kCrossRoadHiddenQueueLimit) timer_.start();
}

TAbstractCrossRoadDisplayAdapter* TCrossRoadInfo::Adapter(uint8_t display) const {
    return display < kCrossRoadDisplayCount ? displays_[display].get() : nullptr;
}

TAbstractCrossRoadDisplayAdapter& TCrossRoadInfo::GetAdapter(uint8_t display) {
    auto& slot = displays_.at(display);
    if (!slot) {
        const TCrossRoadAdapterFactory* factory = CrossRoadAdapterClass(display);
        // Debug builds stop here; release builds go on to the exception below.
        Q_ASSERT_X(factory, "TCrossRoadInfo::GetAdapter", "no display class registered");
        if (!factory) throw std::logic_error("No crossroad display class is registered for display " +
                                             std::to_string(display));
        slot = (*factory)(*this);
    }
    return *slot;
}

void TCrossRoadInfo::FreeAdapter(uint8_t display) { displays_.at(display).reset(); }

void TCrossRoadInfo::ShowAdapter(TAbstractCrossRoadDisplayAdapter& adapter) {
    adapter.SetVisible(true);
    adapter.ApplySettings();
    // The display may be new and have shown nothing yet, so the latest topic of each kind is
    // queued for it.
    RequeueLastTopics();
}

void TCrossRoadInfo::SetVisible(bool visible) {
    if (visible == visible_) return;
    // Set before ShowAdapter, because the Navigate calls made from there start the timer only when
    // visible_ is true.
    visible_ = visible;
    if (visible) {
        ShowAdapter(GetAdapter(display_));
    } else if (TAbstractCrossRoadDisplayAdapter* adapter = Adapter(display_)) {
        adapter->StoreSettings();
        adapter->SetVisible(false);
        FreeAdapter(display_);
    }
    if (visible_)
        timer_.start();
    else
        timer_.stop();
    if (OnChange) OnChange();
}

void TCrossRoadInfo::SetFunction(uint8_t function) {
    if (function == function_) return;
    function_ = function;
    // The choice is stored even while hidden; a display learns of it only when visible.
    KartexConf().CrossRoadFunction = FunctionSettingValue(function);
    if (!visible_) return;
    if (TAbstractCrossRoadDisplayAdapter* adapter = Adapter(display_)) adapter->SetFunction(function);
}

void TCrossRoadInfo::SetDisplay(uint8_t display) {
    if (display == display_ || display >= kCrossRoadDisplayCount) return;
    if (visible_) {
        // The new adapter is made before the old one is touched: if no class is registered, the
        // exception leaves the old display as it was. Both must exist for TakeOver.
        TAbstractCrossRoadDisplayAdapter& next = GetAdapter(display);
        if (TAbstractCrossRoadDisplayAdapter* old = Adapter(display_)) {
            old->StoreSettings();
            old->HideHost();
            next.TakeOver(*old);
            FreeAdapter(display_);
        } else {
            next.SetFunction(function_);
        }
        ShowAdapter(next);
    }
    // Assigned last, since the lookups and the freeing above still need the old number. While
    // hidden this is the only effect, and the next SetVisible creates the adapter.
    display_ = display;
}

void TCrossRoadInfo::GoBack() {
    if (TAbstractCrossRoadDisplayAdapter* adapter = Adapter(display_)) adapter->GoBack();
}

void TCrossRoadInfo::CloseDisplays() {
    for (uint8_t display = 0; display < kCrossRoadDisplayCount; ++display) {
        if (TAbstractCrossRoadDisplayAdapter* adapter = Adapter(display)) adapter->StoreSettings();
        FreeAdapter(display);
    }
}

void TCrossRoadInfo::ResetDatabasePages() {
    InfoPages.Clear();
    LastSolId = 0;
    // Without this, RequeueLastTopics would bring back a page of the previous database.
    histories_[crkInfoPage].clear();
}

void TCrossRoadInfo::SetRefreshManager(TRefreshManager* manager) {
    InfoPages.RefreshManager = std::make_unique<TRefreshManager>(manager);
}

void TCrossRoadInfo::RequeueLastTopics() {
    std::array<bool, kCrossRoadKindCount> queued{};
    for (const auto& entry : queue_) queued[entry->Kind] = true;
    // A waiting request is newer than the history, so kinds already queued are left alone.
    if (queued[crkInfoPage] && queued[crkHelp] && queued[crkCrossRoad]) {
        timer_.start();
        return;
    }
    for (uint8_t kind = 0; kind < kCrossRoadKindCount; ++kind) {
        if (queued[kind] || histories_[kind].empty()) continue;
        Navigate(kind, CrossRoadTopicFromHistory(*histories_[kind].back()), InfoPages.Session);
    }
    if (queue_.empty())
        timer_.stop();
    else
        timer_.start();
}

bool TCrossRoadInfo::SessionOpen(const TKartexOpenDatabase* session) const {
    // Topics without a session, such as plain help, count as open and are not pruned for that
    // reason.
    if (!session) return true;
    return OpenDatabases() && OpenDatabases()->FindSession(session);
}

void TCrossRoadInfo::PruneKind(uint8_t kind) {
    auto& history = histories_[kind];
    bool kept = false;
    // Runs from newest to oldest, so erasing an entry does not shift those still to be visited.
    // With help topics A, B, C queued, C stays and A and B go; if C's session has closed, C goes
    // and B stays.
    for (size_t i = queue_.size(); i-- > 0;) {
        TCRNavigateInfo& entry = *queue_[i];
        if (entry.Kind != kind) continue;
        for (auto it = history.begin(); it != history.end(); ++it) {
            if ((*it)->Name != entry.Topic->Name) continue;
            // A topic already in the history moves to its end as a fresh copy, even when its queue
            // entry is dropped. The loop must end here because erase and push_back invalidate the
            // iterator.
            history.erase(it);
            history.push_back(CrossRoadTopicFromHistory(*entry.Topic));
            break;
        }
        if (!kept && SessionOpen(entry.Session)) {
            kept = true;
            continue;
        }
        queue_.erase(queue_.begin() + static_cast<std::ptrdiff_t>(i));
    }
}

void TCrossRoadInfo::PruneQueue() {
    for (uint8_t kind = 0; kind < kCrossRoadKindCount; ++kind) PruneKind(kind);
}

void TCrossRoadInfo::ProcessQueue() {
    // The timer repeats by itself, so it is stopped and started again only while work remains.
    timer_.stop();
    if (queue_.empty()) return;
    // Must come before entry.Session is dereferenced: pruning removes entries whose session is no
    // longer among the open databases.
    PruneQueue();
    if (!visible_ || queue_.empty()) return;
    TCRNavigateInfo& entry = *queue_.back();
    // The database is inactive or still loading, so the entry stays queued and is tried again at
    // the next tick.
    if (entry.Session && (!entry.Session->Active || entry.Session->LoadFlags != 0)) {
        timer_.start();
        return;
    }
    // One entry runs per tick, so three waiting kinds take three ticks.
    RunEntry(entry);
    queue_.pop_back();
    if (!queue_.empty()) timer_.start();
}

void TCrossRoadInfo::ShowAndRemember(TCRNavigateInfo& entry) {
    if (TAbstractCrossRoadDisplayAdapter* adapter = Adapter(display_))
        adapter->ShowTopic(entry.Kind, *entry.Topic, entry.Session);
    histories_[entry.Kind].push_back(CrossRoadTopicFromHistory(*entry.Topic));
}

void TCrossRoadInfo::RunEntry(TCRNavigateInfo& entry) {
    switch (entry.Kind) {
        case crkHelp:
            HelpPages.LastTopicName = entry.Topic->Name;
            ShowAndRemember(entry);
            break;
        case crkCrossRoad: {
            std::string errorText, fileName;
            // Without a session both numbers are 0; as that is not version 4, the page is built
            // from all sources.
            const int version = entry.Session ? entry.Session->GetDbVersion() : 0;
            const int solId = entry.Session ? entry.Session->SolIdValue() : 0;
            // A failed build keeps the page shown before.
            if (!BuildCrossRoadPage(version, solId, errorText, fileName)) break;
            entry.Topic->DisplayText = fileName;
            ShowAndRemember(entry);
            break;
        }
        default:
            // A topic with content is shown at once; one without needs a session to load it from,
            // and is dropped when it has none.
            if (!entry.Topic->Content.empty())
                ShowAndRemember(entry);
            else if (entry.Session)
                RequestInfoPage(entry);
            break;
    }
}

void TCrossRoadInfo::RequestInfoPage(TCRNavigateInfo& entry) {
    TKartexOpenDatabase& session = *entry.Session;
    InfoPages.SetConnection(session.Connection);
    // The loaded pages belong to one solution, so another SolId falls through to a full reload.
    if (InfoPages.Loaded && session.SolIdValue() == LastSolId) {
        InfoPages.RequestPage(entry.Topic->Name);
        return;
    }
    LastSolId = session.SolIdValue();
    InfoPages.Clear();
    InfoPages.RequestPage(entry.Topic->Name);
    InfoPages.RequestPageList();
}

void TCrossRoadInfo::InfoPagesFinished() {
    // The loaded page goes back through the queue, so it is pruned and held back while hidden like
    // any other request.
    if (const TCrossRoadTopic* page = InfoPages.GetCurrentPage())
        Navigate(crkInfoPage, CrossRoadTopicFromHistory(*page), InfoPages.Session);
}

bool TCrossRoadInfo::BuildCrossRoadPage(int schemaVersion, int solId, std::string& errorText, std::string& fileName) {
    // The kx:: prefix picks the free function; without it the member would call itself endlessly.
    return kx::BuildCrossRoadPage(schemaVersion, solId, errorText, fileName);
}

}  // namespace kx
