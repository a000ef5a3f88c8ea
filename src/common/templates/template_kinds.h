#pragma once
// The kinds of stored templates: each kind's file extension and root element,
// and the open/save dialog filter made of them.
#include <cstdint>
#include <string>
#include <string_view>

namespace kx {

enum TTemplateKind : uint8_t {
    tkNone = 0,
    tkReport = 1,
    tkQuery = 2,
    tkGraph = 3,
    tkFilter = 4,
    tkAdvice = 5,
    tkDBSetup = 6,
    tkForm = 7,
    tkTimeSheet = 8,
    tkSchedTask = 9,
    tkTSP = 10,
    tkHomeButtons = 11,
    tkUserHomeButtons = 12,
    tkPlugin = 13,
};
inline constexpr int kTemplateKindCount = 14;

// A set of kinds: bit n stands for kind n.
using TTemplateKinds = uint16_t;
inline constexpr TTemplateKinds TemplateKindBit(TTemplateKind kind) { return TTemplateKinds(1u << kind); }

struct TTemplateKindDesc {
    std::string_view extension;
    std::string_view rootElement;
};

// The entry of a kind; kind 0 (and anything out of range) has empty texts.
const TTemplateKindDesc& TemplateKindDescs(int kind);
// Lower-cased, a leading "." removed; 0 when no kind has it.
TTemplateKind TemplateKindFromExt(std::string_view extension);
// The first kind whose root element matches (upper-cased), so BUTTONS is 11.
TTemplateKind TemplateKindFromRoot(std::string_view rootElement);

// The dialog filter of the kinds in the set, in kind order; an empty set
// means kinds 1 to 13 sorted by extension. extensionsOnly gives the pattern
// list "*.rpt;*.qry" of an all-templates entry; otherwise the entries
// "caption (*.ext)|*.ext" joined by "|", the caption being the language
// text TTK_<ext> (the extension itself when missing).
std::string GetTemplateFileFilter(TTemplateKinds kinds, bool extensionsOnly);

}  // namespace kx
