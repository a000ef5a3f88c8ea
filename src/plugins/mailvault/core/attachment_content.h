#pragma once
// An attachment's content written to a file (its encoded content, else its
// XML content), and the private folder that copies opened for the user go to.
#include <string>

#include "plugins/mailvault/core/mailvault_records.h"

namespace mailvault {

// Creates or overwrites path; false with the error's text and detail.
bool SaveAttachmentContent(const TVXFileData& file, const std::string& path, std::string& error, std::string& detail);
// A new folder of the temporary folder that only the user may enter (0700);
// empty when it cannot be made.
std::string MakePrivateTempFolder();

}  // namespace mailvault
