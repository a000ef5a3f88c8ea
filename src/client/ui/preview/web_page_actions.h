#pragma once
// The actions on a shown page that the preview frame and the home page
// window share: print, print preview, page setup, save, copy, paste, find,
// view source and sending by e-mail. Where the two differ, an option says
// so. Print templates (".pt") are looked up but the engine has no use for
// them: pages print with the printer's own settings.
#include <string>

class QPrinter;
class QWidget;

namespace kx {

class TFileDialog;
class TKxWebBrowser;

struct TWebPageOptions {
    // Save as HTML: the proposed name loses what a file name cannot hold.
    bool CleanFileName = false;
    // Save as HTML: the dialog's title; kept as it is when empty.
    std::string SaveTitle;
    // Send needs a page; send as attachment a local page file that exists.
    bool SendNeedsDocument = false;
    bool AttachNeedsLocalFile = false;
    // The hourglass while saving and sending.
    bool WaitCursor = false;
};
TWebPageOptions PreviewFrameOptions();
TWebPageOptions HomePageOptions(const std::string& saveTitle);

// The shared save dialog of the page actions.
TFileDialog& WebPageSaveDialog();

// The browser shows a page (not before the first load, not while empty).
bool WebPageHasDocument(TKxWebBrowser* browser);

// The print template of the page: its file with ".pt", else
// "<PPTemplate> <language>.pt" in the templates folder.
std::string WebPagePrintTemplate(TKxWebBrowser* browser);

// Prints the page on printer and waits; false when the engine fails.
bool WebPagePrintTo(TKxWebBrowser* browser, QPrinter& printer);
void WebPagePrint(TKxWebBrowser* browser);
void WebPagePrintPreview(TKxWebBrowser* browser);
void WebPagePageSetup(TKxWebBrowser* browser);
void WebPageSaveAs(TKxWebBrowser* browser);
// The dialog of the HTML formats (htm, html, mht, eml); mht and eml are
// written as a web archive, ".txt" as text, anything else as HTML.
void WebPageSaveAsHTML(TKxWebBrowser* browser, const TWebPageOptions& options);
// Writes the page as the chosen name's extension asks; false on failure.
bool WebPageSaveToFile(TKxWebBrowser* browser, const std::string& fileName);
// The proposed name of save as HTML.
std::string WebPageProposedName(TKxWebBrowser* browser, const TWebPageOptions& options);
void WebPageCopy(TKxWebBrowser* browser);
void WebPagePaste(TKxWebBrowser* browser);
void WebPageFind(TKxWebBrowser* browser);
void WebPageViewSource(TKxWebBrowser* browser);
// Sending returns the error text it showed (empty when none).
std::string WebPageSend(TKxWebBrowser* browser, const TWebPageOptions& options);
std::string WebPageSendAsAttachment(TKxWebBrowser* browser, const TWebPageOptions& options);

}  // namespace kx
