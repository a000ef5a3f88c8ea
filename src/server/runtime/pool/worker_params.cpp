#include "server/runtime/pool/worker_params.h"

#include <charconv>
#include <string>

#include "server/runtime/pool/dm_command_worker.h"

namespace kx {

namespace {

int64_t IntOrZero(std::string_view text) {
    while (!text.empty() && text.front() == ' ') text.remove_prefix(1);
    while (!text.empty() && text.back() == ' ') text.remove_suffix(1);
    int64_t value = 0;
    auto [ptr, ec] = std::from_chars(text.data(), text.data() + text.size(), value);
    return ec == std::errc() && ptr == text.data() + text.size() ? value : 0;
}

}  // namespace

StringList WorkerParams(TThrDMWorker& worker) {
    return ParseParamsText(worker.ParamText());
}

TRPL_KEY KeyParam(const StringList& params, std::string_view name) {
    const std::string text = ParamValue(params, name);
    const std::string_view value(text);
    const size_t comma = value.find(',');
    if (comma == std::string::npos) return {0, IntOrZero(value)};
    // The parameter reader joins a bare word after the key to it
    // ("1,5,simple"): the key ends at the next comma.
    const std::string_view id = value.substr(comma + 1);
    return {IntOrZero(value.substr(0, comma)), IntOrZero(id.substr(0, id.find(',')))};
}

int64_t IntParam(const StringList& params, std::string_view name, int64_t def) {
    const auto value = FindParamValue(params, name);
    if (!value || value->empty()) return def;
    try {
        return std::stoll(*value);
    } catch (...) {
        return def;
    }
}

}  // namespace kx
