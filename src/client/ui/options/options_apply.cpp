/*
 * Carries confirmed option values into the running program. ApplyOptions compares the values
 * before and after and runs the helpers in a fixed sequence; some act on a difference alone,
 * others set their targets again on every run. The format copies also have entry points of their
 * own, for start-up, for a language change and for putting values back after a failure. Settings
 * are written and windows told last, once the effects are in place.
 */
#include "client/ui/options/options_apply.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include "client/core/connections/connection_rec.h"
#include "client/core/connections/connections_manager.h"
#include "client/core/options/display_formats.h"
#include "client/core/session/open_databases.h"
#include "client/ui/connections/conns_window.h"
#include "client/ui/filters/filters_window.h"
#include "client/ui/main/main_form.h"
#include "client/ui/options/autostart_entry.h"
#include "client/ui/options/options_window_changes.h"
#include "client/ui/scripting/glue/script_host_glue.h"
#include "common/text/format_settings.h"
#include "common/ui/model/language_locale.h"
#include "common/xml/xml_utils.h"

namespace kx {

namespace {

void ApplyStartUp(const TOptionsExtra& was, const TOptionsExtra& now) {
    if (now.StartUp != was.StartUp)
        SetStartedWithSession(QCoreApplication::applicationFilePath().toStdString(), now.StartUp);
}

void ApplyCrossRoad(TfrmMain& main, const TOptionsExtra& was, const TOptionsExtra& now) {
    // The hook can be unset; a changed setting then has nothing to act on.
    if (now.RequestInfoPage == was.RequestInfoPage || !main.Hooks.SetCrossRoadVisible) return;
    main.Hooks.SetCrossRoadVisible(now.RequestInfoPage, main.ActiveSession());
}

void ApplyTrayAndLanguage(TfrmMain& main, const TKartexConf& conf, const TOptionsExtra& was,
                          const TOptionsExtra& now) {
    if (QAction* tray = main.findChild<QAction*>("acCloseToTrayOption")) tray->setChecked(conf.CloseToTray);
    if (now.Language == was.Language || now.Language < 0 || !main.miLanguage) return;
    int index = 0;
    for (QAction* item : main.miLanguage->actions()) {
        // Separators do not count, so the index matches the one CurrentOptionsExtra gave out: with
        // Czech, a separator and English in the menu, Language 1 clicks English.
        if (item->isSeparator()) continue;
        if (index++ == now.Language) {
            main.miLanguageClick(item);
            return;
        }
    }
}

void ApplyConnectionsAndFilters(TfrmMain& main, const TKartexConf& before, const TKartexConf& conf,
                                const TOptionsExtra& now) {
    if (TfrmConnections* frame = main.Connections()) {
        frame->DialogFolder = conf.DefaultOpenDir;
        frame->Manager().CheckDBList = now.CheckDBList;
        frame->Manager().CheckVersions = now.CheckVersions;
    }
    // The filter designers of open filters windows place their condition tool bar anew.
    if (conf.FilterCondPanelPos != before.FilterCondPanelPos)
        for (TQVC_Form* form : main.ChildForms())
            if (auto* filters = qobject_cast<TfrmFilters4*>(form)) filters->RefreshDesigner();
}

void ApplyWindowTabs(TfrmMain& main, const TKartexConf& before, const TKartexConf& conf) {
    bool relayout = conf.MDITabWidth != before.MDITabWidth || conf.MDITabStyle != before.MDITabStyle ||
                    conf.MDITabPos != before.MDITabPos;
    // A statement of its own, not joined to the comparison above, so that it runs even when a
    // changed width, style or position already asks for a new layout.
    if (main.SyncMDITabsShown()) relayout = true;
    if (relayout) main.ApplyMDITabLayout();
}

// The reminders timer of each session runs only while reminders show.
void ApplyReminders(TfrmMain& main, const TKartexConf& before, const TKartexConf& conf) {
    CloseAllReminderWindows(main);
    TKartexOpenDatabaseList* sessions = OpenDatabases();
    if (!sessions) return;
    for (size_t i = 0; i < sessions->Count(); ++i) {
        TKartexOpenDatabase* session = sessions->Session(i);
        session->RemindersShow = conf.RemindersShow;
        const bool remindsHere = session->Connection && !session->Connection->IsCommon;
        // Zero means reminders are shown. Going from 1 to 0 starts the timer of a session whose
        // connection is not common; staying at 0 leaves a running timer and its countdown alone,
        // and going from 0 to 1 stops it.
        if (conf.RemindersShow != 0) session->TimerReminders.stop();
        else if (before.RemindersShow != 0 && remindsHere) session->TimerReminders.start();
    }
}

}  // namespace

void NormaliseTakenOptions(TKartexConf& conf) {
    // A timer with an interval of zero would fire without pause, so such a value turns the refresh
    // off.
    conf.AutoRefresh = conf.AutoRefresh && conf.AutoRefreshInterval > 0;
    conf.OneConnection = true;
    CheckMDITabWidth(conf.MDITabWidth);
    CheckMDITabStyle(conf.MDITabStyle);
    CheckMDITabPos(conf.MDITabPos);
}

void ApplyFormatCopies(const TKartexConf& conf) {
    SetXmlEncoding(conf.DocumentCharset);
    ApplyDisplayFormats(conf);
    SetScriptFormatTexts(conf.DateFormat, conf.TimeFormat, conf.FloatFormat);
}

void ApplyLanguageFormats(TKartexConf& conf, std::string_view langID) {
    // Read before ApplyLanguageLocale replaces the settings. If the former short date was d.M.yyyy
    // and the option holds the same text, the option moves to the new locale's format; an option
    // of yyyy-MM-dd differs and stays.
    const std::string formerDate = LocaleSettings().shortDateFormat;
    ApplyLanguageLocale(langID);
    if (conf.DateFormat == formerDate) conf.DateFormat = LocaleSettings().shortDateFormat;
    ApplyFormatCopies(conf);
}

void ApplyOptionCopies(TfrmMain& main, const TKartexConf& conf) {
    ApplyFormatCopies(conf);
    main.AutoRefreshTimer.setInterval(conf.AutoRefreshInterval);
    if (conf.AutoRefresh) main.AutoRefreshTimer.start();
    else main.AutoRefreshTimer.stop();
}

void CloseAllReminderWindows(TfrmMain& main) {
    if (main.Hooks.CloseReminderWindows) main.Hooks.CloseReminderWindows(nullptr);
}

void ApplyOptions(TfrmMain& main, const TKartexConf& before, const TOptionsExtra& was, const TOptionsExtra& now) {
    // A reference to the live set, so a value that one step changes there is seen by the steps
    // after it. The caller has to assign the new values before the call.
    const TKartexConf& conf = KartexConf();
    ApplyStartUp(was, now);
    ApplyCrossRoad(main, was, now);
    if (conf.HelpUseSimplified != before.HelpUseSimplified) main.UpdateHelpFileName();
    ApplyTrayAndLanguage(main, conf, was, now);
    ApplyOptionCopies(main, conf);
    ApplyConnectionsAndFilters(main, before, conf, now);
    ApplyWindowTabs(main, before, conf);
    ApplyReminders(main, before, conf);
    main.WriteSetup();
    WriteDialogOnlyKeys(conf);
    TellWindowsOfOptions(main, before, conf);
}

}  // namespace kx
