// Action and click commands: an action, a control, a shortcut, a desktop or
// a plug-in event named by a command text, run on behalf of commands, links
// and scripts.
#include <QAbstractButton>
#include <QAction>
#include <QApplication>

#include "client/core/caches/shortcut_list.h"
#include "client/core/plugins/plugin_cache.h"
#include "client/core/session/open_databases.h"
#include "client/ui/connections/connections_frame.h"
#include "client/ui/framework/desktop_manager.h"
#include "client/ui/main/main_form.h"
#include "client/ui/main/commands/main_form_links.h"
#include "client/ui/framework/requester_link.h"
#include "common/language/language_manager.h"
#include "common/text/text_case.h"
#include "common/ui/dialogs/message_dialog.h"

namespace kx {
namespace {

bool SameName(const QObject* object, const std::string& name) {
    return SameTextAscii(object->objectName().toStdString(), name);
}

// The first open window of the client whose class is named so.
QObject* FindScreenForm(const std::string& className) {
    for (QWidget* widget : QApplication::allWidgets())
        if (auto* form = qobject_cast<TQVC_Form*>(widget); form && !form->Destroying())
            if (SameTextAscii(form->ClassName(), className)) return form;
    return nullptr;
}

QObject* FindComponent(QObject* owner, const std::string& name) {
    if (!owner) return nullptr;
    for (QObject* child : owner->findChildren<QObject*>())
        if (SameName(child, name)) return child;
    return nullptr;
}

// Caption, or caption "|" command; the first shortcut, group by group.
const TKX_ShortCut* FindShortCut(const std::string& target) {
    TKartexOpenDatabaseList* list = OpenDatabases();
    if (!list) return nullptr;
    const size_t bar = target.find('|');
    const std::string caption = target.substr(0, bar);
    const bool withCommand = bar != std::string::npos;
    const std::string command = withCommand ? target.substr(bar + 1) : std::string();
    for (const auto& group : list->ShortCuts.Groups)
        for (const auto& shortCut : group->ShortCuts)
            if (SameTextUser(shortCut->Caption, caption) &&
                (!withCommand || SameTextAscii(shortCut->Command.GetName(), command)))
                return shortCut.get();
    return nullptr;
}

}  // namespace

bool IsActionKind(std::string_view kind) {
    for (std::string_view known : {"action", "click", "shortcut", "desktop", "pluginevent"})
        if (SameTextAscii(kind, known)) return true;
    return false;
}

QAction* TfrmMain::FindActionByName(QObject* form, const std::string& name) {
    if (!form) return nullptr;
    for (QAction* action : form->findChildren<QAction*>())
        if (SameName(action, name)) return action;
    return nullptr;
}

void TfrmMain::LogLinkActivity(const std::string& name, const std::string& event, const std::string& detail) {
    if (TfrmConnections* frame = Connections()) frame->LogAppLinkActivity(name, event, detail);
}

void TfrmMain::CommonActionOrClickExecute(QObject* component, const std::string& kind, const std::string& target) {
    TfrmConnections* frame = Connections();
    QObject* sender = component ? component : this;
    if (frame) frame->LogActionActivity(sender->objectName().toStdString(), kind, target);
    const auto error = [frame](const std::string& text) {
        if (frame) frame->LogActionActivity("Chyba", text, {});
    };
    std::string name = target;
    // "Class.name": the first open window of that class; the class part goes
    // in any case. A plug-in event keeps its plug-in name, and the command
    // after a shortcut's "|" keeps its dots.
    const size_t dot = target.find('.');
    if (dot != std::string::npos && !SameTextAscii(kind, "pluginevent") && dot < target.find('|')) {
        if (QObject* form = FindScreenForm(target.substr(0, dot))) sender = form;
        name = target.substr(dot + 1);
    }
    if (SameTextAscii(kind, "action")) {
        QAction* action = FindActionByName(sender, name);
        if (!action) action = FindActionByName(this, name);
        if (!action)
            return error("Pro formulář " + ShortClassName(*sender) + ":" + sender->objectName().toStdString() +
                         " nebyla nalezena akce " + kind + ", " + name + ".");
        if (action->isEnabled() && action->isVisible()) action->trigger();
    } else if (SameTextAscii(kind, "click")) {
        QObject* control = FindComponent(sender, name);
        if (!control) control = FindComponent(this, name);
        if (!control) return error("Nebyl nalezen ovládací prvek \"" + name + "\".");
        if (auto* action = qobject_cast<QAction*>(control)) {
            if (action->isVisible()) action->trigger();
        } else if (auto* button = qobject_cast<QAbstractButton*>(control)) {
            if (button->isEnabled() && !button->isHidden()) button->click();
        }
    } else if (SameTextAscii(kind, "shortcut")) {
        const TKX_ShortCut* shortCut = FindShortCut(name);
        if (!shortCut) return error("Nebyl nalezen zástupce akce \"" + name + "\".");
        RunShortCut(*shortCut);
    } else if (SameTextAscii(kind, "desktop")) {
        if (DesktopManager()) DesktopManager()->SetDesktopName(name);
    } else if (SameTextAscii(kind, "pluginevent")) {
        std::string errMess;
        TPlugInCache* plugIns = PlugInCache();
        const int result = plugIns ? plugIns->ExecutePlugInEvent(target.substr(0, dot),
                                                                 dot == std::string::npos ? std::string()
                                                                                          : target.substr(dot + 1),
                                                                 errMess)
                                   : 1;
        if (result != 0) MessageBox(errMess, LangConst("MT_ERROR", "Chyba"), MB_ICONERROR, {});
    }
}

void TfrmMain::RunShortCut(const TKX_ShortCut& shortCut) {
    std::string errMess;
    ExecuteCommand(this, shortCut.Command.GetName(), shortCut.Command.GetParamsText(), shortCut.Command.GetResultsText(),
                   shortCut.Command.Extra, errMess, true);
}

}  // namespace kx
