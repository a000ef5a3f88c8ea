#pragma once
// How contacts and messages become objects of the system database: their
// fields are property rows of the object, the settings' class mappings tell
// which property holds which field, and changes travel as one DBSETUP
// script per record (sent with executeDbsScript).
#include <string>
#include <string_view>
#include <vector>

#include "common/xml/xml_document.h"
#include "plugins/mailvault/core/object_model.h"

namespace mailvault {

// How AddPropertyUpdate sets a value: data, data_to, data_binary (the value
// Base64-encoded), or data_to with data taken from the property's code list.
enum TUpdateKind { ukData = 0, ukDataTo = 1, ukBinary = 2, ukCodeList = 3 };

// Appends the update of one property of $OID (nothing for a property id 0),
// or in name mode of the object's name (kind 1: its note).
void AddPropertyUpdate(const kx::XmlNode& root, const TPropertyDB* property, std::string_view value, int kind,
                       bool nameMode);

// The name=value list of an attachment's data_to in comma-text form (an
// item holding a blank, a comma or a quote in double quotes) and back.
std::string CommaText(const std::vector<std::string>& items);
std::vector<std::string> ParseCommaText(std::string_view text);

}  // namespace mailvault
