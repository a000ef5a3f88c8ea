#pragma once
// Why a window may not use a connection it was offered, in the user's words:
// the window needs a higher security level than the user's, or a solution
// the database does not give the user. Empty when there is nothing to say
// (no session yet, or a window's own reason).
#include <string>

namespace kx {

struct TConnectionRec;
class TKartexOpenDatabase;
class TQVC_Form;

std::string ConnectionRefusalText(const TQVC_Form& form, const TConnectionRec* connection,
                                  const TKartexOpenDatabase* session);

}  // namespace kx
