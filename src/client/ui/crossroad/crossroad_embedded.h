#pragma once
// TEmbededFrameCR: the crossroad's display in the main window's crossroad
// panel (display 0). It owns the pages' frame, shows topics on the page of
// their kind and works the frame's buttons through the controller. Without
// a panel the frame stands alone, for a window to take (the floating one).
#include <QPointer>

#include <functional>
#include <string>

#include "client/ui/crossroad/crossroad_display.h"
#include "client/ui/crossroad/crossroad_frame.h"

namespace kx {

class TKxWebBrowser;
struct TKX_Solution;

class TEmbededFrameCR : public TAbstractCrossRoadDisplayAdapter {
public:
    TEmbededFrameCR(TCrossRoadInfo& controller, QWidget* panel = nullptr);
    ~TEmbededFrameCR() override;

    void SetFunction(uint8_t function) override;
    void SetVisible(bool visible) override;
    void ShowTopic(uint8_t kind, const TCrossRoadTopic& topic, TKartexOpenDatabase* session) override;
    void GoBack() override;
    // Takes the previous display's function and, from an embedded frame, its zoom.
    void TakeOver(TAbstractCrossRoadDisplayAdapter& previous) override;
    void HideHost() override;
    void StoreSettings() override;
    void ApplySettings() override;

    TfrmCrossRoad4* Frame() const { return frame_.data(); }
    QWidget* Host() const { return frame_.data(); }
    TKxWebBrowser* Browser(uint8_t kind) const { return frame_ ? frame_->Browser(kind) : nullptr; }
    // What the page of that kind was last told to show.
    const std::string& ShownText(uint8_t kind) const { return shown_.at(kind); }
    // The address of the help page of a topic, as the help page's buttons choose it.
    std::string HelpAddress(const std::string& topicName, const TKartexOpenDatabase* session) const;
    // The help address of acHelpHome.
    std::string HelpHomeAddress() const;

    QToolButton* btnSwitch = nullptr;
    QToolButton* btnClose = nullptr;
    void SetSwitchImage(int imageIndex);

protected:
    void ShowDisplay(bool visible);

private:
    void CreateDisplay(QWidget* panel);
    void DestroyDisplay();
    void BindFrame();
    void Navigate(uint8_t kind, const std::string& address);
    void ShowHelpChoice(const TKartexOpenDatabase* session);
    void FillInfoPages(const TCrossRoadTopic& shown);
    void InfoHome();
    void InfoPageChosen(int index);

    QPointer<TfrmCrossRoad4> frame_;
    std::array<std::string, kCrossRoadKindCount> shown_;
};

// The active solution of a session, or none.
const TKX_Solution* ActiveSolutionOf(const TKartexOpenDatabase* session);
// The folder of a solution's own help below the all-users Help folder;
// empty for a solution whose text database name is no plain folder name.
std::string SolutionHelpFolder(const TKX_Solution& solution);

// The program's help file, for the help page's program topics.
std::function<std::string()>& CrossRoadHelpFile();
// The embedded display becomes the given display of every crossroad, in the
// panel that panel() gives (none: a frame of its own).
void RegisterEmbeddedCrossRoad(int index = 0, std::function<QWidget*()> panel = {});

}  // namespace kx
