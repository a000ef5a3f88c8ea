#include "plugins/mailvault/ui/mailvault_contact_rows.h"

#include "common/language/language_manager.h"
#include "common/text/time_utils.h"
#include "plugins/mailvault/ui/mailvault_search.h"

namespace mailvault {
namespace {

const char* const kDbTypeNames[] = {"FO",  "PFO",    "PFO_ADVOK", "PFO_DANPOR", "PFO_INSSPR", "PO",
                                    "PO_ZAK", "PO_REQ", "OVM",       "OVM_NOTAR",  "OVM_EXEKUT", "OVM_REQ"};

const TPublishedProperty<TVXContact>& Field(size_t row) { return TVXContact::Properties()[row]; }

}  // namespace

std::string DateTimeText(double value) {
    return value == 0 ? std::string() : kx::DateTimeToIsoStr("dd.mm.yyyy hh:nn:ss", value);
}

std::string FormatDetailValue(const TVXContact& contact, size_t row) {
    const TPropertyValue v = Field(row).get(contact);
    switch (row) {
        case 1: {
            const auto type = static_cast<size_t>(std::get<int64_t>(v));
            return type < std::size(kDbTypeNames) ? std::string(kDbTypeNames[type]).substr(0, 20) : std::string();
        }
        case 8: {
            const double date = std::get<double>(v);
            if (date == 0) return {};
            return DateTimeText(date);
        }
        case 24:
        case 25:
            return std::get<bool>(v) ? kx::LangConst("STR_YES", "Ano") : kx::LangConst("STR_NO", "Ne");
        default:
            if (const auto* text = std::get_if<std::string>(&v)) return *text;
            return std::to_string(std::get<int64_t>(v));
    }
}

bool DetailValuesDiffer(const TVXContact& a, const TVXContact& b, size_t row) {
    return Field(row).get(a) != Field(row).get(b);
}

void CopyDetailValue(const TVXContact& from, TVXContact& to, size_t row) { Field(row).set(to, Field(row).get(from)); }

std::vector<size_t> DetailRows(const TKX_SettingMailvault& settings, const TVXContact* contact,
                               const TVXContact* box) {
    std::vector<size_t> rows;
    const TClassContact* cls = contact ? settings.FindContactType(contact->ClassKey.SolID, contact->ClassKey.ID) : nullptr;
    const bool firm = (contact && !contact->firmName().empty()) || (box && !box->firmName().empty());
    for (size_t i = 0; i < kContactDetailRows; ++i)
        if (!cls || (cls->Slots[i] && cls->Slots[i]->PropertyID != 0) || (i == kFirmNameRow && firm))
            rows.push_back(i);
    return rows;
}

void CopyContactData(const TVXContact& from, TVXContact& to) {
    TVXOwnerInfo info{};
    from.AssignToOwnerInfo(info);
    to.AssignFromOwnerInfo(info);
    ReleaseOwnerInfoTexts(info);
}

TRecordKey AutoContactClass(const TKX_SettingMailvault& settings, TVXDbType type) {
    TRecordKey key;
    if (type > 11) return key;
    const bool company = type >= 5 && type <= 11;
    for (const auto& c : settings.ContactTypes)
        if ((c->IsCompany != 0) == company) key = {c->SolID, c->ClassID};
    return key;
}

std::string ContactSearchName(const TVXContact& c) {
    std::string name = TrimBlanks(c.pnLastName() + " " + c.pnFirstName());
    if (!c.firmName().empty()) name = name.empty() ? c.firmName() : name + " (" + c.firmName() + ")";
    return TrimBlanks(name);
}

std::string ContactSearchAddress(const TVXContact& c) {
    return TrimBlanks(c.adStreet() + " " + c.adNumberInMunicipality() + ", " + c.adCity() + " " + c.adZipCode());
}

std::string NewContactName(const TVXContact& box) {
    if (!box.pnLastName().empty() && !box.pnFirstName().empty()) return box.pnLastName() + " " + box.pnFirstName();
    return box.firmName();
}

}  // namespace mailvault
