#pragma once
// What makes a reply of the benchmarks' timed loops a failure: the server's
// error forms, and no rows where the command's answer must hold some.
#include <string>
#include <string_view>

namespace kx::bench {

// Whether a stream holds a row: a DATASET's <R> element, or a line of a
// text table other than its heading and its rules of dashes.
inline bool HoldsRows(std::string_view payload) {
    if (payload.find("<R>") != std::string_view::npos || payload.find("<R ") != std::string_view::npos) return true;
    int lines = 0;
    for (size_t at = 0; at < payload.size();) {
        size_t end = payload.find('\n', at);
        if (end == std::string_view::npos) end = payload.size();
        const std::string_view l = payload.substr(at, end - at);
        if (l.find_first_not_of("-\r ") != std::string_view::npos && ++lines > 1) return true;
        at = end + 1;
    }
    return false;
}

// The failure a reply shows, empty when there is none. line: the reply's
// first line; payload: its stream's bytes (empty for a line alone); rows:
// the answer must hold at least one row.
inline std::string ReplyError(std::string_view line, std::string_view payload, bool rows) {
    for (std::string_view form : {" commandFail", " commandException", "err="})
        if (line.find(form) != std::string_view::npos) return std::string(line);
    if (line.find(' ') == std::string_view::npos) return "no reply name: " + std::string(line);
    if (rows && !HoldsRows(payload)) return "no rows in: " + std::string(line) + "\n" + std::string(payload.substr(0, 400));
    return {};
}

}  // namespace kx::bench
