// The contact run of the data box window against the real KxSrv4 and the
// offline data box: contacts without a box id are searched and their ids
// saved; after a message run the unknown senders become new contacts.
#include <gtest/gtest.h>

#include <regex>

#include "plugins/mailvault/ui/mailvault_sync_fixture.h"

namespace mailvault {
namespace {

// A person without a box id and a firm the user leaves unticked, under
// the contact folder; a contact that knows its box (xyz5678).
constexpr const char* kContacts =
    "insert into OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) values (-4891, 488, -342, 'Nováková Jana');\n"
    "insert into OBJECT_TREE (SOL_ID, OBJECT_ID, PARENT_ID, ORDER_ID) values (488, -4891, -4882, -1);\n"
    "insert into OBJECT_PROPS (OPROP_ID, OBJECT_ID, PROPERTY_ID, DATA) values (-48911, -4891, -460, null);\n"
    "insert into OBJECT_PROPS (OPROP_ID, OBJECT_ID, PROPERTY_ID, DATA) values (-48912, -4891, -461, 'Jana');\n"
    "insert into OBJECT_PROPS (OPROP_ID, OBJECT_ID, PROPERTY_ID, DATA) values (-48913, -4891, -462, 'Nováková');\n"
    "insert into OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) values (-4892, 488, -342, 'Firma bez schránky');\n"
    "insert into OBJECT_TREE (SOL_ID, OBJECT_ID, PARENT_ID, ORDER_ID) values (488, -4892, -4882, -2);\n"
    "insert into OBJECT_PROPS (OPROP_ID, OBJECT_ID, PROPERTY_ID, DATA) values (-48921, -4892, -460, null);\n"
    "insert into OBJECT_PROPS (OPROP_ID, OBJECT_ID, PROPERTY_ID, DATA) values (-48922, -4892, -463, 'Firma');\n"
    "insert into OBJECTS (OBJECT_ID, CSOL_ID, CLASS_ID, NAME) values (-4893, 488, -342, 'Xyz Trading a.s.');\n"
    "insert into OBJECT_TREE (SOL_ID, OBJECT_ID, PARENT_ID, ORDER_ID) values (488, -4893, -4882, -3);\n"
    "insert into OBJECT_PROPS (OPROP_ID, OBJECT_ID, PROPERTY_ID, DATA) values (-48931, -4893, -460, 'xyz5678');\n"
    "commit;\n";

class MailvaultContactSync : public test::MailvaultSyncServer {
protected:
    // Set in the constructor because GoogleTest constructs the fixture before it calls SetUp, so
    // the extra rows are known by then.
    MailvaultContactSync() { extraSeed = kContacts; }

    // The offline data box with the message 40 sent by abc1234 too.
    void TwoMessagesFromOneSender() {
        // The store is read completely before it is opened for writing, since opening truncates
        // it. The tests call this before Ready.
        const std::string store = test::ReadFile(Store());
        // The replacement covers each occurrence of fo77777 as sender, after which abc1234 is the
        // sender of both messages.
        std::ofstream(Store(), std::ios::binary)
            << std::regex_replace(store, std::regex("<dbIDSender>fo77777</dbIDSender>"),
                                  "<dbIDSender>abc1234</dbIDSender>");
    }
    // A message run up to the new contacts.
    void RunMessages(TfrmMailvault& w) {
        // A failed assertion in this helper ends the helper only, not the test, so the tests check
        // the page or the new rows after calling it.
        w.SyncMessageClick();
        ASSERT_TRUE(Settle());
        w.NextClick();
        ASSERT_TRUE(Settle());
    }
    // The box ids in row order, so a comparison also covers the order and any duplicates.
    std::vector<std::string> NewBoxes() const {
        std::vector<std::string> ids;
        for (const TNewContactRow& r : window->NewContactRows) ids.push_back(r.Box->dbID());
        return ids;
    }
};

TEST_F(MailvaultContactSync, AContactWithoutABoxIdIsSearchedAndNextStoresTheFoundId) {
    TfrmMailvault& w = Ready(2);
    w.SyncContactClick();
    ASSERT_TRUE(Settle());
    ASSERT_EQ(w.ContactState, 2);
    // The rows are the two seeded contacts with an empty box id, -4891 and -4892; -4893 already
    // has xyz5678 and is left out.
    ASSERT_EQ(w.ContactRows.size(), 2u);
    for (const TContactRow& r : w.ContactRows) EXPECT_FALSE(r.Checked);  // the user ticks what to search
    // Column 2 shows the search result, so it stays hidden until a search has run.
    EXPECT_TRUE(w.vstContact->isColumnHidden(2));
    // The row order is not taken for granted: the person is found by last name, and with two rows
    // the firm is 1 - person. The assertion below confirms the guess.
    const int person = w.ContactRows[0].Stored->pnLastName() == "Nováková" ? 0 : 1;
    ASSERT_EQ(w.ContactRows[static_cast<size_t>(person)].Stored->pnLastName(), "Nováková");
    Tick(w.vstContact, person, true);
    // Next does two jobs in turn: in state 2 it searches the ticked contacts, and in state 3 it
    // saves what was found.
    w.NextClick();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(w.ContactState, 3);
    EXPECT_FALSE(w.vstContact->isColumnHidden(2));
    EXPECT_EQ(w.ContactRows[static_cast<size_t>(person)].BoxID, "fo77777");
    EXPECT_TRUE(w.vstContact->isRowHidden(1 - person, {}));  // unticked: hidden, not searched
    EXPECT_EQ(w.ContactRows[static_cast<size_t>(1 - person)].BoxID, "");
    EXPECT_EQ(w.sbNext->text().toStdString(), "Uložit");
    w.NextClick();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(w.Page(), tsFinish);
    // Sorted downwards, so -4891, the person, comes before -4892, the firm.
    const auto ids = Isql().Query("select OBJECT_ID, DATA from OBJECT_PROPS where PROPERTY_ID=-460 and "
                                  "OBJECT_ID in (-4891, -4892) order by OBJECT_ID desc;");
    ASSERT_EQ(ids.size(), 2u);
    EXPECT_EQ(ids[0].at("DATA"), "fo77777");
    // The firm was not ticked, so its box id in the database is still null.
    EXPECT_EQ(ids[1].at("DATA"), "<null>");
    const std::vector<std::string> log = w.LogLines();
    EXPECT_NE(std::find(log.begin(), log.end(), "Nalezeno schránek: 1, uloženo kontaktů: 1"), log.end());
}

TEST_F(MailvaultContactSync, TwoMessagesFromOneSenderGiveOneNewContactAndAKnownSenderNone) {
    TwoMessagesFromOneSender();
    TfrmMailvault& w = Ready(3);
    RunMessages(w);
    ASSERT_EQ(w.Page(), tsNewContact);
    // xyz5678 is a contact already; abc1234 sent two messages.
    EXPECT_EQ(NewBoxes(), std::vector<std::string>{"abc1234"});
    EXPECT_EQ(w.NewContactRows[0].Box->firmName(), "ABC Trading s.r.o.");  // looked up in the directory
    EXPECT_EQ(w.vstNewContact->model()->index(0, 0).data().toString().toStdString(), "ABC Trading s.r.o.");
    // Type 1 with the class: the contact is created on Next.
    kx::test::OnModal([](QWidget* box) { QTest::mouseClick(box->findChild<QPushButton*>("sbFirst"), Qt::LeftButton); });
    // The arguments are row, column and the index chosen: first the type in column 1, then the
    // class in column 2.
    w.vstNewContactNewText(0, 1, 1);
    w.vstNewContactNewText(0, 2, 0);
    EXPECT_TRUE(w.NewContactRows[0].Contact->Checked);
    EXPECT_EQ(w.NewContactRows[0].Contact->dbID(), "abc1234");
    w.NextClick();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(w.Page(), tsFinish);
    // Finds the new object by its box id and reads its parent, which shows both that it was stored
    // once and that it lies in the contact folder -4882.
    const auto made = Isql().Query("select t.PARENT_ID from OBJECT_PROPS p join OBJECT_TREE t on "
                                   "t.OBJECT_ID=p.OBJECT_ID where p.PROPERTY_ID=-460 and p.DATA='abc1234';");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].at("PARENT_ID"), "-4882");
    const std::vector<std::string> log = w.LogLines();
    EXPECT_NE(std::find(log.begin(), log.end(), "Uloženo nových kontaktů: 1"), log.end());
}

TEST_F(MailvaultContactSync, ASenderAssignedToAPickedObjectGivesThatObjectItsBox) {
    TwoMessagesFromOneSender();
    // The client's object picker answers with the firm without a box.
    const auto host = mainWindow.Answer;
    std::vector<int32_t> asked;
    mainWindow.Answer = [&](int32_t type, const std::string& request) -> std::string {
        // Records each request type, so the test can show further down that the picker was really
        // asked.
        asked.push_back(type);
        // Only type 1 is answered here; its reply names the object key, the class and the name as
        // separate lines.
        if (type != 1) return host(type, request);
        EXPECT_NE(request.find("TCP_Connection="), std::string::npos);
        return "Object_Key_DB=488\r\nObject_Key_ID=-4892\r\nObject_Class_DB=488\r\nObject_Class_ID=-342\r\n"
               "Object_Name=Firma bez schránky\r\n";
    };
    TfrmMailvault& w = Ready(3);
    RunMessages(w);
    ASSERT_EQ(NewBoxes(), std::vector<std::string>{"abc1234"});
    w.vstNewContactNewText(0, 1, 2);  // assign to an existing object
    w.ContactSelClick(0);
    ASSERT_TRUE(Settle());
    EXPECT_NE(std::find(asked.begin(), asked.end(), 1), asked.end());
    const TNewContactRow& row = w.NewContactRows[0];
    // The key comes straight from the two Object_Key lines of the answer above.
    EXPECT_EQ(row.Contact->ObjectKey, (TRecordKey{488, -4892}));
    EXPECT_EQ(row.ClassName, "Firma bez schránky");
    EXPECT_EQ(w.vstNewContact->model()->index(0, 2).data().toString().toStdString(), "Firma bez schránky");
    EXPECT_EQ(row.Contact->firmName(), "Firma bez schránky");  // loaded: without person names the name is the firm
    w.NextClick();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(w.Page(), tsFinish);
    // The id is now stored on the existing object -4892, whose value was null in the seed. at(0)
    // throws when there is no row, which fails the test as well.
    EXPECT_EQ(Isql().Query("select DATA from OBJECT_PROPS where OBJECT_ID=-4892 and PROPERTY_ID=-460;").at(0).at("DATA"),
              "abc1234");
    // The replacement refers to local variables of this test, so it must not stay installed after
    // they are gone.
    mainWindow.Answer = host;
}

TEST_F(MailvaultContactSync, AContactNotFoundIsSearchedByHandAndTheChosenBoxAssigned) {
    TfrmMailvault& w = Ready(2);
    w.SyncContactClick();
    ASSERT_TRUE(Settle());
    // The firm is the row without a last name; as above, the row order is not assumed.
    const int firm = w.ContactRows[0].Stored->pnLastName().empty() ? 0 : 1;
    // Kept before the search, to check later that the search page is filled in with it.
    const std::string firmName = w.ContactRows[static_cast<size_t>(firm)].Stored->firmName();
    ASSERT_FALSE(firmName.empty());
    Tick(w.vstContact, firm, true);
    w.NextClick();  // a firm is searched as a public authority: none found
    ASSERT_TRUE(Settle());
    ASSERT_EQ(w.ContactRows[static_cast<size_t>(firm)].BoxID, "");
    // With nothing found the cell offers a search by hand; clicking it opens the search page for
    // this row.
    EXPECT_EQ(w.vstContact->model()->index(firm, 2).data().toString().toStdString(), "Hledat");
    w.vstContactClicked(w.vstContact->model()->index(firm, 2));
    ASSERT_TRUE(Settle());
    ASSERT_EQ(w.Page(), tsSearch);
    EXPECT_EQ(w.cmbDbType->currentIndex(), 3);
    EXPECT_EQ(w.edtFirmName->text().toStdString(), firmName);
    // Next without a chosen result assigns nothing.
    w.NextClick();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(w.Page(), tsContact);
    // The way back without a choice must not raise the count, so the second round starts from 0
    // and ends at 1.
    EXPECT_EQ(w.FoundCount, 0);
    w.vstContactClicked(w.vstContact->model()->index(firm, 2));
    ASSERT_TRUE(Settle());
    w.edtDbID->setText("xyz5678");
    w.SearchClick();
    // Exactly one hit is required before row 0 is chosen below.
    ASSERT_EQ(w.vstSearch->model()->rowCount(), 1);
    w.vstSearch->setCurrentIndex(w.vstSearch->model()->index(0, 0));
    w.NextClick();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(w.Page(), tsContact);
    EXPECT_EQ(w.ContactState, 3);
    EXPECT_EQ(w.FoundCount, 1);
    EXPECT_EQ(w.ContactRows[static_cast<size_t>(firm)].BoxID, "xyz5678");
    // The chosen id goes into the row and into the stored contact.
    EXPECT_EQ(w.ContactRows[static_cast<size_t>(firm)].Stored->dbID(), "xyz5678");
}

TEST_F(MailvaultContactSync, TheContactSearchSavesAContactBuiltFromASearchedBox) {
    TfrmMailvault& w = Ready(2);
    w.ContactSearchClick();
    ASSERT_TRUE(Settle());
    ASSERT_EQ(w.Page(), tsContactSearch);
    // Adds a row and moves to the search page, where the box for that row is chosen.
    w.actAddContact();
    ASSERT_TRUE(Settle());
    ASSERT_EQ(w.Page(), tsSearch);
    w.edtDbID->setText("abc1234");
    w.SearchClick();
    w.vstSearch->setCurrentIndex(w.vstSearch->model()->index(0, 0));
    // On the search page Next hands the chosen box back to the contact list; the later Next on
    // that list saves the contact.
    w.NextClick();
    ASSERT_TRUE(Settle());
    ASSERT_EQ(w.Page(), tsContactSearch);
    ASSERT_EQ(w.ContactSearchRows.size(), 1u);
    EXPECT_EQ(w.vstContactSearch->model()->index(0, 0).data().toString().toStdString(), "ABC Trading s.r.o.");
    EXPECT_EQ(w.vstContactSearch->model()->index(0, 1).data().toString().toStdString(), "Dlouhá , Praha 11000");
    // Choosing a class also ticks the row, and a ticked row is what gets saved.
    w.vstContactSearchNewText(0, 0);  // the contact class
    EXPECT_TRUE(w.ContactSearchRows[0].Contact->Checked);
    w.NextClick();
    ASSERT_TRUE(Settle());
    EXPECT_EQ(w.Page(), tsFinish);
    const auto made = Isql().Query("select t.PARENT_ID from OBJECT_PROPS p join OBJECT_TREE t on "
                                   "t.OBJECT_ID=p.OBJECT_ID where p.PROPERTY_ID=-460 and p.DATA='abc1234';");
    ASSERT_EQ(made.size(), 1u);
    EXPECT_EQ(made[0].at("PARENT_ID"), "-4882");
    const std::vector<std::string> log = w.LogLines();
    EXPECT_NE(std::find(log.begin(), log.end(), "Uloženo kontaktů: 1"), log.end());
    // Back from the search page drops the row added for it.
    w.ContactSearchClick();
    ASSERT_TRUE(Settle());
    w.actAddContact();
    ASSERT_TRUE(Settle());
    w.BackClick();
    EXPECT_EQ(w.Page(), tsContactSearch);
    // The row was added before the search page opened; leaving with Back must not keep a contact
    // that has no box.
    EXPECT_TRUE(w.ContactSearchRows.empty());
}

// The same server and seed, but with new contacts created automatically and a class meant for
// companies.
class MailvaultContactSyncAutomatic : public MailvaultContactSync {
protected:
    // The base constructor runs first, so the extra contacts are seeded here too.
    MailvaultContactSyncAutomatic() {
        autoContacts = true;
        // The one contact class is for companies.
        adjust = [](TKX_SettingMailvault& s) { s.ContactTypes.front()->IsCompany = 1; };
    }
};

TEST_F(MailvaultContactSyncAutomatic, AutomaticNewContactsTakeTheClassWhoseCompanyFlagFits) {
    TfrmMailvault& w = Ready(3);
    RunMessages(w);
    // The run ends on the finish page and does not stop at the page for new contacts, because
    // there is nothing to choose by hand.
    EXPECT_EQ(w.Page(), tsFinish);
    // The store is unchanged in this test, so its two messages still come from two different
    // senders.
    ASSERT_EQ(NewBoxes(), (std::vector<std::string>{"abc1234", "fo77777"}));
    EXPECT_EQ(w.NewContactRows[0].ClassKey, (TRecordKey{488, -342}));  // a legal person
    // The person is still listed as a new sender, but with the empty class key.
    EXPECT_EQ(w.NewContactRows[1].ClassKey, TRecordKey{});            // a person: no class fits
    EXPECT_EQ(w.NewContactRows[0].Contact->firmName(), "ABC Trading s.r.o.");
    const auto made = Isql().Query("select DATA from OBJECT_PROPS where PROPERTY_ID=-460 and DATA='abc1234';");
    EXPECT_EQ(made.size(), 1u);
}

}  // namespace
}  // namespace mailvault
