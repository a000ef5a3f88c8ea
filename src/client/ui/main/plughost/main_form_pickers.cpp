#include "client/ui/main/plughost/main_form_pickers.h"

#include "client/ui/main/main_form.h"
#include "client/ui/pickers/picker_hooks.h"
#include "client/ui/pickers/picker_places.h"
#include "client/ui/search/search_window.h"
#include "common/language/language_manager.h"

namespace kx {

void InstallPickerServices(TfrmMain& main) {
    // A failure shows its box; the picker stays open with what was filled.
    // The hook outlives a main window: it asks for the one there is.
    SetFillPlacesHook([](QWidget* form, TOutlookBar* places, TConnectionRec* connection, TPickerSecondList* second) {
        try {
            FillPickerPlaces(form, places, connection, second);
        } catch (const std::exception& e) {
            if (TfrmMain* current = frmMain()) current->ExceptionBox(LangConst("MT_COMMONERROR", "Chyba"), e.what());
        }
    });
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
