/*
 * Builds the text in one pass: the request's own items come straight from its fields, while each
 * of the caller's lines is cut to its name and tested against the reserved names before it is
 * quoted and appended.
 */
#include "client/ui/userforms/ufd_request.h"

#include "common/text/str_utils.h"
#include "common/text/text_case.h"

namespace kx {

namespace {

// A line without '=' comes back whole, because substr takes npos as "to the end", so a bare "user"
// is still recognised as reserved.
std::string ParamName(const std::string& line) { return line.substr(0, line.find('=')); }

}  // namespace

bool IsReservedFormParam(const std::string& name) {
    static const char* const kOwn[] = {"location",   "user",       "langid",      "SOL_ID", "OBJECT_ID",
                                       "OBJECTS_DB", "OBJECTS_ID", "last_update", "arrays"};
    const std::string trimmed = AsciiUpperCase(TrimWhiteSpace(name));
    for (const char* own : kOwn)
        if (trimmed == AsciiUpperCase(own)) return true;
    // Both sides are upper case by now, so "pv_12" is caught as "PV_12".
    return trimmed.rfind("PV_", 0) == 0 || trimmed.rfind("RL_", 0) == 0;
}

std::string AlwaysQuotedItem(const std::string& item) {
    std::string quoted = "\"";
    for (char c : item) quoted += c == '"' ? std::string("\"\"") : std::string(1, c);
    return quoted + "\"";
}

std::string ObjectFormRequestText(const TObjectFormRequest& r, StringList* dropped) {
    std::string text = AlwaysQuotedItem("location=" + r.Location) + "," + QuoteParamItem("langid=" + r.LangId);
    if (r.Generation == 3)
        text += ",OBJECTS_DB=" + std::to_string(r.ObjectDb) + ",OBJECTS_ID=" + std::to_string(r.ObjectId);
    else
        text += ",SOL_ID=" + std::to_string(r.SolId) + ",OBJECT_ID=" + std::to_string(r.ObjectId);
    text += "," + AlwaysQuotedItem("user=" + r.User);
    for (const std::string& line : r.Extras) {
        if (line.empty()) continue;
        if (IsReservedFormParam(ParamName(line))) {
            if (dropped) dropped->push_back(line);
            continue;
        }
        text += "," + QuoteParamItem(line);
    }
    // CacheStamps is appended as it stands, so it has to bring its own leading comma.
    text += "," + AlwaysQuotedItem("last_update=" + r.LastUpdate) + ",arrays=2" + r.CacheStamps;
    return text;
}

}  // namespace kx
