#pragma once
// The data box search of the window's search page: what the form sends to
// the search service and how a result reads in the result list.
#include <array>
#include <string>

#include "plugins/mailvault/core/mailvault_records.h"

namespace mailvault {

// The form's box types in item order.
inline constexpr std::array<TVXDbType, 4> kSearchDbTypes = {vxFO, vxPFO, vxPO, vxOVM};

struct TSearchForm {
    int DbTypeItem = -1;  // none selected
    std::string DbID, IC, FirmName, FirstName, LastName, City, Street, NumberInMunicipality, NumberInStreet;
    TDateTime BirthDate = 0;
};

// The owner the search asks for: a box id alone when given, else the
// fields of the chosen type that are filled; always of active boxes.
TVXContact SearchQuery(const TSearchForm& form);

// text without blanks at either end.
std::string TrimBlanks(const std::string& text);

// The three columns of a result row: name, address, box id.
std::array<std::string, 3> SearchResultTexts(const TVXContact& result);

}  // namespace mailvault
