#pragma once
// Handing a shown page to the e-mail client: as the body of a new message
// (mode 0) or as attachments (mode 1, the page file, the files of its base
// name beside it and its companion folder). The mail hand-over itself is
// not here yet: every call with a page answers that sending is unavailable.
#include <string>

namespace kx {

class TKxWebBrowser;

inline constexpr int kMailAsBody = 0;
inline constexpr int kMailAsAttachment = 1;

// The error text, empty on success; "empty document" without a browser.
std::string PrepareWebDocumentForMail(TKxWebBrowser* browser, int mode, const std::string& recipient,
                                      bool letUserEdit);

}  // namespace kx
