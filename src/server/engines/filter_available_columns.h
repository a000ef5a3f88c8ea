#pragma once
// The columns a filter of a 4.x database can show: readable properties,
// relations and relation properties, and the custom columns of the filter
// extension files, as one DATASET.
#include <iosfwd>
#include <string>

namespace kx {

class TPlatform;

bool WriteFilterAvailableColumns(TPlatform& platform, std::ostream& out, std::string& error);

}  // namespace kx
