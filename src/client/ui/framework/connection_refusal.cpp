/*
 * Builds the Czech sentence that tells the user why a window refuses a connection, testing the
 * causes in a fixed order and returning an empty text when none applies.
 */
#include "client/ui/framework/connection_refusal.h"

#include "client/core/connections/connection_rec.h"
#include "client/core/session/open_databases.h"
#include "client/ui/framework/qvc_form.h"
#include "client/ui/framework/requester_link.h"
#include "common/language/language_manager.h"

namespace kx {

std::string ConnectionRefusalText(const TQVC_Form& form, const TConnectionRec* connection,
                                  const TKartexOpenDatabase* session) {
    // Generations below 4 get no explanation, and the generation is read only once both pointers
    // are known to be set.
    if (!connection || !session || DbGenerationOf(connection) < 4) return {};
    // A window not captioned yet is named by its kind of work only.
    const std::string title = form.GetCaption();
    const std::string caption = title.empty() ? LangConst("MT_THIS_WINDOW", "Toto okno") : "Okno \"" + title + "\"";
    if (session->GetSecurityLevel() < form.GetOpenSecurityLevel())
        return LangFormat("MT_WINDOW_NEEDS_LEVEL", {caption},
                          "%s vyžaduje vyšší oprávnění, než máte v této databázi. O oprávnění "
                          "požádejte správce databáze.");
    // A solution id of 0 means the session has none. The level was tested first, so a user who
    // lacks both is told about the level.
    if (SessionSolId(session) == 0)
        return LangFormat("MT_WINDOW_NEEDS_SOLUTION", {caption, connection->Alias.str()},
                          "%s pracuje jen v řešení a v databázi %s žádné řešení nemáte. Řešení do "
                          "databáze přidá správce z knihovny řešení (nabídka Zobrazit, položka Knihovna řešení).");
    return {};
}

}  // namespace kx
