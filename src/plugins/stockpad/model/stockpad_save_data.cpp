/*
 * Renders the reports of a save and submits the resulting list of writes. SaveData hands the
 * template over once, then RenderReport passes each data document to the client, asks for the
 * report and has the answered file turned into HTML. The HTML is parked in the documents and the
 * manager, and BuildSaveScript picks up the documents' share from there. The order matters:
 * template before data, data before the report request, and all rendering before the script is
 * built.
 */
#include "plugins/stockpad/model/stockpad_save_data.h"

#include <system_error>

#include "common/language/language_manager.h"
#include "common/logging/errors.h"
#include "common/text/date_format.h"
#include "common/text/format_settings.h"
#include "common/xml/xml_utils.h"
#include "plugins/stockpad/model/stockpad_dm.h"
#include "plugins/stockpad/model/stockpad_report_data.h"
#include "plugins/stockpad/model/stockpad_save_script.h"
#include "plugins/support/app_main_request.h"

namespace kx::stockpad {
namespace {

// An answer to request 11 that stands for a failed report although the call itself succeeded.
constexpr std::string_view kNoReport = "about:NavigationFailure";

std::string NotRendered(const std::string& reason) {
    return LangFormat("ERR_REPORT_NOT_RENDERED", {reason}, "Tiskovou sestavu nelze vytvořit (%s), nic nebylo uloženo.");
}

// Sends a request to the client; its answer, raising when it gave none.
std::string CallHostText(uint8_t requestType, std::string text) {
    // text works both ways: it goes in as the request and comes back as the answer, or as the
    // reason when the result is not zero.
    if (CallAppMainRequest(requestType, text) != 0) throw EKxError(NotRendered(text));
    return text;
}

struct TRendered {
    std::string Html, HtmlFile;
};

// The client renders data with the template it keeps; the answer names the
// data file it wrote beside the report, and the style sheet named by the
// report's kind lies beside it.
TRendered RenderReport(const XmlDocument& data, const std::string& request, const std::string& kind) {
    // The answer is not used here, only a failure matters. The data must reach the client before
    // request 11 asks for the report.
    CallHostText(10, ReportDataText(data));
    const std::filesystem::path file = CallHostText(11, request);
    // With an error code the file test does not throw; a path that cannot be examined simply
    // counts as no file.
    std::error_code error;
    if (file.empty() || file == kNoReport || !std::filesystem::is_regular_file(file, error))
        throw EKxError(NotRendered(file.string()));
    std::filesystem::path sheet = file;
    // Only the extension changes: r1.xml with kind "xsl" gives r1.xsl, and r1.html is the path
    // recorded for the HTML.
    sheet.replace_extension("." + kind);
    std::filesystem::path htmlFile = file;
    htmlFile.replace_extension(".html");
    return {TransformReportFiles(file, sheet), htmlFile.string()};
}

}  // namespace

std::string TransformReportFiles(const std::filesystem::path& dataFile, const std::filesystem::path& styleSheet) {
    std::string error;
    const XmlDocument data = LoadXMLDocumentFromFileEx(dataFile, error);
    // Both tests are needed, as a file can load without an error text and still have no root
    // element; the reason after the colon is then empty.
    if (!error.empty() || !HasDocumentElement(data)) throw EKxError(NotRendered(dataFile.string() + ": " + error));
    const XmlDocument sheet = LoadXMLDocumentFromFileEx(styleSheet, error);
    if (!error.empty() || !HasDocumentElement(sheet))
        throw EKxError(NotRendered(styleSheet.string() + ": " + error));
    // Whatever the transformation throws is turned into EKxError, so callers meet one type with a
    // readable reason.
    try {
        return TransformXML(data, sheet);
    } catch (const std::exception& e) {
        throw EKxError(NotRendered(e.what()));
    }
}

void SaveData(TStockpadDM& manager, std::function<void(TTCPCommand&)> done) {
    TReport* report = manager.Report;
    if (!report)
        throw EKxError(LangConst("ERR_NO_REPORT_SELECTED", "Není vybrána tisková sestava, nic nebylo uloženo."));
    // Taken once, so that the reports, the attached document's name and the script all carry the
    // same time.
    const TDateTime saveTime = Now();
    // Sent once ahead of the loop; the client uses this template for every rendering that follows.
    CallHostText(9, report->TemplateText);
    const std::string request =
        "TCP_Connection=" + ServerCommander().GetConnectionID() + "\r\nlocation=" + report->Storage.Location;
    const std::shared_ptr<const FormatSettings> settings = RegionalSettings();
    const std::string documentName =
        LangFormat("STR_APPENDED_DOCUMENT",
                   {FormatDateTime(settings->shortDateFormat + " " + settings->longTimeFormat, saveTime, *settings)});
    XmlDocument summary = NewReportDataDocument(manager.UserName, saveTime);
    for (TMoveable* document : manager.Moveables) {
        XmlDocument data = NewReportDataDocument(manager.UserName, saveTime);
        // Each row is written twice, into the document's own data and into the summary. The
        // summary is complete only after the loop, which is why it is rendered last.
        if (!AppendReportRow(data, *document) || !AppendReportRow(summary, *document))
            throw EKxError(LangFormat("ERR_DOCUMENT_NOT_WRITTEN", {document->Caption()},
                                      "Doklad %s nelze zapsat do skriptu."));
        TRendered rendered = RenderReport(data, request, report->Kind);
        // TMoveable::WriteStatements reads the name and the HTML, so they must be in place before
        // BuildSaveScript runs.
        document->DocumentName = documentName;
        document->DocumentHtml = std::move(rendered.Html);
        document->DocumentHtmlFile = std::move(rendered.HtmlFile);
    }
    TRendered rendered = RenderReport(summary, request, report->Kind);
    manager.SummaryHtml = std::move(rendered.Html);
    manager.SummaryHtmlFile = std::move(rendered.HtmlFile);
    std::string stream;
    // Building the script can still raise, and that happens before anything is sent to the server.
    SaveXMLDocumentToStream(BuildSaveScript(manager, saveTime), stream);
    ServerCommander().SendCommand("writeObjects", "", &manager, stream, std::move(done));
}

}  // namespace kx::stockpad
