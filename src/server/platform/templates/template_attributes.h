#pragma once
// The ATTRIBUTES number of a stored template.
#include <charconv>
#include <cstdint>
#include <string_view>

namespace kx {

// A system template: only administrators may replace or delete it.
inline constexpr int32_t kSystemTemplateBit = 4;

// The attributes given as text: a whole number, else 0.
inline int32_t TemplateAttributes(std::string_view text) {
    int32_t value = 0;
    const auto r = std::from_chars(text.data(), text.data() + text.size(), value);
    return r.ec == std::errc() && r.ptr == text.data() + text.size() ? value : 0;
}

}  // namespace kx
