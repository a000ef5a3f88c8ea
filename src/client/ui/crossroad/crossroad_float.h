#pragma once
// The crossroad in a window of its own that floats above the desktop
// (display 1): the crossroad's pages frame, hosted by
// TfrmCrossRoadFloat. The window keeps its bounds in the controller; when
// the user closes it, the crossroad is hidden as from the main window.
#include <QPointer>

#include "client/ui/crossroad/crossroad_embedded.h"
#include "client/ui/framework/qvc_form.h"

namespace kx {

class TfrmCrossRoadFloat : public TQVC_Form {
    Q_OBJECT
public:
    // frame: the crossroad's pages, taken into the window; controller: told
    // when the user closes the window.
    TfrmCrossRoadFloat(TCrossRoadInfo& controller, QWidget* frame);

    std::string ClassName() const override { return "TfrmCrossRoadFloat"; }
    int GetOpenSecurityLevel() const override { return 0; }
    int GetEditSecurityLevel() const override { return 0; }

    // The program, not the user, closes the window.
    bool ClosingByProgram = false;
    // Closed and not shown again since.
    bool Closed = false;

protected:
    void showEvent(QShowEvent* e) override;
    void DoClose(TCloseAction& action) override;

private:
    TCrossRoadInfo& controller_;
};

class TFloatingFrameCR : public TEmbededFrameCR {
public:
    explicit TFloatingFrameCR(TCrossRoadInfo& controller);
    ~TFloatingFrameCR() override;

    void SetVisible(bool visible) override;
    void HideHost() override;
    void StoreSettings() override;
    void ApplySettings() override;

    // Makes the window (once) and puts the crossroad frame into it.
    TfrmCrossRoadFloat* CreateFrame();
    void FreeFrame();
    void ShowHost(bool visible);
    TfrmCrossRoadFloat* Window() const { return window_.data(); }

private:
    QPointer<TfrmCrossRoadFloat> window_;
};

// The floating display becomes display 1 of every crossroad.
void RegisterFloatingCrossRoad();

}  // namespace kx
