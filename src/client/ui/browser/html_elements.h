#pragma once
// Tables of the edited page, the find dialog and the special-tag glyphs of
// the HTML editor.
#include <string>

namespace kx {

class TKxWebBrowser;

// An element of the page, held by the page itself (a number in a map of the
// page's script world, never written into the document); empty: none.
struct THtmlElementRef {
    TKxWebBrowser* Browser = nullptr;
    int Id = 0;
    explicit operator bool() const { return Browser && Id > 0; }
};

// The table the selection holds as a whole element; none otherwise.
THtmlElementRef GetSelectedTable(TKxWebBrowser* browser);
// A new empty TABLE appended as the last child of the element that holds
// the selection; none without a selection.
THtmlElementRef InsertTableAtSelection(TKxWebBrowser* browser);
// The element's tag name in lower case and its outer HTML ("" when gone).
std::string ElementTagName(const THtmlElementRef& element);
std::string ElementOuterHtml(const THtmlElementRef& element);

// The find dialog over the shown document (not modal; one per browser);
// false without an HTML document.
bool ShowFindDialog(TKxWebBrowser* browser);

// One entry of the glyph table: "%%tag^^%%res://<program>/<resource>^^%%
// <type>^^%%3^^%%3^^%%4^^%%w^^%%h^^%%w^^%%h^^**", type 0 opening, 1 closing.
std::string BuildGlyphEntry(const std::string& tag, int tagType, const std::string& resourceName, int width,
                            int height);
// The glyphs of special tags shown before (opening) or after (closing) each
// element of the tag, as a helper sheet that is never saved.
bool AddGlyphs(TKxWebBrowser* browser, const std::string& entries);
bool ClearGlyphTable(TKxWebBrowser* browser);

}  // namespace kx
