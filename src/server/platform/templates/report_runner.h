#pragma once
// The server's report runs: a report template run into a result container
// (the report engine's container mode), its templates, query runs and nested
// items taken from the data platform. The commands InlineReport,
// getObjectPreview, getClassPreview and getHomePage run their reports here.
#include <cstdint>
#include <functional>
#include <string>
#include <string_view>

#include "common/streams/hk_streams.h"
#include "common/templates/template_header.h"
#include "common/text/param_list.h"

namespace kx {

class TPlatform;
class TReportEngine;

// The four sources of a report run.
struct TReportLoaders {
    // Fill the stream with the template; false when the session cannot read
    // it (missing, or refused to the user).
    std::function<bool(const TTemplateStorage&, std::string& stream)> GetReportTemplate;
    // Fill the stream with the template; an empty stream when it cannot be read.
    std::function<void(const TTemplateStorage&, std::string& stream)> GetGraphTemplate;
    // Runs the report's query template into a result container, or sets the
    // error text.
    std::function<void(const TTemplateStorage& query, std::string& result, std::string& errorText,
                       const StringList& params, const std::string& paramText)>
        ExecuteQueryTemplate;
    // A template element the engine does not know (a nested item): files for
    // the result container. False with an error text.
    std::function<bool(TReportEngine&, const std::string& item, std::string& errorText, THKStreams& files,
                       StringList& params)>
        LoadReportSubTemplate;
};

// The platform's loaders: templates through GetTemplate, queries through the
// platform's query engine (ExecuteQueryTemplate), nested items through
// ProcessSubCmds.
TReportLoaders PlatformReportLoaders(TPlatform& platform);

// paramText: the report's location, user, SOL_ID and parameter values;
// templateStream: the template itself, or null to load it by location and
// user ("Template not found." when the session cannot read it). Writes the
// result container (compressed when asked) into output. False with the
// run's error text (line breaks as "\n").
bool RunReportTemplate(std::string_view paramText, const std::string* templateStream, std::string& output,
                       bool compress, const TReportLoaders& loaders, std::string& errorText);

// Whether the session may read the stored template that the text names
// (location, extension, user, SOL_ID): a template refused to the user is
// not there for him.
bool StoredTemplateReadable(TPlatform& platform, const std::string& paramText);

// The number, date and time formats reports of this process substitute as
// optFloatFormat, optDateFormat and optTimeFormat.
void SetReportDisplayFormats(const std::string& floatFormat, const std::string& dateFormat,
                             const std::string& timeFormat);

}  // namespace kx
