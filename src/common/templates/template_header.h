#pragma once
// The common layer of every template: the header (identity) and storage
// (place on the server) that a template's root element carries as
// attributes, their readers and writers, and the parameter texts that name a
// stored template to the server.
#include <cstdint>
#include <string>
#include <string_view>
#include <vector>

#include "common/records/rpl_key.h"
#include "common/templates/template_kinds.h"

namespace kx {

class XmlNode;

struct TTemplateHeader {
    TTemplateKind Kind = tkNone;
    std::string Name, Cathegory, For, Special, Description, LangID, Version;
    int32_t IconDb = 0, IconId = 0;
};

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

// The desktop name of a universal view's window: its view class (the
// header's Special, "_VIEW_TREE" ...), ".", the template location, ".", the
// template user. The location may hold points; the user is what follows the
// last one.
std::string UniversalViewFormName(const TTemplateItem& view);

void ClearTemplateHeader(TTemplateHeader& header);
// LastUpdate stays; Location is emptied only withLocation.
void ClearTemplateStorage(TTemplateStorage& storage, bool withLocation);
// Bit value 4 of |Attr|.
bool IsReadOnlyTemplate(const TTemplateStorage& storage);
// Location and User equal (case-sensitive).
bool SameTemplateStorage(const TTemplateStorage& a, const TTemplateStorage& b);

// One attribute of a template root into header or storage; name is
// lower-cased already, unknown names are ignored. Line feeds of the
// description become CR LF (a CR LF stays one).
void SetTemplateAttribute(TTemplateHeader& header, TTemplateStorage& storage, std::string_view name,
                          std::string_view value);

// The header of a template element: the kind from the element's name
// (upper-cased; an unknown one gives kind 0 and nothing else is read), the
// attributes by lower-cased name. Descriptions of server lists carry line
// breaks as the literal texts "&#13;&#10;" and "&#9;", turned back here.
TTemplateHeader ReadTemplateHeader(const XmlNode& element);
// The storage attributes location, attr, user, sol, id and last_update;
// a missing element leaves storage untouched.
TTemplateStorage ReadTemplateStorage(const XmlNode& element);
void ReadTemplateStorage(const XmlNode& element, TTemplateStorage& storage);
// location, attr, user and sol, id (both left out for an empty key).
void WriteTemplateStorage(const XmlNode& element, const TTemplateStorage& storage);
// name ... version, icon (only when both parts are set, else removed).
void WriteTemplateHeader(const XmlNode& element, const TTemplateHeader& header);

// "SOL_ID=<id>" (left out for a negative id), the quoted location pair,
// "extension=<kind's extension>" and the quoted user pair: the parameter
// text of getTemplate and deleteTemplate.
std::string BuildTemplateParams(const TTemplateStorage& storage, int kind, int solutionId);
std::string BuildTemplateParamsEx(std::string_view location, std::string_view user, int kind, int solutionId);
// "asNew=1" (only when set), the quoted location and user pairs, attr,
// with the key sol and id, and SOL_ID = the key's solution id.
std::string StorageToParams(const TTemplateStorage& storage, bool withKey);
// The storage back from such a text; cleared first (with the location).
void ParamsToStorage(std::string_view text, TTemplateStorage& storage);

}  // namespace kx
