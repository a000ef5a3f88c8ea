#pragma once
// Bringing a page into a browser and waiting until it can be driven. Every
// wait ends at a time limit and then answers false.
#include <istream>
#include <string>
#include <string_view>

namespace kx {

class TKxWebBrowser;

// The longest a navigation or load may take before the caller hears false.
inline constexpr int kNavigateTimeoutMs = 30000;

// The charset the empty page declares and web archives carry.
inline constexpr std::string_view kDocumentCharset = "windows-1250";

// The empty page with the charset put in.
std::string EmptyHtmlPage(std::string_view charset = kDocumentCharset);

// Waits until the browser is ready; false when it did not get there in time,
// or went away.
bool WaitForBrowser(TKxWebBrowser* browser, int timeoutMs = kNavigateTimeoutMs);

// The browser holds an HTML document it can answer for.
bool HasHtmlDocument(TKxWebBrowser* browser);

// Navigates (no history, no cache) and waits; true when a document stands.
bool NavigateAndWait(TKxWebBrowser* browser, const std::string& url, int timeoutMs = kNavigateTimeoutMs);
bool NavigateToBlank(TKxWebBrowser* browser, int timeoutMs = kNavigateTimeoutMs);

// Loads the whole stream as the page and waits; its bytes are read in the
// charset its meta tag declares, else as windows-1250 (the profile's
// default); false for a missing browser or a
// stream that cannot be read.
bool LoadHtmlFromStream(TKxWebBrowser* browser, std::istream& stream, int timeoutMs = kNavigateTimeoutMs);
bool LoadBlankHtmlPage(TKxWebBrowser* browser, int timeoutMs = kNavigateTimeoutMs);

bool IsDesignMode(TKxWebBrowser* browser);
// False when there is no document.
bool SetDesignMode(TKxWebBrowser* browser, bool on);

}  // namespace kx
