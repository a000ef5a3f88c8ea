#include "client/ui/options/options_command.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include "client/core/connections/connection_rec.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/options/display_formats.h"
#include "client/core/options/kartex_conf.h"
#include "client/core/session/open_databases.h"
#include "client/ui/connections/conns_window.h"
#include "client/ui/filters/filters_window.h"
#include "client/ui/lang_text.h"
#include "client/ui/main/main_form.h"
#include "client/ui/options/autostart_entry.h"
#include "client/ui/options/options_dialog.h"
#include "client/ui/options/temp_files.h"
#include "client/ui/scripting/glue/script_host_glue.h"
#include "common/files/folders.h"
#include "common/files/ini_file.h"
#include "common/ui/model/lang_texts.h"

namespace kx {

namespace {

QAction* MainActionNamed(TfrmMain& main, const char* name) { return main.findChild<QAction*>(name); }

TOptionsExtra CurrentOptionsExtra(TfrmMain& main) {
    TOptionsExtra extra;
    if (main.miLanguage)
        for (QAction* item : main.miLanguage->actions()) {
            if (item->isSeparator()) continue;
            if (item->isChecked()) extra.Language = static_cast<int>(extra.Languages.size());
            extra.Languages.push_back(item->text().toStdString());
        }
    if (TfrmConnections* frame = main.Connections()) {
        extra.CheckDBList = frame->Manager().CheckDBList;
        extra.CheckVersions = frame->Manager().CheckVersions;
    }
    extra.StartUp = IsStartedWithSession(QCoreApplication::applicationFilePath().toStdString());
    if (QAction* crossRoad = MainActionNamed(main, "acCrossRoad")) extra.RequestInfoPage = crossRoad->isChecked();
    return extra;
}

// The settings whose change every window hears of; otherwise only the
// server consoles and the security windows are told.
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

// The options of the dialog that the closing of the main window does not
// write: confirming the dialog keeps them too.
void WriteDialogOnlyKeys(const TKartexConf& conf) {
    const std::string file = GetProductIniFileName();
    try {
        TIniDocument ini = TIniDocument::Load(file);
        const std::pair<const char*, bool> keys[] = {{"DBOpenMin", conf.DBOpenMin},
                                                     {"DBSelectOnOpen", conf.DBSelectOnOpen},
                                                     {"AutoDocPreview", conf.AutoDocPreview},
                                                     {"ZoomFit", conf.ZoomFit},
                                                     {"ZoomFitAV", conf.ZoomFitAV}};
        for (const auto& [key, value] : keys)
            ini.WriteBool("Kartex", key, value);
        ini.Save(file);
    } catch (const std::exception&) {
        // The options stay in effect; the next closing writes the rest.
    }
}

void ApplyOptions(TfrmMain& main, const TKartexConf& before, const TOptionsExtra& was, const TOptionsExtra& now) {
    const TKartexConf& conf = KartexConf();
    ApplyDisplayFormats(conf);
    SetScriptFormatTexts(conf.DateFormat, conf.TimeFormat, conf.FloatFormat);
    main.AutoRefreshTimer.setInterval(conf.AutoRefreshInterval);
    if (conf.AutoRefresh && conf.AutoRefreshInterval > 0) main.AutoRefreshTimer.start();
    else main.AutoRefreshTimer.stop();
    if (TfrmConnections* frame = main.Connections()) {
        frame->DialogFolder = conf.DefaultOpenDir;
        frame->Manager().CheckDBList = now.CheckDBList;
        frame->Manager().CheckVersions = now.CheckVersions;
    }
    // The reminders timer of each session runs only while reminders show.
    if (TKartexOpenDatabaseList* sessions = OpenDatabases())
        for (size_t i = 0; i < sessions->Count(); ++i) {
            TKartexOpenDatabase* session = sessions->Session(i);
            session->RemindersShow = conf.RemindersShow;
            const bool remindsHere = session->Connection && !session->Connection->IsCommon;
            if (conf.RemindersShow != 0) session->TimerReminders.stop();
            else if (before.RemindersShow != 0 && remindsHere) session->TimerReminders.start();
        }
    // The filter designers of open filters windows place their condition tool bar anew.
    if (conf.FilterCondPanelPos != before.FilterCondPanelPos)
        for (TQVC_Form* form : main.ChildForms())
            if (auto* filters = qobject_cast<TfrmFilters4*>(form)) filters->RefreshDesigner();
    if (now.StartUp != was.StartUp)
        SetStartedWithSession(QCoreApplication::applicationFilePath().toStdString(), now.StartUp);
    if (now.RequestInfoPage != was.RequestInfoPage)
        if (QAction* crossRoad = MainActionNamed(main, "acCrossRoad")) crossRoad->trigger();
    if (conf.HelpUseSimplified != before.HelpUseSimplified) main.UpdateHelpFileName();
    if (conf.MDITabWidth != before.MDITabWidth || conf.MDITabStyle != before.MDITabStyle ||
        conf.MDITabPos != before.MDITabPos) {
        TKartexConf& tabs = KartexConf();
        CheckMDITabWidth(tabs.MDITabWidth);
        CheckMDITabStyle(tabs.MDITabStyle);
        CheckMDITabPos(tabs.MDITabPos);
        main.ApplyMDITabLayout();
    }
    if (now.Language != was.Language && now.Language >= 0 && main.miLanguage) {
        int index = 0;
        for (QAction* item : main.miLanguage->actions()) {
            if (item->isSeparator()) continue;
            if (index++ == now.Language) {
                main.miLanguageClick(item);
                break;
            }
        }
    }
    main.WriteSetup();
    WriteDialogOnlyKeys(conf);
    const bool everyWindow = ChangesEveryWindow(before, conf);
    for (TQVC_Form* form : main.ChildForms()) {
        const std::string name = form->ClassName();
        if (everyWindow || name == "TfrmSrvConsole" || name == "TfrmSecurityMng" || name == "TfrmSecurityMng4")
            form->AfterOptionsChange();
    }
}

}  // namespace

bool acOptionsExecute(TfrmMain& main) {
    TfrmOptions dialog(&main);
    const TOptionsExtra was = CurrentOptionsExtra(main);
    dialog.LoadOptions(KartexConf(), was);
    if (dialog.exec() != QDialog::Accepted) return false;
    const TKartexConf before = KartexConf();
    TOptionsExtra now = was;
    dialog.StoreOptions(KartexConf(), now);
    ApplyOptions(main, before, was, now);
    return true;
}

void InstallOptionsCommand(TfrmMain& main) {
    QAction* action = MainActionNamed(main, "acOptions");
    if (!action) {
        action = new QAction(&main);
        BindLangText(action, LangKey("AC_OPTIONS", "Možnosti..."));
        action->setObjectName("acOptions");
        main.addAction(action);
        if (QMenu* view = main.ViewMenu()) view->addAction(action);
    }
    QObject::connect(action, &QAction::triggered, &main, [&main] { acOptionsExecute(main); });
}

}  // namespace kx
