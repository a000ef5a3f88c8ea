#pragma once
// The list of object writes (the server's writeObjects) that saves the
// prepared documents as one unit: new materials, the figures of loaded
// ones, the documents with their number, time and report, their items and
// relations, and the generator's counter. The server checks the user's
// rights on each write. Loaded figures and the counter are written only
// while the database still holds the values that were loaded; when it does
// not, the list fails with the message given and nothing of it is written.
#include <string>
#include <string_view>

#include "common/text/date_time.h"
#include "common/xml/xml_document.h"

namespace kx::stockpad {

class TStockpadDM;

// Raises EKxError when a material or a document cannot be written.
XmlDocument BuildSaveScript(TStockpadDM& manager, TDateTime saveTime);

// A value write of the object's (an id or "$" and a variable) property.
XmlNode AddValueWrite(XmlNode writes, const std::string& object, int32_t propertyId);
// The write goes only over the loaded text of column; otherwise the list
// fails with message.
void AddLoadedCheck(XmlNode write, std::string_view column, std::string_view loaded, const std::string& message);

}  // namespace kx::stockpad
