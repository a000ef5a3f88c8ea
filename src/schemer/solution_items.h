#pragma once
// Record and table classes of solution documents with rules of their own:
// solution rows that clear a solution's sample objects, object rows whose
// positive ids never overwrite a user's object, model-data tables installed
// only into a database without user objects, and tables whose object
// references are re-numbered together.
#include "schemer/solution_nodes.h"

namespace kx::schemer {

class TSMP_SolutionNode : public TDataNode {
public:
    using TDataNode::TDataNode;
    bool make(TIBSQL& sql) override;
};

class TObjectNode : public TDataNode {
public:
    using TDataNode::TDataNode;
    bool make(TIBSQL& sql) override;

private:
    bool InstallUserObject(TIBSQL& sql, int64_t id);
};

// Re-numbering an object touches OBJECT_ID and PARENT_ID of its rows.
class TObjectTreeNodes : public TDataNodes {
public:
    using TDataNodes::TDataNodes;
    int RemapField(const std::string& filter, const std::string& column, const std::string& newValue,
                   const std::string& oldValue) override;
};

class TModelNodes : public TObjectTreeNodes {
public:
    using TObjectTreeNodes::TObjectTreeNodes;
    bool InstallItems(const std::string& itemName, TIBSQL& sql) override;

protected:
    // MOBJECTS decides whether the database holds user objects already.
    virtual bool CountsUserRecords() const { return false; }
};

class TModelObjectNodes : public TModelNodes {
public:
    using TModelNodes::TModelNodes;

protected:
    bool CountsUserRecords() const override { return true; }
};

// Which solution rows of the root count.
enum class TSolutionRows {
    AnySol,          // every record whose tag is "SOL"
    SolClass,        // those of the element SOL
    PlainRecords,    // those of an element without a class of its own
    SolOrSolution,   // every record whose tag is "SOL" or "SOLUTION"
};
// Their SOL_ID values; only integers, so that they can go into SQL text.
std::vector<std::string> SolutionIds(const TSolutions& root, TSolutionRows rows);

}  // namespace kx::schemer
