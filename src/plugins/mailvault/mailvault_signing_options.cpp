// The signing settings of the data module: the user's signer in the
// per-user MAILVAULT.ini, and the stores a verification trusts.
#include <exception>

#include "common/files/ini_file.h"
#include "common/language/language_manager.h"
#include "common/ui/dialogs/message_dialog.h"
#include "plugins/mailvault/core/mailvault_settings.h"
#include "plugins/mailvault/core/signing/crypt_functions.h"
#include "plugins/mailvault/mailvault_data_module.h"
#include "plugins/mailvault/ui/mailvault_login.h"
#include "plugins/mailvault/ui/mailvault_window.h"
#include "plugins/mailvault/ui/mailvault_window_files.h"
#include "plugins/support/plugin_hooks.h"

namespace kx::mailvault {

namespace {
constexpr const char* kSigningSection = "SigningCertificates";
}

// The result is the ini key under which SaveSigningOptions writes the signer and
// LoadSigningOptions looks for it, so both must get the same text or a saved signer is not found
// again. A failed query is reported and gives an empty name instead of an exception.
std::string GetCurrentUserName() {
    try {
        return ::mailvault::DisplayUserName(
            ::mailvault::SelectStream("select name, user_name from security_users where user_name=user"));
    } catch (...) {
        ReportPlugInError("GetCurrentUserName", std::current_exception());
        return {};
    }
}

bool LoadSigningOptions(::mailvault::TC32_options& options) {
    try {
        options.StoreName = "MY";
        // A user with no entry gets an empty thumbprint and the load still counts as done; false
        // is returned only after an exception.
        options.SignerThumbprint =
            IniReadString(::mailvault::MailvaultIniFileName(), kSigningSection, GetCurrentUserName(), "");
        return true;
    } catch (...) {
        ReportPlugInError("LoadSigningOptions", std::current_exception());
        return false;
    }
}

bool SaveSigningOptions(const ::mailvault::TC32_options& options) {
    try {
        // Only the thumbprint is kept; StoreName is not written, as every load sets it to "MY".
        return IniWriteString(::mailvault::MailvaultIniFileName(), kSigningSection, GetCurrentUserName(),
                              options.SignerThumbprint);
    } catch (...) {
        ReportPlugInError("SaveSigningOptions", std::current_exception());
        return false;
    }
}

bool PrepareVerifyOptions(::mailvault::TC32_options& options) {
    if (!::mailvault::LoadMailvaultSettings()) return false;
    std::shared_ptr<::mailvault::TC32_Store> root = ::mailvault::TC32_Store::CreateByName(false, "ROOT");
    root->LoadCertificates();
    options.TrustStore = root;
    // The issuer store starts empty and receives only the authorised CAs, while TrustStore is the
    // whole ROOT store.
    options.IssuerStore = ::mailvault::TC32_Store::CreateMemory();
    // A thumbprint missing from ROOT costs a warning, not the call: with three configured and one
    // not found, IssuerStore gets two certificates and the result is still true.
    for (const std::string& thumbprint : ::mailvault::MailvaultSettings()->AuthorizedCA) {
        if (const ::mailvault::TC32_Certificate* ca = root->FindCertificate({thumbprint, "", "ROOT"}))
            options.IssuerStore->AddCertificate(*ca);
        else
            MsgBox("Vybraný kořenový certifikát CA nebyl nalezen, je potřeba jej importovat.\r\nMiniatura " + thumbprint,
                   {}, MB_OK | MB_ICONWARNING);
    }
    return true;
}

}  // namespace kx::mailvault
