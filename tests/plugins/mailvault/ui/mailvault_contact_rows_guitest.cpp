// What the contact lists of the data box window show and decide without a
// server: the class of an automatic new contact, the detail rows and
// their values.
#include <gtest/gtest.h>

#include "plugins/mailvault/ui/mailvault_contact_rows.h"

namespace mailvault {
namespace {

// Appends a contact class. The order of the calls is the order in the settings, which decides the
// automatic choice.
void AddClass(TKX_SettingMailvault& s, int32_t id, int32_t company) {
    auto c = std::make_unique<TClassContact>();
    c->SolID = 488;
    c->ClassID = id;
    c->IsCompany = company;
    s.ContactTypes.push_back(std::move(c));
}

TEST(MailvaultContactSync, AutomaticClassIsTheLastWhoseCompanyFlagFits) {
    TKX_SettingMailvault s;
    // The flag alternates, so the last class with flag 0 is -3 and the last with flag 1 is -4; a
    // choice of the first fitting class would give -1 and -2.
    AddClass(s, -1, 0);
    AddClass(s, -2, 1);
    AddClass(s, -3, 0);
    AddClass(s, -4, 1);
    const struct {
        // Type 12 fits no class, so the key's ID stays 0.
        TVXDbType type;
        int32_t classID;
    } cases[] = {{vxFO, -3}, {vxPFO, -3}, {vxPFO_INSSPR, -3}, {vxPO, -4}, {vxOVM, -4}, {vxOVM_REQ, -4}, {12, 0}};
    for (const auto& c : cases) EXPECT_EQ(AutoContactClass(s, c.type).ID, c.classID) << int(c.type);
    // With a single class whose flag is 0, a company type finds nothing and gets the empty key.
    TKX_SettingMailvault persons;
    AddClass(persons, -1, 0);
    EXPECT_EQ(AutoContactClass(persons, vxPO), TRecordKey{});
}

TEST(MailvaultContactSync, DetailRowsOfAConfiguredClassAreItsMappedRowsAndTheFirm) {
    TKX_SettingMailvault s;
    AddClass(s, -1, 0);
    // The slot index is also the row number, so slots 0 and 5 give rows 0 and 5.
    s.ContactTypes[0]->Slots[0] = std::make_unique<TPropertyDB>(-460);
    s.ContactTypes[0]->Slots[5] = std::make_unique<TPropertyDB>(-462);
    TVXContact stored, box;
    EXPECT_EQ(DetailRows(s, &stored, &box).size(), 26u);  // no class: every row
    stored.ClassKey = {488, -1};
    EXPECT_EQ(DetailRows(s, &stored, &box), (std::vector<size_t>{0, 5}));
    box.Set_firmName("ABC");
    // Row 7 has no slot in this class; it appears once the box carries a firm name.
    EXPECT_EQ(DetailRows(s, &stored, &box), (std::vector<size_t>{0, 5, 7}));
}

TEST(MailvaultContactSync, DetailValuesByKindAndTheCopyOfADifference) {
    TVXContact a, b;
    b.Set_dbType(vxPFO_ADVOK);
    b.Set_dbEffectiveOVM(true);
    b.Set_pnLastName("Nová");
    // The second argument is the row number: here 1 is the box type, 24 a yes/no value, 8 an unset
    // one and 5 the last name.
    EXPECT_EQ(FormatDetailValue(b, 1), "PFO_ADVOK");
    EXPECT_EQ(FormatDetailValue(b, 24), "Ano");
    EXPECT_EQ(FormatDetailValue(a, 8), "");
    EXPECT_TRUE(DetailValuesDiffer(a, b, 5));
    // Copies row 5 from the first contact into the second, so b is the source and a is changed.
    CopyDetailValue(b, a, 5);
    EXPECT_EQ(a.pnLastName(), "Nová");
    EXPECT_TRUE(a.Changed[5]);  // saved with the contact
    EXPECT_FALSE(DetailValuesDiffer(a, b, 5));
    EXPECT_EQ(ContactSearchName(b), "Nová");
    b.Set_firmName("Kancelář");
    // The firm follows in brackets when there is a person's name as well.
    EXPECT_EQ(ContactSearchName(b), "Nová (Kancelář)");
}

}  // namespace
}  // namespace mailvault
