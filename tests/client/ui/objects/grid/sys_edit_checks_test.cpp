// The checks run before a system edit is posted: each failing value gives
// one message (its first failing check), required links need both ends.
#include <gtest/gtest.h>

#include <functional>

#include "client/core/forms/data_mapping.h"
#include "client/core/records/typed_values.h"
#include "client/ui/objects/grid/sys_edit_checks.h"

namespace kx {
namespace {

// Feeds hand-built property values and one link to CheckSysEditPropertyValue and
// CheckSysEditRelation, with no window or server involved. A check returns whether the record
// passes and adds its message to a TCheckMsgs that the caller supplies, so the tests look at both
// the result and the list. The first test and the link test share one list over several calls to
// see how messages accumulate, while the table test takes a new list for each case so that it can
// count them.
TObjPropData Prop(const std::string& name, int kind, int special, const std::string& data,
                  const std::string& dataTo = {}) {
    TObjPropData p;
    p.Name = name;
    p.Kind = static_cast<int16_t>(kind);
    p.SpecialKind = static_cast<int16_t>(special);
    p.Data = data;
    p.DataTo = dataTo;
    return p;
}

TEST(SysEditPost, ARequiredEmptyValueAMismatchAndAReversedIntervalGiveThreeLines) {
    TObjPropData required = Prop("Jméno", vkString, skNone, "");
    required.FlagEmpty = true;
    TObjPropData code = Prop("Kód", vkString, skNone, "ab12");
    // The pattern admits digits only, so "ab12" fails, and MsgData then becomes the message word
    // for word.
    code.ExprData = "^[0-9]+$";
    code.MsgData = "Kód musí být číslo.";
    TObjPropData interval = Prop("Rozsah", vkInteger, skInterval, "9", "3");
    interval.ExprData = "^x$";  // skipped after the interval failed
    TObjPropData fine = Prop("Poznámka", vkString, skNone, "cokoli");
    // Neither alternative is anchored, and "cokoli" merely begins with "cok", so a match on part
    // of the value is enough to pass.
    fine.ExprData = "ok|cok";
    TCheckMsgs msgs;
    EXPECT_FALSE(CheckSysEditPropertyValue(required, msgs));
    EXPECT_FALSE(CheckSysEditPropertyValue(code, msgs));
    EXPECT_FALSE(CheckSysEditPropertyValue(interval, msgs));
    EXPECT_TRUE(CheckSysEditPropertyValue(fine, msgs));
    ASSERT_EQ(msgs.Count(), 3);
    EXPECT_EQ(msgs.Items(0).SourceMsg, "Hodnota sloupce 'Jméno' musí být vyplněná.");
    EXPECT_EQ(msgs.Items(1).SourceMsg, "Kód musí být číslo.");
    EXPECT_EQ(msgs.Items(2).SourceMsg, "Neplatný interval hodnoty vlastnosti 'Rozsah': " + FormatObjPropValue(interval));
    // GetText closes each message with CR LF, the last one included.
    EXPECT_EQ(msgs.GetText(), msgs.Items(0).SourceMsg + "\r\n" + msgs.Items(1).SourceMsg + "\r\n" +
                                  msgs.Items(2).SourceMsg + "\r\n");
}

struct CheckCase {
    const char* what;
    // An initializer list copies its elements into the vector, which a move-only record would not
    // allow. A function that builds the record can be copied, and it makes a new one when its case
    // runs.
    std::function<TObjPropData()> value;  // the records are move-only
    bool passes;
};

// Sets the rule of the to value only; ExprData stays as it was passed in.
TObjPropData WithRule(TObjPropData p, const std::string& exprTo, const std::string& msgTo) {
    p.ExprDataTo = exprTo;
    p.MsgDataTo = msgTo;
    return p;
}

TEST(SysEditPost, EachValueReportsItsFirstFailingCheckOnly) {
    const auto required = [](TObjPropData p) {
        p.FlagEmpty = true;
        return p;
    };
    const std::vector<CheckCase> cases = {
        {"an invalid integer", [&] { return required(Prop("Počet", vkInteger, skNone, "x")); }, false},
        {"special kind 3 is empty by its to value", [&] { return required(Prop("Seznam", vkInteger, skLabeledList, "popisek", "")); }, false},
        {"special kind 1 never counts as empty", [&] { return required(Prop("Volná", vkInteger, 1, "")); }, true},
        {"the to value's rule", [] { return WithRule(Prop("Od-do", vkString, skInterval, "a", "b"), "^c", "Špatně."); }, false},
        {"a rule without a message still fails", [] { return WithRule(Prop("Od-do", vkString, skInterval, "a", "b"), "^c", ""); },
         false},
        {"a broken expression fails",
         [] { return WithRule(Prop("Od-do", vkString, skInterval, "a", "b"), "(", "Chyba."); }, false},
        {"a runaway expression ends as a failure",
         [] {
             // Forty letters a and a "!" cannot match, yet the nested repetition gives a
             // backtracking matcher exponentially many ways to split the letters. The check has to
             // end with a failure instead of hanging or throwing.
             return WithRule(Prop("Od-do", vkString, skInterval, "a", std::string(40, 'a') + "!"), "^(a+)+$",
                             "Dlouhé.");
         },
         false},
        {"an open interval", [] { return Prop("Od", vkInteger, skInterval, "1", ""); }, true},
        {"an ordered interval", [] { return Prop("Od", vkInteger, skInterval, "1", "2"); }, true},
    };
    for (const CheckCase& c : cases) {
        SCOPED_TRACE(c.what);
        TCheckMsgs msgs;
        EXPECT_EQ(CheckSysEditPropertyValue(c.value(), msgs), c.passes);
        EXPECT_EQ(msgs.Count(), c.passes ? 0 : 1);
        // One case leaves MsgDataTo empty, so the check must then supply a text of its own. The
        // count guards Items(0) when nothing was reported.
        if (!c.passes && msgs.Count() == 1) EXPECT_FALSE(msgs.Items(0).SourceMsg.empty());
    }
}

TEST(SysEditPost, ARequiredLinkNeedsBothEnds) {
    TObjRelData link;
    link.RelationName = "Vedoucí";
    link.FromKey = {1, 5};
    TCheckMsgs msgs;
    EXPECT_TRUE(CheckSysEditRelation(link, msgs));
    link.FlagEmpty = true;
    EXPECT_FALSE(CheckSysEditRelation(link, msgs));
    link.ToKey = {1, 7};
    EXPECT_TRUE(CheckSysEditRelation(link, msgs));
    // Of the three calls only the middle one, required and still without ToKey, leaves a message;
    // the passing call after it does not clear the list.
    ASSERT_EQ(msgs.Count(), 1);
    EXPECT_EQ(msgs.Items(0).SourceMsg, "Vazba 'Vedoucí' musí být vyplněná.");
}

}  // namespace
}  // namespace kx
