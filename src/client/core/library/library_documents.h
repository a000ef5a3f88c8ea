#pragma once
// The documents and parameter texts the library wizard sends: the selection
// (importFromTypeLib, getImportFromTypeLibScript) and the scheme
// (uploadTypeLibScheme, .tls files).
#include <string>

#include "client/core/library/library_description.h"

namespace kx {

// The checked entries as a DATASET (windows-1250). addOns gets the written
// add-on locations, each in double quotes, separated by commas.
std::string WriteSelectionDocument(const TLibraryDescription& d, std::string* addOns = nullptr);

// The checked entries as a SCHEME document (windows-1250, indented); the
// note's line breaks become blanks.
std::string WriteSchemeDocument(const TLibraryDescription& d, const std::string& name, const std::string& note,
                                const std::string& langId);

// Parameter texts, every value through the comma-text writer: a quote or a
// comma in a name or note stays inside its pair.
std::string CompInfoParams(const std::string& langId, bool withData);
std::string ImportParams(const std::string& langId);
std::string ImportScriptParams(const std::string& langId, const std::string& name, const std::string& note);
std::string SchemeUploadParams(const std::string& name, const std::string& langId);

}  // namespace kx
