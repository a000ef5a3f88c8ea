/*
 * Turns the filled search form into the contact record that serves as the query, and a found
 * contact into the three texts of its result row. Both directions leave out what is empty, so an
 * unfilled field neither narrows the search nor leaves a stray separator. The functions keep no
 * state.
 */
#include "plugins/mailvault/ui/mailvault_search.h"

namespace mailvault {
namespace {

// The setter comes as a member pointer; for an empty text it is not called, so the field keeps its
// initial value.
void SetWhenGiven(TVXContact& c, void (TVXContact::*set)(std::string_view), const std::string& text) {
    if (!text.empty()) (c.*set)(text);
}

}  // namespace

// Cuts only the space character, not tabs or line ends. For " ab " first is 1 and last is 2, so
// two characters are taken; text of blanks alone gives an empty string.
std::string TrimBlanks(const std::string& text) {
    const size_t first = text.find_first_not_of(' ');
    if (first == std::string::npos) return {};
    return text.substr(first, text.find_last_not_of(' ') - first + 1);
}

TVXContact SearchQuery(const TSearchForm& form) {
    TVXContact c;
    c.Set_dbState(1);
    if (!form.DbID.empty()) {
        c.Set_dbID(form.DbID);
        // The id names one box, so type, name and address from the form are ignored.
        return c;
    }
    switch (form.DbTypeItem) {
        case 0:
        case 1:
            c.Set_dbType(kSearchDbTypes[static_cast<size_t>(form.DbTypeItem)]);
            if (form.DbTypeItem == 1) SetWhenGiven(c, &TVXContact::Set_ic, form.IC);
            // Item 0 uses the birth date and item 1 the IC; a date of 0 means not filled in.
            if (form.DbTypeItem == 0 && form.BirthDate != 0) c.Set_biDate(form.BirthDate);
            SetWhenGiven(c, &TVXContact::Set_pnFirstName, form.FirstName);
            SetWhenGiven(c, &TVXContact::Set_pnLastName, form.LastName);
            SetWhenGiven(c, &TVXContact::Set_adCity, form.City);
            SetWhenGiven(c, &TVXContact::Set_adStreet, form.Street);
            SetWhenGiven(c, &TVXContact::Set_adNumberInStreet, form.NumberInStreet);
            SetWhenGiven(c, &TVXContact::Set_adNumberInMunicipality, form.NumberInMunicipality);
            break;
        case 2:
        case 3:
            c.Set_dbType(kSearchDbTypes[static_cast<size_t>(form.DbTypeItem)]);
            SetWhenGiven(c, &TVXContact::Set_ic, form.IC);
            SetWhenGiven(c, &TVXContact::Set_firmName, form.FirmName);
            break;
        // With no type selected (-1) the query carries only the state.
        default:
            break;
    }
    return c;
}

std::array<std::string, 3> SearchResultTexts(const TVXContact& r) {
    const std::string name = r.firmName().empty() ? TrimBlanks(r.pnFirstName() + " " + r.pnLastName()) : r.firmName();
    // The blank stays in even without a street number: "Dlouhá" with 5 and 120 reads "Dlouhá
    // 5/120", with 120 alone "Dlouhá 120". TrimBlanks removes it when no number follows.
    std::string street = r.adStreet() + " " + r.adNumberInStreet();
    if (!r.adNumberInStreet().empty() && !r.adNumberInMunicipality().empty()) street += "/";
    // The parts that are there, each once: an empty part leaves no separator behind.
    std::string address;
    for (const std::string& part : {TrimBlanks(street + r.adNumberInMunicipality()),
                                    TrimBlanks(r.adZipCode() + " " + r.adCity()), TrimBlanks(r.adState())}) {
        if (part.empty()) continue;
        address += (address.empty() ? "" : ", ") + part;
    }
    return {name, address, r.dbID()};
}

}  // namespace mailvault
