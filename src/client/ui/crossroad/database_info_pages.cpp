/*
 * Asks the server for home pages and keeps the answers in Pages, where a page is identified by its
 * Name. Requests only send a command; the results come back later through ProcessStream, or
 * through ProcessCommand when there is no page. A delivered page becomes the current one and is
 * unpacked to disk for display, while a delivered list only adds names and captions. Pages and
 * lists may arrive in either order, since both look for an existing entry first.
 */
#include "client/ui/crossroad/database_info_pages.h"

#include "client/core/options/kartex_conf.h"
#include "common/files/folders.h"
#include "common/language/language_manager.h"
#include "common/templates/reports/report_streams.h"
#include "common/text/param_list.h"
#include "common/text/quoted_pair.h"
#include "common/text/text_case.h"
#include "common/xml/xml_utils.h"

namespace kx {
namespace {

std::string CurrentLanguageId() { return LanguageManager().GetLangID(); }

// The page shown in place of an info page when its folder cannot be made.
std::string FolderErrorPage(const std::string& folder) {
    // The "about:" prefix marks the text as the page itself, so DisplayText can hold it in place
    // of a file name.
    return "about:<html><head><meta http-equiv=\"Content-Type\" content=\"text/html; charset=" +
           KartexConf().DocumentCharset +
           "\"></head><body style=\"border:none; font-family:Tahoma, Arial; font-size:0.66em;overflow:auto;"
           "margin:8px;\">Nemohu vytvořit adresář " +
           folder + "</body></html>";
}

}  // namespace

void TDatabaseInfoPages::RequestPage(const std::string& location) {
    if (!Connection) return;
    ParamsTextBuilder params;
    // The solution is named only for schema 4; other versions get the language and the location
    // alone.
    if (GetDbVersion() == 4) params.Add("SOL_ID", SolId);
    params.Add("langid", CurrentLanguageId());
    std::string text = params.Text();
    // An empty location leaves the parameter out altogether.
    if (!location.empty()) text += "," + QuotedPair("location=" + location);
    SendCommand("getHomePage", text);
}

void TDatabaseInfoPages::RequestPageList() {
    if (!Connection) return;
    ParamsTextBuilder params;
    params.Add("SOL_ID", SolId).Add("langid", CurrentLanguageId()).Add("main", 0).Add("full", 0);
    SendCommand("getHomePageTemplates", params.Text());
}

void TDatabaseInfoPages::SetDefaultInfoPage(const std::string& location) {
    if (!Connection || GetDbVersion() != 4) return;
    SendCommand("setConfValue", ParamsTextBuilder().Add("SOL_ID", SolId).Add("cfg", "user_sol").Text() + "," +
                                    QuotedPair("section=INFOPAGE") + "," + QuotedPair("name=LOCATION") + "," +
                                    QuotedPair("value=" + location));
}

// Destroys the topics, so a pointer obtained from GetCurrentPage must not be used after this.
void TDatabaseInfoPages::Clear() {
    Pages.clear();
    CurrentIndex = -1;
    Loaded = false;
}

TCrossRoadTopic* TDatabaseInfoPages::GetCurrentPage() const {
    // CurrentIndex is -1 until the first page arrives and again after Clear.
    if (CurrentIndex < 0 || CurrentIndex >= static_cast<int>(Pages.size())) return nullptr;
    return Pages[static_cast<size_t>(CurrentIndex)].get();
}

// The comparison is exact, including case, and the first match wins.
int TDatabaseInfoPages::IndexOfPage(const std::string& name) const {
    for (size_t i = 0; i < Pages.size(); ++i)
        if (Pages[i]->Name == name) return static_cast<int>(i);
    return -1;
}

void TDatabaseInfoPages::ProcessStream(TPrcResponse& response) {
    const std::string& text = response.StreamName;
    // The stream name carries the parameters after its first blank: "homePage location=news" gives
    // the name "homePage" and the parameters "location=news". Without a blank the whole text is
    // the name.
    const size_t blank = text.find(' ');
    const std::string name = text.substr(0, blank);
    const std::string paramsText = blank == std::string::npos ? std::string() : text.substr(blank + 1);
    if (SameTextAscii(name, "homePage"))
        TakePage(response, paramsText);
    else if (SameTextAscii(name, "homePageTemplates"))
        ReadPageList(response.Stream);
    // The base lowers the pending count after this answer.
    Loaded = PendingCount <= 1;
}

void TDatabaseInfoPages::ProcessCommand(TPrcResponse& response) {
    // The event name is compared without regard to case, but the parameters must be exactly
    // "none".
    if (SameTextAscii(response.Event, "homePage") && response.Params == "none" && OnNoHomePage) OnNoHomePage();
}

void TDatabaseInfoPages::TakePage(TPrcResponse& response, const std::string& paramsText) {
    const std::string location = ParamValue(SplitCommaQuoted(paramsText), "location");
    int index = IndexOfPage(location);
    if (index < 0) {
        Pages.push_back(std::make_unique<TCrossRoadTopic>(location, &response.Stream, paramsText));
        index = static_cast<int>(Pages.size()) - 1;
    } else {
        // Only the content is replaced, so a caption that ReadPageList put into Params survives a
        // reload.
        Pages[static_cast<size_t>(index)]->Content = response.Stream;
    }
    // The index is set before the text is prepared, so the page is current even when its folder
    // cannot be made.
    CurrentIndex = index;
    PrepareInfoPageText(*Pages[static_cast<size_t>(index)]);
}

void TDatabaseInfoPages::ReadPageList(const std::string& xml) {
    const XmlDocument doc = LoadXMLDocumentFromStream(xml);
    // An answer without a document element leaves the known pages as they are.
    if (!HasDocumentElement(doc)) return;
    for (const XmlNode& element : doc.root().children()) {
        const std::string name = element.child("NAME").text();
        const std::string caption = element.child("CAPTION").text();
        // A page already known keeps its content and its place; only its caption is refreshed.
        const int index = IndexOfPage(name);
        if (index >= 0) {
            SetParamValue(Pages[static_cast<size_t>(index)]->Params, "caption", caption);
            continue;
        }
        auto page = std::make_unique<TCrossRoadTopic>(name);
        SetParamValue(page->Params, "caption", caption);
        // New pages go to the end, which keeps CurrentIndex pointing at the same page.
        Pages.push_back(std::move(page));
    }
}

void PrepareInfoPageText(TCrossRoadTopic& page) {
    const std::string folder = ClientFolders().ReportsFolder;
    // The folder is made before unpacking, because the streams are written into it. On failure
    // nothing is unpacked and the error text becomes the page.
    if (folder.empty() || !ForceFolder(folder)) {
        page.DisplayText = FolderErrorPage(folder);
        return;
    }
    std::string mainFile;
    ExtractReportStreams(page.Content, folder, mainFile);
    page.DisplayText = mainFile;
}

}  // namespace kx
