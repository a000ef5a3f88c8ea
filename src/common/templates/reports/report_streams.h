#pragma once
// Unpacking a report result container into files, on its own so that
// callers outside the report engine need not see the engine's types.
#include <string>
#include <string_view>

namespace kx {

// Writes every entry of a report container into folder (entries named
// "INLINEREPORT_x" as "x"; names that are absolute or hold a ".." segment
// and entries that cannot be written are skipped). mainFile: folder + the
// main name, empty when the container cannot be read.
void ExtractReportStreams(std::string_view container, const std::string& folder, std::string& mainFile);

}  // namespace kx
