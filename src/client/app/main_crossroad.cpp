/*
 * Joins the crossroad controller to the main window. Requests come in through the window's hooks
 * and two menu actions and go to the controller; its changes come back through OnChange to
 * CrossRoadChanged, which brings the action's check mark and the embedded panel in line. A change
 * of the current database resets and reloads the database pages, and a closing one makes them let
 * go of its connection. The constructor registers the displays before it installs the hooks that
 * can use them.
 */
#include "main_crossroad.h"

#include <QAction>
#include <QMenu>
#include <QPointer>
#include <QSplitter>

#include <algorithm>

#include "client/ui/crossroad/crossroad_float.h"
#include "client/ui/crossroad/crossroad_embedded.h"
#include "client/ui/main/main_form.h"
#include "common/files/ini_file.h"
#include "common/language/language_manager.h"
#include "common/ui/model/lang_texts.h"

namespace kx {
namespace {

// The number the main window's panel is registered under; CrossRoadChanged compares the
// controller's display with it to tell the panel from a floating window.
constexpr uint8_t kEmbeddedDisplay = 0;

}  // namespace

TMainCrossRoad::TMainCrossRoad(TfrmMain& main) : QObject(&main), main_(main) {
    RegisterEmbeddedCrossRoad(kEmbeddedDisplay, [&main] { return main.CrossRoadPanel(); });
    // The help file function is stored outside this object and may be called after the window is
    // gone; the guarded pointer then gives an empty name instead of a dangling access.
    QPointer<TfrmMain> host(&main);
    CrossRoadHelpFile() = [host] { return host ? host->HelpFileName() : std::string(); };
    RegisterFloatingCrossRoad();
    controller_.SetRefreshManager(main.RefreshManager.get());
    controller_.OnChange = [this] { CrossRoadChanged(); };

    acCrossRoad = new QAction(&main);
    BindLangText(acCrossRoad, LangKey("AC_CROSSROAD", "Rozcestník"));
    acCrossRoad->setObjectName("acCrossRoad");
    acCrossRoad->setCheckable(true);
    // The controller's state is inverted, not the check mark Qt has already flipped;
    // CrossRoadChanged sets the mark from the controller.
    connect(acCrossRoad, &QAction::triggered, this, [this] { controller_.SetVisible(!controller_.Visible()); });
    if (QMenu* view = main.ViewMenu()) view->addAction(acCrossRoad);
    // The help in the crossroad: its help function, shown.
    auto* inlineHelp = new QAction(&main);
    BindLangText(inlineHelp, LangKey("AC_HELPINLINE", "Nápověda v rozcestníku"));
    inlineHelp->setObjectName("acHelpInline");
    connect(inlineHelp, &QAction::triggered, this, [this] {
        controller_.SetFunction(crkHelp);
        controller_.SetVisible(true);
        CrossRoadChanged();
    });
    if (QMenu* help = main.findChild<QMenu*>("miHelp")) help->addAction(inlineHelp);
    else main.addAction(inlineHelp);
    if (main.acCRDBHome) connect(main.acCRDBHome, &QAction::triggered, this, [this] { ShowDatabaseHome(); });
    controller_.InfoPages.OnNoHomePage = [this] { NoDatabaseHome(); };
    InstallHooks();
}

TMainCrossRoad::~TMainCrossRoad() {
    // As a child this object is normally destroyed after the TfrmMain part of the window, so
    // closing the displays must not call back into CrossRoadChanged, which uses main_.
    controller_.OnChange = nullptr;
    controller_.CloseDisplays();
}

void TMainCrossRoad::InstallHooks() {
    TMainFormHooks& hooks = main_.Hooks;
    hooks.LoadCrossRoad = [this](TIniDocument& ini) { controller_.LoadFromIni(ini, false); };
    hooks.SaveCrossRoad = [this](TIniDocument& ini) { controller_.SaveToIni(ini, false); };
    hooks.CrossRoadDesktop = [this](TIniDocument& ini, bool load) {
        if (load) {
            controller_.LoadFromIni(ini, true);
            CrossRoadChanged();
        } else {
            controller_.SaveToIni(ini, true);
        }
    };
    hooks.SetCrossRoadVisible = [this](bool visible, TKartexOpenDatabase* session) {
        controller_.SetVisible(visible);
        CrossRoadChanged();
        // Both database pages are requested for the session with an empty topic, whether the
        // crossroad is being shown or hidden.
        for (const uint8_t kind : {crkInfoPage, crkCrossRoad})
            controller_.Navigate(kind, std::make_unique<TCrossRoadTopic>(std::string()), session);
    };
    hooks.CloseCrossRoad = [this] {
        controller_.CloseDisplays();
        ForgetDatabasePages(nullptr);
    };
    // The information pages ask their connection; they let it go before it is freed.
    auto opened = std::move(hooks.DatabaseOpenChanged);
    // The earlier hook is kept and runs first, so installing this one does not cut off its
    // listener; the same holds for CurrentDatabaseChanged below.
    hooks.DatabaseOpenChanged = [this, opened](TConnectionRec& connection, bool open) {
        if (opened) opened(connection, open);
        if (!open) ForgetDatabasePages(&connection);
    };
    hooks.ShowHelp = [this](const std::string& topic) {
        controller_.Navigate(crkHelp, std::make_unique<TCrossRoadTopic>(topic), nullptr);
    };
    auto previous = std::move(hooks.CurrentDatabaseChanged);
    hooks.CurrentDatabaseChanged = [this, previous](TKartexOpenDatabase* session) {
        if (previous) previous(session);
        DatabaseChanged(session);
    };
}

void TMainCrossRoad::ShowDatabaseHome() {
    // Set before Navigate, so that a missing page reported during it finds the flag. While the
    // window refreshes the home page the flag is false and NoDatabaseHome opens nothing.
    homeAsked_ = !main_.RefreshingDatabaseHome;
    controller_.SetFunction(crkInfoPage);
    controller_.SetVisible(true);
    CrossRoadChanged();
    controller_.Navigate(crkInfoPage, std::make_unique<TCrossRoadTopic>(std::string()), main_.ActiveSession());
}

void TMainCrossRoad::NoDatabaseHome() {
    if (!homeAsked_) return;
    // Cleared before the window opens, so one request brings up at most one window.
    homeAsked_ = false;
    // The home page window shows the program's default page in its place.
    if (TConnectionRec* connection = main_.GetActiveConnection(); connection && main_.Hooks.ShowHomePage)
        main_.Hooks.ShowHomePage(*connection, false);
}

void TMainCrossRoad::CrossRoadChanged() {
    const bool visible = controller_.Visible();
    acCrossRoad->setChecked(visible);
    QWidget* panel = main_.CrossRoadPanel();
    const bool embedded = visible && controller_.Display() == kEmbeddedDisplay;
    // Nothing to do when the panel already has the wanted state. isHidden tells the panel's own
    // state even before the main window is on the screen, where isVisible would still be false.
    if (!panel || !panel->isHidden() == embedded) return;
    panel->setVisible(embedded);
    QSplitter* splitter = main_.CrossRoadSplitter();
    if (!embedded || !splitter) return;
    // The panel's width comes out of the free room at its left; panels left
    // of that (the shortcut column) keep theirs.
    QList<int> sizes = splitter->sizes();
    const int index = splitter->indexOf(panel);
    // The width is taken from the left neighbour, so a panel that is first or not in the splitter
    // is left as it is.
    if (index < 1) return;
    const int total = sizes[index - 1] + sizes[index];
    // Neighbour 900 and panel 100 with a stored width of 300 become 700 and 300. Without a stored
    // width a quarter of the splitter is used; the clamp keeps the neighbour from going below
    // zero.
    const int width = std::clamp(controller_.Width > 0 ? controller_.Width : splitter->width() / 4, 0, total);
    sizes[index - 1] = total - width;
    sizes[index] = width;
    splitter->setSizes(sizes);
}

void TMainCrossRoad::ForgetDatabasePages(TConnectionRec* connection) {
    // Closing another database leaves the pages alone; null matches any connection.
    if (connection && controller_.InfoPages.Connection != connection) return;
    controller_.ResetDatabasePages();
    controller_.InfoPages.SetConnection(nullptr);
}

void TMainCrossRoad::DatabaseChanged(TKartexOpenDatabase* session) {
    // With no session the pages stay as they are; dropping a closed connection is the work of
    // ForgetDatabasePages.
    if (!session) return;
    controller_.ResetDatabasePages();
    controller_.Navigate(crkInfoPage, std::make_unique<TCrossRoadTopic>(std::string()), session);
    controller_.Navigate(crkCrossRoad, std::make_unique<TCrossRoadTopic>(std::string()), session);
}

}  // namespace kx
