#pragma once
// Typing into the edited page as a user does: keys go to the engine's own
// widget once the page has the focus (keys sent before are lost).
#include <string>

namespace kx {
class TKxWebBrowser;
}

namespace kx::test {

// True once the text shows in the page.
bool TypeIntoPage(TKxWebBrowser* browser, const std::string& text, int timeoutMs = 30000);

}  // namespace kx::test
