#pragma once
// TReportEngine turns one report template into a finished report: the main
// document (html page, xsl or css style sheet) with the parameters
// substituted, the query result, the files sent with the result, one picture
// per graph and one per barcode parameter.
//
// Three modes, chosen before Run:
//   server mode     Connection set: every request goes out through
//                   OnSendCommand / OnSendStream; the caller feeds the replies
//                   to HandleCommandReply / HandleStreamReply.
//   local mode      no connection: the template is a file, the query result
//                   the .xml an earlier run left in the output folder.
//   container mode  nothing touches the disk: the template, the query and
//                   the graph templates come through callbacks and every
//                   output file becomes an entry of Results.
// Failures are collected in ErrorText and reported through OnError; the run
// itself never raises.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "common/streams/hk_streams.h"
#include "common/templates/reports/query_template.h"
#include "common/templates/reports/report_template.h"
#include "common/text/param_list.h"
#include "common/templates/reports/report_streams.h"

namespace kx {

class EReportError : public EKxError {
public:
    using EKxError::EKxError;
};

enum : uint8_t {
    rsIdle = 0,
    rsWaitTemplate = 1,
    rsTemplateReady = 2,
    rsQueryRunning = 3,
    rsStoringResults = 4,
    rsGraphs = 6,
    rsFinishing = 7,
    rsCanceled = 8,
};

// The entry name prefix of the document a viewer is to show.
inline constexpr std::string_view kInlineReportPrefix = "INLINEREPORT_";

class TReportEngine;

// The pair "SOL_ID=<id>" in double quotes, as every template request ends.
std::string SolIdPair(int64_t solId);

// The connection of server mode; the engine only hands it back to the send
// events.
using TReportConnection = const void*;

struct TReportEvents {
    std::function<void(TReportConnection, const std::string& command, const std::string& requesterId,
                       const std::string& params)>
        OnSendCommand;
    std::function<void(TReportConnection, const std::string& stream, int streamKind, const std::string& requesterId,
                       const std::string& params, const std::string& command)>
        OnSendStream;
    // True keeps the edited values, false cancels the run.
    std::function<bool(TReportEngine&, TReportParamList&)> OnReportParams;
    // The server's parameter document, edited in place; false cancels.
    std::function<bool(TReportEngine&, std::string& document)> OnQueryParams;
    std::function<void(TReportEngine&)> OnFinished;
    std::function<void(TReportEngine&)> OnCanceled;
    std::function<void(TReportEngine&, const std::string& text, const std::string& fileName)> OnError;
    // Runs a step later, outside the reply handler (the query parameter form
    // must not open inside it). Unset: the step runs at once.
    std::function<void(std::function<void()> step)> OnDefer;

    // Container mode sources.
    std::function<void(const TTemplateStorage&, std::string& stream)> OnLoadTemplate;
    std::function<void(const TTemplateStorage& query, std::string& result, std::string& errorText, void* queryTag,
                       const StringList& params, const std::string& queryRequestParams)>
        OnExecuteQuery;
    std::function<void(TReportGraph&, std::string& stream)> OnLoadGraphTemplate;
    std::function<bool(TReportEngine&, const std::string& element, std::string& errorText, THKStreams& entries,
                       const StringList& attributes)>
        OnExtensionElement;
};

class TReportEngine : public TReportEvents {
public:
    TReportEngine() = default;
    TReportEngine(const TReportEngine&) = delete;
    TReportEngine& operator=(const TReportEngine&) = delete;

    // Settings.
    int32_t SolID = -1;
    TTemplateStorage Storage;
    TReportConnection Connection = nullptr;
    std::string RequesterId;
    bool SendWithoutConnection = false;
    StringList Params;  // name=value report parameter values
    void* QueryTag = nullptr;
    bool ParamsGiven = false;
    bool ClearReportFolder = true;
    std::string OutputFolder;
    bool Compressed = true;
    bool ContainerMode = false;
    bool ResendParams = false;

    // The template being run; container runs without OnLoadTemplate take it
    // as the caller loaded it.
    TReportTemplate Template;

    // Results of the run.
    uint8_t State = rsIdle;
    std::string DocumentURL;
    bool Online = false;
    std::string PrintTemplateName;
    std::string ErrorText;        // one failure per line (CR LF between)
    std::string ExtensionErrors;  // "\n<element>: <text>" per refused extension element
    std::string ReportFolder, QueryResultFile, ReportFile;
    std::string QueryRequestParams;
    std::string ParamsStream;  // the last parameter document sent
    int GraphIndex = 0, GraphsDone = 0;
    THKStreams Results;       // container mode
    std::string QueryResult;  // container mode

    // A container run with its parameter values given by a parameter text:
    // Params from the text, the storage location from its "location", SolID
    // from "SOL_ID" (0 when missing or not a number).
    void SetUpContainerRun(std::string_view paramText, bool compressed);
    // ErrorText on one line: every CR LF written as the two characters "\n".
    std::string OneLineErrorText() const;

    // Starts a run; in server mode it returns at once and the run goes on in
    // the reply handlers.
    void Run();
    // Later replies are ignored.
    void Cancel() { State = rsCanceled; }

    // Replies of server mode.
    void HandleCommandReply(const std::string& command, const std::string& text);
    // mfStream: the stream header named it a result container.
    void HandleStreamReply(const std::string& stream, bool mfStream);

    // The report name of a storage location: the file name without folder
    // ("/" and "\" separate) and extension.
    static std::string ReportName(std::string_view location);

private:
    bool ServerMode() const { return Connection != nullptr; }
    bool Sends() const;
    void Send(const std::string& command, const std::string& params);
    void SendStream(const std::string& stream, const std::string& params, const std::string& command);

    void Guarded(const std::function<void()>& step);
    void Fail(const std::string& text, const std::string& fileName = {});
    void CancelRun(bool breakQuery);

    void Start();
    void TemplateReady();
    void PrepareOutputNames(const std::string& reportName, int kind);
    void PrepareReportFolder();
    void ApplyParams(const std::string& reportName);
    void DrawBarcodes(const std::string& reportName);
    void StartQuery();
    void QueryParamsArrived(const std::string& document);
    void AskQueryParams(const std::string& document);
    void StoreResults(const std::string& stream);
    void StoreResultsInContainer(const THKStreams& entries);
    void StoreResultsOnDisk(const THKStreams& entries);
    void StartGraphs();
    void RequestGraph(int index);
    void DrawGraph(const std::string& templateStream, const TReportGraph& graph);
    void Finish();
    void FinishInContainer();
    void AddEntry(const std::string& name, std::string data, bool inlineDocument);
};

// Unit functions.

// Runs a template in container mode with Params from the parameter text,
// the storage location from its "location" and SolID from "SOL_ID" (0 when
// missing or not a number); saves Results into result. False with the
// engine's ErrorText (CR LF written as "\n") when the run failed.
bool RunReportTemplateToContainer(std::string_view templateStream, std::string& result, std::string_view paramText,
                                  std::string& errorText);


// RunReportTemplateToContainer, then ExtractReportStreams into outputFolder;
// mainFile is empty when the run failed.
void RunReportTemplateStream(std::string_view templateStream, const std::string& outputFolder,
                             std::string_view paramText, std::string& mainFile, std::string& errorText);
void RunReportTemplateFile(const std::string& fileName, const std::string& outputFolder, std::string_view paramText,
                           std::string& mainFile, std::string& errorText);

// The print settings file of a shown document: the document's path (a
// leading "file://" removed) with the extension ".pt" when that file exists,
// else the print style's file "<style> <language>.pt" in the installation's
// templates folder.
std::string GetPrintTemplateFileName(std::string_view document, std::string_view styleName,
                                     std::string_view langId);

}  // namespace kx
