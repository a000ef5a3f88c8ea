/*
 * Carries a report run through steps that start one another: template, parameters, query, graphs,
 * output. State records which step is waiting, and since HandleStreamReply reads a reply by State,
 * it is set before the request goes out. With a server the chain pauses after a request and the
 * reply resumes it; container runs pass through the same steps in one go, using callbacks. An
 * exception in a step ends the run through Guarded, and the names set in PrepareOutputNames decide
 * where the later steps write.
 */
#include "common/templates/reports/report_engine.h"

#include <array>
#include <filesystem>

#include "common/files/file_utils.h"
#include "common/files/folders.h"
#include "common/templates/barcodes/barcode_pictures.h"
#include "common/templates/graphs/graph_engine.h"
#include "common/templates/reports/report_files.h"
#include "common/text/quoted_pair.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/text/whole_number.h"

namespace kx {

namespace {

constexpr std::string_view kBlank = "about:blank";
constexpr std::string_view kFailure = "about:NavigationFailure";
constexpr std::string_view kCanceled = "about:NavigationCanceled";

// Root children the engine itself knows; any other element is an extension.
constexpr std::array<std::string_view, 6> kKnownElements = {"QUERY", "MAIN", "PARAMETER", "GRAPH", "PP_TEMPLATE",
                                                            "EXTERNAL"};

bool IsKnownElement(std::string_view name) {
    for (std::string_view known : kKnownElements)
        if (known == name) return true;
    return false;
}

}  // namespace

std::string SolIdPair(int64_t solId) { return QuotedPair("SOL_ID=" + std::to_string(solId)); }

// Cuts at the last separator, then at the last dot: "C:\reports\sales.v2.rpt" gives "sales.v2". A
// location such as "in/.rpt" gives an empty name, which TemplateReady refuses.
std::string TReportEngine::ReportName(std::string_view location) {
    const size_t slash = location.find_last_of("/\\");
    std::string name(slash == std::string_view::npos ? location : location.substr(slash + 1));
    const size_t dot = name.rfind('.');
    if (dot != std::string::npos) name.erase(dot);
    return name;
}

// StartQuery and StartGraphs use this to choose between asking for data and working with what is
// already on disk.
bool TReportEngine::Sends() const {
    return (ServerMode() || SendWithoutConnection) && OnSendCommand && OnSendStream;
}

void TReportEngine::Send(const std::string& command, const std::string& params) {
    OnSendCommand(Connection, command, ServerMode() ? RequesterId : std::string(), params);
}

void TReportEngine::SendStream(const std::string& stream, const std::string& params, const std::string& command) {
    OnSendStream(Connection, stream, 0, ServerMode() ? RequesterId : std::string(), params, command);
}

// Run, HandleStreamReply and the deferred parameter step wrap their work in this, so an exception
// thrown deep in the chain ends the run through Fail instead of reaching the caller. Exceptions
// not derived from std::exception pass through.
void TReportEngine::Guarded(const std::function<void()>& step) {
    try {
        step();
    } catch (const std::exception& e) {
        Fail(e.what());
    }
}

// Going idle makes the reply handlers drop whatever still arrives for this run. Texts pile up in
// ErrorText until the next Start clears it, while OnError gets just the new one.
void TReportEngine::Fail(const std::string& text, const std::string& fileName) {
    State = rsIdle;
    DocumentURL = kFailure;
    if (!ErrorText.empty()) ErrorText += "\r\n";
    ErrorText += text;
    if (OnError) OnError(*this, text, fileName);
}

// breakQuery is true when the server is waiting for query parameters. TemplateReady passes false,
// because at that point no query has been sent.
void TReportEngine::CancelRun(bool breakQuery) {
    State = rsIdle;
    DocumentURL = kCanceled;
    if (breakQuery && Sends()) Send("cxQueryBreak", "");
    if (OnCanceled) OnCanceled(*this);
}

void TReportEngine::SetUpContainerRun(std::string_view paramText, bool compressed) {
    ContainerMode = true;
    // The given values count as final: ApplyParams then does not call OnReportParams.
    ParamsGiven = true;
    Compressed = compressed;
    Params = ParseParamsText(paramText);
    Storage.Location = ParamValue(Params, "location");
    SolID = WholeNumberOr(ParamValue(Params, "SOL_ID"), 0);
}

std::string TReportEngine::OneLineErrorText() const {
    std::string text = ErrorText;
    for (size_t at = 0; (at = text.find("\r\n", at)) != std::string::npos; at += 2) text.replace(at, 2, "\\n");
    return text;
}

void TReportEngine::Run() {
    Guarded([this] { Start(); });
}

void TReportEngine::Start() {
    if (ContainerMode) {
        // Has to happen before TemplateReady, which already adds barcode pictures to Results;
        // clearing later, when the query result arrives, would lose them.
        Results = THKStreams();
        Results.Compressed = Compressed;
        QueryResult.clear();
    }
    ErrorText.clear();
    ExtensionErrors.clear();
    DocumentURL = kBlank;
    Online = false;
    State = rsWaitTemplate;
    if (ContainerMode) {
        if (OnLoadTemplate) {
            std::string stream;
            OnLoadTemplate(Storage, stream);
            Template.LoadFromStream(stream);
        }
        Template.RememberStorage(Storage);
        Online = true;
        TemplateReady();
        return;
    }
    if ((!ServerMode() && Storage.Location.empty()) || !OnSendCommand || !OnSendStream)
        throw EReportError("Some of required initial parameters are not specified.");
    OutputFolder = IncludeTrailingSlash(OutputFolder.empty() ? GetAppRootFolder() : OutputFolder);
    ForceFolder(OutputFolder);
    if (ServerMode()) {
        Template.RememberStorage(Storage);
        Send("getTemplate", BuildTemplateParams(Storage, 1, -1) + "," + SolIdPair(SolID));
        return;
    }
    if (!FileExistsEx(Storage.Location)) throw EReportError("Template not found.");
    Template.LoadFromFile(Storage.Location);
    TemplateReady();
}

// The order matters: the names are needed to create the folder, and the folder has to be emptied
// before ApplyParams draws barcode pictures into it.
void TReportEngine::TemplateReady() {
    QueryRequestParams.clear();
    State = rsTemplateReady;
    const int kind = Template.GetOutputKind();
    if (kind == 0) throw EReportError("This is not a report template.\r\n" + Template.ParseError().Reason);
    const std::string reportName = ReportName(Storage.Location);
    // Every output name derives from the report name, and a disk run empties
    // the report folder: without a name that would be the output folder.
    if (reportName.empty() || reportName == "." || !IsContainedEntryName(reportName))
        throw EReportError("The report template has no name.");
    PrepareOutputNames(reportName, kind);
    if (!ContainerMode) PrepareReportFolder();
    ApplyParams(reportName);
    // Refused parameters, or a Cancel called from the OnReportParams handler, show up here as
    // rsCanceled.
    if (State == rsCanceled) {
        CancelRun(false);
        return;
    }
    StartQuery();
}

// An html template "sales" with a query and the output folder "out/" gives ReportFile
// "out/sales.htm", ReportFolder "out/sales/" and QueryResultFile "out/sales.xml". Html reports are
// shown through ReportFile; for xsl and css the shown document is the query result, and the
// request also carries the style sheet's name.
void TReportEngine::PrepareOutputNames(const std::string& reportName, int kind) {
    ReportFile = OutputFolder + reportName;
    QueryRequestParams = QuotedPair("extSubdir=" + reportName);
    ReportFolder = ReportFile + "/";
    // The empty name tells StartQuery that the template has no query.
    QueryResultFile = Template.HasQuery() ? ReportFile + ".xml" : std::string();
    if (kind == 1) {
        ReportFile += ".htm";
        DocumentURL = ReportFile;
    } else if (kind == 2) {
        ReportFile += ".xsl";
        DocumentURL = QueryResultFile;
        QueryRequestParams += "," + QuotedPair("xslStyle=" + reportName + ".xsl");
    } else {
        ReportFile += ".css";
        DocumentURL = QueryResultFile;
        QueryRequestParams += "," + QuotedPair("cssStyle=" + reportName + ".css");
    }
}

void TReportEngine::PrepareReportFolder() {
    if (!ForceFolder(ReportFolder)) throw EReportError("Cannot create the report folder " + ReportFolder + ".");
    if (ClearReportFolder && !ClearFolder(ReportFolder))
        throw EReportError("Cannot empty the report folder " + ReportFolder + ".");
}

void TReportEngine::ApplyParams(const std::string& reportName) {
    if (Template.GetParamCount() == 0) {
        if (Template.SubstituteOptions()) Template.SubstituteParams();
        return;
    }
    Template.SetParamValues(Params);
    if (!ParamsGiven && OnReportParams) {
        TReportParamList list = Template.GetParams();
        if (OnReportParams(*this, list)) {
            for (const TReportParam& p : list) Template.UpdateParam(p.Name, p);
        } else {
            State = rsCanceled;
        }
    }
    if (State != rsTemplateReady) return;
    // Has to come before the substitution: it replaces the value of a barcode parameter with the
    // path of its picture, and SubstituteParams then puts that path into the main part.
    DrawBarcodes(reportName);
    Template.SubstituteParams();
}

void TReportEngine::DrawBarcodes(const std::string& reportName) {
    const TReportParamList params = Template.GetParams();
    std::vector<TBarcodeRequest> requests;
    // Leads from a request back to its parameter: with a string at 0 and barcodes at 1 and 2,
    // paramOf is {1, 2}, so the picture of request 1 belongs to parameter 2.
    std::vector<size_t> paramOf;
    for (size_t i = 0; i < params.size(); ++i) {
        if (params[i].Kind != rpkBarcode) continue;
        requests.push_back({params[i].Formatted, params[i].Value});
        paramOf.push_back(i);
    }
    for (TBarcodePicture& picture : DrawBarcodePictures(requests)) {
        const std::string name = ReportFolder + picture.FileName;
        if (ContainerMode) AddEntry(name, std::move(picture.Svg), false);
        else if (!SaveStreamToFile(picture.Svg, name)) continue;  // the number stays used
        TReportParam param = params[paramOf[picture.Request]];
        param.Value = reportName + "/" + picture.FileName;
        Template.UpdateParam(param.Name, param);
    }
}

void TReportEngine::StartQuery() {
    if (QueryResultFile.empty()) {
        StartGraphs();
        return;
    }
    if (ContainerMode) {
        // Nothing on disk can stand in for the query here.
        if (!OnExecuteQuery) throw EReportError("Query result was not found.");
        State = rsQueryRunning;
        std::string result, error;
        OnExecuteQuery(Template.GetQueryStorage(), result, error, QueryTag, Params, QueryRequestParams);
        if (!error.empty()) throw EReportError(error);
        StoreResults(result);
        return;
    }
    if (Sends()) {
        State = rsQueryRunning;
        std::string text = BuildTemplateParams(Template.GetQueryStorage(), 2, -1);
        if (!QueryRequestParams.empty()) text += "," + QueryRequestParams;
        // The full text is kept because SendStream passes it again along with the query
        // parameters.
        QueryRequestParams = text + "," + SolIdPair(SolID) + ",ver=4.0";
        Send("cxQueryExecute", QueryRequestParams);
        return;
    }
    // The result file lies beside the report folder, not in it, so PrepareReportFolder has not
    // deleted it.
    if (!FileExistsEx(QueryResultFile)) throw EReportError("Query result was not found.");
    Online = false;
    StartGraphs();
}

void TReportEngine::HandleCommandReply(const std::string& command, const std::string& text) {
    if (!(ServerMode() || SendWithoutConnection) || State == rsIdle || State == rsCanceled) return;
    if (SameTextAscii(command, "commandFail")) Fail(text);
}

void TReportEngine::HandleStreamReply(const std::string& stream, bool mfStream) {
    if (!(ServerMode() || SendWithoutConnection) || State == rsIdle) return;
    Guarded([&] {
        // A reply does not say which request it answers, so State decides what it means. After
        // Cancel the state matches no case and the reply is dropped.
        switch (State) {
        case rsWaitTemplate:
            Template.LoadFromStream(stream);
            Template.RememberStorage(Storage);
            Online = true;
            TemplateReady();
            break;
        case rsQueryRunning:
            if (mfStream) StoreResults(stream);
            else QueryParamsArrived(stream);
            break;
        case rsGraphs:
            DrawGraph(stream, Template.GetGraph(GraphIndex));
            break;
        default:
            break;
        }
    });
}

void TReportEngine::QueryParamsArrived(const std::string& document) {
    // Answers one request with the document already held in ParamsStream, without asking. Clearing
    // the flag lets a further request go to OnQueryParams.
    if (ResendParams) {
        ResendParams = false;
        SendStream(ParamsStream, QueryRequestParams, "cxQuerySetParams");
        return;
    }
    if (!OnDefer) {
        AskQueryParams(document);
        return;
    }
    // The document is captured by value because the step can run after the reply handler has
    // returned; the engine must still exist then. The run may have been canceled meanwhile, hence
    // the state check, and the handler's Guarded no longer covers the step, hence a new one.
    OnDefer([this, document] {
        if (State == rsQueryRunning) Guarded([&] { AskQueryParams(document); });
    });
}

// The handler edits ParamsStream itself, so the accepted version stays there for a later run with
// ResendParams. Without a handler the run is canceled just as on a refusal.
void TReportEngine::AskQueryParams(const std::string& document) {
    ParamsStream.clear();
    bool accepted = false;
    if (OnQueryParams) {
        ParamsStream = document;
        accepted = OnQueryParams(*this, ParamsStream);
    }
    if (accepted) SendStream(ParamsStream, QueryRequestParams, "cxQuerySetParams");
    else CancelRun(true);
}

void TReportEngine::StoreResults(const std::string& stream) {
    THKStreams entries;
    entries.LoadFromStream(stream);
    if (ContainerMode) StoreResultsInContainer(entries);
    else StoreResultsOnDisk(entries);
}

void TReportEngine::StoreResultsInContainer(const THKStreams& entries) {
    State = rsStoringResults;
    // Results started empty with this run and holds the barcode pictures.
    for (int i = 0; i < entries.Count(); ++i) {
        const std::string& name = entries.Name(i);
        if (SameTextAscii(name, kQueryResultEntry)) {
            // This copy feeds the graphs. The entry added next is the inline document for xsl and
            // css reports, where DocumentURL names the query result.
            QueryResult = entries.Data(i);
            AddEntry(QueryResultFile, entries.Data(i), DocumentURL == QueryResultFile);
        } else if (IsContainedEntryName(name)) {
            AddEntry(ReportFolder + name, entries.Data(i), false);
        }
    }
    StartGraphs();
}

void TReportEngine::StoreResultsOnDisk(const THKStreams& entries) {
    const std::string resultFolder = std::filesystem::path(QueryResultFile).parent_path().string();
    if (!DirectoryExistsEx(ExcludeTrailingSlash(ReportFolder)) || !DirectoryExistsEx(resultFolder))
        throw EReportError("The report folder " + ReportFolder + " no longer exists.");
    State = rsStoringResults;
    bool faulty = false;
    for (int i = 0; i < entries.Count(); ++i) {
        const std::string& name = entries.Name(i);
        if (SameTextAscii(name, kQueryResultEntry)) {
            const std::string& data = entries.Data(i);
            // An exception element, in upper or lower case, marks the query as failed. The entries
            // are still written, so the file named in the error exists for inspection if it could
            // be saved, but no graph is drawn.
            faulty = AsciiLowerCase(data).find("<_exception>") != std::string::npos;
            if (faulty) State = rsCanceled;
            SaveStreamToFile(data, QueryResultFile);
        } else {
            WriteEntryFile(ReportFolder, name, entries.Data(i));
        }
    }
    if (faulty) {
        Fail("Chybný SQL dotaz v souboru " + QueryResultFile, QueryResultFile);
        return;
    }
    StartGraphs();
}

void TReportEngine::StartGraphs() {
    State = rsGraphs;
    // GraphIndex counts the templates handed to DrawGraph, GraphsDone the graphs dealt with; the
    // run finishes when the latter reaches the graph count.
    GraphIndex = 0;
    GraphsDone = 0;
    // A local run shows the pictures an earlier run left: no graph source.
    if (Template.GetGraphCount() == 0 || (!ContainerMode && !Sends())) {
        Finish();
        return;
    }
    RequestGraph(0);
}

void TReportEngine::RequestGraph(int index) {
    // Works on a copy, so neither the key set below nor a change made by the callback reaches the
    // template.
    TReportGraph graph = Template.GetGraph(index);
    if (!ContainerMode) {
        Send("getTemplate", BuildTemplateParams(graph.Storage, 3, -1) + "," + SolIdPair(SolID));
        return;
    }
    if (!OnLoadGraphTemplate) throw EReportError("Graph templates cannot be loaded.");
    graph.Storage.Key.DbID = SolID;
    graph.Storage.Key.ID = 0;
    std::string stream;
    OnLoadGraphTemplate(graph, stream);
    DrawGraph(stream, graph);
}

void TReportEngine::DrawGraph(const std::string& templateStream, const TReportGraph& graph) {
    const int count = Template.GetGraphCount();
    TGraphEngine engine;
    engine.SourceTemplateStream = templateStream;
    // Advanced before the next request so that its reply finds the right index. With two graphs on
    // disk, the first reply sets it to 1, requests graph 1 and draws graph 0; the second sets it
    // to 2, requests nothing, draws graph 1 and finishes.
    ++GraphIndex;
    // The server fetches the next template while this one is drawn.
    if (!ContainerMode && GraphIndex < count) RequestGraph(GraphIndex);
    // A graph whose file name would leave the report folder is not drawn but still counted, since
    // otherwise GraphsDone would stay short and Finish would not be reached.
    const bool fileOk = graph.File.empty() || IsContainedEntryName(graph.File);
    if (ContainerMode && fileOk) {
        std::string picture;
        engine.SourceXMLStream = QueryResult.empty() ? nullptr : &QueryResult;
        engine.ResultEMFStream = &picture;
        engine.Render();
        if (!engine.ResultName().empty())
            AddEntry(ReportFolder + (graph.File.empty() ? engine.ResultName() + kGraphPictureExt : graph.File),
                     std::move(picture), false);
    } else if (fileOk && (graph.Source.empty() || IsContainedEntryName(graph.Source))) {
        // A graph without a source of its own uses the main query result; a named one is looked up
        // in the report folder, where StoreResultsOnDisk puts the files sent with the result.
        engine.SourceXMLFile = graph.Source.empty() ? QueryResultFile : ReportFolder + graph.Source;
        engine.ResultEMFFolder = ReportFolder;
        engine.ResultEMFFile = graph.File;
        engine.Render();
    }
    ++GraphsDone;
    if (GraphsDone >= count) Finish();
    else if (ContainerMode) RequestGraph(GraphIndex);
}

void TReportEngine::Finish() {
    State = rsFinishing;
    if (ContainerMode) {
        FinishInContainer();
    } else {
        Template.WriteExternalsToFolder(ReportFolder);
        PrintTemplateName = Template.GetPrintTemplateName();
        Template.WriteMainToFile(ReportFile);
    }
    State = rsIdle;
    if (OnFinished) OnFinished(*this);
}

void TReportEngine::FinishInContainer() {
    Template.WriteExternalsToContainer(Results, ReportFolder);
    for (const XmlNode& element : Template.Root().children()) {
        const std::string name = element.name();
        if (IsKnownElement(name) || !OnExtensionElement) continue;
        StringList attributes;
        for (const auto& [key, value] : element.attributes()) attributes.push_back(key + "=" + value);
        std::string error;
        THKStreams entries;
        // A refused element is noted in ExtensionErrors and leaves ErrorText alone, so the run
        // still ends as finished. Accepted entries keep their own names, without the report folder
        // in front.
        if (OnExtensionElement(*this, name, error, entries, attributes)) {
            for (int i = 0; i < entries.Count(); ++i) Results.AddStream(entries.Name(i), entries.Data(i));
        } else {
            ExtensionErrors += "\n" + name + ": " + error;
        }
    }
    PrintTemplateName = Template.GetPrintTemplateName();
    // The two names are equal for html reports; for xsl and css the inline mark belongs to the
    // query result.
    AddEntry(ReportFile, Template.GetMainText(), DocumentURL == ReportFile);
}

void TReportEngine::AddEntry(const std::string& name, std::string data, bool inlineDocument) {
    // ExtractReportStreams finds the main document by this prefix.
    Results.AdoptStream(inlineDocument ? std::string(kInlineReportPrefix) + name : name, std::move(data));
}

}  // namespace kx
