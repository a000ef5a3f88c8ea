#pragma once
// The crossroad controller: the start and orientation panel of the main
// window with its three pages (database information, help, generated
// crossroad page). Navigation requests are only queued; a 551 ms timer works
// the queue, so bursts of requests collapse to the newest one per kind.
#include <QObject>
#include <QTimer>

#include <array>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/ui/crossroad/crossroad_display.h"
#include "client/ui/crossroad/crossroad_topic.h"
#include "client/ui/crossroad/database_info_pages.h"

namespace kx {

class TIniDocument;
class TRefreshManager;

// Entries that may wait while the crossroad is hidden before the queue is
// pruned anyway.
inline constexpr size_t kCrossRoadHiddenQueueLimit = 1000;
inline constexpr int kCrossRoadQueueInterval = 551;

class TCrossRoadInfo : public QObject {
    Q_OBJECT
public:
    explicit TCrossRoadInfo(QObject* parent = nullptr);
    ~TCrossRoadInfo() override;

    // Queues the page (the controller takes the topic).
    void Navigate(uint8_t kind, std::unique_ptr<TCrossRoadTopic> topic, TKartexOpenDatabase* session);
    void SetVisible(bool visible);
    void SetFunction(uint8_t function);
    void SetDisplay(uint8_t display);
    void GoBack();
    void CloseDisplays();
    void ResetDatabasePages();
    void SetRefreshManager(TRefreshManager* manager);
    void Idle() {}
    // Section "CrossRoad" of the user's settings (desktop false), or
    // "Special.CrossRoad" of a desktop file.
    void SaveToIni(TIniDocument& ini, bool desktop);
    void LoadFromIni(TIniDocument& ini, bool desktop);
    // On every timer tick.
    void ProcessQueue();
    // False with "<class>: <message>" in errorText when the page cannot be built.
    bool BuildCrossRoadPage(int schemaVersion, int solId, std::string& errorText, std::string& fileName);

    bool Visible() const { return visible_; }
    uint8_t Display() const { return display_; }
    uint8_t Function() const { return function_; }
    // The adapter of that display, nullptr while it does not exist.
    TAbstractCrossRoadDisplayAdapter* Adapter(uint8_t display) const;
    const std::vector<std::unique_ptr<TCRNavigateInfo>>& Queue() const { return queue_; }
    const std::vector<std::unique_ptr<TCrossRoadTopic>>& History(uint8_t kind) const { return histories_[kind]; }
    bool TimerActive() const { return timer_.isActive(); }

    TDatabaseInfoPages InfoPages;
    TCrossRoadPages CrossRoadPages;
    THelpPages HelpPages;
    int LastSolId = 0;
    int Width = 0, bLeft = 0, bTop = 0, bRight = 0, bBottom = 0, Zoom = 100;
    std::function<void()> OnChange;

private:
    TAbstractCrossRoadDisplayAdapter& GetAdapter(uint8_t display);
    void FreeAdapter(uint8_t display);
    void ShowAdapter(TAbstractCrossRoadDisplayAdapter& adapter);
    void RequeueLastTopics();
    void PruneQueue();
    void PruneKind(uint8_t kind);
    bool SessionOpen(const TKartexOpenDatabase* session) const;
    void ShowAndRemember(TCRNavigateInfo& entry);
    void RunEntry(TCRNavigateInfo& entry);
    void RequestInfoPage(TCRNavigateInfo& entry);
    void InfoPagesFinished();
    void SaveDesktop(TIniDocument& ini);
    void LoadDesktop(const TIniDocument& ini);
    void LoadSettings(TIniDocument& ini);

    bool visible_ = false;
    uint8_t display_ = 0;
    uint8_t function_ = 0;
    std::vector<std::unique_ptr<TCRNavigateInfo>> queue_;
    QTimer timer_;
    std::array<std::unique_ptr<TAbstractCrossRoadDisplayAdapter>, kCrossRoadDisplayCount> displays_;
    std::array<std::vector<std::unique_ptr<TCrossRoadTopic>>, kCrossRoadKindCount> histories_;
};

}  // namespace kx
