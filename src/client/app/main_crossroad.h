#pragma once
// The crossroad of the running client: its controller, shown in the main
// window's crossroad panel (or in a window of its own), its links run by the
// command executor, its settings kept in Product.ini and in the desktops,
// and the pages it shows following the current database and help requests.
#include <QObject>

#include "client/ui/crossroad/crossroad_info.h"

class QAction;

namespace kx {

struct TConnectionRec;

class TfrmMain;

class TMainCrossRoad : public QObject {
    Q_OBJECT
public:
    // A child of the main window; it fills the main window's crossroad hooks.
    explicit TMainCrossRoad(TfrmMain& main);
    ~TMainCrossRoad() override;

    TCrossRoadInfo& Controller() { return controller_; }
    // "acCrossRoad": shows and hides the crossroad; checked while it shows.
    QAction* acCrossRoad = nullptr;

private:
    void InstallHooks();
    // The current database's home page in the information page, shown; a
    // database without a page of its own brings up the home page window.
    void ShowDatabaseHome();
    void NoDatabaseHome();
    // The controller's visibility changed: the action and the panel follow.
    void CrossRoadChanged();
    // A database became the current one: its information page and the
    // crossroad page of its solution.
    void DatabaseChanged(TKartexOpenDatabase* session);
    // The information pages drop the connection (any with null) before it is freed.
    void ForgetDatabasePages(TConnectionRec* connection);

    TfrmMain& main_;
    TCrossRoadInfo controller_;
    bool homeAsked_ = false;  // the user asked for the database's home page
};

}  // namespace kx
