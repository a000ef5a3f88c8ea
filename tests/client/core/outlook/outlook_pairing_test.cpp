// Manual pairing of the records page: joining an object without partner
// with an item without partner, the join candidates of the action menu and
// the drop rule, over the comparison's two row lists.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "client/core/outlook/outlook_pairing.h"
#include "client/core/pim/outlook_ole_application.h"
#include "client/core/pim/pim_folder_store.h"
#include "support/temp_dir.h"
#include "client/core/outlook/outlook_person.h"

namespace kx {
namespace {

using test::Person;

// Builds comparison rows by hand and checks what pairing does to them. The comparison keeps two
// parallel lists, and index i in both is one pair. A lone object or lone item therefore still
// fills a row on each side, the missing partner being an empty item. Tests fill the lists through
// the fixture, call a pairing function with row numbers and read the same lists again. Row numbers
// are the only handle, so the order in which a test adds rows decides which numbers it must pass.
class OutlookPairing : public ::testing::Test {
protected:
    // Members are built in the order they are declared: the folder exists before the store gets
    // its path, and the comparison comes last because it takes setting and outlook.
    OutlookPairing() : outlook(std::make_unique<TPimFolderStore>(dir.path())), compare(setting, outlook) {}

    // An object of the database without an item: to insert into Outlook.
    void DatabaseOnly(TContactItem item, int kind = oskContact) {
        TSyncRow d, o;
        d.Kind = o.Kind = kind;
        // Only the object's row carries a class key. The join test finds {1, 5} in the item's row
        // afterwards, which shows that joining copied it over.
        d.ClassKey = {1, 5};
        d.Item = std::move(item);
        d.Action = saInsOutlook;
        // A recognisable picture number: the candidate menu is expected to hand back 40 for this
        // object.
        d.ImageIndex = 40;
        o.Item = NewSyncItem(kind);
        Add(std::move(d), std::move(o));
    }
    // An item of the mail client without an object: to insert into the database.
    void OutlookOnly(TContactItem item, int index, int kind = oskContact) {
        TSyncRow d, o;
        d.Kind = o.Kind = kind;
        d.Item = NewSyncItem(kind);
        o.Item = std::move(item);
        // Index 0 stands for no item of Outlook, which the drop test relies on; real items here
        // count from 1.
        o.OutlookIndex = index;
        o.Action = saInsDB;
        o.ImageIndex = kind;
        Add(std::move(d), std::move(o));
    }
    // The one place where rows are appended, always to both lists, so that they stay equally long
    // and an index means the same pair in each.
    void Add(TSyncRow d, TSyncRow o) {
        compare.DatabaseRows.push_back(std::move(d));
        compare.OutlookRows.push_back(std::move(o));
    }
    // An empty side gives an empty half, so "Petr Dvořák|" is an object without an item and "|Eva
    // Malá" an item without an object.
    std::string PairText(size_t i) const {
        return SyncItemDisplayText(compare.DatabaseRows[i].Item) + "|" + SyncItemDisplayText(compare.OutlookRows[i].Item);
    }

    test::TempDir dir;
    TOutlSyncSetting setting;
    TOutlookOLEApplication outlook;
    TOutlookSyncCompare compare;
};

TEST_F(OutlookPairing, JoinMakesOnePairAndRenewsTheCandidates) {
    struct Case {
        const char* name;
        bool outlookFirst;  // the item's row before the object's
    };
    // Both orders are run because removing the item's row shifts the object's row only when the
    // item stands before it.
    for (const Case c : {Case{"object first, item last", false}, Case{"item first, object last", true}}) {
        SCOPED_TRACE(c.name);
        compare.DatabaseRows.clear();
        compare.OutlookRows.clear();
        if (c.outlookFirst) OutlookOnly(Person("Jan", "Novák"), 1);
        DatabaseOnly(Person("Jan", "Novák", {1, 10}));
        DatabaseOnly(Person("Petr", "Dvořák", {1, 11}));
        OutlookOnly(Person("Eva", "Malá"), 2);
        if (!c.outlookFirst) OutlookOnly(Person("Jan", "Novák"), 1);
        // The flags are not kept up by adding rows, so they are computed here. After the join the
        // test does not call this again, so the join itself has to renew them.
        compare.UpdateCandidateFlags();
        // Object first gives Jan 0, Petr 1, Eva 2, Jan's item 3; item first gives Jan's item 0,
        // Jan 1, Petr 2, Eva 3.
        const int dRow = c.outlookFirst ? 1 : 0, oRow = c.outlookFirst ? 0 : 3;
        ASSERT_TRUE(compare.DatabaseRows[static_cast<size_t>(dRow)].Candidate);
        ASSERT_TRUE(compare.OutlookRows[static_cast<size_t>(oRow)].Candidate);

        const int joined = JoinSyncRows(compare, dRow, oRow);
        // The result is the row of the joined pair after the removal, 0 in both orders.
        ASSERT_EQ(joined, 0);
        ASSERT_EQ(compare.DatabaseRows.size(), 3u);
        ASSERT_EQ(compare.OutlookRows.size(), 3u);
        EXPECT_EQ(PairText(0), "Jan Novák|Jan Novák");
        EXPECT_EQ(PairText(1), "Petr Dvořák|");
        EXPECT_EQ(PairText(2), "|Eva Malá");
        const TSyncRow& d = compare.DatabaseRows[0];
        const TSyncRow& o = compare.OutlookRows[0];
        // Two proposals to insert become one proposal to update, held by the object's row; the
        // item's row must propose nothing, or the pair would be written twice.
        EXPECT_EQ(d.Action, saUpdOutlook);
        EXPECT_EQ(o.Action, saNone);
        EXPECT_EQ(o.ClassKey, (TRPL_KEY{1, 5}));
        EXPECT_EQ(o.OutlookIndex, 1);
        // The two lost their only candidate: no row is bold any more.
        for (size_t i = 0; i < 3; ++i) {
            EXPECT_FALSE(compare.DatabaseRows[i].Candidate) << i;
            EXPECT_FALSE(compare.OutlookRows[i].Candidate) << i;
        }
    }
}

TEST_F(OutlookPairing, JoinRefusesMissingRowsAndFilledPartners) {
    DatabaseOnly(Person("Jan", "Novák", {1, 10}));
    OutlookOnly(Person("Jan", "Novák"), 1);
    TSyncRow d, o;  // a whole pair: neither side may be dropped
    d.Kind = o.Kind = oskContact;
    d.Item = Person("Eva", "Malá", {1, 12});
    o.Item = Person("Eva", "Malá", {1, 12});
    o.OutlookIndex = 2;
    Add(d, o);
    // The only valid join here is object 0 with item 1. In order: row 0 has no item, a negative
    // row, a row past the three, another past the end, the object of the whole pair, the item of
    // the whole pair.
    const std::pair<int, int> refused[] = {{0, 0}, {-1, 1}, {0, 3}, {5, 1}, {2, 1}, {0, 2}};
    for (const auto& [dRow, oRow] : refused) {
        SCOPED_TRACE(std::to_string(dRow) + "," + std::to_string(oRow));
        EXPECT_EQ(JoinSyncRows(compare, dRow, oRow), -1);
        // A refusal must leave the lists alone, which also lets the next case use the same rows.
        EXPECT_EQ(compare.DatabaseRows.size(), 3u);
        EXPECT_EQ(PairText(2), "Eva Malá|Eva Malá");
    }
}

TEST_F(OutlookPairing, CandidatesOfTheMenuGradeOneOnTop) {
    DatabaseOnly(Person("Jan", "Novák", {1, 10}));
    OutlookOnly(Person("Jan", "Novák"), 1);           // grade 1
    OutlookOnly(Person("Jan", "Novák"), 2);           // grade 1
    TContactItem titled = Person("Jan", "Novák");
    titled.Title = "Ing.";
    OutlookOnly(titled, 3);                            // grade 2: the same name, another title
    OutlookOnly(Person("Eva", "Malá"), 4);            // no grade
    OutlookOnly(Person("Jan", "Novák"), 5, oskTask);   // another kind
    // The helper stored a contact under the task kind; the item is replaced so that its type
    // agrees with the row's kind.
    compare.OutlookRows[5].Item = TTaskItem{};

    const TJoinMenu fromObject = JoinCandidates(compare, 0, SyncActionMenuState(compare.DatabaseRows[0], compare.OutlookRows[0]));
    EXPECT_FALSE(fromObject.DatabaseSide);
    std::vector<std::pair<int, int>> rows;
    for (const TJoinCandidate& c : fromObject.Items) rows.push_back({c.Row, c.Grade});
    // Grade 1 comes before grade 2, and within grade 1 the later row 2 stands before row 1. Rows 4
    // and 5 are left out.
    EXPECT_EQ(rows, (std::vector<std::pair<int, int>>{{2, 1}, {1, 1}, {3, 2}}));
    EXPECT_EQ(fromObject.Items.back().Caption, "Ing. Jan Novák");

    const TJoinMenu fromItem = JoinCandidates(compare, 1, SyncActionMenuState(compare.DatabaseRows[1], compare.OutlookRows[1]));
    EXPECT_TRUE(fromItem.DatabaseSide);
    ASSERT_EQ(fromItem.Items.size(), 1u);
    EXPECT_EQ(fromItem.Items[0].Row, 0);
    EXPECT_EQ(fromItem.Items[0].ImageIndex, 40);

    // Nothing is offered for an item that matches no object.
    EXPECT_TRUE(JoinCandidates(compare, 4, SyncActionMenuState(compare.DatabaseRows[4], compare.OutlookRows[4])).Items.empty());
}

TEST(OutlookPairingCaptions, CompaniesShowTheirAddress) {
    TContactItem firm;
    firm.CompanyName = "Acme";
    firm.MailingAddressStreet = "Dlouhá 5";
    firm.MailingAddressCity = "Brno";
    firm.MailingAddressPostalCode = "602 00";
    TContactItem bare;
    bare.CompanyName = "Acme s.r.o.";
    // The caption describes the first argument. With the arguments swapped below, the firm without
    // an address shows its bare name.
    EXPECT_EQ(JoinCandidateCaption(firm, bare), "Acme (Dlouhá 5, 602 00 Brno)");
    EXPECT_EQ(JoinCandidateCaption(bare, firm), "Acme s.r.o.");
    TContactItem person = Person("Jan", "Novák");
    person.CompanyName = "Acme";
    // A contact with a personal name is captioned as a person even though a company name is filled
    // in.
    EXPECT_EQ(JoinCandidateCaption(person, firm), "Jan Novák");
}

TEST_F(OutlookPairing, DropOnlyAnItemToInsertOnAnObjectToInsert) {
    DatabaseOnly(Person("Jan", "Novák", {1, 10}));                 // 0
    OutlookOnly(Person("Jan", "Novák"), 1);                        // 1
    DatabaseOnly(Person("Petr", "Dvořák", {1, 11}), oskTask);      // 2: another kind
    compare.DatabaseRows[2].Item = TTaskItem{};
    DatabaseOnly(Person("Eva", "Malá", {1, 12}));                  // 3
    compare.DatabaseRows[3].Action = saNone;
    OutlookOnly(Person("Eva", "Malá"), 0);                         // 4: no item of Outlook
    struct Case {
        int dragged, target;
        bool allowed;
    };
    // Only item 1 on object 0 passes. The others fail on kind, on a target that is not to be
    // inserted, on index 0, on a dragged row without an item and on a row past the end.
    const Case cases[] = {{1, 0, true}, {1, 2, false}, {1, 3, false}, {4, 0, false}, {0, 0, false}, {1, 9, false}};
    for (const Case& c : cases)
        EXPECT_EQ(JoinDropAllowed(compare, c.dragged, c.target), c.allowed) << c.dragged << " on " << c.target;
}

TEST_F(OutlookPairing, AllNoneClearsBothLists) {
    DatabaseOnly(Person("Jan", "Novák", {1, 10}));
    OutlookOnly(Person("Eva", "Malá"), 1);
    // Row 0 starts with an action in the database list and row 1 with one in the Outlook list, so
    // each list has something to clear.
    ClearAllSyncActions(compare);
    for (size_t i = 0; i < 2; ++i) {
        EXPECT_EQ(compare.DatabaseRows[i].Action, saNone);
        EXPECT_EQ(compare.OutlookRows[i].Action, saNone);
    }
}

}  // namespace
}  // namespace kx
