#pragma once
// The header of a stored template document: the kind named by the document's
// root element and the header attributes on that root (name, cathegory,
// for, special, description, langid, version, icon). Read without loading
// the whole document: the reader stops at the root element.
#include <cstdint>
#include <string>
#include <string_view>

namespace kx {

// 0 none, 1 rpt REPORT ... 13 dll MZP.
using TTemplateKindNo = uint8_t;
inline constexpr TTemplateKindNo kTemplateKindNoCount = 14;

struct TTemplateKindNames {
    std::string_view extension;
    std::string_view rootElement;
};

// Index = kind; entry 0 is empty.
const TTemplateKindNames& TemplateKindNames(TTemplateKindNo kind);
// Lower-cased, leading "." removed; 0 when no kind has it.
TTemplateKindNo TemplateKindFromExt(std::string_view extension);
// The first kind whose root element matches (upper-cased), so BUTTONS is 11.
TTemplateKindNo TemplateKindFromRoot(std::string_view rootElement);

struct TTemplateDocHeader {
    TTemplateKindNo Kind = 0;
    std::string Name, Cathegory, For, Special, Description, LangID, Version;
    int32_t IconDb = 0, IconId = 0;
};

// The header of a template document; kind 0 (and nothing else read) for a
// document whose root is no template root, or that is no XML at all.
// Line feeds of the description come back as CR LF.
TTemplateDocHeader ReadTemplateDocHeader(std::string_view document);

}  // namespace kx
