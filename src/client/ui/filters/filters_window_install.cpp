// The filters window as the main window knows it: its class for the desktop
// and for system.showFilter, its hooks into the main window, and the
// focused row under which new objects of menus and panels go.
#include <QCursor>

#include "client/core/session/open_databases.h"
#include "client/ui/command_form_classes.h"
#include "client/ui/connections/input_line_dialog.h"
#include "client/ui/filters/filters_window.h"
#include "client/ui/filters/filters_window_install.h"
#include "client/ui/main/main_form.h"
#include "client/ui/pickers/object_popup.h"
#include "client/ui/reminders/object_reminder.h"
#include "client/ui/templates/template_popup.h"

namespace kx {

namespace {

// Makes filters windows and ties them to the main window by class name. The string "TfrmFilters4"
// registers the factory, names the command class and finds an open window later, so the three must
// stay equal. The factory fills the window's function members, through which it reaches reports,
// pickers, the input line and reminders. Some of these and both registrations hold the main window
// by reference, so it must outlive them.
bool AcceptsFilterCommand(std::string_view name) { return name == "system.showFilter"; }

// The hooks that capture the window are stored in that same window, so their raw pointer lives as
// long as they do.
QWidget* CreateFiltersWindow(TfrmMain& main, QWidget* owner) {
    auto* window = new TfrmFilters4(owner);
    window->OnShowReport = [&main, window](const std::string& file) { main.ShowDataReport(file, window->GetConnection()); };
    // The popup opens at the mouse pointer, 250 wide and 300 high, and offers report templates of
    // kind MULTI. The header is a local needed for the call; only the storage goes back to the
    // window.
    window->OnChooseMultiReport = [window](TTemplateStorage& storage) {
        TTemplateHeader header;
        const QPoint at = QCursor::pos();
        return SelectTemplateFromPopup(window->GetConnection(), QRect(at, QSize(250, 300)), TemplateKindBit(tkReport),
                                       "MULTI", {}, storage, header, false);
    };
    window->AskLine = [window](const std::string& caption, const std::string& label, std::string& value) {
        return InputLineDialog(caption, label, value, caption, window);
    };
    window->SelectObjectKey = [](TConnectionRec* connection, QPoint at, TObjectData& chosen) {
        return SelectObjectKeyAt(connection, at, chosen, {}, {}, {});
    };
    window->OnReminder = [&main](TConnectionRec* connection, const TObjectData& record, QDate date,
                                 const std::string& text) { NewObjectReminder(connection, record, date, text, &main); };
    return window;
}

}  // namespace

void RegisterFiltersCommandClass() { RegisterCommandFormClass({"TfrmFilters4", AcceptsFilterCommand}); }

void InstallFiltersWindow(TfrmMain& main) {
    main.FormClasses.Register("TfrmFilters4",
                              [&main](QWidget* owner, const std::string&) { return CreateFiltersWindow(main, owner); });
    RegisterFiltersCommandClass();
    // The window is looked up anew at each call, because closing it frees it and a kept pointer
    // would dangle. No filters window on the session's connection gives no key, as does a window
    // without a focused object.
    main.FocusedFilterItem = [&main](TKartexOpenDatabase& session) -> std::optional<TRPL_KEY> {
        auto* window = dynamic_cast<TfrmFilters4*>(main.FindChildWindow("TfrmFilters4", session.Connection));
        return window ? window->FocusedItem() : std::nullopt;
    };
}

}  // namespace kx
