#pragma once
// Sending the shown page by mail through the desktop's mail client
// (xdg-email): the page as one HTML file with its style sheets inlined, or
// the page's file with its companion files as attachments.
#include <string>
#include <vector>

namespace kx {

class TKxWebBrowser;

// How long the page may take to be ready before the mail gives up.
inline constexpr int kMailPageWaitMs = 30000;

// Opens the mail client's compose window; the error text, empty on success.
std::string SendMailByXdgEmail(const std::string& recipient, const std::string& subject,
                               const std::vector<std::string>& files, const std::string& body);
// Mode 0 sends the page, mode 1 its file and companions; other modes do
// nothing. The error text to show, empty on success; a page still loading
// after waitMs is not sent.
std::string PrepareWebDocumentForMail(TKxWebBrowser* browser, int mode, const std::string& recipient = {},
                                      int waitMs = kMailPageWaitMs);
// The HTML with every LINK of the given hrefs replaced by a STYLE block of
// its text; an href first met outside a LINK tag stays linked.
std::string InlineStyleSheets(std::string html, const std::vector<std::pair<std::string, std::string>>& sheets);

}  // namespace kx
