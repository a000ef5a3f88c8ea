#pragma once
// The common layer of templates as far as the session needs it: the kinds
// (extension and root element), the header and storage that a template's
// root element carries as attributes, and the parameter text that names a
// stored template to the server.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/records/rpl_key.h"
#include "common/records/template_doc_header.h"

namespace kx {

class XmlNode;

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

static_assert(kTemplateKindCount == kTemplateKindNoCount);

// Extension and root element of each kind: TemplateKindNames (common).
using TTemplateHeader = TTemplateDocHeader;

struct TTemplateStorage {
    bool AsNew = false;
    std::string Location;
    std::string User;
    int32_t Attr = 0;
    TRPL_KEY Key;  // solution id and template id
    std::string LastUpdate;
};

// A template list entry: header, storage and the picture of its icon.
struct TTemplateItem {
    TTemplateHeader Header;
    TTemplateStorage Storage;
    int32_t ImageIndex = -1;
};
using TTemplateItems = std::vector<TTemplateItem>;

// The header of a template element: the kind from the root element's name
// (upper-cased; an unknown one gives kind 0 and nothing else is read), the
// attributes by lower-cased name.
TTemplateHeader ReadTemplateHeader(const XmlNode& element);
// The storage attributes location, attr, user, sol, id and last_update.
TTemplateStorage ReadTemplateStorage(const XmlNode& element);

// A name=value pair always inside double quotes, as the server's readers of
// these pairs expect; a quote inside is doubled, so that a value can never
// end the pair early and add pairs of its own.
std::string QuotedPair(std::string_view pair);

// "SOL_ID=<id>," (left out for a negative id), then the quoted location pair,
// ",extension=" with the kind's extension, and the quoted user pair.
std::string BuildTemplateParams(const TTemplateStorage& storage, int kind, int solutionId);

}  // namespace kx
