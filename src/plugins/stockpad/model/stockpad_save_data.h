#pragma once
// Saving the prepared documents: each document's report and one over all
// documents are rendered by the client (requests 9, 10 and 11) and turned
// into HTML with the report's style sheet, then the list of writes goes to
// the server as writeObjects. Whatever fails before the list is sent
// raises, and then nothing is sent and the documents stay as they are.
#include <filesystem>
#include <functional>
#include <string>

#include "plugins/support/server_commander.h"

namespace kx::stockpad {

class TStockpadDM;

// Raises EKxError: no report selected, a report that cannot be rendered or
// transformed, a document that cannot be written. done gets the server's
// reply to the list of writes.
void SaveData(TStockpadDM& manager, std::function<void(TTCPCommand&)> done);

// The HTML of data file transformed by the style sheet file; raises
// EKxError with the reason when either cannot be read or the
// transformation fails.
std::string TransformReportFiles(const std::filesystem::path& dataFile, const std::filesystem::path& styleSheet);

}  // namespace kx::stockpad
