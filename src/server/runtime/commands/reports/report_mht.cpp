#include "server/runtime/commands/reports/report_mht.h"

#include "common/streams/hk_streams.h"
#include "common/xml/xml_utils.h"
#include "server/platform/templates/report_runner.h"
#include "server/runtime/services/mht_builder.h"

namespace kx {

namespace {

bool EndsWith(const std::string& text, std::string_view end) {
    return text.size() >= end.size() && text.compare(text.size() - end.size(), end.size(), end) == 0;
}

// The page of a result container; the streams it used are marked.
bool ReportPage(const THKStreams& c, std::string& html, std::vector<bool>& used, std::string& error) {
    for (int i = 0; i < c.Count(); ++i) {
        const std::string& name = c.Name(i);
        if (name.rfind("INLINEREPORT_", 0) != 0) continue;
        used[i] = true;
        if (EndsWith(name, ".htm") || EndsWith(name, ".html")) {
            html = c.Data(i);
            return true;
        }
        if (!EndsWith(name, ".xml")) continue;
        for (int j = 0; j < c.Count(); ++j) {
            if (!EndsWith(c.Name(j), ".xsl")) continue;
            used[j] = true;
            html = TransformXML(LoadXMLDocumentFromStream(c.Data(i)), LoadXMLDocumentFromStream(c.Data(j)));
            return true;
        }
        html = c.Data(i);
        return true;
    }
    error = "The report gave no page.";
    return false;
}

}  // namespace

bool InlineReportAsMHT(TPlatform& platform, const std::string& params, const std::string* templateStream,
                       std::string& mht, std::string& error, const TMHTInput* headers) {
    std::string container;
    if (!RunReportTemplate(params, templateStream, container, false, PlatformReportLoaders(platform), error))
        return false;
    THKStreams streams;
    streams.LoadFromStream(container);
    TMHTInput input;
    if (headers) CopyMailHeaders(*headers, input);
    std::vector<bool> used(static_cast<size_t>(streams.Count()), false);
    if (!ReportPage(streams, input.html, used, error)) return false;
    for (int i = 0; i < streams.Count(); ++i)
        if (!used[i]) input.attachments.push_back({streams.Name(i), streams.Data(i)});
    if (!BuildMHT(input, mht)) {
        error = mht;
        mht.clear();
        return false;
    }
    return true;
}

}  // namespace kx
