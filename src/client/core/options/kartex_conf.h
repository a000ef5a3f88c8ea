#pragma once
// The client's option globals (every window reads them) with their start
// values, the range checks of the window-tab settings and the keys that
// Product.ini keeps for them. The main window reads the file after its first
// show and writes it at closing; each keeps its own order of keys.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/text/colour_utils.h"
#include "common/text/date_time.h"

namespace kx {

class TIniDocument;

inline constexpr TColor clInfoBk = SystemColor(24);
inline constexpr TColor clAppWorkSpace = SystemColor(12);

struct TKartexConf {
    TKartexConf();

    // Client
    bool CloseToTray = false;
    bool HelpUseSimplified = true;
    bool ObjectsSearchStartWith = true;
    bool ObjectsSearchCaseSensitive = false;
    std::string DocumentCharset = "windows-1250";
    bool ufdDebugSrv = false, ufdDebugScripts = false, ufdDebugSimpleExpression = false;
    bool useHotTrack = false;
    int CrossRoadFunction = 0;
    // Misc
    std::string PPTemplate = "Standard";
    bool XMLIndent = false;
    int TempLimit = 7;
    // Kartex
    bool DBOpenMin = false, DBSelectOnOpen = true;
    bool AutoDocPreview = true, ZoomFit = true, ZoomFitAV = true;
    std::string DocTxtFont = "Courier New";
    int DocTxtFontSize = 8, DocTxtFontCharset = 1;
    std::string DocRtfFont = "Tahoma";
    int DocRtfFontSize = 8, DocRtfFontCharset = 1;
    bool DocRtfWrap = true;
    int DocNewAs = 2;
    std::string DateFormat, TimeFormat = "H:mm", FloatFormat = "#0.00";
    bool gbSearchBackwards = false, gbSearchCaseSensitive = false, gbSearchFromCaret = false,
         gbSearchSelectionOnly = false, gbSearchWholeWords = false, gbSearchRegex = false;
    // The editors' search texts (histories as stored, most recent first).
    std::string gsSearchText, gsSearchTextHistory, gsReplaceText, gsReplaceTextHistory;
    bool fSearchFromCaret = false;
    int BetweenObjectsMode = 0;
    bool optBetweenObjectsMenu = false, optBetweenObjectsConfirm = true;
    bool PasteProps = true, PasteRels = false, PasteRelProps = false, PasteChildren = false;
    bool CheckIntervals = true, AllowOpenedIntervals = true;
    int MaxNavHist = 32, RecentCount = 16;
    bool ShowNavHist = true, UFDesignProg = false;
    int ShowObject = 1;
    TColor Color_ModifiedControl = 0xE0FFE0, Color_ModifiedQuickItem = 0x008000;
    TColor Color_HistoryItems = clInfoBk, Color_HistActiveItems = clWindow;
    bool ConfirmDelete = true;
    int NewObjectCancel = 2, SortTree = 0;
    bool SortTreeDesc = false, SortTreeWChFirst = true;
    std::string FilterCond = "FilterCond";
    // The public library of regular expressions the expression tester links to.
    std::string RegExpLibrary = "https://regexlib.com/";
    bool NoAutoQuickIfNoForm = false;
    std::string DefaultOpenDir, DefaultSaveDir;
    bool AutoRefresh = false, RefreshHomePage = false, RefreshReports = false;
    int AutoRefreshInterval = 60000;
    bool UniViewsLookUpNotes = false, OneConnection = true, AskForRedirect = false;
    TColor WColor_Data = clWindow, WColor_Icons = clWindow, WColor_Classes = clWindow, WColor_Properties = clWindow,
           WColor_Relations = clWindow, WColor_DB = clWindow, WColor_Bookmarks = clWindow, WColor_RecBin = clWindow,
           WColor_Search = clWindow, WColor_SM = clWindow, WColor_UFE = clWindow, WColor_Themes = 0xE0E9EF,
           WColor_UF = clBtnFace, WColor_Main = clBtnFace, TSColor_Back = 0x00FFFF;
    bool TSParamsRefresh = true, TSForceUser = false;
    int TS_Diary_TimeScale = 2, TS_Diary_DayCount = 1, TS_Week_TimeScale = 4, TS_Week_DayCount = 7;
    TDateTime TS_ActStart = 8.0 / 24, TS_ActEnd = 17.0 / 24;
    int TS_TL_TimeSpan = 0, TS_TL_ColCount = 24;
    bool DeskSave = true;
    int RemindersKind = 1, RemindersShow = 0, FilterCondPanelPos = 0;
    // The sound of due reminders: a WAV file, none when empty.
    std::string RemindersSound;
    bool LibOnlyMainThemes = true, AutoConvertToMHT = false, NoOutlookCheck = false, TakeOverSetting = true;

    // Kept in desktop files, not in Product.ini.
    bool ShowShortcuts = true, ShowMDITabs = true, ShowMDITabs4 = true;
    int MDITabWidth = 200, MDITabPos = 1, MDITabStyle = 1;
    bool SIconsSmall = false, SWordWrap = true;
    int SGradStyle = 1;
    TColor WColor_Shortcuts = clAppWorkSpace;
    bool ShowHomePageToolBar = false, HomePageMax = true, ObjectsAddToolBar = true;
    int ObjAddToolBarStyle = 0;
    bool ShortcutsIntegration = true;
    bool TimeSheetKindTabs = true;
};

// The process-wide options.
TKartexConf& KartexConf();

// Out of range values become the default: width 0..400 (200), position
// 0..1 (1), style 0..4 (1).
void CheckMDITabWidth(int& value);
void CheckMDITabPos(int& value);
void CheckMDITabStyle(int& value);

// What the main window adds to the options it writes.
struct TSetupWindowKeys {
    int RtmStyle = 1;        // interface style + 1
    int RtmStyleNaviSize = 0;
    int ScrWidth = 0;
    std::string Desktop;
    std::string Language;
    bool HasConnections = false;  // the connections window exists
    bool CheckVersions = true, CheckDBList = true;
};

// Reads every option key of Product.ini in the order the client reads them,
// each with the current value as its default; PPTemplate is empty when
// absent and OneConnection becomes true whatever the file says.
void ReadSetupOptions(const TIniDocument& ini, TKartexConf& conf);
// Writes the keys in the client's closing order.
void WriteSetupOptions(TIniDocument& ini, const TKartexConf& conf, const TSetupWindowKeys& window);

// The script function catalogue's search settings (section ScrFuncDM): the
// editors' search and replace texts and options, kept between sessions.
void ReadScriptSearchSettings(const TIniDocument& ini, TKartexConf& conf);
void WriteScriptSearchSettings(TIniDocument& ini, const TKartexConf& conf);

}  // namespace kx
