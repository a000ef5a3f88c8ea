// Store cards and intervals through the real KxSrv4 on both generations: a
// quantity moves between two values with the sum kept, splits and
// deliveries make new objects holding the part taken, interval pieces move
// from one end; every failure leaves every value as it was, and the
// changes are journalled at level 3 with kinds 4 and 3.
#include <gtest/gtest.h>

#include <string>

#include "common/files/file_utils.h"
#include "records_server_fixture.h"

namespace kx {
namespace {

using test::Ask;

// Lets the same tests run on both generations. The helpers hide that a row is found by one id in
// the newer schema and by a database number, here 1, together with an id in the older one.
class StoreCardCommands : public test::RecordsServer {
protected:
    void SetUp() override {
        test::RecordsServer::SetUp();
        // A fatal assertion in the base SetUp leaves only that function. Without this check the
        // inserts below would run on a fixture that is not ready.
        if (HasFatalFailure()) return;
        // Two properties share special kind 1, so that a transfer between different properties can
        // be tried with both sides being store cards. The range has kind 2 and is the interval
        // case.
        stock = Property("-5", "Stock", 1);
        otherStock = Property("-6", "Other stock", 1);
        range = Property("-7", "Range", 2);
        store = NewObject("Store");
    }
    // A property of a special kind; its id (4.x the one given).
    std::string Property(const std::string& id4, const std::string& name, int specialKind) {
        const std::string kind = std::to_string(specialKind);
        if (v4) {
            Sql("INSERT INTO PROPERTIES (PROPERTY_ID, NAME, KIND, SPECIAL_KIND) VALUES (" + id4 + ", '" + name +
                "', 1, " + kind + ")");
            return id4;
        }
        Sql("INSERT INTO PROPERTIES (NAME, KIND, SPECIAL_KIND) VALUES ('" + name + "', 1, " + kind + ")");
        // The older schema assigns the id itself and id4 is not used. The highest id is the one
        // just inserted, as long as nothing else inserts properties in between.
        return Value("select max(rpl_guid_id) from properties");
    }
    // A new object under the store holding one value; the value's id.
    std::string Card(const std::string& name, const std::string& property, const std::string& data,
                     const std::string& dataTo = {}, std::string* object = nullptr) {
        // Each card gets an object of its own below the store, so SetUp must have created the
        // store first.
        const std::string id = NewObject(name, store);
        if (object) *object = id;
        // An empty dataTo becomes NULL, which marks a plain quantity: "10" gives '10', NULL and
        // "0" with "9" gives '0', '9'. The closing bracket of the VALUES list is already included.
        const std::string values = "'" + data + "', " + (dataTo.empty() ? "NULL" : "'" + dataTo + "'") + ")";
        if (v4) {
            Sql("INSERT INTO OBJECT_PROPS (OBJECT_ID, PROPERTY_ID, DATA, DATA_TO) VALUES (" + id + ", " + property +
                ", " + values);
            // The new object may hold other values too, so the highest id is taken, which is the
            // row inserted last.
            return Value("select max(OPROP_ID) from OBJECT_PROPS where OBJECT_ID=" + id);
        }
        Sql("INSERT INTO OBJECT_PROPS (OBJECTS_DB, OBJECTS_ID, PROPERTIES_DB, PROPERTIES_ID, DATA, DATA_TO) VALUES "
            "(1, " + id + ", 1, " + property + ", " + values);
        return Value("select max(RPL_GUID_ID) from OBJECT_PROPS where OBJECTS_DB=1 and OBJECTS_ID=" + id);
    }
    std::string ValueWhere(const std::string& value) const {
        return v4 ? "OPROP_ID=" + value : "RPL_GUID_DB=1 and RPL_GUID_ID=" + value;
    }
    std::string OfProperty(const std::string& property) const {
        return v4 ? "PROPERTY_ID=" + property : "PROPERTIES_DB=1 and PROPERTIES_ID=" + property;
    }
    std::string OfObject(const std::string& object) const {
        return v4 ? "OBJECT_ID=" + object : "OBJECTS_DB=1 and OBJECTS_ID=" + object;
    }
    std::string Data(const std::string& value) {
        // Joining text with NULL gives NULL in SQL, so coalesce drops the dash and the upper end
        // for a quantity. A card reads as "10", an interval from 3 to 10 as "3-10".
        return Value("select DATA || coalesce('-' || DATA_TO, '') from OBJECT_PROPS where " + ValueWhere(value));
    }
    std::string Count(const std::string& property) {
        // STATE_FLAG is not looked at, so values put in the bin are counted as well.
        return Value("select count(*) from OBJECT_PROPS where " + OfProperty(property));
    }
    // A depot's list of the values it takes.
    std::string DepotRows(std::initializer_list<std::string> ids) const {
        std::string doc = "<DATASET>";
        for (const std::string& id : ids)
            doc += v4 ? "<R><OPROP_ID type=\"integer\">" + id + "</OPROP_ID></R>"
                      : "<R><RPL_GUID_DB type=\"integer\">1</RPL_GUID_DB><RPL_GUID_ID type=\"integer\">" + id +
                            "</RPL_GUID_ID></R>";
        return doc + "</DATASET>";
    }
    std::string Journal() {
        std::string text;
        // The file is read anew on each call, so a test sees the entries written up to that
        // moment.
        LoadFileToString(text, test::JournalFile(server, "SYSDBA").string());
        return text;
    }
    std::string store, stock, otherStock, range;
};

TEST_P(StoreCardCommands, ATransferMovesTheQuantityAndKeepsTheSum) {
    const std::string from = Card("A", stock, "10"), to = Card("B", stock, "5");
    // The reply repeats the parameters word for word, so the same string serves for the request,
    // the answer and the journal entry. Keys are a database number and an id, quoted because of
    // the comma between them.
    const std::string params = "\"srcKey=1," + from + "\",\"dstKey=1," + to + "\",data=3,\"srcObjKey=1,1\"";
    EXPECT_EQ(Ask(admin, "1 storeCardTransfer " + params), "1 storeCardTransfered " + params);
    // 10 - 3 leaves 7 and 5 + 3 makes 8, so the total stays 15.
    EXPECT_EQ(Data(from), "7");
    EXPECT_EQ(Data(to), "8");
    EXPECT_NE(Journal().find(";3;4;storeCardTransfer " + params), std::string::npos) << Journal();
}

TEST_P(StoreCardCommands, AFailingTransferChangesNothing) {
    std::string guarded;
    const std::string from = Card("A", stock, "10"), to = Card("B", stock, "5", {}, &guarded);
    const std::string other = Card("C", otherStock, "1"), rangeValue = Card("D", range, "0", "9");
    // Only the object of the target value is closed to updates, and it is the clerk who meets
    // this. The admin's cases on the same target still get as far as their own errors.
    Restrict(guarded, "update");
    // The source is the same in each case and holds 10, so 11 is just too much. The other cases
    // spoil the amount, the target or the user one at a time, so that each reply has a single
    // cause.
    const struct {
        test::TLineClient* client;
        std::string dst, data, reply;
    } cases[] = {
        {&admin, to, "11", "Not enough quantity"},
        {&admin, to, "-1", "The quantity must be positive"},
        {&admin, to, "x", "'x' is not a valid number"},
        {&admin, other, "1", "Values of different properties"},
        {&admin, rangeValue, "1", "Not a store card value"},
        {&admin, "999999", "1", "Property value not found"},
        {&clerk, to, "1", "Access denied"},
    };
    for (const auto& c : cases) {
        EXPECT_EQ(Ask(*c.client, "2 storeCardTransfer \"srcKey=1," + from + "\",\"dstKey=1," + c.dst +
                                     "\",data=" + c.data),
                  "2 commandFail " + c.reply)
            << c.data;
        // Both values are compared after each case, so a half-done transfer is caught at the case
        // that made it and cannot be hidden by a later one.
        EXPECT_EQ(Data(from), "10");
        EXPECT_EQ(Data(to), "5");
    }
    EXPECT_EQ(Journal().find("storeCardTransfer"), std::string::npos);
}

// A sum beyond the largest number is refused, so that no value is left
// holding a text that no later command can read.
TEST_P(StoreCardCommands, ASumOutsideTheNumberRangeIsRefusedAndChangesNothing) {
    // A double reaches about 1.797e308, so this value is readable by itself, but adding it to
    // itself, or even 1e308 to it, goes beyond the range.
    const std::string largest = "1.7e308";
    std::string into;
    const std::string from = Card("A", stock, largest), to = Card("B", stock, largest, {}, &into);
    const std::string taken = Card("C", stock, largest);
    const std::string transfer = "\"srcKey=1," + from + "\",\"dstKey=1," + to + "\",data=";
    // In the second case the source could give 1e308 away and stay in range; only the sum at the
    // target, 2.7e308, is too large. Both sides must therefore be worked out before either is
    // written, or the first write must be undone.
    const struct {
        std::string command, params, data;
    } cases[] = {
        {"storeCardTransfer", transfer + largest, ""},
        {"storeCardTransfer", transfer + "1e308", ""},
        {"storeCardDepot", "\"dstObjKey=1," + into + "\",\"dstKey=1," + to + "\"", DepotRows({taken})},
    };
    for (const auto& c : cases) {
        // An empty data field means the command carries no document, so it is sent as a plain
        // line. Only the depot case sends a list along.
        const std::string reply = c.data.empty() ? Ask(admin, "1 " + c.command + " " + c.params)
                                                 : test::AskWithData(admin, "1 " + c.command, c.params, c.data);
        EXPECT_EQ(reply, "1 commandFail The result is outside the number range") << c.params;
        for (const std::string& value : {from, to, taken}) EXPECT_EQ(Data(value), largest) << c.params;
        // The listed card must not land in the bin when the sum is refused, or its quantity would
        // be lost.
        EXPECT_EQ(Value("select STATE_FLAG from OBJECT_PROPS where " + ValueWhere(taken)), "0");
    }
    EXPECT_EQ(Journal().find("storeCard"), std::string::npos) << Journal();
    // The values stay readable: the whole quantity still splits off.
    const std::string split = "\"srcKey=1," + to + "\",\"parentKey=1," + store + "\",data=" + largest;
    EXPECT_TRUE(Ask(admin, "2 storeCardSplit " + split).starts_with("2 storeCardSplitted " + split));
    // The source card stays with 0 after giving everything away; it is not removed.
    EXPECT_EQ(Data(to), "0");
}

TEST_P(StoreCardCommands, SplitsAndDeliveriesMakeObjectsHoldingWhatTheyTake) {
    const std::string from = Card("A", stock, "10");
    const std::string split = "\"srcKey=1," + from + "\",\"parentKey=1," + store + "\",data=4,levelIndex=0";
    const std::string reply = Ask(admin, "1 storeCardSplit " + split);
    ASSERT_TRUE(reply.starts_with("1 storeCardSplitted " + split + ",\"newKey=1,")) << reply;
    // The reply ends in the new key and a quote, as in "newKey=1,123". The text after the last
    // comma without the closing quote is the id, here 123, and the 2 in the length stands for that
    // comma and that quote.
    const std::string made = reply.substr(reply.rfind(',') + 1, reply.size() - reply.rfind(',') - 2);
    EXPECT_EQ(Value("select DATA from OBJECT_PROPS where " + OfProperty(stock) + " and " + OfObject(made)), "4");
    // The new object takes over the name of the object it was split from.
    EXPECT_EQ(Value("select NAME from OBJECTS where " + Where(made)), "A");
    EXPECT_EQ(Data(from), "6");
    const std::string journal = Journal();
    // One split leaves two entries with the same text, kind 4 and kind 3, and both are required.
    EXPECT_NE(journal.find(";3;4;storeCardSplit " + split), std::string::npos) << journal;
    EXPECT_NE(journal.find(";3;3;storeCardSplit " + split), std::string::npos) << journal;

    // Without levelIndex the new objects go last; a part too large undoes them all.
    const std::string objects = Value("select count(*) from OBJECTS");
    // The card holds 6, so the part of 1 would fit and the 9 does not. The object made for the
    // first part has to disappear again, which the unchanged object count proves.
    EXPECT_EQ(Ask(admin, "2 storeCardDeliver \"srcKey=1," + from + "\",\"parentKey=1," + store + "\",data=1;9"),
              "2 commandFail Not enough quantity");
    EXPECT_EQ(Value("select count(*) from OBJECTS"), objects);
    EXPECT_EQ(Data(from), "6");
    const std::string deliver = "\"srcKey=1," + from + "\",\"parentKey=1," + store + "\",data=1;2";
    const std::string delivered = Ask(admin, "3 storeCardDeliver " + deliver);
    EXPECT_TRUE(delivered.starts_with("3 storeCardDelivered " + deliver + ",\"firstNewKey=1,")) << delivered;
    // Both parts come off the source together: 6 - 1 - 2 = 3.
    EXPECT_EQ(Data(from), "3");
    // The four are the source, the part split off earlier and the two delivered now. The failed
    // delivery added none.
    EXPECT_EQ(Count(stock), "4");
    EXPECT_NE(Journal().find(";3;3;storeCardDeliver; rowsAffected 2"), std::string::npos) << Journal();
}

TEST_P(StoreCardCommands, IntervalPiecesMoveFromOneEnd) {
    const std::string from = Card("A", range, "0", "10"), to = Card("B", range, "10", "20");
    // The piece 0 to 3 starts where the interval 0 to 10 starts, so what remains is the single
    // interval 3 to 10.
    const std::string split = "\"srcKey=1," + from + "\",\"parentKey=1," + store + "\",data=0,datato=3";
    const std::string reply = Ask(admin, "1 intervalSplit " + split);
    ASSERT_TRUE(reply.starts_with("1 intervalSplitted " + split + ",\"newKey=1,")) << reply;
    const std::string made = reply.substr(reply.rfind(',') + 1, reply.size() - reply.rfind(',') - 2);
    EXPECT_EQ(Value("select DATA || '-' || DATA_TO from OBJECT_PROPS where " + OfProperty(range) + " and " + OfObject(made)),
              "0-3");
    EXPECT_EQ(Data(from), "3-10");
    // The piece 8 to 10 ends the source and touches the start of the target at 10. Both stay in
    // one piece: 3 to 8 and 8 to 20.
    const std::string transfer = "\"srcKey=1," + from + "\",\"dstKey=1," + to + "\",data=8,datato=10";
    EXPECT_EQ(Ask(admin, "2 intervalTransfer " + transfer), "2 intervalTransfered " + transfer);
    EXPECT_EQ(Data(from), "3-8");
    EXPECT_EQ(Data(to), "8-20");
    // The source is now 3 to 8 and the target 8 to 20. 4 to 6 would cut the source in two, 2 to 5
    // starts before it, 3 to 8 is all of it, 5 to 4 runs backwards, and 3 to 4 is a proper piece
    // that does not reach the target at 8.
    const struct {
        std::string data, dataTo, reply;
    } refused[] = {
        {"4", "6", "The piece must begin or end the interval"},
        {"2", "5", "The piece must lie inside the interval"},
        {"3", "8", "The piece must lie inside the interval"},
        {"5", "4", "Invalid interval"},
        {"3", "4", "The intervals do not adjoin"},
    };
    for (const auto& r : refused) {
        EXPECT_EQ(Ask(admin, "3 intervalTransfer \"srcKey=1," + from + "\",\"dstKey=1," + to + "\",data=" + r.data +
                                 ",datato=" + r.dataTo),
                  "3 commandFail " + r.reply)
            << r.data;
        EXPECT_EQ(Data(from), "3-8");
        EXPECT_EQ(Data(to), "8-20");
    }
}

TEST_P(StoreCardCommands, ADepotPutsListedCardsIntoOneAndBinsThem) {
    std::string into;
    const std::string total = Card("Total", stock, "1", {}, &into);
    const std::string a = Card("A", stock, "2"), b = Card("B", stock, "3"), other = Card("C", otherStock, "4");
    const std::string params = "\"dstObjKey=1," + into + "\",\"dstKey=1," + total + "\"";
    // The first listed card would be accepted and the second belongs to another property. The
    // whole list is refused, so the checks below find the total and card A unchanged.
    EXPECT_EQ(test::AskWithData(admin, "1 storeCardDepot", params, DepotRows({a, other})),
              "1 commandFail Values of different properties");
    EXPECT_EQ(test::AskWithData(admin, "2 storeCardDepot", params, "<bad"), "2 commandFail Invalid XML");
    EXPECT_EQ(Data(total), "1");
    EXPECT_EQ(Value("select STATE_FLAG from OBJECT_PROPS where " + ValueWhere(a)), "0");
    const std::string header = test::AskWithData(admin, "3 storeCardDepot", params, DepotRows({a, b}));
    ASSERT_NE(header.find(" storeCardDepotted"), std::string::npos) << header;
    const std::string listed = test::FramePayload(admin, header);
    // The angle brackets make sure the id is the complete text of an element and not part of a
    // longer number.
    EXPECT_NE(listed.find(">" + a + "<"), std::string::npos) << listed;
    EXPECT_NE(listed.find(">" + b + "<"), std::string::npos) << listed;
    // The total's own 1 is kept and the listed 2 and 3 are added to it, giving 6.
    EXPECT_EQ(Data(total), "6");
    // The emptied cards remain as rows marked with STATE_FLAG 1, so they can still be counted
    // here.
    EXPECT_EQ(Value("select count(*) from OBJECT_PROPS where STATE_FLAG=1 and ((" + ValueWhere(a) + ") or (" +
                    ValueWhere(b) + "))"),
              "2");
    const std::string journal = Journal();
    // The line end is part of the search, so this finds the kind 4 entry with nothing after the
    // command name. The kind 5 entry below carries the number of cards binned.
    EXPECT_NE(journal.find(";3;4;storeCardDepot\r\n"), std::string::npos) << journal;
    EXPECT_NE(journal.find(";3;5;storeCardDepot; rowsAffected 2"), std::string::npos) << journal;
}

INSTANTIATE_TEST_SUITE_P(Generations, StoreCardCommands, ::testing::Values(test::SchemaGeneration::V4, test::SchemaGeneration::V3),
                         test::GenerationName);

}  // namespace
}  // namespace kx
