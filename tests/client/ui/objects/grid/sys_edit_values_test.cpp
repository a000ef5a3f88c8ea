// Storing edited texts into the records of the system edit grid: typed
// values and their checks, fixed and allowed values, the extension and the
// object's name.
#include <gtest/gtest.h>

#include <functional>

#include "client/core/forms/data_mapping.h"
#include "client/core/records/typed_values.h"
#include "client/ui/objects/grid/sys_edit_values.h"

namespace kx {
namespace {

TPropValueData Allowed(const std::string& data, const std::string& dataTo, const std::string& ext,
                       const std::string& binary) {
    TPropValueData v;
    v.Data = data;
    v.DataTo = dataTo;
    v.Extension = ext;
    v.DataBinary = binary;
    return v;
}

// Builds a property whose two allowed values differ in every field, so a stored result shows which
// entry each part came from. Tests that need another starting state change the returned record.
TObjPropData Value(int kind, int special, bool fixed, bool required = false) {
    TObjPropData p;
    p.Name = "Barva";
    p.Kind = static_cast<int16_t>(kind);
    p.SpecialKind = static_cast<int16_t>(special);
    p.FixedValues = fixed ? 1 : 0;
    p.FlagEmpty = required;
    p.Values = {Allowed("red", "R1", "ext-red", "BIN-R"), Allowed("blue", "B1", "ext-blue", "BIN-B")};
    return p;
}

// One row of the table: the record before the edit, the column and text of the edit, the expected
// return value, and the four fields expected afterwards.
struct StoreCase {
    const char* what;
    // A vector filled from a braced list copies its elements, so a case holds a function that
    // builds the record rather than the record itself.
    std::function<TObjPropData()> value;  // the records are move-only
    int column;
    std::string text;
    bool valid;
    std::string data, dataTo, extension, binary;
};

TEST(SysEditValues, EditedTextsLandInTheRightFields) {
    // There is no allowed value to pick here. The "7" put in beforehand shows that the typed "9"
    // is neither stored nor reported as an error.
    const auto noValues = [] {
        TObjPropData p = Value(vkInteger, skNone, true);
        p.Values.clear();
        p.Data = "7";
        return p;
    };
    // DataTo is filled in advance to tell completing from overwriting: typing "blue" brings
    // ext-blue and BIN-B, but B1 must not replace "mine".
    const auto keepsDataTo = [] {
        TObjPropData p = Value(vkString, skNone, false);
        p.DataTo = "mine";
        return p;
    };
    // Column 1 edits the from value, 2 the to value and 3 the extension. For an unknown "green",
    // fixed values give red, R1, ext-red and BIN-R, while free values store "green" and leave the
    // other three empty. The integer " 42 " loses its spaces; the extension " x " keeps them.
    const std::vector<StoreCase> cases = {
        {"fixed values: an unknown text takes the first allowed value whole", [] { return Value(vkString, skNone, true); }, 1,
         "green", true, "red", "R1", "ext-red", "BIN-R"},
        {"fixed values: a known text takes that value", [] { return Value(vkString, skNone, true); }, 1, "blue", true, "blue", "B1",
         "ext-blue", "BIN-B"},
        {"fixed values, column 2 looks up the to value", [] { return Value(vkString, skInterval, true); }, 2, "B1", true, "blue",
         "B1", "ext-blue", "BIN-B"},
        {"fixed values without allowed values change nothing", noValues, 1, "9", true, "7", "", "", ""},
        {"free text equal to an allowed value takes its extras", [] { return Value(vkString, skNone, false); }, 1, "blue", true,
         "blue", "B1", "ext-blue", "BIN-B"},
        {"a to value already there is kept", keepsDataTo, 1, "blue", true, "blue", "mine", "ext-blue", "BIN-B"},
        {"interval column 2: a known to value fills an empty from value", [] { return Value(vkString, skInterval, false); }, 2, "R1", true, "red", "R1",
         "ext-red", "BIN-R"},
        {"free text not in the list is stored alone", [] { return Value(vkString, skNone, false); }, 1, "green", true, "green", "",
         "", ""},
        {"an integer is stored in its stored form", [] { return Value(vkInteger, skNone, false); }, 1, " 42 ", true, "42", "", "",
         ""},
        {"an invalid integer is stored as typed", [] { return Value(vkInteger, skNone, false); }, 1, "abc", false, "abc", "", "",
         ""},
        {"a required empty integer is invalid", [] { return Value(vkInteger, skNone, false, true); }, 1, "", false, "", "", "", ""},
        {"an emptied integer that is not required stays empty", [] { return Value(vkInteger, skNone, false); }, 1, "", true, "", "",
         "", ""},
        {"column 3 is the extension as typed", [] { return Value(vkString, skNone, false); }, 3, " x ", true, "", "", " x ", ""},
    };
    for (const StoreCase& c : cases) {
        SCOPED_TRACE(c.what);
        // The record and the message list are new for each case, so nothing stored or reported by
        // one row counts in the next.
        TObjPropData value = c.value();
        TCheckMsgs msgs;
        // A rejected text returns false and adds one message, yet Data still holds what was typed,
        // as the "abc" case shows.
        EXPECT_EQ(StoreSysEditPropertyText(value, c.column, c.text, msgs), c.valid);
        EXPECT_EQ(msgs.Count(), c.valid ? 0 : 1);
        EXPECT_EQ(value.Data, c.data);
        EXPECT_EQ(value.DataTo, c.dataTo);
        EXPECT_EQ(value.Extension, c.extension);
        EXPECT_EQ(value.DataBinary, c.binary);
    }
}

TEST(SysEditValues, InvalidTextsCollectOneMessageEach) {
    TObjPropData count = Value(vkInteger, skNone, false);
    TObjPropData when = Value(vkDate, skNone, false);
    // Both calls get the same list, so the second message has to be added after the first, not
    // replace it.
    TCheckMsgs msgs;
    EXPECT_FALSE(StoreSysEditPropertyText(count, 1, "dvanáct", msgs));
    EXPECT_FALSE(StoreSysEditPropertyText(when, 1, "včera", msgs));
    ASSERT_EQ(msgs.Count(), 2);
    EXPECT_EQ(msgs.Items(0).SourceMsg, FormatInvalidValueMessage("dvanáct", "Barva", vkInteger));
    EXPECT_EQ(msgs.Items(1).SourceMsg, FormatInvalidValueMessage("včera", "Barva", vkDate));
    // The two comparisons above use the formatter on both sides; this one shows that the typed
    // text really appears in the message.
    EXPECT_NE(msgs.Items(0).SourceMsg.find("dvanáct"), std::string::npos);
}

TEST(SysEditValues, RenamingOn4xReplacesTheFirstOccurrenceOnly) {
    TObjectData o;
    o.OName = "Eva";
    o.Name = "Eva a Eva (Osoba)";
    // With true, the old OName is searched for in Name, so it must still be the old one at that
    // moment; OName takes the new text as well.
    StoreSysEditObjectName(o, "Jana", true);
    EXPECT_EQ(o.Name, "Jana a Eva (Osoba)");
    EXPECT_EQ(o.OName, "Jana");

    TObjectData absent;
    absent.OName = "Petr";
    absent.Name = "Karel";
    StoreSysEditObjectName(absent, "Jan", true);
    EXPECT_EQ(absent.Name, "Karel");  // the own name is not in the display name: it stays
    EXPECT_EQ(absent.OName, "Jan");

    TObjectData old;
    old.Name = "Eva";
    // With false, the whole Name is replaced and OName is left alone.
    StoreSysEditObjectName(old, "Jana", false);
    EXPECT_EQ(old.Name, "Jana");
    EXPECT_TRUE(old.OName.empty());
}

TEST(SysEditValues, TheExtensionCellFollowsTheFixedFlagAndTheSpecialKind) {
    // Column 3 needs a property without fixed values that is not a labeled list. Column 1 stays
    // editable even when both apply, and column 0 is not editable.
    EXPECT_TRUE(SysEditPropertyCellEditable(Value(vkString, skNone, false), 3));
    EXPECT_FALSE(SysEditPropertyCellEditable(Value(vkString, skNone, true), 3));
    EXPECT_FALSE(SysEditPropertyCellEditable(Value(vkString, skLabeledList, false), 3));
    EXPECT_TRUE(SysEditPropertyCellEditable(Value(vkString, skLabeledList, true), 1));
    EXPECT_FALSE(SysEditPropertyCellEditable(Value(vkString, skNone, false), 0));
}

}  // namespace
}  // namespace kx
