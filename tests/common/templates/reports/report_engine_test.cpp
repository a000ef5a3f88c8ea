// The report engine's three modes: the requests of server mode, the local
// mode's earlier results, container runs, and the failure and cancel paths.
#include "common/templates/reports/report_engine.h"

#include <gtest/gtest.h>

#include <filesystem>

#include "common/files/folders.h"
#include "support/temp_dir.h"

namespace kx {
namespace {

namespace fs = std::filesystem;

const std::string kGraphChart =
    "object Chart1: TChart\n  Width = 400\n  Height = 250\n  object Series1: TBarSeries\n  end\nend\n";

// //VAL is an XPath that selects the VAL element of kResult, so with that result the series has
// the single value 5.
std::string BarGraphTemplate() {
    return "<?xml version=\"1.0\"?><GRAPH name=\"Chart\"><MAIN><![CDATA[" + kGraphChart +
           "]]></MAIN><SERIES1><VALUES y=\"$//VAL\"/></SERIES1></GRAPH>";
}

// The extra text goes in as raw XML, so callers must pass complete elements. The value of WHO is
// parsed to "a & b", and an unchanged report therefore shows "a &amp; b" in its markup.
std::string ReportTemplate(std::string_view kind, std::string_view extra) {
    return "<?xml version=\"1.0\"?><REPORT name=\"Sales\"><MAIN kind=\"" + std::string(kind) +
           "\"><![CDATA[<p>$WHO</p>]]></MAIN><PARAMETER name=\"WHO\" kind=\"string\" value=\"a &amp; b\"/>" +
           std::string(extra) + "</REPORT>";
}

// With this element in the template the run goes through a query before it can finish; without it
// the run can end right after the template reply.
const std::string kWithQuery = "<QUERY location=\"Q\\Prodej\" user=\"\"/>";
const std::string kResult = "<ROWS><ROW><VAL>5</VAL></ROW></ROWS>";

// Builds the body of a successful query reply: the result under its reserved entry name, and each
// extra file with the fixed content "extra".
std::string ResultContainer(const std::string& result, const StringList& extraNames = {}) {
    THKStreams c;
    c.AddStream(kQueryResultEntry, result);
    for (const std::string& name : extraNames) c.AddStream(name, "extra");
    return c.SaveToString();
}

// The stream stays empty for requests that went out through OnSendCommand, so one list keeps both
// kinds in the order they were sent.
struct Sent {
    std::string command, requester, params, stream;
};

// A server-mode engine that records what it sends and how the run ended.
struct ServerRun {
    TReportEngine engine;
    std::vector<Sent> sent;
    std::vector<std::function<void()>> deferred;
    std::string ended;
    // Only the address matters: a non-null connection selects server mode, and the local mode
    // tests set it back to nullptr.
    int marker = 0;

    explicit ServerRun(const std::string& output, const std::string& location = "Reports\\Sales") {
        engine.Connection = &marker;
        engine.RequesterId = "R7";
        engine.OutputFolder = output;
        engine.Storage.Location = location;
        // The handlers capture this, so a ServerRun has to stay where it was constructed. The
        // tests create it in place and hand it on by reference.
        engine.OnSendCommand = [this](TReportConnection, const std::string& command, const std::string& id,
                                      const std::string& params) { sent.push_back({command, id, params, {}}); };
        // This callback takes the stream first and the command last; the values are put back into
        // the order of Sent.
        engine.OnSendStream = [this](TReportConnection, const std::string& stream, int, const std::string& id,
                                     const std::string& params, const std::string& command) {
            sent.push_back({command, id, params, stream});
        };
        // Deferred steps are kept and not run, so a test can check that nothing was sent before it
        // runs the step itself.
        engine.OnDefer = [this](std::function<void()> step) { deferred.push_back(std::move(step)); };
        engine.OnFinished = [this](TReportEngine&) { ended = "finished"; };
        engine.OnCanceled = [this](TReportEngine&) { ended = "canceled"; };
        engine.OnError = [this](TReportEngine&, const std::string& text, const std::string& file) {
            ended = "error: " + text + (file.empty() ? "" : " @" + file);
        };
    }
};

// Plays the server's side of a whole run. Each reply triggers the next request: template, query
// execution, query parameters, graph template. The run finishes once the graph has arrived, so the
// replies must be fed in exactly this order.
TEST(ReportEngine, ServerModeSendsTheRequestsOfTheTable) {
    test::TempDir temp;
    const std::string out = temp.str() + "/out";
    ServerRun run(out);
    // The handler edits the document in place, and the added comment shows later that the edited
    // text is what gets sent.
    run.engine.OnQueryParams = [](TReportEngine&, std::string& document) {
        document += "<!-- edited -->";
        return true;
    };
    run.engine.Run();
    ASSERT_EQ(run.sent.size(), 1u);
    EXPECT_EQ(run.sent[0].command, "getTemplate");
    EXPECT_EQ(run.sent[0].requester, "R7");
    // ServerRun sets no SolID, and the request then carries SOL_ID=-1.
    EXPECT_EQ(run.sent[0].params, "\"location=Reports\\Sales\",extension=rpt,\"user=\",\"SOL_ID=-1\"");
    EXPECT_EQ(run.engine.State, rsWaitTemplate);

    // The template asks for both a query and a graph. Only the query is requested now, because the
    // graph is drawn from the query result and has to wait for it.
    run.engine.HandleStreamReply(
        ReportTemplate("xsl", kWithQuery + "<GRAPH location=\"G1\" user=\"u\" file=\"g.svg\"/>"), false);
    ASSERT_EQ(run.sent.size(), 2u);
    // The report name is the last part of the location: "Reports\Sales" gives "Sales", from which
    // extSubdir=Sales and xslStyle=Sales.xsl follow. The same text is expected again with
    // cxQuerySetParams.
    const std::string queryText =
        "\"location=Q\\Prodej\",extension=qry,\"user=\",\"extSubdir=Sales\",\"xslStyle=Sales.xsl\","
        "\"SOL_ID=-1\",ver=4.0";
    EXPECT_EQ(run.sent[1].command, "cxQueryExecute");
    EXPECT_EQ(run.sent[1].params, queryText);
    EXPECT_TRUE(run.engine.Online);

    // The parameter form opens only after the deferral.
    run.engine.HandleStreamReply("<QUERY_PARAMS/>", false);
    EXPECT_EQ(run.sent.size(), 2u);
    ASSERT_EQ(run.deferred.size(), 1u);
    run.deferred[0]();
    ASSERT_EQ(run.sent.size(), 3u);
    EXPECT_EQ(run.sent[2].command, "cxQuerySetParams");
    EXPECT_EQ(run.sent[2].params, queryText);
    EXPECT_EQ(run.sent[2].stream, "<QUERY_PARAMS/><!-- edited -->");

    // The flag is true because this reply is a container of streams; templates and parameter
    // documents arrive with false. Of the extra entries, one belongs in a subfolder of the report
    // and the other climbs two levels out of it.
    run.engine.HandleStreamReply(ResultContainer(kResult, {"sub/extra.txt", "..\\..\\evil.txt"}), true);
    ASSERT_EQ(run.sent.size(), 4u);
    EXPECT_EQ(run.sent[3].command, "getTemplate");
    EXPECT_EQ(run.sent[3].params, "\"location=G1\",extension=gph,\"user=u\",\"SOL_ID=-1\"");
    run.engine.HandleStreamReply(BarGraphTemplate(), false);

    EXPECT_EQ(run.ended, "finished");
    EXPECT_EQ(run.engine.State, rsIdle);
    // For the xsl kind the viewer opens the XML result, with the style sheet written beside it as
    // Sales.xsl.
    EXPECT_EQ(run.engine.DocumentURL, out + "/Sales.xml");
    EXPECT_EQ(test::ReadFile(out + "/Sales.xml"), kResult);
    EXPECT_EQ(test::ReadFile(out + "/Sales.xsl"), "<p>a &amp; b</p>");
    EXPECT_EQ(test::ReadFile(out + "/Sales/sub/extra.txt"), "extra");
    EXPECT_NE(test::ReadFile(out + "/Sales/g.svg").find("<svg"), std::string::npos);
    // From out/Sales, "..\..\evil.txt" would land in the temporary folder, and with one level less
    // in out. Neither place may have the file.
    EXPECT_FALSE(fs::exists(temp / "evil.txt"));
    EXPECT_FALSE(fs::exists(out + "/evil.txt"));
}

// A handler that returns false and a missing handler have to end alike: the server is told to drop
// the query, and the run counts as canceled, not as failed.
TEST(ReportEngine, RefusedParametersBreakTheQuery) {
    test::TempDir temp;
    for (bool withHandler : {true, false}) {
        ServerRun run(temp.str());
        if (withHandler) run.engine.OnQueryParams = [](TReportEngine&, std::string&) { return false; };
        run.engine.Run();
        run.engine.HandleStreamReply(ReportTemplate("html", kWithQuery), false);
        run.engine.HandleStreamReply("<QUERY_PARAMS/>", false);
        ASSERT_EQ(run.deferred.size(), 1u);
        // The decision falls inside the deferred step, so cxQueryBreak can be sent only after this
        // call.
        run.deferred[0]();
        ASSERT_EQ(run.sent.size(), 3u);
        EXPECT_EQ(run.sent[2].command, "cxQueryBreak");
        EXPECT_EQ(run.sent[2].params, "");
        EXPECT_EQ(run.engine.DocumentURL, "about:NavigationCanceled");
        EXPECT_EQ(run.ended, "canceled");
        EXPECT_EQ(run.engine.State, rsIdle);
    }
}

// With ResendParams set, the stored ParamsStream answers the parameter request in place of the
// document that the server has just sent.
TEST(ReportEngine, ResendParamsAnswersWithThePreviousDocument) {
    test::TempDir temp;
    ServerRun run(temp.str());
    int asked = 0;
    // Counts its calls, so that asked staying 0 proves the user's handler was bypassed.
    run.engine.OnQueryParams = [&](TReportEngine&, std::string&) { return ++asked > 0; };
    run.engine.ParamsStream = "<QUERY_PARAMS old=\"1\"/>";
    run.engine.ResendParams = true;
    run.engine.Run();
    run.engine.HandleStreamReply(ReportTemplate("html", kWithQuery), false);
    run.engine.HandleStreamReply("<QUERY_PARAMS/>", false);
    // No form has to open, so the answer goes out at once and not through OnDefer.
    EXPECT_TRUE(run.deferred.empty());
    EXPECT_EQ(asked, 0);
    ASSERT_EQ(run.sent.size(), 3u);
    EXPECT_EQ(run.sent[2].command, "cxQuerySetParams");
    EXPECT_EQ(run.sent[2].stream, "<QUERY_PARAMS old=\"1\"/>");
    // Sending the stored document uses the flag up.
    EXPECT_FALSE(run.engine.ResendParams);
}

// Each case starts with a run that waits for its template and drives it into a different failure.
// All of them must report through OnError, show the failure page and return to rsIdle.
TEST(ReportEngine, FailuresEndOnTheFailurePage) {
    test::TempDir temp;
    struct Case {
        std::string name;
        // Takes the run by reference, because its handlers hold the address of the original.
        std::function<void(ServerRun&)> act;
        std::string ended;
    };
    const std::string out = temp.str();
    const Case cases[] = {
        {"commandFail", [](ServerRun& r) { r.engine.HandleCommandReply("COMMANDFAIL", "Template not found."); },
         "error: Template not found."},
        {"htm kind",
         [](ServerRun& r) { r.engine.HandleStreamReply(ReportTemplate("htm", ""), false); },
         "error: This is not a report template.\r\n"},
        {"faulty query",
         [&](ServerRun& r) {
             r.engine.HandleStreamReply(ReportTemplate("html", kWithQuery), false);
             // The reply itself arrives normally; the _Exception root element is what marks the
             // query as failed. The error then also names the result file, which ServerRun appends
             // after " @".
             r.engine.HandleStreamReply(ResultContainer("<_Exception>boom</_Exception>"), true);
         },
         "error: Chybn\xC3\xBD SQL dotaz v souboru " + out + "/Sales.xml @" + out + "/Sales.xml"},
        {"vanished folder",
         [&](ServerRun& r) {
             r.engine.HandleStreamReply(ReportTemplate("html", kWithQuery), false);
             // The folder is removed only after the template reply, since that step prepares it.
             // The result then has nowhere to go, and the run must fail and not recreate the
             // folder.
             fs::remove_all(out + "/Sales");
             r.engine.HandleStreamReply(ResultContainer(kResult), true);
         },
         "error: The report folder " + out + "/Sales/ no longer exists."},
    };
    for (const Case& c : cases) {
        ServerRun run(out);
        run.engine.Run();
        c.act(run);
        // rfind with position 0 tests for a prefix. The message for the htm kind goes on after its
        // line break, so a full comparison would not fit.
        EXPECT_EQ(run.ended.rfind(c.ended, 0), 0u) << c.name << ": " << run.ended;
        EXPECT_EQ(run.engine.DocumentURL, "about:NavigationFailure") << c.name;
        EXPECT_EQ(run.engine.State, rsIdle) << c.name;
        // Later replies are ignored.
        run.engine.HandleStreamReply(ReportTemplate("html", ""), false);
        EXPECT_EQ(run.engine.State, rsIdle) << c.name;
    }
}

// Cancel called from outside leaves the engine in rsCanceled and calls none of the end handlers,
// unlike a refusal by a parameter handler, which ends in rsIdle with OnCanceled. Replies still on
// their way must change nothing, not even ErrorText.
TEST(ReportEngine, CanceledRunIgnoresLaterReplies) {
    test::TempDir temp;
    ServerRun run(temp.str());
    run.engine.Run();
    run.engine.Cancel();
    run.engine.HandleStreamReply(ReportTemplate("html", ""), false);
    run.engine.HandleCommandReply("commandFail", "late");
    EXPECT_EQ(run.engine.State, rsCanceled);
    EXPECT_EQ(run.ended, "");
    EXPECT_EQ(run.engine.ErrorText, "");
}

// The location ends in a backslash, so its last part is empty, and the template's own name "Sales"
// does not stand in for it. With an empty name the report folder would be the output folder
// itself, and clearing it would take keep.txt along.
TEST(ReportEngine, EmptyReportNameFailsBeforeDeletingAnything) {
    test::TempDir temp;
    test::WriteFile(temp / "keep.txt", "keep");
    test::WriteFile(temp / "Sales" / "old.txt", "old");
    ServerRun run(temp.str(), "Reports\\");
    run.engine.Run();
    run.engine.HandleStreamReply(ReportTemplate("html", ""), false);
    EXPECT_EQ(run.ended, "error: The report template has no name.");
    EXPECT_EQ(test::ReadFile(temp / "keep.txt"), "keep");
    EXPECT_EQ(test::ReadFile(temp / "Sales" / "old.txt"), "old");
}

// Old content of the report folder goes before new files are written, including nested folders,
// while files beside the folder stay.
TEST(ReportEngine, ClearingDeletesOnlyInsideTheReportFolder) {
    test::TempDir temp;
    test::WriteFile(temp / "keep.txt", "keep");
    test::WriteFile(temp / "Sales" / "sub" / "old.txt", "old");
    // The old file is read-only, which on Windows blocks deletion until the attribute is lifted;
    // clearing has to cope with that as well.
    fs::permissions(temp / "Sales" / "sub" / "old.txt", fs::perms::owner_read);
    ServerRun run(temp.str());
    run.engine.Run();
    run.engine.HandleStreamReply(ReportTemplate("HTML", ""), false);
    EXPECT_EQ(run.ended, "finished");
    EXPECT_TRUE(fs::is_directory(temp / "Sales"));
    EXPECT_FALSE(fs::exists(temp / "Sales" / "sub"));
    EXPECT_EQ(test::ReadFile(temp / "keep.txt"), "keep");
    // The upper-case kind "HTML" is accepted, and the document gets the extension .htm.
    EXPECT_EQ(test::ReadFile(temp / "Sales.htm"), "<p>a &amp; b</p>");
}

// Without a connection the location is a path to a template file, and the query cannot run. The
// Sales.xml of an earlier run is shown in its place, or the run fails if there is none.
TEST(ReportEngine, LocalModeShowsTheResultOfAnEarlierRun) {
    test::TempDir temp;
    const std::string templateFile = (temp / "tpl" / "Sales.rpt").string();
    test::WriteFile(templateFile, ReportTemplate("xsl", kWithQuery));
    // The order matters: both rounds share the out folder, and the first one must not find a
    // Sales.xml there.
    for (bool earlier : {false, true}) {
        const std::string out = temp.str() + "/out";
        if (earlier) test::WriteFile(out + "/Sales.xml", kResult);
        ServerRun run(out, templateFile);
        run.engine.Connection = nullptr;
        run.engine.Run();
        EXPECT_TRUE(run.sent.empty());
        EXPECT_FALSE(run.engine.Online);
        if (earlier) {
            EXPECT_EQ(run.ended, "finished");
            EXPECT_EQ(run.engine.DocumentURL, out + "/Sales.xml");
            EXPECT_EQ(test::ReadFile(out + "/Sales.xsl"), "<p>a &amp; b</p>");
        } else {
            EXPECT_EQ(run.ended, "error: Query result was not found.");
        }
    }
    ServerRun missing(temp.str(), (temp / "none.rpt").string());
    missing.engine.Connection = nullptr;
    missing.engine.Run();
    EXPECT_EQ(missing.ended, "error: Template not found.");
    ServerRun noSend(temp.str(), templateFile);
    // This run keeps its connection and so is in server mode, where a missing send handler is
    // refused at the start.
    noSend.engine.OnSendStream = nullptr;
    noSend.engine.Run();
    EXPECT_EQ(noSend.ended, "error: Some of required initial parameters are not specified.");
}

// Values from Params replace those of the template before the handler sees the list, and the
// handler's edits win over both: "a & b" becomes "given", then "edited".
TEST(ReportEngine, ReportParamsHandlerEditsOrCancels) {
    test::TempDir temp;
    for (bool accept : {true, false}) {
        ServerRun run(temp.str());
        run.engine.Params = {"WHO=given"};
        run.engine.OnReportParams = [&](TReportEngine&, TReportParamList& list) {
            EXPECT_EQ(list.at(0).Value, "given");
            list[0].Value = "edited";
            return accept;
        };
        run.engine.Run();
        run.engine.HandleStreamReply(ReportTemplate("html", ""), false);
        if (accept) {
            EXPECT_EQ(run.ended, "finished");
            EXPECT_EQ(test::ReadFile(temp / "Sales.htm"), "<p>edited</p>");
        } else {
            EXPECT_EQ(run.ended, "canceled");
            EXPECT_EQ(run.engine.DocumentURL, "about:NavigationCanceled");
            // The one request is getTemplate; refusing the report parameters sends nothing more.
            EXPECT_EQ(run.sent.size(), 1u);
        }
    }
}

TEST(ReportEngine, ContainerRunOfAnXslTemplate) {
    std::string container, error;
    const std::string templ = ReportTemplate(
        "xsl", "<EXTERNAL name=\"..\\..\\evil.txt\"><![CDATA[x]]></EXTERNAL><EXTERNAL name=\"ok.css\"><![CDATA[c]]>"
               "</EXTERNAL>");
    // The parameter text does two jobs: location supplies the report name "Sales", and WHO
    // replaces the template's value. Since the style sheet is markup, "x<y" has to appear in it as
    // "x&lt;y".
    ASSERT_TRUE(RunReportTemplateToContainer(templ, container, "location=Reports\\Sales,WHO=x<y,SOL_ID=3", error))
        << error;
    THKStreams entries;
    entries.LoadFromStream(container);
    EXPECT_FALSE(entries.Compressed);
    std::vector<std::string> names;
    // The external that climbs out of the folder is dropped without failing the run, so only
    // ok.css follows the style sheet.
    for (int i = 0; i < entries.Count(); ++i) names.push_back(entries.Name(i));
    // Without a query the style sheet is the document the viewer shows.
    EXPECT_EQ(names, (std::vector<std::string>{"Sales.xsl", "Sales/ok.css"}));
    EXPECT_EQ(*entries.FindStream("Sales.xsl"), "<p>x&lt;y</p>");

    test::TempDir temp;
    std::string mainFile;
    // No entry has the INLINEREPORT_ prefix here, yet mainFile still has to name the style sheet.
    ExtractReportStreams(container, temp.str(), mainFile);
    EXPECT_EQ(mainFile, temp.str() + "/Sales.xsl");
    EXPECT_EQ(test::ReadFile(temp / "Sales.xsl"), "<p>x&lt;y</p>");

    // A query needs its source in a container run; nothing on disk stands in.
    EXPECT_FALSE(RunReportTemplateToContainer(ReportTemplate("xsl", kWithQuery), container, "location=S", error));
    EXPECT_EQ(error, "Query result was not found.");
    EXPECT_FALSE(RunReportTemplateToContainer(ReportTemplate("htm", ""), container, "location=S", error));
    // The expected text holds a backslash followed by the letter n, not a line break; the server
    // mode message has a real CR LF at this place.
    EXPECT_EQ(error.rfind("This is not a report template.\\n", 0), 0u) << error;
}

// In container mode the callbacks deliver the template, the query result and the graph directly,
// so Run completes without replies from outside and leaves its output in Results.
TEST(ReportEngine, ContainerRunWithQueryMarksTheResultInline) {
    TReportEngine engine;
    engine.ContainerMode = true;
    engine.Storage.Location = "Sales";
    engine.SolID = 9;
    engine.OnLoadTemplate = [](const TTemplateStorage& storage, std::string& stream) {
        EXPECT_EQ(storage.Location, "Sales");
        stream = ReportTemplate("xsl", kWithQuery + "<GRAPH location=\"G1\"/><EXT_ITEM a=\"1\"/>");
    };
    engine.OnExecuteQuery = [](const TTemplateStorage& query, std::string& result, std::string&, void*,
                               const StringList&, const std::string& requestParams) {
        EXPECT_EQ(query.Location, "Q\\Prodej");
        // The location and user travel in the storage argument, so the request text holds only
        // what derives from the report name.
        EXPECT_EQ(requestParams, "\"extSubdir=Sales\",\"xslStyle=Sales.xsl\"");
        // Only more.txt may reach the container. One of the other names climbs out of the report
        // folder, and the other is absolute.
        result = ResultContainer(kResult, {"..\\x.txt", "/abs.txt", "more.txt"});
    };
    engine.OnLoadGraphTemplate = [](TReportGraph& graph, std::string& stream) {
        // The engine's SolID of 9 is passed on to the graph's storage key.
        EXPECT_EQ(graph.Storage.Key.DbID, 9);
        stream = BarGraphTemplate();
    };
    // Gets template elements such as EXT_ITEM, with their attributes as name=value texts.
    // Returning false adds a line to ExtensionErrors but does not fail the run, so ErrorText stays
    // empty.
    engine.OnExtensionElement = [](TReportEngine&, const std::string& name, std::string& error, THKStreams&,
                                   const StringList& attributes) {
        EXPECT_EQ(attributes, StringList{"a=1"});
        error = "unknown " + name;
        return false;
    };
    engine.Run();
    ASSERT_EQ(engine.ErrorText, "");
    std::vector<std::string> names;
    for (int i = 0; i < engine.Results.Count(); ++i) names.push_back(engine.Results.Name(i));
    // The prefix marks the entry to open first, and extraction takes it off again:
    // INLINEREPORT_Sales.xml becomes Sales.xml. The GRAPH element has no file attribute here, so
    // the picture is named after the graph template, "Chart".
    EXPECT_EQ(names, (std::vector<std::string>{"INLINEREPORT_Sales.xml", "Sales.xsl", "Sales/Chart.svg",
                                               "Sales/more.txt"}));
    EXPECT_EQ(engine.ExtensionErrors, "\nEXT_ITEM: unknown EXT_ITEM");

    test::TempDir temp;
    std::string mainFile;
    ExtractReportStreams(engine.Results.SaveToString(), temp.str(), mainFile);
    EXPECT_EQ(mainFile, temp.str() + "/Sales.xml");
    EXPECT_EQ(test::ReadFile(mainFile), kResult);
    EXPECT_TRUE(fs::exists(temp / "Sales.xsl"));
}

TEST(ReportEngine, ExtractReportStreamsSkipsNamesThatLeaveTheFolder) {
    test::TempDir temp;
    THKStreams c;
    // "a\..\..\b.txt" goes down one level and up two, so it would end beside the out folder.
    // "d\in.txt" is allowed, and its backslash has to act as a folder separator on every platform.
    for (const char* name : {"INLINEREPORT_main.htm", "../up.txt", "a\\..\\..\\b.txt", "/tmp/abs.txt", "d\\in.txt"})
        c.AddStream(name, "x");
    std::string mainFile;
    ExtractReportStreams(c.SaveToString(), (temp / "out").string(), mainFile);
    EXPECT_EQ(mainFile, (temp / "out" / "main.htm").string());
    EXPECT_TRUE(fs::exists(temp / "out" / "main.htm"));
    EXPECT_TRUE(fs::exists(temp / "out" / "d" / "in.txt"));
    EXPECT_FALSE(fs::exists(temp / "up.txt"));
    EXPECT_FALSE(fs::exists(temp / "b.txt"));
    // Input that is no container must clear mainFile, which still holds the path from the call
    // above.
    ExtractReportStreams("not a container", temp.str(), mainFile);
    EXPECT_EQ(mainFile, "");
}

// A .pt file beside the shown document, with the same base name, wins over the installed one.
// Without it the name is built from the last two arguments: "Standard" and "CZ" give "Standard
// CZ.pt".
TEST(ReportEngine, PrintTemplateOfADocument) {
    test::TempDir temp;
    test::WriteFile(temp / "Sales.pt", "pt");
    const std::string shown = (temp / "Sales.xml").string();
    // The scheme is stripped whatever its case, so the URL and the plain path lead to the same
    // file.
    EXPECT_EQ(GetPrintTemplateFileName("FILE://" + shown, "Standard", "CZ"), (temp / "Sales.pt").string());
    EXPECT_EQ(GetPrintTemplateFileName(shown, "Standard", "CZ"), (temp / "Sales.pt").string());
    EXPECT_EQ(GetPrintTemplateFileName((temp / "Other.xml").string(), "Standard", "CZ"),
              ClientFolders().InstallTemplatesFolder + "Standard CZ.pt");
}

}  // namespace
}  // namespace kx
