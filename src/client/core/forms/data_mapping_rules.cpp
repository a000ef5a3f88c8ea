// Tests a value against a rule: it compiles the pattern for this one call, searches the value
// under match and depth limits, and sorts PCRE2's result into matched, not matched or error.
// Nothing is kept between calls; the smart pointers with the deleters below free the PCRE2 objects
// on every return. The width must be defined before pcre2.h is included, since it selects the
// 8-bit functions, which take UTF-8 bytes as they are.
#define PCRE2_CODE_UNIT_WIDTH 8
#include "client/core/forms/data_mapping_rules.h"

#include <pcre2.h>

#include <memory>

namespace kx {

namespace {

// Enough for any sensible rule on a form value; backtracking explosions
// reach these in milliseconds.
constexpr uint32_t kMatchLimit = 200'000;
constexpr uint32_t kDepthLimit = 5'000;

std::string PcreErrorText(int code) {
    PCRE2_UCHAR buffer[256];
    const int length = pcre2_get_error_message(code, buffer, sizeof buffer);
    return length < 0 ? "regular expression error " + std::to_string(code)
                      : std::string(reinterpret_cast<const char*>(buffer), static_cast<size_t>(length));
}

struct CodeDeleter {
    void operator()(pcre2_code* p) const { pcre2_code_free(p); }
};
struct MatchDataDeleter {
    void operator()(pcre2_match_data* p) const { pcre2_match_data_free(p); }
};
struct ContextDeleter {
    void operator()(pcre2_match_context* p) const { pcre2_match_context_free(p); }
};

}  // namespace

TRuleMatch MatchValueRule(std::string_view pattern, std::string_view value) {
    TRuleMatch result;
    if (pattern.empty()) {
        result.matched = true;
        return result;
    }
    int errorCode = 0;
    PCRE2_SIZE errorOffset = 0;
    // PCRE2_MATCH_INVALID_UTF lets a value with broken UTF-8 be searched too; without it
    // pcre2_match would answer such a value with a UTF error.
    std::unique_ptr<pcre2_code, CodeDeleter> code(
        pcre2_compile(reinterpret_cast<PCRE2_SPTR>(pattern.data()), pattern.size(), PCRE2_UTF | PCRE2_MATCH_INVALID_UTF,
                      &errorCode, &errorOffset, nullptr));
    if (!code) {
        result.error = PcreErrorText(errorCode) + " at " + std::to_string(errorOffset);
        return result;
    }
    std::unique_ptr<pcre2_match_data, MatchDataDeleter> data(pcre2_match_data_create_from_pattern(code.get(), nullptr));
    std::unique_ptr<pcre2_match_context, ContextDeleter> context(pcre2_match_context_create(nullptr));
    if (!data || !context) {
        result.error = "out of memory";
        return result;
    }
    pcre2_set_match_limit(context.get(), kMatchLimit);
    pcre2_set_depth_limit(context.get(), kDepthLimit);
    const int rc = pcre2_match(code.get(), reinterpret_cast<PCRE2_SPTR>(value.data()), value.size(), 0, 0,
                               data.get(), context.get());
    // No match leaves both fields at their defaults; a reached limit is a negative code as well
    // and lands in error.
    if (rc >= 0) result.matched = true;
    else if (rc != PCRE2_ERROR_NOMATCH) result.error = PcreErrorText(rc);
    return result;
}

}  // namespace kx
