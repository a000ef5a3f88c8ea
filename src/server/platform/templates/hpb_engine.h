#pragma once
// The home-page buttons engine: a buttons or layout template named by a
// home page report becomes files of the report's container, so that the
// report's style sheet can include them: the template's style sheet under
// the file name the report asked for, and every picture a button uses under
// its icon reference (location/name).
#include <cstdint>
#include <string>
#include <vector>

namespace kx {

class THKStreams;

class THPBEngine {
public:
    THPBEngine(int64_t solID, THKStreams& result, const std::vector<std::string>& params,
               const std::string& templateStream);
    bool Execute(std::string& errorText);

private:
    // Adds the used pictures; the style sheet with its icons rebased.
    std::string AddImages(const std::string& location, std::string sheet);

    int64_t solID_;
    THKStreams& result_;
    const std::vector<std::string>& params_;
    const std::string& template_;
};

// A picture name that stays inside its folder: no "/", "\" or "..".
bool IsSafeIconFileName(const std::string& name);

}  // namespace kx
