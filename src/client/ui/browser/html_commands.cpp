/*
 * Carries out the editor's commands on the page of a browser. ExecCommand sorts them: clipboard
 * and undo become engine actions, a few names have functions of their own here, and the rest go to
 * the page's execCommand through RunExec; the state and value questions use queryCommand* in the
 * same way. Asking the page runs events while it waits, so the font size commands and the dialogs
 * hold the browser in a QPointer. Colours cross between page and program through CssColorToNumber
 * and NumberToCssColor.
 */
#include "client/ui/browser/html_commands.h"

#include <QAction>
#include <QFileDialog>
#include <QInputDialog>
#include <QPointer>
#include <QRegularExpression>
#include <QUrl>
#include <QWebEnginePage>

#include <cstdio>

#include "client/ui/browser/html_loading.h"
#include "client/ui/browser/kx_web_browser.h"
#include "client/ui/browser/page_scripts.h"
#include "common/text/text_case.h"

namespace kx {
namespace {

// Clipboard and undo go through the engine's own actions: page scripts may
// not touch the clipboard, and the engine keeps its own undo stack.
bool EngineAction(std::string_view command, QWebEnginePage::WebAction& action) {
    // Only these five names leave the script path; for others action stays as it was and the
    // answer is false.
    static const std::pair<std::string_view, QWebEnginePage::WebAction> kActions[] = {
        {"Cut", QWebEnginePage::Cut},   {"Copy", QWebEnginePage::Copy}, {"Paste", QWebEnginePage::Paste},
        {"Undo", QWebEnginePage::Undo}, {"Redo", QWebEnginePage::Redo},
    };
    for (const auto& [name, value] : kActions)
        if (SameTextAscii(command, name)) {
            action = value;
            return true;
        }
    return false;
}

// Block format names and the tags they stand for.
constexpr std::pair<std::string_view, std::string_view> kBlockFormats[] = {
    {"Normal", "p"},     {"Formatted", "pre"}, {"Address", "address"}, {"Heading 1", "h1"}, {"Heading 2", "h2"},
    {"Heading 3", "h3"}, {"Heading 4", "h4"},  {"Heading 5", "h5"},    {"Heading 6", "h6"}, {"Paragraph", "div"},
};

// "Heading 2" becomes "h2". A name not in the table passes unchanged, so a caller may also give
// the tag itself.
std::string BlockTag(const std::string& name) {
    for (const auto& [display, tag] : kBlockFormats)
        if (SameTextAscii(name, display)) return std::string(tag);
    return name;
}

// The way back, for showing the current format: "pre" becomes "Formatted", and a tag outside the
// table is shown as it is.
std::string BlockName(const std::string& tag) {
    for (const auto& [display, known] : kBlockFormats)
        if (SameTextAscii(tag, known)) return std::string(display);
    return tag;
}

QString Js(std::string_view text) { return JsString(std::string(text)); }

bool RunExec(TKxWebBrowser* browser, std::string_view command, const std::string& value) {
    // Both texts go in with one arg call: it replaces in a single pass, so a "%2" inside the
    // command or value is not mistaken for a placeholder.
    return PageScriptBool(browser, QStringLiteral("document.execCommand(%1, false, %2)").arg(Js(command), Js(value)));
}

bool IsJustify(std::string_view command) {
    return SameTextAscii(command, "JustifyLeft") || SameTextAscii(command, "JustifyCenter") ||
           SameTextAscii(command, "JustifyRight") || SameTextAscii(command, "JustifyFull");
}

// The selection's element, for scripts below.
const char kSelectionElement[] =
    "(function(){const s=window.getSelection(); if(!s||!s.rangeCount) return null;"
    " let n=s.getRangeAt(0).commonAncestorContainer; return n.nodeType===1?n:n.parentElement;})()";

// Whether the selected text shows in more than one size.
const char kMixedFontSizes[] =
    "(function(){const s=window.getSelection(); if(!s||!s.rangeCount) return false; const r=s.getRangeAt(0);"
    " const root=r.commonAncestorContainer; const sizes=new Set();"
    " const add=n=>{ if(n.nodeType===3 && n.data.trim() && r.intersectsNode(n))"
    "  sizes.add(getComputedStyle(n.parentElement).fontSize); };"
    " if(root.nodeType===3) add(root); else { const w=document.createTreeWalker(root, NodeFilter.SHOW_TEXT);"
    "  while(w.nextNode()) add(w.currentNode); }"
    " return sizes.size>1;})()";

}  // namespace

bool GetCommandState(TKxWebBrowser* browser, std::string_view command) {
    return PageScriptBool(browser, QStringLiteral("document.queryCommandState(%1)").arg(Js(command)));
}

bool IsCommandEnabled(TKxWebBrowser* browser, std::string_view command) {
    QWebEnginePage::WebAction action{};
    // The document is checked first, so page() is asked for its action only when there is one. The
    // enabled state is the one the engine keeps on its QAction.
    if (EngineAction(command, action)) return HasHtmlDocument(browser) && browser->page()->action(action)->isEnabled();
    // CreateBookmark is the program's own command, unknown to the page's queryCommandEnabled, so
    // the selection decides.
    if (SameTextAscii(command, "CreateBookmark")) return CanCreateBookmark(browser);
    return PageScriptBool(browser, QStringLiteral("document.queryCommandEnabled(%1)").arg(Js(command)));
}

bool ExecCommand(TKxWebBrowser* browser, std::string_view command, const std::string& value) {
    QWebEnginePage::WebAction action{};
    if (EngineAction(command, action)) {
        if (!HasHtmlDocument(browser)) return false;
        browser->page()->triggerAction(action);
        // triggerAction reports nothing back: true means that the action was sent, not that it
        // changed the page.
        return true;
    }
    if (SameTextAscii(command, "CreateBookmark")) return CreateBookmark(browser, value);
    // An empty value makes InsertImage open a file dialog, and CreateLink below ask for the
    // address; with a value neither asks.
    if (SameTextAscii(command, "InsertImage")) return InsertImage(browser, value);
    if (SameTextAscii(command, "CreateLink"))
        return value.empty() ? CreateLink(browser) : RunExec(browser, "createLink", value);
    if (SameTextAscii(command, "FormatBlock")) return RunExec(browser, command, BlockTag(value));
    const bool done = RunExec(browser, command, value);
    // Runs only after the alignment itself succeeded, and its answer then replaces that of the
    // command.
    if (done && IsJustify(command)) return SetSelectionTextJustify(browser);
    return done;
}

bool ExecCommand(TKxWebBrowser* browser, std::string_view command, int value) {
    if (SameTextAscii(command, "FontSize")) {
        // The question waits for the page, and the browser may go meanwhile.
        const QPointer<TKxWebBrowser> live(browser);
        // A size outside 1 to 7 is replaced by the current one. For a selection of mixed sizes
        // that is 2, so a value of 0 there sets all of it to size 2.
        if (value < 1 || value > 7) value = GetCommandNumber(browser, command);
        return RunExec(live, command, std::to_string(value));
    }
    // The page wants a CSS text here: 255 goes out as "#FF0000". Other commands get the plain
    // decimal number.
    if (SameTextAscii(command, "ForeColor") || SameTextAscii(command, "BackColor"))
        return RunExec(browser, command, NumberToCssColor(value));
    return RunExec(browser, command, std::to_string(value));
}

std::string GetCommandText(TKxWebBrowser* browser, std::string_view command) {
    // The script turns null, false and other empty values into an empty text, so the answer is
    // always a string.
    const std::string value =
        PageScriptText(browser, QStringLiteral("String(document.queryCommandValue(%1) || '')").arg(Js(command)))
            .toStdString();
    // The page answers FormatBlock with a tag such as "h1"; callers get the name from the table,
    // "Heading 1".
    return SameTextAscii(command, "FormatBlock") ? BlockName(value) : value;
}

int GetCommandNumber(TKxWebBrowser* browser, std::string_view command) {
    // Every question waits for the page's answer and runs events meanwhile:
    // the browser may be deleted under the first, so the second asks the guard.
    const QPointer<TKxWebBrowser> live(browser);
    const QString value =
        PageScriptText(browser, QStringLiteral("String(document.queryCommandValue(%1) || '')").arg(Js(command)));
    if (SameTextAscii(command, "FontSize")) {
        // The engine answers a mixed selection with its first size; the
        // editor's answer there is "no size".
        if (PageScriptBool(live, QLatin1String(kMixedFontSizes))) return 2;
        bool ok = false;
        // An empty or non-numeric answer fails to convert and also counts as size 2.
        const int size = value.toInt(&ok);
        return ok ? size : 2;
    }
    // The number returned when the page names no colour: white for a background, black for the
    // rest.
    const int fallback = SameTextAscii(command, "BackColor") ? 0xFFFFFF : 0;
    return CssColorToNumber(value.toStdString(), fallback);
}

bool ExecEditorCommand(TKxWebBrowser* browser, int command, bool on) {
    // Exceptions end here, so a caller sees a failed command only as false.
    try {
        switch (command) {
            case kEditorShowZeroBorders:
                return SetShowZeroBorders(browser, on);
            case kEditorKeepSelection:
                return SetKeepSelection(browser, on);
            default:
                return false;  // no engine equivalent
        }
    } catch (...) {
        return false;
    }
}

void GetBlockFormats(TKxWebBrowser* browser, std::vector<std::string>& list) {
    list.clear();
    if (!HasHtmlDocument(browser)) return;
    // The order of kBlockFormats is the order of the list, so moving a row moves the entry callers
    // show.
    for (const auto& [display, tag] : kBlockFormats) list.emplace_back(display);
}

// Climbs from the selection's element to the nearest A that has a name. An A with only an address
// does not stop the climb, and without a named one the answer is empty.
std::string GetBookmarkName(TKxWebBrowser* browser) {
    return PageScriptText(browser,
                      QStringLiteral("(function(){let e=%1; while(e&&!(e.tagName==='A'&&e.name)) e=e.parentElement;"
                                     " return e?e.name:'';})()")
                          .arg(QLatin1String(kSelectionElement)))
        .toStdString();
}

bool SetShowZeroBorders(TKxWebBrowser* browser, bool on) {
    // An adopted sheet is not part of the document, so it is never saved.
    return PageScriptBool(
        browser,
        QStringLiteral("(function(){const on=%1; const keep=document.adoptedStyleSheets.filter(s=>!s.kxZeroBorders);"
                       " if(on){const s=new CSSStyleSheet(); s.kxZeroBorders=true;"
                       " s.replaceSync('table,td,th{outline:1px dotted #c0c0c0}'); keep.push(s);}"
                       " document.adoptedStyleSheets=keep; return true;})()")
            .arg(on ? QLatin1String("true") : QLatin1String("false")));
}

bool SetBodyBorder(TKxWebBrowser* browser, bool on) {
    // As the zero borders: a sheet of the view, so the saved page keeps its own border.
    return PageScriptBool(
        browser,
        QStringLiteral("(function(){const on=%1; if(!document.body) return false;"
                       " const keep=document.adoptedStyleSheets.filter(s=>!s.kxNoBodyBorder);"
                       " if(!on){const s=new CSSStyleSheet(); s.kxNoBodyBorder=true;"
                       " s.replaceSync('body{border-style:none !important}'); keep.push(s);}"
                       " document.adoptedStyleSheets=keep; return true;})()")
            .arg(on ? QLatin1String("true") : QLatin1String("false")));
}

bool SetAbsolutePositioning(TKxWebBrowser*, bool) { return false; }

// The flag is not used; the answer only tells whether there is a document.
bool SetKeepSelection(TKxWebBrowser* browser, bool) { return HasHtmlDocument(browser); }

bool IsTextSelection(TKxWebBrowser* browser) {
    // A bare caret counts too, since it is a range of zero length. Callers learn that there is a
    // place to insert at, not that text is marked.
    return PageScriptBool(browser,
                      QStringLiteral("(function(){const s=window.getSelection(); return !!s && s.rangeCount>0;})()"));
}

bool CanCreateBookmark(TKxWebBrowser* browser) { return IsTextSelection(browser); }

bool CreateBookmark(TKxWebBrowser* browser, const std::string& name) {
    // An anchor without a name could not be found again by GetBookmarkName.
    if (name.empty()) return false;
    // extractContents moves the selected nodes out of the document into the anchor, which leaves
    // the range collapsed; insertNode then puts the anchor where they stood. The text is thus
    // wrapped, not doubled. At a bare caret the anchor is empty.
    return PageScriptBool(browser,
                      QStringLiteral("(function(){const s=window.getSelection(); if(!s||!s.rangeCount) return false;"
                                     " const r=s.getRangeAt(0); const a=document.createElement('a'); a.name=%1;"
                                     " a.appendChild(r.extractContents()); r.insertNode(a); return true;})()")
                          .arg(JsString(name)));
}

bool PasteHtml(TKxWebBrowser* browser, const std::string& html) {
    // Without a selection there is no place for the markup, so nothing is run.
    return IsTextSelection(browser) && RunExec(browser, "insertHTML", html);
}

std::string ImageSourceUrl(const std::string& fileName) {
    if (fileName.find("file://") != std::string::npos) return fileName;
    return QUrl::fromLocalFile(QString::fromStdString(fileName)).toString(QUrl::FullyEncoded).toStdString();
}

bool InsertImage(TKxWebBrowser* browser, const std::string& fileName) {
    if (!HasHtmlDocument(browser)) return false;
    const QPointer<TKxWebBrowser> live(browser);  // the file dialog runs events
    std::string name = fileName;
    if (name.empty()) {
        name = QFileDialog::getOpenFileName(browser, QString(), QString(),
                                            QStringLiteral("Images (*.png *.jpg *.jpeg *.gif *.bmp *.svg *.webp)"))
                   .toStdString();
        // A cancelled dialog leaves the page as it is.
        if (name.empty()) return false;
    }
    // If the browser went away during the dialog, live is null here, where the plain pointer would
    // dangle.
    return RunExec(live, "insertImage", ImageSourceUrl(name));
}

bool CreateLink(TKxWebBrowser* browser) {
    if (!HasHtmlDocument(browser)) return false;
    const QPointer<TKxWebBrowser> live(browser);  // the question runs events
    bool ok = false;
    const QString url = QInputDialog::getText(browser, QString(), QStringLiteral("URL:"), QLineEdit::Normal,
                                              QStringLiteral("http://"), &ok);
    // Cancelling and confirming an empty text both answer false without touching the page.
    return ok && !url.isEmpty() && RunExec(live, "createLink", url.toStdString());
}

int GetBackgroundColor(TKxWebBrowser* browser) {
    // Reads only the bgcolor attribute of the selection's own element; styles and the attributes
    // of its parents do not count.
    const QString value =
        PageScriptText(browser, QStringLiteral("(function(){const e=%1; return e?(e.getAttribute('bgcolor')||''):'';})()")
                                .arg(QLatin1String(kSelectionElement)));
    // Only the "#" notation is read. A colour name such as "red" gives white, the same as no
    // colour at all.
    if (value.isEmpty() || !value.startsWith(QLatin1Char('#'))) return 0xFFFFFF;
    return CssColorToNumber(value.toStdString(), 0xFFFFFF);
}

bool SetBackgroundColor(TKxWebBrowser* browser, int color) {
    // The colour goes on the body, for the whole page; the selection only has to exist.
    return PageScriptBool(
        browser,
        QStringLiteral("(function(){const s=window.getSelection(); if(!s||!s.rangeCount||!document.body) return false;"
                       " document.body.setAttribute('bgcolor', %1); return true;})()")
            .arg(JsString(NumberToCssColor(color))));
}

bool SetSelectionTextJustify(TKxWebBrowser* browser) {
    // Setting the property to an empty text removes it from the element's inline style, so rules
    // from style sheets apply again. The element is the one that encloses the whole selection.
    return PageScriptBool(
        browser, QStringLiteral("(function(){const e=%1; if(!e) return false; e.style.textJustify=''; return true;})()")
                     .arg(QLatin1String(kSelectionElement)));
}

std::string GetBaseHref(TKxWebBrowser* browser) {
    // getAttribute returns the address as written, where the href property would give it resolved.
    return PageScriptText(
               browser,
               QStringLiteral(
                   "(function(){const b=document.querySelector('base'); return b?(b.getAttribute('href')||''):'';})()"))
        .toStdString();
}

bool SetBaseHref(TKxWebBrowser* browser, const std::string& href) {
    if (href.empty())
        return PageScriptBool(
            browser,
            QStringLiteral("(function(){const b=document.querySelector('base'); if(b) b.remove(); return false;})()"));
    // A new BASE goes in as the first child of HEAD, ahead of the links and style sheets whose
    // relative addresses depend on it. An existing one keeps its place and only gets the new href.
    return PageScriptBool(
        browser,
        QStringLiteral("(function(){let b=document.querySelector('base'); if(!b){ b=document.createElement('base');"
                       " let h=document.head; if(!h){ h=document.createElement('head');"
                       " document.documentElement.insertBefore(h, document.documentElement.firstChild);}"
                       " h.insertBefore(b, h.firstChild);} b.setAttribute('href', %1); return true;})()")
            .arg(JsString(href)));
}

void FocusWebDocument(TKxWebBrowser* browser) {
    if (HasHtmlDocument(browser)) browser->setFocus();
}

int CssColorToNumber(std::string_view css, int fallback) {
    const QString text = QString::fromUtf8(css.data(), static_cast<qsizetype>(css.size())).trimmed();
    // Matches "rgb(r, g, b)" and "rgba(r, g, b, a)"; the fourth group stays empty when there is no
    // alpha. An alpha above zero is dropped from the result.
    static const QRegularExpression kRgb(
        QStringLiteral("^rgba?\\(\\s*(\\d+)\\s*,\\s*(\\d+)\\s*,\\s*(\\d+)\\s*(?:,\\s*([\\d.]+)\\s*)?\\)$"));
    // Exactly six digits: a short form such as "#fff" gets the fallback.
    static const QRegularExpression kHex(QStringLiteral("^#([0-9a-fA-F]{6})$"));
    if (const auto m = kRgb.match(text); m.hasMatch()) {
        // A fully transparent colour is no colour set.
        if (m.capturedLength(4) > 0 && m.captured(4).toDouble() == 0.0) return fallback;
        // Red takes the low byte: rgb(255, 128, 0) gives 255 + 128 * 256 = 33023, or $0080FF.
        return m.captured(1).toInt() | (m.captured(2).toInt() << 8) | (m.captured(3).toInt() << 16);
    }
    if (const auto m = kHex.match(text); m.hasMatch()) {
        const int rgb = m.captured(1).toInt(nullptr, 16);
        // CSS has red in the high byte, so red and blue change places and green stays: "#FF8000"
        // also gives $0080FF.
        return ((rgb >> 16) & 0xFF) | (rgb & 0xFF00) | ((rgb & 0xFF) << 16);
    }
    return fallback;
}

std::string NumberToCssColor(int color) {
    // Room for "#", six digits and the closing zero. The masks below keep each part to two digits,
    // so any int fits, bits above the 24 used being ignored. 33023 gives "#FF8000".
    char text[8];
    std::snprintf(text, sizeof text, "#%02X%02X%02X", color & 0xFF, (color >> 8) & 0xFF, (color >> 16) & 0xFF);
    return text;
}

}  // namespace kx
