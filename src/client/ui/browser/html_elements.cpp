/*
 * Finds and edits tables in the browser's page, shows its find dialog and draws marks for special
 * tags, by building short scripts and running them in the page. Elements never cross into C++: the
 * page keeps them in a map, and a THtmlElementRef carries the browser and the number under which
 * ElementTagName and ElementOuterHtml look them up again. BuildGlyphEntry and AddGlyphs share one
 * text format, and the marks live in a style sheet flagged kxGlyphs, by which later calls find and
 * remove it.
 */
#include "client/ui/browser/html_elements.h"

#include <QCheckBox>
#include <QCoreApplication>
#include <QDialog>
#include <QHBoxLayout>
#include <QLineEdit>
#include <QPointer>
#include <QPushButton>
#include <QRegularExpression>
#include <QWebEnginePage>

#include "client/ui/browser/html_loading.h"
#include "client/ui/browser/kx_web_browser.h"
#include "client/ui/browser/page_scripts.h"

namespace kx {
namespace {

// Keeps elements for later calls in the page's own world: window.kxRefs.
const char* kRefHelper =
    "function kxRef(e){ if(!e) return 0; window.kxRefs=window.kxRefs||new Map();"
    " window.kxRefNext=(window.kxRefNext||0)+1; window.kxRefs.set(window.kxRefNext,e); return window.kxRefNext; }";

// The body runs inside a function together with kxRef, so it can return early with 0 for "none" or
// kxRef(e) for an element. Numbers start at 1, which lets 0, a failed script and an empty
// reference all test false. Numbering begins again in a newly loaded page, so a reference must not
// be kept across a load.
THtmlElementRef RefFromScript(TKxWebBrowser* browser, const QString& body) {
    QVariant result;
    if (!PageScript(browser, QStringLiteral("(function(){%1 %2})()").arg(QLatin1String(kRefHelper), body), result))
        return {};
    return {browser, result.toInt()};
}

// The expression sees the element as e and is evaluated only if the number is still in the map;
// otherwise the script yields ''. The map itself keeps an element alive, so one taken out of the
// document still answers.
QString ElementScript(const THtmlElementRef& element, const QString& expression) {
    return QStringLiteral("(function(){const e=window.kxRefs&&window.kxRefs.get(%1); return e?%2:'';})()")
        .arg(element.Id)
        .arg(expression);
}

}  // namespace

// A table counts as selected when the range starts and ends in the same element, one child apart:
// offsets 2 to 3 pick childNodes[2], which must be a TABLE. A caret, or a range inside a text
// node, gives no reference.
THtmlElementRef GetSelectedTable(TKxWebBrowser* browser) {
    return RefFromScript(
        browser,
        QStringLiteral("const s=window.getSelection(); if(!s||!s.rangeCount) return 0; const r=s.getRangeAt(0);"
                       " if(r.startContainer!==r.endContainer||r.startContainer.nodeType!==1||"
                       "r.endOffset-r.startOffset!==1) return 0;"
                       " const e=r.startContainer.childNodes[r.startOffset];"
                       " return e&&e.nodeType===1&&e.tagName.toLowerCase()==='table'?kxRef(e):0;"));
}

// When the selection lies in text, the common ancestor is a text node, which cannot hold a table,
// so its parent element is used.
THtmlElementRef InsertTableAtSelection(TKxWebBrowser* browser) {
    return RefFromScript(
        browser,
        QStringLiteral("const s=window.getSelection(); if(!s||!s.rangeCount) return 0;"
                       " let p=s.getRangeAt(0).commonAncestorContainer; if(p.nodeType!==1) p=p.parentElement;"
                       " if(!p) return 0; const t=document.createElement('TABLE'); p.appendChild(t); return kxRef(t);"));
}

// An empty reference is answered here, without running a script, as its Browser may be null.
std::string ElementTagName(const THtmlElementRef& element) {
    if (!element) return {};
    return PageScriptText(element.Browser, ElementScript(element, QStringLiteral("e.tagName.toLowerCase()")))
        .toStdString();
}

std::string ElementOuterHtml(const THtmlElementRef& element) {
    if (!element) return {};
    return PageScriptText(element.Browser, ElementScript(element, QStringLiteral("e.outerHTML"))).toStdString();
}

bool ShowFindDialog(TKxWebBrowser* browser) {
    if (!HasHtmlDocument(browser)) return false;
    // Closing the dialog only hides it, so the old one is found by its object name and comes back
    // with its search text and check box as they were. Changing the name in one place only would
    // create a second dialog.
    if (auto* open = browser->findChild<QDialog*>("dlgFind", Qt::FindDirectChildrenOnly)) {
        open->show();
        open->raise();
        return true;
    }
    auto* dialog = new QDialog(browser, Qt::Tool);
    dialog->setObjectName("dlgFind");
    dialog->setWindowTitle(QCoreApplication::translate("Browser", "Najít"));
    auto* text = new QLineEdit(dialog);
    text->setObjectName("edFind");
    auto* matchCase = new QCheckBox(QCoreApplication::translate("Browser", "Rozlišovat velikost"), dialog);
    matchCase->setObjectName("cbMatchCase");
    auto* next = new QPushButton(QCoreApplication::translate("Browser", "Najít další"), dialog);
    next->setObjectName("btnFindNext");
    // Enter in the search field then triggers this button.
    next->setDefault(true);
    auto* layout = new QHBoxLayout(dialog);
    layout->addWidget(text, 1);
    layout->addWidget(matchCase);
    layout->addWidget(next);
    QPointer<TKxWebBrowser> target(browser);
    // The dialog is the context object, so the connection ends with it, and the captured widgets,
    // being its children, live as long. The browser is held by a QPointer and checked before use.
    QObject::connect(next, &QPushButton::clicked, dialog, [target, text, matchCase] {
        if (!target) return;
        const auto flags = matchCase->isChecked() ? QWebEnginePage::FindCaseSensitively
                                                  : QWebEnginePage::FindFlags();
        target->page()->findText(text->text(), flags);
    });
    dialog->show();
    return true;
}

std::string BuildGlyphEntry(const std::string& tag, int tagType, const std::string& resourceName, int width,
                            int height) {
    const std::string w = std::to_string(width), h = std::to_string(height);
    const std::string program = QCoreApplication::applicationFilePath().section('/', -1).toStdString();
    return "%%" + tag + "^^%%res://" + program + "/" + resourceName + "^^%%" + std::to_string(tagType) +
           "^^%%3^^%%3^^%%4^^%%" + w + "^^%%" + h + "^^%%" + w + "^^%%" + h + "^^**";
}

// Each entry becomes a rule: the tag's name in a small box before (opening)
// or after (closing) the element; the resource pictures are not drawn.
bool AddGlyphs(TKxWebBrowser* browser, const std::string& entries) {
    QString rules;
    for (const QString& entry : QString::fromStdString(entries).split(QStringLiteral("^^**"), Qt::SkipEmptyParts)) {
        const QStringList fields = entry.split(QStringLiteral("^^%%"));
        if (fields.size() < 3 || !fields[0].startsWith(QStringLiteral("%%"))) continue;
        const QString tag = fields[0].mid(2);
        // The tag goes unquoted into the selector and quoted into the content, so anything but
        // ASCII letters and digits would break the rule.
        if (tag.isEmpty() || tag.contains(QRegularExpression(QStringLiteral("[^A-Za-z0-9]")))) continue;
        const bool closing = fields[2] == QStringLiteral("1");
        rules += QStringLiteral("%1::%2{content:'%3%1';font:9px sans-serif;color:#808080;border:1px solid "
                                "#c0c0c0;margin:0 1px}")
                     .arg(tag.toLower(), closing ? QStringLiteral("after") : QStringLiteral("before"),
                          closing ? QStringLiteral("/") : QString());
    }
    // The earlier glyph sheet is dropped before the new one is added, so calls replace and do not
    // pile up; empty entries leave an empty sheet. Adopted sheets are not part of the DOM, so
    // outerHTML does not contain them.
    return PageScriptBool(
        browser,
        QStringLiteral("(function(){const keep=document.adoptedStyleSheets.filter(s=>!s.kxGlyphs);"
                       " const s=new CSSStyleSheet(); s.kxGlyphs=true; s.replaceSync(%1); keep.push(s);"
                       " document.adoptedStyleSheets=keep; return true;})()")
            .arg(JsString(rules)));
}

// Only sheets carrying the flag set by AddGlyphs go; the page's other adopted sheets stay.
bool ClearGlyphTable(TKxWebBrowser* browser) {
    return PageScriptBool(browser,
                          QStringLiteral("(function(){document.adoptedStyleSheets="
                                         "document.adoptedStyleSheets.filter(s=>!s.kxGlyphs); return true;})()"));
}

}  // namespace kx
