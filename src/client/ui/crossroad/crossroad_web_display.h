#pragma once
// The crossroad's embedded display until the main window's crossroad panel
// exists: one browser page per topic kind in a window of its own, showing
// the page of the current function. Pages carry "app:" links; a click on one
// goes to the link runner instead of the engine.
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "client/ui/crossroad/crossroad_display.h"
#include "client/ui/crossroad/crossroad_topic.h"

class QStackedWidget;

namespace kx {

class TKxWebBrowser;

using TAppLinkRunner = std::function<void(const std::string& link)>;

class TCrossRoadWebDisplay : public TAbstractCrossRoadDisplayAdapter {
public:
    TCrossRoadWebDisplay(TCrossRoadInfo& controller, TAppLinkRunner runAppLink);
    ~TCrossRoadWebDisplay() override;

    void SetFunction(uint8_t function) override;
    void SetVisible(bool visible) override;
    void ShowTopic(uint8_t kind, const TCrossRoadTopic& topic, TKartexOpenDatabase* session) override;
    void GoBack() override;
    // Takes the previous display's zoom (which it stored into the controller).
    void TakeOver(TAbstractCrossRoadDisplayAdapter& previous) override;
    void HideHost() override;
    void StoreSettings() override;
    void ApplySettings() override;

    QWidget* Host() const { return host_.get(); }
    TKxWebBrowser* Browser(uint8_t kind) const { return browsers_[kind]; }
    // What the page of that kind was last told to show.
    const std::string& ShownText(uint8_t kind) const { return shown_[kind]; }

private:
    std::unique_ptr<QWidget> host_;
    QStackedWidget* stack_ = nullptr;
    std::array<TKxWebBrowser*, kCrossRoadKindCount> browsers_{};
    std::array<std::string, kCrossRoadKindCount> shown_;
};

// The address a help topic is shown from: a URL as it stands, else a file of
// the all-users Help folder.
std::string HelpTopicAddress(const std::string& topicName);

// Makes the web display display 0 of every crossroad; app links go to runAppLink.
void RegisterCrossRoadWebDisplay(TAppLinkRunner runAppLink);

}  // namespace kx
