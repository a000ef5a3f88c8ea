// Condition items as WHERE lines, without a database: the lookups answer
// from tables of their own.
#include <gtest/gtest.h>

#include <algorithm>

#include "server/engines/filter_conditions.h"

namespace kx {
namespace {

// Checks how condition items turn into the lines of a WHERE clause, comparing text only. SetUp
// fills the context with lambdas that answer the key, property and class lookups, and points it at
// the fixture's own extension and message lists. The small builders make items out of fields, and
// Lines passes them one after another to AddConditionSQL, which adds to one shared list. Messages
// pile up over all Lines calls of a test, so a late check on them also covers the earlier calls.
class Conditions : public ::testing::Test {
protected:
    void SetUp() override {
        // "3,9" gives the pair {3, 9} and a lone "7" gives {0, 7}. atoll turns text without digits
        // into 0, so "abc" ends up as {0, 0}, which is the invalid key of a later test.
        ctx.ResolveKey = [](std::string_view text) {
            const size_t comma = text.find(',');
            if (comma == std::string_view::npos) return TRPL_KEY{0, std::atoll(std::string(text).c_str())};
            return TRPL_KEY{std::atoll(std::string(text.substr(0, comma)).c_str()),
                            std::atoll(std::string(text.substr(comma + 1)).c_str())};
        };
        // The id picks the case: 0 is an unknown property, 5 has kind 1 and leads to integer
        // casts, 2 has special kind 2 and leads to tests of data_to, and others such as 4 have
        // zero for both.
        ctx.LookupProperty = [](int64_t id, int& kind, int& special) {
            if (id == 0) return false;
            kind = id == 5 ? 1 : 0;
            special = id == 2 ? 2 : 0;
            return true;
        };
        ctx.LookupClass = [](const TRPL_KEY&, int64_t& l, int64_t& r) {
            l = 10;
            r = 20;
            return true;
        };
        // The context keeps pointers to the fixture's lists, so a test may assign extensions after
        // SetUp and the next call sees the new ones.
        ctx.Extensions = &extensions;
        ctx.Messages = &messages;
    }
    StringList Lines(std::initializer_list<TConditionItem> items) {
        StringList where;
        int c = 0;
        for (const TConditionItem& item : items) {
            // The separator is added here, not by AddConditionSQL. The next call then finds it as
            // the last line and must not put " and " behind it.
            if (item.Kind == cikOr) where.push_back(") or (");
            else AddConditionSQL(item, c, ctx, where);
            // An OR counts as an item too, so the condition after it skips a number: with the OR
            // at 1, its first input is INPUT_2_1.
            ++c;
        }
        return where;
    }
    static TConditionItem Item(const char* tag, std::vector<TConditionItemField> fields) {
        TConditionItem item;
        item.Tag = tag;
        item.Kind = std::string(tag) == "OR" ? cikOr : cikCondition;
        item.Fields = std::move(fields);
        return item;
    }
    static TConditionItemField Key(const char* tag, const char* key) { return {cfkKey, tag, "", key, 0}; }
    static TConditionItemField Op(const char* key) { return {cfkOperator, "OPERATOR", "", key, 0}; }
    static TConditionItemField In(const char* text, uint8_t storedAs = 0) {
        return {cfkInput, "INPUT", text, "", storedAs};
    }

    TConditionContext ctx;
    StringList extensions, messages;
};

TEST_F(Conditions, NameAndIconJoinedByAnd) {
    const StringList where = Lines({Item("OBJECT_NAME", {Op("LIKE"), In("Smith*")}),
                                    Item("OBJECT_ICON", {Key("ICON", "0,7")})});
    // In INPUT_0_1 the 0 is the item's index and the 1 its first input. Of the icon key "0,7" only
    // the second number reaches the SQL, as a plain number and not as a parameter.
    EXPECT_EQ(where, (StringList{"/*OBJECT_NAME*/", "o.name like :INPUT_0_1", " and ", "/*OBJECT_ICON*/",
                                 "O.ICON_ID=7"}));
    EXPECT_TRUE(messages.empty());
}

TEST_F(Conditions, PropertyTests) {
    struct Case {
        TConditionItem item;
        std::string test;
    };
    // NOT_EQUAL also accepts null data, because in SQL a comparison with null is not true and such
    // rows would drop out. The integer cast comes with a null test of its own.
    const Case cases[] = {
        {Item("OBJECT_PROPERTY", {Key("PROPERTY", "2"), Op("NOT_EMPTY")}),
         "and (opw.data is not null or opw.data_to is not null)"},
        {Item("OBJECT_PROPERTY", {Key("PROPERTY", "5"), Op("GREATER"), In("3", 1)}),
         "and ((data is not null and cast(data  as integer) > :INPUT_0_1))"},
        {Item("OBJECT_PROPERTY", {Key("PROPERTY", "4"), Op("EMPTY")}), "and opw.data is null"},
        {Item("OBJECT_PROPERTY", {Key("PROPERTY", "4"), Op("NOT_EQUAL"), In("x")}),
         "and (data is null or data != :INPUT_0_1)"},
    };
    for (const Case& c : cases) {
        const StringList where = Lines({c.item});
        // The test line is counted from the end, just before the closing bracket. The size is
        // asserted first because a shorter list would make that index invalid.
        ASSERT_GE(where.size(), 3u);
        EXPECT_EQ(where[where.size() - 2], c.test);
        EXPECT_EQ(where.back(), ")");
    }
    EXPECT_TRUE(messages.empty());
}

TEST_F(Conditions, OrSeparatorHasNoAnd) {
    const StringList where = Lines({Item("OBJECT_ICON", {Key("ICON", "1")}), Item("OR", {}),
                                    Item("OBJECT_ICON", {Key("ICON", "2")})});
    EXPECT_EQ(where, (StringList{"/*OBJECT_ICON*/", "O.ICON_ID=1", ") or (", "/*OBJECT_ICON*/", "O.ICON_ID=2"}));
}

TEST_F(Conditions, ExtensionsAndProblems) {
    // The text before the first "=" is the name, and lower-case x and k are found for the tags X
    // and K. Placeholders ignore case as well: for the key "3,9" KEYID gives 9 and keydb gives 3,
    // while the unknown $[NOTHING] leaves no text and no message.
    extensions = {"x=x.y $[OPERATORANDINPUTS]", "k=id=$[KEYID,PROPERTY] db=$[keydb,property,1] $[NOTHING]"};
    StringList where = Lines({Item("X", {Op("IN"), In("a"), In("b")})});
    EXPECT_EQ(where, (StringList{"/*X*/", "/*extension*/", "(\r\nx.y in ( :INPUT_0_1,  :INPUT_0_2)\r\n)\r\n"}));
    where = Lines({Item("K", {Key("PROPERTY", "3,9")})});
    EXPECT_EQ(where.back(), "(\r\nid=9 db=3 \r\n)\r\n");
    EXPECT_TRUE(messages.empty());
    where = Lines({Item("UNKNOWN_TAG", {})});
    // An unknown tag still yields a true condition, so the clause stays valid SQL and the problem
    // is told through the messages.
    EXPECT_EQ(where.back(), "(1=1) /*FILTER CONDITION: UNKNOWN_TAG, extension not found.*/");
    where = Lines({Item("OBJECT_ICON", {Key("ICON", "abc")})});
    EXPECT_EQ(where.back(), "O.ICON_ID=0");
    where = Lines({Item("OBJECT_PROPERTY", {Key("PROPERTY", "0")})});
    // The three messages come from the last three calls, in call order.
    EXPECT_EQ(messages, (StringList{"FILTER CONDITION: UNKNOWN_TAG, extension not found.",
                                    "FILTER CONDITION: OBJECT_ICON, invalid key \"abc\"",
                                    "FILTER CONDITION: OBJECT_PROPERTY, PROPERTY_ID=0 not found."}));
}

TEST_F(Conditions, TwoPropertiesOfOneObject) {
    StringList where = Lines({Item("OBJECT_PROPERTY_2", {Key("PROPERTY", "5"), Key("PROPERTY", "6"), Op("GREATER")})});
    // Property 5 has kind 1 and property 6 has kind 0, yet both sides are cast to integer.
    EXPECT_EQ(where[where.size() - 6], "     (cast(op1.data as integer)  > cast(op2.data as integer) ");
    EXPECT_EQ(where.back(), " )");
    EXPECT_NE(std::find(where.begin(), where.end(), " and op2.property_id=6"), where.end());
    where = Lines({Item("OBJECT_PROPERTY_2", {Key("PROPERTY", "4"), Key("PROPERTY", "6"), Op("NOT_EQUAL")})});
    EXPECT_EQ(where.back(), "or (op1.data is null and op2.data is null and op1.data_to is null and op2.data_to is null)))");
    EXPECT_TRUE(messages.empty());
    Lines({Item("OBJECT_PROPERTY_2", {Key("PROPERTY", "4"), Key("PROPERTY", "0"), Op("LIKE")})});
    // Checking goes on after the first problem, so a single call reports both the bad key and the
    // operator.
    EXPECT_EQ(messages, (StringList{"FILTER CONTITION: OBJECT_PROPERTY_2 invalid 2.nd property-key",
                                    "FILTER CONTITION: OBJECT_PROPERTY_2 invalid operator like"}));
}

TEST_F(Conditions, RelationWithTestsTheReadRight) {
    const StringList where =
        Lines({Item("OBJECT_HAS_RELATION_WITH", {Key("RELATION", "3"), Key("OBJECT", "8")})});
    // $SOL_ID is still a macro at this stage. ReplaceFilterMacros is what writes it as a number.
    EXPECT_EQ(where.back(), "exists(select 1 from object_rels_for_object($SOL_ID,O.OBJECT_ID,0) where R_SELECT=1 and "
                            "RELATION_ID=3 and target_id=8)");
}

}  // namespace
}  // namespace kx
