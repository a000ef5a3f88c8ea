/*
 * Answers mail requests with an error text, which depends only on whether there is a browser.
 */
#include "client/ui/preview/web_document_mail.h"

#include "common/language/language_manager.h"

namespace kx {

std::string PrepareWebDocumentForMail(TKxWebBrowser* browser, int, const std::string&, bool) {
    if (!browser) return "empty document";
    return LangConst("MT_MAILUNAVAILABLE", "Odeslání e-mailem není k dispozici.");
}

}  // namespace kx
