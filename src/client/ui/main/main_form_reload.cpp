#include "client/ui/main/main_form.h"

namespace kx {

// Until the session's cached definitions can be reloaded here, the windows
// of the connection refresh what they show.
void TfrmMain::ReloadConnectionData(TConnectionRec* connection) {
    if (!connection || Stopping()) return;
    for (TQVC_Form* form : ChildForms())
        if (form->GetConnection() == connection) form->RefreshData();
}

}  // namespace kx
