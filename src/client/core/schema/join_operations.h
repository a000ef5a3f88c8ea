#pragma once
// The class joins window's edits as operations kept in a buffer and sent only
// when the user saves: each operation is a requester of its own that sends
// one command and reads one answer. Operations that feed later ones (a new
// juncture feeds its members, a copied class the classes copied under it)
// end their batch, so that what depends on them goes out after their answer.
#include <cstdint>
#include <functional>
#include <memory>
#include <string>
#include <vector>

#include "client/core/session/base_data_cmm.h"
#include "common/records/rpl_key.h"

namespace kx {

class XmlNode;

class TBufOp : public TBaseDataCMM {
public:
    std::string ClassName() const override { return "TBufOp"; }
    void ProcessCommand(TPrcResponse& response) override;
    void ProcessStream(TPrcResponse& response) override;
    // Sends the operation's command; a command that cannot go out finishes
    // the operation at once as failed.
    void Execute() override;
    // Forgets the answer; an outstanding request is not abandoned.
    void Cancel() override;
    // Hands this operation's results to its dependents.
    virtual void PassResults() {}
    // The command and its parameter text.
    virtual std::string Command() const { return "sqlSelect"; }
    virtual std::string Params() const = 0;

    bool Done = false;
    bool Succeeded = false;
    std::string ErrorText;
    std::vector<TBufOp*> Dependents;  // not owned

protected:
    // Reads the DATASET rows of the answer; false when they are not the
    // answer the operation waits for.
    virtual bool ReadRows(const std::vector<XmlNode>& rows) { return true; }
    void Finish(bool succeeded, const std::string& errorText);
};

class TOpNewJoin : public TBufOp {
public:
    TOpNewJoin(const TRPL_KEY& first, const TRPL_KEY& second) : FirstKey(first), SecondKey(second) {}
    std::string ClassName() const override { return "TOpNewJoin"; }
    std::string Params() const override;
    void PassResults() override;

    TRPL_KEY NewKey;
    std::string NewName;
    TRPL_KEY FirstKey, SecondKey;

protected:
    bool ReadRows(const std::vector<XmlNode>& rows) override;
};

class TOpDelJoin : public TBufOp {
public:
    explicit TOpDelJoin(const TRPL_KEY& join) : JoinKey(join) {}
    std::string ClassName() const override { return "TOpDelJoin"; }
    std::string Params() const override;
    TRPL_KEY JoinKey;
};

class TOpAddClass : public TBufOp {
public:
    TOpAddClass(const TRPL_KEY& join, const TRPL_KEY& member) : JoinKey(join), MemberKey(member) {}
    std::string ClassName() const override { return "TOpAddClass"; }
    std::string Params() const override;
    TRPL_KEY JoinKey, MemberKey;
};

class TOpDelClass : public TBufOp {
public:
    TOpDelClass(const TRPL_KEY& join, const TRPL_KEY& member) : JoinKey(join), MemberKey(member) {}
    std::string ClassName() const override { return "TOpDelClass"; }
    std::string Params() const override;
    TRPL_KEY JoinKey, MemberKey;
};

class TOpConnData : public TBufOp {
public:
    TOpConnData(const TRPL_KEY& node, const TRPL_KEY& join) : NodeKey(node), JoinKey(join) {}
    std::string ClassName() const override { return "TOpConnData"; }
    std::string Params() const override;
    TRPL_KEY NodeKey, JoinKey;  // JoinKey empty: the node is the juncture itself
};

struct TOpShowCntItem {
    int32_t SolId = 0;
    int32_t Count = 0;
};

class TOpShowCnt : public TBufOp {
public:
    std::string ClassName() const override { return "TOpShowCnt"; }
    std::string Params() const override;
    void Execute() override;
    TRPL_KEY ClassKey;
    std::string Name;
    std::vector<TOpShowCntItem> Items;

protected:
    bool ReadRows(const std::vector<XmlNode>& rows) override;
};

class TOpCopyClass : public TBufOp {
public:
    TOpCopyClass(const TRPL_KEY& source, const TRPL_KEY& dest, const TRPL_KEY& parent)
        : SourceKey(source), DestKey(dest), ParentKey(parent) {}
    std::string ClassName() const override { return "TOpCopyClass"; }
    std::string Command() const override { return "copyClass"; }
    std::string Params() const override;
    void PassResults() override;
    TRPL_KEY SourceKey, DestKey, ParentKey;

protected:
    bool ReadRows(const std::vector<XmlNode>& rows) override;
};

class TOpModifyDefParent : public TBufOp {
public:
    TOpModifyDefParent(const TRPL_KEY& member, int32_t parentId, bool useJParent)
        : MemberKey(member), DefParentId(parentId), UseJParent(useJParent) {}
    std::string ClassName() const override { return "TOpModifyDefParent"; }
    std::string Command() const override { return "sqlExec"; }
    std::string Params() const override;
    void ProcessCommand(TPrcResponse& response) override;
    TRPL_KEY MemberKey;
    int32_t DefParentId = 0;
    bool UseJParent = false;
};

// The count display's text of a finished count.
std::string ShowCountText(const TOpShowCnt& count);

// The window's buffer: the operations in the order the user made them.
class TJoinBuffer {
public:
    ~TJoinBuffer();
    // Appends the operation (also to owner's dependents when given).
    TBufOp* Append(std::unique_ptr<TBufOp> op, TBufOp* owner = nullptr);
    // Frees the operation, and takes it out of any dependents list.
    void Withdraw(TBufOp* op);
    void Clear();
    bool Empty() const { return ops_.empty(); }
    size_t Count() const { return ops_.size(); }
    const std::vector<std::unique_ptr<TBufOp>>& Operations() const { return ops_; }
    template <class TOp>
    TOp* Find(const std::function<bool(const TOp&)>& match) const {
        for (const auto& op : ops_)
            if (auto* typed = dynamic_cast<TOp*>(op.get()); typed && match(*typed)) return typed;
        return nullptr;
    }

    // Sends the operations in batches; complete runs once nothing is left.
    void Save(TConnectionRec* connection, TBaseProgressManager* progress, std::function<void()> complete);
    bool Running() const { return running_ > 0 || starting_; }
    const std::vector<std::string>& FailureLines() const { return failures_; }
    // What the summary box says: true with "Operace byly provedeny." when
    // nothing failed, else false with "Některé operace selhaly." (the
    // failure lines are its detail).
    bool Summary(std::string& text, std::string& detail) const;

    // A batch's operations start; for tests that watch the batches.
    std::function<void(const std::vector<TBufOp*>&)> OnBatch;

private:
    void StartBatches();
    void Finished(TBufOp& op);
    void SkipDependents(const TBufOp& failed);

    std::vector<std::unique_ptr<TBufOp>> ops_;
    std::vector<std::string> failures_;
    int running_ = 0;
    bool starting_ = false;
    TConnectionRec* connection_ = nullptr;
    TBaseProgressManager* progress_ = nullptr;
    std::function<void()> complete_;
};

}  // namespace kx
