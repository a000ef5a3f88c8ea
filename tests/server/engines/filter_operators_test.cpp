// Operators and inputs of one condition item as SQL text.
#include <gtest/gtest.h>

#include "server/engines/filter_operators.h"

namespace kx {
namespace {

// Checks the SQL text for the operator and inputs of a single condition item. ConditionValueSQL
// builds the part to the right of the column, GetInputCast gives the text to put around the
// column, and OperatorToSQL translates one operator. Parameters are named INPUT_c_n from the
// item's index and the input's number, so items of one statement do not share names.
TConditionItem Item(std::initializer_list<TConditionItemField> fields) {
    TConditionItem item;
    item.Tag = "OBJECT_NAME";
    item.Fields = fields;
    return item;
}

TConditionItemField Op(const char* key) { return {cfkOperator, "OPERATOR", "", key, 0}; }
TConditionItemField In(const char* text, uint8_t storedAs = 0) { return {cfkInput, "INPUT", text, "", storedAs}; }

TEST(FilterOperators, OperatorWithInputs) {
    struct Case {
        TConditionItem item;
        int c;
        const char* sql;
        const char* text;
    };
    // A day stored as 3 makes EQUAL a between with the extra bound INPUT_0_d1, but $NOW is a
    // single point and keeps "=". A missing or unknown operator also gives "=", while an empty key
    // gives "containing". Operators with one value use the first input and ignore the rest.
    const Case cases[] = {
        {Item({Op("LIKE"), In("Smith*")}), 0, "like :INPUT_0_1", "like cast(:INPUT_0_1 as varchar(4096))"},
        {Item({Op("IN"), In("a"), In("b")}), 0, "in ( :INPUT_0_1,  :INPUT_0_2)",
         "in ( cast(:INPUT_0_1 as varchar(4096)),  cast(:INPUT_0_2 as varchar(4096)))"},
        {Item({Op("IN"), In("a"), In("b"), In("c")}), 2, "in ( :INPUT_2_1,  :INPUT_2_2,  :INPUT_2_3)", nullptr},
        {Item({Op("BETWEEN"), In("1"), In("2")}), 1, "between :INPUT_1_1 and :INPUT_1_2", nullptr},
        {Item({Op("EQUAL"), In("2009-05-04", 3)}), 0, "between :INPUT_0_1 and :INPUT_0_d1",
         "between cast(:INPUT_0_1 as varchar(4096)) and cast(:INPUT_0_d1 as varchar(4096))"},
        {Item({Op("NOT_EQUAL"), In("$TODAY", 3)}), 0, "not between :INPUT_0_1 and :INPUT_0_d1", nullptr},
        {Item({Op("EQUAL"), In("$NOW", 4)}), 0, "= :INPUT_0_1", nullptr},
        {Item({Op("EQUAL"), In("x"), In("$TODAY")}), 0, "= :INPUT_0_1", nullptr},
        {Item({Op("GREATER"), In("5", 1)}), 0, "> :INPUT_0_1", nullptr},
        {Item({Op("EMPTY")}), 0, "is null", nullptr},
        {Item({Op("NOT_EMPTY")}), 0, "is not null", nullptr},
        {Item({Op("WHATEVER"), In("x")}), 0, "= :INPUT_0_1", nullptr},
        {Item({In("x")}), 0, "= :INPUT_0_1", nullptr},
        {Item({Op(""), In("x")}), 0, "containing :INPUT_0_1", nullptr},
    };
    for (const Case& c : cases) {
        EXPECT_EQ(ConditionValueSQL(c.item, c.c), c.sql);
        // A null text means that the row checks only the plain form. The third argument asks for a
        // varchar cast around each parameter.
        if (c.text) EXPECT_EQ(ConditionValueSQL(c.item, c.c, true), c.text);
    }
}

TEST(FilterOperators, InputCastsAndOperatorTexts) {
    std::string p, q;
    GetInputCast(Item({Op("GREATER"), In("5", 1)}), 1, p, q);
    EXPECT_EQ(p + "x" + q, "cast(x as integer) ");
    GetInputCast(Item({Op("GREATER"), In("5", 2)}), 1, p, q);
    EXPECT_EQ(p + "x" + q, "cast(x as float) ");
    GetInputCast(Item({Op("GREATER"), In("5", 3)}), 1, p, q);
    // The strings still hold the float cast of the call before, so GetInputCast has to empty them
    // when no cast is needed.
    EXPECT_EQ(p + "x" + q, "x");
    // A key has to be spelled as in this table, because any key that is not known falls back to
    // "=" as WHATEVER does above.
    const std::pair<const char*, const char*> names[] = {
        {"GRATER_EQUAL", ">="}, {"LOWER", "<"}, {"LOWER_EQUAL", "<="}, {"NOT_CONTAINING", "not containing"},
        {"NOT_LIKE", "not like"}, {"NOT_STARTING", "not starting with"}, {"STARTING", "starting with"},
        {"NOT_BETWEEN", "not between"}, {"NOT_IN", "not in"}, {"CONTAINING", "containing"}};
    for (const auto& [name, sql] : names) EXPECT_EQ(OperatorToSQL(Item({Op(name)}), 1), sql) << name;
    // The second argument is the position of the operator, counted from 1.
    EXPECT_EQ(OperatorToSQL(Item({Op("LIKE")}), 2), "=") << "no second operator";
}

}  // namespace
}  // namespace kx
