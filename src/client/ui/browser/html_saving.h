#pragma once
// Reading the page back out of the browser: as HTML, as its visible text, or
// into files (".txt" text, ".mht" web archive, anything else HTML). Files
// in windows-1250 keep characters the code page lacks as "&#N;" references
// in HTML.
#include <ostream>
#include <string>
#include <string_view>

namespace kx {

class TKxWebBrowser;

// The page's HTML (outer HTML of the document element), UTF-8; empty when
// there is no HTML document or the page does not answer. With a charset,
// the page's own charset declarations (meta tags) name that charset instead
// (a page without one gets a meta tag), for HTML that is written out in it;
// the page itself is not changed.
std::string GetWebDocumentHtml(TKxWebBrowser* browser, std::string_view declaredCharset = {});
// The page's visible text, UTF-8; empty as above.
std::string GetWebDocumentText(TKxWebBrowser* browser);

// UTF-8 HTML to windows-1250, characters without a byte there as numeric
// character references, so nothing is lost.
std::string Utf8ToCp1250Html(std::string_view html);

// The HTML (windows-1250, declared so in its meta tags) or the text (windows-1250, "?" for what the code
// page lacks) into the stream; false without a document or on error.
bool SaveWebDocumentToStream(TKxWebBrowser* browser, std::ostream& stream);
bool SaveWebDocumentTextToStream(TKxWebBrowser* browser, std::ostream& stream);

// By the name's extension: ".mht" a web archive, ".txt" the text, else the
// HTML. False without a document or on any error.
bool SaveWebDocument(TKxWebBrowser* browser, const std::string& fileName);

// Writes the page's HTML (UTF-8) to a new private file (mode 0600, unique
// name) in the temporary folder and returns its name; empty on failure.
std::string WriteWebDocumentSourceFile(TKxWebBrowser* browser);
// That file opened in the user's text viewer; false when either step fails.
bool ViewWebDocumentSource(TKxWebBrowser* browser);

}  // namespace kx
