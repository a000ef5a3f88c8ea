// The data box menu of the client's main window: the form text the client
// merges, its place among the menus, its captions and its click handlers.
#include <QAction>
#include <QMenu>
#include <QWidget>

#include <string>
#include <utility>
#include <vector>

#include "common/language/language_manager.h"
#include "plugins/mailvault/mailvault_data_module.h"

namespace kx::mailvault {

namespace {

// The object names are keys: MenuItem finds the actions by them, kMenuBindings ties the clicks to
// them and MenuCaptions sets their texts, so a rename has to be made in all these places. The
// captions written here stand only until RefreshTexts replaces them, except for the separator,
// whose '-' stays.
constexpr const char* kMenuText =
    "object MainMenu: TMainMenu\r\n"
    "  object MNU_MAILVAULT: TMenuItem\r\n"
    "    Caption = 'MNU_Mailvault'\r\n"
    "    object MNU_SHOW_CONTACT: TMenuItem\r\n"
    "      Caption = 'MNU_Show_Contact'\r\n"
    "    end\r\n"
    "    object MNU_SHOW_MESSAGE: TMenuItem\r\n"
    "      Caption = 'MNU_Show_Message'\r\n"
    "    end\r\n"
    "    object MNU_SETUP_MAILVAULT: TMenuItem\r\n"
    "      Caption = 'MNU_SetUp_Mailvault'\r\n"
    "    end\r\n"
    "    object MNU_MAILVAULT_SEPARATOR1: TMenuItem\r\n"
    "      Caption = '-'\r\n"
    "      Enabled = False\r\n"
    "    end\r\n"
    "    object MNU_MAILVAULT_SIGNEXT: TMenuItem\r\n"
    "      Caption = 'MNU_Mailvault_SignExt'\r\n"
    "    end\r\n"
    "    object MNU_MAILVAULT_VERIFYEXT: TMenuItem\r\n"
    "      Caption = 'MNU_Mailvault_VerifyExt'\r\n"
    "    end\r\n"
    "  end\r\n"
    "end\r\n";

// The items with a click of their own, and the action each runs.
struct TMenuBinding {
    const char* name;
    // A pointer to member keeps the table free of any module object; the module is looked up when
    // the click comes.
    void (TdmMailvault::*action)();
};
constexpr TMenuBinding kMenuBindings[] = {
    {"MNU_SHOW_MAILVAULT", &TdmMailvault::ShowMailvault},
    {"MNU_SHOW_CONTACT", &TdmMailvault::ShowVXContact},
    {"MNU_SHOW_MESSAGE", &TdmMailvault::ShowVXMessage},
    {"MNU_MAILVAULT_SIGNEXT", &TdmMailvault::SignExternalDocs},
    {"MNU_MAILVAULT_VERIFYEXT", &TdmMailvault::VerifyExternalDoc},
};
// The captions of the items named in the menu text.
std::vector<std::pair<const char*, std::string>> MenuCaptions() {
    // The texts are looked up anew on every call, which is why RefreshTexts can simply run again
    // after a change of language.
    return {{"MNU_MAILVAULT", LangConst("MNU_MAILVAULT")},
            {"MNU_SHOW_CONTACT", LangConst("MNU_SHOW_CONTACT")},
            {"MNU_SHOW_MESSAGE", LangConst("MNU_SHOW_MESSAGE")},
            {"MNU_SETUP_MAILVAULT", LangConst("MNU_SETUP_MAILVAULT")},
            {"MNU_MAILVAULT_SIGNEXT", LangConst("MNU_MAILVAULT_SIGNEXT")},
            {"MNU_MAILVAULT_VERIFYEXT", LangConst("MNU_MAILVAULT_VERIFYEXT")}};
}

std::string ClassNameOf(const QObject* form) {
    const QString name = QString::fromLatin1(form->metaObject()->className());
    // Without a colon lastIndexOf gives -1, so mid starts at 0 and keeps the whole name:
    // "kx::TfrmMain" gives "TfrmMain", and "TfrmMain" stays as it is. Letter case is kept, so the
    // comparisons in this file are exact.
    return name.mid(name.lastIndexOf(':') + 1).toStdString();
}

// Puts item at position index among the top-level items of menu.
void MoveToPlace(QWidget* menu, QAction* item, int index) {
    QList<QAction*> siblings = menu->actions();
    if (!siblings.contains(item)) return;
    // The item is taken out first, so index counts places among the remaining items. With A, B, C,
    // D left and index 3 it goes in before D; with only A and B left it is appended.
    menu->removeAction(item);
    siblings.removeOne(item);
    if (index < siblings.size())
        menu->insertAction(siblings[index], item);
    else
        menu->addAction(item);
}

}  // namespace

std::string TdmMailvault::GetMenuText(void* form) const {
    // Only the main window gets the menu; a null form or one of another class gets an empty text.
    return form && ClassNameOf(static_cast<QObject*>(form)) == "TfrmMain" ? kMenuText : "";
}

QAction* TdmMailvault::MenuItem(const char* name) const {
    // Searches the whole object tree of the main window, and finds nothing while HostMainForm is
    // null. BindMainMenu therefore sets that field before its first lookup.
    return HostMainForm ? HostMainForm->findChild<QAction*>(QString::fromLatin1(name)) : nullptr;
}

void TdmMailvault::AssignFormEvents(void* form) {
    if (!form) return;
    auto* window = static_cast<QObject*>(form);
    const std::string className = ClassNameOf(window);
    if (className == "TfrmUFDForm") {
        // The hook was stored when the window was accepted in the form check; a window without one
        // is left alone.
        if (TPluggedUFD* hook = FindPluggedUFD(form)) {
            hook->BindForm();
            hook->FormBound();
        }
    } else if (className == "TfrmMain") {
        BindMainMenu(qobject_cast<QWidget*>(window));
    }
}

void TdmMailvault::DeInitForm(void* form) {
    if (!form) return;
    const std::string className = ClassNameOf(static_cast<QObject*>(form));
    if (className == "TfrmUFDForm") {
        // Erasing the hook destroys it, which also releases its button bindings and deletes its
        // temporary files.
        std::erase_if(PluggedForms, [form](const auto& hook) { return hook->Form == form; });
    } else if (className == "TfrmMain") {
        // The window is about to go: its items lose their clicks and the
        // module forgets it, so that nothing reaches a destroyed window.
        HostMainForm = qobject_cast<QWidget*>(static_cast<QObject*>(form));
        UnbindMainMenu();
        // Cleared only after the unbinding, because MenuItem reaches the items through this
        // pointer.
        HostMainForm = nullptr;
    }
}

void TdmMailvault::BindMainMenu(QWidget* form) {
    if (!form) return;
    HostMainForm = form;
    QAction* top = MenuItem("MNU_MAILVAULT");
    if (top) {
        // Index 3 makes it the fourth top-level menu, or the last one when the window has fewer.
        if (auto* menu = form->findChild<QWidget*>("MainMenu")) MoveToPlace(menu, top, 3);
        // The menu's click checks the connection as it opens.
        if (QMenu* items = top->menu()) {
            // Dropping the existing connections first keeps a second bind of the same window from
            // running the check twice per opening. The null receiver matches every receiver of
            // this signal, not only ours.
            QObject::disconnect(items, &QMenu::aboutToShow, nullptr, nullptr);
            QObject::connect(items, &QMenu::aboutToShow, items, [] {
                if (TdmMailvault* module = MailvaultDataModule()) module->CheckConnect();
            });
        }
    }
    // A missing item is skipped. The item is also the context of its connection, so the two end
    // together. The handlers passed in do not capture this but ask for the module at each click,
    // so a click after the module is deleted does nothing.
    const auto bind = [this](const char* name, auto run) {
        QAction* item = MenuItem(name);
        if (!item) return;
        QObject::disconnect(item, &QAction::triggered, nullptr, nullptr);
        QObject::connect(item, &QAction::triggered, item, run);
    };
    for (const TMenuBinding& binding : kMenuBindings)
        bind(binding.name, [action = binding.action] {
            if (TdmMailvault* module = MailvaultDataModule()) (module->*action)();
        });
    // Bound outside kMenuBindings, so UnbindMainMenu needs a line of its own for this item; the
    // two must stay in step.
    bind("MNU_SETUP_MAILVAULT", [] {
        if (TdmMailvault* module = MailvaultDataModule()) module->ShowSetting();
    });
    RefreshTexts();
}

void TdmMailvault::RefreshTexts() {
    // Also called on a change of language, possibly with no main window bound; then no item is
    // found and nothing is changed.
    for (const auto& [name, caption] : MenuCaptions())
        if (QAction* item = MenuItem(name)) item->setText(QString::fromStdString(caption));
}

void TdmMailvault::UnbindMainMenu() {
    for (const TMenuBinding& binding : kMenuBindings)
        if (QAction* item = MenuItem(binding.name)) QObject::disconnect(item, &QAction::triggered, nullptr, nullptr);
    if (QAction* item = MenuItem("MNU_SETUP_MAILVAULT")) QObject::disconnect(item, &QAction::triggered, nullptr, nullptr);
    if (QAction* top = MenuItem("MNU_MAILVAULT"); top && top->menu())
        QObject::disconnect(top->menu(), &QMenu::aboutToShow, nullptr, nullptr);
}

void TdmMailvault::RemoveMainMenu() {
    UnbindMainMenu();
    if (QAction* top = MenuItem("MNU_MAILVAULT")) {
        // The menu is reached through its action, so it has to go before the action does. With no
        // submenu this deletes null, which has no effect.
        delete top->menu();
        delete top;  // with its items, its children
    }
    HostMainForm = nullptr;
}

}  // namespace kx::mailvault
