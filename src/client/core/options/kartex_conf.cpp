/*
 * Holds the program's options and moves them between a TIniDocument and a TKartexConf. KeyTable
 * ties a key name to its section, its kind and the address of its field; lists of names set the
 * order, and ForKeys looks each name up and applies Read or Write to its row. A few keys are
 * handled outside the table, with a fixed default or a value from the window keys. The script
 * search settings have a small table and a section of their own but share six fields with the main
 * one. All of this works on the document in memory; loading and saving it is left to the caller.
 */
#include "client/core/options/kartex_conf.h"

#include <cmath>
#include <stdexcept>
#include <utility>

#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/text/date_format.h"
#include "common/text/format_settings.h"
#include "common/text/str_utils.h"

namespace kx {

// These defaults count beyond a fresh start: Read falls back to the value a field already holds,
// so they remain wherever the INI file lacks the key. The date format is copied from the regional
// settings at construction and does not follow later changes.
TKartexConf::TKartexConf() {
    DateFormat = RegionalSettings()->shortDateFormat;
    const std::string common = GetUserDataFolder(TSpecialFolder::CommonAppData);
    // No separator is added here, so the folder text has to end with one. An empty folder gives
    // empty paths and not a bare Updates/.
    DefaultOpenDir = common.empty() ? std::string() : common + "Updates/";
    DefaultSaveDir = DefaultOpenDir;
}

// Built at the first call, which is also the moment the date format and the default folders are
// taken; later calls return the same object.
TKartexConf& KartexConf() {
    static TKartexConf conf;
    return conf;
}

// A width out of range is replaced, not clamped: 400 stays, while 401 and -1 both become 200.
void CheckMDITabWidth(int& value) {
    if (value < 0 || value > 400) value = 200;
}
// 0 and 1 are kept; 2 or -1 becomes 1.
void CheckMDITabPos(int& value) {
    if (value < 0 || value > 1) value = 1;
}
// 0 to 4 are kept; 5 or -1 becomes 1.
void CheckMDITabStyle(int& value) {
    if (value < 0 || value > 4) value = 1;
}

namespace {

// Decides two things at once: the field type that the untyped pointer is cast to, and how the
// value is converted. Colour shares the path of Int, and Trimmed differs from Text only on
// reading.
enum class TKind { Bool, Int, Text, Colour, Time, Trimmed };

// One option: where it stands in the INI file and where in memory. Kind must match the real type
// of the field behind Value, since the compiler cannot check a void pointer and a mismatch would
// be undefined behaviour. A row is good only as long as the TKartexConf it was made from.
struct TKey {
    std::string_view Section;
    std::string_view Key;
    TKind Kind;
    void* Value;
};

// Times are stored as "hh:nn:ss"; only the time part of what is read counts.
std::string TimeText(TDateTime value) { return FormatDateTime("hh:nn:ss", value, InvariantSettings()); }

// The whole part counts days and the fraction is the time: 45000.75 becomes 0.75, which is 18:00.
// Text that cannot be parsed gives def.
TDateTime ReadTime(const std::string& text, TDateTime def) {
    TDateTime value = 0;
    if (TryStrToDateTime(text, value, InvariantSettings())) return value - std::floor(value);
    return def;
}

// The field's current value is passed as the default, so what the field held before the call
// decides what an absent key means. Reading a second document into a filled conf therefore
// overlays it and does not reset it.
void Read(const TIniDocument& ini, const TKey& k) {
    switch (k.Kind) {
        case TKind::Bool: {
            bool& v = *static_cast<bool*>(k.Value);
            v = ini.ReadBool(k.Section, k.Key, v);
            break;
        }
        case TKind::Int:
        case TKind::Colour: {
            int32_t& v = *static_cast<int32_t*>(k.Value);
            v = ini.ReadInteger(k.Section, k.Key, v);
            break;
        }
        case TKind::Text:
        case TKind::Trimmed: {
            std::string& v = *static_cast<std::string*>(k.Value);
            v = ini.ReadString(k.Section, k.Key, v);
            // Trimming comes after the fallback, so a default with spaces around it is trimmed as
            // well.
            if (k.Kind == TKind::Trimmed) v = TrimWhiteSpace(v);
            break;
        }
        case TKind::Time: {
            TDateTime& v = *static_cast<TDateTime*>(k.Value);
            // ReadTime runs only for a key that is present; absent and unreadable times both leave
            // the field as it was, date part included.
            if (auto text = ini.Find(k.Section, k.Key)) v = ReadTime(*text, v);
            break;
        }
    }
}

// The mirror of Read: the casts for each kind must stay the same in both, or a value would be
// written from the wrong type. Trimmed texts go out as they are held; their outer spaces are
// dropped at the next read.
void Write(TIniDocument& ini, const TKey& k) {
    switch (k.Kind) {
        case TKind::Bool: ini.WriteBool(k.Section, k.Key, *static_cast<const bool*>(k.Value)); break;
        case TKind::Int:
        case TKind::Colour: ini.WriteInteger(k.Section, k.Key, *static_cast<const int32_t*>(k.Value)); break;
        case TKind::Text:
        case TKind::Trimmed: ini.WriteString(k.Section, k.Key, *static_cast<const std::string*>(k.Value)); break;
        // 0.75 is written as 18:00:00; a date part in the field does not reach the document.
        case TKind::Time: ini.WriteString(k.Section, k.Key, TimeText(*static_cast<const TDateTime*>(k.Value))); break;
    }
}

// Every key once; the read and write sequences name them.
std::vector<TKey> KeyTable(TKartexConf& c) {
    using K = TKind;
    // ForKeys searches by key name alone and takes the first match, so a name must occur once in
    // the whole table, even across sections. The order of the rows has no effect on the order of
    // writing; the name lists set that. A new option needs a row here and its name in both a
    // reading and a writing list, as a row by itself moves nothing.
    return {
        {"Client", "CloseToTray", K::Bool, &c.CloseToTray},
        {"Client", "HelpUseSimplified", K::Bool, &c.HelpUseSimplified},
        {"Client", "ObjectsSearchStartWith", K::Bool, &c.ObjectsSearchStartWith},
        {"Client", "ObjectsSearchCaseSensitive", K::Bool, &c.ObjectsSearchCaseSensitive},
        {"Client", "encoding", K::Text, &c.DocumentCharset},
        {"Client", "ufdDebugSrv", K::Bool, &c.ufdDebugSrv},
        {"Client", "ufdDebugScripts", K::Bool, &c.ufdDebugScripts},
        {"Client", "ufdDebugSimpleExpression", K::Bool, &c.ufdDebugSimpleExpression},
        {"Client", "useHotTrack", K::Bool, &c.useHotTrack},
        {"Misc", "PPTemplate", K::Text, &c.PPTemplate},
        {"Misc", "XMLIndent", K::Bool, &c.XMLIndent},
        {"Misc", "TempLimit", K::Int, &c.TempLimit},
        {"Kartex", "DBOpenMin", K::Bool, &c.DBOpenMin},
        {"Kartex", "DBSelectOnOpen", K::Bool, &c.DBSelectOnOpen},
        {"Kartex", "AutoDocPreview", K::Bool, &c.AutoDocPreview},
        {"Kartex", "ZoomFit", K::Bool, &c.ZoomFit},
        {"Kartex", "ZoomFitAV", K::Bool, &c.ZoomFitAV},
        {"Kartex", "DocTxtFont", K::Text, &c.DocTxtFont},
        {"Kartex", "DocTxtFontSize", K::Int, &c.DocTxtFontSize},
        {"Kartex", "DocTxtFontCharset", K::Int, &c.DocTxtFontCharset},
        {"Kartex", "DocRtfFont", K::Text, &c.DocRtfFont},
        {"Kartex", "DocRtfFontSize", K::Int, &c.DocRtfFontSize},
        {"Kartex", "DocRtfFontCharset", K::Int, &c.DocRtfFontCharset},
        {"Kartex", "DocRtfWrap", K::Bool, &c.DocRtfWrap},
        {"Kartex", "DocNewAs", K::Int, &c.DocNewAs},
        {"Kartex", "DateFormat", K::Text, &c.DateFormat},
        {"Kartex", "TimeFormat", K::Text, &c.TimeFormat},
        {"Kartex", "FloatFormat", K::Text, &c.FloatFormat},
        {"Kartex", "gbSearchBackwards", K::Bool, &c.gbSearchBackwards},
        {"Kartex", "gbSearchCaseSensitive", K::Bool, &c.gbSearchCaseSensitive},
        {"Kartex", "gbSearchFromCaret", K::Bool, &c.gbSearchFromCaret},
        {"Kartex", "gbSearchSelectionOnly", K::Bool, &c.gbSearchSelectionOnly},
        {"Kartex", "gbSearchWholeWords", K::Bool, &c.gbSearchWholeWords},
        {"Kartex", "gbSearchRegex", K::Bool, &c.gbSearchRegex},
        {"Kartex", "BetweenObjectsMode", K::Int, &c.BetweenObjectsMode},
        {"Kartex", "optBetweenObjectsMenu", K::Bool, &c.optBetweenObjectsMenu},
        {"Kartex", "optBetweenObjectsConfirm", K::Bool, &c.optBetweenObjectsConfirm},
        {"Kartex", "PasteProps", K::Bool, &c.PasteProps},
        {"Kartex", "PasteRels", K::Bool, &c.PasteRels},
        {"Kartex", "PasteRelProps", K::Bool, &c.PasteRelProps},
        {"Kartex", "PasteChildren", K::Bool, &c.PasteChildren},
        {"Kartex", "CheckIntervals", K::Bool, &c.CheckIntervals},
        {"Kartex", "AllowOpenedIntervals", K::Bool, &c.AllowOpenedIntervals},
        {"Kartex", "MaxNavHist", K::Int, &c.MaxNavHist},
        {"Kartex", "RecentCount", K::Int, &c.RecentCount},
        {"Kartex", "ShowNavHist", K::Bool, &c.ShowNavHist},
        {"Kartex", "UFDesignProg", K::Bool, &c.UFDesignProg},
        {"Kartex", "ShowObject", K::Int, &c.ShowObject},
        {"Kartex", "Color_ModifiedControl", K::Colour, &c.Color_ModifiedControl},
        {"Kartex", "Color_ModifiedQuickItem", K::Colour, &c.Color_ModifiedQuickItem},
        {"Kartex", "Color_HistoryItems", K::Colour, &c.Color_HistoryItems},
        {"Kartex", "Color_HistActiveItems", K::Colour, &c.Color_HistActiveItems},
        {"Kartex", "ConfirmDelete", K::Bool, &c.ConfirmDelete},
        {"Kartex", "NewObjectCancel", K::Int, &c.NewObjectCancel},
        {"Kartex", "SortTree", K::Int, &c.SortTree},
        {"Kartex", "SortTreeDesc", K::Bool, &c.SortTreeDesc},
        {"Kartex", "SortTreeWChFirst", K::Bool, &c.SortTreeWChFirst},
        {"Kartex", "FilterCond", K::Text, &c.FilterCond},
        {"Kartex", "RegExpLibrary", K::Trimmed, &c.RegExpLibrary},
        {"Kartex", "NoAutoQuickIfNoForm", K::Bool, &c.NoAutoQuickIfNoForm},
        {"Kartex", "DefaultOpenDir", K::Trimmed, &c.DefaultOpenDir},
        {"Kartex", "DefaultSaveDir", K::Trimmed, &c.DefaultSaveDir},
        {"Kartex", "AutoRefresh", K::Bool, &c.AutoRefresh},
        {"Kartex", "RefreshHomePage", K::Bool, &c.RefreshHomePage},
        {"Kartex", "RefreshReports", K::Bool, &c.RefreshReports},
        {"Kartex", "AutoRefreshInterval", K::Int, &c.AutoRefreshInterval},
        {"Kartex", "UniViewsLookUpNotes", K::Bool, &c.UniViewsLookUpNotes},
        {"Kartex", "OneConnection", K::Bool, &c.OneConnection},
        {"Kartex", "AskForRedirect", K::Bool, &c.AskForRedirect},
        {"Kartex", "WColor_Data", K::Colour, &c.WColor_Data},
        {"Kartex", "WColor_Icons", K::Colour, &c.WColor_Icons},
        {"Kartex", "WColor_Classes", K::Colour, &c.WColor_Classes},
        {"Kartex", "WColor_Properties", K::Colour, &c.WColor_Properties},
        {"Kartex", "WColor_Relations", K::Colour, &c.WColor_Relations},
        {"Kartex", "WColor_DB", K::Colour, &c.WColor_DB},
        {"Kartex", "WColor_Bookmarks", K::Colour, &c.WColor_Bookmarks},
        {"Kartex", "WColor_RecBin", K::Colour, &c.WColor_RecBin},
        {"Kartex", "WColor_Search", K::Colour, &c.WColor_Search},
        {"Kartex", "WColor_SM", K::Colour, &c.WColor_SM},
        {"Kartex", "WColor_UFE", K::Colour, &c.WColor_UFE},
        {"Kartex", "WColor_Themes", K::Colour, &c.WColor_Themes},
        {"Kartex", "WColor_UF", K::Colour, &c.WColor_UF},
        {"Kartex", "WColor_Main", K::Colour, &c.WColor_Main},
        {"Kartex", "TSColor_Back", K::Colour, &c.TSColor_Back},
        {"Kartex", "TSParamsRefresh", K::Bool, &c.TSParamsRefresh},
        {"Kartex", "TSForceUser", K::Bool, &c.TSForceUser},
        {"Kartex", "TS_Diary_TimeScale", K::Int, &c.TS_Diary_TimeScale},
        {"Kartex", "TS_Diary_DayCount", K::Int, &c.TS_Diary_DayCount},
        {"Kartex", "TS_Week_TimeScale", K::Int, &c.TS_Week_TimeScale},
        {"Kartex", "TS_Week_DayCount", K::Int, &c.TS_Week_DayCount},
        {"Kartex", "TS_ActStart", K::Time, &c.TS_ActStart},
        {"Kartex", "TS_ActEnd", K::Time, &c.TS_ActEnd},
        {"Kartex", "TS_TL_TimeSpan", K::Int, &c.TS_TL_TimeSpan},
        {"Kartex", "TS_TL_ColCount", K::Int, &c.TS_TL_ColCount},
        {"Kartex", "DeskSave", K::Bool, &c.DeskSave},
        {"Kartex", "RemindersKind", K::Int, &c.RemindersKind},
        {"Kartex", "RemindersShow", K::Int, &c.RemindersShow},
        {"Kartex", "RemindersSound", K::Text, &c.RemindersSound},
        {"Kartex", "FilterCondPanelPos", K::Int, &c.FilterCondPanelPos},
        {"Kartex", "LibOnlyMainThemes", K::Bool, &c.LibOnlyMainThemes},
        {"Kartex", "AutoConvertToMHT", K::Bool, &c.AutoConvertToMHT},
        {"Kartex", "NoOutlookCheck", K::Bool, &c.NoOutlookCheck},
        {"Kartex", "TakeOverSetting", K::Bool, &c.TakeOverSetting},
    };
}

using TNames = std::vector<std::string_view>;

// Both ReadSetupOptions and WriteSetupOptions use this list, so a key added here is read and
// written.
const TNames kDocKeys = {"DocTxtFont", "DocTxtFontSize", "DocTxtFontCharset", "DocRtfFont", "DocRtfFontSize",
                         "DocRtfFontCharset", "DocRtfWrap", "DocNewAs", "DateFormat", "TimeFormat", "FloatFormat"};
// ReadScriptSearchSettings fills the same six fields from its own section, so the reader that runs
// last decides their values.
const TNames kSearchKeys = {"gbSearchBackwards", "gbSearchCaseSensitive", "gbSearchFromCaret",
                            "gbSearchSelectionOnly", "gbSearchWholeWords", "gbSearchRegex"};
// Used for writing only: ReadSetupOptions names these four in a list of its own, so a change here
// needs the same change there.
const TNames kEditColourKeys = {"Color_ModifiedControl", "Color_ModifiedQuickItem", "Color_HistoryItems",
                                "Color_HistActiveItems"};
// Shared by reading and writing. Each name must equal the key in its KeyTable row exactly, as the
// comparison is case-sensitive.
const TNames kWindowColourKeys = {"WColor_Data", "WColor_Icons", "WColor_Classes", "WColor_Properties",
                                  "WColor_Relations", "WColor_DB", "WColor_Bookmarks", "WColor_RecBin",
                                  "WColor_Search", "WColor_SM", "WColor_UFE", "WColor_Themes", "WColor_UF",
                                  "WColor_Main", "TSColor_Back"};
// TS_ActStart and TS_ActEnd are the table's only keys of kind Time; the others here are plain
// numbers and flags.
const TNames kTimeSheetKeys = {"TSParamsRefresh", "TSForceUser", "TS_Diary_TimeScale", "TS_Diary_DayCount",
                               "TS_Week_TimeScale", "TS_Week_DayCount", "TS_ActStart", "TS_ActEnd",
                               "TS_TL_TimeSpan", "TS_TL_ColCount"};

// Runs each named key of the table through step, in the order of the lists.
template <class TStep>
void ForKeys(TKartexConf& conf, std::initializer_list<const TNames*> lists, TStep step) {
    // Built for each call because the rows hold addresses inside this particular conf. step
    // receives a reference into this local table and must not keep it.
    const std::vector<TKey> table = KeyTable(conf);
    for (const TNames* list : lists)
        for (std::string_view name : *list) {
            bool found = false;
            for (const TKey& key : table)
                if (key.Key == name) {
                    step(key);
                    found = true;
                    break;
                }
            // A name without a row is a programming mistake and ends the run with an exception.
            // The keys before it have already been read or written by then, so the result is
            // partial.
            if (!found) throw std::logic_error("unknown option key " + std::string(name));
        }
}

}  // namespace

// Fills conf from the document, for the most part over its present values. The single assignments
// between the lists are the exceptions: they do not look at what the field held before.
void ReadSetupOptions(const TIniDocument& ini, TKartexConf& conf) {
    const auto read = [&](const TKey& key) { Read(ini, key); };
    const TNames first = {"HelpUseSimplified", "ObjectsSearchStartWith", "ObjectsSearchCaseSensitive",
                          "CloseToTray", "encoding"};
    ForKeys(conf, {&first}, read);
    // The default is an empty text and not the current value, so a missing key clears PPTemplate.
    // Its table row serves the writing side.
    conf.PPTemplate = ini.ReadString("Misc", "PPTemplate", "");
    const TNames second = {"XMLIndent", "ufdDebugSrv", "ufdDebugScripts", "ufdDebugSimpleExpression",
                           "useHotTrack", "DBOpenMin", "DBSelectOnOpen", "AutoDocPreview", "ZoomFit",
                           "ZoomFitAV", "TempLimit"};
    const TNames third = {"BetweenObjectsMode", "optBetweenObjectsMenu", "optBetweenObjectsConfirm",
                          "PasteProps", "PasteRels", "PasteRelProps", "PasteChildren", "CheckIntervals",
                          "AllowOpenedIntervals", "MaxNavHist", "RecentCount", "ShowNavHist", "UFDesignProg",
                          "ShowObject", "Color_ModifiedControl", "Color_ModifiedQuickItem",
                          "Color_HistoryItems", "Color_HistActiveItems", "ConfirmDelete", "NewObjectCancel",
                          "SortTree", "SortTreeDesc", "SortTreeWChFirst", "FilterCond", "RegExpLibrary",
                          "NoAutoQuickIfNoForm",
                          "DefaultOpenDir", "DefaultSaveDir", "AutoRefresh", "RefreshHomePage",
                          "RefreshReports", "AutoRefreshInterval", "UniViewsLookUpNotes"};
    // The lists are passed by address, so the local ones must stay alive until ForKeys returns.
    // The order of the addresses is the order of reading.
    ForKeys(conf, {&second, &kDocKeys, &kSearchKeys, &third}, read);
    // Not taken from the document: the field is true after each read, whatever the file says,
    // while WriteSetupOptions still writes it.
    conf.OneConnection = true;
    const TNames fourth = {"AskForRedirect"};
    const TNames fifth = {"DeskSave", "RemindersKind", "RemindersShow", "FilterCondPanelPos", "AutoConvertToMHT",
                          "NoOutlookCheck", "TakeOverSetting"};
    ForKeys(conf, {&fourth, &kWindowColourKeys, &kTimeSheetKeys, &fifth}, read);
    // This key has no row in KeyTable and no counterpart in WriteSetupOptions; it is only taken
    // in, with 0 for a missing key.
    conf.CrossRoadFunction = ini.ReadInteger("Client", "CrossRoadFunction", 0);
    // A missing key gives true here even if the field was false before; read through its table row
    // it would keep the old value.
    conf.LibOnlyMainThemes = ini.ReadBool("Kartex", "LibOnlyMainThemes", true);
}

// Puts the options of conf and some settings of window into the document in a fixed sequence.
// Moving a name from one list to another changes only the order of writing, since the section
// comes from the table row.
void WriteSetupOptions(TIniDocument& ini, const TKartexConf& constConf, const TSetupWindowKeys& window) {
    // The table points at the values; writing only reads them.
    TKartexConf& conf = const_cast<TKartexConf&>(constConf);
    const auto write = [&](const TKey& key) { Write(ini, key); };
    const TNames first = {"CloseToTray", "HelpUseSimplified", "ObjectsSearchStartWith",
                          "ObjectsSearchCaseSensitive"};
    ForKeys(conf, {&first}, write);
    // Values from window have no row in the table, so section and key are spelled out at each
    // call; the same holds for Desktop, Language and the two connection checks.
    ini.WriteInteger("LAST", "RTM_STYLE", window.RtmStyle);
    ini.WriteInteger("LAST", "RTM_STYLE_NAVISIZE", window.RtmStyleNaviSize);
    ini.WriteInteger("LAST", "SCR_WIDTH", window.ScrWidth);
    ini.WriteString("Kartex", "Desktop", window.Desktop);
    const TNames second = {"encoding", "ufdDebugSrv", "ufdDebugScripts", "ufdDebugSimpleExpression", "useHotTrack"};
    // TempLimit goes to the section Misc although its neighbours in this list go to Kartex,
    // because its row says so.
    const TNames third = {"BetweenObjectsMode", "optBetweenObjectsMenu", "optBetweenObjectsConfirm", "PasteProps",
                          "PasteRels", "PasteRelProps", "PasteChildren", "TempLimit"};
    ForKeys(conf, {&second, &kDocKeys, &third}, write);
    ini.WriteString("Misc", "Language", window.Language);
    const TNames fourth = {"PPTemplate", "XMLIndent", "CheckIntervals", "AllowOpenedIntervals", "MaxNavHist",
                           "RecentCount", "ShowNavHist", "UFDesignProg", "ShowObject"};
    const TNames fifth = {"SortTree", "SortTreeDesc", "SortTreeWChFirst", "ConfirmDelete", "NewObjectCancel",
                          "UniViewsLookUpNotes", "NoAutoQuickIfNoForm", "DefaultOpenDir", "DefaultSaveDir",
                          "AutoRefresh", "RefreshHomePage", "RefreshReports", "AutoRefreshInterval",
                          "OneConnection", "AskForRedirect", "FilterCond"};
    // LibOnlyMainThemes is written through its table row, although ReadSetupOptions reads it apart
    // from the lists.
    const TNames sixth = {"DeskSave", "RemindersKind", "RemindersShow", "FilterCondPanelPos", "LibOnlyMainThemes",
                          "AutoConvertToMHT", "NoOutlookCheck", "TakeOverSetting"};
    ForKeys(conf, {&fourth, &kSearchKeys, &kEditColourKeys, &fifth, &kWindowColourKeys, &kTimeSheetKeys, &sixth},
            write);
    // Without connections the two checks are not written, so the document keeps whatever it
    // already held for them.
    if (window.HasConnections) {
        ini.WriteBool("Client", "CheckVersions", window.CheckVersions);
        ini.WriteBool("Client", "CheckDBList", window.CheckDBList);
    }
}

namespace {
// The one section for the script search keys, used by reading and writing alike; the main options
// never use it.
constexpr std::string_view kScrFuncDM = "ScrFuncDM";

// Two lists with typed pointers take the place of a kind tag, so no casts from void are needed.
// The pointers lead into the TKartexConf given to SearchKeysOf and are good only as long as it
// lives.
struct TSearchKeys {
    std::vector<std::pair<std::string_view, std::string*>> texts;
    std::vector<std::pair<std::string_view, bool*>> flags;
};

// One table for reading and writing, in the order the file keeps them.
TSearchKeys SearchKeysOf(TKartexConf& c) {
    // fSearchFromCaret and gbSearchFromCaret are two separate fields with a key each; only the
    // second is also among the main options.
    return {{{"gsSearchText", &c.gsSearchText},
             {"gsSearchTextHistory", &c.gsSearchTextHistory},
             {"gsReplaceText", &c.gsReplaceText},
             {"gsReplaceTextHistory", &c.gsReplaceTextHistory}},
            {{"fSearchFromCaret", &c.fSearchFromCaret},
             {"gbSearchBackwards", &c.gbSearchBackwards},
             {"gbSearchCaseSensitive", &c.gbSearchCaseSensitive},
             {"gbSearchFromCaret", &c.gbSearchFromCaret},
             {"gbSearchSelectionOnly", &c.gbSearchSelectionOnly},
             {"gbSearchWholeWords", &c.gbSearchWholeWords},
             {"gbSearchRegex", &c.gbSearchRegex}}};
}
}  // namespace

// An absent key keeps the field's current value. This matters for the six flags shared with
// kSearchKeys: if the main options gave gbSearchRegex true and this section holds false, false
// remains when this runs second, and true remains when the key is missing here.
void ReadScriptSearchSettings(const TIniDocument& ini, TKartexConf& conf) {
    const TSearchKeys keys = SearchKeysOf(conf);
    // keys is const, but the pointers in it lead to writable fields, which is how these loops fill
    // conf.
    for (const auto& [name, value] : keys.texts) *value = ini.ReadString(kScrFuncDM, name, *value);
    for (const auto& [name, value] : keys.flags) *value = ini.ReadBool(kScrFuncDM, name, *value);
}

// The cast only serves the shared table, which needs writable pointers; the loops read through
// them and conf stays unchanged.
void WriteScriptSearchSettings(TIniDocument& ini, const TKartexConf& conf) {
    const TSearchKeys keys = SearchKeysOf(const_cast<TKartexConf&>(conf));
    for (const auto& [name, value] : keys.texts) ini.WriteString(kScrFuncDM, name, *value);
    for (const auto& [name, value] : keys.flags) ini.WriteBool(kScrFuncDM, name, *value);
}

}  // namespace kx
