#pragma once
// TfrmCrossRoad4: the crossroad's three pages (database information, help,
// crossroad), each a browser under its own tool bar, with the buttons that
// switch the display and close the crossroad beside the page tabs. The zoom
// is one for all three browsers.
#include <QWidget>

#include <array>

#include "client/ui/crossroad/crossroad_topic.h"

class QAction;
class QComboBox;
class QTabWidget;
class QToolBar;
class QToolButton;

namespace kx {

struct TLangKey;
class TEmbededFrameCR;
class TKxWebBrowser;

inline constexpr int kCrossRoadZoomStep = 25;

class TfrmCrossRoad4 : public QWidget {
    Q_OBJECT
public:
    explicit TfrmCrossRoad4(QWidget* parent = nullptr);

    // A value other than the current one is kept when above 0 (so zooming
    // out stops at the last step above 0); the browsers take it.
    void SetZoom(int value);
    int Zoom() const { return zoom_; }
    TKxWebBrowser* Browser(uint8_t kind) const { return browsers_.at(kind); }
    // The image of the switch button in the action images.
    void SetSwitchImage(int imageIndex);

    TEmbededFrameCR* Adapter = nullptr;  // not owned; the adapter owns the frame
    QTabWidget* pgMainCrossroad;
    QWidget *tsInfoPage, *tsHelp, *tsCrossRoad;
    TKxWebBrowser *wbInfoPage, *wbHelp, *wbCrossRoad;
    QAction *acInfoHome, *acInfoBack, *acInfoForward, *acInfoSetAsDefault, *acZoomIn, *acZoomOut, *acHelpBack,
        *acHelpForward, *acHelpHome, *acCRBack, *acCRForward, *acCRHome;
    QComboBox* cbInfoPages;
    QToolButton *btnTopicRTM, *btnTopicSOL, *btnAutomaticNavigate, *btnSwitch, *btnClose;

private:
    QAction* MakeAction(const char* name, const TLangKey& caption);
    QWidget* MakePage(const char* name, const char* caption, TKxWebBrowser*& browser, QToolBar*& tools);
    QToolButton* MakeToggle(QToolBar* tools, const char* name, const char* caption);
    void BindHistory(TKxWebBrowser* browser, QAction* back, QAction* forward);
    void ApplyZoom(TKxWebBrowser* browser) const;

    int zoom_ = 100;
    std::array<TKxWebBrowser*, kCrossRoadKindCount> browsers_{};
};

}  // namespace kx
