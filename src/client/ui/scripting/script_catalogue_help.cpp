/*
 * Builds the HTML help pages as text and writes them to the script help folder. HelpPageHtml,
 * HelpIndexHtml and HelpListHtml share one page head and only return text; WriteHelpText does the
 * conversion and the saving. The index page shows the list page in one frame and opens the list's
 * links in the other, so the frame name and the link target must agree.
 */
#include "client/ui/scripting/script_catalogue_help.h"

#include <QByteArray>
#include <QUrl>

#include <optional>

#include "client/ui/scripting/script_catalogue_item.h"
#include "common/files/file_utils.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/text/code_pages.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/xml/xml_markup.h"

namespace kx {
namespace {

constexpr std::string_view kHelpTitle = "Brandel / Pavora - script help.";
constexpr std::string_view kIndexTitle = "Brandel / Pavora - functions.";
// The charset named here must match the encoding WriteHelpText saves in, or a browser shows
// accented letters wrongly.
constexpr std::string_view kHelpContentType =
    "<META http-equiv=\"Content-Type\" content=\"text/html; charset=windows-1250\">";
constexpr std::string_view kHelpNormalFont = "font-family: Arial; font-size: 10pt";
constexpr std::string_view kHelpSmallFont = "font-family: Arial; font-size: 8pt";

// Collects an HTML text one line at a time, each line ending with CR LF.
class THelpHtmlLines {
public:
    // Each call ends a line, so the parts of one tag must be joined before they are passed. An
    // empty string gives a blank line, and so does a text that already ends with CR LF, such as
    // the page head.
    THelpHtmlLines& operator<<(std::string_view line) {
        text_.append(line).append("\r\n");
        return *this;
    }
    const std::string& Text() const { return text_; }

private:
    std::string text_;
};

std::string HelpEscaped(std::string_view text) { return XmlEscapeText(text); }

// The page's head; a description of nullopt writes no description META.
std::string HelpPageHead(std::string_view title, std::optional<std::string_view> description, std::string_view base) {
    THelpHtmlLines out;
    out << "<HTML>" << "<HEAD>" << "<TITLE>" + std::string(title) + "</TITLE>" << kHelpContentType;
    if (description) out << "<META name=\"description\" content=\"" + HelpEscaped(*description) + "\">";
    if (!base.empty()) out << "<BASE target=\"" + std::string(base) + "\">";
    out << "</HEAD>";
    return out.Text();
}

std::string HelpSignatureLine(const Tfunc_proposal_item& item) {
    // A function Foo with the parameter a: Integer and the result Boolean gives "function
    // <b>Foo</b>(<i>a: Integer</i>)<b> : Boolean</b>". Only a procedure goes without the result
    // part.
    std::string line = HelpEscaped(item.Kind) + " <b>" + HelpEscaped(item.Name) + "</b>(<i>" +
                       HelpEscaped(item.Params) + "</i>)";
    if (item.Kind != "procedure") line += "<b> : " + HelpEscaped(item.ResultType) + "</b>";
    return line;
}

void AppendHelpParameterTable(THelpHtmlLines& out, std::string_view params) {
    const StringList list = SplitStr(params, ";", false);
    if (list.empty()) return;
    const std::string cellStyle = " style=\"" + std::string(kHelpSmallFont) + "\"";
    out << "<TABLE cellspacing=\"0\" cellpadding=\"0\" border=\"0\">";
    // One row for each part between semicolons: "a: Integer; b: String" gives two. The second cell
    // holds the same fixed text in every row.
    for (const std::string& param : list) {
        out << "<TR height=\"14\">" << "<TD nowrap" + cellStyle + ">" << HelpEscaped(param) + "&nbsp;&nbsp;" << "</TD>"
            << "" << "<TD" + cellStyle + ">" << "<i>// popis parametru</i>" << "</TD>" << "" << "</TR>";
    }
    out << "</TABLE>";
}

// The link text of a page: its file name before ".htm".
std::string HelpPageTitle(std::string_view fileName) {
    // The search ignores case, but the result keeps it: "Copy.HTM" gives "Copy". Without ".htm"
    // the position is npos and substr returns the whole name.
    const size_t pos = AsciiLowerCase(fileName).find(".htm");
    return std::string(fileName.substr(0, pos));
}

}  // namespace

std::string ScriptHelpFolder() {
    // The closing slash is part of the result, because callers append a file name directly to it.
    // The folder is ensured again on each call.
    const std::string folder = GetUserDataFolder(TSpecialFolder::CommonAppData) + "Help/ScriptHelp/";
    ForceFolder(folder);
    return folder;
}

std::string HelpPagePath(std::string_view name) {
    // The test for ".." looks at the whole name, so "a..b.htm" is refused as well as "../a.htm".
    // Callers must check for the empty result.
    if (name.empty() || name.find_first_of("/\\") != std::string_view::npos ||
        name.find("..") != std::string_view::npos) {
        return {};
    }
    return ScriptHelpFolder() + std::string(name);
}

std::string HelpPageHtml(const Tfunc_proposal_item& item) {
    THelpHtmlLines out;
    out << HelpPageHead(kHelpTitle, item.Name, "_top");
    out << "<BODY>" << "<SPAN style=\"" + std::string(kHelpNormalFont) + "\">" << "" << HelpSignatureLine(item) << ""
        << "</SPAN>";
    // An entry with a declaration but no parameters still gets the heading; only the table is left
    // out.
    if (!item.Declaration.empty()) {
        out << "<SPAN style=\"" + std::string(kHelpSmallFont) + "\">" << "" << "<hr><b>Popis parametrů:</b><br>" << ""
            << "</SPAN>";
        AppendHelpParameterTable(out, item.Params);
    }
    out << "</BODY>" << "</HTML>";
    return out.Text();
}

std::string HelpIndexHtml(std::string_view contentPage) {
    THelpHtmlLines out;
    out << HelpPageHead(kIndexTitle, "functions list", "");
    // The frame name "content" is the target that HelpListHtml gives its links. If one changes
    // without the other, pages no longer open in this frame.
    out << "<FRAMESET cols=\"20%,80%\" border=\"1\">" << "<FRAME src=\"_flist.htm\">"
        << "<FRAME name=\"content\" src=\"" + HelpEscaped(contentPage) + "\">" << "</FRAMESET>" << "</HTML>";
    return out.Text();
}

std::string HelpListHtml(const std::string& folder) {
    THelpHtmlLines out;
    out << HelpPageHead(kIndexTitle, std::nullopt, "content");
    out << "<BODY bgcolor=\"#EEEEEE\">";
    TFileList pages;
    FindFiles(folder, pages, "*.htm");
    for (const std::string& page : pages) {
        const std::string name = page.substr(page.find_last_of('/') + 1);
        // The link needs the encoded name and the visible text the HTML-escaped one: "My Page.htm"
        // links to "My%20Page.htm" and reads "My Page".
        const QByteArray href = QUrl::toPercentEncoding(QString::fromStdString(name));
        out << "<A href=\"" + href.toStdString() + "\" target=\"content\">" + HelpEscaped(HelpPageTitle(name)) +
                   "</A><br>";
    }
    out << "</BODY>" << "</HTML>";
    return out.Text();
}

void WriteHelpIndex(std::string_view contentPage) {
    const std::string folder = ScriptHelpFolder();
    WriteHelpText(folder + "_index.htm", HelpIndexHtml(contentPage));
    const std::string list = folder + "_flist.htm";
    // An existing list is kept, so a page added later is listed only if _flist.htm is gone before
    // this call.
    if (!FileExistsEx(list)) WriteHelpText(list, HelpListHtml(folder));
}

std::string HelpNotFoundPage(std::string_view word) {
    // The word is escaped before it goes into the text, because the "about:" form is shown as HTML
    // by ShowHelpPageIn. A translation without that prefix is opened there as an address.
    return LangFormat("PASS_NOTFOUND", {HelpEscaped(word)},
                      "about:<font color=\"red\">Nápověda pro výraz \"<b>%s</b>\" nebyla nalezena.</font>");
}

bool WriteHelpText(const std::string& path, std::string_view html) {
    const size_t slash = path.find_last_of('/');
    if (slash != std::string::npos) ForceFolder(path.substr(0, slash));
    return SaveStringToFile(Utf8ToCp1250Lenient(html), path);
}

}  // namespace kx
