/*
 * Compares the options before and after a change to decide which open windows have to re-read
 * them, and writes five keys of the dialog to the product's ini file. TellWindowsOfOptions asks
 * ChangesEveryWindow once, then walks the main form's child forms and calls AfterOptionsChange on
 * those concerned. WriteDialogOnlyKeys works apart from that and touches no window.
 */
#include "client/ui/options/options_window_changes.h"

#include <utility>

#include "client/ui/main/main_form.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"

namespace kx {

namespace {

// One differing field is enough. An option that is not compared here, such as ZoomFit or
// DBOpenMin, leaves the result false, so an option that other windows show has to be in this list
// or a change to it alone does not reach them.
bool ChangesEveryWindow(const TKartexConf& a, const TKartexConf& b) {
    return a.useHotTrack != b.useHotTrack || a.AutoDocPreview != b.AutoDocPreview || a.PPTemplate != b.PPTemplate ||
           a.FilterCond != b.FilterCond || a.SortTree != b.SortTree || a.SortTreeDesc != b.SortTreeDesc ||
           a.SortTreeWChFirst != b.SortTreeWChFirst || a.UFDesignProg != b.UFDesignProg ||
           a.ShowNavHist != b.ShowNavHist || a.MaxNavHist != b.MaxNavHist || a.TSParamsRefresh != b.TSParamsRefresh ||
           a.TSForceUser != b.TSForceUser || a.TS_Diary_TimeScale != b.TS_Diary_TimeScale ||
           a.TS_Diary_DayCount != b.TS_Diary_DayCount || a.TS_Week_TimeScale != b.TS_Week_TimeScale ||
           a.TS_Week_DayCount != b.TS_Week_DayCount || a.TS_ActStart != b.TS_ActStart || a.TS_ActEnd != b.TS_ActEnd ||
           a.TS_TL_TimeSpan != b.TS_TL_TimeSpan || a.TS_TL_ColCount != b.TS_TL_ColCount ||
           a.WColor_Data != b.WColor_Data || a.WColor_Icons != b.WColor_Icons || a.WColor_Themes != b.WColor_Themes ||
           a.WColor_Classes != b.WColor_Classes || a.WColor_Properties != b.WColor_Properties ||
           a.WColor_Relations != b.WColor_Relations || a.WColor_DB != b.WColor_DB ||
           a.WColor_Bookmarks != b.WColor_Bookmarks || a.WColor_RecBin != b.WColor_RecBin ||
           a.WColor_Search != b.WColor_Search || a.WColor_SM != b.WColor_SM || a.WColor_UF != b.WColor_UF ||
           a.WColor_UFE != b.WColor_UFE || a.WColor_Main != b.WColor_Main || a.TSColor_Back != b.TSColor_Back;
}

}  // namespace

// before has to be a copy taken ahead of the change: with equal values on both sides only the
// three forms named below are told.
void TellWindowsOfOptions(TfrmMain& main, const TKartexConf& before, const TKartexConf& conf) {
    const bool everyWindow = ChangesEveryWindow(before, conf);
    for (TQVC_Form* form : main.ChildForms()) {
        // Forms are recognised by text, so the three names below have to match what ClassName
        // returns.
        const std::string name = form->ClassName();
        if (everyWindow || name == "TfrmSrvConsole" || name == "TfrmSecurityMng" || name == "TfrmSecurityMng4")
            form->AfterOptionsChange();
    }
}

void WriteDialogOnlyKeys(const TKartexConf& conf) {
    const std::string file = GetProductIniFileName();
    // The document is loaded first and saved once, after all five keys are set in it.
    TIniDocument ini = TIniDocument::Load(file);
    const std::pair<const char*, bool> keys[] = {{"DBOpenMin", conf.DBOpenMin},
                                                 {"DBSelectOnOpen", conf.DBSelectOnOpen},
                                                 {"AutoDocPreview", conf.AutoDocPreview},
                                                 {"ZoomFit", conf.ZoomFit},
                                                 {"ZoomFitAV", conf.ZoomFitAV}};
    for (const auto& [key, value] : keys)
        ini.WriteBool("Kartex", key, value);
    ini.Save(file);
}

}  // namespace kx
