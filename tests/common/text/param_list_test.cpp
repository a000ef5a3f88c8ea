/*
 * Checks the text form of parameter lists, items such as name=value joined by commas, and the
 * quoting that keeps one value from turning into several items. ParamsTextBuilder writes the text
 * and ParseParamsText reads it into a StringList, reporting a syntax error through a string.
 * FindParamValue, ParamValue and SetParamValue then work on that list by name. The last test
 * covers a separate list format that splits at blanks as well.
 */
#include "common/text/param_list.h"

#include <gtest/gtest.h>

namespace kx {
namespace {

struct ParseCase {
    // Becomes part of the test's name, so it must be unique in the table and made of letters and
    // digits.
    const char* name;
    // A std::string and not a char pointer, so that a row can hold a NUL by giving its length.
    std::string text;
    StringList items;
    bool syntaxError;
    // gtest finds this by its name and prints the case's name; otherwise it would dump the bytes
    // of the struct.
    friend void PrintTo(const ParseCase& c, std::ostream* os) { *os << c.name; }
};

class ParseParams : public testing::TestWithParam<ParseCase> {};

TEST_P(ParseParams, GivesItemsAndError) {
    const ParseCase& c = GetParam();
    // Both outputs start with old content, so the parser has to clear them even for empty text and
    // when there is no error.
    StringList list{"stale"};
    std::string error = "stale";
    ParseParamsText(c.text, list, error);
    EXPECT_EQ(list, c.items);
    EXPECT_EQ(error, c.syntaxError ? std::string(kParamsSyntaxError) : std::string());
}

// A piece without a name joins the item before it and leaves an empty item in its place, so
// "a=1,b=x,y" still gives three items. An unquoted info item takes the rest of the text as it
// stands, as in "info=a,b", unless that rest holds further pairs: "info=a=b,c=d" is split.
INSTANTIATE_TEST_SUITE_P(
    Table, ParseParams,
    testing::Values(
        ParseCase{"QuotedKeyAndBareItem", "\"key=12,345\",mode=2", {"key=12,345", "mode=2"}, false},
        ParseCase{"BareCommaIsRepaired", "a=1,b=x,y", {"a=1", "b=x,y", ""}, true},
        ParseCase{"BareCommasJoinUntilNextName", "a=x,y,z,b=2", {"a=x,y,z", "", "", "b=2"}, true},
        ParseCase{"BlankStaysInValue", "name=John Smith", {"name=John Smith"}, false},
        ParseCase{"TrailingBlankStays", "a=x ,b=2", {"a=x ", "b=2"}, false},
        ParseCase{"RawInfoTail", "x=1,info=a,b", {"x=1", "info=a,b"}, false},
        ParseCase{"InfoWithPairsIsParsed", "x=1,info=a=b,c=d", {"x=1", "info=a=b", "c=d"}, false},
        ParseCase{"RawInfoKeepsQuotes", "x=1,info=say \"hi\", ok", {"x=1", "info=say \"hi\", ok"}, false},
        ParseCase{"DoubledQuotes", "\"a=say \"\"hi\"\"\",b=2", {"a=say \"hi\"", "b=2"}, false},
        ParseCase{"UnclosedQuoteRunsToEnd", "a=1,\"b=2,c=3", {"a=1", "b=2,c=3"}, false},
        ParseCase{"TrailingCommaGivesEmptyItem", "a=1,", {"a=1", ""}, false},
        ParseCase{"ControlCharactersSeparate", "a=1\t\r\nb=2", {"a=1", "b=2"}, false},
        ParseCase{"Empty", "", {}, false},
        // A NUL is an ordinary character: it cannot cut off the items after it.
        ParseCase{"NulIsOrdinary", std::string("a=1,b=2\0,c=3", 12), {"a=1", std::string("b=2\0", 4), "c=3"}, false},
        // A quoted value that holds ",info=" is a value, not an info item.
        ParseCase{"QuotedInfoIsNotInjected", "\"name=a,info=x\"", {"name=a,info=x"}, false},
        ParseCase{"QuotedInfoThenRealInfo", "\"n=a,info=x\",info=free, text",
                  {"n=a,info=x", "info=free, text"}, false}),
    [](const testing::TestParamInfo<ParseCase>& i) { return std::string(i.param.name); });

TEST(ParamsText, BuilderQuotesWhatWouldSplit) {
    // The quotes go around the whole item, name included, when the value holds a comma, a quote or
    // a line break. Blanks alone need none, so "lead= x" stays bare.
    const std::string text = ParamsTextBuilder()
                                 .Key("key", 12, 345)
                                 .Add("mode", 2)
                                 .Add("name", "John Smith")
                                 .Add("filter", "a,b=c")
                                 .Add("quote", "say \"hi\"")
                                 .Add("lead", " x")
                                 .Add("line", "1\r\n2")
                                 .Add("empty", "")
                                 .Text();
    EXPECT_EQ(text,
              "\"key=12,345\",mode=2,name=John Smith,\"filter=a,b=c\",\"quote=say \"\"hi\"\"\","
              "lead= x,\"line=1\r\n2\",empty=");
}

TEST(ParamsText, HostileValuesCannotAddItems) {
    // Each value must come back byte for byte without adding an item. The length 9 on the last one
    // takes in the inner NUL and also the literal's closing NUL.
    const std::string_view values[] = {"x,admin=1", "\",admin=1,\"", "a\"b", ",info=a,b", "x\r\nadmin=1",
                            "  lead", "trail ", "", ",", "\"", "=,=", "key=1,2\"", std::string_view("nul\0,w=2", 9)};
    for (const std::string_view v : values) {
        const std::string text = ParamsTextBuilder().Add("v", v).Add("info", "free,text").Text();
        StringList list;
        std::string error;
        ParseParamsText(text, list, error);
        // A third item would mean that part of the value was read as a parameter of its own.
        ASSERT_EQ(list.size(), 2u) << text;
        EXPECT_EQ(ParamValue(list, "v"), v) << text;
        EXPECT_EQ(ParamValue(list, "info"), "free,text") << text;
        EXPECT_EQ(error, "") << text;
    }
}

TEST(ParamsText, LookupIgnoresAsciiCase) {
    StringList list = ParseParamsText("\"Key=12,345\",MODE=2,info=x");
    EXPECT_EQ(ParamValue(list, "key"), "12,345");
    EXPECT_EQ(ParamValue(list, "mode"), "2");
    // FindParamValue can tell a missing name from an empty value; ParamValue gives "" for both.
    EXPECT_FALSE(FindParamValue(list, "missing").has_value());
    EXPECT_EQ(ParamValue(list, "missing"), "");
    int64_t db = 0, id = 0;
    // Needs two whole numbers with a comma between them, so "12" and "12,3 4" are refused.
    ASSERT_TRUE(ParseKeyValue(ParamValue(list, "KEY"), db, id));
    EXPECT_EQ(db, 12);
    EXPECT_EQ(id, 345);
    EXPECT_FALSE(ParseKeyValue("12", db, id));
    EXPECT_FALSE(ParseKeyValue("12,x", db, id));
    EXPECT_FALSE(ParseKeyValue("12,3 4", db, id));
    // An existing item is replaced where it stands and takes the new spelling of its name, so
    // "MODE=2" becomes "Mode=3". An unknown name goes to the end, even after info.
    SetParamValue(list, "Mode", "3");
    SetParamValue(list, "new", "v");
    EXPECT_EQ(list, (StringList{"Key=12,345", "Mode=3", "info=x", "new=v"}));
}

TEST(CommaQuotedList, SplitsAndJoinsBackUnchanged) {
    // A closing quote ends its item, so the "e" right after it starts a new one. Leading blanks
    // give nothing, but two commas in a row or a comma at the end give an empty item.
    EXPECT_EQ(SplitCommaQuoted(" a b,\"c,d\"e ,,f,"), (StringList{"a", "b", "c,d", "e", "", "f", ""}));
    // Blanks separate here, so items with a blank or tab need quotes, and an empty item is written
    // as a pair of quotes.
    const StringList items{"plain", "with blank", "with,comma", "with\"quote", "", " lead", "tab\t"};
    const std::string text = JoinCommaQuoted(items);
    EXPECT_EQ(text, "plain,\"with blank\",\"with,comma\",\"with\"\"quote\",\"\",\" lead\",\"tab\t\"");
    EXPECT_EQ(SplitCommaQuoted(text), items);
}

}  // namespace
}  // namespace kx
