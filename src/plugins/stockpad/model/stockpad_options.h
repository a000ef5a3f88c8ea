#pragma once
// The choices a wizard remembers, stored per solution in the configuration
// of the operative store: where they live, how they are asked for and
// written, and how a stored value is read back.
#include <cstdint>
#include <string>
#include <string_view>

namespace kx::stockpad {

// The options by their index (the manager's SubStep while they are read or written).
enum : uint8_t {
    kOptionLocation = 0,
    kOptionReport = 1,
    kOptionGenerator = 2,
    kOptionExProp = 3,
    kOptionAllowPrice = 4,
};
inline constexpr uint8_t kOptionCount = 5;

// "location", "report", "generator", "exprop", "allowprice".
std::string OptionName(uint8_t option);
// The parameter text of getConf for the option of a mode.
std::string OptionReadParams(uint8_t option, uint8_t mode, int32_t solutionId);
// The parameter text of a write: the binary option (location) takes its
// value as the stream, the text options the value in the text.
std::string OptionWriteParams(uint8_t option, uint8_t mode, int32_t solutionId, const std::string& value);
// A getConf reply's value: the text of the root element of an XML
// document, or the bytes themselves (the binary form).
std::string OptionValueFromStream(std::string_view stream);
// The comma-separated entries that are integers, trimmed of blanks and
// written back in decimal, joined by commas.
std::string NormalizeExPropIDs(std::string_view text);

}  // namespace kx::stockpad
