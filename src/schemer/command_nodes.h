#pragma once
// Command elements of solution documents, installed in their place in
// document order: SCO completes the class model of the document's
// solutions (inherited properties and relations, missing values of
// objects); DBS runs a setup script file of the package.
#include <string>
#include <vector>

#include "schemer/solution_nodes.h"

namespace kx::schemer {

class TCommandNodes : public TDataNodes {
public:
    TCommandNodes(TDataNodes* parent, const std::string& element);
    std::string GetTag() const override { return tag_; }
    bool InitFromElement(const TAttributes& attributes, bool checking) override;
    bool InstallItems(const std::string& itemName, TIBSQL& sql) override;

protected:
    virtual std::vector<std::string> Attributes() const = 0;
    virtual std::string BlockName() const = 0;
    // The command itself, inside its block; exceptions are logged by the caller.
    virtual bool Run(TIBSQL& sql) = 0;

    std::string file_, for_;

private:
    std::string tag_;
};

class TSCO_Nodes : public TCommandNodes {
public:
    using TCommandNodes::TCommandNodes;
    // Copies what classes have to their descendants and adds the missing
    // property values and relations of their objects; false with an error text.
    bool CompleteInheritance(TIBSQL& sql, const std::vector<std::string>& solutionIds, std::string& error);

protected:
    std::vector<std::string> Attributes() const override { return {"_caption"}; }
    std::string BlockName() const override { return "Zpracování příkazu " + caption_; }
    bool Run(TIBSQL& sql) override;
};

class TDBS_Nodes : public TCommandNodes {
public:
    using TCommandNodes::TCommandNodes;

protected:
    std::vector<std::string> Attributes() const override { return {"_caption", "_file", "_for"}; }
    std::string BlockName() const override { return "Zpracování skriptu " + caption_; }
    bool Run(TIBSQL& sql) override;
};

}  // namespace kx::schemer
