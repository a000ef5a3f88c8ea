// What the search page sends for its form and how a result reads.
#include <gtest/gtest.h>

#include <QAction>
#include <QApplication>
#include <QTest>

#include "plugins/mailvault/ui/mailvault_search.h"
#include "plugins/mailvault/ui/mailvault_window.h"
#include "support/folder_roots.h"

namespace mailvault {
namespace {

// Checks the search page in two layers. The first two tests call plain functions on tables of
// cases: SearchQuery turns a filled form into the contact sent to the service, and
// SearchResultTexts turns a returned contact into the three texts of a row. The last test drives a
// real window, where keyboard focus decides the default button and the date menu empties the birth
// date that SearchFormValues reports.
TEST(MailvaultSearchPage, TheFieldsSentPerType) {
    // Each field is filled, so a 0 in a case's mask means that SearchQuery left the field out and
    // not that the user left it empty.
    TSearchForm full;
    full.IC = "12345678";
    full.FirmName = "ABC";
    full.FirstName = "Jan";
    full.LastName = "Novák";
    full.City = "Praha";
    full.Street = "Dlouhá";
    full.NumberInMunicipality = "7";
    full.NumberInStreet = "12";
    full.BirthDate = 30000;
    // With a box id the chosen type is dropped too: item 2 still gives vxFO. A self-employed
    // person reads 0010111110, that is ic, first and last name, city, street and house numbers,
    // but neither firm name nor birth date.
    const struct {
        const char* what;
        int item;
        std::string dbID;
        TDateTime birth;
        // sent: box id, type (other than the zero one), ic, firm, first, last, city, street,
        // house numbers, birth date
        const char* sent;
        TVXDbType type;
    } cases[] = {
        {"a box id wins", 2, "abc1234", 30000, "1000000000", vxFO},
        {"natural person", 0, "", 30000, "0000111111", vxFO},
        {"natural person without a birth date", 0, "", 0, "0000111110", vxFO},
        {"self-employed person", 1, "", 30000, "0010111110", vxPFO},
        {"legal person", 2, "", 30000, "0011000000", vxPO},
        {"public authority", 3, "", 30000, "0011000000", vxOVM},
        {"no type", -1, "", 30000, "0000000000", vxFO},
    };
    for (const auto& c : cases) {
        SCOPED_TRACE(c.what);
        TSearchForm form = full;
        form.DbTypeItem = c.item;
        form.DbID = c.dbID;
        form.BirthDate = c.birth;
        const TVXContact q = SearchQuery(form);
        // The order follows the mask's columns. House numbers share one column, which is 1 when
        // both numbers are sent.
        const bool sent[] = {!q.dbID().empty(),         q.dbType() != vxFO || c.type != vxFO,
                             !q.ic().empty(),           !q.firmName().empty(),
                             !q.pnFirstName().empty(),  !q.pnLastName().empty(),
                             !q.adCity().empty(),       !q.adStreet().empty(),
                             !q.adNumberInStreet().empty() && !q.adNumberInMunicipality().empty(),
                             q.biDate() != 0};
        std::string got;
        for (bool s : sent) got += s ? '1' : '0';
        // The type column shows whether a type other than the zero one is set.
        got[1] = q.dbType() != vxFO ? '1' : '0';
        // The type digit comes from c.type, so the digit written in the table does not count: the
        // legal person's 0011000000 is compared as 0111000000.
        std::string want = c.sent;
        want[1] = c.type != vxFO ? '1' : '0';
        EXPECT_EQ(got, want);
        // The mask tells just zero from non-zero; this tells the non-zero types from one another.
        EXPECT_EQ(q.dbType(), c.type);
        EXPECT_EQ(q.dbState(), 1);  // every search asks for active boxes
    }
}

TEST(MailvaultSearchPage, ResultRows) {
    // Separators belong to the parts that are present. With no zip the address is "Dlouhá 12/745,
    // Praha", without a gap before the city, and a lone state gives "CZ" with no leading comma.
    const struct {
        const char* firm;
        const char* first;
        const char* last;
        const char* street;
        const char* inStreet;
        const char* inMunicipality;
        const char* zip;
        const char* city;
        const char* state;
        const char* name;
        const char* address;
    } cases[] = {
        {"ABC Trading s.r.o.", "", "", "Dlouhá", "12", "", "11000", "Praha", "CZ", "ABC Trading s.r.o.",
         "Dlouhá 12, 11000 Praha, CZ"},
        {"", "Jan", "Novák", "Dlouhá", "12", "745", "", "Praha", "", "Jan Novák", "Dlouhá 12/745, Praha"},
        {"", "", "Novák", "", "", "", "", "", "CZ", "Novák", "CZ"},
        {"", "", "", "", "", "", "", "", "", "", ""},
    };
    for (const auto& c : cases) {
        TVXContact r;
        r.Set_dbID("id1");
        r.Set_firmName(c.firm);
        r.Set_pnFirstName(c.first);
        r.Set_pnLastName(c.last);
        r.Set_adStreet(c.street);
        r.Set_adNumberInStreet(c.inStreet);
        r.Set_adNumberInMunicipality(c.inMunicipality);
        r.Set_adZipCode(c.zip);
        r.Set_adCity(c.city);
        r.Set_adState(c.state);
        const auto texts = SearchResultTexts(r);
        EXPECT_EQ(texts[0], c.name);
        EXPECT_EQ(texts[1], c.address);
        EXPECT_EQ(texts[2], "id1");
    }
}

// Enter searches while a search field has the focus and presses Next
// elsewhere; the date picker's menu clears the date.
TEST(MailvaultSearchPage, ASearchFieldMakesSearchTheDefaultButtonAndTheDateClears) {
    // Declared before the window, so the folders outlive it when the test ends.
    kx::test::TestFolderRoots roots;
    TfrmMailvault w;
    w.show();
    w.activateWindow();
    // Focus changes take effect in the active window, so the checks below mean nothing until it is
    // active.
    ASSERT_TRUE(QTest::qWaitForWindowActive(&w));
    w.ShowPage(tsSearch);
    // A hidden widget cannot take the focus, so the field is shown before setFocus.
    w.edtFirmName->setVisible(true);
    w.cmbDbType->setCurrentIndex(2);
    w.edtFirmName->setFocus();
    // Lets Qt deliver what the focus change queued before the buttons are read.
    QApplication::processEvents();
    EXPECT_TRUE(w.sbSearch->isDefault());
    EXPECT_FALSE(w.sbNext->isDefault());
    EXPECT_EQ(w.lbSearchHint->text(), w.edtFirmName->accessibleName());
    w.vstSearch->setFocus();
    QApplication::processEvents();
    EXPECT_FALSE(w.sbSearch->isDefault());
    EXPECT_TRUE(w.sbNext->isDefault());
    EXPECT_TRUE(w.lbSearchHint->text().isEmpty());

    w.cmbDbType->setCurrentIndex(0);
    w.dtpDateOfBirth->SetDateTime(30000);
    // The action is looked up by object name under the menu and triggered directly, so no popup
    // opens to block the test.
    QAction* clear = w.pumClear->findChild<QAction*>("acClearDate");
    ASSERT_TRUE(clear);
    clear->trigger();
    EXPECT_EQ(w.dtpDateOfBirth->DateTime(), 0);
    EXPECT_EQ(w.SearchFormValues().BirthDate, 0);  // no date is sent
    // A disabled picker keeps its date.
    w.dtpDateOfBirth->SetDateTime(30000);
    w.dtpDateOfBirth->setEnabled(false);
    clear->trigger();
    EXPECT_EQ(w.dtpDateOfBirth->DateTime(), 30000);
}

}  // namespace
}  // namespace mailvault
