// The object picker's answer as the plug-in reads it (a location or a
// chosen object): its keys, the icon's image index asked from the client,
// and the stored form that reads back the same.
#include <gtest/gtest.h>

#include "plugins/stockpad/model/object_db.h"
#include "plugins/stockpad_model/fake_client_requests.h"
#include "plugins/support/host_entries.h"

namespace kx::stockpad {
namespace {

using test::TFakeClientRequests;

// Each test runs between Bind and Unbind, because loading an object may ask the client for an
// icon's image index and the fake has to be in place to answer and record that request.
class StockpadModelPicker : public ::testing::Test {
protected:
    void SetUp() override { TFakeClientRequests::Bind(); }
    void TearDown() override { TFakeClientRequests::Unbind(); }
};

// Ends with a line break so that a test can append its own lines directly. It leaves out the
// object id, the icon and the image index, which are the keys the cases vary.
const char* const kOtherKeys =
    "Object_Key_DB=384\r\nObject_Class_DB=384\r\nObject_Class_ID=-6\r\n"
    "Object_Name=Hlavní sklad\r\nObject_ClassesName=Sklad\r\n";

// Only the object id decides whether the answer is usable. The fields are filled either way, so
// with object id 0 the load returns false but has still asked for icon 5 and taken index 17.
TEST_F(StockpadModelPicker, AnAnswerWithoutImageIndexAsksTheClientForTheIconsIndex) {
    // An index of -1 counts as not given: icon 5 with -1 asks once and gets 17, while a given 3 is
    // kept without a request. Without an icon nothing is asked and the index is -1.
    const struct {
        const char* what;
        const char* lines;  // added to the answer's other keys
        const char* clientIndex;  // the client's answer for icon 5; nullptr: no answer
        bool usable;
        int32_t imageIndex;
        size_t iconRequests;
    } cases[] = {
        {"icon 5, no index", "Object_Key_ID=1200\r\nObject_Icon_ID=5", "17", true, 17, 1},
        {"icon 5, index given", "Object_Key_ID=1200\r\nObject_Icon_ID=5\r\nObject_ImageIndex=3", "17", true, 3, 0},
        {"icon 5, index -1", "Object_Key_ID=1200\r\nObject_Icon_ID=5\r\nObject_ImageIndex=-1", "17", true, 17, 1},
        {"icon 5, client has none", "Object_Key_ID=1200\r\nObject_Icon_ID=5", nullptr, true, -1, 1},
        {"icon 5, client answers no number", "Object_Key_ID=1200\r\nObject_Icon_ID=5", "viz", true, -1, 1},
        {"no icon", "Object_Key_ID=1200", "17", true, -1, 0},
        {"object id 0", "Object_Key_ID=0\r\nObject_Icon_ID=5", "17", false, 17, 1},
        {"no object id", "Object_Icon_ID=5", "17", false, 17, 1},
    };
    for (const auto& c : cases) {
        // Binding again gives each case a fake without the previous case's requests and indexes;
        // otherwise the counts would add up and "client has none" would still find 17.
        TFakeClientRequests::Bind();
        if (c.clientIndex) TFakeClientRequests::Instance().imageIndexes = {{"5", c.clientIndex}};
        TObjectDB object;
        EXPECT_EQ(object.LoadFromText(std::string(kOtherKeys) + c.lines), c.usable) << c.what;
        EXPECT_EQ(object.ImageIndex, c.imageIndex) << c.what;
        EXPECT_FALSE(object.IsNew) << c.what;
        const auto requests = TFakeClientRequests::Instance().IconRequests();
        ASSERT_EQ(requests.size(), c.iconRequests) << c.what;
        if (!requests.empty()) {
            EXPECT_EQ(requests[0], (std::vector<std::string>{"TCP_Connection=41", "Ico_DB=0", "Ico_ID=5"})) << c.what;
        }
    }
}

TEST_F(StockpadModelPicker, KeysFillTheirFieldsAndMissingOnesTheirDefaults) {
    TObjectDB object;
    // The old index and name show that a load overwrites what the object held: the text has
    // neither icon nor index, so 9 must become -1 and not survive.
    object.ImageIndex = 9;
    object.Name = "stará";
    ASSERT_TRUE(object.LoadFromText(std::string(kOtherKeys) + "Object_Key_ID=1200"));
    EXPECT_EQ(object.SolID, 384);
    EXPECT_EQ(object.ObjectID, 1200);
    EXPECT_EQ(object.ClassSolID, 384);
    EXPECT_EQ(object.ClassID, -6);
    EXPECT_EQ(object.IconID, 0);
    EXPECT_EQ(object.ImageIndex, -1);
    EXPECT_EQ(object.Caption(), "Sklad Hlavní sklad");

    TObjectDB bare;
    // The load returns false for want of an object id, yet the name it did find is kept.
    EXPECT_FALSE(bare.LoadFromText("Object_Name=Jen jméno"));
    EXPECT_EQ(bare.ObjectID, 0);
    EXPECT_EQ(bare.Name, "Jen jméno");
    EXPECT_EQ(bare.ClassName, "");
}

TEST_F(StockpadModelPicker, TheStoredFormHoldsTheEightKeysAndReadsBackTheSameObject) {
    TObjectDB location;
    location.SolID = 384;
    location.ObjectID = 1200;
    location.ClassSolID = 384;
    location.ClassID = -6;
    location.IconID = -40;
    location.ImageIndex = 7;
    // The equals sign in the name checks that a line is split at its first one only, so the rest
    // of the value survives the reading back.
    location.Name = "Hlavní = sklad";
    location.ClassName = "Sklad";
    const std::string text = location.SaveToText();
    EXPECT_EQ(text,
              "Object_Key_DB=384\r\nObject_Key_ID=1200\r\nObject_Class_DB=384\r\nObject_Class_ID=-6\r\n"
              "Object_Icon_ID=-40\r\nObject_ImageIndex=7\r\nObject_Name=Hlavní = sklad\r\nObject_ClassesName=Sklad\r\n");

    TObjectDB back;
    ASSERT_TRUE(back.LoadFromText(text));
    EXPECT_EQ(back.SaveToText(), text);
    EXPECT_TRUE(TFakeClientRequests::Instance().IconRequests().empty()) << "the stored index is used";

    // The key is found whatever its case, and its line is rewritten in place with the usual
    // spelling. One foreign line and eight keys make 9 lines; a second name line would make 10.
    std::vector<std::string> lines{"Other=1", "object_name=old"};
    EXPECT_TRUE(location.SaveToStrings(lines));
    ASSERT_EQ(lines.size(), 9u) << "a key's line is replaced, other lines stay";
    EXPECT_EQ(lines[0], "Other=1");
    EXPECT_EQ(lines[1], "Object_Name=Hlavní = sklad");
}

}  // namespace
}  // namespace kx::stockpad
