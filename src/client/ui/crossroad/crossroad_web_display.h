#pragma once
// A display of the crossroad: one browser page per topic kind, showing the
// page of the current function, in the panel given (the main window's
// crossroad panel) or, without one, in a window of its own. Its "app:" links
// go to the program's navigation handler, as those of every browser do.
#include <QPointer>
#include <QWidget>

#include <array>
#include <functional>
#include <memory>
#include <string>

#include "client/ui/crossroad/crossroad_display.h"
#include "client/ui/crossroad/crossroad_topic.h"

class QStackedWidget;
class QToolButton;

namespace kx {

class TKxWebBrowser;

class TCrossRoadWebDisplay : public TAbstractCrossRoadDisplayAdapter {
public:
    TCrossRoadWebDisplay(TCrossRoadInfo& controller, QWidget* panel = nullptr);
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

    QWidget* Host() const { return host_.data(); }
    TKxWebBrowser* Browser(uint8_t kind) const { return browsers_[kind]; }
    // What the page of that kind was last told to show.
    const std::string& ShownText(uint8_t kind) const { return shown_[kind]; }

    // The frame's buttons: the switch between the embedded and the floating
    // display, and the close button, which hides the crossroad. Each display
    // gives the switch the image of the display it leads to.
    QToolButton* btnSwitch = nullptr;
    QToolButton* btnClose = nullptr;
    // The index of the switch's image in the action images.
    void SetSwitchImage(int imageIndex);

private:
    // Owned by the display; a panel that goes first takes it along.
    QPointer<QWidget> host_;
    QStackedWidget* stack_ = nullptr;
    std::array<TKxWebBrowser*, kCrossRoadKindCount> browsers_{};
    std::array<std::string, kCrossRoadKindCount> shown_;
};

// The address a help topic is shown from: a URL as it stands, else a file of
// the all-users Help folder.
std::string HelpTopicAddress(const std::string& topicName);

// Makes the web display the given display of every crossroad, in the panel
// that panel() gives (none: a window of its own).
void RegisterCrossRoadWebDisplay(int index = 0, std::function<QWidget*()> panel = {});

}  // namespace kx
