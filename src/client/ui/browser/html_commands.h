#pragma once
// Editing the page by command: the editor's named commands (state, enabled
// state, execution, value) through the page's execCommand and
// queryCommand*, clipboard and undo through the engine's own actions, and
// the editor's numbered commands mapped to the nearest the engine offers.
#include <string>
#include <string_view>
#include <vector>

namespace kx {

class TKxWebBrowser;

// True when a document exists and the command's current value is true
// ("Bold", "Italic", "JustifyLeft", "InsertOrderedList", ...).
bool GetCommandState(TKxWebBrowser* browser, std::string_view command);
// False without a document, else whether the editor would run it now.
bool IsCommandEnabled(TKxWebBrowser* browser, std::string_view command);

// Runs the command on the selection without prompting; false without a
// document, else the editor's answer. "Justify*" also clear the selection's
// text-justify style; "CreateBookmark" takes the name; "FormatBlock" a block
// format name of GetBlockFormats (or a tag name).
bool ExecCommand(TKxWebBrowser* browser, std::string_view command, const std::string& value = {});
// Number-valued commands: "FontSize" 1..7 (any other number keeps the
// current size), "ForeColor" and "BackColor" as colour numbers ($BBGGRR).
bool ExecCommand(TKxWebBrowser* browser, std::string_view command, int value);

// "FormatBlock" (the block format name) and "FontName"; empty without a
// document or on error.
std::string GetCommandText(TKxWebBrowser* browser, std::string_view command);
// "FontSize" (2 when there is none, as for mixed sizes), "ForeColor" (0)
// and "BackColor" ($FFFFFF when none).
int GetCommandNumber(TKxWebBrowser* browser, std::string_view command);

// The editor's numbered commands. Engine equivalents: block formats (2233),
// bookmark name (2123), zero borders shown (2328), keep selection (2410,
// always kept). Absolute positioning (2394) and the glyph table (2320,
// 2336, 2337) have none and answer false. Errors are ignored (false).
inline constexpr int kEditorBlockFormats = 2233;
inline constexpr int kEditorBookmarkName = 2123;
inline constexpr int kEditorAbsolutePosition = 2394;
inline constexpr int kEditorShowZeroBorders = 2328;
inline constexpr int kEditorClearGlyphs = 2336;
inline constexpr int kEditorShowMiscTags = 2320;
inline constexpr int kEditorKeepSelection = 2410;
inline constexpr int kEditorAddGlyphs = 2337;
bool ExecEditorCommand(TKxWebBrowser* browser, int command, bool on);

// The block format names FormatBlock accepts, in menu order.
void GetBlockFormats(TKxWebBrowser* browser, std::vector<std::string>& list);
std::string GetBookmarkName(TKxWebBrowser* browser);
bool SetShowZeroBorders(TKxWebBrowser* browser, bool on);
// Off: the page's body is shown without its border; the document keeps it.
bool SetBodyBorder(TKxWebBrowser* browser, bool on);
bool SetAbsolutePositioning(TKxWebBrowser* browser, bool on);
bool SetKeepSelection(TKxWebBrowser* browser, bool on);

// Selection and page helpers.
bool IsTextSelection(TKxWebBrowser* browser);
bool CanCreateBookmark(TKxWebBrowser* browser);
bool CreateBookmark(TKxWebBrowser* browser, const std::string& name);
bool PasteHtml(TKxWebBrowser* browser, const std::string& html);
// A file name becomes a file URL; a text holding "file://" stays; without
// a name the user picks the picture in a file dialog.
bool InsertImage(TKxWebBrowser* browser, const std::string& fileName = {});
std::string ImageSourceUrl(const std::string& fileName);
// The link address asked from the user, then linked over the selection.
bool CreateLink(TKxWebBrowser* browser);
int GetBackgroundColor(TKxWebBrowser* browser);
bool SetBackgroundColor(TKxWebBrowser* browser, int color);
bool SetSelectionTextJustify(TKxWebBrowser* browser);
std::string GetBaseHref(TKxWebBrowser* browser);
// Sets the first BASE element's href (creating BASE and HEAD as needed) and
// answers true; an empty href removes the first BASE and answers false.
bool SetBaseHref(TKxWebBrowser* browser, const std::string& href);
void FocusWebDocument(TKxWebBrowser* browser);

// Colour numbers ($BBGGRR) and the engine's colour texts.
int CssColorToNumber(std::string_view css, int fallback);
std::string NumberToCssColor(int color);

}  // namespace kx
