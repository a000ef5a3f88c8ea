/*
 * Checks one property value or one link and stops at the first failure, whose text goes into the
 * caller's message list. For a value the order is required, convertible, interval, rule
 * expression, so the interval comparison meets only ends that have passed the conversion check.
 * The two part helpers return a message text, and an empty one means that the value passed.
 */
#include "client/ui/objects/grid/sys_edit_checks.h"

#include "client/core/forms/data_mapping.h"
#include "client/core/forms/data_mapping_rules.h"
#include "client/core/records/typed_values.h"
#include "common/language/language_manager.h"

namespace kx {

namespace {

std::string FirstInvalidPart(const TObjPropData& p) {
    const std::pair<const std::string*, int> parts[] = {
        {&p.Data, kPartData}, {&p.DataTo, kPartDataTo}, {&p.Extension, kPartExtension}};
    for (const auto& [text, part] : parts)
        if (!IsValidValueText(*text, p.Kind, p.SpecialKind, p.FlagEmpty, part))
            return FormatInvalidValueMessage(*text, p.Name, p.Kind);
    return {};
}

// A broken or runaway expression counts as a mismatch: the value is not
// known to follow the rule. A rule without its own message reports the
// value as invalid, so that a mismatch is never silent.
std::string FirstRuleMismatch(const TObjPropData& p) {
    // The members are references into p, so the table copies no text and must not outlive the
    // call.
    const struct {
        const std::string &expr, &text, &msg;
    } rules[] = {{p.ExprData, p.Data, p.MsgData},
                 {p.ExprDataTo, p.DataTo, p.MsgDataTo},
                 {p.ExprExtension, p.Extension, p.MsgExtension}};
    // Only an empty expression skips a part; an empty text is still matched against its rule.
    for (const auto& rule : rules)
        if (!rule.expr.empty() && !MatchValueRule(rule.expr, rule.text).matched)
            return rule.msg.empty() ? FormatInvalidValueMessage(rule.text, p.Name, p.Kind) : rule.msg;
    return {};
}

bool Fail(TCheckMsgs& msgs, const std::string& text) {
    msgs.AddError(nullptr, text);
    return false;
}

}  // namespace

bool CheckSysEditPropertyValue(const TObjPropData& p, TCheckMsgs& msgs) {
    if (p.FlagEmpty && IsEmptyValue(p.Data, p.DataTo, p.DataBinary, p.Kind, p.SpecialKind))
        return Fail(msgs, LangFormat("UFD_EMPTY_DATA", {p.Name}, "Hodnota sloupce '%s' musí být vyplněná."));
    if (std::string invalid = FirstInvalidPart(p); !invalid.empty()) return Fail(msgs, invalid);
    if (p.SpecialKind == skInterval && !IsValueRangeValid(p.Data, p.DataTo, p.Kind))
        return Fail(msgs, LangFormat("MT_BADPROPINTERVAL", {p.Name}, "Neplatný interval hodnoty vlastnosti '%s'") + ": " + FormatObjPropValue(p));
    if (std::string mismatch = FirstRuleMismatch(p); !mismatch.empty()) return Fail(msgs, mismatch);
    return true;
}

bool CheckSysEditRelation(const TObjRelData& link, TCheckMsgs& msgs) {
    // An ID of 0 stands for a missing end: FromKey.ID 7 with ToKey.ID 0 fails a required link,
    // while an optional one passes even with both at 0.
    if (link.FlagEmpty && (link.FromKey.ID == 0 || link.ToKey.ID == 0))
        return Fail(msgs, LangFormat("UFD_EMPTY_RELATION", {link.RelationName}, "Vazba '%s' musí být vyplněná."));
    return true;
}

}  // namespace kx
