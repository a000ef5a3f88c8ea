// The reminders manager's row conditions: their text form in the desktop,
// made from the dialog's texts, and rows tested against them.
#include <gtest/gtest.h>

#include <string>

#include "client/core/reminders/reminder_conditions.h"
#include "common/logging/errors.h"
#include "common/text/base64.h"
#include "common/text/date_time.h"

namespace kx::test {
namespace {

// Follows a reminder condition through its three uses: written to and read from base64 text, built
// from the strings of the dialog, and applied to a message row. One helper supplies a locale whose
// separators differ from those of the written text; the other makes a condition without a value,
// which the test then fills in. Each test builds its own lists, so they can run in any order.
FormatSettings CzechSettings() {
    FormatSettings s;
    s.decimalSeparator = ",";
    s.dateSeparator = ".";
    s.shortDateFormat = "d.m.yyyy";
    s.longTimeFormat = "h:nn:ss";
    return s;
}

// The value is left unset: the caller must fill the member that belongs to the type, which is
// Text, Date, Number or Integer.
THeadColCondition Condition(int field, THeadOp op, THeadValueType type) {
    THeadColCondition c;
    c.FieldIdx = field;
    c.Op = static_cast<uint8_t>(op);
    c.ValueType = static_cast<uint8_t>(type);
    return c;
}

TEST(ReminderConditionsText, RoundTripsInTheWireForm) {
    // No conditions means an empty string in both directions, so reading it must neither raise nor
    // add an entry.
    EXPECT_EQ(ConditionsToText({}), "");
    THeadConditionsList none;
    ConditionsFromText(none, "");
    EXPECT_TRUE(none.empty());

    THeadConditionsList list;
    list.push_back(Condition(kHeadSubject, THeadOp::Contains, THeadValueType::Text));
    // The value holds both the quote and the comma that structure a line, so it only survives if
    // quotes are doubled inside the quoted item.
    list.back().Text = "faktura \"A\", 2";
    list.push_back(Condition(kHeadSent, THeadOp::Greater, THeadValueType::DateTime));
    list.back().Date = EncodeDate(2024, 2, 29) + EncodeTime(14, 30, 5, 0);
    list.push_back(Condition(kHeadPriority, THeadOp::Less, THeadValueType::Float));
    list.back().Number = 2.5;
    list.push_back(Condition(kHeadPriority, THeadOp::Equal, THeadValueType::Integer));
    list.back().Integer = 3;
    const std::string text = ConditionsToText(list);
    // One line per condition, joined by CRLF with none after the last. The call takes no locale:
    // the date goes out year first and the number with a point.
    EXPECT_EQ(DecodeBase64(text),
              "\"FieldIdx=1\",\"Op=4\",\"Type=0\",\"Data=faktura \"\"A\"\", 2\"\r\n"
              "\"FieldIdx=5\",\"Op=2\",\"Type=1\",\"Data=2024-02-29 14:30:05\"\r\n"
              "\"FieldIdx=8\",\"Op=3\",\"Type=2\",\"Data=2.5\"\r\n"
              "\"FieldIdx=8\",\"Op=0\",\"Type=3\",\"Data=3\"");
    // Read back under a locale with other separators, the values stay.
    THeadConditionsList back;
    ConditionsFromText(back, text, CzechSettings());
    ASSERT_EQ(back.size(), 4u);
    EXPECT_EQ(back[0].Text, "faktura \"A\", 2");
    EXPECT_DOUBLE_EQ(back[1].Date, list[1].Date);
    EXPECT_DOUBLE_EQ(back[2].Number, 2.5);
    EXPECT_EQ(back[3].Integer, 3);
    // Writing the list again also covers the field, operator and type numbers, which the checks
    // above leave out.
    EXPECT_EQ(ConditionsToText(back), text);
}

TEST(ReminderConditionsText, ReadsTheLocaleFormsOfOlderDesktops) {
    // Here the date is day first and the number has a decimal comma, so both need the passed
    // locale. The comma in 2,5 sits inside a quoted item and must not split the line.
    const std::string old = EncodeBase64(
        "\"FieldIdx=6\",\"Op=0\",\"Type=1\",\"Data=29.2.2024 14:30:05\"\r\n"
        "\"FieldIdx=8\",\"Op=2\",\"Type=2\",\"Data=2,5\"");
    THeadConditionsList list;
    ConditionsFromText(list, old, CzechSettings());
    ASSERT_EQ(list.size(), 2u);
    EXPECT_DOUBLE_EQ(list[0].Date, EncodeDate(2024, 2, 29) + EncodeTime(14, 30, 5, 0));
    EXPECT_DOUBLE_EQ(list[1].Number, 2.5);
}

TEST(ReminderConditionsText, ABadLineRaisesAndKeepsTheLinesBefore) {
    const std::string text = EncodeBase64(
        "\"FieldIdx=1\",\"Op=0\",\"Type=0\",\"Data=a\"\r\n"
        "\"FieldIdx=x\",\"Op=0\",\"Type=0\",\"Data=b\"\r\n"
        "\"FieldIdx=3\",\"Op=0\",\"Type=0\",\"Data=c\"");
    THeadConditionsList list;
    // The second line has x for a field number. By then the first condition is already in the
    // list, and the third line is not read, so a caller that catches the error holds a partly
    // filled list.
    EXPECT_THROW(ConditionsFromText(list, text, CzechSettings()), EConvertError);
    ASSERT_EQ(list.size(), 1u);
    EXPECT_EQ(list[0].Text, "a");
    THeadConditionsList dates;
    EXPECT_THROW(ConditionsFromText(dates, EncodeBase64("\"FieldIdx=5\",\"Op=0\",\"Type=1\",\"Data=zítra\""),
                                    CzechSettings()),
                 EConvertError);
}

TEST(ReminderConditionsCreate, FromTheDialogsTexts) {
    const FormatSettings cz = CzechSettings();
    // Unlike the text reader, this returns an empty result instead of raising, be it for a value
    // that does not convert, an unknown operator or an empty one.
    EXPECT_FALSE(CreateCondition(kHeadPriority, THeadValueType::Integer, "x", "=", cz));
    EXPECT_FALSE(CreateCondition(kHeadSubject, THeadValueType::Text, "a", "~", cz));
    EXPECT_FALSE(CreateCondition(kHeadSubject, THeadValueType::Text, "a", "", cz));
    const auto contains = CreateCondition(kHeadSubject, THeadValueType::Text, "fa", "obsahuje", cz);
    ASSERT_TRUE(contains);
    // The same number that the written form carries as Op=4.
    EXPECT_EQ(contains->Op, 4);
    const auto date = CreateCondition(kHeadSent, THeadValueType::DateTime, "1.3.2024 8:00:00", "<", cz);
    ASSERT_TRUE(date);
    EXPECT_DOUBLE_EQ(date->Date, EncodeDate(2024, 3, 1) + EncodeTime(8, 0, 0, 0));
    EXPECT_EQ(HeadOpText(1), "<>");
    EXPECT_EQ(HeadOpText(9), "");
}

TEST(ReminderConditionsRows, EveryConditionMustHold) {
    TReminderData row;
    row.Subject = "Faktura 12";
    row.SenderName = "anna";
    row.RecipientName = "petr";
    row.Sent = EncodeDate(2024, 3, 1);
    row.Priority = 3;
    // The result is dereferenced unchecked, so each case needs a valid operator and value.
    // Invariant settings are why the dates below are written year first.
    const auto make = [](int field, const char* op, THeadValueType type, const char* value) {
        THeadConditionsList list;
        list.push_back(*CreateCondition(field, type, value, op, InvariantSettings()));
        return list;
    };
    struct Case {
        THeadConditionsList list;
        bool matches;
    };
    // Contains is case-sensitive: "tura" is found in "Faktura 12", "TURA" is not. Greater orders
    // texts, and "anna" follows "alois" because n comes after l. The message kind is no member of
    // the row; it is compared with the text passed as the last argument of RowMatches.
    const Case cases[] = {
        {{}, true},
        {make(kHeadSubject, "obsahuje", THeadValueType::Text, "tura"), true},
        {make(kHeadSubject, "obsahuje", THeadValueType::Text, "TURA"), false},
        {make(kHeadFrom, ">", THeadValueType::Text, "alois"), true},
        {make(kHeadTo, "<>", THeadValueType::Text, "petr"), false},
        {make(kHeadSent, "=", THeadValueType::DateTime, "2024-03-01"), true},
        {make(kHeadSent, ">", THeadValueType::DateTime, "2024-03-01"), false},
        {make(kHeadPriority, "<", THeadValueType::Integer, "4"), true},
        {make(kHeadMsgKind, "=", THeadValueType::Text, "příchozí"), true},
        {make(kHeadMsgKind, "<>", THeadValueType::Text, "příchozí"), false},
    };
    for (size_t i = 0; i < std::size(cases); ++i)
        EXPECT_EQ(RowMatches(cases[i].list, row, "příchozí"), cases[i].matches) << "case " << i;
    // A contains condition with an empty value hides every row.
    THeadConditionsList empty = make(kHeadSubject, "obsahuje", THeadValueType::Text, "");
    EXPECT_FALSE(RowMatches(empty, row, ""));
    // Operator 4 on dates and numbers, and unknown operators, pass.
    THeadConditionsList odd = make(kHeadPriority, "obsahuje", THeadValueType::Integer, "9");
    // The row's priority is 3 and the value is 9, so a match shows that both operators are
    // skipped, not that they hold.
    odd.push_back(odd.front());
    odd.back().Op = 7;
    EXPECT_TRUE(RowMatches(odd, row, ""));
}

}  // namespace
}  // namespace kx::test
