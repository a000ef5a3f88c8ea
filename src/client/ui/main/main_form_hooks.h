#pragma once
// The services of the main window that other parts of the client provide:
// each is a hook that the program sets when the service exists; until then
// the main window does without it (the defaults do nothing).
#include <functional>
#include <string>
#include <vector>

class QObject;
class QTreeWidget;
class QWidget;

namespace kx {

struct TConnectionRec;
class TIniDocument;
class TKartexOpenDatabase;
class TKX_ShortCutGroup;
struct TShortcutsLayout;

struct TMainFormHooks {
    // Loads the common plug-ins (scripts) of the folder. Only files that
    // passed the ownership check are given; errors become start messages.
    std::function<void(const std::string& folder, const std::vector<std::string>& files,
                       std::vector<std::string>& errors)>
        LoadPlugIns, LoadScripts;
    // Opens (or brings up) the home page window of a connection.
    std::function<QWidget*(TConnectionRec& connection, bool firstShow)> ShowHomePage;
    // Runs the command that waits for a login; false when none waits.
    std::function<bool()> RunPendingCommand;
    // Runs the start command of the command line; true when it did something.
    std::function<bool(const std::vector<std::string>& args)> RunStartCommand;
    // The window list, the solutions menu and the crossroad follow a change of
    // the open databases.
    std::function<void(TKartexOpenDatabase* session)> SolutionChanged;
    // The session's extended information has been read (the action panels fill from it).
    std::function<void(TKartexOpenDatabase* session)> ExtendedInfoLoaded;
    // The current database changed to a logged-in, active session: the Show
    // menu's views and the user's rights on the actions follow it.
    std::function<void(TKartexOpenDatabase* session)> CurrentDatabaseChanged;
    // A connection closed: the action panels and the Show menu's views are
    // emptied; noSession: no database is left, no rights apply.
    std::function<void(bool noSession)> ClearDatabasePanels;
    // Closes the reminder windows of a connection (all with null).
    std::function<void(TConnectionRec* connection)> CloseReminderWindows;
    // A database was opened (true) or its connection closed (false).
    std::function<void(TConnectionRec& connection, bool opened)> DatabaseOpenChanged;
    // The language changed: parts of the main window that keep their own texts.
    std::function<void()> LanguageChanged;
    // A tick of the auto-refresh timer (home pages refresh).
    std::function<void()> AutoRefresh;
    // The first start's active content (the timer fires once).
    std::function<void()> ActiveContent;
    // The crossroad reads its settings from Product.ini at start (and may
    // write back that its first start is over), writes them at closing, and
    // keeps its sizes in every desktop (load false: the desktop is saved).
    std::function<void(TIniDocument& productIni)> LoadCrossRoad;
    std::function<void(TIniDocument& productIni)> SaveCrossRoad;
    std::function<void(TIniDocument& desktop, bool load)> CrossRoadDesktop;
    // The crossroad shown or hidden, then its information and crossroad pages
    // asked for anew for the session.
    std::function<void(bool visible, TKartexOpenDatabase* session)> SetCrossRoadVisible;
    // The main window closes: the crossroad's displays go.
    std::function<void()> CloseCrossRoad;
    // A help page for the topic (a file of the help folder or an address).
    std::function<void(const std::string& topic)> ShowHelp;
    // The help window: opened at a topic (open true), or only told the
    // topics the crossroad shows while it is open.
    std::function<void(const std::string& topic, bool open)> HelpWindowTopic;
    // Makes a shortcut of the record focused in the control (the connections
    // tree hands it each database it registers with "create shortcuts").
    std::function<void(QTreeWidget& control)> CreateShortCutFromControl;
    // Makes a shortcut of the record focused in the source (a tree, a list or
    // the application object) in the group, or in the source window's group
    // when none is given; noSave leaves the desktop's settings unwritten.
    std::function<void(TKX_ShortCutGroup* group, QObject* source, bool noSave)> CreateShortCut;
    // Writes the user's shortcut list as the main window closes.
    std::function<void()> SaveShortCuts;
    // Merges the shortcut files waiting in the updates folder at start.
    std::function<void(const std::string& folder)> ImportShortCutUpdates;
    // The shortcut bars take the look and the shown state of the settings.
    std::function<void()> RestyleShortCutBars;
    // The bar's width and its groups' collapse states: read into the layout
    // (read true) or given to the bars.
    std::function<void(TShortcutsLayout& layout, bool read)> ShortcutBarLayout;
    // Outlook probe (false: not available).
    std::function<bool()> CheckOutlook;
    // Shows a file in a reports window (ShowDataReport finds or opens it).
    std::function<void(QWidget* reportsWindow, const std::string& fileName)> ShowReportsDocument;
};

}  // namespace kx
