/*
 * Connects the report engine to its sources and runs one report into a container.
 * PlatformReportLoaders wraps a platform in four callbacks, and RunReportTemplate hangs such
 * callbacks on the events of a fresh engine, so the run itself never touches the platform
 * directly. Each source has its own way of failing: a missing report template raises, a missing
 * graph template is passed over, and a failed query leaves an error text. The container is saved
 * only when the engine ends without an error text.
 */
#include "server/platform/templates/report_runner.h"

#include <sstream>

#include "common/templates/reports/report_engine.h"
#include "common/text/quoted_pair.h"
#include "server/platform/platform.h"

namespace kx {

namespace {

// A stored template by its storage; false, with the stream left as it was,
// when it cannot be read.
bool LoadStoredTemplate(TPlatform& platform, const std::string& params, std::string& stream) {
    std::ostringstream out;
    std::string error, lastUpdate;
    if (!platform.GetTemplate(params, out, error, lastUpdate)) return false;
    stream = out.str();
    return true;
}

// On 4.x databases the template's storage alone is not enough, so its database key is added as the
// solution id before the text form of the function does the reading.
bool LoadStoredTemplate(TPlatform& platform, const TTemplateStorage& storage, int kind, std::string& stream) {
    std::string params = BuildTemplateParams(storage, kind, -1);
    if (platform.Is4x()) params += "," + SolIdPair(storage.Key.DbID);
    return LoadStoredTemplate(platform, params, stream);
}

void ExecuteQueryTemplate(TPlatform& platform, const TTemplateStorage& query, std::string& result,
                          std::string& errorText, const StringList& params, const std::string& paramText) {
    try {
        platform.ExecuteQueryTemplate(query, result, errorText, {}, params, paramText);
    } catch (const std::exception& e) {
        // An exception becomes error text, and a partly written result is dropped. Text already
        // there is kept: "A" followed by an exception "B" gives "A B".
        result.clear();
        errorText += (errorText.empty() ? "" : " ") + std::string(e.what());
    }
}

}  // namespace

// The callbacks hold the platform by reference, so it must outlive the returned loaders and every
// run that uses them.
TReportLoaders PlatformReportLoaders(TPlatform& platform) {
    TReportLoaders l;
    l.GetReportTemplate = [&platform](const TTemplateStorage& s, std::string& stream) {
        return LoadStoredTemplate(platform, s, 1, stream);
    };
    l.GetGraphTemplate = [&platform](const TTemplateStorage& s, std::string& stream) {
        // The outcome is dropped on purpose of the signature: a graph template that cannot be read
        // leaves the stream as the caller passed it.
        LoadStoredTemplate(platform, s, 3, stream);
    };
    l.ExecuteQueryTemplate = [&platform](const TTemplateStorage& query, std::string& result, std::string& error,
                                         const StringList& params, const std::string& paramText) {
        ExecuteQueryTemplate(platform, query, result, error, params, paramText);
    };
    // ProcessSubCmds does nothing and answers true on databases other than 4.x, so nested items
    // add no files there.
    l.LoadReportSubTemplate = [&platform](TReportEngine& engine, const std::string& item, std::string& error,
                                          THKStreams& files, StringList& params) {
        return platform.ProcessSubCmds(engine.SolID, item, error, files, params);
    };
    return l;
}

bool RunReportTemplate(std::string_view paramText, const std::string* templateStream, std::string& output,
                       bool compress, const TReportLoaders& loaders, std::string& errorText) {
    TReportEngine engine;
    engine.SetUpContainerRun(paramText, compress);
    // These two lines read what SetUpContainerRun took from paramText, so they must follow it.
    engine.Storage.User = ParamValue(engine.Params, "user");
    engine.Storage.Key.DbID = engine.SolID;
    // A template given by the caller wins, and no load handler is installed then.
    if (templateStream) engine.Template.LoadFromStream(*templateStream);
    else if (loaders.GetReportTemplate)
        // A report the user may not read answers as a missing one, telling
        // nothing of it.
        engine.OnLoadTemplate = [&](const TTemplateStorage& storage, std::string& stream) {
            if (!loaders.GetReportTemplate(storage, stream)) throw EReportError("Template not found.");
        };
    // The handlers capture locals and the loaders by reference, which holds because Run is called
    // before this function returns.
    engine.OnLoadGraphTemplate = [&](TReportGraph& graph, std::string& stream) {
        if (loaders.GetGraphTemplate) loaders.GetGraphTemplate(graph.Storage, stream);
    };
    if (loaders.ExecuteQueryTemplate)
        engine.OnExecuteQuery = [&](const TTemplateStorage& query, std::string& result, std::string& error, void*,
                                    const StringList& params, const std::string& requestParams) {
            loaders.ExecuteQueryTemplate(query, result, error, params, requestParams);
        };
    if (loaders.LoadReportSubTemplate)
        engine.OnExtensionElement = [&](TReportEngine& e, const std::string& item, std::string& error,
                                        THKStreams& files, const StringList& attributes) {
            // The loader may write into its list, as ProcessSubCmds does with last_update and
            // filename; the copy keeps the engine's attributes unchanged.
            StringList params = attributes;
            return loaders.LoadReportSubTemplate(e, item, error, files, params);
        };
    engine.Run();
    errorText = engine.OneLineErrorText();
    // On an error output is left untouched, so the caller must look at the result before using it.
    if (!errorText.empty()) return false;
    engine.Results.SaveToStream(output);
    return true;
}

bool StoredTemplateReadable(TPlatform& platform, const std::string& paramText) {
    // The template is read in full and thrown away, so the answer follows the same access rules as
    // a real load.
    std::string discarded;
    return LoadStoredTemplate(platform, paramText, discarded);
}

void SetReportDisplayFormats(const std::string& floatFormat, const std::string& dateFormat,
                             const std::string& timeFormat) {
    // The formats are captured by value, since the provider is called long after the arguments are
    // gone.
    SetReportFormatProvider([=](std::string& f, std::string& d, std::string& t) {
        f = floatFormat;
        d = dateFormat;
        t = timeFormat;
    });
}

}  // namespace kx
