#pragma once
// The run of the database's own preview report, kept apart from the
// session headers (the report engine's run states share their names).
#include <string>

namespace kx {

// Runs the report template file into the reports folder; mainFile is the
// page to show (empty with error set when the run failed).
void RunDatabasePreview(const std::string& templateFile, const std::string& params, std::string& mainFile,
                        std::string& error);

}  // namespace kx
