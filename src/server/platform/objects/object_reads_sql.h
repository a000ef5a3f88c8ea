#pragma once
// The statements of an object's edit page and history on a 4.x database, as
// the platform runs them (the benchmarks run the same texts straight on the
// engine). mode: the property read mode of the edit page (0 all, 1 standard,
// 2 simple, 3 cache).
#include <cstdint>
#include <string>
#include <vector>

namespace kx {

class TPlatform;

// The object's property values with their definitions and the user's rights.
std::string PropertyReadSQL4(TPlatform& p, int64_t solID, int64_t objectID, int mode);
// The values a property offers, per value row of the read above.
std::string OfferedValuesSQL4(TPlatform& p, const std::string& propertyID, int mode);
// The object's links in both directions.
std::string RelationReadSQL4(TPlatform& p, int64_t solID, int64_t objectID);
// The property values of one link, per link row of the read above.
std::string LinkPropertiesSQL4(int64_t solID, int64_t objectID, const std::string& linkID, int mode);
// The values a link's property offers, per row of the read above.
std::string LinkOfferedValuesSQL4(TPlatform& p, const std::string& propertyID, int mode);
// The statements of the history document, in the order they run; each takes
// :SOL and :OID.
std::vector<std::string> ObjectHistoryStatements4();

}  // namespace kx
