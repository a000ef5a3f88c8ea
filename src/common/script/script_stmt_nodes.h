#pragma once
// The statement nodes of the compiled tree. Every statement counts one step
// and marks its place, so limits stop a run and errors name the statement.
#include "common/script/script_expr_nodes.h"

namespace kx {

class TScriptEmptyStmt : public TScriptStmt {
public:
    void Exec(TScriptRun& run) const override;
};

class TScriptAssignStmt : public TScriptStmt {
public:
    TScriptExprPtr target, value;
    void Exec(TScriptRun& run) const override;
};

// An integer value into an integer variable: no value is made on the way.
class TScriptIntAssignStmt : public TScriptStmt {
public:
    TScriptExprPtr target, value;
    void Exec(TScriptRun& run) const override;
};

// s := s + text, appended in place instead of copying s each time.
class TScriptAppendStmt : public TScriptStmt {
public:
    TScriptExprPtr target, text;
    void Exec(TScriptRun& run) const override;
};

// The record or object a "with" opens, into its hidden variable: a record
// by its storage, not copied, so that writes to its fields reach it.
class TScriptWithBindStmt : public TScriptStmt {
public:
    TScriptExprPtr target, value;
    void Exec(TScriptRun& run) const override;
};

class TScriptExprStmt : public TScriptStmt {
public:
    TScriptExprPtr expr;
    void Exec(TScriptRun& run) const override;
};

class TScriptBlockStmt : public TScriptStmt {
public:
    std::vector<TScriptStmtPtr> body;
    void Exec(TScriptRun& run) const override;
};

class TScriptIfStmt : public TScriptStmt {
public:
    TScriptExprPtr condition;
    TScriptStmtPtr then, otherwise;
    void Exec(TScriptRun& run) const override;
};

class TScriptWhileStmt : public TScriptStmt {
public:
    TScriptExprPtr condition;
    TScriptStmtPtr body;
    void Exec(TScriptRun& run) const override;
};

class TScriptRepeatStmt : public TScriptStmt {
public:
    std::vector<TScriptStmtPtr> body;
    TScriptExprPtr condition;
    void Exec(TScriptRun& run) const override;
};

class TScriptForStmt : public TScriptStmt {
public:
    TScriptExprPtr variable, from, to;
    bool down = false;
    bool intVariable = false;  // an integer variable: its slot is set directly
    TScriptStmtPtr body;
    void Exec(TScriptRun& run) const override;
};

// One branch of case: its labels (ranges: second set) and its statement.
struct TScriptCaseBranch {
    std::vector<std::pair<TScriptValue, TScriptValue>> labels;
    std::vector<bool> ranges;
    TScriptStmtPtr body;
};

class TScriptCaseStmt : public TScriptStmt {
public:
    TScriptExprPtr selector;
    bool text = false;  // string labels
    std::vector<TScriptCaseBranch> branches;
    std::vector<TScriptStmtPtr> otherwise;
    void Exec(TScriptRun& run) const override;
};

// An exception handler "on E: Class do"; variable is empty for "on Class do".
struct TScriptHandler {
    const TScriptType* cls = nullptr;
    TScriptExprPtr variable;
    TScriptStmtPtr body;
};

class TScriptTryExceptStmt : public TScriptStmt {
public:
    std::vector<TScriptStmtPtr> body;
    std::vector<TScriptHandler> handlers;
    // The statements of a plain "except" or of its "else".
    std::vector<TScriptStmtPtr> otherwise;
    bool hasOtherwise = false;
    void Exec(TScriptRun& run) const override;
};

class TScriptTryFinallyStmt : public TScriptStmt {
public:
    std::vector<TScriptStmtPtr> body, final;
    void Exec(TScriptRun& run) const override;
};

// raise Object; or, inside a handler, raise; again.
class TScriptRaiseStmt : public TScriptStmt {
public:
    TScriptExprPtr object;
    void Exec(TScriptRun& run) const override;
};

// Break, Continue, Exit (with the function's result when given).
class TScriptFlowStmt : public TScriptStmt {
public:
    TScriptFlow flow = TScriptFlow::Exit;
    TScriptExprPtr result;  // Exit(value): stored into resultSlot first
    int resultSlot = -1;
    void Exec(TScriptRun& run) const override;
};

}  // namespace kx
