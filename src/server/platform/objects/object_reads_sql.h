#pragma once
// The statements of an object's edit page and history on a 4.x database, as
// the platform runs them (the benchmarks run the same texts straight on the
// engine): one text for every object, which the parameters name, so a
// connection prepares each once. mode: the property read mode of the edit
// page (0 all, 1 standard, 2 simple, 3 cache).
#include <string>
#include <vector>

namespace kx {

class TPlatform;

// The object's property values with their definitions and the user's
// rights; takes :SOL and :OID.
std::string PropertyReadSQL4(TPlatform& p, int mode);
// The values a property offers, per value row of the read above; takes :PROPERTY.
std::string OfferedValuesSQL4(TPlatform& p, int mode);
// The object's links in both directions; takes :SOL and :OID.
std::string RelationReadSQL4(TPlatform& p);
// The property values of one link, per link row of the read above; takes
// :SOL, :OID and :LINK.
std::string LinkPropertiesSQL4(int mode);
// The values a link's property offers, per row of the read above; takes :PROPERTY.
std::string LinkOfferedValuesSQL4(TPlatform& p, int mode);
// The statements of the history document, in the order they run; each takes
// :SOL and :OID.
std::vector<std::string> ObjectHistoryStatements4();

}  // namespace kx
