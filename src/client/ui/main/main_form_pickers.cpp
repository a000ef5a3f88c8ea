/*
 * Connects the pickers and the search window to the main window. It sets the hook that fills the
 * picker places and registers a factory for "TfrmSearch4" whose windows pass bookmarks, reports
 * and their own closing back to the main window.
 */
#include "client/ui/main/main_form_pickers.h"

#include "client/ui/main/main_form.h"
#include "client/ui/pickers/picker_hooks.h"
#include "client/ui/pickers/places_filler.h"
#include "client/ui/search/search_window.h"

namespace kx {

void InstallPickerServices(TfrmMain& main) {
    SetFillPlacesHook(FillPickerPlacesLeast);
    // The factory and the callbacks hold the main window by reference, so it must outlive every
    // search window made here.
    main.FormClasses.Register("TfrmSearch4", [&main](QWidget* owner, const std::string&) -> QWidget* {
        auto* search = new TfrmSearch4(owner);
        search->OnAddBookmark = [&main](TConnectionRec* c, const TObjectData& row) { main.AddBookmark(c, row); };
        search->OnRemoveBookmark = [&main](TConnectionRec* c, const TObjectData& row) {
            main.RemoveBookmark(c, row.Key);
        };
        search->OnAfterClose = [&main](TfrmSearch4& window) { main.AfterFormClose(&window); };
        search->OnDataReport = [&main](const std::string& file, TConnectionRec* c) { main.ShowDataReport(file, c); };
        return search;
    });
}

}  // namespace kx
