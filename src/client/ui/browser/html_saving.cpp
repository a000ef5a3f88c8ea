/*
 * Reads the shown page through scripts and turns it into strings, streams or files. HTML for
 * saving is first relabelled as windows-1250 inside the page, then converted from UTF-8 to those
 * bytes; plain text takes a lenient conversion instead. SaveWebDocument picks the format by
 * extension and builds HTML and text in memory before touching the target. The source view skips
 * relabelling and conversion, and writes UTF-8 to a temporary file.
 */
#include "client/ui/browser/html_saving.h"

#include <QDesktopServices>
#include <QUrl>

#include <fcntl.h>
#include <unistd.h>

#include <cstdlib>
#include <filesystem>
#include <sstream>

#include "client/ui/browser/html_loading.h"
#include "client/ui/browser/kx_web_browser.h"
#include "client/ui/browser/web_archive.h"
#include "common/files/atomic_file.h"
#include "common/files/folders.h"
#include "common/text/code_pages.h"

namespace kx {
namespace {

// An empty result can mean no document, no answer or a value that is itself empty; callers that
// must tell a missing document apart check HasHtmlDocument first.
std::string PageString(TKxWebBrowser* browser, const QString& script) {
    if (!HasHtmlDocument(browser)) return {};
    QVariant value;
    if (!browser->RunScript(script, value)) return {};
    return value.toString().toStdString();
}

// "Report.MHT" gives ".mht", and a name without an extension gives "". Only ASCII letters are
// folded, so the result does not depend on the locale.
std::string LowerExtension(const std::string& fileName) {
    std::string ext = std::filesystem::path(fileName).extension().string();
    for (char& c : ext)
        if (c >= 'A' && c <= 'Z') c = static_cast<char>(c - 'A' + 'a');
    return ext;
}

// A single write may take fewer bytes than it was given, so the rest is offered again until
// nothing is left.
bool WriteAll(int fd, std::string_view bytes) {
    while (!bytes.empty()) {
        const ssize_t n = ::write(fd, bytes.data(), bytes.size());
        if (n < 0) return false;
        bytes.remove_prefix(static_cast<size_t>(n));
    }
    return true;
}

}  // namespace

// With a charset of windows-1250, "text/html; charset=utf-8" becomes "text/html;
// charset=windows-1250"; the match stops at a semicolon, so later parameters survive. JsString
// quotes the name for use as the script's argument.
std::string GetWebDocumentHtml(TKxWebBrowser* browser, std::string_view declaredCharset) {
    if (declaredCharset.empty()) return PageString(browser, QStringLiteral("document.documentElement.outerHTML"));
    // A copy is relabelled (or, without a declaration, gets one), so the
    // bytes written and the charset they claim agree when read again.
    return PageString(browser,
                      QStringLiteral("(function(cs){const c=document.documentElement.cloneNode(true); let named=false;"
                                     " for(const m of c.querySelectorAll('meta[charset]')){"
                                     "  m.setAttribute('charset', cs); named=true; }"
                                     " for(const m of c.querySelectorAll('meta[http-equiv]'))"
                                     "  if(m.httpEquiv.toLowerCase()==='content-type' && /charset=/i.test(m.content)){"
                                     "   m.content=m.content.replace(/charset=[^;]*/i, 'charset='+cs); named=true; }"
                                     " const head=c.querySelector('head');"
                                     " if(!named && head){ const m=document.createElement('meta');"
                                     "  m.setAttribute('charset', cs); head.insertBefore(m, head.firstChild); }"
                                     " return c.outerHTML;})(%1)")
                          .arg(JsString(std::string(declaredCharset))));
}

std::string GetWebDocumentText(TKxWebBrowser* browser) {
    return PageString(browser, QStringLiteral("document.documentElement.innerText"));
}

// Characters with a windows-1250 byte become that byte; others become decimal references, such as
// U+03B1 to "&#945;". DecodeUtf8 moves pos past each character it reads, which is what advances
// the loop.
std::string Utf8ToCp1250Html(std::string_view html) {
    std::string out;
    out.reserve(html.size());
    size_t pos = 0;
    while (pos < html.size()) {
        char32_t cp = 0;
        try {
            cp = DecodeUtf8(html, pos);
        } catch (...) {
            // A broken byte cannot be named; keep its place visible.
            ++pos;
            out += '?';
            continue;
        }
        char byte = 0;
        if (CodePointToCp1250(cp, byte))
            out += byte;
        else
            out += "&#" + std::to_string(static_cast<uint32_t>(cp)) + ';';
    }
    return out;
}

bool SaveWebDocumentToStream(TKxWebBrowser* browser, std::ostream& stream) {
    try {
        if (!HasHtmlDocument(browser)) return false;
        // The charset declared here must stay the one Utf8ToCp1250Html writes, or the saved page
        // would be read back with wrong characters.
        const std::string html = GetWebDocumentHtml(browser, kDocumentCharset);
        stream << Utf8ToCp1250Html(html);
        return static_cast<bool>(stream);
    } catch (...) {
        return false;
    }
}

bool SaveWebDocumentTextToStream(TKxWebBrowser* browser, std::ostream& stream) {
    try {
        if (!HasHtmlDocument(browser)) return false;
        // Plain text has no character references to fall back on, hence the lenient conversion.
        stream << Utf8ToCp1250Lenient(GetWebDocumentText(browser));
        return static_cast<bool>(stream);
    } catch (...) {
        return false;
    }
}

bool SaveWebDocument(TKxWebBrowser* browser, const std::string& fileName) {
    try {
        if (!HasHtmlDocument(browser)) return false;
        const std::string ext = LowerExtension(fileName);
        // An archive is written by its own routine straight to the name, so it bypasses the memory
        // buffer below.
        if (ext == ".mht") return SaveWebDocumentAsMht(browser, fileName);
        // The whole content first: a page that stops answering leaves the
        // old file as it was.
        std::ostringstream content;
        const bool ok =
            ext == ".txt" ? SaveWebDocumentTextToStream(browser, content) : SaveWebDocumentToStream(browser, content);
        if (!ok) return false;
        WriteFileAtomic(fileName, content.str());
        return true;
    } catch (...) {
        return false;
    }
}

std::string WriteWebDocumentSourceFile(TKxWebBrowser* browser) {
    if (!HasHtmlDocument(browser)) return {};
    const std::string html = GetWebDocumentHtml(browser);
    // mkstemps: a fresh name no one else can have prepared, mode 0600.
    std::string name = (std::filesystem::path(GetTempFolder()) / "kxsourceXXXXXX.txt").string();
    // The 4 is the length of ".txt", the part after the X's that mkstemps must leave alone; change
    // both together. The X's are replaced inside name itself, which is why name is what gets
    // returned.
    const int fd = ::mkstemps(name.data(), 4);
    if (fd < 0) return {};
    const bool ok = WriteAll(fd, html);
    // close comes first in the condition so the descriptor is released even when writing failed.
    // It can also report a late write error, and either failure removes the partial file.
    if (::close(fd) != 0 || !ok) {
        ::unlink(name.c_str());
        return {};
    }
    return name;
}

bool ViewWebDocumentSource(TKxWebBrowser* browser) {
    const std::string name = WriteWebDocumentSourceFile(browser);
    // openUrl only hands the file to the viewer, so the file is left in place for it to read.
    return !name.empty() && QDesktopServices::openUrl(QUrl::fromLocalFile(QString::fromStdString(name)));
}

}  // namespace kx
