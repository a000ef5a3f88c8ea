// The configuration store's operations: one engine per request.
#include "common/text/param_list.h"
#include "server/db/db_errors.h"
#include "server/platform/cfg_engine.h"
#include "server/platform/platform.h"

namespace kx {
namespace {

// The answer text: the parameters again on success, else the error first
// and the parameters as received after it.
bool Answer(bool ok, const StringList& list, const std::string& error, const std::string& params,
            std::string& replyText) {
    replyText = ok ? JoinCommaQuoted(list) : "\"err=" + OneLineError(error) + "\"," + params;
    return ok;
}

}  // namespace

bool TPlatform::GetConf(const std::string& params, std::ostream& out, std::string& replyText) {
    StringList list = ParseParamsText(params);
    std::string error;
    const bool ok = TCFGEngine(*this, -1, list, &out).ReadConf(error);
    return Answer(ok, list, error, params, replyText);
}

bool TPlatform::SetConf(const std::string& params, const std::string* data, std::string& replyText) {
    StringList list = ParseParamsText(params);
    std::string error;
    const bool ok = TCFGEngine(*this, -1, list, nullptr).WriteConf(data, error);
    return Answer(ok, list, error, params, replyText);
}

}  // namespace kx
