#pragma once
// TDBSetupTemplate: the database setup script (root DBSETUP). Its child
// elements are steps run in document order; IF and FOR_SELECT steps hold
// their body as child elements. The template walks the steps (First, Next,
// Eof), keeps the script's variables and substitutes them into step texts;
// running the SQL of a step is the runner's business.
#include <string>
#include <string_view>
#include <utility>
#include <vector>

#include "common/expr/expr_evaluator.h"
#include "common/templates/template.h"

namespace kx {

enum TDBSetupStepKind {
    dskNone = 0,
    dskIf = 1,
    dskScript = 2,  // SCRIPT and FINALLY_SCRIPT
    dskSelect = 3,
    dskInsert = 4,
    dskUpdate = 5,
    dskDelete = 6,
    dskReconnect = 7,
    dskShellExecute = 8,
    dskDisconnect = 9,
    dskForSelect = 10,
    dskExpression = 11,
    dskMailTo = 12,
};

// The kind of a step element's name (exact, upper case); dskNone for any
// other name, which ends the script.
TDBSetupStepKind DBSetupStepKind(std::string_view elementName);

struct TDBSetupStep {
    XmlNode Node;
    TDBSetupStepKind Kind = dskNone;
    std::string Caption;
    std::string Name;    // SELECT and EXPRESSION: the variable the step sets
    // The first CDATA section (EXPRESSION: else the plain text); substituted
    // (except SHELLEXECUTE), CR LF line ends.
    std::string Text;
    std::string Result;  // SELECT and FOR_SELECT: the first column's value
    bool Condition = false;  // IF: the outcome the runner stored
};

// The value of a DATA element: its text, or with encoded="1" the bytes its
// Base64 text stands for.
struct TDBSetupData {
    std::string Value;
    bool Encoded = false;
};

// Platform texts of the header, by index (0: no platform named).
inline constexpr const char* kDBSetupPlatforms[] = {"", "InterBase 6", "Firebird", "MS SQL", "mySQL"};

class TDBSetupTemplate : public TTemplate {
public:
    TDBSetupTemplate();

    // A document whose root element is DBSETUP.
    bool IsValid() const;

    void First();
    void Next();
    bool Eof() const { return !step_.Node; }
    TDBSetupStep& Step() { return step_; }
    const TDBSetupStep& Step() const { return step_; }

    // FOR_SELECT marks, kept in the step element (attributes opened, eof).
    bool StepOpened() const;
    bool StepAtEnd() const;
    void SetStepMarks(bool opened, bool atEnd);

    // Variables: unique names compared without regard to case, kept sorted.
    void SetVariable(std::string_view name, std::string_view value);
    bool HasVariable(std::string_view name) const;
    std::string GetVariable(std::string_view name) const;
    const std::vector<std::pair<std::string, std::string>>& Variables() const { return variables_; }

    // Every "$<name>" (case ignored) replaced by its value, names from the
    // last in sorted order to the first, until no "$" is left.
    std::string SubstituteVariables(std::string_view text) const;
    // The value of the current step's child DATA[@name=name]: its first CDATA
    // section (Base64-decoded with encoded="1") or its text; substituted and
    // trimmed when its attribute expression is true. Empty without one.
    TDBSetupData GetDataParam(std::string_view name) const;

    std::string GetFinallyScript() const;
    // Index of the header's platform in kDBSetupPlatforms; 0 when unknown.
    int GetPlatform() const;

private:
    void Enter(XmlNode node);
    void ReadStep();
    void EvaluateExpressionStep();
    XmlNode Climb(XmlNode node) const;
    static XmlNode FirstElementChild(const XmlNode& node);
    static XmlNode NextElementSibling(const XmlNode& node);

    TDBSetupStep step_;
    std::vector<std::pair<std::string, std::string>> variables_;
    TExprEvaluator number_;
    TExprEvaluator general_;
};

}  // namespace kx
