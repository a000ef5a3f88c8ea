#pragma once
// TFilteredTreeCMM: fills a tree with every object of a solution's object
// tree that meets a data condition, each under its real ancestors. Pages of
// matches come by `sqlSelect`; after every page the missing ancestors are
// fetched level by level until each match hangs under a known node.
#include <cstdint>
#include <string>
#include <unordered_map>
#include <vector>

#include "client/core/session/base_data_cmm.h"
#include "client/core/records/client_records.h"
#include "client/core/records/node_tree.h"

namespace kx {

class XmlNode;

// A node of the filtered tree: the object and whether it meets the
// condition (false: an ancestor added only to place matches).
struct TSelObjectData : TObjectData {
    bool Matches = false;
};
using TSelObjectTree = TNodeTree<TSelObjectData>;

enum TFilteredTreeState : uint8_t { ftsIdle = 0, ftsPages = 1, ftsAncestors = 2, ftsFinished = 3 };
enum TAncestorStep : uint8_t { asNone = 0, asFirst = 1, asFurther = 2, asDone = 3 };

// The statements the loader sends (gen = database generation 3 or 4).
std::string FilteredPageStatement(int gen, int64_t solId, const std::string& condition, int pageSize,
                                  int64_t offset);
// keyList: "(ot.OBJECT_ID=..)or(...)" (4.x) or "(obj.RPL_GUID_DB=.. and ...)or" items without the
// trailing "or".
std::string FilteredAncestorStatement(int gen, int64_t solId, const std::string& keyList);
// The text a node is indexed under: "DbID_ID".
std::string NodeKeyText(const TRPL_KEY& key);

class TFilteredTreeCMM : public TKODDataCMM {
public:
    explicit TFilteredTreeCMM(int pageSize);
    ~TFilteredTreeCMM() override;
    std::string ClassName() const override { return "TFilteredTreeCMM"; }

    void SetTarget(int64_t solId, TSelObjectTree* tree, const std::string& condition);
    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse& response) override;
    void Execute() override;
    void Cancel() override;

    int PageSize;
    // The solution whose tree is shown (the base's SolId is the session's).
    int64_t TreeSolId = 0;
    TSelObjectTree* Tree = nullptr;  // not owned
    std::string Condition;
    // The loader's own state (the base's State is the requester's).
    uint8_t LoadState = ftsIdle;
    uint8_t AncestorStep = asNone;
    std::vector<PTreeNode> PendingNodes;
    std::vector<PTreeNode> WaitingNodes;
    std::unordered_map<std::string, PTreeNode> KeyIndex;
    int64_t Offset = 0;

    // Why loading ended early: a text reply (its name and text) or a damaged
    // answer; empty otherwise. The tree keeps what it had.
    std::string ErrorText;
    // Matches left out of the tree: dropped with an ancestor the user may
    // not see, or still hidden because their parent never arrived (which
    // stops the load).
    int LeftOutCount = 0;
    bool MatchesLeftOut() const { return LeftOutCount > 0; }

private:
    void RequestPage();
    void RequestAncestors(uint8_t step);
    // Deletes the node with its subtree and forgets them in the index and lists.
    void DeleteIndexed(PTreeNode node);
    int CountMatches(PTreeNode node) const;
    bool IsUnder(PTreeNode node, PTreeNode ancestor) const;
    void ReadPage(const std::vector<XmlNode>& rows);
    void ReadAncestors(const std::vector<XmlNode>& rows);
    void Stop(const std::string& error);
    // A new node for the record under its parent when known, else hidden at
    // the top level unless it is a root; true in parentFound when the parent was known.
    PTreeNode AddNode(const TObjectData& record, bool& parentFound);
    void SetImage(TSelObjectData& data) const;
    int Generation() const;
};

}  // namespace kx
