#include "server/runtime/worker_params.h"

#include <charconv>
#include <string>

#include "server/runtime/dm_command_worker.h"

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
    const std::string value = ParamValue(params, name);
    const size_t comma = value.find(',');
    if (comma == std::string::npos) return {0, IntOrZero(value)};
    return {IntOrZero(std::string_view(value).substr(0, comma)), IntOrZero(std::string_view(value).substr(comma + 1))};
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
