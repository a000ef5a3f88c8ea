/*
 * Hands out the main window's data module, or one of its own, made on first need, without it.
 */
#include <memory>

#include "client/ui/connections/client_data_module.h"
#include "client/ui/main/main_form.h"

namespace kx {

TfrmDM& frmDM() {
    if (TfrmMain* main = frmMain(); main && main->DataModule()) return *main->DataModule();
    static std::unique_ptr<TfrmDM> own;
    if (!own) own = std::make_unique<TfrmDM>();
    return *own;
}

}  // namespace kx
