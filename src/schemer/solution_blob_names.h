#pragma once
// Record classes that name the files of their blob columns themselves when a
// document is written: solution rows (icon), icons and templates.
#include <string>

#include "schemer/solution_nodes.h"

namespace kx::schemer {

class TSolutionNode : public TDataNode {
public:
    using TDataNode::TDataNode;
    std::string BlobFileName(const std::string& column) const override;
};

class TIconNode : public TDataNode {
public:
    using TDataNode::TDataNode;
    std::string BlobFileName(const std::string& column) const override;
};

class TTemplateNode : public TDataNode {
public:
    using TDataNode::TDataNode;
    std::string BlobFileName(const std::string& column) const override;
};

// The package folder of a template file by its extension and SPECIAL text
// ("Filters\", "Reports\", ... "Others\").
std::string TemplateFolder(const std::string& extension, const std::string& special);

}  // namespace kx::schemer
