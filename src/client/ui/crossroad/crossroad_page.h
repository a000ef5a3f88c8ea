#pragma once
// The crossroad start page: generated from the installation's source files
// (*.crr in the all-users Help folder) through the style sheet CrossRoad.xsl
// of the user's templates folder, and written as CrossRoad.htm,
// CrossRoad1.htm, ... next to its sources, or into the user's Temp folder
// when the Help folder cannot be written.
#include <string>

#include "client/ui/common_help_folder.h"
#include "common/text/param_list.h"
#include "common/xml/xml_document.h"

namespace kx {

// How many page file names one build tries before it gives up, so that a
// folder that cannot be written never keeps a build going.
inline constexpr int kMaxCrossRoadPageNames = 1000;

// The source files of the folder, sorted by name. For schema version 4 only
// those whose name up to the first "_" is the number 0 or solId; when none
// is, "CrossRoad_<langId>.crr" alone when it exists. Other versions take all.
StringList ListCrossRoadSources(const std::string& helpFolder, int schemaVersion, int solId,
                                const std::string& langId);

// The document handed to the style sheet: root "files" with the language
// and product texts, one "file" per source and the "helpdir".
XmlDocument CrossRoadSourceDocument(const StringList& files, const std::string& helpFolder);

// Writes page into the first free CrossRoad<n>.htm of folder; the file name.
// Raises ECrossRoadError when none of kMaxCrossRoadPageNames names can be written.
std::string WriteCrossRoadPage(const std::string& folder, const std::string& page);

// Where the pages of a build go: helpFolder when it can be written, else
// the user's Temp folder.
std::string CrossRoadPageFolder(const std::string& helpFolder);

// The whole build: false without a Help folder; true with an empty fileName
// when there are no sources; false with "<class>: <message>" in errorText on
// any failure.
bool BuildCrossRoadPage(int schemaVersion, int solId, std::string& errorText, std::string& fileName);

}  // namespace kx
