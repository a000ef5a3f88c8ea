// The display texts of cached property values (apart from the cache itself,
// which its file readers use without the value formatters).
#include "client/core/records/prop_value_cache.h"
#include "client/core/records/typed_values.h"

namespace kx {

void TPropertyValues::FillStrings(std::vector<std::string>& lines, int kind, int specialKind) const {
    lines.clear();
    for (const auto& entry : values_) lines.push_back(FormatValueText(entry.second->DATA, kind, specialKind, false));
}

}  // namespace kx
