/*
 * Runs the options dialog, from collecting the current values to applying the confirmed ones.
 * Values outside the option set, such as the language and the start-up entry, travel in a
 * TOptionsExtra next to it; one copy from before and one from after let ApplyOptions see what
 * changed.
 */
#include "client/ui/options/options_command.h"

#include <QAction>
#include <QCoreApplication>
#include <QMenu>

#include "client/core/options/kartex_conf.h"
#include "client/ui/connections/conns_window.h"
#include "client/ui/lang_text.h"
#include "client/ui/main/main_form.h"
#include "client/ui/options/autostart_entry.h"
#include "client/ui/options/options_apply.h"
#include "client/ui/options/options_dialog.h"
#include "common/ui/model/lang_texts.h"

namespace kx {

namespace {

QAction* MainActionNamed(TfrmMain& main, const char* name) { return main.findChild<QAction*>(name); }

TOptionsExtra CurrentOptionsExtra(TfrmMain& main) {
    TOptionsExtra extra;
    if (main.miLanguage)
        for (QAction* item : main.miLanguage->actions()) {
            if (item->isSeparator()) continue;
            // The list's size before the push is this item's own index. With no item checked,
            // Language keeps its default.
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

}  // namespace

// Every value is taken first, then all apply as one: a failure on the way
// puts the options back as they were and is reported.
bool acOptionsExecute(TfrmMain& main) {
    CloseAllReminderWindows(main);
    TfrmOptions dialog(&main);
    const TOptionsExtra was = CurrentOptionsExtra(main);
    dialog.LoadOptions(KartexConf(), was);
    if (dialog.exec() != QDialog::Accepted) return false;
    // Starts as a copy of the current set, because StoreOptions writes just the members that have
    // a control; the rest keep their values.
    TKartexConf taken = KartexConf();
    TOptionsExtra now = was;
    dialog.StoreOptions(taken, now);
    NormaliseTakenOptions(taken);
    const TKartexConf before = KartexConf();
    try {
        KartexConf() = taken;
        ApplyOptions(main, before, was, now);
    } catch (const std::exception& e) {
        // The set goes back first, then the formats, the encoding and the refresh timer that
        // follow it.
        KartexConf() = before;
        ApplyOptionCopies(main, before);
        if (main.ExceptionBox) main.ExceptionBox(LangConst("MT_COMMONERROR", "Chyba"), e.what());
        return false;
    }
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
    // The window is the context object, so the connection ends with it and the captured reference
    // is not used afterwards. Call this once per window: a second call would connect again and
    // open the dialog twice per trigger.
    QObject::connect(action, &QAction::triggered, &main, [&main] { acOptionsExecute(main); });
}

}  // namespace kx
