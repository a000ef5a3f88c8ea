#pragma once
// Internal readers shared by the plan code evaluator, converter and
// description.
#include <optional>
#include <string_view>

namespace kx {

// "hh:mm" (one or two digits each) as minutes; nullopt when malformed.
std::optional<int> TryReadPlanTime(std::string_view text);
// As TryReadPlanTime; malformed raises EConvertError "'%s' is not a valid time".
int ReadPlanTime(std::string_view text);
// Characters first..first+count-1 (1-based), cut at the end of the item.
std::string_view PlanItemHead(std::string_view item, size_t first, size_t count);
// Those characters as a signed integer; nullopt when they are not one.
std::optional<int> PlanItemNumber(std::string_view item, size_t first, size_t count);

}  // namespace kx
