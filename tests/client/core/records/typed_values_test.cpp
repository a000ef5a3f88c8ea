/*
 * Checks the functions that validate, show, store and compare property values held as text, where
 * a kind and a special mode decide how the text is read. Text typed in the user's format is
 * validated and turned into a stored form with a decimal point and year-first dates; the display
 * function turns stored text back into the user's format. The fixture replaces the shared format
 * options before each test and restores them afterwards. Most checks run from tables, while the
 * comparison test also changes options midway, so the order of its lines matters.
 */
#include "client/core/records/typed_values.h"

#include <gtest/gtest.h>

#include "common/logging/errors.h"

namespace kx {
namespace {

// Fixed options and a fixed user locale (d.m.yyyy, "," decimal point), so
// the cases do not depend on the machine.
class TypedValuesTest : public ::testing::Test {
protected:
    void SetUp() override {
        // The options are shared by the whole program, so the copy has to be taken before the
        // first change.
        saved_ = ValueFormatOptions();
        auto locale = std::make_shared<FormatSettings>();
        locale->decimalSeparator = ",";
        locale->thousandSeparator = " ";
        locale->dateSeparator = ".";
        locale->shortDateFormat = "d.m.yyyy";
        TValueFormatOptions& o = ValueFormatOptions();
        // Resetting to defaults first gives settings not listed here, such as the interval checks,
        // a known start whatever ran before.
        o = TValueFormatOptions();
        o.Locale = locale;
        o.DateFormat = "d.m.yyyy";
        o.TimeFormat = "h:nn";
        o.YesText = "Ano";
        o.NoText = "Ne";
    }
    // The framework also calls this after a failed assertion, so changes made inside a test do not
    // reach the next one.
    void TearDown() override { ValueFormatOptions() = saved_; }

    TValueFormatOptions saved_;
};

struct ValidCase {
    std::string text;
    int kind, special;
    // Matters for empty text: it is accepted when the value is optional and refused when it is
    // required.
    bool required;
    int part;
    bool valid;
};

TEST_F(TypedValuesTest, Validation) {
    // The second part is checked only where the mode uses it: "abc" passes as the second part of a
    // plain integer, while "x" fails in an interval. In a labeled list the first part is a free
    // label and the second must fit the kind. Dates pass in the stored form and in the user's
    // form, but must exist in the calendar, so 29 February fails in 2023.
    const ValidCase cases[] = {
        {"abc", vkInteger, skNone, false, kPartDataTo, true},  // part 2 not checked without interval
        {"", vkInteger, skNone, false, kPartData, true},
        {"", vkInteger, skNone, true, kPartData, false},
        {"12a", vkInteger, skNone, false, kPartData, false},
        {" -12 ", vkInteger, skNone, false, kPartData, true},
        {"1,5", vkReal, skNone, false, kPartData, true},
        {"1.5", vkReal, skNone, false, kPartData, true},  // wrong separator repaired
        {"x", vkReal, skInterval, false, kPartDataTo, false},
        {"2024-02-29", vkDate, skNone, false, kPartData, true},
        {"2023-02-29", vkDate, skNone, false, kPartData, false},
        {"12:30:00", vkTime, skNone, false, kPartData, true},
        {"2024-05-01 10:00:00", vkDateTime, skNone, false, kPartData, true},
        {"1.5.2024", vkDate, skNone, false, kPartData, true},  // user's locale
        {"nonsense", vkDate, skNone, false, kPartData, false},
        {"ano", vkLogic, skNone, false, kPartData, true},
        {"2", vkLogic, skNone, false, kPartData, false},
        {"2", vkLogic, skStoreCard, false, kPartData, true},  // store card values are not checked
        {"label", vkInteger, skLabeledList, false, kPartData, true},
        {"x", vkInteger, skLabeledList, false, kPartDataTo, false},
        {"anything", vkString, skNone, true, kPartData, true},
    };
    for (const ValidCase& c : cases)
        EXPECT_EQ(IsValidValueText(c.text, c.kind, c.special, c.required, c.part), c.valid)
            << c.text << " kind " << c.kind << " special " << c.special;
}

struct DisplayCase {
    std::string data, dataTo, ext;
    int kind, special;
    std::string shown;
};

TEST_F(TypedValuesTest, Display) {
    // An interval with an empty start shows its end alone, without a dash. Dates, times and
    // documents drop the extension, and an empty real value shows nothing even though it has a
    // unit. A labeled list shows just its label, an empty logical value reads as "Ne", and the
    // unknown kind 99 is treated as text.
    const DisplayCase cases[] = {
        {"5", "10", "kg", vkInteger, skInterval, "5 - 10 (kg)"},
        {"", "10", "kg", vkInteger, skInterval, "10 (kg)"},
        {"2024-05-01", "2024-05-03", "x", vkDate, skInterval, "1.5.2024 - 3.5.2024"},
        {"1", "", "", vkLogic, skNone, "Ano"},
        {"", "", "", vkLogic, skNone, "Ne"},
        {"true", "", "", vkLogic, skNone, "Ano"},
        {"false", "", "", vkLogic, skNone, "Ne"},
        {"2.5", "", "", vkReal, skNone, "2,50"},
        {"", "", "m", vkReal, skNone, ""},
        {"2024-05-01 10:20:30", "", "", vkDateTime, skNone, "1.5.2024 10:20"},
        {"08:05:00", "", "", vkTime, skNone, "8:05"},
        {"label", "2024-05-01", "", vkDate, skLabeledList, "label"},
        {"txt", "", "ext", vkString, skNone, "txt (ext)"},
        {"doc.pdf", "", "ext", vkDocument, skNone, "doc.pdf"},
        {"x", "", "ean", vkBarCode, skNone, "x (ean)"},
        {"x", "", "e", 99, skNone, "x (e)"},
    };
    for (const DisplayCase& c : cases)
        EXPECT_EQ(FormatValueRange(c.data, c.dataTo, c.ext, c.kind, c.special), c.shown) << c.data << " kind " << c.kind;
}

struct StorageCase {
    std::string text;
    int kind, special;
    // Chooses which half of the value is converted. In a labeled list the first half is a label
    // and is stored unchanged, while the second is stored by its kind.
    bool dataTo;
    std::string stored;
};

TEST_F(TypedValuesTest, StoredForm) {
    // Conversion does not refuse bad input: unreadable numbers and logical values become "0", so
    // validation has to come first if the user is to hear of a mistake. A date and time typed
    // without a time is stored as the date alone, and text is cut from 300 to 255 characters.
    const StorageCase cases[] = {
        {" 42 ", vkInteger, skNone, false, "42"},
        {"abc", vkInteger, skNone, false, "0"},
        {"1,5", vkReal, skNone, false, "1.5"},
        {"x", vkReal, skNone, false, "0"},
        {"1.5.2024", vkDate, skNone, false, "2024-05-01"},
        {"1.5.2024", vkDateTime, skNone, false, "2024-05-01"},
        {"1.5.2024 10:20", vkDateTime, skNone, false, "2024-05-01 10:20:00"},
        {"10:20", vkTime, skNone, false, "10:20:00"},
        {"", vkDate, skNone, false, ""},
        {"Ano", vkLogic, skNone, false, "1"},
        {"true", vkLogic, skNone, false, "1"},
        {"false", vkLogic, skNone, false, "0"},
        {"junk", vkLogic, skNone, false, "0"},
        {"label", vkInteger, skLabeledList, false, "label"},
        {"7", vkInteger, skLabeledList, true, "7"},
        {std::string(300, 'a'), vkString, skNone, false, std::string(255, 'a')},
    };
    for (const StorageCase& c : cases)
        EXPECT_EQ(ValueTextToStorage(c.text, c.kind, c.special, c.dataTo), c.stored) << c.text << " kind " << c.kind;
}

TEST_F(TypedValuesTest, Comparison) {
    EXPECT_LT(CompareValues("2", "", "10", "", vkInteger, skNone), 0);
    EXPECT_GT(CompareValues("2", "", "10", "", vkString, skNone), 0);  // text order
    // The second parts decide only when the first are equal: 5 equals 5, then 1 is below 2.
    EXPECT_LT(CompareValues("5", "1", "5", "2", vkInteger, skNone), 0);
    // Exponents are understood: 1.25e1 is 12.5, which is above 1.5.
    EXPECT_LT(CompareValues("1.5", "", "1.25e1", "", vkReal, skNone), 0);
    EXPECT_GT(CompareValues("2024-01-01", "", "2023-12-31 23:00:00", "", vkDateTime, skNone), 0);
    EXPECT_EQ(CompareValues("abc", "", "ABC", "", vkString, skNone), 0);
    // Labeled lists: numbers from the highest, then labels; positions first.
    EXPECT_LT(CompareValues("a", "10", "b", "5", vkInteger, skLabeledList), 0);
    // Neither second part is a number here, so the labels decide.
    EXPECT_LT(CompareValues("a", "x", "b", "x", vkString, skLabeledList), 0);
    // The same values as two checks above, but positions 3 and 1 are now given and outrank the
    // numbers.
    EXPECT_GT(CompareValues("a", "10", "b", "5", vkInteger, skLabeledList, 3, 1), 0);

    EXPECT_TRUE(IsValueRangeValid("5", "10", vkInteger));
    EXPECT_FALSE(IsValueRangeValid("10", "5", vkInteger));
    // Text has no range to check, so the reversed order passes.
    EXPECT_TRUE(IsValueRangeValid("10", "5", vkString));
    EXPECT_TRUE(IsValueRangeValid("10", "", vkInteger));
    // From here on the changed options stay in force until TearDown, so checks that rely on the
    // defaults must stand above this line. A range with one end is now refused, while one with
    // both ends empty still passes.
    ValueFormatOptions().AllowOpenedIntervals = false;
    EXPECT_FALSE(IsValueRangeValid("10", "", vkInteger));
    EXPECT_TRUE(IsValueRangeValid("", "", vkInteger));
    // With interval checks off, even the reversed range refused above is accepted.
    ValueFormatOptions().CheckIntervals = false;
    EXPECT_TRUE(IsValueRangeValid("10", "5", vkInteger));
}

TEST_F(TypedValuesTest, BooleansEmptinessAndFixedValues) {
    for (std::string_view t : {"true", "TRUE", "tRuE", "1", "ano", "ANO"}) EXPECT_TRUE(StrToBoolean(t)) << t;
    for (std::string_view t : {"false", "False", "0", "ne"}) EXPECT_FALSE(StrToBoolean(t)) << t;
    try {
        StrToBoolean("2");
        ADD_FAILURE();
    } catch (const EConvertError& e) {
        EXPECT_STREQ(e.what(), "Invalid text format for boolean. \"2\"");
    }
    // Empty and unreadable text both give the default, where StrToBoolean throws on text it cannot
    // read.
    EXPECT_TRUE(StrToBoolDef("", true));
    EXPECT_TRUE(StrToBoolDef("x", true));

    EXPECT_TRUE(IsEmptyValue("", "x", "", vkInteger, skNone));
    // An interval with one missing end counts as empty, although its start is filled in.
    EXPECT_TRUE(IsEmptyValue("x", "", "", vkInteger, skInterval));
    EXPECT_FALSE(IsEmptyValue("", "", "", vkInteger, skStoreCard));
    EXPECT_TRUE(IsEmptyValue("x", "", "", vkLogic, skLabeledList));
    // For long strings the third argument counts as content; for plain strings it is ignored, as
    // the next check shows.
    EXPECT_FALSE(IsEmptyValue("", "", "blob", vkLongString, skNone));
    EXPECT_TRUE(IsEmptyValue("", "", "blob", vkString, skNone));

    TPropValues values(2);
    values[0].Data = "Praha";
    values[1].Data = "Brno";
    values[1].DataTo = "BR";
    EXPECT_EQ(FindFixedValue("BRNO", values, false), 1);
    // The last argument makes the search use DataTo instead of Data. Case is ignored, and the
    // result is a zero-based index, or -1 when nothing matches.
    EXPECT_EQ(FindFixedValue("br", values, true), 1);
    EXPECT_EQ(FindFixedValue("Ostrava", values, false), -1);

    TObjPropData v;
    v.Kind = vkInteger;
    v.Values = values;
    std::vector<std::string> lines;
    FillPropertyValueStrings(lines, v, kPartDataTo, false);
    // "Praha" has no second part, so it adds no line, and line numbers therefore need not match
    // the indexes of the values.
    EXPECT_EQ(lines, std::vector<std::string>{"BR"});

    EXPECT_EQ(FormatInvalidValueMessage("x", "Cena", vkInteger), "Hodnota 'x' sloupce 'Cena' není celé číslo.");
    // An unknown kind still has to give a usable message, so it is described as a string.
    EXPECT_EQ(FormatInvalidValueMessage("x", "Cena", 42), "Hodnota 'x' sloupce 'Cena' typu string není platná.");
    EXPECT_TRUE(ValueKindHidesExtension(vkDate));
    EXPECT_FALSE(ValueKindHidesExtension(vkBarCode));
    // A kind outside the known range must give a plain false, which matters if the kind is ever
    // used as an index.
    EXPECT_FALSE(ValueKindHidesExtension(-1));
}

}  // namespace
}  // namespace kx
