#include "common/templates/dbsetup_template.h"

#include <libxml/tree.h>

#include <algorithm>
#include <optional>

#include "common/expr/expression_evaluation.h"
#include "common/text/base64.h"
#include "common/text/str_utils.h"
#include "common/text/text_case.h"
#include "common/xml/xml_utils.h"

namespace kx {

namespace {

constexpr std::pair<std::string_view, TDBSetupStepKind> kStepNames[] = {
    {"IF", dskIf},           {"SCRIPT", dskScript},         {"FINALLY_SCRIPT", dskScript},
    {"SELECT", dskSelect},   {"INSERT", dskInsert},         {"UPDATE", dskUpdate},
    {"DELETE", dskDelete},   {"RECONNECT", dskReconnect},   {"SHELLEXECUTE", dskShellExecute},
    {"DISCONNECT", dskDisconnect}, {"FOR_SELECT", dskForSelect}, {"EXPRESSION", dskExpression},
    {"MAIL_TO", dskMailTo},
};

bool IsTrueText(const std::string& text) {
    const std::string t = AsciiUpperCase(TrimWhiteSpace(text));
    return t == "1" || t == "TRUE" || t == "YES";
}

// The first CDATA section's text, else the element's plain text.
std::string CDataOrText(const XmlNode& element) {
    if (std::optional<std::string> cdata = FindCDATASection(element)) return *cdata;
    return element.text();
}

// Position of the first "$<name>" at or after from, case ignored.
size_t FindVariable(const std::string& upperText, const std::string& name, size_t from) {
    return upperText.find("$" + AsciiUpperCase(name), from);
}

}  // namespace

TDBSetupStepKind DBSetupStepKind(std::string_view elementName) {
    for (const auto& [name, kind] : kStepNames)
        if (name == elementName) return kind;
    return dskNone;
}

TDBSetupTemplate::TDBSetupTemplate() : number_(TExprEvaluator::Number(".")), general_(TExprEvaluator::General()) {}

bool TDBSetupTemplate::IsValid() const { return HasRoot() && Root().name() == "DBSETUP"; }

XmlNode TDBSetupTemplate::FirstElementChild(const XmlNode& node) {
    return node ? NextElement(node.raw()->children) : XmlNode();
}

XmlNode TDBSetupTemplate::NextElementSibling(const XmlNode& node) {
    return node ? NextElement(node.raw()->next) : XmlNode();
}

void TDBSetupTemplate::First() { Enter(IsValid() ? FirstElementChild(Root()) : XmlNode()); }

// Up from a node that has no next step of its own: a FOR_SELECT parent runs
// again (its next row); any other parent goes on with its next sibling.
XmlNode TDBSetupTemplate::Climb(XmlNode node) const {
    const XmlNode root = Root();
    while (node && !(node == root)) {
        XmlNode parent = node.parent();
        if (!parent || parent == root) return {};
        if (DBSetupStepKind(parent.name()) == dskForSelect) return parent;
        if (XmlNode next = NextElementSibling(parent)) return next;
        node = parent;
    }
    return {};
}

void TDBSetupTemplate::Next() {
    if (Eof()) return;
    const XmlNode node = step_.Node;
    if (step_.Kind == dskSelect && !step_.Name.empty()) SetVariable(step_.Name, step_.Result);
    XmlNode next;
    switch (step_.Kind) {
    case dskIf:
        next = step_.Condition ? FirstElementChild(node) : XmlNode();
        if (!step_.Condition) next = NextElementSibling(node);
        break;
    case dskForSelect:
        if (StepOpened() && StepAtEnd()) {
            SetStepMarks(false, false);
            next = NextElementSibling(node);
        } else {
            // An empty loop body: the loop itself comes again for its next row.
            next = FirstElementChild(node);
            if (!next) next = node;
        }
        break;
    default:
        next = NextElementSibling(node);
    }
    Enter(next ? next : Climb(node));
}

void TDBSetupTemplate::Enter(XmlNode node) {
    // Expression steps are evaluated on the way; any other name ends the walk.
    while (node) {
        step_ = TDBSetupStep{};
        step_.Kind = DBSetupStepKind(node.name());
        if (step_.Kind == dskNone) break;
        step_.Node = node;
        ReadStep();
        if (step_.Kind != dskExpression) return;
        EvaluateExpressionStep();
        XmlNode next = NextElementSibling(node);
        node = next ? next : Climb(node);
    }
    step_ = TDBSetupStep{};
}

void TDBSetupTemplate::ReadStep() {
    const XmlNode& node = step_.Node;
    step_.Caption = node.attr("caption");
    std::string text;
    if (step_.Kind == dskIf) {
        text = LFToCRLF(node.attr("expr"));
    } else if (step_.Kind == dskExpression) {
        // An expression's value is written as plain text as often as in CDATA.
        text = LFToCRLF(CDataOrText(node));
        step_.Name = node.attr("name");
    } else {
        text = ReadCDATAText(node);
        if (step_.Kind == dskSelect) step_.Name = node.attr("name");
    }
    step_.Text = step_.Kind == dskShellExecute ? text : SubstituteVariables(text);
}

void TDBSetupTemplate::EvaluateExpressionStep() {
    const std::string calc = AsciiLowerCase(step_.Node.attr("calc"));
    std::string value = step_.Text;
    if (calc == "text")
        value = CalcText(number_, general_, step_.Text);
    else if (calc == "number")
        value = CalcNumber(number_, general_, step_.Text);
    SetVariable(step_.Name, value);
}

bool TDBSetupTemplate::StepOpened() const { return step_.Node && step_.Node.attr("opened") == "1"; }
bool TDBSetupTemplate::StepAtEnd() const { return step_.Node && step_.Node.attr("eof") == "1"; }

void TDBSetupTemplate::SetStepMarks(bool opened, bool atEnd) {
    if (!step_.Node) return;
    if (!opened && !atEnd) {
        step_.Node.removeAttr("opened");
        step_.Node.removeAttr("eof");
        return;
    }
    step_.Node.setAttr("opened", opened ? "1" : "0");
    step_.Node.setAttr("eof", atEnd ? "1" : "0");
}

namespace {
auto FindName(std::vector<std::pair<std::string, std::string>>& list, std::string_view name) {
    return std::lower_bound(list.begin(), list.end(), name,
                            [](const auto& item, std::string_view n) { return CompareTextAscii(item.first, n) < 0; });
}
}  // namespace

void TDBSetupTemplate::SetVariable(std::string_view name, std::string_view value) {
    auto it = FindName(variables_, name);
    if (it != variables_.end() && SameTextAscii(it->first, name))
        it->second.assign(value);
    else
        variables_.emplace(it, std::string(name), std::string(value));
}

bool TDBSetupTemplate::HasVariable(std::string_view name) const {
    auto& list = const_cast<std::vector<std::pair<std::string, std::string>>&>(variables_);
    auto it = FindName(list, name);
    return it != list.end() && SameTextAscii(it->first, name);
}

std::string TDBSetupTemplate::GetVariable(std::string_view name) const {
    auto& list = const_cast<std::vector<std::pair<std::string, std::string>>&>(variables_);
    auto it = FindName(list, name);
    return it != list.end() && SameTextAscii(it->first, name) ? it->second : std::string();
}

std::string TDBSetupTemplate::SubstituteVariables(std::string_view text) const {
    std::string out(text);
    for (auto it = variables_.rbegin(); it != variables_.rend(); ++it) {
        if (out.find('$') == std::string::npos) break;
        if (it->first.empty()) continue;
        std::string upper = AsciiUpperCase(out);
        size_t pos = FindVariable(upper, it->first, 0);
        while (pos != std::string::npos) {
            out.replace(pos, it->first.size() + 1, it->second);
            upper.replace(pos, it->first.size() + 1, AsciiUpperCase(it->second));
            pos = FindVariable(upper, it->first, pos + it->second.size());
        }
    }
    return out;
}

TDBSetupData TDBSetupTemplate::GetDataParam(std::string_view name) const {
    if (!step_.Node) return {};
    for (XmlNode data = FirstElementChild(step_.Node); data; data = NextElementSibling(data)) {
        if (data.name() != "DATA" || data.attr("name") != name) continue;
        TDBSetupData value{CDataOrText(data), data.attr("encoded") == "1"};
        if (value.Encoded) {
            std::string bytes;
            value.Value = TryDecodeBase64(TrimWhiteSpace(value.Value), bytes) ? bytes : std::string();
        }
        if (IsTrueText(data.attr("expression"))) value.Value = TrimWhiteSpace(SubstituteVariables(value.Value));
        return value;
    }
    return {};
}

std::string TDBSetupTemplate::GetFinallyScript() const {
    if (!HasRoot()) return {};
    for (XmlNode n = FirstElementChild(Root()); n; n = NextElementSibling(n))
        if (n.name() == "FINALLY_SCRIPT") return TrimWhiteSpace(ReadCDATAText(n));
    return {};
}

int TDBSetupTemplate::GetPlatform() const {
    const std::string platform = GetHeader().Special;
    for (int i = 1; i < static_cast<int>(std::size(kDBSetupPlatforms)); ++i)
        if (platform == kDBSetupPlatforms[i]) return i;
    return 0;
}

}  // namespace kx
